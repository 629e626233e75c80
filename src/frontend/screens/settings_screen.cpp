#include "frontend/screens/settings_screen.h"

#include "common/language.h"
#include "common/numeric.h"
#include "common/utf8.h"
#include "frontend/screens/screen_parts.h"
#include "platform/key_codes.h"

#include <algorithm>

namespace tarvel {

namespace {

using Kind = SettingsScreen::RowKind;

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

std::vector<SettingsScreen::Row> makeRows() {
    std::vector<SettingsScreen::Row> rows;
    const Kind left[] = {Kind::Music, Kind::Effects,   Kind::Ghost,    Kind::Scale,
                         Kind::Timer, Kind::ColourAid, Kind::Language, Kind::DisplayModes};
    int y = kFirstRowY;
    for (const Kind kind : left) {
        rows.push_back({kind, 0, kLeftX, y});
        y += kRowStep;
    }
    y = kFirstRowY;
    for (std::size_t action = 0; action < kActionCount; ++action) {
        rows.push_back({Kind::Key, action, kRightX, y});
        y += kRowStep;
    }
    for (std::size_t action = 0; action < kPadActionCount; ++action) {
        rows.push_back({Kind::PadButton, action, kRightX, y});
        y += kRowStep;
    }
    rows.push_back({Kind::Standard, 0, kRightX, y});
    rows.push_back(
        {Kind::Back, 0, static_cast<int>(kBackBox.left), static_cast<int>(kBackBox.top)});
    return rows;
}

bool isVolume(Kind kind) {
    return kind == Kind::Music || kind == Kind::Effects;
}

std::string onOff(bool on) {
    return on ? translated("an") : translated("aus");
}

} // namespace

SettingsScreen::SettingsScreen(Screens& screens)
    : screens_(screens), keys_(screens.playerSettings_.keys()) {}

const std::vector<SettingsScreen::Row>& SettingsScreen::rows() {
    static const std::vector<Row> kRows = makeRows();
    return kRows;
}

std::optional<std::size_t> SettingsScreen::rowAt(VirtualPoint p) {
    for (std::size_t i = 0; i < rows().size(); ++i) {
        const Row& row = rows()[i];
        const bool hit =
            row.kind == Kind::Back
                ? inside(p, kBackBox.left, kBackBox.top, kBackBox.right, kBackBox.bottom)
                : inside(p, row.x - 4, row.y - 3, row.x + kColumnWidth, row.y + kRowHeight + 1);
        if (hit) {
            return i;
        }
    }
    return std::nullopt;
}

std::optional<int> SettingsScreen::volumeAt(const Row& row, int x) {
    const int left = row.x + kValueOffset;
    // Half a cell beyond either end still reaches 0 and 100 %.
    const int reach = (kCellWidth + kCellGap) / 2 + 1;
    if (!isVolume(row.kind) || x < left - reach || x > left + kBarWidth + reach) {
        return std::nullopt;
    }
    const double cells = static_cast<double>(x - left) / (kCellWidth + kCellGap);
    const int steps = std::clamp(static_cast<int>(roundToInt32(cells)), 0, kBarCells);
    return steps * PlayerSettings::kVolumeStep;
}

void SettingsScreen::run() {
    screens_.releaseWait(vk::LeftButton);
    forgetPresses();
    while (!screens_.quitting()) {
        const VirtualPoint p = screens_.mouse();
        if (!lastPointer_ || lastPointer_->x != p.x || lastPointer_->y != p.y) {
            // The pointer moved (mouse or pad): the row under it is the chosen one.
            if (const auto row = rowAt(p); row && lastPointer_) {
                selected_ = *row;
            }
            lastPointer_ = p;
        }
        if (prompt_) {
            promptPass();
        } else if (!pass(p)) {
            break;
        }
        draw(p);
        screens_.present();
    }
    applyLanguage();
}

bool SettingsScreen::newPress(int vk) {
    return (static_cast<std::uint16_t>(screens_.platform_.keyState(vk)) & 1U) != 0;
}

void SettingsScreen::forgetPresses() {
    for (int vk = 0; vk < vk::kCount; ++vk) {
        screens_.platform_.keyState(vk);
    }
    screens_.host_.takePadButton();
}

bool SettingsScreen::pass(VirtualPoint p) {
    const bool click = screens_.clicked();
    // The pad's A is the left button and Enter at once: a click takes both.
    const bool enter = newPress(vk::Enter);
    const bool escape = newPress(vk::Escape);
    const bool up = newPress(vk::Up);
    const bool down = newPress(vk::Down);
    const bool left = newPress(vk::Left);
    const bool right = newPress(vk::Right);
    if (escape) {
        return false;
    }
    const std::size_t count = rows().size();
    if (click) {
        const auto row = rowAt(p);
        if (!row || !isVolume(rows()[*row].kind)) {
            screens_.sound_.playsound(sound::Click);
        }
        const bool stay = !row || activate(*row, p);
        screens_.releaseWait(vk::LeftButton);
        return stay;
    }
    if (up) {
        selected_ = (selected_ + count - 1) % count;
    }
    if (down) {
        selected_ = (selected_ + 1) % count;
    }
    if (left != right) {
        change(selected_, left ? -1 : 1);
    }
    if (enter) {
        screens_.sound_.playsound(sound::Click);
        return activate(selected_, std::nullopt);
    }
    return true;
}

bool SettingsScreen::activate(std::size_t index, std::optional<VirtualPoint> click) {
    selected_ = index;
    const Row& row = rows()[index];
    message_.clear();
    switch (row.kind) {
    case Kind::Music:
    case Kind::Effects:
        if (click) {
            if (const auto percent = volumeAt(row, click->x)) {
                setVolume(row.kind, *percent);
            }
        }
        return true;
    case Kind::Ghost:
    case Kind::Scale:
    case Kind::Timer:
    case Kind::ColourAid:
    case Kind::Language:
        change(index, 1);
        return true;
    case Kind::DisplayModes:
        screens_.options();
        screens_.releaseWait(vk::LeftButton);
        forgetPresses();
        lastPointer_.reset();
        return true;
    case Kind::Key:
    case Kind::PadButton:
        startPrompt(row);
        return true;
    case Kind::Standard:
        keysChanged(KeyBindings());
        message_ = translated("Die Standardtasten gelten wieder.");
        return true;
    case Kind::Back:
        return false;
    }
    return true;
}

void SettingsScreen::change(std::size_t index, int direction) {
    const Row& row = rows()[index];
    RunSettings& run = screens_.state_.settings;
    PlayerSettings& stored = screens_.playerSettings_;
    switch (row.kind) {
    case Kind::Music:
        setVolume(row.kind, stored.musicVolume() + direction * PlayerSettings::kVolumeStep);
        break;
    case Kind::Effects:
        setVolume(row.kind, stored.effectsVolume() + direction * PlayerSettings::kVolumeStep);
        break;
    case Kind::Ghost:
        run.ghost = !run.ghost;
        screens_.ghostSettings_.setShown(run.ghost);
        break;
    case Kind::Scale:
        // The display asks the run settings at every flip and stores a change itself.
        run.sharpscale = !run.sharpscale;
        screens_.displaySettings_.setSharpScale(run.sharpscale);
        break;
    case Kind::Timer:
        stored.setTimer(!stored.timer());
        screens_.host_.playerSettingsChanged();
        break;
    case Kind::ColourAid:
        run.colourAid = !run.colourAid;
        stored.setColourAid(run.colourAid);
        screens_.host_.playerSettingsChanged();
        break;
    case Kind::Language: {
        constexpr int kChoices = 3;
        const int now = static_cast<int>(stored.language());
        stored.setLanguage(
            static_cast<PlayerSettings::LanguageChoice>((now + direction + kChoices) % kChoices));
        message_ = translated("Die Sprache gilt ab dem nächsten Bild.");
        break;
    }
    default:
        break;
    }
}

void SettingsScreen::setVolume(RowKind kind, int percent) {
    const int volume = std::clamp(percent, 0, PlayerSettings::kFullVolume);
    PlayerSettings& stored = screens_.playerSettings_;
    if (kind == Kind::Music) {
        stored.setMusicVolume(volume);
        screens_.host_.playerSettingsChanged();
        return;
    }
    stored.setEffectsVolume(volume);
    screens_.host_.playerSettingsChanged();
    // A sample at the new volume (silent at 0).
    screens_.sound_.playsound(sound::Click);
}

void SettingsScreen::startPrompt(const Row& row) {
    prompt_ = Prompt{row.kind == Kind::PadButton, row.action};
    message_ = prompt_->pad ? translated("Knopf am Pad drücken … Esc oder Zurück-Knopf: abbrechen")
                            : translated("Taste drücken … Esc: abbrechen");
    forgetPresses();
}

void SettingsScreen::promptPass() {
    int key = 0;
    for (int vk = 2; vk < vk::kCount; ++vk) {
        if (newPress(vk) && key == 0 && vk != vk::PadBack) {
            key = vk;
        }
    }
    const bool click = screens_.clicked();
    // Asked after the keys: a pad button's keys on the screens (A is Enter, B Esc) came with it.
    const int button = screens_.host_.takePadButton();
    const Prompt prompt = *prompt_;
    const bool cancel = click || button == padbutton::Back || (button < 0 && key == vk::Escape) ||
                        (!prompt.pad && button == padbutton::East);
    if (cancel) {
        prompt_.reset();
        message_ = translated("Abgebrochen.");
        if (click) {
            screens_.releaseWait(vk::LeftButton);
        }
        return;
    }
    if (prompt.pad && button >= 0) {
        bindPadButton(prompt.action, button);
    } else if (!prompt.pad && button < 0 && key != 0) {
        bindKey(prompt.action, key);
    }
}

void SettingsScreen::bindKey(std::size_t action, int vk) {
    KeyBindings keys = keys_;
    const BindResult result = keys.bind(kActions[action], vk);
    prompt_.reset();
    switch (result.refusal) {
    case BindRefusal::None:
        keysChanged(keys);
        message_ =
            withValues(translated("%1 ist jetzt %2."), {keyName(vk), actionName(kActions[action])});
        break;
    case BindRefusal::Taken:
        message_ = withValues(translated("%1 ist schon mit %2 belegt."),
                              {keyName(vk), actionName(kActions[result.other])});
        break;
    case BindRefusal::Reserved:
        message_ = withValues(translated("%1 lässt sich nicht belegen."), {keyName(vk)});
        break;
    }
}

void SettingsScreen::bindPadButton(std::size_t action, int button) {
    KeyBindings keys = keys_;
    const BindResult result = keys.bindPad(kPadActions[action], button);
    prompt_.reset();
    switch (result.refusal) {
    case BindRefusal::None:
        keysChanged(keys);
        message_ = withValues(translated("%1 ist jetzt %2."),
                              {padButtonName(button), padActionName(kPadActions[action])});
        break;
    case BindRefusal::Taken:
        message_ = withValues(translated("%1 ist schon mit %2 belegt."),
                              {padButtonName(button), padActionName(kPadActions[result.other])});
        break;
    case BindRefusal::Reserved:
        message_ = withValues(translated("%1 lässt sich nicht belegen."), {padButtonName(button)});
        break;
    }
}

void SettingsScreen::keysChanged(const KeyBindings& keys) {
    keys_ = keys;
    screens_.playerSettings_.setKeys(keys);
    screens_.host_.playerSettingsChanged();
}

void SettingsScreen::applyLanguage() {
    const Language chosen =
        languageOf(screens_.playerSettings_.language(), languageFromEnvironment());
    if (chosen != language()) {
        setLanguage(chosen);
        // The artwork with words comes in the language's own files.
        screens_.drawing_.initsurfaces();
    }
}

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
    if (!message_.empty()) {
        s.drawing_.setTextColor(SurfaceId::Worksurf, kMessageColor);
        s.smallText(kLeftX, kMessageY, message_);
    }
    s.pointer(p);
}

void SettingsScreen::drawRow(std::size_t index) {
    Screens& s = screens_;
    const Row& row = rows()[index];
    const bool selected = index == selected_;
    s.drawing_.setTextColor(SurfaceId::Worksurf, selected ? kSelectedColor : kLabelColor);
    if (row.kind == Kind::Back) {
        s.drawing_.roundedOutline(SurfaceId::Worksurf,
                                  s.virtualRect(kBackBox.left, kBackBox.top,
                                                kBackBox.right - kBackBox.left,
                                                kBackBox.bottom - kBackBox.top),
                                  8, 8);
        const std::string word = translated("Zurück");
        const int width = static_cast<int>(utf8::count(word)) * kScreenFontAdvance;
        s.text(roundToInt16((kBackBox.left + kBackBox.right - width) / 2), kBackBox.top + 8, word);
        return;
    }
    const std::string label = (selected ? "> " : "  ") + rowLabel(row);
    s.smallText(roundToInt16(row.x - 14), roundToInt16(row.y), label);
    drawValue(row, row.x + kValueOffset, row.y);
}

void SettingsScreen::drawValue(const Row& row, int x, int y) {
    Screens& s = screens_;
    if (isVolume(row.kind)) {
        const int volume = row.kind == Kind::Music ? s.playerSettings_.musicVolume()
                                                   : s.playerSettings_.effectsVolume();
        for (int cell = 0; cell < kBarCells; ++cell) {
            const bool on = cell < volume / PlayerSettings::kVolumeStep;
            s.drawing_.fill(
                SurfaceId::Worksurf,
                s.virtualRect(x + cell * (kCellWidth + kCellGap), y + 4, kCellWidth, kBarHeight),
                on ? kCellOn : kCellOff);
        }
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
        return translated("automatisch");
    case Kind::Key:
        return prompting ? "?" : keyName(keys_.key(kActions[row.action]));
    case Kind::PadButton:
        return prompting ? "?" : padButtonName(keys_.padButton(kPadActions[row.action]));
    default:
        break;
    }
    return {};
}

// The screen itself, entered from the start screen.
void Screens::settings() {
    SettingsScreen(*this).run();
    boundKeys_ = playerSettings_.keys();
}

} // namespace tarvel
