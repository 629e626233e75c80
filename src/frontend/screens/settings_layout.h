#pragma once
// Where the settings screen puts its rows, its words and its bar, in virtual units, and its
// colours: shared by its keys and its drawing.

#include "frontend/screens/settings_screen.h"

namespace tarvel::settingslayout {

// Layout in virtual units: a dark panel over the options artwork below its title, the general
// choices on the left, the keys on the right, the message and "Zurück" below.
constexpr int kPanelTop = 104;
constexpr int kTitleY = 110;
constexpr int kFirstRowY = 148;
constexpr int kRowStep = 24;
constexpr int kLeftX = 24;
constexpr int kRightX = 334;
constexpr int kColumnWidth = 290;
constexpr int kValueOffset = 150;
constexpr int kRowHeight = 20;
constexpr int kMessageY = 396;
constexpr Rect kBackBox{230, 428, 410, 468};
// The volume bar: ten cells, then the percentage.
constexpr int kCellWidth = 6;
constexpr int kCellGap = 1;
constexpr int kBarCells = 10;
constexpr int kBarWidth = kBarCells * (kCellWidth + kCellGap);
constexpr int kBarHeight = 12;
// The screen font's advance in virtual units, to centre a word in its box.
constexpr int kScreenFontAdvance = 16;

constexpr std::uint32_t kPanelPixel = 0x0A1030;
constexpr std::uint32_t kCellOn = 0x78B4FF;
constexpr std::uint32_t kCellOff = 0x303850;
constexpr Rgb kLabelColor{221, 221, 238};
constexpr Rgb kSelectedColor{255, 224, 120};
constexpr Rgb kValueColor{150, 200, 255};
constexpr Rgb kMessageColor{255, 224, 120};

inline bool isVolume(SettingsScreen::RowKind kind) {
    return kind == SettingsScreen::RowKind::Music || kind == SettingsScreen::RowKind::Effects;
}

} // namespace tarvel::settingslayout
