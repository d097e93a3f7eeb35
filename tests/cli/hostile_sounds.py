"""Small sound files that would decode to gigabytes (a 3 KB WAV at 1 Hz, 8 MiB at 4 kHz, an
hour of MP3 frames at 8 kHz) or hide more frames behind junk, in place of the start scene's music
and press sounds: the game and the desktop window (SDL's dummy devices) answer at once with
little memory, the refused sounds stay silent, and the good ones still play."""
import os
import resource
import shutil
import struct
import subprocess
import sys
import tempfile
import time

BIN, SRC = sys.argv[1], sys.argv[2]
LIMIT_SECONDS = 20     # a hang guard: refused before decoding, each answers in well under one
LIMIT_RSS_MB = 1200    # before the bounds, one of these alone took 2 GB


def wav(rate, frames):
    data = b"\x80" * frames
    fmt = struct.pack("<HHIIHH", 1, 1, rate, rate, 1, 8)
    return b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVE" + b"fmt " + struct.pack("<I", 16) + fmt + \
        b"data" + struct.pack("<I", len(data)) + data


def mp3_frames(header, length, count):
    return (header + b"\0" * (length - 4)) * count


HOSTILE = {
    "tune_meadow.mp3": wav(1, 3000),                              # the start scene's music
    "press_category.mp3": wav(4000, 8 << 20),
    "press_item.mp3": mp3_frames(b"\xff\xe3\x18\xc4", 72, (8 << 20) // 72),  # MPEG 2.5, 8 kHz
    "press_zoom.mp3": b"junk" + mp3_frames(b"\xff\xfb\x90\xc4", 417, 2000),
}

# Categories and zoom give the hostile sounds, the shuffle its own good one.
SCRIPT = "run\nsounds\nclick btns/hair_1\nclick brder/hair01\nclick btns/plus\nsounds\n" \
         "click btns/shuffle\nsounds\n"
WANT = ["sounds playing=0", "sounds playing=0", "sounds playing=1"]


def scenes_with_hostile_sounds(root):
    scenes = os.path.join(root, "scenes")
    shutil.copytree(os.path.join(SRC, "scenes"), scenes, ignore=shutil.ignore_patterns("parts", "tools"))
    for name, data in HOSTILE.items():
        with open(os.path.join(scenes, "sounds", name), "wb") as fh:
            fh.write(data)
    return scenes


def run(command, scenes, script, env=None):
    start = time.monotonic()
    r = subprocess.run([BIN, command, "--scenes", scenes, *(["--script", script] if command == "play" else [script])],
                       capture_output=True, text=True, timeout=120, env=env)
    return r, time.monotonic() - start


def main():
    failures = 0
    with tempfile.TemporaryDirectory() as tmp:
        scenes = scenes_with_hostile_sounds(tmp)
        script = os.path.join(tmp, "script.txt")
        with open(script, "w") as fh:
            fh.write(SCRIPT)
        dummy = {**os.environ, "SDL_VIDEODRIVER": "dummy", "SDL_AUDIODRIVER": "dummy"}
        checks = 0
        for command, env in (("script", None), ("play", dummy)):
            checks += 1
            r, seconds = run(command, scenes, script, env)
            lines = [line for line in r.stdout.splitlines() if line.startswith("sounds")]
            ok = r.returncode == 0 and seconds < LIMIT_SECONDS
            # The window's mixer decodes off its thread: a good sound may still be on its way.
            ok = ok and (lines == WANT if command == "script" else lines[:2] == WANT[:2])
            print(f"{'ok  ' if ok else 'FAIL'} {command}: {seconds:.2f} s, {lines}")
            if not ok:
                print(r.stderr, file=sys.stderr)
                failures += 1
    rss_mb = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss / 1024
    print(f"{'ok  ' if rss_mb < LIMIT_RSS_MB else 'FAIL'} peak memory of a run: {rss_mb:.0f} MB")
    failures += rss_mb >= LIMIT_RSS_MB
    print(f"{checks + 1 - failures} passed, {failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
