#pragma once
// The states the checker's beam search (levelcheck/search.h) kept in its beams, by their place
// key (levelcheck/beam_state.h, keysOf), and the step each was first kept at. Every choice the
// search plays asks it once, so it is an open-addressed table: one probe into one array, where a
// map of nodes would chase a pointer into cold memory.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace tarvel::levelcheck {

class ReachedStates {
  public:
    // The step the place was first kept at.
    std::optional<std::size_t> find(std::uint64_t place) const;
    // Notes the place as kept at `step`, unless it was kept before.
    void emplace(std::uint64_t place, std::size_t step);
    // Forgets the places first kept after `step`.
    void forgetAfter(std::size_t step);
    void clear();

  private:
    static constexpr std::size_t kNone = SIZE_MAX;
    struct Slot {
        std::uint64_t place = 0;
        std::size_t step = kNone; // kNone: the slot is free
    };
    std::size_t slotOf(std::uint64_t place) const;
    void grow();

    std::vector<Slot> slots_; // a power of two of them, at most half used
    std::size_t used_ = 0;
};

} // namespace tarvel::levelcheck
