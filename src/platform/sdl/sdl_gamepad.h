#pragma once
// The player's pad. SDL's game-controller layer names the buttons of every pad it knows (its
// own mapping database and the user's mapping file), so the jump is the south face button
// whatever the driver's button order. A joystick SDL knows no mapping for is read raw, as its
// first two axes and buttons. The first pad connected is the one read; a pad plugged in or
// pulled out is taken or let go at the next refresh.

#include "platform/platform.h"

#include <SDL.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <optional>

namespace tarvel {

// The user's own mapping file: `${XDG_CONFIG_HOME:-$HOME/.config}/tarvel/gamecontrollerdb.txt`;
// empty when neither variable gives a folder. (SDL reads SDL_GAMECONTROLLERCONFIG_FILE itself.)
std::filesystem::path userMappingFile(const char* xdgConfigHome, const char* home);

// What the pad reports of itself in one reading: the left stick (SDL's -32768 to 32767), the
// d-pad, the jump button (the south face button unless the player chose another) and the east
// face button.
struct PadInputs {
    Sint16 stickX = 0;
    Sint16 stickY = 0;
    bool left = false;
    bool right = false;
    bool up = false;
    bool down = false;
    bool south = false;
    bool east = false;
};

// The run's joystick reading of the pad: 0 to 65535 from the stick, full deflection from the
// d-pad; button 1 the south face button, button 2 the east one (the cheat modifier).
JoystickReading padReading(const PadInputs& inputs);

// The virtual keys a pad button holds down: in a run the pause button (Start unless the player
// chose another) pauses and Back leaves (the face buttons and the d-pad reach the run only
// through the joystick reading); on the screens the south button clicks and plays, the east
// one goes back, Back goes back and opens the settings from the start screen, Start is Pause,
// the d-pad's left and right are the arrow keys. Up to two keys; 0 for none.
std::array<int, 2> padButtonKeys(int button, bool inRun, int pauseButton = 6);

// The pointer the pad moves on the screens, in window pixels. At full deflection it crosses
// the window in about a second each way.
class PadPointer {
  public:
    // Moves by a deflection of -1 to 1 on each axis held for `ms` milliseconds, within a
    // window of `width` x `height` pixels. A pointer not yet in charge starts from (fromX,
    // fromY), where the mouse was. A deflection takes charge.
    void step(double dx, double dy, std::uint32_t ms, int width, int height, int fromX, int fromY);
    // The mouse moved: it has the pointer again.
    void letGo() { active_ = false; }
    bool active() const { return active_; }
    int x() const;
    int y() const;

  private:
    bool active_ = false;
    double x_ = 0;
    double y_ = 0;
};

class Gamepad {
  public:
    Gamepad() = default;
    ~Gamepad();
    Gamepad(const Gamepad&) = delete;
    Gamepad& operator=(const Gamepad&) = delete;

    // Loads the user's mapping file, when there is one.
    static void loadUserMappings();

    // A device came or went (said from SDL's event watch, on any thread).
    void devicesChanged() { changed_ = true; }
    // After a device change: lets go of a pad that is gone and opens the first pad (or the
    // first raw joystick when no pad is there) when none is open. True when the device read
    // changed.
    bool refresh();
    void close();

    bool open() const { return pad_ != nullptr || raw_ != nullptr; }
    // The instance id of the pad read, or -1.
    SDL_JoystickID padId() const;
    // The reading now; empty without a device.
    std::optional<JoystickReading> read();
    // The button whose press is the run's jump (button 1 of the reading).
    void setJumpButton(int button) { jumpButton_ = button; }
    // The stick's (or d-pad's) deflection, -1 to 1 per axis, outside a small dead zone.
    void deflection(double& dx, double& dy);
    // The button is down now; a raw joystick has the south (its first) and east (its second)
    // buttons only.
    bool held(SDL_GameControllerButton button);

  private:
    void openDevice(int index, bool asPad);

    SDL_GameController* pad_ = nullptr;
    SDL_Joystick* raw_ = nullptr;
    std::atomic<bool> changed_{true};
    int jumpButton_ = SDL_CONTROLLER_BUTTON_A;
};

} // namespace tarvel
