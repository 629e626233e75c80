#!/usr/bin/python3
"""Show a picture as a player with red-green colour blindness sees it.

    /usr/bin/python3 tools/colour_blind.py PICTURE.png [OUT_FOLDER]

Writes PICTURE_deuteranopia.png and PICTURE_protanopia.png (into OUT_FOLDER, or beside the
picture). The simulation is the one of Machado, Oliveira and Fernandes (2009), "A
physiologically-based model for simulation of color vision deficiency", at severity 1.0: a
3 x 3 matrix applied to linear RGB. Needs only python3-pil.
"""

import os
import sys

from PIL import Image

# Machado et al. 2009, severity 1.0 (their table of matrices, linear RGB).
MATRICES = {
    "deuteranopia": (
        (0.367322, 0.860646, -0.227968),
        (0.280085, 0.672501, 0.047413),
        (-0.011820, 0.042940, 0.968881),
    ),
    "protanopia": (
        (0.152286, 1.052583, -0.204868),
        (0.114503, 0.786281, 0.099216),
        (-0.003882, -0.048116, 1.051998),
    ),
}


def to_linear(c):
    c /= 255.0
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4


def to_srgb(c):
    c = min(1.0, max(0.0, c))
    c = 12.92 * c if c <= 0.0031308 else 1.055 * c ** (1 / 2.4) - 0.055
    return int(round(c * 255))


LINEAR = [to_linear(float(v)) for v in range(256)]


def simulate(img, matrix):
    out = Image.new("RGB", img.size)
    cache = {}
    pixels = []
    for p in img.getdata():
        q = cache.get(p)
        if q is None:
            r, g, b = (LINEAR[v] for v in p)
            q = tuple(to_srgb(m[0] * r + m[1] * g + m[2] * b) for m in matrix)
            cache[p] = q
        pixels.append(q)
    out.putdata(pixels)
    return out


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    source = sys.argv[1]
    folder = sys.argv[2] if len(sys.argv) == 3 else os.path.dirname(source)
    img = Image.open(source).convert("RGB")
    stem = os.path.splitext(os.path.basename(source))[0]
    for name, matrix in MATRICES.items():
        path = os.path.join(folder, "%s_%s.png" % (stem, name))
        simulate(img, matrix).save(path)
        print("wrote", path)


if __name__ == "__main__":
    main()
