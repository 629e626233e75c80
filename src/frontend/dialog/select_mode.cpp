#include "frontend/dialog/select_mode.h"

#include "frontend/dialog/frm_select_mode.h"
#include "platform/quit_signal.h"

#include <QApplication>
#include <QEventLoop>
#include <QSocketNotifier>

#include <clocale>
#include <memory>

namespace tarvel {

bool asksForDialog(std::string_view commandLine) {
    constexpr std::string_view kConfig = "/config";
    if (commandLine.size() != kConfig.size()) {
        return false;
    }
    for (std::size_t i = 0; i < kConfig.size(); ++i) {
        const char c = commandLine[i];
        const char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        if (lower != kConfig[i]) {
            return false;
        }
    }
    return true;
}

std::optional<DisplayMode> applicableMode(std::string_view text) {
    std::optional<DisplayMode> mode = parseDisplayMode(text);
    if (mode && (mode->screenw <= 0 || mode->screenh <= 0)) {
        mode.reset();
    }
    return mode;
}

std::optional<DisplayMode> invisibleStartMode(const DisplayModeSettings& settings,
                                              std::string_view commandLine) {
    const std::string d = settings.defaultMode();
    if (d.empty() || asksForDialog(commandLine)) {
        return std::nullopt;
    }
    return applicableMode(d);
}

namespace {

// A QApplication for the dialog when the program has none. Qt sets the C locale from the
// environment when it starts; the game's number handling expects the locale it had before.
class DialogApplication {
  public:
    explicit DialogApplication(const char* programName) {
        if (QApplication::instance() != nullptr) {
            return;
        }
        locale_ = std::setlocale(LC_ALL, nullptr);
        // Only the program name: the command line is the game's (a level name), not Qt's.
        name_ = programName != nullptr ? programName : "tarvel";
        argv_[0] = name_.data();
        app_ = std::make_unique<QApplication>(argc_, argv_);
    }
    DialogApplication(const DialogApplication&) = delete;
    DialogApplication& operator=(const DialogApplication&) = delete;
    ~DialogApplication() {
        if (app_) {
            app_.reset();
            std::setlocale(LC_ALL, locale_.c_str());
        }
    }

  private:
    std::string locale_;
    std::string name_;
    int argc_ = 1;
    char* argv_[2] = {nullptr, nullptr};
    std::unique_ptr<QApplication> app_;
};

} // namespace

std::optional<DisplayMode> runSelectMode(const char* programName, std::string_view commandLine,
                                         const DisplayModeSettings& settings, ModeSource& modes) {
    if (std::optional<DisplayMode> mode = invisibleStartMode(settings, commandLine)) {
        return mode;
    }
    DialogApplication application(programName);
    std::optional<DisplayMode> chosen;
    {
        QEventLoop loop;
        bool finished = false;
        FrmSelectMode frmSelectMode(settings, modes, std::string(commandLine));
        QObject::connect(&frmSelectMode, &FrmSelectMode::started, &loop, [&](DisplayMode mode) {
            chosen = mode;
            finished = true;
            loop.quit();
        });
        QObject::connect(&frmSelectMode, &FrmSelectMode::closed, &loop, [&] {
            finished = true;
            loop.quit();
        });
        // A quit request (SIGTERM, SIGINT) closes the dialog as its close box does.
        std::unique_ptr<QSocketNotifier> quitWatch;
        if (quitsignal::notifyFd() >= 0) {
            quitWatch =
                std::make_unique<QSocketNotifier>(quitsignal::notifyFd(), QSocketNotifier::Read);
            QObject::connect(quitWatch.get(), &QSocketNotifier::activated, &frmSelectMode,
                             [&frmSelectMode, watch = quitWatch.get()] {
                                 // The pipe stays readable: once is enough.
                                 watch->setEnabled(false);
                                 frmSelectMode.close();
                             });
        }
        if (quitsignal::raised()) {
            return std::nullopt;
        }
        frmSelectMode.Form_Load();
        if (!finished) {
            loop.exec();
        }
    }
    return chosen;
}

} // namespace tarvel
