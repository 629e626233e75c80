#pragma once
// SDL's video subsystem for the whole life of the program: started once, before the display-mode
// dialog lists the modes, and let go only when the program ends. While it is up the program
// keeps its connection to the display, so the X server never sees its last client leave
// between the dialog and the game (a server started without -noreset resets then, and the
// game's window would find no display).

#include "common/language.h"

#include <string>
#include <string_view>
#include <vector>

namespace tarvel {

// The video drivers SDL may choose among when the user named none: all that it has but the
// windowless ones ("offscreen", "dummy" and its "evdev" variant), which would run the game
// where nobody can see it. Comma-separated, in SDL's order of preference.
std::string displayDrivers(const std::vector<std::string>& available);

class SdlVideo {
  public:
    // Starts the video subsystem on a real display, or on the driver the user named in
    // SDL_VIDEODRIVER. SDL's own signal handlers stay out: SIGTERM and SIGINT are the game's
    // quit request.
    SdlVideo();
    ~SdlVideo();
    SdlVideo(const SdlVideo&) = delete;
    SdlVideo& operator=(const SdlVideo&) = delete;

    bool started() const { return started_; }
    // Why it did not start (SDL's words).
    const std::string& error() const { return error_; }

  private:
    bool started_ = false;
    std::string error_;
};

// SIGTERM, SIGINT and SIGHUP as the game's quit request, with SDL's own handlers kept out;
// whatever starts SDL first calls it.
void takeQuitSignals();

// Ends the program at once when the connection to the X server breaks (the server died or was
// killed): a message on stderr and exit status 1. Xlib would end it too, but through exit(),
// whose clean-up can wait forever on threads that talk to the dead display. Does nothing on
// other video drivers.
void endOnLostDisplay();

// The message that ends a start without a usable display.
inline constexpr const char* kNoDisplayMessage = translatable("Grafikmodus nicht erlaubt.");

} // namespace tarvel
