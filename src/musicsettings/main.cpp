// tunewick: chooses the game's background music, no music or the files of one folder.

#include "common/info_words.h"
#include "common/language.h"
#include "musicsettings/options_form.h"
#include "musicsettings/volumes.h"
#include "platform/quit_signal.h"
#include "platform/stored_settings.h"

#include <QApplication>
#include <QSocketNotifier>

#include <memory>

namespace {

const char* const kHelp = R"(Usage: tunewick [--help | --version]

Opens a small window in which you choose the background music of tarvel: no music, or the
music files of one folder. OK stores the choice for the game's next start; closing the
window stores nothing.

The choice is stored in ${XDG_CONFIG_HOME:-~/.config}/WEXA2003/settings.json,
key "MusicPath" of section "Settings" (empty: no music).

  --help     print this text and exit
  --version  print the version and exit
)";

} // namespace

int main(int argc, char** argv) {
    tarvel::setLanguage(tarvel::languageFromEnvironment());
    if (const auto status =
            tarvel::answerInfoWords(argc, argv, kHelp, "tunewick", TARVEL_VERSION)) {
        return *status;
    }

    // A signal that comes before the window waits in the pipe until the event loop runs.
    tarvel::quitsignal::install();
    QApplication app(argc, argv);
    tunewick::FrmOptions frmOptions(tarvel::MusicSettings(), tunewick::mountedVolumes());
    // SIGTERM, SIGINT or SIGHUP close the window as its close box does: nothing is stored.
    std::unique_ptr<QSocketNotifier> quitRequest;
    if (tarvel::quitsignal::notifyFd() >= 0) {
        quitRequest = std::make_unique<QSocketNotifier>(tarvel::quitsignal::notifyFd(),
                                                        QSocketNotifier::Read);
        QObject::connect(quitRequest.get(), &QSocketNotifier::activated, &frmOptions,
                         [&frmOptions] { frmOptions.close(); });
    }
    frmOptions.exec();
    return 0;
}
