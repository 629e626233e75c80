#!/usr/bin/env python3
"""Writes assets/levels/levels.txt, the built-in level set: one level per line in the
"$"-separated form, then the end mark "$".

Apart from "Vorsicht Falle!" the tracks are simple stand-ins of the right lengths: the middle
lane (lane 4) is always solid, harmless floor, so holding Up on it wins every one of them,
while the lanes beside it carry a few blocks, gaps, tunnels and special tiles.
Run from anywhere: python3 tools/make_placeholder_levels.py
"""

import pathlib

# (name, Grav, BgImg, length of lane 0, {lane: other length})
LEVELS = [
    ("Level 1", 5, 2, 149, {}),
    ("Level 2", 5, 2, 295, {}),
    ("Level 3", 5, 1, 186, {}),
    ("Level 4", 5, 1, 274, {}),
    ("Level 5", 5, 1, 383, {k: 384 for k in range(1, 8)}),
    ("Bremsen nicht vergessen", 6, 2, 83, {}),
    ("Ein Schnipsel", 7, 2, 78, {}),
    ("Vorsicht Falle!", 5, 1, 52, {}),
    ("Start nicht verschlafen...", 5, 1, 52, {}),
    ("Hüpfen - was ist das?", 20, 1, 53, {}),
    ("Total namenlos", 5, 2, 231, {6: 232}),
    ("Langsam geht's einfacher", 5, 2, 229, {}),
    ("Tja - Wie geht denn das?", 7, 2, 185, {}),
    ("Feurig", 5, 1, 135, {}),
    ("Sanfte Übergänge", 6, 2, 86, {}),
    ("Simplicissimus", 5, 1, 55, {}),
    ("Sprungkrafttraining", 20, 1, 86, {}),
    ("Happy Hopping", 9, 2, 77, {}),
    ("High Gravity", 10, 2, 104, {}),
    ("Irrgarten", 20, 1, 67, {}),
    ("Just another Level", 5, 2, 174, {}),
    ("Long way to Heaven", 5, 1, 142, {}),
    ("Low Gravity", 2, 1, 214, {}),
    ("Low Gravity II", 1, 1, 144, {}),
    ("Nicht ganz leicht", 5, 1, 341, {}),
    ("Gemein", 5, 1, 83, {}),
]

# The one level whose design is final.
VORSICHT_FALLE = [
    "....................................................",
    "....................................................",
    "................................11111...............",
    ".........11111111......TTTTTT...1TTTT...............",
    "RRRRRRRRRTTTTTTTTRRRRRRTTT1TTRRRTTTTT..BB...BB...BBB",
    ".........11111111......TTTTTT...1TTTT...............",
    "................................11111...............",
    "....................................................",
]

# Harmless for a runner that goes straight ahead at height 0.
MIDDLE_TILES = "GBRgO"
# Features beside the middle lane: blocks, tunnels, gaps, deadly, brake, booster, pushers.
SIDE_FEATURES = ["2", "3", "5", "T", ".", "r", "b", "g", "<", ">", "1", "9"]
FLOORS = "GBR"


class Lcg:
    """A tiny fixed generator, so the output never depends on the Python version."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF

    def below(self, n):
        self.state = (self.state * 1103515245 + 12345) & 0x7FFFFFFF
        return (self.state >> 8) % n


def lane_text(rng, lane, length, floor):
    if lane == 4:
        # Stretches of one floor colour with the odd booster or ice tile.
        out = []
        tile = floor
        for row in range(length):
            if row % 12 == 0:
                tile = FLOORS[rng.below(len(FLOORS))]
            out.append(MIDDLE_TILES[rng.below(len(MIDDLE_TILES))] if rng.below(9) == 0 else tile)
        return "".join(out)
    if lane in (3, 5):
        out = []
        for row in range(length):
            if row >= 8 and rng.below(7) == 0:
                out.append(SIDE_FEATURES[rng.below(len(SIDE_FEATURES))])
            else:
                out.append(floor)
        return "".join(out)
    if lane in (2, 6):
        return "".join(
            "." if rng.below(4) == 0 else SIDE_FEATURES[rng.below(len(SIDE_FEATURES))]
            if rng.below(5) == 0 else floor
            for _ in range(length))
    # The outer lanes: mostly empty space with some islands.
    return "".join(floor if rng.below(3) == 0 else "." for _ in range(length))


def level_string(number, name, grav, bgimg, length, other_lengths):
    if name == "Vorsicht Falle!":
        lanes = VORSICHT_FALLE
    else:
        rng = Lcg(number)
        floor = FLOORS[number % len(FLOORS)]
        lanes = ["." * length]
        for lane in range(1, 8):
            lanes.append(lane_text(rng, lane, other_lengths.get(lane, length), floor))
    items = [f"Nam={name}", f"BgImg={bgimg}", f"Grav={grav}"]
    items += [f"Line{k}={text}" for k, text in enumerate(lanes)]
    return "".join(item + "$" for item in items)


def main():
    out = pathlib.Path(__file__).resolve().parent.parent / "assets" / "levels" / "levels.txt"
    lines = [level_string(101 + i, *entry) for i, entry in enumerate(LEVELS)]
    lines.append("$")
    out.parent.mkdir(parents=True, exist_ok=True)
    out.write_bytes(("\n".join(lines) + "\n").encode("utf-8"))


if __name__ == "__main__":
    main()
