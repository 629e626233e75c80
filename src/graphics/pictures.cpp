/*
 * Looks up a picture's surface size, where 0 by 0 takes the display mode's screen size, and its
 * file, English only where one exists.
 */
#include "graphics/pictures.h"

namespace tarvel {

PictureSize pictureSize(const Picture& picture, const DisplayMode& mode) {
    if (picture.w == 0 && picture.h == 0) {
        return PictureSize{mode.screenw, mode.screenh};
    }
    return PictureSize{picture.w, picture.h};
}

std::string_view pictureFile(const Picture& picture, Language language) {
    if (language == Language::English && !picture.englishFile.empty()) {
        return picture.englishFile;
    }
    return picture.file;
}

} // namespace tarvel
