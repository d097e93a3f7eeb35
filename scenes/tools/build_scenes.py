#!/usr/bin/env python3
"""Writes every scene file of the game from the part drawings in scenes/parts and the tables
beside this tool. Output is byte-for-byte stable; --check only compares, and checks the
sounds against their fingerprints too (sounds.py writes those)."""

import argparse
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from svgkit import serialise          # noqa: E402
from edges import strokes_to_fills    # noqa: E402
from shared_joins import shared_joins  # noqa: E402
from doll_scene import DollScene, Parts  # noqa: E402
from menu_scene import build_menu, build_house_ad  # noqa: E402
from themes import DOLLS              # noqa: E402
import sounds                         # noqa: E402

SCENES = os.path.dirname(HERE)


def outputs():
    parts = Parts(os.path.join(SCENES, "parts"))
    roots = {f"{t['scene']}.svg": DollScene(parts, t).build() for t in DOLLS}
    roots["menu.svg"] = build_menu(parts, DOLLS)
    roots["ads/house.svg"] = build_house_ad(parts, DOLLS)
    # Paths' offsets are many curves: worth their bytes in the menu, read once at the start and
    # drawn in every frame, but not in a doll scene, read at every switch.
    return {rel: serialise(shared_joins(strokes_to_fills(root, paths=rel == "menu.svg"))) for rel, root in roots.items()}


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--check", action="store_true", help="exit 1 if any written file is out of date")
    ap.add_argument("--out", default=SCENES, help="folder to write into (default: scenes/)")
    args = ap.parse_args()
    files = outputs()
    stale = []
    for rel, data in sorted(files.items()):
        path = os.path.join(args.out, rel)
        try:
            with open(path, "rb") as fh:
                same = fh.read() == data
        except FileNotFoundError:
            same = False
        if same:
            continue
        stale.append(rel)
        if not args.check:
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "wb") as fh:
                fh.write(data)
    if args.check:
        for rel in stale:
            print(f"out of date: scenes/{rel} (run python3 scenes/tools/build_scenes.py)", file=sys.stderr)
        sound_problems = sounds.stale()
        for problem in sound_problems:
            print(problem, file=sys.stderr)
        return 1 if stale or sound_problems else 0
    for rel in stale:
        print(f"wrote scenes/{rel}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
