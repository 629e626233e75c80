#pragma once
// The runner's position and motion in track coordinates: zpos forward (10 units per tile row,
// a run starts at 10), xpos sideways (lane k centred on 2k - 8, right positive), ypos up
// (base floor 0). Speeds are per frametime unit, a tenth of a second; xspeed is the sideways
// step of one frame.

namespace tarvel {

struct RunnerState {
    float zpos = 10;
    float xpos = 0;
    float ypos = 0;
    float zspeed = 0; // 0 to 6
    float xspeed = 0;
    float yspeed = 0;    // not reset by a run start
    float frametime = 0; // this frame's time step in tenths of a second
    bool crashed = false;
    float animtime = 0; // not reset by a run start
    friend bool operator==(const RunnerState&, const RunnerState&) = default;
};

} // namespace tarvel
