#!/usr/bin/python3
"""Draw every bitmap of the game into assets/images/.

The pictures that carry words come twice: in German (START.bmp) and in English
(START_EN.bmp, same size and look), which the game shows when it speaks English.

    /usr/bin/python3 tools/make_images.py [--preview DIR]

Needs python3-pil and the DejaVu fonts. Fixed seeds: every run writes the same
files. With --preview, PNG copies (the sheet enlarged) go to DIR as well.
"""

import math
import os
import random
import sys

from PIL import Image, ImageChops, ImageDraw

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import artlib  # noqa: E402
import figure  # noqa: E402
from artlib import MAGENTA, clamp, lerp, lerp_colour  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "assets", "images")

# The vanishing point of the track in a run: the camera looks straight ahead,
# so the horizon runs through the middle of the screen.
HORIZON = 236


# ---------------------------------------------------------------------------
# Sprite sheet


def explosion_frame(f, rng, noise):
    """A fireball that flares up, grows and breaks into smoke over frames 1 to 9."""
    img = Image.new("RGB", (64, 64), MAGENTA)
    px = img.load()
    if f == 0:
        for y in range(28, 37):
            for x in range(28, 37):
                if (x - 32) ** 2 + (y - 32) ** 2 <= 12:
                    px[x, y] = (255, 250, 220)
        return img
    t = (f - 1) / 8.0  # 0 at the flash, 1 at the last wisp
    cx, cy = 32.0, 38.0 - 8.0 * t
    radius = 10.0 + 20.0 * (1 - (1 - t) ** 1.8)
    heat_scale = 1.3 - 1.15 * t ** 0.8
    fade = 0.62 * t ** 1.5  # the cooling cloud tears open into wisps
    nw, nh = noise.size
    ramp = [
        (0.00, (64, 58, 64)), (0.18, (98, 70, 62)), (0.32, (168, 54, 26)), (0.48, (226, 96, 26)),
        (0.64, (250, 158, 40)), (0.80, (255, 222, 96)), (1.00, (255, 252, 224)),
    ]

    def heat_colour(h):
        h = max(0.0, min(1.0, h))
        for (p0, c0), (p1, c1) in zip(ramp, ramp[1:]):
            if h <= p1:
                return lerp_colour(c0, c1, (h - p0) / (p1 - p0))
        return ramp[-1][1]

    ang = 0.4 * f
    ca, sa = math.cos(ang), math.sin(ang)
    for y in range(64):
        for x in range(64):
            dx, dy = x + 0.5 - cx, (y + 0.5 - cy) * 1.08
            d = math.hypot(dx, dy) / radius
            # noise sampled in a frame that swells with the ball, so the lumps grow with it
            u = (dx * ca - dy * sa) / radius * 38 + nw / 2 + 9 * f
            v = (dx * sa + dy * ca) / radius * 38 + nh / 2 - 5 * f
            n = noise.getpixel((int(u) % nw, int(v) % nh)) / 255.0
            n2 = noise.getpixel((int(u * 2.1 + 31) % nw, int(v * 2.1 + 17) % nh)) / 255.0
            body = 1.0 - d + 0.42 * (n - 0.5) + 0.22 * (n2 - 0.5)
            if body <= 0.02:
                continue
            if n2 + 0.35 * (1.0 - d) < fade + 0.15 * t:
                continue
            heat = body * heat_scale + 0.25 * (n2 - 0.5)
            px[x, y] = heat_colour(heat)
    # sparks flying out in the first frames
    d = ImageDraw.Draw(img)
    sparks = random.Random(700 + f)
    if f <= 5:
        for k in range(14):
            a = sparks.uniform(0, 2 * math.pi)
            r = radius * (1.05 + 0.5 * sparks.random()) + 3 * f
            x = cx + r * math.cos(a)
            y = cy + r * math.sin(a) * 0.9
            if 1 <= x < 63 and 1 <= y < 63:
                c = (255, 236, 150) if sparks.random() < 0.6 else (255, 170, 60)
                d.point((x, y), fill=c)
                if f <= 3:
                    d.point((x - math.cos(a), y - math.sin(a)), fill=(230, 110, 30))
    return img


def top_face():
    """The floor tile: nearly white, so the material tint decides its colour."""
    rng = random.Random(11)
    img = Image.new("RGB", (64, 64))
    px = img.load()
    for y in range(64):
        for x in range(64):
            v = 242 + rng.randint(-4, 4)
            # four plates with faint seams and a brushed grain
            if x in (31, 32) or y in (31, 32):
                v = 214 if (x == 31 or y == 31) else 250
            v += int(3 * math.sin((x + y * 0.3) * 0.9))
            # bevel: lit from the far left, darker towards the near right
            if x <= 1 or y <= 1:
                v = 255
            if x >= 62 or y >= 62:
                v = 188
            if x == 0 or y == 0 or x == 63 or y == 63:
                v = 150
            px[x, y] = (clamp(v), clamp(v), clamp(v + 2))
    d = ImageDraw.Draw(img)
    for cx, cy in ((8, 8), (55, 8), (8, 55), (55, 55), (24, 24), (39, 24), (24, 39), (39, 39)):
        d.point((cx, cy), fill=(196, 196, 200))
        d.point((cx - 1, cy - 1), fill=(255, 255, 255))
    return img


def side_face():
    """The sides of the slabs and blocks: light panels with a lit top rim."""
    rng = random.Random(12)
    img = Image.new("RGB", (64, 64))
    px = img.load()
    for y in range(64):
        for x in range(64):
            v = 232 - int(28 * y / 63) + rng.randint(-3, 3)
            if y in (21, 42):
                v -= 34
            elif y in (22, 43):
                v += 12
            if x in (31, 32) and not (y in (21, 22, 42, 43)):
                v = v - 22 if x == 31 else v + 8
            if y <= 2:
                v = 255
            if y >= 61:
                v = 150
            if x == 0 or x == 63:
                v = 140
            if y == 0:
                v = 180
            px[x, y] = (clamp(v), clamp(v), clamp(v + 3))
    d = ImageDraw.Draw(img)
    for x in (6, 25, 38, 57):
        for y in (11, 32, 53):
            d.point((x, y), fill=(170, 170, 176))
            d.point((x, y - 1), fill=(255, 255, 255))
    return img


def plain_face():
    """A spare face in the sheet's style: a light crate with a diagonal brace."""
    img = side_face()
    d = ImageDraw.Draw(img)
    d.rectangle((5, 5, 58, 58), outline=(160, 160, 168))
    d.line((6, 57, 57, 6), fill=(186, 186, 194), width=4)
    d.line((7, 58, 58, 7), fill=(150, 150, 158), width=1)
    return img


BAYER4 = [[0, 8, 2, 10], [12, 4, 14, 6], [3, 11, 1, 9], [15, 7, 13, 5]]


def shadow_ring():
    """A dark ring that marks where the runner will land; soft edges by ordered dither."""
    img = Image.new("RGB", (64, 64), MAGENTA)
    px = img.load()
    inner, outer, soft = 9.0, 15.5, 1.6
    mid = (inner + outer) / 2
    for y in range(64):
        for x in range(64):
            r = math.hypot(x + 0.5 - 32, y + 0.5 - 32)
            if r < inner - soft or r > outer + soft:
                continue
            edge = min((r - (inner - soft)) / (2 * soft), ((outer + soft) - r) / (2 * soft))
            cover = max(0.0, min(1.0, edge))
            if cover * 16 <= BAYER4[y % 4][x % 4]:
                continue
            depth = 1.0 - abs(r - mid) / (outer - inner + 2 * soft) * 2
            v = int(lerp(70, 28, max(0.0, depth)))
            px[x, y] = (v, v, v + 18)
    return img


def pointer():
    """An arrow whose tip is the cell centre, since the sprite is drawn centred on the pointer."""
    img = Image.new("RGB", (64, 64), MAGENTA)
    d = ImageDraw.Draw(img)
    shape = [(0, 0), (0, 19), (5, 14), (9, 23), (13, 21), (9, 13), (15, 13)]
    pts = [(32 + x, 32 + y) for x, y in shape]
    # a drop shadow first, then the outlined arrow
    d.polygon([(x + 2, y + 2) for x, y in pts], fill=(30, 26, 50))
    d.polygon(pts, fill=(255, 255, 255), outline=(10, 10, 20))
    for y in range(34, 52):
        for x in range(33, 47):
            if img.getpixel((x, y)) == (255, 255, 255):
                t = (y - 34) / 18.0
                img.putpixel((x, y), lerp_colour((255, 255, 255), (150, 225, 255), t))
    d.polygon(pts, outline=(10, 10, 20))
    return img


# The colour aid's marks, as the run draws them on a tile's top seen from above: x from -1
# (left) to 1, z from 0 (front, at the bottom of the cell) to 2. Each stroke runs from a front
# point to a back one, half_width to each side (or is a bar across, given by its corners).
def slanted(x0, z0, x1, z1, half_width):
    return [(x0 - half_width, z0), (x1 - half_width, z1), (x1 + half_width, z1), (x0 + half_width, z0)]


MARKS = [
    # deadly: an X
    [slanted(-0.65, 0.2, 0.65, 1.8, 0.2), slanted(0.65, 0.2, -0.65, 1.8, 0.2)],
    # fast: a chevron pointing ahead
    [slanted(-0.65, 0.2, 0, 1.8, 0.2), slanted(0.65, 0.2, 0, 1.8, 0.2)],
    # slow: a bar across
    [[(-0.7, 0.6), (-0.7, 1.4), (0.7, 1.4), (0.7, 0.6)]],
    # slippery: one stroke from front left to back right
    [slanted(-0.65, 0.2, 0.65, 1.8, 0.22)],
]


def mark_sprite(strokes):
    """A mark in white with a black rim on magenta, drawn large and shrunk, 64 x 64."""
    ss = 4
    size = 64 * ss
    img = Image.new("RGB", (size, size), MAGENTA)
    d = ImageDraw.Draw(img)

    def cell(p):
        return ((p[0] + 1) / 2 * size, size - p[1] / 2 * size)

    for stroke in strokes:
        pts = [cell(p) for p in stroke]
        d.line(pts + [pts[0]], fill=(0, 0, 0), width=6 * ss, joint="curve")
    for stroke in strokes:
        d.polygon([cell(p) for p in stroke], fill=(240, 240, 240))
    return img.resize((64, 64), Image.Resampling.NEAREST)


def make_tiles():
    sheet = Image.new("RGB", (640, 480), MAGENTA)
    noise = artlib.fbm((128, 128), random.Random(5), base_cell=32, octaves=4)
    rng = random.Random(6)
    for f in range(10):
        sheet.paste(explosion_frame(f, rng, noise), (64 * f, 0))
    sheet.paste(plain_face(), (0, 64))
    sheet.paste(side_face(), (64, 64))
    sheet.paste(top_face(), (128, 64))
    sheet.paste(shadow_ring(), (192, 64))
    sheet.paste(pointer(), (256, 64))
    for i, strokes in enumerate(MARKS):
        sheet.paste(mark_sprite(strokes), (320 + 64 * i, 64))
    for row, run in ((2, False), (3, True)):
        for f in range(10):
            img, mask = figure.render_frame(f, run)
            sheet.paste(img, (64 * f, 64 * row), mask)
    return sheet


# ---------------------------------------------------------------------------
# Space backgrounds


def nebula(size, seed, stops, cell=220, strength=1.0, mask_cell=260, mask_bias=0.0):
    """Coloured clouds: a fractal density mapped through a ramp, thinned by a second noise."""
    rng = random.Random(seed)
    dens = artlib.fbm(size, rng, base_cell=cell, octaves=6, gain=0.55)
    mask = artlib.fbm(size, rng, base_cell=mask_cell, octaves=3)
    mask = mask.point(lambda v: clamp(int((v / 255.0 - 0.45 + mask_bias) * 2.6 * 255)))
    dens = ImageChops.multiply(dens, mask)
    dens = dens.point(lambda v: clamp(int(255 * (v / 255.0) ** 1.35 * strength)))
    return artlib.colour_ramp(dens, stops)


def starfield(img, seed, count, avoid=None):
    artlib.stars(img, random.Random(seed), count, avoid=avoid)
    return img


def planet_limb(img, seed):
    """The night side of a huge planet below the track, its rim glowing at the horizon."""
    w, h = img.size
    rng = random.Random(seed)
    big_r = 2600.0
    cx, cy = 300.0, HORIZON + big_r
    clouds = artlib.fbm((w, h), rng, base_cell=90, octaves=5)
    cloud_px = clouds.load()
    px = img.load()
    glow = Image.new("RGB", (w, h))
    gpx = glow.load()
    for y in range(h):
        for x in range(w):
            r = math.hypot(x - cx, y - cy)
            alt = big_r - r  # > 0 inside the planet, the depth below its rim
            if alt > 0:
                depth = min(1.0, alt / 240.0)
                c = cloud_px[x, y] / 255.0
                band = 0.5 + 0.5 * math.sin(y * 0.09 + c * 3.0)
                base = lerp_colour((18, 40, 78), (4, 8, 22), depth ** 0.6)
                v = 0.6 + 0.5 * c * band
                col = tuple(clamp(int(ch * v)) for ch in base)
                # lit rim: day side far away shows as a thin bright crescent
                rim = max(0.0, 1.0 - alt / 7.0)
                col = lerp_colour(col, (120, 200, 255), rim * 0.85)
                px[x, y] = col
            else:
                a = -alt
                g = math.exp(-a / 9.0) * 0.9 + math.exp(-a / 38.0) * 0.35
                gpx[x, y] = (clamp(int(40 * g)), clamp(int(150 * g)), clamp(int(255 * g)))
    img = ImageChops.add(img, glow)
    # a few city lights on the night side
    d = ImageDraw.Draw(img)
    for _ in range(40):
        tx, ty = rng.randrange(w), rng.randrange(HORIZON + 20, h)
        for _ in range(rng.randrange(3, 12)):
            x = int(tx + rng.gauss(0, 6))
            y = int(ty + rng.gauss(0, 2.5))
            if 0 <= x < w and 0 <= y < h and math.hypot(x - cx, y - cy) < big_r - 8:
                d.point((x, y), fill=(200, 150, 80) if rng.random() < 0.7 else (240, 200, 130))
    return img


def make_back1():
    size = (640, 480)
    img = artlib.vertical_gradient(size, [(0, (6, 6, 22)), (120, (14, 12, 40)), (200, (24, 20, 60)),
                                          (255, (10, 10, 28))])
    neb = nebula(size, 101, [(0, (0, 0, 0)), (90, (40, 16, 70)), (170, (92, 40, 130)),
                             (230, (150, 90, 190)), (255, (210, 170, 230))], cell=240)
    img = ImageChops.add(img, neb)
    neb2 = nebula(size, 102, [(0, (0, 0, 0)), (120, (10, 40, 80)), (255, (60, 140, 200))],
                  cell=180, strength=0.8, mask_bias=-0.05)
    img = ImageChops.add(img, neb2)
    img = starfield(img, 103, 900)
    img = ImageChops.add(img, artlib.radial_glow(size, (470, 110), 150, (70, 40, 110), falloff=2.2))
    img = planet_limb(img, 104)
    return img


def ringed_planet(img, centre, radius, seed):
    w, h = img.size
    rng = random.Random(seed)
    bands = [rng.uniform(0, 6.28) for _ in range(3)]
    ring_tilt = 0.28
    px = img.load()
    cx, cy = centre

    def ring_colour(rr):
        k = (rr - 1.35) / (2.25 - 1.35)
        if k < 0 or k > 1:
            return None
        dens = 0.55 + 0.45 * math.sin(k * 23.0) * math.sin(k * 7.0 + 1.0)
        if 0.55 < k < 0.6:
            return None  # the gap between the rings
        return lerp_colour((70, 60, 60), (200, 170, 130), dens), 0.55 + 0.3 * dens

    for y in range(max(0, int(cy - radius * 2.4)), min(h, int(cy + radius * 2.4))):
        for x in range(max(0, int(cx - radius * 2.4)), min(w, int(cx + radius * 2.4))):
            dx, dy = (x - cx) / radius, (y - cy) / radius
            # ring plane, tilted: undo the squash to get the ring radius
            rx, ry = dx * 0.94 + dy * 0.34, (-dx * 0.34 + dy * 0.94) / ring_tilt
            rr = math.hypot(rx, ry)
            d2 = dx * dx + dy * dy
            in_front = ry > 0
            ring = ring_colour(rr)
            if d2 < 1.0 and not (ring and in_front):
                nz = math.sqrt(1.0 - d2)
                light = max(0.0, -0.55 * dx - 0.35 * dy + 0.75 * nz)
                lat = dy + 0.1 * dx
                b = sum(math.sin(lat * (9 + 4 * i) + bands[i]) for i in range(3)) / 3
                base = lerp_colour((150, 96, 60), (220, 176, 120), 0.5 + 0.5 * b)
                # the ring throws a thin shadow band across the disc
                if abs(ry * ring_tilt + 0.12) < 0.05:
                    light *= 0.45
                v = 0.08 + 0.8 * light ** 1.2
                px[x, y] = tuple(clamp(int(c * v)) for c in base)
            elif ring:
                col, a = ring
                if d2 < 1.0 and not in_front:
                    continue
                lit = 0.35 if (not in_front and d2 < 1.25 and dx > 0) else 0.8
                old = px[x, y]
                px[x, y] = tuple(clamp(int(o * (1 - a) + c * a * lit)) for o, c in zip(old, col))
    return img


def make_back2():
    size = (640, 480)
    img = artlib.vertical_gradient(size, [(0, (4, 14, 20)), (110, (8, 26, 34)), (180, (30, 34, 40)),
                                          (200, (70, 42, 30)), (230, (24, 14, 20)), (255, (6, 6, 12))])
    neb = nebula(size, 201, [(0, (0, 0, 0)), (80, (8, 50, 50)), (160, (20, 110, 100)),
                             (230, (90, 190, 160)), (255, (190, 240, 210))], cell=200)
    img = ImageChops.add(img, neb)
    dust = nebula(size, 202, [(0, (0, 0, 0)), (120, (70, 30, 10)), (220, (160, 80, 30)),
                              (255, (230, 160, 90))], cell=150, strength=0.9)
    hz = int(HORIZON / 480 * 255)
    # the warm dust gathers in a band along the horizon
    band = artlib.vertical_gradient(size, [(0, (0, 0, 0)), (hz - 40, (30, 30, 30)), (hz, (255, 255, 255)),
                                           (hz + 30, (60, 60, 60)), (255, (20, 20, 20))])
    img = ImageChops.add(img, ImageChops.multiply(dust, band))
    img = starfield(img, 203, 1100)
    # a distant sun low on the horizon, off to the side of the track
    img = ImageChops.add(img, artlib.radial_glow(size, (548, HORIZON - 4), 240, (110, 60, 24),
                                                 falloff=2.2, squash=0.4))
    img = ImageChops.add(img, artlib.radial_glow(size, (548, HORIZON - 4), 46, (255, 190, 120), falloff=2.2))
    # a dark lane of dust right along the horizon keeps the far end of the track readable
    lane = artlib.vertical_gradient(size, [(0, (255, 255, 255)), (hz - 6, (255, 255, 255)), (hz + 4, (110, 110, 120)),
                                           (hz + 40, (150, 150, 165)), (255, (120, 120, 140))])
    img = ImageChops.multiply(img, lane)
    d = ImageDraw.Draw(img)
    d.ellipse((543, HORIZON - 10, 553, HORIZON), fill=(255, 244, 214))
    img = ringed_planet(img, (120, 120), 62, 204)
    return img


# ---------------------------------------------------------------------------
# The four screens share one look: deep space, a glowing title, dark glass bands.

TITLE = "Tarvel"
LABEL = (206, 220, 244)
LABEL_HOT = (255, 232, 130)
GLOW_HOT = (255, 140, 30)
LINE = (96, 150, 230)
LINE_HOT = (150, 230, 255)


def backdrop(seed, limb_y=440):
    """Space with violet and blue clouds and a planet rim low on the screen."""
    size = (640, 480)
    img = artlib.vertical_gradient(size, [(0, (6, 6, 22)), (140, (16, 12, 44)), (255, (10, 10, 30))])
    img = ImageChops.add(img, nebula(size, seed, [(0, (0, 0, 0)), (90, (40, 16, 70)), (170, (88, 38, 126)),
                                                  (230, (140, 84, 180)), (255, (196, 160, 220))], cell=230))
    img = ImageChops.add(img, nebula(size, seed + 1, [(0, (0, 0, 0)), (120, (10, 40, 80)), (255, (56, 130, 190))],
                                     cell=170, strength=0.8, mask_bias=-0.05))
    img = starfield(img, seed + 2, 800)
    rim = Image.new("RGB", size)
    px = rim.load()
    big_r = 2200.0
    cx, cy = 320.0, limb_y + big_r
    base = img.load()
    for y in range(size[1]):
        for x in range(size[0]):
            alt = big_r - math.hypot(x - cx, y - cy)
            if alt > 0:
                depth = min(1.0, alt / 120.0)
                base[x, y] = lerp_colour((40, 90, 150), (4, 8, 22), depth ** 0.4)
            else:
                g = math.exp(alt / 8.0) * 0.8 + math.exp(alt / 34.0) * 0.3
                px[x, y] = (clamp(int(40 * g)), clamp(int(140 * g)), clamp(int(255 * g)))
    return ImageChops.add(img, rim)


def title(img, cx, cy, size):
    fnt = artlib.font("DejaVuSans-BoldOblique.ttf", size)
    # speed streaks trailing to the left of the word
    d = ImageDraw.Draw(img)
    w, h, _ = artlib.text_size(d, TITLE, fnt)
    streaks = Image.new("RGB", img.size)
    sd = ImageDraw.Draw(streaks)
    rng = random.Random(size)
    for i in range(7):
        y = cy - h * 0.32 + i * h * 0.11
        length = rng.uniform(0.25, 0.55) * w
        x1 = cx - w / 2 - 6 - rng.uniform(0, 12)
        for k in range(int(length)):
            t = k / length
            sd.point((x1 - k, y), fill=lerp_colour((90, 200, 255), (0, 0, 0), t))
    img = ImageChops.add(img, streaks)
    img = artlib.glow_text(img, (cx, cy), TITLE, fnt, fill=(255, 255, 255), glow=(40, 150, 255),
                           radius=max(4, size // 10), anchor="mm", stroke=max(2, size // 24),
                           stroke_fill=(10, 14, 40), glow_strength=2)
    return artlib.gradient_text(img, (cx, cy), TITLE, fnt, (255, 255, 255), (90, 190, 255), anchor="mm")


def tile_colours_bar(img, cx, y, cell=18):
    """A short row of floor tiles in the game's colours under the title."""
    face = top_face().resize((cell, cell), Image.Resampling.BOX)
    tints = [(0.6, 1, 0.6), (0, 1, 0), (0, 0, 1), (1, 0, 0), (0.6, 0.1, 0.6), (0.1, 1, 1), (0.2, 0.2, 0.2),
             (0.95, 0.15, 0.95), (0, 0.6, 0)]
    x0 = cx - len(tints) * (cell + 4) // 2
    for i, t in enumerate(tints):
        tile = face.point([int(v * t[ch]) for ch in range(3) for v in range(256)])
        img.paste(tile, (x0 + i * (cell + 4), y))
    return img


def glass(img, box, hot):
    """A dark glass strip across the screen; the hot one glows from the middle."""
    x0, y0, x1, y1 = box
    region = img.crop(box)
    w, h = region.size
    if hot:
        tint = Image.new("RGB", (w, h))
        px = tint.load()
        for x in range(w):
            k = 1.0 - abs((x0 + x) - 320) / 340.0
            for y in range(h):
                v = 1.0 - abs(y - h / 2) / (h / 2) * 0.5
                px[x, y] = (int(20 + 30 * k * v), int(60 + 90 * k * v), int(110 + 110 * k * v))
        region = Image.blend(region, tint, 0.78)
    else:
        region = Image.blend(region, Image.new("RGB", (w, h), (8, 12, 34)), 0.62)
    img.paste(region, (x0, y0))
    d = ImageDraw.Draw(img)
    d.line((x0, y0, x1 - 1, y0), fill=LINE_HOT if hot else LINE)
    d.line((x0, y1 - 1, x1 - 1, y1 - 1), fill=(70, 130, 200) if hot else (26, 40, 84))
    return img


def band(img, y0, label, hot, size=30):
    img = glass(img, (0, y0, 640, y0 + 50), hot)
    fnt = artlib.sans_bold(size)
    cy = y0 + 25
    if hot:
        img = artlib.glow_text(img, (320, cy), label, fnt, fill=LABEL_HOT, glow=GLOW_HOT, radius=5,
                               anchor="mm", glow_strength=1)
        d = ImageDraw.Draw(img)
        tw = artlib.text_size(d, label, fnt)[0]
        for side in (-1, 1):
            x = 320 + side * (tw / 2 + 26)
            pts = [(x + side * 8, cy - 9), (x - side * 4, cy), (x + side * 8, cy + 9)]
            d.polygon(pts, fill=LABEL_HOT)
    else:
        d = ImageDraw.Draw(img)
        d.text((322, cy + 2), label, font=fnt, fill=(0, 0, 10), anchor="mm")
        d.text((320, cy), label, font=fnt, fill=LABEL, anchor="mm")
    return img


# The words on the pictures, German and English; W is the set being drawn.
GERMAN = {
    "menu": ["START", "OPTIONEN", "ENDE", "INFO"],
    "choose": "Level wählen",
    "select_help": ["Pfeile oder Klick auf die Symbole: blättern",
                    "Enter oder Klick auf den Namen: spielen    R: Bestfahrt ansehen",
                    "F1: Lösung ansehen    F2: gegen die Lösung fahren    Esc: zurück"],
    "mode": "Grafikmodus:",
    "cancel": "Abbrechen",
    "story": ["Der Schultag ist vorbei! Jetzt musst du nur noch über den Schulhof nach",
              "Hause kommen, ohne dir die Zehen anzustoßen. Wo es nötig ist, springst du."],
    "floor": "Der Boden",
    "floors": [("Grüner Boden:", "schnell"), ("Blauer Boden:", "langsam"),
               ("Schwarzer Boden:", "ölig und rutschig"), ("Roter Boden:", "tödlich")],
    "slant": "Schräge Bodenteile lassen dich leicht abdriften.",
    "holes": "Vorsicht: Im Boden sind Löcher!",
    "keys": "Die Tasten",
    "key_rows": [(["\u2190", "\u2192"], "nach links / rechts lenken"),
                 (["\u2191", "\u2193"], "beschleunigen / bremsen"),
                 (["Leertaste"], "springen"),
                 (["Pos1", "Ende"], "Konsole öffnen / schließen"),
                 (["Esc"], "Level abbrechen")],
    "go_on": "Weiter mit Klick, Leertaste oder Esc",
}
ENGLISH = {
    "menu": ["START", "OPTIONS", "QUIT", "INFO"],
    "choose": "Choose a level",
    "select_help": ["Arrows or click on the symbols: browse",
                    "Enter or click on the name: play    R: watch your best run",
                    "F1: watch the solution    F2: race the solution    Esc: back"],
    "mode": "Display mode:",
    "cancel": "Cancel",
    "story": ["School is out! Now all you have to do is get home across the schoolyard",
              "without stubbing your toes. Where you have to, you jump."],
    "floor": "The floor",
    "floors": [("Green floor:", "fast"), ("Blue floor:", "slow"),
               ("Black floor:", "oily and slippery"), ("Red floor:", "deadly")],
    "slant": "Slanted floor parts make you drift a little.",
    "holes": "Watch out: there are holes in the floor!",
    "keys": "The keys",
    "key_rows": [(["\u2190", "\u2192"], "steer left / right"),
                 (["\u2191", "\u2193"], "speed up / brake"),
                 (["Space"], "jump"),
                 (["Home", "End"], "open / close the console"),
                 (["Esc"], "leave the level")],
    "go_on": "Go on with a click, Space or Esc",
}
W = GERMAN
MENU_Y = [200, 250, 300, 400]


def menu():
    return list(zip(W["menu"], MENU_Y))


def start_screen(hot_label=None):
    img = backdrop(301)
    img = title(img, 320, 92, 104)
    img = tile_colours_bar(img, 320, 158)
    for label, y in menu():
        img = band(img, y, label, label == hot_label)
    return img


def make_start():
    """640x680: the screen, then the four highlighted bands, 50 rows each, in menu order."""
    out = Image.new("RGB", (640, 680))
    out.paste(start_screen(), (0, 0))
    for i, (label, y) in enumerate(menu()):
        hot = start_screen(label)
        out.paste(hot.crop((0, y, 640, y + 50)), (0, 480 + 50 * i))
    return out


def arrow_plate(img, x0, pointing):
    """The stepping symbol at one end of the name band."""
    d = ImageDraw.Draw(img)
    d.rectangle((x0 + 6, 204, x0 + 93, 245), outline=LINE)
    cx, cy = x0 + 50, 225
    for k, shade in ((0, (60, 170, 255)), (1, (170, 230, 255))):
        off = (k * 16 - 8) * pointing
        pts = [(cx + off + 10 * pointing, cy), (cx + off - 8 * pointing, cy - 14), (cx + off - 8 * pointing, cy + 14)]
        d.polygon(pts, fill=shade, outline=(10, 20, 50))
    return img


def select_screen():
    img = backdrop(401)
    img = title(img, 320, 66, 76)
    d = ImageDraw.Draw(img)
    d.text((320, 150), W["choose"], font=artlib.sans_bold(24), fill=LABEL, anchor="mm")
    img = glass(img, (0, 200, 640, 250), False)
    # the name slot: a dark display for the red level names
    d = ImageDraw.Draw(img)
    d.rectangle((100, 203, 539, 246), fill=(10, 6, 14))
    d.line((100, 203, 539, 203), fill=(40, 30, 50))
    d.line((100, 246, 539, 246), fill=(60, 70, 110))
    for y in range(205, 246, 3):
        d.line((101, y, 538, y), fill=(16, 10, 20))
    img = arrow_plate(img, 0, -1)
    img = arrow_plate(img, 540, 1)
    fnt = artlib.sans(15)
    d = ImageDraw.Draw(img)
    for line, y in zip(W["select_help"], (282, 304, 326)):
        d.text((320, y), line, font=fnt, fill=LABEL, anchor="mm")
    return img


def make_select():
    """640x530: the screen, then the name band again with its middle see-through."""
    screen = select_screen()
    out = Image.new("RGB", (640, 530))
    out.paste(screen, (0, 0))
    strip = screen.crop((0, 200, 640, 250))
    ImageDraw.Draw(strip).rectangle((100, 0, 539, 49), fill=MAGENTA)
    out.paste(strip, (0, 480))
    return out


def make_options():
    img = backdrop(501, limb_y=470)
    img = title(img, 320, 54, 72)
    d = ImageDraw.Draw(img)
    d.text((12, 128), W["mode"], font=artlib.sans_bold(20), fill=LABEL, anchor="lm")
    # list box with a scroll bar on the right
    d.rectangle((7, 147, 630, 402), fill=(40, 60, 110))
    d.rectangle((8, 148, 629, 401), fill=(150, 160, 180))
    d.rectangle((9, 149, 628, 400), fill=(255, 255, 255))
    d.rectangle((612, 166, 628, 384), fill=(214, 218, 226))
    d.rectangle((613, 168, 627, 208), fill=(170, 178, 196), outline=(120, 128, 150))
    for box, up in (((612, 150, 628, 166), True), ((612, 384, 628, 400), False)):
        x0, y0, x1, y1 = box
        d.rectangle(box, fill=(190, 196, 210), outline=(110, 118, 140))
        d.line((x0 + 1, y0 + 1, x1 - 1, y0 + 1), fill=(240, 242, 248))
        d.line((x0 + 1, y0 + 1, x0 + 1, y1 - 1), fill=(240, 242, 248))
        cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
        if up:
            pts = [(cx, cy - 4), (cx - 5, cy + 3), (cx + 5, cy + 3)]
        else:
            pts = [(cx, cy + 4), (cx - 5, cy - 3), (cx + 5, cy - 3)]
        d.polygon(pts, fill=(30, 40, 70))
    # cancel button
    btn = (230, 430, 440, 470)
    img = glass(img, btn, False)
    d = ImageDraw.Draw(img)
    d.rounded_rectangle(btn, radius=8, outline=LINE, width=2)
    d.text((336, 452), W["cancel"], font=artlib.sans_bold(22), fill=(0, 0, 10), anchor="mm")
    d.text((335, 450), W["cancel"], font=artlib.sans_bold(22), fill=LABEL, anchor="mm")
    return img


def tinted_tile(tint, cell, slant=0):
    face = top_face().resize((cell, cell), Image.Resampling.BOX)
    face = face.point([int(v * tint[ch]) for ch in range(3) for v in range(256)])
    if slant:
        # a floor part tipped sideways: shown sheared
        face = face.transform((cell + abs(slant), cell), Image.Transform.AFFINE,
                              (1, slant / cell if slant > 0 else slant / cell, -slant if slant > 0 else 0, 0, 1, 0),
                              resample=Image.Resampling.NEAREST, fillcolor=MAGENTA)
    return face


def paste_keyed(img, sprite, xy):
    m = Image.new("L", sprite.size, 255)
    px, mp = sprite.load(), m.load()
    for y in range(sprite.height):
        for x in range(sprite.width):
            if px[x, y] == MAGENTA:
                mp[x, y] = 0
    img.paste(sprite, xy, m)


def keycap(d, x, y, text, fnt, min_w=28):
    w = max(min_w, int(d.textlength(text, font=fnt)) + 14)
    d.rounded_rectangle((x, y, x + w, y + 24), radius=5, fill=(226, 232, 244), outline=(20, 24, 44))
    d.rounded_rectangle((x + 2, y + 2, x + w - 2, y + 19), radius=4, fill=(246, 248, 252))
    d.text((x + w / 2, y + 11), text, font=fnt, fill=(20, 26, 60), anchor="mm")
    return x + w


def make_info():
    img = backdrop(601, limb_y=474)
    img = title(img, 320, 36, 52)
    img = glass(img, (14, 70, 626, 470), False)
    d = ImageDraw.Draw(img)
    body = artlib.sans(15)
    bold = artlib.sans_bold(15)
    head = artlib.sans_bold(17)
    white = (236, 240, 250)
    y = 80
    for line in W["story"]:
        d.text((28, y), line, font=body, fill=white)
        y += 20
    y += 10
    d.text((28, y), W["floor"], font=head, fill=LABEL_HOT)
    y += 26
    tints = [(0, 1, 0), (0, 0, 1), (0.12, 0.12, 0.12), (1, 0, 0)]
    for i, (tint, (name, meaning)) in enumerate(zip(tints, W["floors"])):
        x = 28 + (i % 2) * 340
        yy = y + (i // 2) * 30
        img.paste(tinted_tile(tint, 22), (x, yy))
        d.rectangle((x - 1, yy - 1, x + 22, yy + 22), outline=(10, 10, 20))
        d.text((x + 32, yy + 11), name, font=bold, fill=white, anchor="lm")
        d.text((x + 32 + d.textlength(name + " ", font=bold), yy + 11), meaning, font=body, fill=white, anchor="lm")
    y += 64
    paste_keyed(img, tinted_tile((0.95, 0.15, 0.95), 22, slant=8), (26, y))
    d.text((70, y + 11), W["slant"], font=body, fill=white, anchor="lm")
    y += 30
    # a hole between two tiles
    img.paste(tinted_tile((0.6, 1, 0.6), 10), (28, y + 6))
    img.paste(tinted_tile((0.6, 1, 0.6), 10), (52, y + 6))
    d.text((70, y + 11), W["holes"], font=body, fill=white, anchor="lm")
    y += 38
    d.text((28, y), W["keys"], font=head, fill=LABEL_HOT)
    y += 28
    keyf = artlib.sans_bold(13)
    arrowf = artlib.sans_bold(18)
    for keys, meaning in W["key_rows"]:
        x = 28
        for k, key in enumerate(keys):
            if k:
                d.text((x + 5, y + 11), "/", font=bold, fill=white, anchor="lm")
                x += 18
            x = keycap(d, x, y, key, arrowf if len(key) == 1 else keyf)
        d.text((190, y + 11), meaning, font=body, fill=white, anchor="lm")
        y += 30
    # the runner on a tile, to the right of the keys
    tile = tinted_tile((0.6, 1, 0.6), 96)
    tile = tile.resize((96, 30), Image.Resampling.BOX)
    img.paste(tile, (486, 402))
    d.rectangle((485, 401, 582, 432), outline=(10, 10, 20))
    runner, mask = figure.render_frame(3, True, ss=8, size=128)
    img.paste(runner, (470, 282), mask)
    d = ImageDraw.Draw(img)
    d.text((612, 456), W["go_on"], font=artlib.sans(13), fill=LABEL, anchor="rm")
    return img


# ---------------------------------------------------------------------------


def main():
    preview = None
    if "--preview" in sys.argv:
        preview = sys.argv[sys.argv.index("--preview") + 1]
        os.makedirs(preview, exist_ok=True)
    os.makedirs(OUT, exist_ok=True)
    jobs = [
        ("TILES", make_tiles, True, False),
        ("BACK1", make_back1, False, True),
        ("BACK2", make_back2, False, True),
        ("START", make_start, False, True),
        ("SELECT", make_select, True, True),
        ("OPTIONS", make_options, False, True),
        ("INFO", make_info, False, True),
    ]
    # The pictures with words once more in English.
    jobs += [(name + "_EN", make, keyed, dither) for name, make, keyed, dither in jobs
             if name in ("START", "SELECT", "OPTIONS", "INFO")]
    global W
    for name, make, keyed, dither in jobs:
        W = ENGLISH if name.endswith("_EN") else GERMAN
        img = make()
        artlib.save_bmp8(img, os.path.join(OUT, name + ".bmp"), keyed=keyed, dither=dither)
        if preview:
            back = Image.open(os.path.join(OUT, name + ".bmp")).convert("RGB")
            scale = 2 if name == "TILES" else 1
            back.resize((back.width * scale, back.height * scale), Image.Resampling.NEAREST).save(
                os.path.join(preview, "preview_%s.png" % name.lower()))
        print("wrote", name)


if __name__ == "__main__":
    main()
