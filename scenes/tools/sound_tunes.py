"""The game's music and press sounds as scores: ten tunes, one per backdrop, each with its own
key, beat and band, and one short sound for each kind of press. sounds.py renders and encodes
them; the instruments are in sound_synth.py."""

import functools

import numpy as np

import sound_synth as s

INSTRUMENTS = {f.__name__: f for f in (
    s.marimba, s.vibes, s.glock, s.music_box, s.celesta, s.kalimba, s.steelpan, s.pluck, s.harp,
    s.epiano, s.toy_piano, s.pad, s.flute, s.clarinet, s.bass, s.bell)}
DRUMS = {f.__name__: f for f in (
    s.shaker, s.soft_kick, s.clap, s.conga, s.woodblock, s.triangle, s.jingle, s.brush, s.bubble,
    s.chirp, s.twinkle)}

QUALITY = {"": (0, 4, 7), "m": (0, 3, 7), "7": (0, 4, 7, 10), "maj7": (0, 4, 7, 11),
           "m7": (0, 3, 7, 10), "sus4": (0, 5, 7), "add9": (0, 4, 7, 14)}


@functools.lru_cache(maxsize=None)
def note(instrument, m, seconds, vel):
    return INSTRUMENTS[instrument](m, seconds, vel)


@functools.lru_cache(maxsize=None)
def hit(drum, vel, seed):
    return DRUMS[drum](vel, seed)


def chord(name, around=60):
    """'Am' -> [57, 60, 64]: the chord's notes in the octave nearest `around`; 'D/C' puts C below."""
    bass = None
    if "/" in name:
        name, bass = name.split("/")
    root = name[0] + (name[1] if len(name) > 1 and name[1] in "#b" else "")
    quality = name[len(root):]
    r = s.midi(root + "4") - 60
    tones = [(r + i) % 12 for i in QUALITY[quality]]
    notes = sorted(around - 6 + (t - (around - 6)) % 12 for t in tones)
    if bass:
        notes.insert(0, s.midi(bass + "3"))
    return notes


def root_of(name, octave=2):
    name = name.split("/")[-1] if "/" in name else name
    root = name[0] + (name[1] if len(name) > 1 and name[1] in "#b" else "")
    return s.midi(root + str(octave))


class Song:
    """A loop of `bars` bars on a beat of `bpm`: parts are added by beat, then mixed round."""

    def __init__(self, bpm, bars, per_bar, seed):
        self.beat = 60.0 / bpm
        self.per_bar = per_bar
        self.beats = bars * per_bar
        length = self.beats * self.beat * s.RATE
        assert abs(length - round(length)) < 1e-6 and round(length) % 147 == 0, \
            "a loop must be whole samples at 44.1 kHz and at 48 kHz"
        self.dry = s.Loop(int(round(length)))
        self.rng = np.random.default_rng(seed)

    def seconds(self):
        return self.dry.length / s.RATE

    def play(self, instrument, m, at, beats, vel, gain=1.0, human=0.006):
        jitter = self.rng.uniform(-human, human) if human else 0.0
        v = round(float(np.clip(vel * self.rng.uniform(0.9, 1.05), 0.05, 1)), 2)
        self.dry.add(note(instrument, m, round(beats * self.beat, 3), v), at * self.beat + jitter, gain)

    def drum(self, name, at, vel, gain=1.0, seed=None, human=0.004):
        jitter = self.rng.uniform(-human, human) if human else 0.0
        seed = int(self.rng.integers(0, 6)) if seed is None else seed
        self.dry.add(hit(name, round(vel, 2), seed), at * self.beat + jitter, gain)

    def melody(self, instrument, text, vel=0.8, gain=1.0, start=0.0, legato=1.0):
        """'E5:1 G5:.5 -:.5': note and length in beats, '-' for a rest."""
        at = start
        for token in text.split():
            name, length = token.split(":")[:2]
            length = float(length)
            if name != "-":
                accent = 1.0 if abs(at % self.per_bar) < 1e-6 else 0.9
                self.play(instrument, s.midi(name), at, length * legato, vel * accent, gain)
            at += length
        assert abs(at - start - self.beats) < 0.02, f"melody of {at - start} beats, not {self.beats}"

    def each_bar(self, chords):
        for bar, name in enumerate(chords):
            for k, part in enumerate(name.split()):
                span = self.per_bar / len(name.split())
                yield bar * self.per_bar + k * span, span, part

    def pattern(self, instrument, chords, steps, vel=0.6, gain=1.0, around=60, length=None):
        """Chord tones by step: `steps` is a list of (beat in the chord, tone index or 'all', length)."""
        for at, span, name in self.each_bar(chords):
            notes = chord(name, around)
            for beat, tone, beats in steps:
                if beat >= span:
                    continue
                picked = notes if tone == "all" else [notes[tone % len(notes)] + 12 * (tone // len(notes))]
                for i, m in enumerate(picked):
                    self.play(instrument, m, at + beat + i * 0.012 / self.beat, length or beats, vel, gain)

    def bassline(self, instrument, chords, steps, vel=0.8, gain=1.0, octave=2):
        """Steps of (beat, semitones above the root, length)."""
        for at, span, name in self.each_bar(chords):
            root = root_of(name, octave)
            for beat, interval, beats in steps:
                if beat < span:
                    self.play(instrument, root + interval, at + beat, beats, vel, gain)

    def groove(self, name, beats_in_bar, vel, gain=1.0, every=1):
        for bar in range(0, self.beats // self.per_bar, every):
            for b in beats_in_bar:
                self.drum(name, bar * self.per_bar + b, vel, gain)

    def mix(self, room=1.6, wet=0.22, bright=0.5, rms_db=-19.0):
        out = s.reverb(self.dry.buf, s.room(room, 7, bright), wet, circular=True)
        return s.master(s.warm(out, 10000), rms_db)


def beach():
    # Steel pan calypso in F: the sun, a shaker and a swaying bass.
    g = Song(120, 8, 4, 1)
    chords = ["F", "Bb", "C7", "F", "F", "Bb", "C7", "F"]
    g.melody("steelpan", "A5:.75 A5:.75 C6:.5 A5:1 F5:1 "
                         "G5:.75 F5:.75 D5:.5 F5:1 -:1 "
                         "E5:.75 G5:.75 Bb5:.5 A5:.5 G5:.5 E5:1 "
                         "F5:1.5 C5:.5 F5:1 -:1 "
                         "A5:.5 C6:.5 D6:.5 C6:.5 A5:1 F5:1 "
                         "D6:.75 C6:.75 Bb5:.5 A5:1 G5:1 "
                         "G5:.75 A5:.75 Bb5:.5 G5:.5 E5:.5 C5:1 "
                         "F5:1.5 -:1.5 C5:.5 E5:.5", vel=0.8, gain=0.9)
    g.pattern("marimba", chords, [(b + 0.5, "all", 0.4) for b in range(4)], vel=0.45, gain=0.35, around=66)
    g.bassline("bass", chords, [(0, 0, 1.4), (1.5, 0, 0.5), (2, 7, 1), (3, 7, 0.5), (3.5, 12, 0.5)], gain=0.8)
    g.groove("shaker", [x * 0.5 for x in range(8)], 0.5, gain=0.6)
    g.groove("shaker", [0.5, 1.5, 2.5, 3.5], 0.7, gain=0.4)
    g.groove("conga", [1.5, 3, 3.5], 0.5, gain=0.35)
    g.groove("soft_kick", [0, 2], 0.7, gain=0.5)
    return g.mix(room=1.2, wet=0.18, bright=0.6)


def winter():
    # A snowy waltz in G: celesta over harp and soft strings, sleigh bells on two and three.
    g = Song(160, 16, 3, 2)
    chords = ["G", "G", "Em", "Em", "C", "C", "D", "D7", "G", "G", "Em", "Em", "Am", "D7", "G", "G"]
    g.melody("celesta", "D5:2 B4:1 G5:2 F#5:1 E5:2 G5:1 B5:3 A5:2 G5:1 E5:2 C5:1 D5:2 E5:1 F#5:2 A5:1 "
                        "B5:2 A5:1 G5:2 D5:1 E5:1 F#5:1 G5:1 B4:3 C5:2 E5:1 D5:1 C5:1 A4:1 G4:3 "
                        "-:2 B4:.5 C5:.5", vel=0.85, gain=0.9)
    g.melody("glock", "D6:2 -:1 G6:2 -:1 E6:2 -:1 B6:3 A6:2 -:1 E6:2 -:1 D6:2 -:1 F#6:2 -:1 "
                      "B6:2 -:1 G6:2 -:1 E6:3 -:3 C6:2 -:1 D6:3 G5:3 -:3", vel=0.4, gain=0.25)
    g.bassline("harp", chords, [(0, 0, 1)], vel=0.8, gain=0.8, octave=3)
    g.pattern("harp", chords, [(1, "all", 0.9), (2, "all", 0.9)], vel=0.4, gain=0.35, around=64)
    g.pattern("pad", chords, [(0, "all", 3)], vel=0.35, gain=0.35, around=60)
    g.groove("jingle", [1, 2], 0.5, gain=0.16)
    g.groove("triangle", [0], 0.5, gain=0.4, every=4)
    return g.mix(room=2.4, wet=0.3, bright=0.6)


def party():
    # A party in A: a soft four-on-the-floor, claps, bouncing bass and electric piano.
    g = Song(120, 8, 4, 3)
    chords = ["A", "F#m", "D", "E", "A", "F#m", "D E", "A"]
    g.melody("pluck", "E5:.5 A5:.5 B5:.5 C#6:1 B5:.5 A5:1 "
                      "C#6:.5 B5:.5 A5:.5 F#5:1.5 -:1 "
                      "F#5:.5 A5:.5 D6:1 C#6:.5 B5:.5 A5:1 "
                      "G#5:.5 B5:.5 E6:1.5 -:.5 B5:.5 G#5:.5 "
                      "A5:.5 C#6:.5 E6:1 C#6:.5 A5:.5 B5:1 "
                      "A5:.5 F#5:.5 C#6:1.5 B5:.5 A5:1 "
                      "F#5:1 A5:1 G#5:1 B5:1 "
                      "A5:2 -:2", vel=0.9, gain=0.8)
    g.melody("glock", "E6:.5 A6:.5 B6:.5 C#7:1 B6:.5 A6:1 " + "-:4 " * 6 + "A6:2 -:2", vel=0.4, gain=0.2)
    g.pattern("epiano", chords, [(0.5, "all", 0.4), (1.5, "all", 0.3), (2.5, "all", 0.4), (3.25, "all", 0.5)],
              vel=0.5, gain=0.35, around=64)
    g.bassline("bass", chords, [(x * 0.5, 12 * (x % 2), 0.4) for x in range(8)], vel=0.75, gain=0.5)
    g.groove("soft_kick", [0, 1, 2, 3], 0.8, gain=0.6)
    g.groove("clap", [1, 3], 0.6, gain=0.5)
    g.groove("shaker", [x * 0.25 for x in range(16)], 0.35, gain=0.4)
    return g.mix(room=1.4, wet=0.18, bright=0.6, rms_db=-18.5)


def garden():
    # A lilting garden in D: flute over harp triplets, a woodblock and birds.
    g = Song(90, 6, 4, 4)
    chords = ["D", "Bm", "G", "A", "G A", "D"]
    t = 1 / 3
    g.melody("flute", "A5:1.333 F#5:.667 D5:1 E5:1 F#5:1.333 D5:.667 B4:1.5 D5:.5 "
                      "G5:1.333 B5:.667 A5:1 G5:1 E5:2 C#5:1 E5:1 "
                      "D5:.667 E5:.667 F#5:.666 G5:1 A5:.667 B5:.333 A5:2.667 -:1.333",
             vel=0.75, gain=0.75)
    g.pattern("harp", chords, [(b + k * t, tone, 0.9) for b in range(4) for k, tone in
                               enumerate([0, 1, 2] if b % 2 == 0 else [3, 2, 1])], vel=0.45, gain=0.45, around=57)
    g.bassline("pluck", chords, [(0, 0, 1.5), (2, 7, 1.5)], vel=0.7, gain=0.6, octave=2)
    g.groove("woodblock", [1, 3], 0.35, gain=0.3)
    for at in (2.5, 9.3, 17.6):
        g.drum("chirp", at, 0.8, gain=0.5)
    return g.mix(room=1.6, wet=0.25, bright=0.55)


def night():
    # A lullaby in F: a music box under the stars, a soft pad, a few twinkles.
    g = Song(80, 8, 3, 5)
    chords = ["F", "Dm", "Bb", "C", "F", "Dm", "Gm C", "F"]
    g.melody("music_box", "A4:1 C5:1 F5:1 E5:2 D5:1 D5:1 F5:1 Bb5:1 A5:2 G5:1 "
                          "F5:1 A5:1 C6:1 A5:1.5 G5:.5 F5:1 D5:1 E5:1 G5:1 F5:3", vel=0.8, gain=0.9)
    g.pattern("music_box", chords, [(0, 0, 1), (0.5, 1, 1), (1, 2, 1), (1.5, 3, 1), (2, 2, 1), (2.5, 1, 1)],
              vel=0.3, gain=0.3, around=57)
    g.pattern("pad", chords, [(0, "all", 3)], vel=0.4, gain=0.3, around=55)
    g.bassline("bass", chords, [(0, 0, 2.5)], vel=0.5, gain=0.5, octave=2)
    for at in (4.5, 11.25, 19.75):
        g.drum("twinkle", at, 0.7, gain=0.45)
    return g.mix(room=2.8, wet=0.35, bright=0.45, rms_db=-20)


def candy():
    # Candy land in C: a toy piano skipping over xylophone, plucky bass and a tick-tock.
    g = Song(120, 8, 4, 6)
    chords = ["C", "Am", "F", "G", "C", "Am", "Dm G", "C"]
    g.melody("toy_piano", "E5:.5 G5:.5 C6:.5 G5:.5 E5:1 C5:1 "
                          "A5:.5 C6:.5 E6:.5 C6:.5 A5:2 "
                          "F5:.5 A5:.5 C6:.5 A5:.5 F5:.5 G5:.5 A5:1 "
                          "G5:.5 B5:.5 D6:1 B5:.5 G5:.5 -:1 "
                          "C6:.5 B5:.5 C6:.5 G5:.5 E5:.5 F5:.5 G5:1 "
                          "A5:.5 G5:.5 A5:.5 E5:.5 C5:2 "
                          "D5:.5 F5:.5 A5:1 G5:.5 B5:.5 D6:1 "
                          "C6:1 -:1 G5:.5 F5:.5 E5:.5 D5:.5", vel=0.85, gain=0.8)
    g.pattern("marimba", chords, [(0, 0, 0.5), (1, 2, 0.5), (2, 1, 0.5), (3, 2, 0.5)], vel=0.5, gain=0.4,
              around=72)
    g.bassline("pluck", chords, [(0, 0, 0.4), (1, 7, 0.4), (2, 12, 0.4), (3, 7, 0.4)], vel=0.8, gain=0.5)
    g.groove("woodblock", [1, 3], 0.5, gain=0.35)
    g.groove("woodblock", [3.5], 0.35, gain=0.25, every=2)
    for at in (7.5, 15.5, 23.5, 31.5):
        g.drum("bubble", at, 0.6, gain=0.8)
    return g.mix(room=1.2, wet=0.18, bright=0.6)


def autumn():
    # Falling leaves in D minor: a picked guitar, a warm clarinet and a brushed beat.
    g = Song(100, 8, 4, 7)
    chords = ["Dm", "Bb", "F", "C", "Dm", "Bb", "Gm A7", "Dm"]
    g.melody("clarinet", "A4:1.5 D5:.5 F5:1 E5:1 D5:2 F5:1 Bb4:1 C5:1.5 F5:.5 A5:1 G5:1 E5:3 -:1 "
                         "F5:1.5 E5:.5 D5:1 A4:1 Bb4:1 D5:1 F5:1 D5:1 G5:1 Bb5:1 A5:1 C#5:1 D5:3 -:1",
             vel=0.75, gain=0.7, legato=0.95)
    g.bassline("pluck", chords, [(0, 0, 1), (1, 7, 1), (2, 0, 1), (3, 7, 1)], vel=0.7, gain=0.55, octave=2)
    g.pattern("pluck", chords, [(0.5, 1, 0.9), (1.5, 2, 0.9), (2.5, 3, 0.9), (3.5, 2, 0.9)], vel=0.5,
              gain=0.45, around=62)
    g.groove("brush", [1, 3], 0.5, gain=0.4)
    for at in (3.5, 12.75, 21.5, 29.25):
        g.play("kalimba", s.midi("A6") if at < 20 else s.midi("F6"), at, 1, 0.5, gain=0.25)
    return g.mix(room=1.8, wet=0.25, bright=0.45)


def sea():
    # Under the sea in E: harp waves, a vibraphone tune, a pad and rising bubbles.
    g = Song(90, 8, 3, 8)
    chords = ["E", "C#m", "A", "B", "E", "C#m", "A B", "E"]
    g.melody("vibes", "G#5:2 B5:1 E5:2 C#5:1 C#5:1 E5:1 A5:1 F#5:3 B5:2 G#5:1 E6:1.5 C#6:.5 B5:1 "
                      "A5:1.5 F#5:1.5 E5:3", vel=0.75, gain=0.8)
    g.pattern("harp", chords, [(k * 0.5, tone, 1.2) for k, tone in enumerate([0, 1, 2, 3, 2, 1])],
              vel=0.4, gain=0.45, around=60)
    g.pattern("pad", chords, [(0, "all", 3)], vel=0.35, gain=0.4, around=56)
    g.bassline("bass", chords, [(0, 0, 2.8)], vel=0.5, gain=0.5, octave=2)
    for k in range(10):
        g.drum("bubble", 1.3 + k * 2.3, 0.5, gain=0.35)
    return g.mix(room=2.6, wet=0.35, bright=0.45, rms_db=-20)


def space():
    # Stars and planets in C lydian: bell tunes over a sparkling arpeggio and a wide pad.
    g = Song(96, 8, 4, 9)
    chords = ["Cmaj7", "D/C", "Bm", "Em", "Cmaj7", "D", "Am", "D"]
    g.melody("bell", "E5:2 F#5:1 G5:1 A5:3 F#5:1 D5:2 F#5:1 B5:1 G5:4 "
                     "E5:1 G5:1 B5:1 C6:1 A5:2 D6:2 C6:1.5 B5:.5 A5:1 E5:1 F#5:4", vel=0.6, gain=0.6)
    steps = [(k * 0.25, tone, 0.3) for k, tone in enumerate([0, 1, 2, 3, 4, 3, 2, 1] * 2)]
    g.pattern("celesta", chords, steps, vel=0.35, gain=0.3, around=72)
    # The arpeggio's echo, a dotted beat later.
    g.pattern("celesta", chords, [(b + 0.75, t, 0.3) for b, t, _ in steps], vel=0.2, gain=0.15, around=72)
    g.pattern("pad", chords, [(0, "all", 4)], vel=0.45, gain=0.25, around=55)
    g.bassline("bass", chords, [(0, 0, 3.5)], vel=0.45, gain=0.5, octave=2)
    for at in (1.75, 6.5, 13.25, 18.5, 25.75, 30.25):
        g.drum("twinkle", at, 0.7, gain=0.15)
    return g.mix(room=3.0, wet=0.38, bright=0.5, rms_db=-20)


def meadow():
    # A sunny meadow in G: a whistled tune over a strummed ukulele, a round bass and a shaker.
    g = Song(150, 8, 4, 10)
    chords = ["G", "C", "D", "G", "Em", "C", "D", "G"]
    g.melody("flute", "D5:.5 G5:.5 B5:1 A5:.5 G5:.5 B5:1 C6:1 B5:.5 A5:.5 G5:1 E5:1 "
                      "F#5:.5 A5:.5 D6:1 C6:.5 B5:.5 A5:1 B5:1.5 A5:.5 G5:2 "
                      "E5:.5 G5:.5 B5:1 A5:.5 G5:.5 E5:1 C5:.5 E5:.5 G5:1 A5:1 G5:1 "
                      "A5:1 B5:.5 C6:.5 B5:1 A5:1 G5:3 -:1", vel=0.75, gain=0.75)
    strum = [(0, "all", 0.9), (1, "all", 0.4), (1.5, "all", 0.4), (2.5, "all", 0.4), (3, "all", 0.9)]
    g.pattern("pluck", chords, strum, vel=0.5, gain=0.25, around=67)
    g.bassline("bass", chords, [(0, 0, 1), (2, 7, 1)], vel=0.75, gain=0.65)
    g.groove("shaker", [0.5, 1.5, 2.5, 3.5], 0.45, gain=0.35)
    g.groove("conga", [1, 3], 0.4, gain=0.3)
    return g.mix(room=1.4, wet=0.2, bright=0.55)


# The looped tunes by file name, and which scene backdrop plays which (sound_names.TUNES).
TUNES = {"tune_beach.mp3": beach, "tune_winter.mp3": winter, "tune_party.mp3": party,
         "tune_garden.mp3": garden, "tune_night.mp3": night, "tune_candy.mp3": candy,
         "tune_autumn.mp3": autumn, "tune_sea.mp3": sea, "tune_space.mp3": space,
         "tune_meadow.mp3": meadow}


# Press sounds: short, warm and a little musical, one for each kind of press.

def one_shot(parts, seconds, room=0.5, wet=0.15, peak=0.7):
    """parts: (instrument or drum, midi or None, at seconds, length seconds, velocity, gain); the
    sound fades out over its last fifth and ends at `seconds`: short, and never on a step."""
    line = s.Line()
    for name, m, at, length, vel, gain in parts:
        sig = note(name, m, length, vel) if m is not None else hit(name, vel, 1)
        line.add(sig, at, gain)
    out = s.reverb(line.buf, s.room(room, 3, 0.6), wet, circular=False)[:int(seconds * s.RATE)]
    fade = len(out) // 5
    out[-fade:] *= np.linspace(1, 0, fade) ** 2
    return out * (peak / np.abs(out).max())


def run(instrument, names, step, length, vel, gain=1.0, start=0.0):
    return [(instrument, s.midi(n), start + i * step, length, vel, gain) for i, n in enumerate(names)]


PRESS = {
    # Opening a category: two quick rising marimba notes.
    "press_category.mp3": lambda: one_shot(run("marimba", ["G5", "D6"], 0.06, 0.2, 0.8), 0.35),
    # Picking an item: a bright kalimba pling with a glockenspiel glint.
    "press_item.mp3": lambda: one_shot([("kalimba", s.midi("E6"), 0, 0.3, 0.9, 1.0),
                                        ("glock", s.midi("B6"), 0.02, 0.3, 0.5, 0.35)], 0.4),
    # Taking something off: a soft falling harp run.
    "press_takeoff.mp3": lambda: one_shot(run("harp", ["A5", "F5", "D5", "A4"], 0.045, 0.4, 0.7), 0.45),
    # A colour: a water drop.
    "press_swatch.mp3": lambda: one_shot([("bubble", None, 0, 0, 1.0, 1.0),
                                          ("kalimba", s.midi("C6"), 0.015, 0.2, 0.6, 0.6)], 0.25, wet=0.1),
    # The shuffle: a magic harp sweep up with a sparkle on top.
    "press_shuffle.mp3": lambda: one_shot(run("harp", ["C5", "E5", "G5", "C6", "E6", "G6", "C7"], 0.035, 0.5,
                                              0.65) + [("twinkle", None, 0.24, 0, 0.9, 0.5)], 0.7, wet=0.22),
    # Zoom in or out: a gentle glass tone.
    "press_zoom.mp3": lambda: one_shot([("vibes", s.midi("A5"), 0, 0.2, 0.7, 1.0),
                                        ("vibes", s.midi("E6"), 0.05, 0.2, 0.5, 0.7)], 0.35, wet=0.12),
    # The outfit reset: a tidy falling marimba arpeggio.
    "press_reset.mp3": lambda: one_shot(run("marimba", ["C6", "G5", "E5", "C5"], 0.055, 0.25, 0.8), 0.5),
    # Done: a little celebration of bells.
    "press_done.mp3": lambda: one_shot(run("bell", ["C6", "E6", "G6"], 0.09, 0.8, 0.7)
                                       + run("glock", ["C7"], 0, 0.6, 0.6, 0.6, start=0.27)
                                       + [("twinkle", None, 0.33, 0, 0.9, 0.5)], 1.0, room=0.8, wet=0.25),
    # A launcher: the curtain opens on a new doll.
    "press_launcher.mp3": lambda: one_shot(run("celesta", ["G5", "C6", "E6", "G6"], 0.05, 0.5, 0.75)
                                           + [("bell", s.midi("C6"), 0.2, 0.8, 0.5, 0.6)], 0.8, room=0.7,
                                           wet=0.2),
    # Everything else (the sound buttons, the advert's close): a soft wooden tap.
    "press_tap.mp3": lambda: one_shot([("woodblock", None, 0, 0, 0.8, 1.0),
                                       ("kalimba", s.midi("G5"), 0.005, 0.15, 0.4, 0.5)], 0.18, wet=0.08,
                                      peak=0.55),
}
