#include "audio/music/bg_music.h"

#include "common/numeric.h"
#include "platform/folder_listing.h"
#include "platform/stored_settings.h"

#include <ctime>
#include <random>

namespace tarvel {

BgMusic::BgMusic(const MusicSettings& settings, std::unique_ptr<MusicMedia> media, Random random)
    : BgMusic(settings.musicFolder(), std::move(media), std::move(random)) {}

BgMusic::BgMusic(std::string musicPath, std::unique_ptr<MusicMedia> media, Random random)
    : musicPath_(std::move(musicPath)), enabled_(!musicPath_.empty() && musicPath_ != "none"),
      media_(std::move(media)), random_(std::move(random)) {}

BgMusic::~BgMusic() = default;

void BgMusic::startMusic() {
    if (!enabled_) {
        return;
    }
    if (volume_ == 0) {
        piece_.reset();
        state_ = State::Muted;
        return;
    }
    piece_.reset();
    if (!listFolder()) {
        return;
    }
    const double r = random_ ? random_() : firstDraw(secondsSinceMidnight());
    const std::size_t k = firstPiece(listing_.size(), r);
    next_ = k + 1;
    state_ = State::Playing;
    PlayFile(std::filesystem::path(musicPath_) / listing_[k]);
}

void BgMusic::setVolume(int percent) {
    volume_ = percent;
    media_->setVolume(percent);
    if (!enabled_) {
        return;
    }
    if (percent == 0 && state_ == State::Playing) {
        piece_.reset();
        state_ = State::Muted;
    } else if (percent > 0 && state_ == State::Muted) {
        startMusic();
    }
}

void BgMusic::testMusic() {
    if (!enabled_ || state_ != State::Playing) {
        return;
    }
    // Runs every frame: while a piece plays this is two queries and a comparison, and the
    // folder is looked at only when a piece is over.
    if (!pieceOver()) {
        return;
    }
    if (next_ >= listing_.size()) {
        if (!listFolder()) {
            return;
        }
        next_ = 0;
    }
    // A file that cannot be played is over at the next poll, so each costs one poll.
    PlayFile(std::filesystem::path(musicPath_) / listing_[next_++]);
}

void BgMusic::StopMusic() {
    if (!enabled_) {
        return;
    }
    piece_.reset();
    state_ = State::Stopped;
}

void BgMusic::PlayFile(const std::filesystem::path& file) {
    // The mixer has one music stream: the old piece goes before the next is opened.
    piece_.reset();
    try {
        piece_ = media_->play(file);
    } catch (...) {
        // The media library's troubles are not the player's: the file counts as unplayable.
        piece_.reset();
    }
}

bool BgMusic::pieceOver() {
    if (!piece_) {
        return true;
    }
    try {
        const std::optional<double> duration = piece_->duration();
        const std::optional<double> position = piece_->position();
        // A failed query ends the piece; so does a position that cannot be compared (NaN).
        return !duration || !position || !(*position < *duration);
    } catch (...) {
        return true;
    }
}

bool BgMusic::listFolder() {
    listing_ = listFiles(musicPath_, "*");
    next_ = 0;
    if (listing_.empty()) {
        piece_.reset();
        state_ = State::Silent;
        return false;
    }
    return true;
}

std::size_t firstPiece(std::size_t count, double r) {
    if (count == 0 || !(r > 0)) {
        return 0;
    }
    const double k = floorInt(static_cast<double>(count) * r);
    return k >= static_cast<double>(count - 1) ? count - 1 : static_cast<std::size_t>(k);
}

double firstDraw(std::uint32_t seed) {
    std::mt19937 generator(seed);
    // 32 random bits over 2^32: never 1.
    return static_cast<double>(generator()) / 4294967296.0;
}

std::uint32_t secondsSinceMidnight() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local) == nullptr) {
        return 0;
    }
    return static_cast<std::uint32_t>(local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec) %
           86400U;
}

} // namespace tarvel
