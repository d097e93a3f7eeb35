#!/usr/bin/env python3
"""Checks the shipped scenes against the rig each one names: every node at its path with its
kind and frames, start visibility, the doll's start zoom, an animation in every backdrop and the
menu, unique ids, only the documented elements, sounds in the shipped format and within their
budgets, and that the assembled files match their sources. Exit status 1 on any problem."""

import os
import re
import subprocess
import sys
import xml.etree.ElementTree as ET

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SCENES = os.path.join(ROOT, "scenes")
sys.path.insert(0, os.path.join(SCENES, "tools"))
import rig  # noqa: E402
INK = "{http://www.inkscape.org/namespaces/inkscape}label"
DR = "{urn:dressup:scene:1}"
SVG = "{http://www.w3.org/2000/svg}"
ALLOWED = {"svg", "g", "path", "rect", "circle", "ellipse", "line", "polyline", "polygon", "defs",
           "linearGradient", "radialGradient", "stop", "title", "desc", "metadata"}
VARIANT = {**{f"reel{i}f": "A" for i in (1, 2, 3, 10)}, **{f"reel{i}f": "B" for i in (4, 5, 6)},
           **{f"reel{i}f": "C" for i in (7, 8, 9)}}

problems = []


def fail(msg):
    problems.append(msg)


class Node:
    def __init__(self, e, parent=None):
        self.e, self.parent = e, parent
        self.name = e.get(INK) or e.get("id")
        self.kind = "button" if e.get(DR + "kind") == "button" else "clip"
        self.hidden = "display:none" in (e.get("style") or "").replace(" ", "") or e.get("display") == "none"
        self.frames = sorted(int(c.get(DR + "frame")) for c in e if c.tag == SVG + "g" and c.get(DR + "frame"))
        self.kids = []
        for c in e:
            if c.tag != SVG + "g":
                continue
            if c.get(DR + "frame") or c.get(DR + "state"):
                continue  # frame and state groups are seen through
            self.kids.append(Node(c, self))

    def find(self, path):
        node = self
        for step in path.split("/"):
            node = next((k for k in node.kids if k.name == step), None)
            if node is None:
                return None
        return node


def contract(v):
    """(path, kind or None, frames or 0, shown at start: True/False/None for content), as the
    game's rig has them (`dressup rig`)."""
    return [(n["path"], n["kind"], n["frames"], n["shown"]) for n in rig.variants()[v]["nodes"]]


def style_of(e, name):
    for decl in (e.get("style") or "").split(";"):
        k, _, v = decl.partition(":")
        if k.strip() == name:
            return v.strip()
    return e.get(name)


def opacity(e):
    v = style_of(e, "opacity")
    return float(v) if v else 1.0


def paints(e, prop, default):
    return (style_of(e, prop) or default) != "none"


def check_common(rel, root):
    ids = set()
    for e in root.iter():
        tag = e.tag.split("}", 1)[1] if e.tag.startswith(SVG) else None
        if e.tag.startswith(SVG) and tag not in ALLOWED:
            fail(f"{rel}: element <{tag}> outside the scene subset")
        if e.get("class"):
            fail(f"{rel}: class attribute on <{tag}>")
        i = e.get("id")
        if i:
            if i in ids:
                fail(f"{rel}: duplicate id {i}")
            ids.add(i)
        # The runtime folds opacity into each fill and stroke, a browser composites the group:
        # see-through groups, and see-through shapes painting both, look different there.
        if opacity(e) < 1 and (tag == "g" or (paints(e, "fill", "black") and paints(e, "stroke", "none"))):
            fail(f"{rel}: opacity on <{tag}> {e.get(INK) or i or ''} draws differently from a browser")
        if e.get(DR + "kind") == "button" and not e.get(DR + "sound"):
            fail(f"{rel}: button {e.get(INK)} has no press sound")
        snd = e.get(DR + "sound") or e.get(DR + "music")
        if snd and not os.path.isfile(os.path.join(SCENES, "sounds", snd)):
            fail(f"{rel}: sound {snd} missing")


def check_doll(name):
    rel = f"{name}.svg"
    root = ET.parse(os.path.join(SCENES, rel)).getroot()
    check_common(rel, root)
    v = VARIANT[name]
    if root.get(DR + "class") != "Vanity" or root.get(DR + "variant") != v:
        fail(f"{rel}: root must be class Vanity, variant {v}")
    if not root.get(DR + "music"):
        fail(f"{rel}: no music")
    top = Node(root)
    for path, kind, frames, shown in contract(v):
        n = top.find(path)
        if n is None:
            fail(f"{rel}: missing {path}")
            continue
        if kind and n.kind != kind:
            fail(f"{rel}: {path} should be a {kind}")
        if frames and n.frames != list(range(1, frames + 1)):
            fail(f"{rel}: {path} has frames {n.frames}, wants 1..{frames}")
        if shown is not None and n.hidden == shown:
            fail(f"{rel}: {path} should start {'shown' if shown else 'hidden'}")
    # The doll starts zoomed in between the zoom bounds 1 and 4, so both zoom buttons work.
    tr = top.find("body").e.get("transform", "")
    m = re.fullmatch(r"translate\([-\d.]+,[-\d.]+\) scale\(([\d.]+)\)", tr)
    if not m or not 1 < float(m.group(1)) < 4:
        fail(f"{rel}: body must be placed by a translation and a start scale between 1 and 4")
    check_life(rel, top.find("backs").e)


def check_life(rel, e):
    """A looping animation somewhere inside e: a playing clip whose frames are held a few ticks
    each, so an idle screen redraws a few times a second, not on every tick."""
    clips = [g for g in e.iter(SVG + "g") if g.get(DR + "playing") == "true"]
    if not clips:
        fail(f"{rel}: nothing plays in its backdrop")
    for g in clips:
        if int(g.get(DR + "hold") or 1) < 2:
            fail(f"{rel}: playing clip {g.get('id')} holds no frame for more than one tick")


def check_menu():
    root = ET.parse(os.path.join(SCENES, "menu.svg")).getroot()
    check_common("menu.svg", root)
    if root.get(DR + "class") != "Reel":
        fail("menu.svg: root class must be Reel")
    kids = [Node(c) for c in root if c.tag == SVG + "g"]
    names = [k.name for k in kids]
    if "reel" not in names:
        fail("menu.svg: no container reel")
    check_life("menu.svg", root)
    for i in range(1, 11):
        n = f"reel{i}f"
        if n not in names:
            fail(f"menu.svg: no launcher {n}")
            continue
        if names.index(n) < names.index("reel"):
            fail(f"menu.svg: {n} lies under reel")
        want = "clip" if i in (7, 10) else "button"
        k = kids[names.index(n)]
        if k.kind != want:
            fail(f"menu.svg: {n} should be a {want}")
        if k.kids:
            fail(f"menu.svg: {n} holds separately clickable groups")


def check_ad():
    root = ET.parse(os.path.join(SCENES, "ads", "house.svg")).getroot()
    check_common("ads/house.svg", root)
    if root.get(DR + "class") != "HouseAd":
        fail("ads/house.svg: root class must be HouseAd")
    if Node(root).find("close") is None:
        fail("ads/house.svg: no close button")


# MPEG-1 layer III bit rates (kbit/s) by index.
MP3_KBPS = [0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320]
SOUND_BUDGET = 1_500_000       # every sound together
FIRST_SCREEN_SOUNDS = 150_000  # the start scene's tune and the press sounds of the first screen


def mp3_info(data):
    """(gapless sample frames, rate, mono) of an MP3 as the game ships it, or a problem string:
    MPEG-1 layer III at 44.1 kHz (the desktop mixer's rate, so nothing is converted), with the
    encoder's Info frame (gapless)."""
    h = int.from_bytes(data[:4], "big")
    if h >> 21 != 0x7FF or (h >> 19) & 3 != 3 or (h >> 17) & 3 != 1:
        return "not MPEG-1 layer III"
    if (h >> 10) & 3 != 0:
        return "not at 44.1 kHz"
    mono = (h >> 6) & 3 == 3
    at = 4 + (17 if mono else 32)
    if data[at:at + 4] not in (b"Info", b"Xing"):
        return "no Info frame, so not gapless"
    tag = at + 120
    delay = (data[tag + 21] << 4) | (data[tag + 22] >> 4)
    padding = ((data[tag + 22] & 15) << 8) | data[tag + 23]
    frames, pos = 0, 0
    while pos + 4 <= len(data):
        h = int.from_bytes(data[pos:pos + 4], "big")
        if h >> 21 != 0x7FF:
            break
        pos += 144 * MP3_KBPS[(h >> 12) & 15] * 1000 // 44100 + ((h >> 9) & 1)
        frames += 1
    return (frames - 1) * 1152 - delay - padding, 44100, mono


def first_screen_sounds():
    names = set()
    for rel in ("menu.svg", "reel10f.svg"):
        for e in ET.parse(os.path.join(SCENES, rel)).getroot().iter():
            names.update(v for v in (e.get(DR + "sound"), e.get(DR + "music")) if v)
    return names


def check_sounds():
    folder = os.path.join(SCENES, "sounds")
    music = {ET.parse(os.path.join(SCENES, f"{n}.svg")).getroot().get(DR + "music") for n in VARIANT}
    total = 0
    for f in sorted(os.listdir(folder)):
        with open(os.path.join(folder, f), "rb") as fh:
            data = fh.read()
        total += len(data)
        info = mp3_info(data) if f.endswith(".mp3") else "not an MP3"
        if isinstance(info, str):
            fail(f"sounds/{f}: {info}")
            continue
        frames, rate, mono = info
        if not mono:
            fail(f"sounds/{f}: not mono")
        # A loop of whole samples at 44.1 and at 48 kHz repeats exactly wherever it is resampled.
        if f in music and frames % 147:
            fail(f"sounds/{f}: a loop of {frames} samples, not whole at 48 kHz")
    if total > SOUND_BUDGET:
        fail(f"sounds: {total} bytes, over {SOUND_BUDGET}")
    first = sum(os.path.getsize(os.path.join(folder, n)) for n in first_screen_sounds())
    if first > FIRST_SCREEN_SOUNDS:
        fail(f"sounds: the first screen's sounds take {first} bytes, over {FIRST_SCREEN_SOUNDS}")


def main():
    for name in VARIANT:
        check_doll(name)
    check_menu()
    check_ad()
    check_sounds()
    r = subprocess.run([sys.executable, os.path.join(SCENES, "tools", "build_scenes.py"), "--check"],
                       capture_output=True, text=True)
    if r.returncode != 0:
        fail("assembled scenes out of date:\n" + r.stderr)
    for p in problems:
        print(p, file=sys.stderr)
    print(f"scenes: {len(problems)} problem(s)")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
