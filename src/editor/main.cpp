// tarvel-edit: draws tarvel levels and proves them winnable while they are drawn.

#include "common/info_words.h"
#include "editor/main_window.h"
#include "editor/model/level_file.h"
#include "editor/model/recovery.h"
#include "editor/model/translated_text.h"
#include "platform/quit_signal.h"

#include <QApplication>
#include <QIcon>
#include <QMessageBox>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>

#include <filesystem>
#include <memory>

namespace {

const char* const kHelp = R"(Usage: tarvel-edit [--help | --version | FILE.tvl]

Opens the level editor of tarvel: the track seen from above, a palette of tiles, and below it
the proof, played with the game's own rules while you draw: "Winnable" ("Gewinnbar" in German)
with the winning path over the map, or "Not winnable" ("Nicht gewinnbar") with the row where
the best attempt dies and why.

Levels are saved in ${XDG_DATA_HOME:-~/.local/share}/tarvel/levels, where the game's level
selection finds them. F5 plays the level in the game, F6 plays it from the selected row.
Unsaved changes are kept in ${XDG_DATA_HOME:-~/.local/share}/tarvel/recovery when the editor
is ended by a signal, and offered back at the next start.

  FILE.tvl   open this level file
  --help     print this text and exit
  --version  print the version and exit
)";

// The newest level a quit signal kept, offered back; null when there is none or it is declined.
std::unique_ptr<tarvel::editor::EditorDocument> offerRecovery() {
    using namespace tarvel::editor;
    const std::vector<Recovery> kept = findRecoveries();
    if (kept.empty()) {
        return nullptr;
    }
    const Recovery& newest = kept.back();
    const auto answer = QMessageBox::question(
        nullptr, QStringLiteral("tarvel-edit"),
        tarvel::qTranslated(
            "Ungespeicherte Änderungen an „%1“ wurden aufbewahrt. Wiederherstellen?")
            .arg(QString::fromStdString(newest.name)),
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Discard, QMessageBox::Yes);
    if (answer == QMessageBox::Discard) {
        discardRecovery(newest);
    }
    if (answer != QMessageBox::Yes) {
        return nullptr;
    }
    std::string error;
    std::unique_ptr<EditorDocument> document = restoreRecovery(newest, error);
    if (document) {
        discardRecovery(newest);
    } else {
        QMessageBox::warning(nullptr, QStringLiteral("tarvel-edit"), QString::fromStdString(error));
    }
    return document;
}

} // namespace

int main(int argc, char** argv) {
    tarvel::setLanguage(tarvel::languageFromEnvironment());
    if (const auto status =
            tarvel::answerInfoWords(argc, argv, kHelp, "tarvel-edit", TARVEL_VERSION)) {
        return *status;
    }

    // A signal that comes before the window waits in the pipe until the event loop runs.
    tarvel::quitsignal::install();
    QApplication app(argc, argv);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/tarvel-edit.png")));
    QApplication::setDesktopFileName(QStringLiteral("io.github.tarvel.tarvel-edit"));

    std::unique_ptr<tarvel::editor::EditorDocument> document;
    if (argc < 2) {
        // A signal while the question is up answers it as "not now": the kept level stays
        // where it is for the next start, and the editor ends without opening its window.
        std::unique_ptr<QSocketNotifier> quitWhileAsking;
        if (tarvel::quitsignal::notifyFd() >= 0) {
            quitWhileAsking = std::make_unique<QSocketNotifier>(tarvel::quitsignal::notifyFd(),
                                                                QSocketNotifier::Read);
            QObject::connect(quitWhileAsking.get(), &QSocketNotifier::activated, [] {
                if (QWidget* question = QApplication::activeModalWidget()) {
                    question->close();
                }
            });
        }
        document = offerRecovery();
        if (tarvel::quitsignal::raised()) {
            return 0;
        }
    }
    tarvel::editor::MainWindow window(document ? std::move(document)
                                               : std::make_unique<tarvel::editor::EditorDocument>(),
                                      tarvel::editor::defaultLevelFolder());
    window.show();

    // SIGTERM, SIGINT or SIGHUP: nobody is there to answer a question, so unsaved changes go
    // to the recovery file and the window closes.
    bool kept = true;
    std::unique_ptr<QSocketNotifier> quitRequest;
    if (tarvel::quitsignal::notifyFd() >= 0) {
        quitRequest = std::make_unique<QSocketNotifier>(tarvel::quitsignal::notifyFd(),
                                                        QSocketNotifier::Read);
        QObject::connect(quitRequest.get(), &QSocketNotifier::activated, &window,
                         [&window, &kept, &quitRequest] {
                             quitRequest->setEnabled(false);
                             kept = window.closeForSignal();
                         });
    }
    // Opened in the event loop, so that a signal also closes the message of a refused file.
    if (argc >= 2) {
        const std::filesystem::path file = argv[1];
        QTimer::singleShot(0, &window, [&window, file] { window.openFile(file); });
    }
    const int code = QApplication::exec();
    return kept ? code : 1;
}
