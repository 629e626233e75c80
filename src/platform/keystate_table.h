#pragma once
// The key-state table: fed with key-down and key-up events, it answers key-state queries with
// the "down now" (0x8000) and "pressed since the previous query" (0x0001) bits.

#include <array>
#include <cstdint>

namespace tarvel {

class KeyStateTable {
  public:
    void keyDown(int vk);
    void keyUp(int vk);
    // The 16-bit state of the key; clears its pressed-since-query bit.
    std::int16_t query(int vk);
    // Forgets every key (all up, nothing pressed), as after losing the keyboard focus.
    void releaseAll();

  private:
    struct Key {
        bool down = false;
        bool pressedSinceQuery = false;
    };
    std::array<Key, 256> keys_{};
};

} // namespace tarvel
