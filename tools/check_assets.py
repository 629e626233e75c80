#!/usr/bin/python3
"""Read the generated assets back and check the formats the game relies on.

    /usr/bin/python3 tools/check_assets.py

Exits non-zero on the first broken rule it finds, after printing all of them.
"""

import os
import struct
import sys
import wave

from PIL import Image

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
IMAGES = os.path.join(ROOT, "assets", "images")
SOUNDS = os.path.join(ROOT, "assets", "sounds")
MAGENTA = (255, 0, 255)

# name: (width, height, keyed)
BITMAPS = {
    "TILES": (640, 480, True),
    "SELECT": (640, 530, True),
    "START": (640, 680, False),
    "OPTIONS": (640, 480, False),
    "INFO": (640, 480, False),
    "BACK1": (640, 480, False),
    "BACK2": (640, 480, False),
}

# name: sample bytes
WAVES = {
    "AUFPRALL": 2775,
    "KLICK": 8710,
    "XPLOSION": 48384,
    "JUMP": 25360,
    "CHEAT": 54500,
    "WIN": 48304,
}

problems = []


def fail(msg):
    problems.append(msg)
    print("FAIL", msg)


def check_bitmap(name, width, height, keyed):
    path = os.path.join(IMAGES, name + ".bmp")
    with open(path, "rb") as f:
        head = f.read(54)
    if head[:2] != b"BM":
        fail("%s: not a BMP" % name)
        return
    w, h, planes, bits, compression = struct.unpack("<iiHHI", head[18:34])
    if (w, abs(h)) != (width, height):
        fail("%s: %dx%d, expected %dx%d" % (name, w, abs(h), width, height))
    if bits != 8 or compression != 0:
        fail("%s: %d bits, compression %d; expected 8-bit uncompressed" % (name, bits, compression))
    img = Image.open(path)
    if img.mode != "P":
        fail("%s: mode %s, expected P" % (name, img.mode))
        return
    pal = img.getpalette()
    entries = [tuple(pal[3 * i: 3 * i + 3]) for i in range(len(pal) // 3)]
    used = set(img.getdata())
    magenta_used = [i for i in used if entries[i] == MAGENTA]
    if keyed:
        if len(magenta_used) != 1:
            fail("%s: %d used palette entries are exact magenta, expected 1" % (name, len(magenta_used)))
        rgb = img.convert("RGB")
        count = sum(1 for p in rgb.getdata() if p == MAGENTA)
        print("ok  %-8s %dx%d 8-bit, %d colours, %d transparent pixels" % (name, w, abs(h), len(used), count))
    else:
        if magenta_used:
            fail("%s: uses exact magenta but is not keyed" % name)
        print("ok  %-8s %dx%d 8-bit, %d colours" % (name, w, abs(h), len(used)))


def check_sheet():
    img = Image.open(os.path.join(IMAGES, "TILES.bmp")).convert("RGB")
    # tile faces are copied without the key, but drawn with it: no magenta inside
    for c in range(4):
        cell = img.crop((64 * c, 64, 64 * c + 64, 128))
        holes = sum(1 for p in cell.getdata() if p == MAGENTA)
        if c < 3 and holes:
            fail("TILES: face %d has %d transparent pixels" % (c, holes))
    if img.getpixel((288, 96)) == MAGENTA:
        fail("TILES: the pointer's tip is not at the cell centre")
    # the runner stands on the bottom edge of every cell
    for row in (2, 3):
        for f in range(10):
            cell = img.crop((64 * f, 64 * row, 64 * f + 64, 64 * row + 64))
            bottom = [cell.getpixel((x, 63)) for x in range(64)]
            if all(p == MAGENTA for p in bottom):
                fail("TILES: runner frame %d of row %d floats above the cell's bottom" % (f, row))
    # the overlay band of SELECT is see-through between the two symbols
    sel = Image.open(os.path.join(IMAGES, "SELECT.bmp")).convert("RGB")
    for x, y, want in ((50, 505, False), (590, 505, False), (100, 480, True), (539, 529, True), (320, 505, True),
                       (99, 505, False), (540, 505, False)):
        if (sel.getpixel((x, y)) == MAGENTA) != want:
            fail("SELECT: pixel (%d, %d) transparent=%s expected %s" % (x, y, not want, want))
    if any(p == MAGENTA for p in sel.crop((0, 0, 640, 480)).getdata()):
        fail("SELECT: the screen part must not be transparent anywhere")


def check_wave(name, length):
    path = os.path.join(SOUNDS, name + ".wav")
    with wave.open(path, "rb") as w:
        params = (w.getnchannels(), w.getsampwidth(), w.getframerate(), w.getcomptype())
        frames = w.getnframes()
        data = w.readframes(frames)
    if params != (1, 1, 22050, "NONE"):
        fail("%s: %r, expected mono 8-bit 22050 Hz PCM" % (name, params))
    if frames != length:
        fail("%s: %d sample bytes, expected %d" % (name, frames, length))
    lo, hi = min(data), max(data)
    if lo == 0 or hi == 255:
        fail("%s: clipped (%d..%d)" % (name, lo, hi))
    if abs(data[0] - 128) > 2 or abs(data[-1] - 128) > 2:
        fail("%s: does not start and end near silence" % name)
    print("ok  %-8s %d bytes, %.2f s, range %d..%d" % (name, frames, frames / 22050, lo, hi))


def main():
    for name, (w, h, keyed) in BITMAPS.items():
        check_bitmap(name, w, h, keyed)
    check_sheet()
    for name, length in WAVES.items():
        if os.path.exists(os.path.join(SOUNDS, name + ".wav")):
            check_wave(name, length)
        else:
            fail("%s.wav missing" % name)
    if problems:
        print("%d problem(s)" % len(problems))
        sys.exit(1)
    print("all assets fine")


if __name__ == "__main__":
    main()
