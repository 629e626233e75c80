/*
 * Feeds SDL input into the game's key table through an event watch that runs as each event is
 * pushed, so key queries see presses and releases even when nothing drains the queue. Physical
 * keys, the left mouse button and pad buttons each remember which virtual keys they hold down, and
 * holders_ counts the sources holding each virtual key, so a key goes up only when its last holder
 * lets go. Queries pump SDL at most once per millisecond tick and refresh the pad; pumpMessages
 * drains the queue for typed characters and runs a pending window toggle. One mutex guards the
 * state shared with the watch, and calls into SDL that can raise events are made outside it.
 */
#include "platform/sdl/sdl_platform.h"

#include "platform/key_codes.h"
#include "platform/quit_signal.h"
#include "platform/sdl/sdl_keys.h"
#include "platform/sdl/sdl_video.h"
#include "platform/sdl/window_toggle_key.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace tarvel {

namespace {

// The destructor quits exactly this set, and only when starting it succeeded.
constexpr Uint32 kSubsystems =
    SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER;

// The pad's pointer moves by the time since it was last asked, but never leaps after a pause.
constexpr std::uint32_t kLongestPointerStepMs = 50;
// Where the pointer moves when no window is known.
constexpr int kDefaultPointerWidth = 640;
constexpr int kDefaultPointerHeight = 480;
// A rest reading for a run whose centre came from no device.
constexpr std::int32_t kAxisCentre = 32768;

} // namespace

// The quit signals are taken before SDL starts, so SDL's own handlers stay out; on failure nothing
// else is set up, and the destructor undoes nothing because started_ stays false.
SdlPlatform::SdlPlatform() {
    takeQuitSignals();
    started_ = SDL_InitSubSystem(kSubsystems) == 0;
    if (!started_) {
        std::fprintf(stderr, "tarvel: SDL: %s\n", SDL_GetError());
        return;
    }
    Gamepad::loadUserMappings();
    SDL_AddEventWatch(&SdlPlatform::watchEvent, this);
    SDL_StartTextInput();
}

SdlPlatform::~SdlPlatform() {
    if (!started_) {
        return;
    }
    // The watch goes first, so no event reaches onEvent while the pad and text input are being
    // shut down.
    SDL_DelEventWatch(&SdlPlatform::watchEvent, this);
    gamepad_.close();
    SDL_StopTextInput();
    SDL_QuitSubSystem(kSubsystems);
}

// SDL hands back the pointer given to SDL_AddEventWatch as self; it ignores a watch's return
// value.
int SdlPlatform::watchEvent(void* self, SDL_Event* event) {
    static_cast<SdlPlatform*>(self)->onEvent(*event);
    return 0;
}

// Runs for each event as it is pushed, possibly on another thread, with the whole handling under
// mutex_; pad events are taken first and leave the key and window handling below untouched.
void SdlPlatform::onEvent(const SDL_Event& event) {
    const std::lock_guard lock(mutex_);
    if (onPadEvent(event)) {
        return;
    }
    switch (event.type) {
    case SDL_KEYDOWN:
        if (isWindowToggleKey(event.key.keysym)) {
            // Alt+Enter only records a request, which takeWindowToggle carries out later on the
            // pumping thread; a repeat does not arm it again, but a request not yet taken stays
            // set.
            toggleAsked_ = toggleAsked_ || event.key.repeat == 0;
            break;
        }
        // Held keys repeat; a repeat is no new press.
        if (event.key.repeat == 0) {
            pressKey(event.key.keysym.scancode, keyPressedNow(event.key.keysym));
        }
        break;
    case SDL_KEYUP:
        // The key's meaning is worked out again only as a fallback: releaseKey lets go of what the
        // slot's press stored, so a binding that changed while the key was held still releases the
        // right virtual key.
        releaseKey(event.key.keysym.scancode, keyPressedNow(event.key.keysym));
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.button == SDL_BUTTON_LEFT) {
            pressKey(kMouseSlot, vk::LeftButton);
        }
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT) {
            releaseKey(kMouseSlot, vk::LeftButton);
        }
        break;
    case SDL_QUIT:
        quit_ = true;
        break;
    case SDL_WINDOWEVENT:
        // Every window event records its window; movePadPointer falls back to it when no window
        // has the mouse focus.
        windowId_ = event.window.windowID;
        switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            quit_ = true;
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            lost_ = true;
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED:
            lost_ = false;
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // Releases made elsewhere never reach us; a key held then would stick.
            releaseEverything();
            break;
        default:
            break;
        }
        break;
    default:
        break;
    }
}

// Mouse motion hands the pointer back to the mouse. Button events from any pad other than padId_
// are swallowed. Device arrivals and removals are handed to gamepad_, and refreshPad picks up what
// changed.
bool SdlPlatform::onPadEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_MOUSEMOTION:
        padPointer_.letGo();
        return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        if (event.cbutton.which == padId_) {
            padButton(event.cbutton.button, event.type == SDL_CONTROLLERBUTTONDOWN);
        }
        return true;
    case SDL_JOYDEVICEADDED:
    case SDL_JOYDEVICEREMOVED:
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
        gamepad_.devicesChanged();
        return true;
    default:
        return false;
    }
}

// Example: in a run of the player's own, a key goes through bindings_ (which also sees whether the
// console is open); outside a run, or in a watched replay, the raw virtual key comes back.
int SdlPlatform::keyPressedNow(const SDL_Keysym& key) const {
    const int vk = virtualKey(key);
    return runOn_ && ownKeys_ ? bindings_.gameKey(vk, consoleOpen_) : vk;
}

// A slot is a scancode or kMouseSlot. The first press stores vk and counts one holder: Left Ctrl
// and Right Ctrl pressed together give their shared virtual key two holders. A code of 0 is a key
// the game never asks about and is dropped.
void SdlPlatform::pressKey(int slot, int vk) {
    if (vk == 0) {
        return;
    }
    auto& held = held_[static_cast<std::size_t>(slot)];
    if (held == 0) {
        held = vk;
        ++holders_[static_cast<std::size_t>(vk)];
    } else if (held != vk) {
        // Pressed again without a release seen: the key means what it means now.
        releaseKey(slot, held);
        pressKey(slot, vk);
        return;
    }
    keys_.keyDown(vk);
}

// A slot that holds something releases what it holds, not the vk passed in. Example: both Ctrl
// keys down give 2 holders; releasing Left leaves 1 and the key stays down, and releasing Right
// reaches 0 and sends keyUp. A slot already emptied, as after focus loss, releases the passed vk
// only if nothing else holds it.
void SdlPlatform::releaseKey(int slot, int vk) {
    auto& held = held_[static_cast<std::size_t>(slot)];
    if (held != 0) {
        vk = std::exchange(held, 0);
        --holders_[static_cast<std::size_t>(vk)];
    }
    if (vk == 0) {
        return;
    }
    auto& holders = holders_[static_cast<std::size_t>(vk)];
    if (holders <= 0) {
        // Clamped to zero so a release with no counted press cannot drive the count negative.
        holders = 0;
        keys_.keyUp(vk);
    }
}

// Counters, slots and the table are cleared together, so no later release finds a holder it was
// never given.
void SdlPlatform::releaseEverything() {
    held_.fill(0);
    holders_.fill(0);
    padHeld_.fill({});
    keys_.releaseAll();
}

// A button first lets go of the keys it held (up to two, each through holders_, so a key also held
// elsewhere stays down). Only then does a press look up its keys anew from the run state and the
// pause binding, so a press seen without its release never leaves the old keys stuck.
void SdlPlatform::padButton(int button, bool down) {
    if (button < 0 || button >= SDL_CONTROLLER_BUTTON_MAX) {
        return;
    }
    auto& held = padHeld_[static_cast<std::size_t>(button)];
    for (int& vk : held) {
        if (vk == 0) {
            continue;
        }
        auto& holders = holders_[static_cast<std::size_t>(vk)];
        holders = std::max(0, holders - 1);
        if (holders == 0) {
            keys_.keyUp(vk);
        }
        vk = 0;
    }
    if (!down) {
        return;
    }
    // Recorded for takePadButton whatever keys the button maps to.
    lastPadButton_ = button;
    held = padButtonKeys(button, runOn_, bindings_.padButton(PadAction::Pause));
    for (const int vk : held) {
        if (vk != 0) {
            ++holders_[static_cast<std::size_t>(vk)];
            keys_.keyDown(vk);
        }
    }
}

void SdlPlatform::releasePadButtons() {
    for (int button = 0; button < SDL_CONTROLLER_BUTTON_MAX; ++button) {
        padButton(button, false);
    }
}

// Does nothing unless gamepad_.refresh() reports a change; it is called before the lock because it
// talks to SDL.
void SdlPlatform::refreshPad() {
    if (!gamepad_.refresh()) {
        return;
    }
    const SDL_JoystickID id = gamepad_.padId();
    const std::lock_guard lock(mutex_);
    padId_ = id;
    // The buttons of a pad let go are up.
    releasePadButtons();
    padPointer_.letGo();
}

// Both starting and ending a run close the console flag, make the next joystick reading the run's
// centre, and forget any device seen; ownKeys_ can be true only while a run is on.
void SdlPlatform::setRunOn(bool on, bool ownKeys) {
    const std::lock_guard lock(mutex_);
    runOn_ = on;
    ownKeys_ = on && ownKeys;
    consoleOpen_ = false;
    runCentrePending_ = on;
    runHadDevice_ = false;
}

void SdlPlatform::movePadPointer(int& x, int& y) {
    const std::uint32_t now = pointerClock_ ? pointerClock_() : SDL_GetTicks();
    // Unsigned subtraction stays right across a tick wrap. Example: last 1000, now 1010 gives 10
    // ms; now 1200 gives 50; the first call, with last 0, also gives 50.
    const std::uint32_t ms = std::min(now - lastPointerTick_, kLongestPointerStepMs);
    lastPointerTick_ = now;
    // SDL is asked outside the lock: the event watch takes it while SDL holds its own locks.
    // (runOn_ changes only on this thread.)
    double dx = 0;
    double dy = 0;
    // In a run the pad steers the game through the joystick reading, so the pointer gets no
    // deflection.
    if (!runOn_) {
        gamepad_.deflection(dx, dy);
    }
    Uint32 windowId = 0;
    {
        const std::lock_guard lock(mutex_);
        windowId = windowId_;
    }
    SDL_Window* window = SDL_GetMouseFocus();
    if (window == nullptr && windowId != 0) {
        window = SDL_GetWindowFromID(windowId);
    }
    // No window known: the pointer moves within 640 by 480.
    int width = kDefaultPointerWidth;
    int height = kDefaultPointerHeight;
    if (window != nullptr) {
        SDL_GetWindowSize(window, &width, &height);
    }
    const std::lock_guard lock(mutex_);
    // x and y come in as the mouse position; while the pad owns the pointer, its position replaces
    // them.
    padPointer_.step(dx, dy, ms, width, height, x, y);
    if (padPointer_.active()) {
        x = padPointer_.x();
        y = padPointer_.y();
    }
}

void SdlPlatform::pumpForQuery() {
    // A burst of queries (keystates asks 512 times) costs one pump.
    const Uint32 now = SDL_GetTicks();
    // SDL_GetTicks counts milliseconds, so every query within one tick after the first skips the
    // pump.
    if (now != lastPump_) {
        lastPump_ = now;
        SDL_PumpEvents();
        refreshPad();
    }
}

std::int32_t SdlPlatform::msclock() {
    return static_cast<std::int32_t>(SDL_GetTicks());
}

std::int16_t SdlPlatform::keyState(int vk) {
    // The pump can feed the watch, which takes mutex_, so it runs before the lock is taken.
    pumpForQuery();
    const std::lock_guard lock(mutex_);
    return keys_.query(vk);
}

MousePosition SdlPlatform::mousePosition() {
    pumpForQuery();
    int x = 0;
    int y = 0;
    SDL_GetMouseState(&x, &y);
    // The pad's pointer is applied before the mapping, so both the mouse and the pad come out in
    // back-buffer pixels.
    movePadPointer(x, y);
    if (pointerMapping_) {
        return pointerMapping_(x, y);
    }
    return {x, y};
}

bool SdlPlatform::readJoystick(JoystickReading& reading) {
    if (!started_) {
        return false;
    }
    // Joystick state is brought up to date here, whether or not a query has pumped in this tick.
    SDL_JoystickUpdate();
    refreshPad();
    const std::optional<JoystickReading> now = gamepad_.read();
    const std::lock_guard lock(mutex_);
    if (runOn_ && runCentrePending_) {
        runCentrePending_ = false;
        // With no device at the run's start the centre is 32768,32768 with no button; buttons are
        // cleared so a pad pulled out reads as nothing pressed.
        runRest_ = now.value_or(JoystickReading{kAxisCentre, kAxisCentre, 0});
        runRest_.buttons = 0;
    }
    if (now) {
        // Outside a run this stays false, so a later pulled-out pad reads as absent rather than at
        // rest.
        runHadDevice_ = runOn_;
        reading = *now;
        return true;
    }
    // Pulled out in a run: the runner must not steer on with the last reading.
    if (runOn_ && runHadDevice_) {
        reading = runRest_;
        return true;
    }
    return false;
}

std::string SdlPlatform::clipboardText() {
    if (!started_ || SDL_HasClipboardText() == SDL_FALSE) {
        return {};
    }
    // SDL returns its own allocation; it is copied, then released with SDL_free.
    char* text = SDL_GetClipboardText();
    if (text == nullptr) {
        return {};
    }
    std::string result(text);
    SDL_free(text);
    return result;
}

void SdlPlatform::setClipboardText(std::string_view text) {
    if (started_) {
        // Copied into a std::string because a string_view carries no terminating null.
        SDL_SetClipboardText(std::string(text).c_str());
    }
}

void SdlPlatform::pumpMessages(std::u32string& typed) {
    if (!started_) {
        return;
    }
    // Key state has already been taken by the watch; here only the typed characters are
    // collected, in the order their events arrived.
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        if (event.type == SDL_TEXTINPUT) {
            typed += decodeUtf8(event.text.text);
        } else if (event.type == SDL_KEYDOWN && !isWindowToggleKey(event.key.keysym)) {
            // Return, keypad Enter and Backspace are sent as '\r' and '\b' here; Alt+Enter is left
            // out so the game never sees it as Enter.
            if (event.key.keysym.sym == SDLK_RETURN || event.key.keysym.sym == SDLK_KP_ENTER) {
                typed += U'\r';
            } else if (event.key.keysym.sym == SDLK_BACKSPACE) {
                typed += U'\b';
            }
        }
    }
    // The drain counts as this tick's pump, so queries right after it do not pump again.
    lastPump_ = SDL_GetTicks();
    refreshPad();
    takeWindowToggle();
}

void SdlPlatform::takeWindowToggle() {
    {
        const std::lock_guard lock(mutex_);
        // The request is cleared even when no toggle is set, so it cannot fire later.
        if (!std::exchange(toggleAsked_, false) || !windowToggle_) {
            return;
        }
    }
    // Outside the lock: the window's changes send events through the watch.
    windowToggle_();
    const std::lock_guard lock(mutex_);
    // Set after the toggle, so the next displayLost() answers true once.
    toggled_ = true;
}

bool SdlPlatform::displayLost() {
    pumpForQuery();
    const std::lock_guard lock(mutex_);
    // toggled_ is cleared by reading it; lost_ stays true until the window is shown or restored
    // again.
    return std::exchange(toggled_, false) || lost_;
}

bool SdlPlatform::quitRequested() {
    // A quit signal answers without pumping SDL.
    if (quitsignal::raised()) {
        return true;
    }
    pumpForQuery();
    const std::lock_guard lock(mutex_);
    return quit_;
}

void SdlPlatform::sleepMs(int milliseconds) {
    if (milliseconds > 0) {
        SDL_Delay(static_cast<Uint32>(milliseconds));
    }
}

void SdlPlatform::setKeyBindings(const KeyBindings& bindings) {
    // Handed to gamepad_ before the lock, as with the other gamepad_ calls.
    gamepad_.setJumpButton(bindings.padButton(PadAction::Jump));
    const std::lock_guard lock(mutex_);
    bindings_ = bindings;
}

int SdlPlatform::takePadButton() {
    pumpForQuery();
    const std::lock_guard lock(mutex_);
    // Reading resets it to -1, so each press is reported once.
    return std::exchange(lastPadButton_, -1);
}

void SdlPlatform::tellConsoleOpen(bool open) {
    const std::lock_guard lock(mutex_);
    consoleOpen_ = open;
}

void SdlPlatform::messageBox(std::string_view text) {
    showMessage(text, messageBox_);
}

void SdlPlatform::exitProcess(int code) {
    // Every C stream is flushed first, because _Exit skips atexit handlers, static destructors and
    // stream flushing.
    std::fflush(nullptr);
    std::_Exit(code);
}

} // namespace tarvel
