#!/usr/bin/env python3
"""Renders the game's sounds into scenes/sounds/ from the scores in sound_tunes.py, encodes them
as MP3 (44.1 kHz mono, gapless) and records their fingerprints in sounds.sha256. The MP3 files
are committed: an encoder's exact bytes differ from version to version, so a check compares the
fingerprints (of the files and of the sources they came from) and never encodes.

    /usr/bin/python3 scenes/tools/sounds.py    render and write (needs python3-numpy and lame)
    python3 scenes/tools/sounds.py --check     exit 1 if a sound is out of date or was changed

A looped tune is encoded with a little of its end before it and of its start after it, and the
encoder's delay and padding in the file's gapless header are widened to cover both, so a decoder
that honours the header gives exactly the loop, encoded as if it ran on; one that does not still
finds the loop's length there (platform/sound_file.cpp) and loops inside the overlap."""

import argparse
import hashlib
import os
import struct
import subprocess
import sys
import tempfile
import wave

HERE = os.path.dirname(os.path.abspath(__file__))
SOUNDS = os.path.join(os.path.dirname(HERE), "sounds")
FINGERPRINTS = os.path.join(HERE, "sounds.sha256")
SOURCES = ("sounds.py", "sound_synth.py", "sound_tunes.py")
RATE = 44100
LEAD, TAIL = 2304, 1728  # samples of overlap before and after a loop
LAME = ["lame", "--quiet", "--noreplaygain", "-q", "0", "-m", "m", "--resample", "44.1"]
QUALITY = {"tune": ["-V", "8", "--lowpass", "11"], "press": ["-V", "7", "--lowpass", "13"]}


def sha256(data):
    return hashlib.sha256(data).hexdigest()


def source_fingerprint():
    h = hashlib.sha256()
    for name in SOURCES:
        with open(os.path.join(HERE, name), "rb") as fh:
            h.update(name.encode() + b"\0" + fh.read())
    return h.hexdigest()


# The gapless fields of the encoder's Info frame: 12 bits of delay, 12 of padding, then a CRC.

def _crc16(data):
    crc = 0
    for b in data:
        crc ^= b
        for _ in range(8):
            crc = (crc >> 1) ^ 0xA001 if crc & 1 else crc >> 1
    return crc


def _lame_tag(mp3):
    header = struct.unpack(">I", mp3[:4])[0]
    mpeg1, mono = (header >> 19) & 3 == 3, (header >> 6) & 3 == 3
    at = 4 + ((17 if mono else 32) if mpeg1 else (9 if mono else 17))
    if mp3[at:at + 4] not in (b"Info", b"Xing") or struct.unpack(">I", mp3[at + 4:at + 8])[0] != 0x0F:
        raise SystemExit("sounds.py: the encoder wrote no gapless Info frame")
    return at + 120


def widen_gapless(mp3, lead, tail):
    tag = _lame_tag(mp3)
    d = mp3[tag + 21:tag + 24]
    delay, padding = (d[0] << 4) | (d[1] >> 4), ((d[1] & 15) << 8) | d[2]
    delay, padding = delay + lead, padding + tail
    assert delay < 4096 and padding < 4096, (delay, padding)
    out = bytearray(mp3)
    out[tag + 21:tag + 24] = bytes([delay >> 4, ((delay & 15) << 4) | (padding >> 8), padding & 255])
    out[tag + 34:tag + 36] = struct.pack(">H", _crc16(bytes(out[:tag + 34])))
    return bytes(out)


def encode(samples, kind, loop):
    import numpy as np
    if loop:
        samples = np.concatenate([samples[-LEAD:], samples, samples[:TAIL]])
    pcm = np.round(np.clip(samples, -1, 1) * 32767).astype("<i2").tobytes()
    with tempfile.TemporaryDirectory() as tmp:
        src, dst = os.path.join(tmp, "in.wav"), os.path.join(tmp, "out.mp3")
        with wave.open(src, "wb") as w:
            w.setnchannels(1)
            w.setsampwidth(2)
            w.setframerate(RATE)
            w.writeframes(pcm)
        subprocess.run(LAME + QUALITY[kind] + [src, dst], check=True)
        with open(dst, "rb") as fh:
            mp3 = fh.read()
    return widen_gapless(mp3, LEAD, TAIL) if loop else mp3


def render(only=None):
    try:
        import sound_tunes
    except ImportError as e:
        raise SystemExit(f"sounds.py: {e}: rendering needs numpy (Debian: python3-numpy) and lame")
    out = {}
    for name, score in {**sound_tunes.TUNES, **sound_tunes.PRESS}.items():
        if only and name not in only:
            continue
        loop = name in sound_tunes.TUNES
        out[name] = encode(score(), "tune" if loop else "press", loop)
        print(f"rendered {name}: {len(out[name])} bytes", file=sys.stderr)
    return out


def read_fingerprints():
    try:
        with open(FINGERPRINTS) as fh:
            rows = [line.split() for line in fh if line.strip() and not line.startswith("#")]
    except FileNotFoundError:
        return None, {}
    source = next((h for h, n in rows if n == "(sources)"), None)
    return source, {n: h for h, n in rows if n != "(sources)"}


def write_fingerprints(files):
    with open(FINGERPRINTS, "w") as fh:
        fh.write("# Written by scenes/tools/sounds.py: the sources the sounds came from, and each file.\n")
        fh.write(f"{source_fingerprint()}  (sources)\n")
        for name in sorted(files):
            fh.write(f"{files[name]}  {name}\n")


def stale():
    """What is out of date, without rendering: one message a problem."""
    import sound_names
    source, files = read_fingerprints()
    problems = []
    how = "(run /usr/bin/python3 scenes/tools/sounds.py)"
    if source != source_fingerprint():
        problems.append(f"scenes/sounds: the sound sources changed since the sounds were written {how}")
    for name, want in sorted(files.items()):
        try:
            with open(os.path.join(SOUNDS, name), "rb") as fh:
                if sha256(fh.read()) != want:
                    problems.append(f"scenes/sounds/{name}: changed since it was written {how}")
        except FileNotFoundError:
            problems.append(f"scenes/sounds/{name}: missing {how}")
    named = {v for v in list(sound_names.PRESS.values()) + list(sound_names.TUNES.values()) if v}
    for name in sorted(named - set(files)):
        problems.append(f"scenes/tools/sound_names.py names {name}, which sounds.py does not make")
    extra = set(os.listdir(SOUNDS)) - set(files) if os.path.isdir(SOUNDS) else set()
    for name in sorted(extra):
        problems.append(f"scenes/sounds/{name}: not made by sounds.py")
    return problems


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--check", action="store_true", help="exit 1 if a sound is out of date")
    ap.add_argument("--preview", metavar="DIR", help="render into DIR only (fingerprints untouched)")
    ap.add_argument("names", nargs="*", help="with --preview: just these files")
    args = ap.parse_args()
    if args.check:
        problems = stale()
        for p in problems:
            print(p, file=sys.stderr)
        return 1 if problems else 0
    if args.preview:
        os.makedirs(args.preview, exist_ok=True)
        for name, data in render(args.names).items():
            with open(os.path.join(args.preview, name), "wb") as fh:
                fh.write(data)
        return 0
    rendered = render()
    os.makedirs(SOUNDS, exist_ok=True)
    for name in os.listdir(SOUNDS):
        if name not in rendered:
            os.remove(os.path.join(SOUNDS, name))
    for name, data in rendered.items():
        with open(os.path.join(SOUNDS, name), "wb") as fh:
            fh.write(data)
    write_fingerprints({name: sha256(data) for name, data in rendered.items()})
    print(f"wrote {len(rendered)} sounds to scenes/sounds/")
    return 0


if __name__ == "__main__":
    sys.path.insert(0, HERE)
    sys.exit(main())
