"""The instruments and the mixing desk of the game's music and press sounds: mallets, plucked
strings, bells, a soft electric piano, pads, winds, a round bass and small percussion, all made
from sines and shaped noise; a reverb; loops mixed round a circle, so the end runs into the start."""

import math

import numpy as np

RATE = 44100
NOTES = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def midi(name):
    """'C4' -> 60, 'F#5' -> 78, 'Bb3' -> 58."""
    pitch = NOTES[name[0]]
    rest = name[1:]
    while rest and rest[0] in "#b":
        pitch += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    return pitch + 12 * (int(rest) + 1)


def hz(m):
    return 440.0 * 2 ** ((m - 69) / 12)


def times(seconds):
    return np.arange(int(round(seconds * RATE))) / RATE


def envelope(t, attack, decay):
    """A soft onset, then an exponential fall (decay: seconds to fall by 1/e)."""
    rise = np.clip(t / max(attack, 1e-4), 0, 1)
    return (0.5 - 0.5 * np.cos(np.pi * rise)) * np.exp(-t / decay)


def release(sig, hold, fade=0.06):
    """Ends a note `hold` seconds in with a short fade; the rest is cut."""
    end = int((hold + fade) * RATE)
    out = sig[:end].copy()
    start = int(hold * RATE)
    if start < len(out):
        out[start:] *= np.linspace(1, 0, len(out) - start)
    return out


def partials(f, seconds, parts, attack=0.003, vib=0.0, vib_rate=5.0, phase_seed=0):
    """Sum of (ratio, level, decay) sine partials, each under its own envelope, none above 16 kHz."""
    t = times(seconds)
    out = np.zeros_like(t)
    wobble = 1 + vib * np.sin(2 * np.pi * vib_rate * t) if vib else 1
    for k, (ratio, level, decay) in enumerate(parts):
        fk = f * ratio
        if fk > 16000:
            continue
        phase = 2 * np.pi * fk * np.cumsum(wobble) / RATE if vib else 2 * np.pi * fk * t
        out += level * envelope(t, attack, decay) * np.sin(phase + 0.7 * k * phase_seed)
    return out


def shaped_noise(seconds, low, high, seed):
    """White noise kept between `low` and `high` Hz."""
    n = max(16, int(round(seconds * RATE)))
    spectrum = np.fft.rfft(np.random.default_rng(seed).standard_normal(n))
    f = np.fft.rfftfreq(n, 1 / RATE)
    spectrum *= ((f >= low) & (f <= high)) * 1.0
    out = np.fft.irfft(spectrum, n)
    return out / (np.abs(out).max() + 1e-9)


# Instruments: each takes a pitch (midi), a length in seconds and a velocity 0..1 and returns
# the note with its natural tail.

def marimba(m, seconds, vel):
    f = hz(m)
    d = 0.9 * (220 / f) ** 0.35
    return vel * partials(f, max(seconds, d * 3), [(1, 1, d), (3.93, 0.22, d / 5), (9.7, 0.05, d / 12)],
                          attack=0.002)


def vibes(m, seconds, vel):
    f = hz(m)
    t = times(max(seconds + 1.2, 1.8))
    tone = partials(f, len(t) / RATE, [(1, 1, 1.4), (3.98, 0.12, 0.3), (9.9, 0.03, 0.08)], attack=0.003)
    return vel * release(tone * (1 + 0.18 * np.sin(2 * np.pi * 5.5 * t)), seconds + 0.8, 0.5)


# Struck instruments: (ratio, level, decay) partials, how long they ring and how soft the strike.
STRUCK = {
    "glock": ([(1, 1, 0.7), (2.76, 0.35, 0.25), (5.4, 0.12, 0.1), (8.93, 0.05, 0.05)], 1.6, 0.001),
    "music_box": ([(1, 1, 0.9), (2.0, 0.15, 0.4), (5.93, 0.2, 0.12), (13.3, 0.04, 0.03)], 2.0, 0.001),
    "celesta": ([(1, 1, 0.55), (2, 0.25, 0.3), (3, 0.1, 0.15), (4.1, 0.06, 0.06)], 1.6, 0.002),
    "kalimba": ([(1, 1, 0.5), (5.9, 0.25, 0.04), (3.0, 0.05, 0.1)], 1.4, 0.0015),
    "toy_piano": ([(1, 1, 0.4), (2, 0.4, 0.25), (3.1, 0.3, 0.12), (5.3, 0.15, 0.05)], 1.2, 0.001),
    "bell": ([(1, 1, 1.0), (2.0, 0.5, 0.6), (3.0, 0.25, 0.4), (4.2, 0.2, 0.25), (5.4, 0.12, 0.15)], 2.5, 0.002),
}


def struck(name):
    parts, ring, attack = STRUCK[name]

    def play(m, seconds, vel):
        return vel * partials(hz(m), ring, parts, attack=attack)
    play.__name__ = name
    return play


glock, music_box, celesta, kalimba, toy_piano, bell = (struck(n) for n in STRUCK)


def steelpan(m, seconds, vel):
    f = hz(m)
    t = times(max(0.9, seconds + 0.3))
    body = partials(f, len(t) / RATE, [(1, 1, 0.5), (2.0, 0.55, 0.3), (3.0, 0.22, 0.18), (4.02, 0.1, 0.1)],
                    attack=0.004)
    # The pan's bloom: the octave swells a moment after the strike.
    bloom = 0.35 * np.sin(2 * np.pi * 2 * f * t) * envelope(t, 0.05, 0.2)
    return vel * (body + bloom)


def pluck(m, seconds, vel, bright=0.5):
    """A plucked string (guitar, ukulele, harp): harmonics with the pluck's comb and faster decay up high."""
    f = hz(m)
    d = 1.2 * (196 / f) ** 0.5
    parts = []
    pos = 0.18 + 0.1 * (1 - bright)
    for k in range(1, 24):
        level = abs(math.sin(math.pi * k * pos)) / k ** (1.6 - 0.6 * bright)
        parts.append((k * (1 + 0.0004 * k * k), level, d / (1 + 0.35 * (k - 1))))
    return vel * release(partials(f, seconds + 0.6, parts, attack=0.0015), seconds + 0.3, 0.3)


def harp(m, seconds, vel):
    return pluck(m, max(seconds, 1.2), vel, bright=0.35)


def epiano(m, seconds, vel):
    """A soft electric piano: a sine bent by its own octave, the bend fading with the note."""
    f = hz(m)
    t = times(seconds + 0.8)
    index = (1.2 + 1.5 * vel) * np.exp(-t / 0.35)
    tone = np.sin(2 * np.pi * f * t + index * np.sin(2 * np.pi * f * t))
    tone += 0.15 * np.sin(2 * np.pi * 4 * f * t) * np.exp(-t / 0.05)  # the tine's tick
    return vel * release(tone * envelope(t, 0.003, 1.6), seconds, 0.25)


def pad(m, seconds, vel, bright=0.2):
    """Strings or a warm synth: a few detuned saws (as harmonics) breathing in and out."""
    f = hz(m)
    t = times(seconds + 0.6)
    out = np.zeros_like(t)
    for detune in (-0.004, 0.0, 0.005):
        for k in range(1, 12):
            if f * k > 9000:
                break
            out += np.sin(2 * np.pi * f * (1 + detune) * k * t + k * detune * 300) / k ** (1.7 - bright)
    rise = np.clip(t / 0.35, 0, 1)
    fall = np.clip((seconds + 0.6 - t) / 0.6, 0, 1)
    return vel * 0.4 * out * rise * fall


def flute(m, seconds, vel):
    f = hz(m)
    t = times(seconds + 0.15)
    vib = 1 + 0.004 * np.sin(2 * np.pi * 5.2 * t) * np.clip((t - 0.15) / 0.3, 0, 1)
    phase = 2 * np.pi * f * np.cumsum(vib) / RATE
    tone = np.sin(phase) + 0.18 * np.sin(2 * phase) + 0.06 * np.sin(3 * phase)
    breath = 0.025 * shaped_noise(len(t) / RATE, f, 3 * f, m)
    shape = np.clip(t / 0.05, 0, 1) * np.clip((seconds + 0.15 - t) / 0.12, 0, 1)
    return vel * (tone + breath) * shape


def clarinet(m, seconds, vel):
    f = hz(m)
    t = times(seconds + 0.12)
    vib = 1 + 0.003 * np.sin(2 * np.pi * 4.8 * t)
    phase = 2 * np.pi * f * np.cumsum(vib) / RATE
    tone = sum(np.sin(k * phase) / k ** 1.3 for k in (1, 3, 5, 7) if k * f < 8000)
    shape = np.clip(t / 0.04, 0, 1) * np.clip((seconds + 0.12 - t) / 0.1, 0, 1)
    return vel * 0.8 * tone * shape


def bass(m, seconds, vel):
    """A round plucked bass."""
    f = hz(m)
    t = times(seconds + 0.1)
    tone = np.sin(2 * np.pi * f * t) + 0.3 * np.sin(4 * np.pi * f * t) * np.exp(-t / 0.15)
    tone += 0.1 * np.sin(6 * np.pi * f * t) * np.exp(-t / 0.06)
    shape = envelope(t, 0.006, 0.8) * np.clip((seconds + 0.1 - t) / 0.08, 0, 1)
    return vel * tone * shape


# Percussion: (length, velocity, seed) -> sound.

def shaker(vel, seed=0):
    t = times(0.07)
    return vel * 2.5 * shaped_noise(0.07, 4000, 11000, seed) * envelope(t, 0.012, 0.02)


def soft_kick(vel, seed=0):
    t = times(0.3)
    f = 45 + 70 * np.exp(-t / 0.03)
    return vel * np.sin(2 * np.pi * np.cumsum(f) / RATE) * envelope(t, 0.002, 0.12)


def clap(vel, seed=0):
    t = times(0.25)
    burst = shaped_noise(0.25, 900, 5000, seed)
    env = sum(envelope(np.clip(t - d, 0, None), 0.001, 0.008) * (t >= d) for d in (0, 0.011, 0.022))
    env = env + 0.6 * envelope(np.clip(t - 0.03, 0, None), 0.002, 0.06) * (t >= 0.03)
    return vel * 3.0 * burst * env


def conga(vel, seed=0, m=62):
    t = times(0.4)
    f = hz(m) * (1 + 0.3 * np.exp(-t / 0.01))
    tone = np.sin(2 * np.pi * np.cumsum(f) / RATE) * envelope(t, 0.001, 0.12)
    return vel * 2.0 * (tone + 0.15 * shaped_noise(0.4, 800, 4000, seed) * envelope(t, 0.001, 0.01))


def woodblock(vel, seed=0, m=84):
    f = hz(m)
    return vel * 3.0 * partials(f, 0.15, [(1, 1, 0.03), (2.71, 0.4, 0.015)], attack=0.0005)


def triangle(vel, seed=0):
    return vel * 1.2 * partials(3000, 1.5, [(1, 1, 0.5), (1.47, 0.5, 0.4), (2.09, 0.4, 0.3), (2.56, 0.3, 0.25)],
                                 attack=0.001)


def jingle(vel, seed=0):
    """Sleigh bells: a handful of small bells struck together."""
    rng = np.random.default_rng(seed)
    out = np.zeros(int(0.35 * RATE))
    for _ in range(6):
        at = int(rng.uniform(0, 0.03) * RATE)
        f = rng.uniform(3500, 6500)
        bell_ = partials(f, 0.3, [(1, 1, 0.06), (1.53, 0.6, 0.04), (2.2, 0.3, 0.03)], attack=0.001,
                         phase_seed=rng.uniform(0, 6))
        out[at:at + len(bell_)] += bell_[:len(out) - at]
    return vel * 1.4 * out


def brush(vel, seed=0):
    t = times(0.3)
    return vel * 2.0 * shaped_noise(0.3, 1500, 8000, seed) * envelope(t, 0.01, 0.08)


def bubble(vel, seed=0):
    """A rising blip, like air going up through water."""
    rng = np.random.default_rng(seed)
    t = times(0.12)
    f0 = rng.uniform(500, 900)
    f = f0 * (1 + 2.5 * t / 0.12)
    return vel * 2.0 * np.sin(2 * np.pi * np.cumsum(f) / RATE) * envelope(t, 0.004, 0.03)


def chirp(vel, seed=0):
    """A small bird: a few quick falling whistles."""
    rng = np.random.default_rng(seed)
    out = np.zeros(int(0.35 * RATE))
    at = 0
    for _ in range(rng.integers(2, 4)):
        t = times(0.06)
        f = rng.uniform(3200, 4200) * (1 - 0.35 * t / 0.06)
        w = np.sin(2 * np.pi * np.cumsum(f) / RATE) * envelope(t, 0.005, 0.02)
        out[at:at + len(w)] += w
        at += int(rng.uniform(0.07, 0.1) * RATE)
    return vel * 1.5 * out


def twinkle(vel, seed=0):
    rng = np.random.default_rng(seed)
    return vel * 1.2 * partials(rng.uniform(2500, 4000), 0.8, [(1, 1, 0.25), (2.4, 0.3, 0.1)], attack=0.002)


# The mixing desk.

class Loop:
    """A track of `length` samples that wraps: what sounds past the end is heard at the start, so
    the loop repeats without a seam."""

    def __init__(self, length):
        self.length = length
        self.buf = np.zeros(length)

    def add(self, sig, at_seconds, gain=1.0):
        start = int(round(at_seconds * RATE)) % self.length
        sig = sig * gain
        while len(sig):
            n = min(len(sig), self.length - start)
            self.buf[start:start + n] += sig[:n]
            sig = sig[n:]
            start = 0


class Line:
    """A one-shot track that grows to fit what is added."""

    def __init__(self):
        self.buf = np.zeros(0)

    def add(self, sig, at_seconds, gain=1.0):
        start = int(round(at_seconds * RATE))
        if start + len(sig) > len(self.buf):
            self.buf = np.concatenate([self.buf, np.zeros(start + len(sig) - len(self.buf))])
        self.buf[start:start + len(sig)] += sig * gain


def room(seconds, seed, bright=0.5):
    """A reverb's impulse response: scattered early echoes, then a darkening tail."""
    n = int(seconds * RATE)
    rng = np.random.default_rng(seed)
    t = np.arange(n) / RATE
    tail = rng.standard_normal(n) * np.exp(-t / (seconds / 6.9)) * np.clip((t - 0.012) / 0.02, 0, 1)
    spectrum = np.fft.rfft(tail)
    f = np.fft.rfftfreq(n, 1 / RATE)
    spectrum /= 1 + (f / (2500 + 5000 * bright)) ** 2
    ir = np.fft.irfft(spectrum, n)
    for _ in range(8):
        at = int(rng.uniform(0.008, 0.05) * RATE)
        ir[at] += rng.uniform(0.2, 0.5) * rng.choice([-1, 1]) * np.abs(ir).max()
    return ir / np.sqrt(np.sum(ir ** 2))


def reverb(sig, ir, wet, circular):
    """The signal with its reverb; `circular` keeps a loop a loop (the tail wraps to the start)."""
    if circular:
        n = len(sig)
        ir = np.concatenate([ir, np.zeros(max(0, n - len(ir)))])[:n] if len(ir) <= n else \
            ir[:n * (len(ir) // n)].reshape(-1, n).sum(axis=0)
        wet_sig = np.fft.irfft(np.fft.rfft(sig) * np.fft.rfft(ir), n)
        return sig + wet * wet_sig
    n = len(sig) + len(ir)
    wet_sig = np.fft.irfft(np.fft.rfft(sig, n) * np.fft.rfft(ir, n), n)
    out = wet * wet_sig
    out[:len(sig)] += sig
    return out


def warm(sig, corner=9000):
    """A gentle high cut over the whole mix (circular, which a loop needs)."""
    spectrum = np.fft.rfft(sig)
    f = np.fft.rfftfreq(len(sig), 1 / RATE)
    spectrum /= np.sqrt(1 + (f / corner) ** 4)
    return np.fft.irfft(spectrum, len(sig))


def master(sig, rms_db, peak=0.8):
    """Level to a loudness, then round off any peak above `peak` softly."""
    rms = np.sqrt(np.mean(sig ** 2)) + 1e-12
    out = sig * (10 ** (rms_db / 20) / rms)
    over = np.abs(out) > peak
    out[over] = np.sign(out[over]) * (peak + (1 - peak) * np.tanh((np.abs(out[over]) - peak) / (1 - peak)))
    return np.clip(out, -0.98, 0.98)
