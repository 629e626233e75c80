// A run's state between two frames, taken and put back (a replay viewer steps back with it).

#include "game/game.h"

namespace tarvel {

RunSnapshot Game::snapshot() const {
    return {state_, rules_.memory(), random_, report_};
}

void Game::restore(const RunSnapshot& snapshot) {
    // Assigned member by member into the same objects: the frame's references stay valid.
    state_ = snapshot.state;
    rules_.restore(snapshot.rules);
    random_ = snapshot.random;
    report_ = snapshot.report;
}

} // namespace tarvel
