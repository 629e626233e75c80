/*
 * Records one edit as a per-lane splice plus the scalar fields, so apply and revert can replay it
 * on content that is in the matching state. Both directions go through put.
 */
#include "editor/model/content_change.h"

#include <algorithm>
#include <cmath>

namespace tarvel::editor {

namespace {

// Equal also when both are NaN, which a file may hold: an unchanged field is no change.
bool sameGrav(double a, double b) {
    return a == b || (std::isnan(a) && std::isnan(b));
}

} // namespace

ContentChange::ContentChange(const LevelContent& before, const LevelContent& after)
    : nameBefore_(before.name), nameAfter_(after.name), gravBefore_(before.grav),
      gravAfter_(after.grav), bgimgBefore_(before.bgimg), bgimgAfter_(after.bgimg) {
    // Each lane keeps only the middle that differs. Example: "abcde" to "abXYde" gives head 2 and
    // tail 2, so before is "c" and after is "XY" at row 2.
    for (std::size_t i = 0; i < lanes_.size(); ++i) {
        const std::string& from = before.lanes[i];
        const std::string& to = after.lanes[i];
        const std::size_t shorter = std::min(from.size(), to.size());
        std::size_t head = 0;
        while (head < shorter && from[head] == to[head]) {
            ++head;
        }
        std::size_t tail = 0;
        // The tail is limited to what the head left over, so head and tail never overlap. "aa" to
        // "aaa" gives head 2, tail 0, before "" and after "a".
        while (tail < shorter - head && from[from.size() - 1 - tail] == to[to.size() - 1 - tail]) {
            ++tail;
        }
        lanes_[i] = {head, from.substr(head, from.size() - head - tail),
                     to.substr(head, to.size() - head - tail)};
    }
    // An unchanged name is not stored twice; put then leaves the name as it is.
    if (nameBefore_ == nameAfter_) {
        nameBefore_.clear();
        nameAfter_.clear();
    }
}

void ContentChange::apply(LevelContent& content) const {
    put(content, true);
}

void ContentChange::revert(LevelContent& content) const {
    put(content, false);
}

void ContentChange::put(LevelContent& content, bool forward) const {
    for (std::size_t i = 0; i < lanes_.size(); ++i) {
        const LaneChange& lane = lanes_[i];
        // Replaces the old middle at `at` with the new one. This holds only if the lane is in the
        // state the change came from.
        content.lanes[i].replace(lane.at, (forward ? lane.before : lane.after).size(),
                                 forward ? lane.after : lane.before);
    }
    if (nameBefore_ != nameAfter_) {
        content.name = forward ? nameAfter_ : nameBefore_;
    }
    // Gravity and background are always written, changed or not.
    content.grav = forward ? gravAfter_ : gravBefore_;
    content.bgimg = forward ? bgimgAfter_ : bgimgBefore_;
}

bool ContentChange::empty() const {
    return nameBefore_ == nameAfter_ && sameGrav(gravBefore_, gravAfter_) &&
           bgimgBefore_ == bgimgAfter_ &&
           std::all_of(lanes_.begin(), lanes_.end(),
                       [](const LaneChange& lane) { return lane.before == lane.after; });
}

} // namespace tarvel::editor
