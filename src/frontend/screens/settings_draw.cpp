// The settings screen's picture: the options artwork's title over a dark panel, the rows with
// their values and volume bars, the message and "Zurück".

#include "common/language.h"
#include "common/numeric.h"
#include "common/utf8.h"
#include "frontend/screens/settings_layout.h"
#include "frontend/screens/settings_screen.h"

namespace tarvel {

using namespace settingslayout;

namespace {

using Kind = SettingsScreen::RowKind;

std::string onOff(bool on) {
    return on ? translated("an") : translated("aus");
}

} // namespace

// Composes the whole frame on the composition surface without showing it, so the caller must
// present it. The artwork goes down first, then the dark panel from y 104 to the bottom (height
// 480 − 104 = 376, leaving the artwork's title visible), then the rows, and the pointer last so
// that it lies over everything.
void SettingsScreen::draw(VirtualPoint p) {
    Screens& s = screens_;
    s.background(SurfaceId::Options);
    s.drawing_.fill(SurfaceId::Worksurf, s.virtualRect(0, kPanelTop, 640, 480 - kPanelTop),
                    kPanelPixel);
    s.drawing_.setTextColor(SurfaceId::Worksurf, kLabelColor);
    s.text(kLeftX, kTitleY, translated("Einstellungen"));
    for (std::size_t i = 0; i < rows().size(); ++i) {
        drawRow(i);
    }
    // The message line is drawn only while message_ holds text. An empty message leaves that part
    // of the panel bare.
    if (!message_.empty()) {
        s.drawing_.setTextColor(SurfaceId::Worksurf, kMessageColor);
        s.smallText(kLeftX, kMessageY, message_);
    }
    s.pointer(p);
}

// Sets the row's colour before either branch, so the back box's word is also highlighted when it
// is the selected row.
void SettingsScreen::drawRow(std::size_t index) {
    Screens& s = screens_;
    const Row& row = rows()[index];
    const bool selected = index == selected_;
    s.drawing_.setTextColor(SurfaceId::Worksurf, selected ? kSelectedColor : kLabelColor);
    // The back row gets neither the marker prefix nor a value. It is handled here, so rowLabel and
    // rowValue never need to produce its text.
    if (row.kind == Kind::Back) {
        s.drawing_.roundedOutline(SurfaceId::Worksurf,
                                  s.virtualRect(kBackBox.left, kBackBox.top,
                                                kBackBox.right - kBackBox.left,
                                                kBackBox.bottom - kBackBox.top),
                                  8, 8);
        const std::string word = translated("Zurück");
        // Centres the word by its character count times the screen font's advance. For example,
        // six characters give 96 units, and (230 + 410 − 96) / 2 = 272.
        const int width = static_cast<int>(utf8::count(word)) * kScreenFontAdvance;
        s.text(roundToInt16((kBackBox.left + kBackBox.right - width) / 2), kBackBox.top + 8, word);
        return;
    }
    // Both prefixes are two characters wide, so the labels stay aligned whether a row is selected
    // or not.
    const std::string label = (selected ? "> " : "  ") + rowLabel(row);
    s.smallText(roundToInt16(row.x - 14), roundToInt16(row.y), label);
    drawValue(row, row.x + kValueOffset, row.y);
}

// For the two volume rows, the bar is drawn before the number and x is moved past it. Other rows
// draw only their text at x.
void SettingsScreen::drawValue(const Row& row, int x, int y) {
    Screens& s = screens_;
    if (isVolume(row.kind)) {
        const int volume = row.kind == Kind::Music ? s.playerSettings_.musicVolume()
                                                   : s.playerSettings_.effectsVolume();
        for (int cell = 0; cell < kBarCells; ++cell) {
            // A cell is lit while its index is below the volume in whole steps. For example, a
            // volume of three steps lights cells 0 to 2.
            const bool on = cell < volume / PlayerSettings::kVolumeStep;
            s.drawing_.fill(
                SurfaceId::Worksurf,
                s.virtualRect(x + cell * (kCellWidth + kCellGap), y + 4, kCellWidth, kBarHeight),
                on ? kCellOn : kCellOff);
        }
        // Moves past the 70-unit bar, which is ten cells of 6 plus a gap of 1 each, and adds a gap
        // of 8, so the percentage starts 78 units right of the bar's start.
        x += kBarWidth + 8;
    }
    s.drawing_.setTextColor(SurfaceId::Worksurf, kValueColor);
    s.smallText(roundToInt16(x), roundToInt16(y), rowValue(row));
}

std::string SettingsScreen::rowLabel(const Row& row) const {
    switch (row.kind) {
    case Kind::Music:
        return translated("Musik");
    case Kind::Effects:
        return translated("Effekte");
    case Kind::Ghost:
        return translated("Geist");
    case Kind::Scale:
        return translated("Skalierung");
    case Kind::Timer:
        return translated("Zeitanzeige");
    case Kind::ColourAid:
        return translated("Farbhilfe");
    case Kind::Language:
        return translated("Sprache");
    case Kind::DisplayModes:
        return translated("Grafikmodus …");
    case Kind::Key:
        // Key and pad rows use row.action as an index into kActions and kPadActions respectively.
        return actionName(kActions[row.action]);
    case Kind::PadButton:
        return withValues(translated("Pad: %1"), {padActionName(kPadActions[row.action])});
    case Kind::Standard:
        return translated("Standardtasten");
    case Kind::Back:
        break;
    }
    return {};
}

std::string SettingsScreen::rowValue(const Row& row) const {
    const Screens& s = screens_;
    // Key and pad rows can share an action index, so the pad flag must match as well. Only the one
    // row being rebound shows "?".
    const bool prompting =
        prompt_ && prompt_->action == row.action && prompt_->pad == (row.kind == Kind::PadButton);
    switch (row.kind) {
    case Kind::Music:
        return withValues(translated("%1 %"), {std::to_string(s.playerSettings_.musicVolume())});
    case Kind::Effects:
        return withValues(translated("%1 %"), {std::to_string(s.playerSettings_.effectsVolume())});
    case Kind::Ghost:
        return onOff(s.state_.settings.ghost);
    case Kind::Scale:
        // These two words are returned untranslated, unlike the other values.
        return s.state_.settings.sharpscale ? "scharf" : "weich";
    case Kind::Timer:
        return onOff(s.playerSettings_.timer());
    case Kind::ColourAid:
        return onOff(s.state_.settings.colourAid);
    case Kind::Language:
        switch (s.playerSettings_.language()) {
        case PlayerSettings::LanguageChoice::German:
            return "Deutsch";
        case PlayerSettings::LanguageChoice::English:
            return "English";
        case PlayerSettings::LanguageChoice::Automatic:
            break;
        }
        // Reached for Automatic and for any other value not matched above.
        return translated("automatisch");
    case Kind::Key:
        return prompting ? "?" : keyName(keys_.key(kActions[row.action]));
    case Kind::PadButton:
        return prompting ? "?" : padButtonName(keys_.padButton(kPadActions[row.action]));
    // Rows without a value (DisplayModes, Standard and Back) end here with an empty string.
    default:
        break;
    }
    return {};
}

} // namespace tarvel
