#pragma once
// The level keys of a run: Page Up and Page Down step to the previous or next level.

#include "common/run_settings.h"

namespace tarvel {

class Platform;

// Page Up / Page Down set levelstep to -1 / +1 while the level keys are on.
void levelKeys(RunSettings& settings, Platform& platform);

} // namespace tarvel
