#!/usr/bin/python3
"""Synthesise the six sound effects into assets/sounds/.

    /usr/bin/python3 tools/make_sounds.py

Standard library only. Every sound is mono, 8-bit unsigned PCM at 22050 Hz,
with the sample count the game's sounds have always had. Fixed seeds keep
the output byte for byte the same from run to run.
"""

import math
import os
import random
import wave

RATE = 22050
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "assets", "sounds")
TAU = 2 * math.pi


# ---------------------------------------------------------------------------
# Building blocks: a sound is a list of floats, about -1..1


def silence(n):
    return [0.0] * n


def lowpass(signal, cutoff):
    """One-pole low-pass; cutoff is a number or a function of the sample index."""
    out = []
    y = 0.0
    fixed = not callable(cutoff)
    a = 1 - math.exp(-TAU * cutoff / RATE) if fixed else 0.0
    for i, x in enumerate(signal):
        if not fixed:
            a = 1 - math.exp(-TAU * cutoff(i) / RATE)
        y += a * (x - y)
        out.append(y)
    return out


def highpass(signal, cutoff):
    low = lowpass(signal, cutoff)
    return [x - l for x, l in zip(signal, low)]


def mix_into(dest, src, start=0, gain=1.0):
    for i, v in enumerate(src):
        j = start + i
        if 0 <= j < len(dest):
            dest[j] += gain * v


def echo(signal, delay_s, feedback, wet):
    d = int(delay_s * RATE)
    buf = list(signal)
    for i in range(d, len(buf)):
        buf[i] += feedback * buf[i - d]
    return [(1 - wet) * s + wet * b for s, b in zip(signal, buf)]


def soft_clip(signal, drive=1.0):
    return [math.tanh(drive * v) / math.tanh(drive) for v in signal]


def fades(signal, fade_in_s=0.002, fade_out_s=0.02):
    n = len(signal)
    fi = max(1, int(fade_in_s * RATE))
    fo = max(1, int(fade_out_s * RATE))
    out = list(signal)
    for i in range(min(fi, n)):
        out[i] *= i / fi
    for i in range(min(fo, n)):
        # raised cosine, so the end glides into silence
        out[n - 1 - i] *= 0.5 - 0.5 * math.cos(math.pi * i / fo)
    return out


def normalise(signal, peak=0.85):
    top = max(abs(v) for v in signal) or 1.0
    return [v * peak / top for v in signal]


def write_wave(name, signal, length):
    assert len(signal) == length, (name, len(signal), length)
    data = bytes(max(1, min(254, int(round(128 + 127 * v)))) for v in signal)
    path = os.path.join(OUT, name + ".wav")
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(1)
        w.setframerate(RATE)
        w.writeframes(data)
    print("wrote %s (%d bytes, %.2f s)" % (name, length, length / RATE))


def brass(freq, dur, rng, vibrato=0.0, bright=0.6):
    """A brass-like note: harmonics that open up at the attack and settle."""
    n = int(dur * RATE)
    harmonics = max(1, min(12, int(7000 / freq)))
    phase = [rng.random() * 0.2 for _ in range(harmonics)]
    out = []
    ph = 0.0
    for i in range(n):
        t = i / RATE
        attack = min(1.0, t / 0.025)
        release = min(1.0, (dur - t) / 0.06)
        env = attack * max(0.0, release) * (0.85 + 0.15 * math.exp(-t / 0.08))
        # a short bright blat at the start, then a rounder tone
        b = bright * (0.7 + 0.6 * math.exp(-t / 0.05))
        vib = 1 + vibrato * min(1.0, t / 0.3) * math.sin(TAU * 5.6 * t)
        ph += TAU * freq * vib / RATE
        v = 0.0
        amp = 1.0
        for h in range(1, harmonics + 1):
            v += amp / h * math.sin(h * ph + phase[h - 1])
            amp *= b
        out.append(env * v)
    return out


def bell(freq, dur, decay):
    """A soft glassy bell: a few slightly inharmonic partials, the high ones fading first."""
    n = int(dur * RATE)
    partials = [(1.0, 1.0, 1.0), (2.0, 0.35, 0.6), (3.01, 0.16, 0.4), (4.17, 0.07, 0.25)]
    out = []
    for i in range(n):
        t = i / RATE
        attack = min(1.0, t / 0.004)
        v = 0.0
        for ratio, amp, dk in partials:
            if freq * ratio < 10000:
                v += amp * math.exp(-t / (decay * dk)) * math.sin(TAU * freq * ratio * t)
        out.append(attack * v)
    return out


def note(name):
    names = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    base = names[name[0]]
    rest = name[1:]
    if rest.startswith("#"):
        base += 1
        rest = rest[1:]
    octave = int(rest)
    return 440.0 * 2 ** ((base + 12 * (octave - 4)) / 12)


# ---------------------------------------------------------------------------
# The six sounds


def aufprall():
    """Landing: a short soft thud with a little knock of the soles in it."""
    n = 2775
    rng = random.Random(1)
    out = []
    ph = 0.0
    for i in range(n):
        t = i / RATE
        f = 70 + 110 * math.exp(-t / 0.018)
        ph += TAU * f / RATE
        body = math.sin(ph) * math.exp(-t / 0.045) + 0.45 * math.sin(2.4 * ph) * math.exp(-t / 0.02)
        out.append(body * min(1.0, t / 0.0015))
    thump = lowpass(lowpass([rng.uniform(-1, 1) for _ in range(n)], 900), 1200)
    for i in range(n):
        t = i / RATE
        out[i] += 2.6 * thump[i] * math.exp(-t / 0.014)
    out = soft_clip(normalise(out, 1.0), 1.5)
    return fades(normalise(out, 0.82), 0.001, 0.03)


def klick():
    """Menu click: a crisp tick with a small round pop and two faint echoes."""
    n = 8710
    rng = random.Random(2)
    hit = silence(n)
    tick = highpass([rng.uniform(-1, 1) for _ in range(90)], 2500)
    for i, v in enumerate(tick):
        hit[i] += 0.7 * v * (1 - i / 90)
    for i in range(int(0.12 * RATE)):
        t = i / RATE
        f = 1250 - 200 * min(1.0, t / 0.03)
        hit[i] += 0.55 * math.exp(-t / 0.022) * math.sin(TAU * f * t)
        hit[i] += 0.2 * math.exp(-t / 0.006) * math.sin(TAU * 3100 * t)
    out = list(hit)
    mix_into(out, lowpass(hit, 2500), int(0.085 * RATE), 0.22)
    mix_into(out, lowpass(hit, 1500), int(0.17 * RATE), 0.09)
    return fades(normalise(out, 0.7), 0.0005, 0.05)


def xplosion():
    """Crash: a crack, a roaring burst of filtered noise and a long low rumble."""
    n = 48384
    rng = random.Random(3)
    white = [rng.uniform(-1, 1) for _ in range(n)]
    out = silence(n)
    # the body: noise whose brightness falls as the blast dies away
    body = lowpass(white, lambda i: 160 + 3200 * math.exp(-i / RATE / 0.28))
    body = lowpass(body, lambda i: 220 + 4000 * math.exp(-i / RATE / 0.4))
    for i in range(n):
        t = i / RATE
        env = min(1.0, t / 0.004) * (0.75 * math.exp(-t / 0.35) + 0.25 * math.exp(-t / 0.9))
        out[i] += 2.2 * body[i] * env
    # the crack at the start
    for i in range(int(0.03 * RATE)):
        t = i / RATE
        out[i] += 0.6 * white[i] * math.exp(-t / 0.008)
    # rumble: slow random swell of a deep tone and very low noise
    brown = lowpass(lowpass([rng.uniform(-1, 1) for _ in range(n)], 90), 120)
    wobble = lowpass([rng.uniform(-1, 1) for _ in range(n)], 6)
    ph = 0.0
    for i in range(n):
        t = i / RATE
        ph += TAU * (42 + 10 * math.exp(-t / 0.3)) / RATE
        env = min(1.0, t / 0.02) * math.exp(-t / 0.75)
        out[i] += env * (0.35 * math.sin(ph) * (1 + 6 * wobble[i]) + 5.0 * brown[i])
    # crackles of debris, thinning out
    for _ in range(90):
        t0 = rng.uniform(0.02, 1.3) ** 1.4
        start = int(t0 * RATE)
        amp = 0.5 * math.exp(-t0 / 0.5) * rng.uniform(0.3, 1.0)
        length = rng.randrange(40, 160)
        burst = highpass([rng.uniform(-1, 1) for _ in range(length)], 800)
        mix_into(out, [v * (1 - k / length) ** 2 for k, v in enumerate(burst)], start, amp)
    out = soft_clip(normalise(out, 1.0), 1.6)
    return fades(normalise(out, 0.88), 0.001, 0.25)


def jump():
    """Jump: a springy boing that climbs as the runner takes off."""
    n = 25360
    out = []
    ph = 0.0
    for i in range(n):
        t = i / RATE
        f = 150 + 650 * (1 - math.exp(-t / 0.28))
        f *= 1 + 0.05 * math.exp(-t / 0.3) * math.sin(TAU * 13 * t)
        ph += TAU * f / RATE
        wobble = 1 - 0.35 * math.exp(-t / 0.25) * (0.5 + 0.5 * math.cos(TAU * 13 * t))
        env = min(1.0, t / 0.006) * (0.85 * math.exp(-t / 0.18) + 0.15 * math.exp(-t / 0.32)) * wobble
        v = math.sin(ph) + 0.35 * math.sin(2 * ph) * math.exp(-t / 0.15) + 0.12 * math.sin(3 * ph) * math.exp(-t / 0.08)
        out.append(env * v)
    out = echo(out, 0.11, 0.25, 0.2)
    return fades(normalise(out, 0.8), 0.002, 0.25)


def cheat():
    """Cheat: a glittering arpeggio that climbs and rings out over a soft chord."""
    n = 54500
    rng = random.Random(5)
    out = silence(n)
    notes = ["A4", "C#5", "E5", "G#5", "B5", "C#6", "E6", "G#6", "B6", "C#7", "E7"]
    for k, name in enumerate(notes):
        f = note(name)
        start = int(k * 0.085 * RATE)
        amp = 0.55 * (440.0 / f) ** 0.35
        mix_into(out, bell(f, 1.6, 0.55), start, amp)
    # a final sparkle chord
    for k, name in enumerate(["A5", "E6", "C#7"]):
        mix_into(out, bell(note(name) * 1.003, 1.4, 0.5), int(1.0 * RATE) + k * 200, 0.18)
    # a quiet shimmering pad underneath
    pad_notes = [note("A3"), note("E4"), note("C#5")]
    for i in range(n):
        t = i / RATE
        env = math.sin(math.pi * min(1.0, t / 2.4)) ** 2
        trem = 0.6 + 0.4 * math.sin(TAU * 7 * t)
        out[i] += 0.09 * env * trem * sum(math.sin(TAU * f * t + j) for j, f in enumerate(pad_notes))
    # fairy dust: tiny high glints
    for _ in range(60):
        start = int(rng.uniform(0.1, 2.0) * RATE)
        mix_into(out, bell(rng.uniform(2600, 4200), 0.12, 0.03), start, 0.05)
    out = echo(out, 0.14, 0.4, 0.35)
    return fades(normalise(out, 0.8), 0.002, 0.35)


def win():
    """Win: a short brass fanfare ending on a held major chord."""
    n = 48304
    rng = random.Random(6)
    out = silence(n)
    melody = [("G4", 0.00, 0.13), ("C5", 0.14, 0.13), ("E5", 0.28, 0.13), ("G5", 0.42, 0.26),
              ("E5", 0.70, 0.12), ("G5", 0.84, 1.30)]
    for name, start, dur in melody:
        mix_into(out, brass(note(name), dur, rng, vibrato=0.006 if dur > 1 else 0.0), int(start * RATE), 0.5)
    # harmony joins for the closing chord
    for name, gain in (("C4", 0.35), ("E4", 0.3), ("C5", 0.32)):
        mix_into(out, brass(note(name), 1.3, rng, vibrato=0.004, bright=0.5), int(0.84 * RATE), gain)
    # a soft cymbal swell under the last chord
    hiss = highpass([rng.uniform(-1, 1) for _ in range(n)], 5000)
    for i in range(int(0.84 * RATE), n):
        t = i / RATE - 0.84
        out[i] += 0.12 * hiss[i] * min(1.0, t / 0.02) * math.exp(-t / 0.5)
    out = lowpass(out, 6000)
    out = echo(out, 0.12, 0.3, 0.25)
    return fades(normalise(out, 0.85), 0.002, 0.3)


SOUNDS = [
    ("AUFPRALL", aufprall, 2775),
    ("KLICK", klick, 8710),
    ("XPLOSION", xplosion, 48384),
    ("JUMP", jump, 25360),
    ("CHEAT", cheat, 54500),
    ("WIN", win, 48304),
]


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, make, length in SOUNDS:
        write_wave(name, make(), length)


if __name__ == "__main__":
    main()
