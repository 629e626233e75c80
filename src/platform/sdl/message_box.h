#pragma once
// The game's messages for the player ("Grafikmodus nicht erlaubt.", "Audiohardware nicht
// gefunden !"): always on stderr, and in a box where one can be shown. The program hands in a
// box of its own (Qt's, which draws with the desktop's fonts); SDL's box, which needs the X
// server's core fonts, is the fallback.

#include <functional>
#include <string_view>

namespace tarvel {

// Shows the message in a box and waits until the player closes it or a quit request closes it;
// false when no box could be shown.
using MessageBoxShow = std::function<bool(std::string_view text)>;

// The message on stderr, then in `box` when given; when that shows nothing, in SDL's box. A
// quit request already made, or made while a box is up, means nobody waits for a box.
void showMessage(std::string_view text, const MessageBoxShow& box = {});

} // namespace tarvel
