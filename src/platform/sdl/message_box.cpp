/*
 * Writes the text to stderr first, so it is kept whatever happens to a box. It then tries the
 * caller's box and then SDL's, checking for a quit request before each so that nobody waits for a
 * box.
 */
#include "platform/sdl/message_box.h"

#include "platform/quit_signal.h"
#include "platform/sdl/box_quit_watch.h"

#include <SDL.h>

#include <cstdio>
#include <string>

namespace tarvel {

void showMessage(std::string_view text, const MessageBoxShow& box) {
    const std::string message(text);
    std::fprintf(stderr, "Tarvel: %s\n", message.c_str());
    std::fflush(stderr);
    if (quitsignal::raised()) {
        return;
    }
    if (box && box(text)) {
        return;
    }
    if (quitsignal::raised()) {
        return;
    }
    const BoxQuitWatch watch;
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, "Tarvel", message.c_str(), nullptr) !=
            0 &&
        !quitsignal::raised()) {
        std::fprintf(stderr, "tarvel: no message box: %s\n", SDL_GetError());
    }
}

} // namespace tarvel
