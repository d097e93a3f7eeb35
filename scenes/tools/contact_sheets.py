#!/usr/bin/env python3
"""Contact sheets of the doll scenes, as a player sees them through `dressup script`: the start
on a phone (844x390 at 3x), a 16:10 and a 4:3 tablet; each category under all 48 swatches (one
row of the palette on each item in turn); three shuffles. For looking at, not for testing.

    contact_sheets.py BIN OUT_DIR [--scenes DIR] [--only reel3f,...] [-j N]

Needs numpy and PIL (Debian's python3-numpy, python3-pil)."""

import argparse
import concurrent.futures as cf
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from PIL import Image, ImageDraw  # noqa: E402

import palette  # noqa: E402
import shots    # noqa: E402

SCREENS = {"phone": (2532, 1170), "16x10": (1920, 1200), "4x3": (1600, 1200)}
SHEET_SIZE = (1360, 800)    # each category's shots, before cropping
DOLL_BOX = (300, 0, 700, 800)  # the doll and the light behind her, in design units
COLUMNS = 12


def category_sheet(binary, scenes, scene, category):
    """48 shots of one category, the swatches in reading order; the items of the category
    take turns by palette row."""
    items = shots.setups(category, scene)
    s = shots.Script(scene, SHEET_SIZE)
    s.click(f"btns/{shots.CATEGORIES[category]}")
    for slot, n in enumerate(palette.ORDER):
        s.click(*items[(slot // 8) % len(items)])
        s.click(f"brder/c_{n}")
        s.shot(n)
    imgs = s.run(binary, scenes)
    box = None if category == "background" else DOLL_BOX
    tiles = []
    for n in palette.ORDER:
        im = Image.fromarray(imgs[n])
        if box:
            im = im.crop(box)
        tiles.append((n, im))
    return grid(tiles, 8 if category == "background" else COLUMNS, 0.5 if box else 0.3)


def grid(tiles, columns, scale):
    """Tiles in rows, each labelled with its swatch's number and a patch of its dot."""
    w, h = (int(v * scale) for v in tiles[0][1].size)
    label = 22
    rows = (len(tiles) + columns - 1) // columns
    sheet = Image.new("RGB", (columns * (w + 4), rows * (h + label + 4)), "#303030")
    draw = ImageDraw.Draw(sheet)
    for i, (n, im) in enumerate(tiles):
        x, y = (i % columns) * (w + 4), (i // columns) * (h + label + 4)
        sheet.paste(im.resize((w, h)), (x, y + label))
        if n is not None:
            draw.rectangle((x, y + 2, x + 30, y + label - 2), fill=palette.swatch_colour(n), outline="#ffffff")
            draw.text((x + 36, y + 4), f"c_{n}", fill="#ffffff")
    return sheet


def screens(binary, scenes, scene):
    out = {}
    for name, size in SCREENS.items():
        s = shots.Script(scene, size)
        s.shot(name)
        out[name] = Image.fromarray(s.run(binary, scenes)[name])
    # three shuffles, each from the start: seeds 1, 2 and 3
    tiles = []
    for seed in (1, 2, 3):
        s = shots.Script(scene, SHEET_SIZE)
        s.click("btns/shuffle")
        s.shot(seed)
        tiles.append((None, Image.fromarray(s.run(binary, scenes, seed=seed)[seed])))
    out["shuffles"] = grid(tiles, 3, 0.6)
    return out


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("binary")
    ap.add_argument("out")
    ap.add_argument("--scenes", default=os.path.dirname(HERE))
    ap.add_argument("--only", default="", help="comma-separated scene names")
    ap.add_argument("-j", type=int, default=min(4, os.cpu_count() or 1))
    args = ap.parse_args()
    os.environ["DRESSUP_BIN"] = args.binary  # the rig is the one of the game shown
    os.makedirs(args.out, exist_ok=True)
    scenes = [s for s in shots.SCENES if not args.only or s in args.only.split(",")]
    with cf.ThreadPoolExecutor(args.j) as pool:
        jobs = {pool.submit(category_sheet, args.binary, args.scenes, s, c): (s, c) for s in scenes for c in shots.CATEGORIES}
        jobs.update({pool.submit(screens, args.binary, args.scenes, s): (s, None) for s in scenes})
        for job in cf.as_completed(jobs):
            scene, cat = jobs[job]
            result = job.result()
            sheets = {cat: result} if cat else result
            for name, im in sheets.items():
                path = os.path.join(args.out, f"{scene}_{name}.png")
                im.save(path)
                print(path)
    return 0


if __name__ == "__main__":
    sys.exit(main())
