/*
 * Offers back the newest kept recovery at startup and turns the author's answer into a document, a
 * deletion or nothing.
 */
#include "editor/recovery_offer.h"

#include "editor/model/translated_text.h"
#include "editor/question.h"

namespace tarvel::editor {

std::unique_ptr<EditorDocument> offerRecovery(const std::filesystem::path& folder) {
    std::vector<Recovery> kept = findRecoveries(folder);
    if (kept.empty()) {
        return nullptr;
    }
    // The newest recovery is taken to be the last one found.
    Recovery& newest = kept.back();
    describeRecovery(newest);
    const auto answer =
        ask(nullptr,
            qTranslated("Ungespeicherte Änderungen an „%1“ wurden aufbewahrt. Wiederherstellen?")
                .arg(QString::fromStdString(newest.name)),
            {{QMessageBox::Yes, qTranslated("&Wiederherstellen")},
             {QMessageBox::No, qTranslated("&Später")},
             {QMessageBox::Discard, qTranslated("&Verwerfen")}});
    // Only Discard deletes the kept file; No leaves it to be offered again at the next start.
    if (answer == QMessageBox::Discard) {
        discardRecovery(newest);
    }
    if (answer != QMessageBox::Yes) {
        return nullptr;
    }
    std::string error;
    std::unique_ptr<EditorDocument> document = restoreRecovery(newest, error);
    if (document) {
        // Removed only after a successful restore, so a recovery that fails to load stays in the
        // folder.
        discardRecovery(newest);
    } else {
        QMessageBox::warning(nullptr, QStringLiteral("tarvel-edit"), QString::fromStdString(error));
    }
    return document;
}

} // namespace tarvel::editor
