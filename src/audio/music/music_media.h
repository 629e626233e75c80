#pragma once
// What the music-folder player needs of a media library: open a file by path and start it at
// the player's volume, then ask the piece for its length and position. SDL2_mixer serves in the
// game, a fake in tests.

#include <filesystem>
#include <memory>
#include <optional>

namespace tarvel {

// One piece that has been started. Dropping it stops it.
class MusicPiece {
  public:
    virtual ~MusicPiece() = default;
    // Both in seconds; empty when the query fails.
    virtual std::optional<double> duration() = 0;
    virtual std::optional<double> position() = 0;
};

class MusicMedia {
  public:
    virtual ~MusicMedia() = default;
    // Opens the file and starts it at the volume set last (full before any); empty when it
    // cannot be played. Only one piece lives at a time: the player drops the old one before it
    // asks for the next.
    virtual std::unique_ptr<MusicPiece> play(const std::filesystem::path& file) = 0;
    // The volume, 0 to 100 %, of the piece that plays and of the pieces after it.
    virtual void setVolume(int /*percent*/) {}
};

} // namespace tarvel
