#include "graphics/pictures.h"

namespace tarvel {

PictureSize pictureSize(const Picture& picture, const DisplayMode& mode) {
    if (picture.w == 0 && picture.h == 0) {
        return PictureSize{mode.screenw, mode.screenh};
    }
    return PictureSize{picture.w, picture.h};
}

} // namespace tarvel
