#include "game/level_keys.h"

#include "platform/key_codes.h"
#include "platform/platform.h"

namespace tarvel {

void levelKeys(RunSettings& settings, Platform& platform) {
    // Both keys are asked every frame, so a press made while the level keys were off is
    // forgotten rather than acted on later.
    if (keyPressed(platform.keyState(vk::PageUp)) && settings.levelkeys) {
        settings.levelstep = -1;
    }
    if (keyPressed(platform.keyState(vk::PageDown)) && settings.levelkeys) {
        settings.levelstep = 1;
    }
}

} // namespace tarvel
