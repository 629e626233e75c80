#pragma once
// The proof as the window shows it: the verdict in words and what the map draws over the track.

#include "editor/map_widget.h"
#include "levelcheck/proof.h"

#include <QString>

namespace tarvel::editor {

// "Gewinnbar – 41,3 s Spielzeit", "Nicht gewinnbar: die Lücke von Reihe 12 bis Reihe 24 ist
// länger als jeder Sprung darüber; …" or "Unentschieden: kein Gewinnweg gefunden, …".
QString verdictText(const levelcheck::Proof& proof);
// The verdict's colour: green, red, amber, grey for a cancelled proof.
QString verdictColour(levelcheck::Verdict verdict);
// The short form for one frame time of "Alle prüfen": "25 ms: gewinnbar (41,3 s)".
QString shortVerdict(int msPerFrame, const levelcheck::Proof& proof);
// The winning path, or the death and the row no run passes, in the map's 0-based rows.
MapOverlay overlayOf(const levelcheck::Proof& proof);

} // namespace tarvel::editor
