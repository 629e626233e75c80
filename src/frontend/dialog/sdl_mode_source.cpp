/*
 * Lists the primary display's modes through SDL. open() takes one hold on the video subsystem,
 * modes() reads display 0's driver list and appends the desktop mode when the list lacks it, and
 * close() gives the hold back. open_ pairs the two, so repeated opens take no extra hold and
 * repeated closes release nothing.
 */
#include "frontend/dialog/sdl_mode_source.h"

#include <SDL.h>

#include <algorithm>
#include <utility>

namespace tarvel {

int modeDepth(int bitsPerPixel, int bytesPerPixel) {
    // A 24-bit format padded to 4 bytes reads 32, and a 15-bit one in 2 bytes reads 16. An 8-bit
    // format in 1 byte keeps its 8.
    return bytesPerPixel >= 2 ? bytesPerPixel * 8 : bitsPerPixel;
}

std::vector<ScreenMode> withDesktopMode(std::vector<ScreenMode> listed,
                                        const std::optional<ScreenMode>& desktop) {
    // A desktop mode with zero width or height is not added, and neither is one already listed
    // with the same width, height and bits.
    if (desktop && desktop->width > 0 && desktop->height > 0 &&
        std::find(listed.begin(), listed.end(), *desktop) == listed.end()) {
        listed.push_back(*desktop);
    }
    return listed;
}

namespace {

ScreenMode screenMode(const SDL_DisplayMode& mode) {
    return {mode.w, mode.h,
            modeDepth(static_cast<int>(SDL_BITSPERPIXEL(mode.format)),
                      static_cast<int>(SDL_BYTESPERPIXEL(mode.format)))};
}

} // namespace

void SdlModeSource::open() {
    if (!open_) {
        open_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    }
}

std::vector<ScreenMode> SdlModeSource::modes() {
    std::vector<ScreenMode> found;
    if (!open_) {
        return found;
    }
    const int count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode mode;
        if (SDL_GetDisplayMode(0, i, &mode) == 0) {
            found.push_back(screenMode(mode));
        }
    }
    SDL_DisplayMode desktop;
    if (SDL_GetDesktopDisplayMode(0, &desktop) != 0) {
        return found;
    }
    return withDesktopMode(std::move(found), screenMode(desktop));
}

void SdlModeSource::close() {
    if (open_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        open_ = false;
    }
}

} // namespace tarvel
