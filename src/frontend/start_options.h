#pragma once
// What the program takes from outside before its main form starts: the command line and the
// stored display mode.

#include "common/display_mode.h"
#include "platform/settings_store.h"

#include <filesystem>
#include <string>

namespace tarvel {

// The command line as one text: the arguments after the program name joined by single blanks.
std::string joinCommandLine(int argc, const char* const* argv);

// The stored default display mode (application "Tarvel", section "DisplayMode", key
// "Default"); when there is none, or it names no usable mode, 640 x 480 in the desktop's
// colour depth.
DisplayMode startDisplayMode(const SettingsStore& store, int desktopBits);

// The user's own level folder, listed after the program folder:
// ${XDG_DATA_HOME:-$HOME/.local/share}/tarvel/levels. Relative or empty variables do not count
// (the base directory rules); without either there is none.
std::filesystem::path userLevelFolder(const char* xdgDataHome, const char* home);
std::filesystem::path userLevelFolder();

// TARVEL_WINDOWED=1: a normal window of the mode's size instead of the full screen.
bool windowedFromEnvironment();

} // namespace tarvel
