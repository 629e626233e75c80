#!/usr/bin/env python3
"""Assembles assets/levels/levels.txt, the built-in level set, from the level sources in
tools/levels/ (one file per level, see tools/levels/README.md), and checks every level against
the rules the game and its catalogue rely on.

    python3 tools/build_levels.py            # check and write levels.txt
    python3 tools/build_levels.py --check    # check only; exit 1 when levels.txt is stale
    python3 tools/build_levels.py --out FILE # write the set somewhere else (to try it out with
                                             # tarvel-levelcheck --builtins FILE)
    python3 tools/build_levels.py --draft --out FILE  # a set still being made: rules about the
                                             # whole set only warn
    python3 tools/build_levels.py --table CHECKER     # the table of docs/levels.md, with the
                                             # danger figures the level checker measures

Python 3 standard library only.
"""

import argparse
import pathlib
import re
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
SOURCES = ROOT / "tools" / "levels"
OUTPUT = ROOT / "assets" / "levels" / "levels.txt"

# Entry, name, Grav, BgImg, length of lane 0, {lane: other length}. The catalogue lists the
# levels in this order.
CATALOGUE = [
    (101, "Level 1", 5, 2, 149, {}),
    (102, "Level 2", 5, 2, 295, {}),
    (103, "Level 3", 5, 1, 186, {}),
    (104, "Level 4", 5, 1, 274, {}),
    (105, "Level 5", 5, 1, 383, {k: 384 for k in range(1, 8)}),
    (106, "Bremsen nicht vergessen", 6, 2, 83, {}),
    (107, "Ein Schnipsel", 7, 2, 78, {}),
    (108, "Vorsicht Falle!", 5, 1, 52, {}),
    (109, "Start nicht verschlafen...", 5, 1, 52, {}),
    (110, "Hüpfen - was ist das?", 20, 1, 53, {}),
    (111, "Total namenlos", 5, 2, 231, {6: 232}),
    (112, "Langsam geht's einfacher", 5, 2, 229, {}),
    (113, "Tja - Wie geht denn das?", 7, 2, 185, {}),
    (114, "Feurig", 5, 1, 135, {}),
    (115, "Sanfte Übergänge", 6, 2, 86, {}),
    (116, "Simplicissimus", 5, 1, 55, {}),
    (117, "Sprungkrafttraining", 20, 1, 86, {}),
    (118, "Happy Hopping", 9, 2, 77, {}),
    (119, "High Gravity", 10, 2, 104, {}),
    (120, "Irrgarten", 20, 1, 67, {}),
    (121, "Just another Level", 5, 2, 174, {}),
    (122, "Long way to Heaven", 5, 1, 142, {}),
    (123, "Low Gravity", 2, 1, 214, {}),
    (124, "Low Gravity II", 1, 1, 144, {}),
    (125, "Nicht ganz leicht", 5, 1, 341, {}),
    (126, "Gemein", 5, 1, 83, {}),
]

TILES = set(".123456789TBGRbgrO<>")
NO_TILE = "_"  # past the end of a lane
LANES = 7


class LevelError(Exception):
    pass


def parse_source(path):
    """Returns (items, lanes): the header items in file order and lanes 1 to 7, start first."""
    items = {}
    rows = []  # as written: the end of the track first
    for number, raw in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        line = raw.split("#", 1)[0].rstrip()
        if not line:
            continue
        where = f"{path.name}:{number}"
        header = re.fullmatch(r"(Nam|Grav|BgImg)=(.*)", line)
        if header:
            if rows:
                raise LevelError(f"{where}: header lines come before the rows")
            items[header.group(1)] = header.group(2)
            continue
        row = re.fullmatch(r"(\S{7})(?:\s+\*\s*(\d+))?", line)
        if not row:
            raise LevelError(f"{where}: a row is 7 tiles, optionally followed by '*count': {raw!r}")
        tiles, count = row.group(1), int(row.group(2) or 1)
        bad = set(tiles) - TILES - {NO_TILE}
        if bad:
            raise LevelError(f"{where}: not a tile: {''.join(sorted(bad))!r}")
        if count < 1:
            raise LevelError(f"{where}: a row is repeated at least once")
        rows.extend([tiles] * count)
    for key in ("Nam", "Grav", "BgImg"):
        if key not in items:
            raise LevelError(f"{path.name}: no {key}= line")
    rows.reverse()  # the start first
    lanes = []
    for k in range(LANES):
        text = "".join(row[k] for row in rows)
        stripped = text.rstrip(NO_TILE)
        if NO_TILE in stripped:
            raise LevelError(f"{path.name}: lane {k + 1} has a '{NO_TILE}' before its end")
        lanes.append(stripped)
    return items, lanes


def check_level(entry, name, grav, bgimg, length, others, items, lanes):
    problems = []
    if items["Nam"] != name:
        problems.append(f"name {items['Nam']!r}, expected {name!r}")
    if items["Grav"] != str(grav):
        problems.append(f"Grav={items['Grav']}, expected {grav}")
    if items["BgImg"] != str(bgimg):
        problems.append(f"BgImg={items['BgImg']}, expected {bgimg}")
    for k, lane in enumerate(lanes, 1):
        expected = others.get(k, length)
        if len(lane) != expected:
            problems.append(f"lane {k} has {len(lane)} tiles, expected {expected}")
    if len(lanes[3]) >= 4 and lanes[3][3] in ".r":
        problems.append("the start tile (lane 4, row 4) is empty space or deadly")
    return [f"{entry} {name}: {p}" for p in problems]


def level_string(name, grav, bgimg, length, lanes):
    items = [f"Nam={name}", f"BgImg={bgimg}", f"Grav={grav}", "Line0=" + "." * length]
    items += [f"Line{k}={lane}" for k, lane in enumerate(lanes, 1)]
    return "".join(item + "$" for item in items)


def build(draft=False):
    sources = {}
    for path in sorted(SOURCES.glob("*.lvl")):
        match = re.match(r"(\d{3})_", path.name)
        if not match:
            raise LevelError(f"{path.name}: a level source is named NNN_name.lvl")
        sources[int(match.group(1))] = path
    problems = []
    strings = []
    used = set()
    for entry, name, grav, bgimg, length, others in CATALOGUE:
        if entry not in sources:
            problems.append(f"{entry} {name}: no source file")
            continue
        try:
            items, lanes = parse_source(sources[entry])
        except LevelError as error:
            problems.append(str(error))
            continue
        problems += check_level(entry, name, grav, bgimg, length, others, items, lanes)
        for lane in lanes:
            used.update(lane)
        strings.append(level_string(name, grav, bgimg, length, lanes))
    extra = set(sources) - {row[0] for row in CATALOGUE}
    problems += [f"{sources[e].name}: no catalogue entry {e}" for e in sorted(extra)]
    missing = set("123456789") - used
    if missing:
        message = f"the set never uses the blocks {''.join(sorted(missing))}"
        if draft:
            print("warning:", message, file=sys.stderr)
        else:
            problems.append(message)
    if problems:
        raise LevelError("\n".join(problems))
    return "\n".join(strings + ["$"]) + "\n"


TILE_ORDER = ".123456789TBGRgbrO<>"


def tiles_used(lanes):
    used = set("".join(lanes))
    return " ".join(("`" + t + "`") for t in TILE_ORDER if t in used)


def table(checker):
    """The docs table: each level's values, the tiles it uses and the checker's figures."""
    report = subprocess.run([str(checker), "--builtins", str(OUTPUT), "--all", "10", "25", "40"],
                            capture_output=True, text=True, encoding="utf-8", check=False).stdout
    figures = {}
    name = None
    for line in report.splitlines():
        if not line.startswith(" "):
            name = line
            figures[name] = []
        match = re.search(r"hazard ([\d.]+) %, peak ([\d.]+) %.*beam width (\d+)", line)
        if match:
            figures[name].append(tuple(float(g) for g in match.groups()))
        elif " ms: " in line:
            figures[name].append(None)
    sources = {int(p.name[:3]): p for p in SOURCES.glob("*.lvl")}
    rows = ["| Entry | Name | Grav | Length | Tiles | Hazard | Difficulty | Widest beam |",
            "| ---: | --- | ---: | ---: | --- | ---: | ---: | ---: |"]
    for entry, name, grav, bgimg, length, others in CATALOGUE:
        _, lanes = parse_source(sources[entry])
        found = figures.get(name, [])
        if len(found) != 3 or None in found:
            hazard = difficulty = beam = "not winnable"
        else:
            hazard = f"{sum(f[0] for f in found) / 3:.1f}"
            difficulty = f"{sum(f[1] for f in found) / 3:.0f}"
            beam = f"{max(int(f[2]) for f in found)}"
        rows.append(f"| {entry} | {name} | {grav} | {length} | {tiles_used(lanes)} | {hazard} | "
                    f"{difficulty} | {beam} |")
    return "\n".join(rows) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="check only")
    parser.add_argument("--out", type=pathlib.Path, default=OUTPUT, help="where to write the set")
    parser.add_argument("--draft", action="store_true", help="rules about the whole set only warn")
    parser.add_argument("--table", type=pathlib.Path, metavar="CHECKER",
                        help="print the table of docs/levels.md, measured with this checker")
    args = parser.parse_args()
    if args.table:
        sys.stdout.write(table(args.table))
        return 0
    try:
        text = build(args.draft)
    except LevelError as error:
        print(error, file=sys.stderr)
        return 1
    data = text.encode("utf-8")
    if args.check:
        if args.out.exists() and args.out.read_bytes() == data:
            return 0
        print(f"{args.out} is not what the sources make; run tools/build_levels.py", file=sys.stderr)
        return 1
    args.out.parent.mkdir(parents=True, exist_ok=True)
    args.out.write_bytes(data)
    return 0


if __name__ == "__main__":
    sys.exit(main())
