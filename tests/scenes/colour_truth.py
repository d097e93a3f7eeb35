#!/usr/bin/python3
"""Colour truth on the shipped doll scenes, read off screenshots of `dressup script`: under each
swatch the tinted region (what differs between swatches 1 and 3) must show the colour of the
swatch's dot (median within CIE76 dE 25, for 80% of swatches in every category but skin), must
not wash out to white where the dot is not white (at most 2%), and under every skin swatch the
face keeps its untinted features. Also: every pick from the start changes the doll visibly, and
the hair stands out from the backdrop behind it.

    colour_truth.py BIN [--scenes DIR] [--all] [-j N]

Without --all it measures the slice CI runs (three scenes, one of each rig, every category, a
spread of items and swatches); --all measures every item under every swatch of every scene."""

import argparse
import re
import concurrent.futures as cf
import os
import shutil
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "scenes", "tools"))
try:
    import numpy as np
    import shots
    import tones
except ImportError as e:  # numpy and PIL come from Debian's python3-numpy and python3-pil
    print(f"colour_truth: {e} (needs Debian's python3-numpy and python3-pil)", file=sys.stderr)
    sys.exit(1)

TRUE_SHARE = 0.80       # swatches whose result matches their dot, per category and scene
WASHOUT_SHARE = 0.02    # results turned white where the dot is not
# A region is washed out when this much of it is near-white, counted where the Tint alone
# colours it (the pixels that change most between swatches 1 and 3): see-through shine, shade
# and lines over a region are not its colour, and the shade would let a doll whose skin has
# gone white pass.
WASHED = 0.80
FEATURE_DE = 8          # a feature pixel this far from the skin around it still shows
FEATURE_SHARE = 0.5     # share of feature pixels that must show under every skin swatch
HAIR_CONTRAST = 3.0
# At 640x400, what a pick from the start outfit must change at least: a garment, a pair of socks.
PICK_PIXELS = {"dress": 1500, "socks": 400}
# Labels of the untinted lines beside the skin nodes: the silhouette's edge, and the nose,
# blush, ears and the like.
FEATURES = ("outline", "features")
UNSEEN = 30             # a region smaller than this many pixels is not seen at all

# The CI slice: a fair A doll, the darkest B doll and a C doll; two items of each category
# (first and last), every third swatch.
SLICE_SCENES = ("reel2f", "reel5f", "reel9f")
SLICE_SWATCHES = tuple(range(1, 49, 3)) + (3, 41, 45, 47)


def measure(binary, scenes, scene, category, everything):
    setups = shots.setups(category, scene)
    which = None if everything else {1, len(setups)}
    swatches = shots.SWATCHES if everything else SLICE_SWATCHES
    imgs = shots.category_script(scene, category, swatches, which=which).run(binary, scenes)
    first = next(iter(imgs.values()))
    dots = shots.dot_colours(first, shots.swatch_centres(os.path.join(scenes, f"{scene}.svg")))
    dot_lab = {n: shots.lab(np.array(c)) for n, c in dots.items()}
    rows = []
    for k in sorted({k for k, _ in imgs}):
        reg = shots.region(imgs[(k, 1)], imgs[(k, 3)])
        inner = shots.interior(reg)
        plain = shots.plain(reg, imgs[(k, 1)], imgs[(k, 3)])
        for n in sorted(n for kk, n in imgs if kk == k):
            if reg.sum() < UNSEEN:
                rows.append((k, n, None, False, False))
                continue
            med = np.median(imgs[(k, n)][inner], 0)
            de = float(np.linalg.norm(shots.lab(med) - dot_lab[n]))
            white = (shots.lab(imgs[(k, n)][plain])[:, 0] > tones.NEAR_WHITE_L).mean() >= WASHED
            rows.append((k, n, de, white, dot_lab[n][0] > tones.NEAR_WHITE_L))
    return scene, category, rows


def features_present(binary, scenes, scene, swatches):
    """Share of the untinted feature pixels that still stand out from the skin, per skin swatch;
    None when the scene has no untinted features. The feature pixels are found by painting
    them magenta in a copy of the scene."""
    path = os.path.join(scenes, f"{scene}.svg")
    with open(path, encoding="utf-8") as fh:
        text = fh.read()
    if not all(f'inkscape:label="{f}"' in text for f in FEATURES):
        return scene, None
    with tempfile.TemporaryDirectory(prefix="dressup_features_") as d:
        # a copy, not links: the game opens only regular files inside its scenes folder
        shutil.copytree(scenes, d, dirs_exist_ok=True, ignore=shutil.ignore_patterns("parts", "tools", "reel*f.svg"))
        with open(os.path.join(d, f"{scene}.svg"), "w", encoding="utf-8") as fh:
            fh.write(magenta_features(text))
        s = shots.Script(scene)
        s.click("btns/skins")
        s.shot("start")
        marked = s.run(binary, d)["start"]
    s = shots.Script(scene)
    s.click("btns/skins")
    s.shot("start")
    for n in sorted({1, 3, *swatches}):
        s.click(f"brder/c_{n}")
        s.shot(n)
    imgs = s.run(binary, scenes)
    mask = shots.region(marked, imgs["start"])
    skin = shots.region(imgs[1], imgs[3]) & ~mask
    out = {}
    for n in sorted(k for k in imgs if k != "start"):
        img = shots.lab(imgs[n])
        around = np.median(img[skin], 0)
        out[n] = float((np.linalg.norm(img[mask] - around, axis=-1) > FEATURE_DE).mean()) if mask.any() else 0.0
    return scene, out


def magenta_features(text):
    """The scene text with every paint inside the features groups turned magenta."""
    out, depth, pos = [], 0, 0
    for m in re.finditer(r"<(/?)g\b[^>]*?(/?)>|<(path|rect|circle|ellipse|line|polyline|polygon)\b[^>]*>", text):
        out.append(text[pos:m.start()])
        tag = m.group(0)
        if m.group(3) is None:
            if m.group(1):
                depth = max(0, depth - 1) if depth else 0
            elif not m.group(2) and (depth or any(f'inkscape:label="{f}"' in tag for f in FEATURES)):
                depth += 1
        elif depth:
            tag = re.sub(r'(fill|stroke)="#[0-9a-fA-F]{3,6}"', r'\1="#ff00ff"', tag)
        out.append(tag)
        pos = m.end()
    out.append(text[pos:])
    return "".join(out)


def hair_contrast(binary, scenes, scene):
    """Contrast between the hair at the start and the backdrop right around it."""
    s = shots.Script(scene)
    s.shot("start")
    for cat in ("hair", "background"):
        s.click(f"btns/{shots.CATEGORIES[cat]}")
        for n in (1, 3):
            s.click(f"brder/c_{n}")
            s.shot((cat, n))
    imgs = s.run(binary, scenes)
    hair = shots.region(imgs[("hair", 1)], imgs[("hair", 3)])
    back = shots.region(imgs[("background", 1)], imgs[("background", 3)])
    ring = grow(hair, 6) & ~hair & back
    if not hair.any() or not ring.any():
        return scene, 0.0
    start = imgs["start"]
    return scene, tones.contrast(np.median(start[hair], 0), np.median(start[ring], 0))


def grow(mask, r):
    out = mask.copy()
    for dy in range(-r, r + 1):
        for dx in range(-r, r + 1):
            out |= np.roll(np.roll(mask, dy, 0), dx, 1)
    return out


PICKS = [("dress_1", f"dress_1_{k}") for k in range(1, 7)] + [("dress_2", f"dress_2_{k}") for k in range(1, 7)] + \
        [("dress_3", f"dress_3_{k}") for k in range(1, 7)] + [("socks", f"socks_{k}") for k in range(1, 5)]


def picks(binary, scenes, scene):
    """Pixels each garment and sock pick changes on the start outfit (a worn item picked again
    shows no change, so those are left out)."""
    s = shots.Script(scene)
    worn = shots.worn_at_start(scene)
    keys = [item for _, item in PICKS if item not in worn]
    for cat, item in PICKS:
        if item in worn:
            continue
        s.lines += [f"click /{scene}", "run", "tick"]
        s.click(f"btns/{cat}")
        s.shot((item, 0))
        s.click(f"brder/{item}")
        s.shot((item, 1))
    imgs = s.run(binary, scenes)
    return scene, {k: int(shots.region(imgs[(k, 0)], imgs[(k, 1)]).sum()) for k in keys}


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("binary")
    ap.add_argument("--scenes", default=os.path.join(ROOT, "scenes"))
    ap.add_argument("--all", action="store_true", help="every scene, item and swatch")
    ap.add_argument("-j", type=int, default=min(4, os.cpu_count() or 1))
    args = ap.parse_args()
    os.environ["DRESSUP_BIN"] = args.binary  # the rig is the one of the game under test
    scenes = shots.SCENES if args.all else SLICE_SCENES
    swatches = shots.SWATCHES if args.all else SLICE_SWATCHES
    problems = []
    with cf.ThreadPoolExecutor(args.j) as pool:
        truth = [pool.submit(measure, args.binary, args.scenes, s, c, args.all) for s in scenes for c in shots.CATEGORIES]
        feats = [pool.submit(features_present, args.binary, args.scenes, s, swatches) for s in scenes]
        contrast = [pool.submit(hair_contrast, args.binary, args.scenes, s) for s in scenes]
        pick = [pool.submit(picks, args.binary, args.scenes, s) for s in scenes]
        report_truth([f.result() for f in truth], problems)
        report_features([f.result() for f in feats], problems)
        report_contrast([f.result() for f in contrast], problems)
        report_picks([f.result() for f in pick], problems)
    for p in problems:
        print(p, file=sys.stderr)
    print(f"colour truth: {len(problems)} problem(s)")
    return 1 if problems else 0


def report_truth(results, problems):
    cats = list(shots.CATEGORIES)
    table = {}
    for scene, cat, rows in results:
        true = sum(1 for r in rows if r[2] is not None and r[2] <= tones.TRUE_DE)
        counted = [r for r in rows if not r[4]]
        washed = sum(1 for r in counted if r[3])
        unseen = sorted({r[0] for r in rows if r[2] is None})
        table[scene, cat] = (true / len(rows), washed / max(1, len(counted)))
        if cat != "skin" and true / len(rows) < TRUE_SHARE:
            problems.append(f"{scene} {cat}: {true}/{len(rows)} swatch results within dE {tones.TRUE_DE} of their dot")
        if washed / max(1, len(counted)) > WASHOUT_SHARE:
            bad = sorted({r[1] for r in counted if r[3]})
            problems.append(f"{scene} {cat}: {washed}/{len(counted)} results washed out (swatches {bad})")
        if unseen:
            problems.append(f"{scene} {cat}: items {unseen} show no colour at all")
    scenes = sorted({s for s, _ in table}, key=lambda s: int(s[4:-1]))
    print("true to the dot, % (washed out, %)")
    print("scene    " + " ".join(f"{c[:10]:>11}" for c in cats))
    for s in scenes:
        print(f"{s:8} " + " ".join(f"{100 * table[s, c][0]:5.0f} ({100 * table[s, c][1]:2.0f})" for c in cats))
    print("all      " + " ".join(f"{100 * np.mean([table[s, c][0] for s in scenes]):5.0f} "
                                  f"({100 * np.mean([table[s, c][1] for s in scenes]):2.0f})" for c in cats))


def report_features(results, problems):
    for scene, shares in results:
        if shares is None:
            problems.append(f"{scene}: no untinted features beside the skin")
            continue
        low = {n: round(v, 2) for n, v in shares.items() if v < FEATURE_SHARE}
        print(f"{scene} features: least shown {min(shares.values()):.2f} (swatch {min(shares, key=shares.get)})")
        if low:
            problems.append(f"{scene}: features fade under skin swatches {low}")


def report_contrast(results, problems):
    for scene, c in results:
        print(f"{scene} hair against backdrop: {c:.2f}:1")
        if c < HAIR_CONTRAST:
            problems.append(f"{scene}: hair stands out from its backdrop only {c:.2f}:1")


def report_picks(results, problems):
    for scene, counts in results:
        low = {k: v for k, v in counts.items() if v < PICK_PIXELS[k.rstrip("_0123456789")]}
        print(f"{scene} picks: fewest pixels changed {min(counts.values())} ({min(counts, key=counts.get)})")
        if low:
            problems.append(f"{scene}: picks that barely show {low}")


if __name__ == "__main__":
    sys.exit(main())
