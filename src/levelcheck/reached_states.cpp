#include "levelcheck/reached_states.h"

#include <algorithm>
#include <utility>

namespace tarvel::levelcheck {

namespace {

constexpr std::size_t kFirstSlots = 1024;

} // namespace

// Where the place is, or the free slot where it would go (linear probing).
std::size_t ReachedStates::slotOf(std::uint64_t place) const {
    // Place keys are packed fields: a multiplicative hash spreads them over the table's bits.
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = static_cast<std::size_t>((place * 0x9E3779B97F4A7C15ULL) >> 32) & mask;
    while (slots_[i].step != kNone && slots_[i].place != place) {
        i = (i + 1) & mask;
    }
    return i;
}

std::optional<std::size_t> ReachedStates::find(std::uint64_t place) const {
    if (used_ == 0) {
        return std::nullopt;
    }
    const Slot& slot = slots_[slotOf(place)];
    if (slot.step == kNone) {
        return std::nullopt;
    }
    return slot.step;
}

void ReachedStates::emplace(std::uint64_t place, std::size_t step) {
    if (2 * (used_ + 1) > slots_.size()) {
        grow();
    }
    Slot& slot = slots_[slotOf(place)];
    if (slot.step == kNone) {
        slot = Slot{place, step};
        ++used_;
    }
}

void ReachedStates::grow() {
    std::vector<Slot> old =
        std::exchange(slots_, std::vector<Slot>(std::max(kFirstSlots, 2 * slots_.size())));
    used_ = 0;
    for (const Slot& slot : old) {
        if (slot.step != kNone) {
            slots_[slotOf(slot.place)] = slot;
            ++used_;
        }
    }
}

void ReachedStates::forgetAfter(std::size_t step) {
    // Rare (the search going back): the kept ones are put in again, so that no probe chain is
    // broken by a freed slot.
    std::vector<Slot> old = std::exchange(slots_, std::vector<Slot>(slots_.size()));
    used_ = 0;
    for (const Slot& slot : old) {
        if (slot.step != kNone && slot.step <= step) {
            slots_[slotOf(slot.place)] = slot;
            ++used_;
        }
    }
}

void ReachedStates::clear() {
    slots_.clear();
    used_ = 0;
}

} // namespace tarvel::levelcheck
