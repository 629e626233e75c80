#pragma once
// Choosing the display mode before the game starts: the stored default, or the dialog
// frmSelectMode when there is none or the player asks for it with "/config".

#include "common/display_mode.h"
#include "frontend/dialog/mode_source.h"
#include "platform/stored_settings.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tarvel {

// "/config" in any letter case.
bool asksForDialog(std::string_view commandLine);

// The start without the dialog: the stored "Default", when there is one that can be applied
// and the command line does not ask for the dialog.
std::optional<DisplayMode> invisibleStartMode(const DisplayModeSettings& settings,
                                              std::string_view commandLine);

// The whole choice: the invisible start returns at once, without a window system; otherwise
// the dialog is shown (with a QApplication of its own if there is none yet, gone again on
// return) until the player starts the game, which returns the chosen mode, or closes the
// dialog or asks the program to quit (SIGTERM, SIGINT: quitsignal), which returns nothing and
// means the program ends. The mode source is open only while the dialog is loaded and has been
// released when this returns. The pad works the dialog too (dialog_pad.h); afterPadPoll, when
// given, is called after each of its polls (tests work a virtual pad from it).
std::optional<DisplayMode> runSelectMode(const char* programName, std::string_view commandLine,
                                         const DisplayModeSettings& settings, ModeSource& modes,
                                         const std::function<void()>& afterPadPoll = {});

} // namespace tarvel
