"""The runner, a school kid with a backpack seen from behind.

The figure is posed as a small 3D skeleton and drawn as outlined capsules,
far parts first, at four times the cell size; the caller shrinks it.
Units are pixels of a 64-pixel cell; y is up, z points away from the viewer.
"""

import math

from PIL import Image, ImageDraw

OUTLINE = (24, 18, 30)
SKIN = (236, 188, 150)
HAIR = (92, 54, 30)
SHIRT = (232, 92, 40)
SLEEVE = (214, 78, 32)
JEANS = (60, 86, 168)
SHOE = (238, 238, 242)
SOLE = (90, 90, 100)
PACK = (32, 132, 210)
PACK_DARK = (22, 92, 160)
STRAP = (28, 70, 120)

PITCH = math.radians(14)  # seen slightly from above


def shade(c, f):
    return tuple(max(0, min(255, int(round(v * f)))) for v in c)


class Pose:
    def __init__(self, phase, run):
        self.parts = []  # (depth, kind, data)
        self.build(phase, run)

    def build(self, phase, run):
        s = math.sin(phase)
        if run:
            hip_amp, hip_bias = math.radians(40), math.radians(6)
            knee_base, knee_amp = math.radians(22), math.radians(105)
            knee_lag = 0.7
            arm_amp, elbow = math.radians(40), math.radians(95)
            lean = math.radians(14)
        else:
            hip_amp, hip_bias = math.radians(24), math.radians(2)
            knee_base, knee_amp = math.radians(6), math.radians(50)
            knee_lag = 0.25
            arm_amp, elbow = math.radians(22), math.radians(22)
            lean = math.radians(4)

        thigh, shin, foot = 13.0, 13.0, 4.5
        hip_y = 29.0
        joints = {}
        legs = []
        for side, sign in (("L", 1.0), ("R", -1.0)):
            th = hip_bias + sign * hip_amp * s
            swing = max(0.0, math.cos(phase - knee_lag) * sign)
            kn = knee_base + knee_amp * swing ** 1.4
            hx = -4.4 if side == "L" else 4.4
            hz = sign * 1.2 * s
            hip = (hx, hip_y, hz)
            knee = (hx * 0.92, hip_y - thigh * math.cos(th), hz + thigh * math.sin(th))
            a = th - kn
            ankle = (hx * 0.8, knee[1] - shin * math.cos(a), knee[2] + shin * math.sin(a))
            # the foot stays near level while planted and drops its toe in the swing
            fa = a * 0.35 - swing * math.radians(25)
            toe = (ankle[0], ankle[1] - foot * math.sin(fa) * 0.4, ankle[2] + foot * math.cos(fa))
            joints[side] = (hip, knee, ankle, toe)
            legs.append((hip, knee, ankle, toe))

        # plant the lower foot on the ground
        low = min(min(p[2][1], p[3][1]) for p in legs) - 2.2
        dy = -low

        def up(p):
            return (p[0], p[1] + dy, p[2])

        pelvis = (0.0, hip_y + dy, 0.0)

        def lean_up(p):
            # turn the upper body forward about the pelvis
            y = p[1] - pelvis[1]
            z = p[2] - pelvis[2]
            return (p[0], pelvis[1] + y * math.cos(lean) - z * math.sin(lean),
                    pelvis[2] + y * math.sin(lean) + z * math.cos(lean))

        for side in ("L", "R"):
            hip, knee, ankle, toe = (up(p) for p in joints[side])
            self.capsule(hip, knee, 3.2, JEANS)
            self.capsule(knee, ankle, 2.7, JEANS)
            self.shoe(ankle, toe)

        self.capsule((-4.4, pelvis[1], 0.0), (4.4, pelvis[1], 0.0), 4.0, JEANS, depth_bias=-0.5)

        twist = 1.6 * s
        chest = lean_up((0.0, pelvis[1] + 15.0, 0.0))
        waist = lean_up((0.0, pelvis[1] + 2.0, 0.0))
        sh_l = lean_up((-8.0, pelvis[1] + 16.0, -twist))
        sh_r = lean_up((8.0, pelvis[1] + 16.0, twist))
        neck = lean_up((0.0, pelvis[1] + 19.0, 0.3))
        head = lean_up((0.0, pelvis[1] + 24.5, 0.6))

        # torso: a rounded block between waist and shoulders
        self.torso(waist, chest, sh_l, sh_r)

        for side, sign, sh in (("L", -1.0, sh_l), ("R", 1.0, sh_r)):
            al = (-1.0 if side == "L" else 1.0) * arm_amp * s  # against the leg of the same side
            out = math.radians(10 if run else 6)
            upper, fore = 9.0, 8.0
            elbow_p = (sh[0] + sign * upper * math.sin(out), sh[1] - upper * math.cos(al) * math.cos(out),
                       sh[2] + upper * math.sin(al))
            e = elbow + (math.radians(10) * max(0.0, math.sin(al)) if not run else 0.0)
            b = al + e
            wrist = (elbow_p[0] + sign * 0.6, elbow_p[1] - fore * math.cos(b), elbow_p[2] + fore * math.sin(b))
            self.capsule(sh, elbow_p, 2.5, SLEEVE)
            self.capsule(elbow_p, wrist, 2.0, SKIN)
            self.ball(wrist, 2.3, SKIN)

        self.backpack(waist, chest, sh_l, sh_r)
        self.capsule(neck, (neck[0], neck[1] + 1.5, neck[2]), 2.4, SKIN, depth_bias=1.0)
        self.head(head)

    # -- primitives --------------------------------------------------------

    @staticmethod
    def depth(p):
        return p[2] * math.cos(PITCH) - p[1] * math.sin(PITCH)

    def capsule(self, a, b, r, colour, depth_bias=0.0):
        d = (self.depth(a) + self.depth(b)) / 2 + depth_bias
        self.parts.append((d, "capsule", (a, b, r, colour)))

    def ball(self, p, r, colour, depth_bias=0.0):
        self.parts.append((self.depth(p) + depth_bias, "ball", (p, r, colour)))

    def shoe(self, ankle, toe):
        # drawn over the trouser leg it sits under
        d = (self.depth(ankle) + self.depth(toe)) / 2 - 3.0
        self.parts.append((d, "shoe", (ankle, toe)))

    def torso(self, waist, chest, sh_l, sh_r):
        self.parts.append((self.depth(chest) - 0.2, "torso", (waist, chest, sh_l, sh_r)))

    def backpack(self, waist, chest, sh_l, sh_r):
        self.parts.append((self.depth(chest) - 4.0, "pack", (waist, chest, sh_l, sh_r)))

    def head(self, p):
        self.parts.append((self.depth(p) - 0.1, "head", (p,)))


SCALE = 0.94


def project(p):
    x, y, z = p
    return (32.0 + SCALE * x, 72.0 - SCALE * (y * math.cos(PITCH) + z * math.sin(PITCH)))


class Painter:
    def __init__(self, ss):
        self.ss = ss
        # taller than a cell: the feet are set onto the bottom edge afterwards
        self.img = Image.new("RGB", (64 * ss, 80 * ss), OUTLINE)
        self.mask = Image.new("L", (64 * ss, 80 * ss), 0)
        self.d = ImageDraw.Draw(self.img)
        self.m = ImageDraw.Draw(self.mask)

    def pt(self, p):
        x, y = project(p)
        return (x * self.ss, y * self.ss)

    def _cap(self, a, b, r, colour, draw, fill_mask=False):
        s = self.ss
        (ax, ay), (bx, by) = a, b
        rr = r * s * SCALE
        draw.line((ax, ay, bx, by), fill=colour, width=max(1, int(round(2 * rr))))
        for x, y in ((ax, ay), (bx, by)):
            draw.ellipse((x - rr, y - rr, x + rr, y + rr), fill=colour)

    def capsule(self, a, b, r, colour, outline=1.0, light=True):
        pa, pb = self.pt(a), self.pt(b)
        o = outline
        self._cap(pa, pb, r + o, OUTLINE, self.d)
        self._cap(pa, pb, r + o, 255, self.m)
        self._cap(pa, pb, r, shade(colour, 0.78), self.d)
        if light:
            off = -0.35 * r * self.ss
            self._cap((pa[0] + off, pa[1] + off * 0.6), (pb[0] + off, pb[1] + off * 0.6), r * 0.6, colour, self.d)

    def polygon(self, pts, colour, outline=1.0):
        p = [self.pt(q) for q in pts]
        w = int(round(2 * outline * self.ss))
        self.d.polygon(p, fill=OUTLINE)
        self.d.line(p + [p[0]], fill=OUTLINE, width=w, joint="curve")
        self.m.polygon(p, fill=255)
        self.m.line(p + [p[0]], fill=255, width=w, joint="curve")
        # shrink the fill towards the centre so the outline stays visible
        cx = sum(q[0] for q in p) / len(p)
        cy = sum(q[1] for q in p) / len(p)
        inner = []
        for x, y in p:
            dx, dy = x - cx, y - cy
            ln = math.hypot(dx, dy) or 1.0
            k = max(0.0, (ln - outline * self.ss * 0.9)) / ln
            inner.append((cx + dx * k, cy + dy * k))
        self.d.polygon(inner, fill=colour)
        return inner


def draw_pose(pose, ss=4):
    pt = Painter(ss)
    for _, kind, data in sorted(pose.parts, key=lambda q: -q[0]):
        if kind == "capsule":
            a, b, r, colour = data
            pt.capsule(a, b, r, colour)
        elif kind == "ball":
            p, r, colour = data
            pt.capsule(p, p, r, colour)
        elif kind == "shoe":
            ankle, toe = data
            heel = (ankle[0], ankle[1] - 1.3, ankle[2] - 1.2)
            pt.capsule(heel, toe, 2.5, SHOE)
            # the sole shows when the heel is lifted towards the viewer
            lift = ankle[1] - toe[1]
            if lift > -0.5:
                pt.capsule((heel[0], heel[1] - 1.6, heel[2] - 0.6), (heel[0], heel[1] - 1.6, heel[2] - 0.6),
                           1.5, SOLE, outline=0.0, light=False)
        elif kind == "torso":
            waist, chest, sh_l, sh_r = data
            wl = (waist[0] - 6.2, waist[1] - 1.0, waist[2])
            wr = (waist[0] + 6.2, waist[1] - 1.0, waist[2])
            pt.polygon([wl, (sh_l[0] - 1.5, sh_l[1] - 1.0, sh_l[2]), (sh_l[0] + 1.0, sh_l[1] + 2.2, sh_l[2]),
                        (sh_r[0] - 1.0, sh_r[1] + 2.2, sh_r[2]), (sh_r[0] + 1.5, sh_r[1] - 1.0, sh_r[2]), wr],
                       SHIRT)
            # shirt hem and a fold of shade on the right
            pt.capsule((wl[0] + 0.8, wl[1] + 0.6, wl[2]), (wr[0] - 0.8, wr[1] + 0.6, wr[2]), 1.0,
                       shade(SHIRT, 0.8), outline=0.0, light=False)
        elif kind == "pack":
            waist, chest, sh_l, sh_r = data

            def lift(p, dy, dz=-3.0):
                return (p[0], p[1] + dy, p[2] + dz)

            # straps over the shoulders
            pt.capsule(lift(sh_l, 0.6, -1.0), lift((sh_l[0] + 2.4, waist[1] + 7.0, waist[2]), 0.0, -2.5),
                       1.0, STRAP, outline=0.6, light=False)
            pt.capsule(lift(sh_r, 0.6, -1.0), lift((sh_r[0] - 2.4, waist[1] + 7.0, waist[2]), 0.0, -2.5),
                       1.0, STRAP, outline=0.6, light=False)
            top = chest[1] - 0.5
            bot = waist[1] + 4.0
            cx = (sh_l[0] + sh_r[0]) / 2
            pt.polygon([(cx - 5.8, bot, waist[2] - 3.5), (cx - 6.2, top - 1.0, chest[2] - 3.5),
                               (cx - 4.8, top + 1.2, chest[2] - 3.5), (cx + 4.8, top + 1.2, chest[2] - 3.5),
                               (cx + 6.2, top - 1.0, chest[2] - 3.5), (cx + 5.8, bot, waist[2] - 3.5)], PACK)
            mid = (bot + top) / 2
            zp = (waist[2] + chest[2]) / 2 - 4.0
            pt.polygon([(cx - 4.0, bot + 0.6, zp), (cx - 4.0, mid - 0.5, zp), (cx + 4.0, mid - 0.5, zp),
                        (cx + 4.0, bot + 0.6, zp)], PACK_DARK, outline=0.6)
            pt.capsule((cx - 2.0, mid - 0.8, zp - 0.2), (cx + 2.0, mid - 0.8, zp - 0.2), 0.5, (250, 210, 60),
                       outline=0.0, light=False)
        elif kind == "head":
            (p,) = data
            pt.capsule((p[0] - 5.6, p[1] - 0.6, p[2]), (p[0] - 5.6, p[1] - 0.6, p[2]), 1.5, SKIN, light=False)
            pt.capsule((p[0] + 5.6, p[1] - 0.6, p[2]), (p[0] + 5.6, p[1] - 0.6, p[2]), 1.5, SKIN, light=False)
            pt.capsule(p, p, 5.6, HAIR)
            pt.capsule((p[0] - 1.5, p[1] + 2.2, p[2]), (p[0] + 0.5, p[1] + 3.0, p[2]), 1.4,
                       shade(HAIR, 1.35), outline=0.0, light=False)
    return pt.img, pt.mask


def render_frame(frame, run, ss=4, size=64):
    """One of ten frames of a full stride, as an RGB image and a 0/255 mask, size x size."""
    phase = 2 * math.pi * frame / 10.0
    img, mask = draw_pose(Pose(phase, run), ss)
    bottom = mask.getbbox()[3]
    top = bottom - 64 * ss
    img = img.crop((0, top, 64 * ss, bottom))
    mask = mask.crop((0, top, 64 * ss, bottom))
    small = img.resize((size, size), Image.Resampling.BOX)
    m = mask.resize((size, size), Image.Resampling.BOX).point(lambda v: 255 if v >= 110 else 0)
    return small, m
