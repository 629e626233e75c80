#include "replay/replay_viewer.h"

#include "platform/key_codes.h"

#include <algorithm>
#include <iterator>

namespace tarvel {

namespace {

// Every key the viewer reads: presses from before the playback are not meant for it.
constexpr int kViewerKeys[] = {vk::Space, vk::Left, vk::Right,     vk::Up,
                               vk::Down,  vk::Home, vk::LeftButton};
constexpr int kAsRecordedPace = 2;
constexpr int kPaceCount = static_cast<int>(std::size(ReplayViewer::kPaces));

} // namespace

void ReplayViewer::BarDrawing::show(bool shown) {
    shown_ = shown;
    forwardTo(shown ? display_ : static_cast<Drawing&>(nothing_));
}

void ReplayViewer::BarDrawing::flip() {
    if (shown_) {
        drawViewerBar(display_, viewer_.mode_, viewer_.barView());
    }
    ForwardingDrawing::flip();
}

void ReplayViewer::GatedSound::startVoice(int slot, int sound) {
    if (open) {
        inner_.startVoice(slot, sound);
    }
}

ReplayViewer::ReplayViewer(const ReplayTimeline& timeline, PlaybackPlatform& playback,
                           Platform& real, Drawing& display, SoundBackend& sound,
                           const DisplayMode& mode)
    : timeline_(timeline), playback_(playback), real_(real), mode_(mode), drawing_(*this, display),
      sound_(sound) {
    for (const int frame : timeline.crashFrames()) {
        crashTimes_.push_back(timeline.timeAt(frame + 1));
    }
    for (const int key : kViewerKeys) {
        real_.keyState(key);
    }
    playback_.onPump = [this] { watch(); };
}

int ReplayViewer::played() const {
    return game_ != nullptr ? game_->report().frames : 0;
}

BarView ReplayViewer::barView() const {
    // While a frame is made its time is the one after it.
    const int position = played() + (inFrame_ ? 1 : 0);
    return {
        timeline_.timeAt(position), timeline_.total(), quarters(), crashTimes_, paused_, hover_};
}

bool ReplayViewer::tapped(int vk) {
    return (real_.keyState(vk) & 1) != 0;
}

void ReplayViewer::watch() {
    if (tapped(vk::Space)) {
        pauseKey_ = !pauseKey_;
    }
    if (tapped(vk::Up)) {
        changePace(1);
    }
    if (tapped(vk::Down)) {
        changePace(-1);
    }
    if (tapped(vk::Home)) {
        jump_ = 1;
    }
    // Asked either way, so that a press while playing does not step at the next pause.
    const bool right = tapped(vk::Right);
    const bool left = tapped(vk::Left);
    if (paused_ && right) {
        stepKey_ = true;
    }
    if (paused_ && left) {
        // From the frame to be shown: while a step back still replays its way there, the
        // frames passed on the way are not where the viewer stands.
        jump_ = jump_.value_or(ahead_.value_or(played())) - 1;
    }
    const std::optional<double> point = barPoint(mode_, real_.mousePosition());
    if (point != hover_) {
        hover_ = point;
        redraw_ = true;
    }
    if (tapped(vk::LeftButton) && point) {
        jump_ = timeline_.playedAt(GameTime::fromTenths(*point * timeline_.total().tenths()));
    }
}

void ReplayViewer::changePace(int by) {
    const int pace = std::clamp(pace_ + by, 0, kPaceCount - 1);
    if (pace == pace_) {
        return;
    }
    pace_ = pace;
    redraw_ = true;
    sound_.open = shown_ && pace_ == kAsRecordedPace;
    if (shown_ && !paused_) {
        playback_.setPace(quarters());
    }
}

void ReplayViewer::show(bool shown) {
    shown_ = shown;
    drawing_.show(shown);
    sound_.open = shown && pace_ == kAsRecordedPace;
    playback_.setPace(shown ? quarters() : PlaybackPlatform::kNoWait);
}

bool ReplayViewer::jumpTo(int position) {
    // The last frame ends the run (the win): the farthest place to stand is before it.
    position = std::clamp(position, 1, std::max(1, timeline_.frames() - 1));
    int now = played();
    if (position == now) {
        return false;
    }
    const ViewerSnapshot* from = timeline_.nearest(position - 1);
    if (position - 1 < now || (from != nullptr && from->played > now)) {
        if (from == nullptr) {
            return false;
        }
        game_->restore(timeline_.run(*from));
        playback_.seek(from->at);
        now = from->played;
    }
    ahead_ = position;
    show(now + 1 == position);
    return true;
}

void ReplayViewer::pauseWait() {
    if (redraw_) {
        redraw_ = false;
        drawing_.flip();
    }
    real_.sleepMs(kPauseWaitMs);
    playback_.pumpReal();
}

void ReplayViewer::frameStarts() {
    inFrame_ = false;
    playback_.frameStarts();
    if (game_ == nullptr) {
        return;
    }
    if (ahead_) {
        const int next = played() + 1;
        if (next <= *ahead_) {
            // Hidden up to the frame before the position, which is drawn.
            if (next == *ahead_) {
                show(true);
            }
            inFrame_ = true;
            return;
        }
        ahead_.reset();
    }
    watch();
    bool waited = false;
    while (!playback_.stopped()) {
        if (jump_) {
            const int to = *jump_;
            jump_.reset();
            if (jumpTo(to)) {
                break;
            }
        }
        if (pauseKey_) {
            pauseKey_ = false;
            paused_ = !paused_;
            redraw_ = true;
        }
        if (!paused_ || stepKey_) {
            stepKey_ = false;
            if (waited) {
                // The time the pause took is not waited for again.
                playback_.setPace(quarters());
            }
            break;
        }
        waited = true;
        pauseWait();
    }
    inFrame_ = true;
}

} // namespace tarvel
