/*
 * Turns the state of an SDL game controller, or of a raw joystick, into the run's JoystickReading,
 * a pointer deflection and virtual keys. Gamepad holds at most one open device in pad_ or raw_.
 * refresh opens or closes that device, and it only acts when devicesChanged set changed_ or the
 * open device was detached. read, deflection and held then query whichever device is open. The
 * free functions work only on their arguments and touch no device.
 */
#include "platform/sdl/sdl_gamepad.h"

#include "platform/key_codes.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <system_error>

namespace tarvel {

namespace {

constexpr std::int32_t kFullLow = 0;
constexpr std::int32_t kFullHigh = 65535;
// Pads rest a little off centre; the pointer must not creep.
constexpr double kPointerDeadZone = 8000;
constexpr double kAxisMax = 32767;
// Full deflection crosses the window in this time.
constexpr double kCrossingMs = 1000;

// Shifts SDL's signed range onto 0 to 65535: -32768 gives 0, 0 gives 32768, and 32767 gives 65535.
std::int32_t axisReading(Sint16 value) {
    return static_cast<std::int32_t>(value) + 32768;
}

// The d-pad overrides the stick. When both directions are held, low is tested first and wins.
std::int32_t withDpad(Sint16 stick, bool low, bool high) {
    if (low) {
        return kFullLow;
    }
    if (high) {
        return kFullHigh;
    }
    return axisReading(stick);
}

// Outside the dead zone the rest of the range is rescaled to 0 to 1. For example, 20000 gives
// 12000 / 24767, about 0.48, while -32768 gives slightly more than 1 before the min, and so comes
// out as -1.
double stickDeflection(Sint16 value) {
    const double v = value;
    if (std::abs(v) <= kPointerDeadZone) {
        return 0;
    }
    const double beyond = std::abs(v) - kPointerDeadZone;
    return std::copysign(std::min(1.0, beyond / (kAxisMax - kPointerDeadZone)), v);
}

// This is the same override as withDpad, on the -1 to 1 scale.
double dpadDeflection(double stick, bool low, bool high) {
    if (low) {
        return -1;
    }
    if (high) {
        return 1;
    }
    return stick;
}

bool padButton(SDL_GameController* pad, SDL_GameControllerButton button) {
    return SDL_GameControllerGetButton(pad, button) != 0;
}

} // namespace

// A variable that is set but empty counts as unset. For example, a home of "/h" gives
// "/h/.config/tarvel/gamecontrollerdb.txt".
std::filesystem::path userMappingFile(const char* xdgConfigHome, const char* home) {
    std::filesystem::path folder;
    if (xdgConfigHome != nullptr && *xdgConfigHome != '\0') {
        folder = xdgConfigHome;
    } else if (home != nullptr && *home != '\0') {
        folder = std::filesystem::path(home) / ".config";
    } else {
        return {};
    }
    return folder / "tarvel" / "gamecontrollerdb.txt";
}

JoystickReading padReading(const PadInputs& inputs) {
    JoystickReading reading;
    reading.x = withDpad(inputs.stickX, inputs.left, inputs.right);
    reading.y = withDpad(inputs.stickY, inputs.up, inputs.down);
    reading.buttons = (inputs.south ? 1u : 0u) | (inputs.east ? 2u : 0u);
    return reading;
}

std::array<int, 2> padButtonKeys(int button, bool inRun, int pauseButton) {
    // Back is tested before the run check, so it gives Escape even when it is also the pause
    // button.
    if (button == SDL_CONTROLLER_BUTTON_BACK) {
        return {vk::Escape, inRun ? 0 : vk::PadBack};
    }
    if (inRun) {
        return {button == pauseButton ? vk::Pause : 0, 0};
    }
    switch (button) {
    case SDL_CONTROLLER_BUTTON_START:
        return {vk::Pause, 0};
    case SDL_CONTROLLER_BUTTON_A:
        return {vk::LeftButton, vk::Enter};
    case SDL_CONTROLLER_BUTTON_B:
        return {vk::Escape, 0};
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return {vk::Left, 0};
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return {vk::Right, 0};
    default:
        return {0, 0};
    }
}

void PadPointer::step(double dx, double dy, std::uint32_t ms, int width, int height, int fromX,
                      int fromY) {
    // No deflection leaves the pointer where it is and does not take charge, so the mouse keeps
    // it.
    if (dx == 0 && dy == 0) {
        return;
    }
    if (!active_) {
        active_ = true;
        x_ = fromX;
        y_ = fromY;
    }
    // For example, dx 1 for 16 ms in a 640-pixel window moves 0.016 × 640 = 10.24 pixels. The max
    // with 0 keeps clamp's upper bound from falling below its lower bound in an empty window.
    const double share = ms / kCrossingMs;
    x_ = std::clamp(x_ + dx * share * width, 0.0, std::max(0, width - 1) * 1.0);
    y_ = std::clamp(y_ + dy * share * height, 0.0, std::max(0, height - 1) * 1.0);
}

int PadPointer::x() const {
    // x_ stays a double so that sub-pixel steps add up over frames; it is rounded only when read.
    return static_cast<int>(std::lround(x_));
}

int PadPointer::y() const {
    return static_cast<int>(std::lround(y_));
}

Gamepad::~Gamepad() {
    close();
}

void Gamepad::loadUserMappings() {
    const std::filesystem::path file =
        userMappingFile(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
    std::error_code error;
    // The error_code form of is_regular_file does not throw, so a missing file is skipped
    // silently. Only a file SDL fails to parse is logged.
    if (!file.empty() && std::filesystem::is_regular_file(file, error)) {
        if (SDL_GameControllerAddMappingsFromFile(file.c_str()) < 0) {
            SDL_Log("tarvel: %s: %s", file.c_str(), SDL_GetError());
        }
    }
}

void Gamepad::close() {
    if (pad_ != nullptr) {
        SDL_GameControllerClose(pad_);
        pad_ = nullptr;
    }
    if (raw_ != nullptr) {
        SDL_JoystickClose(raw_);
        raw_ = nullptr;
    }
}

// Closing first keeps at most one of pad_ and raw_ open.
void Gamepad::openDevice(int index, bool asPad) {
    close();
    if (asPad) {
        pad_ = SDL_GameControllerOpen(index);
    } else {
        raw_ = SDL_JoystickOpen(index);
    }
}

bool Gamepad::refresh() {
    const bool gone = (pad_ != nullptr && SDL_GameControllerGetAttached(pad_) == SDL_FALSE) ||
                      (raw_ != nullptr && SDL_JoystickGetAttached(raw_) == SDL_FALSE);
    // The flag is cleared before the scan, so a change announced during the scan leads to another
    // refresh.
    if (!changed_.exchange(false) && !gone) {
        return false;
    }
    if (gone) {
        close();
    }
    // An open pad that is still attached is kept: a second pad does not replace it.
    if (pad_ != nullptr) {
        return false;
    }
    int firstRaw = -1;
    // The first mapped controller wins, and openDevice closes any raw joystick. The result is true
    // when a pad opened or when the old device went away.
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (SDL_IsGameController(i) == SDL_TRUE) {
            // A pad takes over from a raw joystick.
            openDevice(i, true);
            return pad_ != nullptr || gone;
        }
        if (firstRaw < 0) {
            firstRaw = i;
        }
    }
    // A raw joystick that is already open is kept when no pad turns up.
    if (raw_ == nullptr && firstRaw >= 0) {
        openDevice(firstRaw, false);
        return raw_ != nullptr || gone;
    }
    return gone;
}

SDL_JoystickID Gamepad::padId() const {
    if (pad_ == nullptr) {
        return -1;
    }
    return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad_));
}

std::optional<JoystickReading> Gamepad::read() {
    if (pad_ != nullptr) {
        PadInputs in;
        in.stickX = SDL_GameControllerGetAxis(pad_, SDL_CONTROLLER_AXIS_LEFTX);
        in.stickY = SDL_GameControllerGetAxis(pad_, SDL_CONTROLLER_AXIS_LEFTY);
        in.left = padButton(pad_, SDL_CONTROLLER_BUTTON_DPAD_LEFT);
        in.right = padButton(pad_, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
        in.up = padButton(pad_, SDL_CONTROLLER_BUTTON_DPAD_UP);
        in.down = padButton(pad_, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
        // Bit 1 comes from the chosen jump button, not always from the south face button.
        in.south = padButton(pad_, static_cast<SDL_GameControllerButton>(jumpButton_));
        in.east = padButton(pad_, SDL_CONTROLLER_BUTTON_B);
        return padReading(in);
    }
    if (raw_ != nullptr) {
        JoystickReading reading;
        // A raw joystick is read as axes 0 and 1 and buttons 0 and 1, on the same scale and bits
        // as a pad.
        reading.x = axisReading(SDL_JoystickGetAxis(raw_, 0));
        reading.y = axisReading(SDL_JoystickGetAxis(raw_, 1));
        reading.buttons = (SDL_JoystickGetButton(raw_, 0) != 0 ? 1u : 0u) |
                          (SDL_JoystickGetButton(raw_, 1) != 0 ? 2u : 0u);
        return reading;
    }
    return std::nullopt;
}

void Gamepad::deflection(double& dx, double& dy) {
    dx = 0;
    dy = 0;
    if (pad_ != nullptr) {
        dx = dpadDeflection(
            stickDeflection(SDL_GameControllerGetAxis(pad_, SDL_CONTROLLER_AXIS_LEFTX)),
            padButton(pad_, SDL_CONTROLLER_BUTTON_DPAD_LEFT),
            padButton(pad_, SDL_CONTROLLER_BUTTON_DPAD_RIGHT));
        dy = dpadDeflection(
            stickDeflection(SDL_GameControllerGetAxis(pad_, SDL_CONTROLLER_AXIS_LEFTY)),
            padButton(pad_, SDL_CONTROLLER_BUTTON_DPAD_UP),
            padButton(pad_, SDL_CONTROLLER_BUTTON_DPAD_DOWN));
    } else if (raw_ != nullptr) {
        dx = stickDeflection(SDL_JoystickGetAxis(raw_, 0));
        dy = stickDeflection(SDL_JoystickGetAxis(raw_, 1));
    }
}

bool Gamepad::held(SDL_GameControllerButton button) {
    if (pad_ != nullptr) {
        return padButton(pad_, button);
    }
    if (raw_ != nullptr) {
        // Only A and B are mapped for a raw joystick, to its buttons 0 and 1; any other button
        // reads as not held.
        if (button == SDL_CONTROLLER_BUTTON_A) {
            return SDL_JoystickGetButton(raw_, 0) != 0;
        }
        if (button == SDL_CONTROLLER_BUTTON_B) {
            return SDL_JoystickGetButton(raw_, 1) != 0;
        }
    }
    return false;
}

} // namespace tarvel
