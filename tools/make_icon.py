#!/usr/bin/python3
"""Draw the three program icons into assets/icons/ (256x256 PNG with alpha).

    /usr/bin/python3 tools/make_icon.py

tarvel: the runner on a tile track in space. tunewick: a note over a folder. tarvel-edit: the
track seen from above as the editor shows it, a winning path over it and a pencil.
Both use the space look of the game's screens. Fixed seeds.
"""

import os
import random
import sys

from PIL import Image, ImageChops, ImageDraw

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import artlib  # noqa: E402
import figure  # noqa: E402
from artlib import lerp_colour  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "assets", "icons")
BIG = 512  # drawn at twice the size, then shrunk for smooth edges


def space_tile(seed):
    size = (BIG, BIG)
    img = artlib.vertical_gradient(size, [(0, (10, 8, 34)), (150, (24, 16, 60)), (255, (8, 8, 26))])
    rng = random.Random(seed)
    dens = artlib.fbm(size, rng, base_cell=200, octaves=5)
    img = ImageChops.add(img, artlib.colour_ramp(dens, [(0, (0, 0, 0)), (140, (30, 14, 60)),
                                                         (220, (110, 50, 150)), (255, (170, 120, 210))]))
    artlib.stars(img, rng, 260)
    return img


def rounded(img, radius=92, border=(90, 170, 255)):
    mask = Image.new("L", img.size, 0)
    ImageDraw.Draw(mask).rounded_rectangle((4, 4, BIG - 5, BIG - 5), radius=radius, fill=255)
    d = ImageDraw.Draw(img)
    d.rounded_rectangle((4, 4, BIG - 5, BIG - 5), radius=radius, outline=border, width=8)
    d.rounded_rectangle((14, 14, BIG - 15, BIG - 15), radius=radius - 10, outline=(20, 30, 80), width=3)
    out = img.convert("RGBA")
    out.putalpha(mask)
    return out.resize((256, 256), Image.Resampling.LANCZOS)


def make_tarvel():
    img = space_tile(11)
    # horizon glow behind the far end of the track
    img = ImageChops.add(img, artlib.radial_glow(img.size, (256, 200), 260, (40, 120, 220), falloff=2.0,
                                                 squash=0.35))
    lanes = ["", "", "nngnnbnnnnrnnnnn", "nnnnnnnnnnnnnnnn", "gnnnbnnnrnnnonnn", "", ""]
    artlib.draw_track(img, random.Random(12), lanes, cam=(0.0, 2.6, -1.0), focal=330.0, centre=(256, 200),
                      z0=0.6, rows=16)
    runner, mask = figure.render_frame(4, True, ss=8, size=280)
    img.paste(runner, (116, 196), mask)
    return rounded(img)


def make_tunewick():
    img = space_tile(21)
    img = ImageChops.add(img, artlib.radial_glow(img.size, (256, 190), 230, (60, 90, 200), falloff=1.8))
    d = ImageDraw.Draw(img)
    # folder: back with its tab, then the front panel leaning forward
    amber, amber_dark = (250, 196, 70), (196, 128, 30)
    d.rounded_rectangle((86, 250, 426, 446), radius=18, fill=amber_dark, outline=(40, 24, 10), width=5)
    d.rounded_rectangle((86, 226, 230, 280), radius=16, fill=amber_dark, outline=(40, 24, 10), width=5)
    front = [(70, 300), (442, 300), (424, 448), (88, 448)]
    d.polygon(front, fill=amber)
    d.line(front + [front[0]], fill=(40, 24, 10), width=5, joint="curve")
    for y in range(306, 442):
        t = (y - 306) / 136
        d.line((74 + 17 * t + 4, y, 438 - 17 * t - 4, y), fill=lerp_colour((255, 220, 120), amber_dark, t * 0.7))
    # note: a glowing pair of beamed quavers over the folder
    note = artlib.font("DejaVuSans.ttf", 300)
    img = artlib.glow_text(img, (262, 196), "\u266b", note, fill=(255, 255, 255), glow=(80, 190, 255), radius=12,
                           anchor="mm", stroke=6, stroke_fill=(12, 20, 60), glow_strength=2)
    img = artlib.gradient_text(img, (262, 196), "\u266b", note, (255, 255, 255), (110, 200, 255), anchor="mm")
    return rounded(img)


def make_tarvel_edit():
    img = space_tile(31)
    d = ImageDraw.Draw(img)
    # the map: five lanes of tiles from above, the start at the bottom
    colours = {"n": (143, 184, 154), "g": (62, 224, 74), "b": (58, 100, 240), "r": (232, 50, 46),
               "3": (120, 60, 126), "o": (16, 20, 24)}
    rows = ["nn.nn", "n3.nn", "nnnnn", "rn.bn", "nn.nn", "gnnnn", "nnn.n"]
    cell, left, top = 64, 96, 60
    for r, row in enumerate(rows):
        for k, ch in enumerate(row):
            if ch == ".":
                continue
            x0, y0 = left + k * cell, top + r * cell
            d.rounded_rectangle((x0 + 3, y0 + 3, x0 + cell - 3, y0 + cell - 3), radius=6, fill=colours[ch],
                                outline=(20, 24, 50), width=2)
            if ch == "3":
                d.text((x0 + cell / 2, y0 + cell / 2), "3", font=artlib.font("DejaVuSans-Bold.ttf", 40),
                       fill=(255, 255, 255), anchor="mm")
    # the winning path, bottom to top
    centre = lambda k, r: (left + k * cell + cell // 2, top + r * cell + cell // 2)
    path = [centre(2, 6), centre(1, 5), centre(1, 4), centre(1, 3), centre(2, 2), centre(3, 1), centre(3, 0)]
    d.line(path, fill=(255, 230, 60), width=14, joint="curve")
    for p in (path[0], path[-1]):
        d.ellipse((p[0] - 12, p[1] - 12, p[0] + 12, p[1] + 12), fill=(255, 230, 60))
    # the pencil, lying across the lower right corner
    tip, end, width = (300, 330), (450, 470), 34
    ux, uy = (end[0] - tip[0]), (end[1] - tip[1])
    length = (ux * ux + uy * uy) ** 0.5
    nx, ny = -uy / length * width / 2, ux / length * width / 2
    wood = (tip[0] + ux * 0.18, tip[1] + uy * 0.18)
    d.polygon([tip, (wood[0] + nx, wood[1] + ny), (wood[0] - nx, wood[1] - ny)], fill=(240, 210, 160),
              outline=(40, 24, 10))
    d.polygon([(wood[0] + nx, wood[1] + ny), (end[0] + nx, end[1] + ny), (end[0] - nx, end[1] - ny),
               (wood[0] - nx, wood[1] - ny)], fill=(250, 196, 70), outline=(40, 24, 10))
    d.line([tip, (tip[0] + ux * 0.07, tip[1] + uy * 0.07)], fill=(30, 30, 30), width=10)
    return rounded(img)


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, make in (("tarvel", make_tarvel), ("tunewick", make_tunewick),
                       ("tarvel-edit", make_tarvel_edit)):
        img = make()
        img.save(os.path.join(OUT, name + ".png"), optimize=True)
        print("wrote", name)


if __name__ == "__main__":
    main()
