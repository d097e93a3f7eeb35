#!/usr/bin/env python3
"""Time and peak memory of `check`, `render` and the game for each class of costly scene file
(tests/support/costly_scenes.py), under a 4 GB address-space cap, as /usr/bin/time -v reports;
then the same for the files just inside every limit (what the slowest accepted frame costs).
Usage: tools/costly_figures.py [--size ci|whole] [--timeout S] [--only NAME,...] BIN [BIN...]
Each binary gets its own column, so one run compares a build before and after a change."""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "support"))
from costly_scenes import CLASSES, WITHIN, costly_scene, within_scene  # noqa: E402

CAP_KB = 4 * 1024 * 1024
# The game as a player meets it at 2560x1600: the scene launched, drawn, then the next launcher.
GAME_SCRIPT = ("window 2560 1600\nrun\ntick\nclick /reel3f\nrun\ntick\nscreenshot {png}\nscene\n"
               "click /reel4f\nrun\nscene\n")


def measure(argv, timeout, stdin=None):
    """(outcome, seconds, peak MB) of one command under the cap; for a script, the scenes it
    printed follow the exit status (`none` where the container stayed empty)."""
    cmd = ["bash", "-c", f'ulimit -v {CAP_KB}; exec /usr/bin/time -v "$@"', "time", *argv]
    try:
        r = subprocess.run(cmd, input=stdin, capture_output=True, text=True, timeout=timeout,
                           errors="replace")
    except subprocess.TimeoutExpired:
        return f"over {timeout} s", None, None
    secs = re.search(r"Elapsed \(wall clock\) time.*: (?:(\d+):)?(\d+):([\d.]+)", r.stderr)
    peak = re.search(r"Maximum resident set size \(kbytes\): (\d+)", r.stderr)
    seconds = None
    if secs:
        h, m, s = secs.groups()
        seconds = int(h or 0) * 3600 + int(m) * 60 + float(s)
    status = re.search(r"Exit status: (\d+)", r.stderr)
    signal = re.search(r"Command terminated by signal (\d+)", r.stderr)
    outcome = f"signal {signal.group(1)}" if signal else f"exit {status.group(1) if status else '?'}"
    if stdin is not None:
        outcome += " " + ",".join(r.stdout.split()) if r.stdout.strip() else " -"
    return outcome, seconds, int(peak.group(1)) / 1024 if peak else None


def cell(outcome, seconds, peak):
    if seconds is None:
        return f"{outcome:>36}"
    return f"{outcome:>18} {seconds:7.2f} s {peak:5.0f} MB"


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--size", default="whole", choices=["ci", "whole"])
    p.add_argument("--timeout", type=int, default=120)
    p.add_argument("--only", default="")
    p.add_argument("bins", nargs="+")
    a = p.parse_args()
    if not os.access("/usr/bin/time", os.X_OK):
        sys.exit("costly_figures.py: /usr/bin/time is missing (Debian package `time`)")
    scenes = os.path.join(ROOT, "scenes")
    base = open(os.path.join(scenes, "reel3f.svg"), encoding="utf-8").read()
    only = set(filter(None, a.only.split(",")))
    with tempfile.TemporaryDirectory() as tmp:
        game = os.path.join(tmp, "scenes")
        shutil.copytree(scenes, game, ignore=shutil.ignore_patterns("parts"))
        print(f"{'class':<20} {'command':<7} " + " | ".join(f"{b[-40:]:>36}" for b in a.bins))
        files = [(name, lambda n=name: costly_scene(base, n, a.size)) for name, *_ in CLASSES]
        files += [(name, lambda n=name: within_scene(n)) for name, *_ in WITHIN]
        for name, make in files:
            if only and name not in only:
                continue
            svg = os.path.join(tmp, name + ".svg")
            with open(svg, "w", encoding="utf-8") as f:
                f.write(make())
            shutil.copy(svg, os.path.join(game, "reel3f.svg"))
            png = os.path.join(tmp, "out.png")
            runs = {
                "check": lambda b: measure([b, "check", svg], a.timeout),
                "render": lambda b: measure([b, "render", svg, "-o", png, "--size", "2560x1600"],
                                            a.timeout),
                "game": lambda b: measure([b, "script", "--scenes", game, "-"], a.timeout,
                                          GAME_SCRIPT.format(png=png)),
            }
            for command, run in runs.items():
                cells = [cell(*run(b)) for b in a.bins]
                print(f"{name:<20} {command:<7} " + " | ".join(cells), flush=True)


if __name__ == "__main__":
    main()
