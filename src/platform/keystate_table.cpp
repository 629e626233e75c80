#include "platform/keystate_table.h"

namespace tarvel {

namespace {

bool validKey(int vk, std::size_t count) {
    return vk >= 0 && static_cast<std::size_t>(vk) < count;
}

} // namespace

void KeyStateTable::keyDown(int vk) {
    if (!validKey(vk, keys_.size())) {
        return;
    }
    Key& key = keys_[static_cast<std::size_t>(vk)];
    // An auto-repeat of a held key is not a new press.
    if (!key.down) {
        key.pressedSinceQuery = true;
    }
    key.down = true;
}

void KeyStateTable::keyUp(int vk) {
    if (!validKey(vk, keys_.size())) {
        return;
    }
    // The pressed flag survives the release: a tap between two queries still counts once.
    keys_[static_cast<std::size_t>(vk)].down = false;
}

std::int16_t KeyStateTable::query(int vk) {
    if (!validKey(vk, keys_.size())) {
        return 0;
    }
    Key& key = keys_[static_cast<std::size_t>(vk)];
    std::uint16_t state = 0;
    if (key.down) {
        state |= 0x8000u;
    }
    if (key.pressedSinceQuery) {
        state |= 0x0001u;
    }
    key.pressedSinceQuery = false;
    return static_cast<std::int16_t>(state);
}

void KeyStateTable::releaseAll() {
    keys_.fill(Key{});
}

} // namespace tarvel
