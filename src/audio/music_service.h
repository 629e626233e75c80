#pragma once
// What the message pump needs of the music-folder player: a poll that keeps it going.

namespace tarvel {

class MusicService {
  public:
    virtual ~MusicService() = default;
    // Checks the piece that plays and moves on to the next one when it has ended or failed.
    virtual void testMusic() = 0;
};

} // namespace tarvel
