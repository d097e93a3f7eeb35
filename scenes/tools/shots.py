"""Screenshots of the doll scenes as a player gets them, through `dressup script`: each
category under each swatch, the picks, shuffles. Shared by the colour-truth test and the
contact sheets. Needs numpy and PIL (Debian's python3-numpy, python3-pil)."""

import os
import re
import subprocess
import tempfile

import numpy as np
from PIL import Image

import rig
import tones
from themes import DOLLS

DESIGN = (1360, 800)
SIZE = (640, 400)        # what the measurements look at
VARIANT = {t["scene"]: t["variant"] for t in DOLLS}  # the rig variant each scene is built on
SCENES = sorted(VARIANT, key=lambda s: int(s[4:-1]))
SWATCHES = range(1, 49)
# The panel's item buttons of each garment kind of the rig's start outfit.
START_ITEMS = {"top": "dress_1_", "bottom": "dress_2_", "onePiece": "dress_3_"}


def _items(prefix, n):
    return [[f"brder/{prefix}{k}"] for k in range(1, n + 1)]


def _rig(scene):
    """The rig of the scene's variant, as the game has it (`dressup rig`)."""
    return rig.variants()[VARIANT[scene]]


def worn_at_start(scene):
    """The panel's buttons of the garments the doll starts in."""
    start = _rig(scene)["start"]
    return {f"{prefix}{start[key]}" for key, prefix in START_ITEMS.items() if start[key]}


def setups(category, scene):
    """What to wear before colouring, one list of clicks per setup: every item of the category
    in turn, or nothing where the category colours the doll itself."""
    if category == "hair":
        if _rig(scene)["hair"] == "framed":  # one button picks the whole style
            return _items("bang0", 6)
        return [[f"brder/hair0{k}", f"brder/bang0{k}"] for k in range(1, 7)]
    return {"tops": _items("dress_1_", 6), "bottoms": _items("dress_2_", 6), "onepieces": _items("dress_3_", 6),
            "shoes": _items("shoes_", 6), "socks": _items("socks_", 4), "lips": _items("lips0", 5)}.get(category, [[]])


# Category: its bar button. The order is the order of the figures.
CATEGORIES = {"tops": "dress_1", "bottoms": "dress_2", "onepieces": "dress_3", "hair": "hair_1", "eyes": "eye_1",
              "lips": "lips", "shoes": "shoes", "socks": "socks", "skin": "skins", "background": "backs"}


class Script:
    """One `dressup script` run: the scene loaded, then clicks and screenshots."""

    def __init__(self, scene, size=SIZE):
        self.lines = [f"window {size[0]} {size[1]}", "run", f"click /{scene}", "run", "tick"]
        self.shots = []

    def click(self, *paths):
        self.lines += [f"click {p}" for p in paths]

    def shot(self, key):
        self.shots.append(key)
        self.lines.append(f"screenshot {{dir}}/{len(self.shots)}.png")

    def run(self, binary, scenes, seed=1):
        """Runs the script and returns {key: image as an HxWx3 uint8 array}."""
        with tempfile.TemporaryDirectory(prefix="dressup_shots_") as d:
            text = "\n".join(self.lines).replace("{dir}", d) + "\n"
            r = subprocess.run([binary, "script", "--scenes", scenes, "--ads", "none", "--seed", str(seed), "-"],
                               input=text, capture_output=True, text=True)
            if r.returncode != 0:
                raise RuntimeError(f"dressup script failed: {r.stderr.strip()}")
            return {k: load(os.path.join(d, f"{i}.png")) for i, k in enumerate(self.shots, 1)}


def load(path):
    with Image.open(path) as im:
        return np.asarray(im.convert("RGB"))


def lab(img):
    """L*a*b* of every pixel (or of an array of colours), as tones.lab does for one."""
    c = np.asarray(img, float) / 255.0
    c = np.where(c <= 0.04045, c / 12.92, ((c + 0.055) / 1.055) ** 2.4)
    xyz = c @ np.array(tones.RGB_TO_XYZ).T / np.array(tones.WHITE)
    f = np.where(xyz > 216 / 24389, np.cbrt(xyz), (24389 / 27 * xyz + 16) / 116)
    return np.stack([116 * f[..., 1] - 16, 500 * (f[..., 0] - f[..., 1]), 200 * (f[..., 1] - f[..., 2])], -1)


def region(a, b):
    """The pixels a Tint reaches: those that differ between two colourings."""
    return np.abs(a.astype(int) - b.astype(int)).max(-1) > 2


def plain(mask, a, b):
    """The part of a tinted region that the Tint alone colours: the pixels that change almost as
    much as any between colourings a and b. Shine, shade and lines drawn see-through over the
    region damp the change under them."""
    change = np.abs(a.astype(int) - b.astype(int)).max(-1)
    if not mask.any():
        return mask
    return mask & (change >= 0.9 * np.percentile(change[mask], 90))


def interior(mask, least=30):
    """The mask without its edge pixels, where colours blend with their neighbours: what a
    player reads as the colour of a small part. The whole mask when too little is left."""
    inner = mask.copy()
    inner[1:, :] &= mask[:-1, :]
    inner[:-1, :] &= mask[1:, :]
    inner[:, 1:] &= mask[:, :-1]
    inner[:, :-1] &= mask[:, 1:]
    return inner if inner.sum() >= least else mask


def swatch_centres(scene_file):
    """Where each swatch's dot sits, in design units, read from the scene file itself."""
    with open(scene_file, encoding="utf-8") as fh:
        text = fh.read()
    out = {}
    for m in re.finditer(r'<g [^>]*inkscape:label="c_(\d+)"[^>]*>', text):
        t = re.search(r'transform="translate\(([-\d.]+),([-\d.]+)\)"', m.group(0))
        out[int(m.group(1))] = (float(t.group(1)), float(t.group(2)))
    return out


def dot_colours(img, centres, radius=35):
    """The colour each dot shows, read off a screenshot: the middle of the dot's lower right
    quarter, clear of its shine and its edge."""
    h, w = img.shape[:2]
    sx, sy = w / DESIGN[0], h / DESIGN[1]
    out = {}
    for n, (x, y) in centres.items():
        cx, cy = (x + radius * 0.3) * sx, (y + radius * 0.3) * sy
        r = max(1, int(radius * 0.12 * min(sx, sy)))
        patch = img[int(cy) - r:int(cy) + r + 1, int(cx) - r:int(cx) + r + 1].reshape(-1, 3)
        out[n] = tuple(int(v) for v in np.median(patch, 0))
    return out


def category_script(scene, category, swatches=SWATCHES, size=SIZE, which=None):
    """Every setup of a category (or those numbered in `which`), each under swatches 1 and 3
    (which find the tinted region) and under each of `swatches`."""
    s = Script(scene, size)
    s.click(f"btns/{CATEGORIES[category]}")
    for k, clicks in enumerate(setups(category, scene), 1):
        if which and k not in which:
            continue
        s.click(*clicks)
        for n in sorted({1, 3, *swatches}):
            s.click(f"brder/c_{n}")
            s.shot((k, n))
    return s
