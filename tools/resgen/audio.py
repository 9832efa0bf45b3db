"""The fifteen sounds: three music loops and twelve effects, synthesised.

All are 16-bit mono PCM at 22050 Hz with the canonical 44-byte header. The
music is written into a circular buffer: whatever rings past the end of the
loop wraps to its start, so the loop repeats without a click.
"""

import math
import os
import random
import struct

RATE = 22050
TAU = 2 * math.pi

NOTE_INDEX = {"C": 0, "C#": 1, "Db": 1, "D": 2, "D#": 3, "Eb": 3, "E": 4, "F": 5, "F#": 6,
              "Gb": 6, "G": 7, "G#": 8, "Ab": 8, "A": 9, "A#": 10, "Bb": 10, "B": 11}


def freq(note):
    """'A4' -> 440.0"""
    name, octave = note[:-1], int(note[-1])
    return 440.0 * 2 ** ((NOTE_INDEX[name] + 12 * (octave + 1) - 69) / 12)


class Track:
    def __init__(self, seconds, loop):
        self.n = int(round(seconds * RATE))
        self.buf = [0.0] * self.n
        self.loop = loop

    def add(self, start, samples):
        n = self.n
        buf = self.buf
        i = int(start * RATE)
        if self.loop:
            for k, v in enumerate(samples):
                buf[(i + k) % n] += v
        else:
            for k, v in enumerate(samples):
                if 0 <= i + k < n:
                    buf[i + k] += v

    def echo(self, delay, feedback, passes=3):
        """A feedback delay; on a loop it runs round until the tail has wrapped."""
        d = int(delay * RATE)
        n = self.n
        dry = self.buf
        wet = dry[:]
        if self.loop:
            for _ in range(passes):
                for i in range(n):
                    wet[i] = dry[i] + feedback * wet[i - d]  # i - d < 0 wraps round
        else:
            for i in range(d, n):
                wet[i] = dry[i] + feedback * wet[i - d]
        self.buf = wet

    def normalised(self, peak=0.86, drive=1.0):
        buf = self.buf
        if self.loop:
            # Start the loop at the quietest, smoothest sample of the last
            # 20 ms before the downbeat: the seam then sits where the music
            # is nearly still.
            window = range(self.n - int(0.02 * RATE), self.n)
            start = min(window, key=lambda i: abs(buf[i]) + abs(buf[i] - buf[i - 1]))
            buf = buf[start:] + buf[:start]
        m = max(1e-9, max(abs(v) for v in buf))
        out = []
        for v in buf:
            x = v / m * drive
            if drive > 1.0:
                x = math.tanh(x) / math.tanh(drive)
            out.append(x * peak)
        return out


# ---------------------------------------------------------------- voices

def envelope(k, total, attack, release):
    a = int(attack * RATE)
    r = int(release * RATE)
    if k < a:
        return k / a
    if k > total - r:
        return max(0.0, (total - k) / r)
    return 1.0


def blep(t, dt):
    """PolyBLEP: smooths a wave's jump so saw and square do not alias."""
    if t < dt:
        t /= dt
        return t + t - t * t - 1.0
    if t > 1.0 - dt:
        t = (t - 1.0) / dt
        return t * t + t + t + 1.0
    return 0.0


def saw_wave(p, dt):
    return 2 * p - 1 - blep(p, dt)


def square_wave(p, dt):
    return (1.0 if p < 0.5 else -1.0) + blep(p, dt) - blep((p + 0.5) % 1.0, dt)


def tone(f, dur, vol, shape="sine", attack=0.005, release=0.05, decay=None, detune=0.0,
         vibrato=0.0, cutoff=None, sweep=None):
    """One note. decay: exponential fall in 1/s; sweep: frequency at the end."""
    total = int(dur * RATE)
    out = [0.0] * total
    phase = 0.0
    phase2 = 0.0
    lp = 0.0
    a = 1 - math.exp(-TAU * cutoff / RATE) if cutoff else None
    for k in range(total):
        t = k / RATE
        ff = f if sweep is None else f * (sweep / f) ** (k / total)
        if vibrato:
            ff *= 1 + 0.006 * math.sin(TAU * vibrato * t)
        phase += ff / RATE
        phase2 += ff * (1 + detune) / RATE
        p = phase % 1.0
        if shape == "sine":
            v = math.sin(TAU * p)
        elif shape == "tri":
            v = 4 * abs(p - 0.5) - 1
        elif shape == "saw":
            dt = ff / RATE
            v = saw_wave(p, dt)
            if detune:
                v = 0.5 * v + 0.5 * saw_wave(phase2 % 1.0, dt)
        elif shape == "square":
            dt = ff / RATE
            v = square_wave(p, dt)
            if detune:
                v = 0.5 * v + 0.5 * square_wave(phase2 % 1.0, dt)
        elif shape == "bell":
            v = (math.sin(TAU * p) + 0.35 * math.sin(TAU * p * 2.01)
                 + 0.12 * math.sin(TAU * p * 3.98))
        else:
            raise ValueError(shape)
        if a is not None:
            lp += a * (v - lp)
            v = lp
        e = envelope(k, total, attack, release)
        if decay:
            e *= math.exp(-decay * t)
        out[k] = v * e * vol
    return out


def noise(dur, vol, rnd, decay=30.0, cutoff=None, highpass=False, attack=0.001, sweep_to=None):
    total = int(dur * RATE)
    out = [0.0] * total
    lp = 0.0
    for k in range(total):
        t = k / RATE
        c = cutoff
        if cutoff and sweep_to:
            c = cutoff * (sweep_to / cutoff) ** (k / total)
        x = rnd.uniform(-1, 1)
        if c:
            a = 1 - math.exp(-TAU * c / RATE)
            lp += a * (x - lp)
            x = x - lp if highpass else lp
        e = min(1.0, k / max(1, attack * RATE)) * math.exp(-decay * t)
        out[k] = x * e * vol
    return out


def kick(vol=1.0):
    total = int(0.32 * RATE)
    out = [0.0] * total
    phase = 0.0
    for k in range(total):
        t = k / RATE
        f = 45 + 110 * math.exp(-t * 30)
        phase += f / RATE
        out[k] = math.sin(TAU * phase) * math.exp(-t * 11) * vol
    rnd = random.Random(7)
    for k in range(min(total, 110)):
        # The beater's click: a short burst that rises over a few samples.
        out[k] += rnd.uniform(-1, 1) * min(1.0, k / 6) * (1 - k / 110) * 0.25 * vol
    return out


def snare(rnd, vol=0.6):
    body = tone(190, 0.16, vol * 0.5, "tri", attack=0.001, decay=28)
    rattle = noise(0.2, vol, rnd, decay=19, cutoff=5000)
    return [a + b for a, b in zip(rattle, body + [0.0] * (len(rattle) - len(body)))]


def hat(rnd, vol=0.22, dur=0.05):
    return noise(dur, vol, rnd, decay=70, cutoff=6000, highpass=True)


def chord(notes):
    return [freq(n) for n in notes.split()]


# ---------------------------------------------------------------- music

def menu_music():
    """Calm: slow pads, a soft arpeggio and a bell tune over A minor, 32 s."""
    beat = 60 / 90
    bar = beat * 4
    t = Track(bar * 12, loop=True)
    prog = ["A2 E3 A3 C4 E4", "F2 C3 F3 A3 C4", "C3 G3 C4 E4 G4", "G2 D3 G3 B3 D4",
            "A2 E3 A3 C4 E4", "F2 C3 F3 A3 C4", "D3 A3 D4 F4 A4", "E2 B2 E3 G#3 B3",
            "A2 E3 A3 C4 E4", "F2 C3 F3 A3 C4", "C3 G3 C4 E4 G4", "E2 B2 E3 G#3 B3"]
    for i, c in enumerate(prog):
        fs = chord(c)
        start = i * bar
        t.add(start, tone(fs[0], bar * 1.1, 0.16, "sine", attack=0.08, release=0.6))
        for f in fs[1:4]:
            t.add(start, tone(f, bar * 1.15, 0.06, "tri", attack=0.6, release=0.9, detune=0.004,
                              vibrato=4.5, cutoff=900))
        arp = [fs[1], fs[2], fs[3], fs[4], fs[3], fs[2], fs[3], fs[4]]
        for k, f in enumerate(arp):
            t.add(start + k * beat / 2, tone(f * 2, 0.6, 0.045, "tri", attack=0.003, decay=6,
                                             release=0.1, cutoff=2400))
    melody = [(0, "E5", 2), (2, "C5", 1), (3, "D5", 1), (4, "E5", 3), (8, "F5", 2), (10, "E5", 1),
              (11, "C5", 1), (12, "D5", 3), (16, "C5", 2), (18, "B4", 1), (19, "G4", 1),
              (20, "A4", 4), (28, "D5", 2), (30, "C5", 2), (32, "B4", 4), (36, "E5", 2),
              (38, "D5", 1), (39, "C5", 1), (40, "A4", 3), (44, "G4", 2), (46, "G#4", 2)]
    for beat_at, note, length in melody:
        t.add(beat_at * beat, tone(freq(note), length * beat + 0.8, 0.09, "bell", attack=0.004,
                                   decay=2.2, release=0.3))
    t.echo(beat * 0.75, 0.28)
    return t.normalised(0.8)


def streets_music():
    """Driving: drums, an eighth-note bass and a riff in E minor, 32 s."""
    beat = 0.5
    bar = beat * 4
    t = Track(bar * 16, loop=True)
    rnd = random.Random(1201)
    prog = ["E2", "E2", "C2", "D2", "E2", "E2", "C2", "B1"] * 2
    for i, root in enumerate(prog):
        start = i * bar
        f = freq(root)
        for k in range(8):
            ff = f * (2 if k in (3, 7) else 1)
            t.add(start + k * beat / 2, tone(ff, beat / 2 * 0.9, 0.22, "saw", attack=0.003,
                                             release=0.03, cutoff=700, detune=0.006))
        for b in range(4):
            at = start + b * beat
            if b in (0, 2):
                t.add(at, kick(0.9))
            if b in (1, 3):
                t.add(at, snare(rnd, 0.5))
            t.add(at, hat(rnd, 0.16))
            t.add(at + beat / 2, hat(rnd, 0.11))
        t.add(start + 2.5 * beat, kick(0.6))
        # Power-chord stabs.
        for at in (0, 1.5, 3):
            for m in (1, 1.5, 2):
                t.add(start + at * beat, tone(f * 2 * m, 0.18, 0.05, "square", attack=0.002,
                                              release=0.05, cutoff=1800, detune=0.01))
        if i % 8 == 7:
            for k in range(4):
                t.add(start + 3 * beat + k * beat / 4, snare(rnd, 0.25 + 0.08 * k))
    riff = ["E4", "G4", "A4", "B4", "A4", "G4", "E4", "D4"]
    for i in range(8, 16):
        start = i * bar
        shift = 1 if prog[i] == "E2" else (0.84 if prog[i] == "C2" else 0.9)
        for k, note in enumerate(riff):
            if k in (4, 6) and i % 2:
                continue
            t.add(start + k * beat / 2, tone(freq(note) * shift, 0.22, 0.06, "square",
                                             attack=0.003, decay=5, release=0.05, cutoff=2600))
    t.echo(beat * 0.75, 0.22)
    return t.normalised(0.84, drive=1.4)


def boss_music():
    """Urgent: a fast pulsing bass, four-on-the-floor and an alarm lead, 32 s."""
    beat = 0.4
    bar = beat * 4
    t = Track(bar * 20, loop=True)
    rnd = random.Random(4407)
    roots = ["D2", "D2", "Eb2", "D2", "D2", "D2", "C2", "C#2"] * 2 + ["D2", "Eb2", "F2", "C#2"]
    for i, root in enumerate(roots):
        start = i * bar
        f = freq(root)
        for k in range(16):
            ff = f * (2 if k % 4 == 3 else 1)
            t.add(start + k * beat / 4, tone(ff, beat / 4 * 0.85, 0.2, "saw", attack=0.002,
                                             release=0.02, cutoff=900))
        for b in range(4):
            at = start + b * beat
            t.add(at, kick(0.95))
            if b in (1, 3):
                t.add(at, snare(rnd, 0.55))
            for h in range(4):
                t.add(at + h * beat / 4, hat(rnd, 0.12 if h % 2 else 0.18, 0.03))
        if i % 4 == 0:
            t.add(start, noise(1.2, 0.25, rnd, decay=3.5, cutoff=4000, highpass=True))
        # Dissonant stabs: a minor second over the root.
        for at in (0, 2.5):
            for m in (2, 2 * 2 ** (1 / 12), 3):
                t.add(start + at * beat, tone(f * m, 0.25, 0.045, "saw", attack=0.002,
                                              release=0.08, cutoff=2200, detune=0.012))
    alarm = ["D5", "F5", "A5", "C#6"]
    for i in range(4, 20):
        start = i * bar
        for k in range(8):
            note = alarm[(k + i) % 4]
            rise = 1 + 0.06 * ((i - 4) % 4)
            t.add(start + k * beat / 2, tone(freq(note) * rise, 0.16, 0.05, "square",
                                             attack=0.002, decay=9, release=0.04, cutoff=3000))
    t.echo(beat * 0.5, 0.18)
    return t.normalised(0.86, drive=1.6)


# ---------------------------------------------------------------- effects

def fx(seconds, parts):
    t = Track(seconds, loop=False)
    for start, samples in parts:
        t.add(start, samples)
    # Fade the last few milliseconds so every effect ends in silence.
    n = t.n
    fade = min(n, int(0.01 * RATE))
    for k in range(fade):
        t.buf[n - 1 - k] *= k / fade
    return t


def explosion():
    rnd = random.Random(31)
    parts = [(0, noise(1.5, 1.0, rnd, decay=3.2, cutoff=3500, sweep_to=180, attack=0.004)),
             (0, tone(60, 1.2, 0.9, "sine", attack=0.002, decay=3.5, sweep=28)),
             (0, noise(0.08, 0.7, rnd, decay=40))]
    for k in range(14):
        parts.append((0.1 + rnd.random() * 0.8, noise(0.03, 0.25, rnd, decay=90, cutoff=2500)))
    return fx(1.5, parts).normalised(0.9, drive=1.5)


def rifle_shot():
    rnd = random.Random(41)
    return fx(0.32, [(0, noise(0.03, 1.0, rnd, decay=60)),
                     (0, noise(0.3, 0.6, rnd, decay=16, cutoff=1400)),
                     (0, tone(110, 0.2, 0.7, "sine", attack=0.001, decay=22, sweep=55))]
              ).normalised(0.82, drive=1.3)


def blaster_shot():
    return fx(0.26, [(0, tone(1800, 0.25, 0.8, "square", attack=0.001, decay=12, sweep=380,
                              cutoff=4000)),
                     (0, tone(900, 0.2, 0.4, "sine", attack=0.001, decay=15, sweep=260))]
              ).normalised(0.7)


def enemy_shot():
    rnd = random.Random(43)
    return fx(0.26, [(0, noise(0.25, 0.9, rnd, decay=20, cutoff=900)),
                     (0, tone(80, 0.2, 0.8, "sine", attack=0.001, decay=20, sweep=45))]
              ).normalised(0.8, drive=1.3)


def machinegun():
    rnd = random.Random(47)
    return fx(0.12, [(0, noise(0.02, 1.0, rnd, decay=120)),
                     (0, noise(0.11, 0.6, rnd, decay=40, cutoff=2200)),
                     (0, tone(140, 0.08, 0.5, "sine", attack=0.001, decay=40, sweep=70))]
              ).normalised(0.8, drive=1.4)


def skill():
    parts = []
    for k, note in enumerate(["C5", "E5", "G5", "C6", "E6"]):
        parts.append((k * 0.05, tone(freq(note), 0.45, 0.3, "bell", attack=0.004, decay=6,
                                     release=0.1)))
    parts.append((0, tone(300, 0.55, 0.2, "sine", attack=0.05, sweep=1200, release=0.2)))
    return fx(0.62, parts).normalised(0.75)


def item():
    return fx(0.36, [(0, tone(freq("E6"), 0.14, 0.5, "bell", attack=0.002, decay=14)),
                     (0.08, tone(freq("B6"), 0.28, 0.5, "bell", attack=0.002, decay=10,
                                 release=0.05))]).normalised(0.75)


def heartbeat():
    """Lub-dub, then rest: loops every second while health is low."""
    t = Track(1.0, loop=True)
    for at, vol in ((0.0, 1.0), (0.26, 0.7)):
        t.add(at, tone(62, 0.16, vol, "sine", attack=0.008, decay=16, sweep=40, release=0.04))
        t.add(at, tone(124, 0.06, vol * 0.2, "sine", attack=0.003, decay=40))
    return t.normalised(0.9)


def level_complete():
    parts = []
    for k, note in enumerate(["C5", "E5", "G5", "C6"]):
        parts.append((k * 0.13, tone(freq(note), 0.32, 0.35, "saw", attack=0.01, release=0.08,
                                     cutoff=2200, detune=0.008)))
    for note in ("C5", "E5", "G5", "C6"):
        parts.append((0.55, tone(freq(note), 1.6, 0.22, "saw", attack=0.03, release=0.9,
                                 cutoff=2400, detune=0.008, vibrato=5)))
    parts.append((0.55, tone(freq("C3"), 1.6, 0.4, "tri", attack=0.02, release=0.9)))
    rnd = random.Random(53)
    parts.append((0.55, noise(1.0, 0.15, rnd, decay=4, cutoff=6000, highpass=True)))
    return fx(2.3, parts).normalised(0.8)


def game_over():
    parts = []
    for k, note in enumerate(["G4", "F#4", "F4", "E4"]):
        parts.append((k * 0.42, tone(freq(note), 0.5 if k < 3 else 1.4, 0.32, "square",
                                     attack=0.02, release=0.3, cutoff=1100, vibrato=5,
                                     detune=0.006)))
    for note in ("E3", "G3", "B2"):
        parts.append((1.26, tone(freq(note), 1.3, 0.22, "tri", attack=0.05, release=0.8)))
    return fx(2.6, parts).normalised(0.78)


def open_box():
    rnd = random.Random(59)
    return fx(0.5, [(0, noise(0.02, 0.8, rnd, decay=90, cutoff=3000)),
                    (0.02, tone(520, 0.2, 0.25, "saw", attack=0.01, release=0.05, sweep=760,
                                cutoff=1500)),
                    (0.26, tone(90, 0.2, 0.7, "sine", attack=0.002, decay=20)),
                    (0.26, noise(0.12, 0.5, rnd, decay=35, cutoff=800))]).normalised(0.8)


def door_open():
    rnd = random.Random(61)
    creak = tone(320, 0.62, 0.35, "saw", attack=0.04, release=0.1, sweep=470, cutoff=1300,
                 vibrato=11)
    wobble = [v * (0.6 + 0.4 * math.sin(TAU * 23 * k / RATE)) for k, v in enumerate(creak)]
    return fx(0.95, [(0, wobble),
                     (0.66, tone(70, 0.25, 0.8, "sine", attack=0.002, decay=16)),
                     (0.66, noise(0.15, 0.5, rnd, decay=30, cutoff=700))]).normalised(0.8)


SOUNDS = [
    ("menu.wav", menu_music),
    ("streets.wav", streets_music),
    ("boss.wav", boss_music),
    ("explosion.wav", explosion),
    ("didrik_shot.wav", rifle_shot),
    ("kaira_shot.wav", blaster_shot),
    ("enemy_shot.wav", enemy_shot),
    ("machinegun.wav", machinegun),
    ("skill.wav", skill),
    ("item.wav", item),
    ("heartbeat.wav", heartbeat),
    ("LvlComplete.wav", level_complete),
    ("GameOver.wav", game_over),
    ("open_box.wav", open_box),
    ("door_open.wav", door_open),
]


def write_wav(path, samples):
    data = b"".join(struct.pack("<h", int(round(max(-1.0, min(1.0, v)) * 32767)))
                    for v in samples)
    header = struct.pack("<4sI4s4sIHHIIHH4sI", b"RIFF", 36 + len(data), b"WAVE", b"fmt ", 16,
                         1, 1, RATE, RATE * 2, 2, 16, b"data", len(data))
    with open(path, "wb") as f:
        f.write(header + data)


def write_all(out):
    for name, make in SOUNDS:
        write_wav(os.path.join(out, "audio", name), make())
