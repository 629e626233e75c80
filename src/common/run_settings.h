#pragma once
// The run settings: program-wide, given their start values when the program starts, changed by
// the console and by the run itself. Only the scale and the ghost's switch are stored between
// program starts (by the program, in its settings file).

#include <cstdint>

namespace tarvel {

struct RunSettings {
    bool soundon = true;              // sound effects play
    std::int16_t viewdepth = 30;      // tile rows drawn beyond the runner's row
    std::int16_t levelstep = 0;       // non-zero ends the run; the level selection moves by it
    bool showfps = false;             // frame-rate overlay
    bool levelkeys = false;           // Page Up / Page Down step through the levels
    bool showboxes = true;            // the boxes under the tiles are drawn
    std::int16_t consoleheight = 210; // where an opening console stops
    bool paused = false;              // toggled by the Pause key, never reset by a run
    bool cheatmode = false;           // decided at every run start
    // The display's, never read by a run: the picture scaled by a whole factor with nearest
    // sampling (console "scale=scharf") instead of fitted smoothly. Stored by the main form;
    // a replay's start leaves it as it is.
    bool sharpscale = false;
    bool ghost = true; // the level's best run is shown beside the runner
    // This run races a ghost the player asked for (F2 in the level selection): it is shown even
    // with ghosts switched off, until "ghost=" is typed. Never stored.
    bool raceghost = false;
    bool colourAid = false; // marks on the floors whose colour alone tells their effect
    friend bool operator==(const RunSettings&, const RunSettings&) = default;
};

} // namespace tarvel
