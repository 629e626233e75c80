#include "frontend/dialog/sdl_mode_source.h"

#include <SDL.h>

namespace tarvel {

int modeDepth(int bitsPerPixel, int bytesPerPixel) {
    return bytesPerPixel >= 2 ? bytesPerPixel * 8 : bitsPerPixel;
}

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
            found.push_back({mode.w, mode.h,
                             modeDepth(static_cast<int>(SDL_BITSPERPIXEL(mode.format)),
                                       static_cast<int>(SDL_BYTESPERPIXEL(mode.format)))});
        }
    }
    return found;
}

void SdlModeSource::close() {
    if (open_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        open_ = false;
    }
}

} // namespace tarvel
