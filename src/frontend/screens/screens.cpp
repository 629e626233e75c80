#include "frontend/screens/screens.h"

#include "common/language.h"
#include "common/numeric.h"
#include "common/utf8.h"
#include "frontend/screens/screen_parts.h"
#include "graphics/pictures.h"
#include "platform/key_codes.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace tarvel {

namespace {

// The start screen's entries: hot zone (strictly between top and top + 50, except where the
// table of the artwork leaves a gap), highlight rows of the artwork below the screen.
struct MenuEntry {
    int top;
    int highlightRow;
};
constexpr MenuEntry kStartEntry{200, 480};
constexpr MenuEntry kOptionsEntry{250, 530};
constexpr MenuEntry kEndEntry{300, 580};
constexpr MenuEntry kInfoEntry{400, 630};
constexpr int kMenuBandHeight = 50;

const MenuEntry* menuEntryAt(int y) {
    for (const MenuEntry* entry : {&kStartEntry, &kOptionsEntry, &kEndEntry, &kInfoEntry}) {
        if (between(y, entry->top, entry->top + kMenuBandHeight)) {
            return entry;
        }
    }
    return nullptr;
}

constexpr Rgb kBlue{0, 0, 255};
constexpr Rgb kBlackText{0, 0, 0};

// The pointer sprite's cell in the TILES sheet.
constexpr Rect kPointerCell{256, 64, 320, 128};

} // namespace

VirtualPoint virtualPoint(const DisplayMode& mode, const MousePosition& pixel) {
    // The platform hands over the low 16 bits of each coordinate.
    const auto low16 = [](int v) {
        return static_cast<std::int16_t>(static_cast<std::uint16_t>(v & 0xFFFF));
    };
    return VirtualPoint{roundToInt16(rex(mode, low16(pixel.x))),
                        roundToInt16(rey(mode, low16(pixel.y)))};
}

Screens::Screens(GameState& state, Platform& platform, Drawing& drawing, SoundEffects& sound,
                 DisplayModeSettings displaySettings, ScreenHost& host)
    : state_(state), platform_(platform), drawing_(drawing), sound_(sound),
      displaySettings_(std::move(displaySettings)), playerSettings_(displaySettings_.store()),
      ghostSettings_(displaySettings_.store()), host_(host), boundKeys_(playerSettings_.keys()) {}

VirtualPoint Screens::mouse() {
    return virtualPoint(mode(), platform_.mousePosition());
}

bool Screens::pressed(int vk) {
    return keyPressed(platform_.keyState(vk));
}

bool Screens::clicked() {
    // Down now, or pressed and let go since the previous pass: a quick tap between two polls
    // (a touchpad's tap-to-click) is a click too.
    return keyPressed(platform_.keyState(vk::LeftButton));
}

bool Screens::quitting() {
    return platform_.quitRequested();
}

void Screens::releaseWait(int vk) {
    do {
        host_.dxDoEvents();
    } while (platform_.keyState(vk) != 0 && !quitting());
}

Rect Screens::screenArea() const {
    return makerect(100, 100, static_cast<float>(mode().screenw),
                    static_cast<float>(mode().screenh));
}

Rect Screens::virtualRect(int x, int y, int w, int h) const {
    const auto v16 = [](int v) { return roundToInt16(v); };
    return makerect(single(myx(mode(), v16(x)) + 100.0), single(myy(mode(), v16(y)) + 100.0),
                    myx(mode(), v16(w)), myy(mode(), v16(h)));
}

Rect Screens::band(int y, int height) const {
    return makerect(100, single(myy(mode(), roundToInt16(y)) + 100.0), myx(mode(), 640),
                    myy(mode(), roundToInt16(height)));
}

void Screens::background(SurfaceId artwork) {
    drawing_.stretch(SurfaceId::Worksurf, screenArea(), artwork, Rect{0, 0, 640, 480}, false);
}

void Screens::pointer(VirtualPoint at) {
    drawing_.stretch(SurfaceId::Worksurf, virtualRect(at.x - 32, at.y - 32, 64, 64),
                     SurfaceId::Tiles, kPointerCell, true);
}

void Screens::show() {
    drawing_.copy(SurfaceId::Backbuffer, 0, 0, SurfaceId::Worksurf, screenArea(), false);
    drawing_.flip();
}

void Screens::present() {
    show();
    host_.dxDoEvents();
}

void Screens::text(std::int16_t x, std::int16_t y, const std::string& value) {
    drawing_.drawText(SurfaceId::Worksurf, roundToInt16(myx(mode(), x) + 100.0),
                      roundToInt16(myy(mode(), y) + 100.0), value);
}

void Screens::smallText(std::int16_t x, std::int16_t y, const std::string& value) {
    drawing_.drawSmallText(SurfaceId::Worksurf, roundToInt16(myx(mode(), x) + 100.0),
                           roundToInt16(myy(mode(), y) + 100.0), value);
}

void Screens::boundKeysLines(std::int16_t y) {
    // The small print's advance in virtual units, and the characters a line holds.
    constexpr int kSmallAdvance = 10;
    constexpr std::size_t kLineChars = 60;
    constexpr int kLineStep = 18;
    constexpr Rgb kKeysText{200, 205, 225};
    const KeyBindings& keys = boundKeys_;
    std::vector<std::string> lines(1);
    for (const Action action : kActions) {
        const std::string item =
            withValues(translated("%1: %2"), {actionName(action), keyName(keys.key(action))});
        if (!lines.back().empty() &&
            utf8::count(lines.back()) + 3 + utf8::count(item) > kLineChars) {
            lines.emplace_back();
        }
        lines.back() += (lines.back().empty() ? "" : "   ") + item;
    }
    drawing_.setTextColor(SurfaceId::Worksurf, kKeysText);
    for (const std::string& line : lines) {
        const int width = static_cast<int>(utf8::count(line)) * kSmallAdvance;
        smallText(roundToInt16(std::max(4, 320 - width / 2)), y, line);
        y = roundToInt16(y + kLineStep);
    }
}

// --- Start screen ---

void Screens::mainscreen() {
    // A quit request leaves without storing anything: the mode is stored only through ENDE.
    while (!quitting()) {
        const VirtualPoint p = mouse();
        background(SurfaceId::Start);
        if (clicked()) {
            // A click acts as the button goes down, and plays wherever it lands.
            sound_.playsound(sound::Click);
            const MenuEntry* entry = menuEntryAt(p.y);
            if (entry == &kStartEntry) {
                selectlevel();
            } else if (entry == &kOptionsEntry) {
                settings();
            } else if (entry == &kEndEntry) {
                displaySettings_.setDefaultMode(
                    displayModeText(mode().screenw, mode().screenh, mode().screenbits));
                return;
            } else if (entry == &kInfoEntry) {
                infoscreen();
            }
            // Whatever left the sub-screen must not act here as well.
            releaseWait(vk::LeftButton);
            host_.dxDoEvents();
            continue;
        }
        if (keyPressed(platform_.keyState(vk::PadBack))) {
            settings();
            releaseWait(vk::LeftButton);
            continue;
        }
        if (const MenuEntry* entry = menuEntryAt(p.y)) {
            drawing_.stretch(SurfaceId::Worksurf, band(entry->top, kMenuBandHeight),
                             SurfaceId::Start,
                             Rect{0, entry->highlightRow, 640, entry->highlightRow + 50}, false);
        }
        pointer(p);
        present();
    }
}

// --- Options ---

void Screens::options() {
    releaseWait(vk::LeftButton);
    const auto entries = displaySettings_.modeEntries();
    long scrollindex = 1;

    while (!quitting()) {
        const VirtualPoint p = mouse();
        background(SurfaceId::Options);
        if (const std::optional<long> chosen = modeList(entries, scrollindex, p)) {
            host_.SelectMode(*entries[static_cast<std::size_t>(*chosen)].mode);
            sound_.playsound(sound::Click);
            return;
        }
        // Entries below the list box disappear under the background again.
        drawing_.stretch(SurfaceId::Worksurf, band(400, 80), SurfaceId::Options,
                         Rect{0, 400, 640, 480}, false);
        if (clicked() && optionsClick(p, scrollindex)) {
            return;
        }
        pointer(p);
        present();
    }
}

std::optional<long> Screens::modeList(const std::vector<DisplayModeSettings::Entry>& entries,
                                      long scrollindex, VirtualPoint p) {
    const long count = static_cast<long>(entries.size());
    // The line height of the screen font, in virtual units.
    const int pixels = std::max(1, drawing_.textHeight());
    const double lineHeight = rey(mode(), roundToInt16(pixels));
    const long last = static_cast<long>(floorInt(250.0 / lineHeight + scrollindex)) + 1;

    float y = 150;
    // Every stored mode is listed, the last one written included; an entry edited into
    // something that is no usable mode is not offered.
    for (long i = scrollindex; i <= last && i < count; ++i) {
        const auto& entry = entries[static_cast<std::size_t>(i)];
        if (!entry.mode) {
            continue;
        }
        const bool under = inside(p, 10, 150, 614, 400) && inside(p, 10, y, 614, y + lineHeight);
        if (under && clicked()) {
            return i;
        }
        drawing_.setTextColor(SurfaceId::Worksurf, under ? kBlue : kBlackText);
        text(10, roundToInt16(y), entry.text);
        y = single(y + lineHeight);
    }
    return std::nullopt;
}

bool Screens::optionsClick(VirtualPoint p, long& scrollindex) {
    sound_.playsound(sound::Click);
    if (inside(p, 230, 430, 440, 470)) {
        return true;
    }
    if (inside(p, 612, 150, 628, 166) && scrollindex > 1) {
        --scrollindex;
    }
    if (inside(p, 612, 384, 628, 400)) {
        ++scrollindex;
    }
    releaseWait(vk::LeftButton);
    return false;
}

// --- Info ---

void Screens::infoscreen() {
    // The key that opened the picture must be let go; this wait pumps no messages.
    for (;;) {
        const std::int16_t button = platform_.keyState(vk::LeftButton);
        const std::int16_t space = platform_.keyState(vk::Space);
        const std::int16_t escape = platform_.keyState(vk::Escape);
        if ((button == 0 && space == 0 && escape == 0) || quitting()) {
            break;
        }
    }
    // The picture names the game's own keys; the player's own are told below it.
    const bool ownKeys = !boundKeys_.isDefault();
    while (!quitting()) {
        background(SurfaceId::Info);
        if (state_.settings.colourAid) {
            for (const InfoSwatch& swatch : kInfoSwatches) {
                drawing_.stretch(SurfaceId::Worksurf,
                                 virtualRect(swatch.x, swatch.y, kInfoSwatchSize, kInfoSwatchSize),
                                 SurfaceId::Tiles, markCell(swatch.mark), true);
            }
        }
        if (ownKeys) {
            drawing_.fill(SurfaceId::Worksurf, virtualRect(0, 436, 640, 44), kBlack);
            boundKeysLines(440);
        }
        const VirtualPoint p = mouse();
        pointer(p);
        present();
        const bool button = clicked();
        const bool space = pressed(vk::Space);
        const bool escape = pressed(vk::Escape);
        if (button || space || escape) {
            return;
        }
    }
}

} // namespace tarvel