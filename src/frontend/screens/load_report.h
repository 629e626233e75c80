#pragma once
// The front end's side of loading a level: the loader says what it did, this tells the player.

#include "console/console.h"
#include "levels/catalogue.h"
#include "platform/platform.h"

namespace tarvel {

// In the developer mode the checksum goes to the clipboard and, as a line, to standard output,
// and the program ends with status 0. Otherwise a level loaded by name is logged on the
// console; a catalogue rebuild logs nothing.
void reportLoad(const LoadOutcome& outcome, ConsoleState& console, Platform& platform);

} // namespace tarvel
