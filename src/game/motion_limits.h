#pragma once
// The motion step's numbers that bound where a runner can get: the forward speed's cap and the
// jump. The run's rules (motion.cpp) use them, and the level checker's reach bound
// (levelcheck/reach.h) reasons from them.

namespace tarvel::motion {

// zspeed is clamped to 0 .. kMaxZspeed after every change within a motion step.
constexpr double kMaxZspeed = 6;
// A jump lifts the runner by kJumpLift at once and sets yspeed to kJumpSpeed; nothing else
// makes yspeed positive.
constexpr double kJumpLift = 0.1;
constexpr float kJumpSpeed = 0.5f;

} // namespace tarvel::motion
