"""Synthesised press sounds and looping tunes: 8-bit mono PCM at 11025 Hz, so the whole
set stays small. Deterministic: no randomness, integer sample maths at the end."""

import io
import math
import wave

RATE = 11025
NOTE = {n: i for i, n in enumerate(["C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"])}


def freq(name):
    if name == "-":
        return 0.0
    octave = int(name[-1])
    return 440.0 * 2 ** ((NOTE[name[:-1]] + 12 * (octave - 4) - 9) / 12)


def to_wav(samples):
    buf = io.BytesIO()
    with wave.open(buf, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(1)
        w.setframerate(RATE)
        w.writeframes(bytes(max(0, min(255, 128 + int(round(s * 110)))) for s in samples))
    return buf.getvalue()


def tone(f0, f1, dur, vol, shape="sine"):
    n = int(RATE * dur)
    out, ph = [], 0.0
    for i in range(n):
        f = f0 + (f1 - f0) * i / n
        ph += 2 * math.pi * f / RATE
        env = min(1.0, i / 40) * (1 - i / n) ** 2
        v = math.sin(ph) if shape == "sine" else (1.0 if math.sin(ph) >= 0 else -1.0) * 0.5
        out.append(v * env * vol)
    return out


def tune(melody, bass, beat):
    """melody and bass: note names per beat; the loop ends where it began, so it repeats cleanly."""
    n_beat = int(RATE * beat)
    out = []
    for k, (m, b) in enumerate(zip(melody, bass)):
        fm, fb = freq(m), freq(b)
        for i in range(n_beat):
            t = i / RATE
            env = math.exp(-3.0 * i / n_beat)
            s = 0.0
            if fm:
                ph = 2 * math.pi * fm * t
                s += 0.55 * env * (math.sin(ph) + 0.3 * math.sin(2 * ph))
            if fb:
                s += 0.28 * math.exp(-2.0 * i / n_beat) * (1.0 if math.sin(2 * math.pi * fb * t) >= 0 else -1.0)
            out.append(s * 0.8)
    return out


TUNES = {
    "tune_meadow.wav": (["C5", "E5", "G5", "E5", "F5", "A5", "G5", "-", "E5", "G5", "C6", "G5", "F5", "D5", "C5", "-"],
                        ["C3", "-", "G3", "-", "F3", "-", "C3", "-", "C3", "-", "A3", "-", "G3", "-", "C3", "-"], 0.25),
    "tune_sea.wav": (["G4", "B4", "D5", "B4", "C5", "E5", "D5", "B4", "A4", "C5", "B4", "G4", "A4", "F#4", "G4", "-"],
                     ["G2", "-", "D3", "-", "C3", "-", "G2", "-", "D3", "-", "G2", "-", "D3", "-", "G2", "-"], 0.3),
    "tune_snow.wav": (["E5", "D5", "C5", "D5", "E5", "E5", "E5", "-", "D5", "D5", "D5", "-", "E5", "G5", "G5", "-"],
                      ["C3", "-", "G2", "-", "C3", "-", "C3", "-", "G2", "-", "G2", "-", "C3", "-", "C3", "-"], 0.28),
    "tune_party.wav": (["A4", "C5", "E5", "A5", "G5", "E5", "C5", "E5", "F5", "A5", "C6", "A5", "G5", "E5", "D5", "E5"],
                       ["A2", "A3", "A2", "A3", "C3", "C4", "C3", "C4", "F2", "F3", "F2", "F3", "G2", "G3", "G2", "G3"], 0.2),
    "tune_night.wav": (["E4", "G4", "B4", "-", "A4", "G4", "E4", "-", "D4", "F#4", "A4", "-", "G4", "F#4", "E4", "-"],
                       ["E2", "-", "-", "-", "C3", "-", "-", "-", "D3", "-", "-", "-", "B2", "-", "-", "-"], 0.34),
    "tune_sun.wav": (["D5", "F#5", "A5", "F#5", "G5", "B5", "A5", "F#5", "E5", "G5", "F#5", "D5", "E5", "C#5", "D5", "-"],
                     ["D3", "-", "A2", "-", "G2", "-", "D3", "-", "A2", "-", "D3", "-", "A2", "-", "D3", "-"], 0.24),
}


def all_sounds():
    out = {
        "press.wav": to_wav(tone(660, 990, 0.07, 0.8)),
        "pop.wav": to_wav(tone(880, 520, 0.06, 0.8)),
    }
    for name, (mel, bass, beat) in TUNES.items():
        out[name] = to_wav(tune(mel, bass, beat))
    return out
