#pragma once
// What the game's Qt windows (the display-mode dialog, the message box) share: a QApplication
// of their own while they are up, and the quit request closing them.

#include <QObject>
#include <QSocketNotifier>

#include <functional>
#include <memory>
#include <string>

class QApplication;

namespace tarvel {

// A QApplication for a Qt window when the program has none, gone again at the end of the scope.
// Qt sets the C locale from the environment when it starts; the game's number handling expects
// the locale it had before, which is set back.
class DialogApplication {
  public:
    explicit DialogApplication(const char* programName);
    ~DialogApplication();
    DialogApplication(const DialogApplication&) = delete;
    DialogApplication& operator=(const DialogApplication&) = delete;

  private:
    std::string locale_;
    std::string name_;
    int argc_ = 1;
    char* argv_[2] = {nullptr, nullptr};
    std::unique_ptr<QApplication> app_;
};

// Calls `close` once, in the event loop of `context`, when a quit request (SIGTERM, SIGINT)
// arrives while the watch lives; nothing to watch (empty) before the quit signals are taken.
std::unique_ptr<QSocketNotifier> watchQuitRequest(QObject* context, std::function<void()> close);

} // namespace tarvel
