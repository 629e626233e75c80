/*
 * Runs the settings screen as a loop of passes over one fixed table of rows. Each pass reads the
 * pointer, the keys and the click, and then does one of two things: it feeds an open key-binding
 * prompt, or it moves the selection and changes or activates a row, before drawing. The same row
 * table serves the hit test, the arrow-key walk and the volume-bar arithmetic. Every change is
 * written to the player settings at once and the host is told. Key bindings are edited on a copy
 * and pushed back through keysChanged, and the language is applied only after the loop ends.
 */
#include "frontend/screens/settings_screen.h"

#include "common/language.h"
#include "common/numeric.h"
#include "common/utf8.h"
#include "frontend/screens/screen_parts.h"
#include "frontend/screens/settings_layout.h"
#include "platform/key_codes.h"

#include <algorithm>

namespace tarvel {

using namespace settingslayout;

namespace {

using Kind = SettingsScreen::RowKind;

// The left column holds the eight setting rows from kFirstRowY down in kRowStep steps. The right
// column starts again at kFirstRowY with one Key row per action, then one PadButton row per pad
// action, then Standard directly below them. Back sits at kBackBox's corner instead of in a
// column. The push order is the index order that the arrow keys walk.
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

} // namespace

SettingsScreen::SettingsScreen(Screens& screens)
    : screens_(screens), keys_(screens.playerSettings_.keys()) {}

// Built on the first call and shared by every caller, so a row index means the same row everywhere
// for the program's lifetime.
const std::vector<SettingsScreen::Row>& SettingsScreen::rows() {
    static const std::vector<Row> kRows = makeRows();
    return kRows;
}

// Rows are tried in table order and the first hit wins. An ordinary row's box reaches from 4 left
// of and 3 above its label to kColumnWidth right and kRowHeight + 1 below. Back is tested against
// kBackBox instead.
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

// The bar begins kValueOffset right of the label. x is turned into a number of cells, each one
// cell plus one gap wide. For example, with cells 8 wide and gaps 2, an x 23 past the bar's start
// is 2.3 cells, which gives 2 steps of kVolumeStep.
std::optional<int> SettingsScreen::volumeAt(const Row& row, int x) {
    const int left = row.x + kValueOffset;
    // Half a cell beyond either end still reaches 0 and 100 %.
    const int reach = (kCellWidth + kCellGap) / 2 + 1;
    if (!isVolume(row.kind) || x < left - reach || x > left + kBarWidth + reach) {
        return std::nullopt;
    }
    const double cells = static_cast<double>(x - left) / (kCellWidth + kCellGap);
    // Rounding to nearest lets a click in the left half of a cell choose the lower step. The clamp
    // maps the reach zones beyond either end to 0 and to a full bar.
    const int steps = std::clamp(static_cast<int>(roundToInt32(cells)), 0, kBarCells);
    return steps * PlayerSettings::kVolumeStep;
}

void SettingsScreen::run() {
    // The entering click's button is waited out and stale presses are drained so that neither acts
    // on the first pass.
    screens_.releaseWait(vk::LeftButton);
    forgetPresses();
    while (!screens_.quitting()) {
        const VirtualPoint p = screens_.mouse();
        // On the first pass lastPointer_ is empty, so the pointer is only recorded and a pointer
        // that is resting over a row does not steal the selection. After that, only a real move
        // re-selects, which lets the arrow keys keep their choice while the pointer stands still.
        if (!lastPointer_ || lastPointer_->x != p.x || lastPointer_->y != p.y) {
            // The pointer moved (mouse or pad): the row under it is the chosen one.
            if (const auto row = rowAt(p); row && lastPointer_) {
                selected_ = *row;
            }
            lastPointer_ = p;
        }
        // While a prompt is open the normal pass is skipped, so Esc, the arrows and Enter go to
        // the prompt. The loop ends only when pass returns false or a quit is requested.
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

// The ask itself consumes the press, so two calls for the same key in one pass see it only once.
bool SettingsScreen::newPress(int vk) {
    return (static_cast<std::uint16_t>(screens_.platform_.keyState(vk)) & 1U) != 0;
}

// Asks every key once and discards the queued pad button, so nothing pressed before this point
// reaches the next pass or prompt.
void SettingsScreen::forgetPresses() {
    for (int vk = 0; vk < vk::kCount; ++vk) {
        screens_.platform_.keyState(vk);
    }
    screens_.host_.takePadButton();
}

// All keys are read before any early return, so every press is consumed in this pass even when a
// click or Esc decides it. A click takes precedence over the arrows and Enter.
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
        // Volume rows get no click sound here; the effects row plays its own sample through
        // setVolume.
        if (!row || !isVolume(rows()[*row].kind)) {
            screens_.sound_.playsound(sound::Click);
        }
        const bool stay = !row || activate(*row, p);
        screens_.releaseWait(vk::LeftButton);
        return stay;
    }
    if (up) {
        // Adding count - 1 keeps the unsigned index from going below zero. For example, with 20
        // rows, row 0 goes up to row 19.
        selected_ = (selected_ + count - 1) % count;
    }
    if (down) {
        selected_ = (selected_ + 1) % count;
    }
    // Both arrows pressed together cancel each other.
    if (left != right) {
        change(selected_, left ? -1 : 1);
    }
    if (enter) {
        screens_.sound_.playsound(sound::Click);
        return activate(selected_, std::nullopt);
    }
    return true;
}

// Selects the row first so that the highlight follows a click, and clears the old message before
// the row may set a new one. The point is present only for clicks. A volume row needs it to choose
// a bar position and does nothing on Enter.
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
    // The display-mode dialog runs its own loop. Afterwards the same reset as on entry keeps its
    // last click, stale keys and the pointer's position from acting here.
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
        // A default-constructed KeyBindings is stored as the standard set, like any successful
        // binding.
        keysChanged(KeyBindings());
        message_ = translated("Die Standardtasten gelten wieder.");
        return true;
    case Kind::Back:
        return false;
    }
    return true;
}

// direction matters only for the volumes and the language. The toggles ignore it, so either arrow
// flips them. Timer and the language are kept only in the stored player settings.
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
        // Wraps both ways through the three choices. For example, choice 0 with direction -1 gives
        // (0 - 1 + 3) % 3 = 2.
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
    // Clamping here lets change step past either end of the bar and still stay within
    // 0..kFullVolume.
    const int volume = std::clamp(percent, 0, PlayerSettings::kFullVolume);
    PlayerSettings& stored = screens_.playerSettings_;
    // Music returns before the sample, so only the effects volume is made audible.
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

// The Enter or click that opened the prompt is drained so that it is not taken as the key to bind.
void SettingsScreen::startPrompt(const Row& row) {
    prompt_ = Prompt{row.kind == Kind::PadButton, row.action};
    message_ = prompt_->pad ? translated("Knopf am Pad drücken … Esc oder Zurück-Knopf: abbrechen")
                            : translated("Taste drücken … Esc: abbrechen");
    forgetPresses();
}

void SettingsScreen::promptPass() {
    int key = 0;
    // Every key is still asked, so all presses are consumed; the first new press found, other than
    // PadBack, is kept.
    for (int vk = 2; vk < vk::kCount; ++vk) {
        if (newPress(vk) && key == 0 && vk != vk::PadBack) {
            key = vk;
        }
    }
    const bool click = screens_.clicked();
    // Asked after the keys: a pad button's keys on the screens (A is Enter, B Esc) came with it.
    const int button = screens_.host_.takePadButton();
    const Prompt prompt = *prompt_;
    // button < 0 means no pad button came with the keys, so Esc cancels only when it came from the
    // keyboard. East cancels only a key prompt; a pad prompt binds it.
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
    // A key prompt ignores keys that arrived with a pad button, because those are the pad's own
    // screen keys. When nothing usable was pressed, the prompt stays open for the next pass.
    if (prompt.pad && button >= 0) {
        bindPadButton(prompt.action, button);
    } else if (!prompt.pad && button < 0 && key != 0) {
        bindKey(prompt.action, key);
    }
}

// Binding works on a copy, so a refused binding leaves keys_ unchanged, and the prompt closes
// whatever the result. On Taken, result.other indexes kActions for the action that already holds
// the key.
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

// Works like bindKey, but on the pad actions; here result.other indexes kPadActions.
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

// Keeps the screen's copy, the stored settings and the host in step. Standard and every accepted
// binding pass through here.
void SettingsScreen::keysChanged(const KeyBindings& keys) {
    keys_ = keys;
    screens_.playerSettings_.setKeys(keys);
    screens_.host_.playerSettingsChanged();
}

// The stored choice is resolved against the environment's language. Surfaces are reloaded only on
// a real change.
void SettingsScreen::applyLanguage() {
    const Language chosen =
        languageOf(screens_.playerSettings_.language(), languageFromEnvironment());
    if (chosen != language()) {
        setLanguage(chosen);
        // The artwork with words comes in the language's own files.
        screens_.drawing_.initsurfaces();
    }
}

// The screen itself, entered from the start screen.
void Screens::settings() {
    // The screen object lives only for this call. Afterwards boundKeys_ takes the stored bindings,
    // so keys bound here hold in the rest of the game.
    SettingsScreen(*this).run();
    boundKeys_ = playerSettings_.keys();
}

} // namespace tarvel
