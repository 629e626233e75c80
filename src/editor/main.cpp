// tarvel-edit: draws tarvel levels and proves them winnable while they are drawn.

#include "common/info_words.h"
#include "editor/command_line.h"
#include "editor/main_window.h"
#include "editor/model/level_file.h"
#include "editor/model/recovery.h"
#include "editor/model/translated_text.h"
#include "editor/recovery_offer.h"
#include "platform/quit_signal.h"

#include <QApplication>
#include <QIcon>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>

#include <filesystem>
#include <memory>
#include <optional>

namespace {

const char* const kHelp = R"(Usage: tarvel-edit [--help | --version | [--] FILE.tvl]

Opens the level editor of tarvel: the track seen from above, a palette of tiles, and below it
the proof, played with the game's own rules while you draw: "Winnable" ("Gewinnbar" in German)
with the winning path over the map, or "Not winnable" ("Nicht gewinnbar") with the row where
the best attempt dies and why.

Levels are saved in ${XDG_DATA_HOME:-~/.local/share}/tarvel/levels, where the game's level
selection finds them. F5 plays the level in the game, F6 plays it from the selected row.
Unsaved changes are kept in ${XDG_DATA_HOME:-~/.local/share}/tarvel/recovery when the editor
is ended by a signal or a fatal error, and offered back at the next start.

  FILE.tvl   open this level file
  --         end of the options: the next word is the file, even when it starts with "-"
  --help     print this text and exit
  --version  print the version and exit
)";

// The kept level offered back (recovery_offer.h). A signal while the question is up answers it
// as "not now": the kept level stays where it is for the next start.
std::unique_ptr<tarvel::editor::EditorDocument> offerRecoveryUntilQuit() {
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
    return tarvel::editor::offerRecovery();
}

} // namespace

int main(int argc, char** argv) {
    tarvel::setLanguage(tarvel::languageFromEnvironment());
    if (const auto status =
            tarvel::answerInfoWords(argc, argv, kHelp, "tarvel-edit", TARVEL_VERSION)) {
        return *status;
    }
    const std::optional<std::filesystem::path> file = tarvel::editor::fileArgument(argc, argv);

    // A signal that comes before the window waits in the pipe until the event loop runs.
    tarvel::quitsignal::install();
    // Qt sees none of the arguments: a file named like one of its options stays a file.
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/tarvel-edit.png")));
    QApplication::setDesktopFileName(QStringLiteral("io.github.tarvel.tarvel-edit"));

    std::unique_ptr<tarvel::editor::EditorDocument> document;
    if (!file) {
        document = offerRecoveryUntilQuit();
        if (tarvel::quitsignal::raised()) {
            return 0;
        }
    }
    tarvel::editor::MainWindow window(document ? std::move(document)
                                               : std::make_unique<tarvel::editor::EditorDocument>(),
                                      tarvel::editor::defaultLevelFolder());
    window.show();
    // An error nothing catches (memory running out among them) keeps unsaved changes as a
    // signal does. The window is still there then: nothing unwinds before the program ends.
    tarvel::editor::keepOnFatalError([&window] { window.keepUnsaved(); });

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
    if (file) {
        QTimer::singleShot(0, &window, [&window, &file] { window.openFile(*file); });
    }
    const int code = QApplication::exec();
    tarvel::editor::keepOnFatalError({});
    return kept ? code : 1;
}
