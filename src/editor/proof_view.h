#pragma once
// The proof as the window shows it: the verdict in words and what the map draws over the track.

#include "editor/map_widget.h"
#include "levelcheck/difficulty.h"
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
// The simulated players' win shares: "Gelegenheitsspieler 34 % · Geübt 81 % · Profi 99 %".
QString difficultyText(const levelcheck::DifficultyFigures& figures);
// Where they die, all three skills together, with the (at most three) rows where most die:
// only rows where at least 2 % of all attempts die are marked.
HeatStrip heatOf(const levelcheck::DifficultyFigures& figures);

} // namespace tarvel::editor
