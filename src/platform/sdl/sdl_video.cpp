#include "platform/sdl/sdl_video.h"

#include "common/language.h"
#include "platform/quit_signal.h"

#include <SDL.h>
#include <X11/Xlib.h>

#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace tarvel {

namespace {

// How long a start waits for an X server in the middle of a reset.
constexpr int kResetRetries = 10;
constexpr Uint32 kResetRetryMs = 100;

bool windowless(std::string_view driver) {
    return driver == "offscreen" || driver == "dummy" || driver == "evdev";
}

std::vector<std::string> compiledInDrivers() {
    std::vector<std::string> drivers;
    const int count = SDL_GetNumVideoDrivers();
    for (int i = 0; i < count; ++i) {
        if (const char* name = SDL_GetVideoDriver(i)) {
            drivers.emplace_back(name);
        }
    }
    return drivers;
}

// Called by Xlib on the thread that found the connection broken. Only what a signal handler
// may do: the process is past saving.
extern "C" int onDisplayGone(Display*) {
    // translated() only reads the catalogue the program carries.
    const char* message = translated("tarvel: Die Verbindung zur Anzeige ist abgebrochen.\n");
    [[maybe_unused]] const ssize_t n = ::write(STDERR_FILENO, message, std::strlen(message));
    ::_exit(1);
}

} // namespace

std::string displayDrivers(const std::vector<std::string>& available) {
    std::string list;
    for (const std::string& driver : available) {
        if (windowless(driver)) {
            continue;
        }
        if (!list.empty()) {
            list += ',';
        }
        list += driver;
    }
    return list;
}

void takeQuitSignals() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    quitsignal::install();
}

SdlVideo::SdlVideo() {
    takeQuitSignals();
    const char* named = std::getenv("SDL_VIDEODRIVER");
    if (named == nullptr || named[0] == '\0') {
        const std::string drivers = displayDrivers(compiledInDrivers());
        if (drivers.empty()) {
            error_ = "no video driver for a display";
            return;
        }
        // SDL tries the listed drivers in turn and takes none that is not listed.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    }
    // An X server that has just lost its last client resets and refuses connections for a
    // moment; a display that is really missing still ends the start within a second.
    const char* display = std::getenv("DISPLAY");
    const bool xDisplayNamed = display != nullptr && display[0] != '\0';
    for (int attempt = 0;; ++attempt) {
        started_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        if (started_ || !xDisplayNamed || attempt >= kResetRetries) {
            break;
        }
        SDL_Delay(kResetRetryMs);
    }
    if (!started_) {
        error_ = SDL_GetError();
        return;
    }
    endOnLostDisplay();
}

SdlVideo::~SdlVideo() {
    if (started_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

void endOnLostDisplay() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver != nullptr && std::string_view(driver) == "x11") {
        XSetIOErrorHandler(&onDisplayGone);
    }
}

} // namespace tarvel
