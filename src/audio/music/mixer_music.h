#pragma once
// The music stream of SDL2_mixer as the player's media library. The mixer must already be
// open (the sound effects open it in initsound); until it is, every file fails to load.

#include "audio/music/music_media.h"

#include <memory>

namespace tarvel {

std::unique_ptr<MusicMedia> makeMixerMusic();

} // namespace tarvel
