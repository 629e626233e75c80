/*
 * Shows one message in a Qt box above the game, with a QApplication held for the call; on a
 * windowless platform it shows nothing.
 */
#include "frontend/dialog/message_box.h"

#include "frontend/dialog/dialog_application.h"
#include "platform/quit_signal.h"

#include <QGuiApplication>
#include <QMessageBox>

namespace tarvel {

bool showQtMessageBox(const char* programName, std::string_view text) {
    const DialogApplication application(programName);
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal")) {
        return false;
    }
    QMessageBox box(QMessageBox::Information, QStringLiteral("Tarvel"),
                    QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())),
                    QMessageBox::Ok);
    // Over the game's full-screen window.
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    // A quit request rejects the box, which ends exec(). If the request came first, exec() is
    // skipped, yet the call still gives true.
    const auto quitWatch = watchQuitRequest(&box, [&box] { box.reject(); });
    if (!quitsignal::raised()) {
        box.exec();
    }
    return true;
}

} // namespace tarvel
