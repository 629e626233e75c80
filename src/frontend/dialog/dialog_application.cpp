#include "frontend/dialog/dialog_application.h"

#include "platform/quit_signal.h"

#include <QApplication>

#include <clocale>
#include <utility>

namespace tarvel {

DialogApplication::DialogApplication(const char* programName) {
    if (QApplication::instance() != nullptr) {
        return;
    }
    locale_ = std::setlocale(LC_ALL, nullptr);
    // Only the program name: the command line is the game's (a level name), not Qt's.
    name_ = programName != nullptr ? programName : "tarvel";
    argv_[0] = name_.data();
    app_ = std::make_unique<QApplication>(argc_, argv_);
}

DialogApplication::~DialogApplication() {
    if (app_) {
        app_.reset();
        std::setlocale(LC_ALL, locale_.c_str());
    }
}

std::unique_ptr<QSocketNotifier> watchQuitRequest(QObject* context, std::function<void()> close) {
    if (quitsignal::notifyFd() < 0) {
        return nullptr;
    }
    auto watch = std::make_unique<QSocketNotifier>(quitsignal::notifyFd(), QSocketNotifier::Read);
    QObject::connect(watch.get(), &QSocketNotifier::activated, context,
                     [watch = watch.get(), close = std::move(close)] {
                         // The pipe stays readable (the game's loops still see the request):
                         // once is enough.
                         watch->setEnabled(false);
                         close();
                     });
    return watch;
}

} // namespace tarvel
