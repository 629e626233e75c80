"""Shared drawing helpers for the image and icon scripts.

Only Debian's python3-pil and the standard library are used, so the pictures
can be rebuilt on any Debian machine with the same result.
"""

import math

from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont, features

MAGENTA = (255, 0, 255)

FONT_DIRS = ["/usr/share/fonts/truetype/dejavu/"]


def font(name, size):
    for folder in FONT_DIRS:
        try:
            return ImageFont.truetype(folder + name, size)
        except OSError:
            pass
    raise SystemExit("font %s not found: install fonts-dejavu-core and fonts-dejavu-extra" % name)


def sans_bold(size):
    return font("DejaVuSans-Bold.ttf", size)


def sans(size):
    return font("DejaVuSans.ttf", size)


def lerp(a, b, t):
    return a + (b - a) * t


def lerp_colour(c1, c2, t):
    return tuple(int(round(lerp(a, b, t))) for a, b in zip(c1, c2))


def clamp(v, lo=0, hi=255):
    return lo if v < lo else hi if v > hi else v


# ---------------------------------------------------------------------------
# Palettised output


def save_bmp8(img, path, keyed=False, dither=True):
    """Write an uncompressed 256-colour BMP.

    With keyed=True exact magenta pixels become one palette entry that is
    exact magenta, and no other entry is allowed to be exact magenta, so the
    game's colour key hits the transparent parts and nothing else.
    """
    # rebuilt from bytes: libimagequant would read the padding byte of an
    # RGB image that went through ImageChops as alpha
    rgb = Image.frombytes("RGB", img.size, img.convert("RGB").tobytes())
    w, h = rgb.size
    data = list(rgb.getdata())
    transparent = [p == MAGENTA for p in data]
    if keyed:
        # Quantise the visible part only: transparent pixels borrow black,
        # which every sheet uses anyway for outlines.
        filled = [(0, 0, 0) if t else p for p, t in zip(data, transparent)]
        src = Image.new("RGB", (w, h))
        src.putdata(filled)
        colours = 255
    else:
        src = rgb
        colours = 256
    mode = Image.Dither.FLOYDSTEINBERG if dither else Image.Dither.NONE
    # libimagequant (built into Debian's Pillow) keeps small bright details
    # such as a sun or a spark; median cut is the fallback
    if features.check("libimagequant"):
        method = Image.Quantize.LIBIMAGEQUANT
    else:
        method = Image.Quantize.MEDIANCUT
    pal_img = src.quantize(colors=colours, method=method, dither=Image.Dither.NONE)
    if dither:
        # Pillow's own error diffusion against that palette: smooth gradients, no stray colours
        pal_img = src.quantize(palette=pal_img, dither=mode)
    palette = pal_img.getpalette()[: 256 * 3]
    palette += [0] * (256 * 3 - len(palette))
    for i in range(256):
        if tuple(palette[3 * i: 3 * i + 3]) == MAGENTA:
            palette[3 * i + 1] = 8  # visible colours must never hit the key
    if keyed:
        palette[255 * 3: 256 * 3] = list(MAGENTA)
        idx = list(pal_img.getdata())
        idx = [255 if t else i for i, t in zip(idx, transparent)]
        pal_img.putdata(idx)
    pal_img.putpalette(palette)
    pal_img.save(path, format="BMP")


# ---------------------------------------------------------------------------
# Noise and gradients (PIL does the heavy lifting, so no numpy is needed)


def value_noise(size, cell, rng):
    """Smooth grey noise: random values on a coarse grid, scaled up bicubically."""
    w, h = size
    gw, gh = max(2, w // cell + 3), max(2, h // cell + 3)
    grid = Image.new("L", (gw, gh))
    grid.putdata([rng.randrange(256) for _ in range(gw * gh)])
    big = grid.resize((gw * cell, gh * cell), Image.Resampling.BICUBIC)
    ox, oy = rng.randrange(cell), rng.randrange(cell)
    return big.crop((ox, oy, ox + w, oy + h))


def fbm(size, rng, base_cell=160, octaves=5, gain=0.5):
    """Fractal noise in an L image, stretched to the full 0..255 range."""
    total = None
    weight = 1.0
    weights = 0.0
    cell = base_cell
    for _ in range(octaves):
        layer = value_noise(size, max(2, cell), rng)
        if total is None:
            total = layer
        else:
            total = Image.blend(total, layer, weight / (weights + weight))
        weights += weight
        weight *= gain
        cell //= 2
    return stretch(total)


def stretch(img):
    lo, hi = img.getextrema()
    if hi <= lo:
        return img
    return img.point(lambda v: int((v - lo) * 255 / (hi - lo)))


def colour_ramp(gray, stops):
    """Map an L image through a list of (position 0..255, (r, g, b)) stops."""
    lut = [[], [], []]
    for v in range(256):
        for i in range(len(stops) - 1):
            p0, c0 = stops[i]
            p1, c1 = stops[i + 1]
            if p0 <= v <= p1:
                t = 0 if p1 == p0 else (v - p0) / (p1 - p0)
                c = lerp_colour(c0, c1, t)
                break
        else:
            c = stops[0][1] if v < stops[0][0] else stops[-1][1]
        for ch in range(3):
            lut[ch].append(c[ch])
    return Image.merge("RGB", [gray.point(lut[ch]) for ch in range(3)])


def vertical_gradient(size, stops):
    w, h = size
    column = Image.new("L", (1, h))
    column.putdata([int(255 * y / max(1, h - 1)) for y in range(h)])
    return colour_ramp(column, stops).resize((w, h))


def radial_glow(size, centre, radius, colour, falloff=2.0, squash=1.0):
    """An additive glow: colour at the centre fading to black at radius."""
    w, h = size
    small = 4
    sw, sh = w // small, h // small
    g = Image.new("L", (sw, sh))
    cx, cy = centre[0] / small, centre[1] / small
    r = radius / small
    px = []
    for y in range(sh):
        dy = (y + 0.5 - cy) / squash
        for x in range(sw):
            dx = x + 0.5 - cx
            d = math.sqrt(dx * dx + dy * dy) / r
            px.append(int(255 * max(0.0, 1.0 - d) ** falloff))
    g.putdata(px)
    g = g.resize((w, h), Image.Resampling.BICUBIC)
    return colour_ramp(g, [(0, (0, 0, 0)), (255, colour)])


def stars(img, rng, count, bright=1.0, avoid=None):
    """Sprinkle stars: most are faint dots, a few get a small cross glow."""
    d = ImageDraw.Draw(img)
    w, h = img.size
    for _ in range(count):
        x, y = rng.randrange(w), rng.randrange(h)
        if avoid and avoid(x, y):
            continue
        m = rng.random() ** 3 * bright
        tint = rng.choice([(255, 255, 255), (200, 220, 255), (255, 235, 200), (220, 230, 255)])
        c = tuple(clamp(int(60 + 195 * m) * t // 255) for t in tint)
        old = img.getpixel((x, y))
        d.point((x, y), fill=tuple(max(a, b) for a, b in zip(old, c)))
        if m > 0.55:
            half = tuple(v // 2 for v in c)
            for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                if 0 <= x + dx < w and 0 <= y + dy < h:
                    o = img.getpixel((x + dx, y + dy))
                    d.point((x + dx, y + dy), fill=tuple(max(a, b) for a, b in zip(o, half)))
        if m > 0.85:
            quarter = tuple(v // 4 for v in c)
            for k in (2, 3):
                for dx, dy in ((k, 0), (-k, 0), (0, k), (0, -k)):
                    if 0 <= x + dx < w and 0 <= y + dy < h:
                        o = img.getpixel((x + dx, y + dy))
                        d.point((x + dx, y + dy), fill=tuple(max(a, b) for a, b in zip(o, quarter)))


# ---------------------------------------------------------------------------
# Text


def text_size(draw, text, fnt):
    box = draw.textbbox((0, 0), text, font=fnt)
    return box[2] - box[0], box[3] - box[1], box


def glow_text(img, xy, text, fnt, fill, glow, radius=4, anchor="la", stroke=0, stroke_fill=None,
              glow_strength=2):
    """Text with a soft coloured halo behind it."""
    layer = Image.new("L", img.size, 0)
    ImageDraw.Draw(layer).text(xy, text, font=fnt, fill=255, anchor=anchor,
                               stroke_width=stroke + 1)
    halo = layer.filter(ImageFilter.GaussianBlur(radius))
    halo_rgb = colour_ramp(halo, [(0, (0, 0, 0)), (255, glow)])
    out = img
    for _ in range(glow_strength):
        out = ImageChops.screen(out, halo_rgb)
    d = ImageDraw.Draw(out)
    d.text(xy, text, font=fnt, fill=fill, anchor=anchor, stroke_width=stroke,
           stroke_fill=stroke_fill)
    return out


def gradient_text(img, xy, text, fnt, top, bottom, anchor="la", outline=None, outline_width=0):
    """Text filled with a vertical gradient, optionally outlined."""
    mask = Image.new("L", img.size, 0)
    ImageDraw.Draw(mask).text(xy, text, font=fnt, fill=255, anchor=anchor)
    box = mask.getbbox()
    if box is None:
        return img
    if outline:
        omask = Image.new("L", img.size, 0)
        ImageDraw.Draw(omask).text(xy, text, font=fnt, fill=255, anchor=anchor,
                                   stroke_width=outline_width)
        img.paste(Image.new("RGB", img.size, outline), (0, 0), omask)
    grad = vertical_gradient((img.size[0], box[3] - box[1]), [(0, top), (255, bottom)])
    full = Image.new("RGB", img.size)
    full.paste(grad, (0, box[1]))
    img.paste(full, (0, 0), mask)
    return img


# ---------------------------------------------------------------------------
# Perspective tile track, used for screen art and the program icon


def project(x, y, z, cam, focal, centre):
    """Simple pinhole: camera at cam looking along +z."""
    cx, cy, cz = cam
    dz = z - cz
    return (centre[0] + focal * (x - cx) / dz, centre[1] - focal * (y - cy) / dz)


def draw_track(img, rng, lanes, cam=(0.0, 4.0, -1.0), focal=300.0, centre=(320, 240),
               z0=1.2, rows=30, face=None, edge=None, side=(70, 80, 110), clip_top=None):
    """Draw a hanging track of tiles: lanes is a list of strings, one char per row.

    Letters pick the top colour; '.' is a hole. Nearest rows are drawn last.
    """
    colours = face or {
        "n": (170, 235, 170), "g": (40, 230, 60), "b": (40, 70, 240), "r": (230, 30, 30),
        "o": (22, 22, 26), "p": (160, 40, 160), "s": (240, 60, 240),
    }
    d = ImageDraw.Draw(img)
    for r in range(rows - 1, -1, -1):
        for k, lane in enumerate(lanes):
            ch = lane[r] if r < len(lane) else "."
            if ch == ".":
                continue
            x = 2 * (k + 1) - 8
            za, zb = z0 + 2 * r, z0 + 2 * r + 2
            if za <= cam[2] + 0.2:
                continue
            top = [project(x - 1, 0, za, cam, focal, centre), project(x + 1, 0, za, cam, focal, centre),
                   project(x + 1, 0, zb, cam, focal, centre), project(x - 1, 0, zb, cam, focal, centre)]
            front = [project(x - 1, 0, za, cam, focal, centre), project(x + 1, 0, za, cam, focal, centre),
                     project(x + 1, -1, za, cam, focal, centre), project(x - 1, -1, za, cam, focal, centre)]
            # the side turned towards the camera
            if x < cam[0] - 0.01:
                sx = x + 1
            elif x > cam[0] + 0.01:
                sx = x - 1
            else:
                sx = None
            fog = min(1.0, r / rows) ** 1.3
            base = colours.get(ch, colours["n"])
            sc = lerp_colour(side, (18, 20, 40), fog)
            if sx is not None:
                sidepoly = [project(sx, 0, za, cam, focal, centre), project(sx, 0, zb, cam, focal, centre),
                            project(sx, -1, zb, cam, focal, centre), project(sx, -1, za, cam, focal, centre)]
                d.polygon(sidepoly, fill=lerp_colour(sc, (0, 0, 0), 0.15))
            d.polygon(front, fill=sc)
            tc = lerp_colour(base, (18, 20, 40), fog * 0.85)
            d.polygon(top, fill=tc)
            ec = edge or lerp_colour(tc, (255, 255, 255), 0.35)
            d.line(top + [top[0]], fill=lerp_colour(tc, (0, 0, 0), 0.35), width=1)
            d.line([top[0], top[1]], fill=ec, width=1)
    return img
