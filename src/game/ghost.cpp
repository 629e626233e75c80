#include "game/ghost.h"

#include "common/language.h"
#include "common/numeric.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace tarvel {

namespace {

// A track's tenths: ten parts of the way from the start (zpos 10) to the end of lane 0.
constexpr int kParts = 10;
constexpr double kStartZ = 10;
constexpr double kRowLength = 10;

float between(float a, float b, double share) {
    return single(static_cast<double>(a) + (static_cast<double>(b) - a) * share);
}

} // namespace

GhostFigure GhostTrack::at(double tenths) const {
    if (frames_.empty()) {
        return {};
    }
    // The first frame later than the time: the place lies between it and the one before.
    const auto later =
        std::upper_bound(frames_.begin(), frames_.end(), tenths,
                         [](double t, const GhostFrame& frame) { return t < frame.tenths; });
    if (later == frames_.begin()) {
        return frames_.front().figure;
    }
    const GhostFrame& before = *(later - 1);
    if (later == frames_.end()) {
        return before.figure;
    }
    const GhostFigure& a = before.figure;
    const GhostFigure& b = later->figure;
    // A restart after a crash jumps back to the start: no place lies between.
    if (b.zpos < a.zpos) {
        return a;
    }
    const double share = (tenths - before.tenths) / (later->tenths - before.tenths);
    return GhostFigure{between(a.xpos, b.xpos, share), between(a.ypos, b.ypos, share),
                       between(a.zpos, b.zpos, share), a.cell};
}

std::optional<double> GhostTrack::lastPassing(double zpos) const {
    for (std::size_t k = frames_.size(); k-- > 1;) {
        const GhostFrame& a = frames_[k - 1];
        const GhostFrame& b = frames_[k];
        if (a.figure.zpos < zpos && b.figure.zpos >= zpos) {
            const double share = (zpos - a.figure.zpos) / (b.figure.zpos - a.figure.zpos);
            return a.tenths + (b.tenths - a.tenths) * share;
        }
    }
    return std::nullopt;
}

Ghost::Ghost(GhostTrack track, std::size_t trackLength) : track_(std::move(track)) {
    const double length = static_cast<double>(trackLength) * kRowLength;
    for (int part = 1; part < kParts; ++part) {
        const double z = kStartZ + length * part / kParts;
        tenthZ_.push_back(z);
        tenthTimes_.push_back(track_.lastPassing(z));
    }
}

const GhostView* Ghost::frameDrawn(const RunnerState& runner, const Rect& /*cell*/) {
    // The run's game time counts this frame's step, as its report does.
    tenths_ += static_cast<double>(runner.frametime);
    const double z = runner.zpos;
    if (lastZ_ && z > *lastZ_) {
        passTenths(*lastZ_, z, static_cast<double>(runner.frametime));
    }
    lastZ_ = z;
    if (tenths_ > gapUntil_) {
        view_.gap.clear();
    }
    view_.figure = track_.at(tenths_);
    return &view_;
}

void Ghost::passTenths(double fromZ, double toZ, double frameTenths) {
    for (std::size_t i = 0; i < tenthZ_.size(); ++i) {
        const double at = tenthZ_[i];
        if (!(fromZ < at && toZ >= at) || !tenthTimes_[i]) {
            continue;
        }
        // The time the runner passed it, in proportion within this frame's step.
        const double passed = tenths_ - frameTenths * (toZ - at) / (toZ - fromZ);
        const double gap = passed - *tenthTimes_[i];
        view_.gap = gapText(gap);
        view_.ahead = roundToInt32(gap * 10) < 0;
        gapUntil_ = tenths_ + kGapTenths;
    }
}

std::string gapText(double gapTenths) {
    // Tenths of a second times ten: hundredths.
    const std::int32_t hundredths = roundToInt32(gapTenths * 10);
    const char* sign = hundredths < 0 ? "\u2212" : (hundredths > 0 ? "+" : "\u00b1");
    const std::int32_t whole = std::abs(hundredths / 100);
    const std::int32_t rest = std::abs(hundredths % 100);
    std::string text = sign + std::to_string(whole) + decimalMark();
    if (rest < 10) {
        text += '0';
    }
    return text + std::to_string(rest);
}

} // namespace tarvel
