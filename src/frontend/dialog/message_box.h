#pragma once
// The game's message box on Qt Widgets: it draws with the desktop's own fonts (fontconfig), so
// it shows on any X desktop that can show the game, an X server with no core fonts but its
// built-in "fixed" included, where SDL's box cannot draw.

#include <string_view>

namespace tarvel {

// Shows the message with an OK button until the player closes it or a quit request (SIGTERM,
// SIGINT) does; with a QApplication of its own if the program has none, gone again on return.
// False, showing nothing, on Qt's windowless platforms ("offscreen", "minimal"), where nobody
// would see it. Only for a program that has a display: Qt ends a program it cannot connect.
bool showQtMessageBox(const char* programName, std::string_view text);

} // namespace tarvel
