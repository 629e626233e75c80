/*
 * Picks the display mode before the game. A stored default with no "/config" opens no window.
 * Otherwise the dialog runs in a local event loop until it emits started or closed; a quit request
 * closes it as its close box does. Meanwhile the pad passes its actions to the dialog.
 */
#include "frontend/dialog/select_mode.h"

#include "frontend/dialog/dialog_application.h"
#include "frontend/dialog/dialog_pad.h"
#include "frontend/dialog/frm_select_mode.h"
#include "platform/quit_signal.h"

#include <QEventLoop>

namespace tarvel {

bool asksForDialog(std::string_view commandLine) {
    constexpr std::string_view kConfig = "/config";
    // Only the whole command line counts, so "/config x" or a leading space is no match.
    if (commandLine.size() != kConfig.size()) {
        return false;
    }
    for (std::size_t i = 0; i < kConfig.size(); ++i) {
        const char c = commandLine[i];
        // Only ASCII capitals are folded to lower case; every other character must match as it is.
        const char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        if (lower != kConfig[i]) {
            return false;
        }
    }
    return true;
}

std::optional<DisplayMode> invisibleStartMode(const DisplayModeSettings& settings,
                                              std::string_view commandLine) {
    const std::string d = settings.defaultMode();
    if (d.empty() || asksForDialog(commandLine)) {
        return std::nullopt;
    }
    return usableDisplayMode(d);
}

std::optional<DisplayMode> runSelectMode(const char* programName, std::string_view commandLine,
                                         const DisplayModeSettings& settings, ModeSource& modes,
                                         const std::function<void()>& afterPadPoll) {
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
        const auto quitWatch =
            watchQuitRequest(&frmSelectMode, [&frmSelectMode] { frmSelectMode.close(); });
        DialogPad pad(
            [&frmSelectMode](DialogPadAction action) { frmSelectMode.padAction(action); });
        pad.setAfterPoll(afterPadPoll);
        // A quit already raised returns before Form_Load, so the dialog is never loaded or shown.
        if (quitsignal::raised()) {
            return std::nullopt;
        }
        frmSelectMode.Form_Load();
        // Form_Load may already have emitted started or closed. Entering the loop then would wait
        // for a signal that has already come.
        if (!finished) {
            loop.exec();
        }
    }
    return chosen;
}

} // namespace tarvel
