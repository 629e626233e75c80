#pragma once
// The music-folder player: plays the files of the user's music folder one after another,
// beginning with a random one and cycling through the folder for as long as the game runs.
// It has no thread of its own; the polls of the message pump move it on.

#include "audio/music/music_media.h"
#include "audio/music_service.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tarvel {

class MusicSettings;

class BgMusic : public MusicService {
  public:
    // A number in [0, 1) that picks the first piece.
    using Random = std::function<double()>;

    // Reads the music folder once from the settings. The media library plays the files (the
    // game's is SDL2_mixer's, makeMixerMusic()); without a random source the player draws from a
    // generator seeded with the seconds since midnight.
    BgMusic(const MusicSettings& settings, std::unique_ptr<MusicMedia> media, Random random = {});
    BgMusic(std::string musicPath, std::unique_ptr<MusicMedia> media, Random random = {});
    ~BgMusic() override;
    BgMusic(const BgMusic&) = delete;
    BgMusic& operator=(const BgMusic&) = delete;

    // Plays a random file of the folder. A folder that is missing or holds no file means no
    // music for this session. At volume 0 nothing is opened until the volume is raised.
    void startMusic();
    // The music's volume, 0 to 100 %: the piece plays on at the new volume; at 0 it stops and
    // no file is opened, and raising the volume from 0 starts the music again.
    void setVolume(int percent);
    int volume() const { return volume_; }
    // Moves on to the next file (after the last: the first) once the piece has ended or
    // failed.
    void testMusic() override;
    // At program end: stops the piece; later polls play nothing.
    void StopMusic();

    // False for an empty music folder or "none" (exactly): then all three calls do nothing.
    bool enabled() const { return enabled_; }
    const std::string& musicPath() const { return musicPath_; }

  private:
    enum class State { Idle, Playing, Muted, Silent, Stopped };

    void PlayFile(const std::filesystem::path& file);
    bool pieceOver();
    // A fresh listing of the folder; false (and silent from then on) when it holds no file.
    bool listFolder();

    std::string musicPath_;
    bool enabled_ = false;
    std::unique_ptr<MusicMedia> media_;
    Random random_;
    State state_ = State::Idle;
    std::unique_ptr<MusicPiece> piece_;
    // The listing the player walks, taken at the start and again whenever it runs out, so
    // that files added in between join the next round.
    std::vector<std::string> listing_;
    std::size_t next_ = 0;
    int volume_ = 100;
};

// The position (0 to count - 1) of the first piece for a draw r in [0, 1): the whole part of
// count * r.
std::size_t firstPiece(std::size_t count, double r);
// The first draw, in [0, 1), of the generator seeded with `seed`.
double firstDraw(std::uint32_t seed);
// Seconds since local midnight, 0 to 86399.
std::uint32_t secondsSinceMidnight();

} // namespace tarvel
