#!/usr/bin/python3
"""The scene builder's rewrites draw what they replace: edges as fills (scenes/tools/edges.py),
gradients as bands (scenes/tools/bands.py) and round joins and caps said once on the root
(scenes/tools/shared_joins.py). Each case below is drawn by the game both ways
at two sizes and compared pixel by pixel, and the shapes a rewrite must leave alone (where it
would show something else) come back unchanged.

    rewrites_check.py BIN"""

import os
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "scenes", "tools"))
try:
    import numpy as np
    from PIL import Image
except ImportError as e:  # Debian's python3-numpy and python3-pil
    print(f"edges_check: {e} (needs Debian's python3-numpy and python3-pil)", file=sys.stderr)
    sys.exit(1)

from bands import gradients_as_bands  # noqa: E402
from edges import as_fills, strokes_to_fills  # noqa: E402
from shared_joins import SAID_ONCE, said_once, shared_joins  # noqa: E402
from svgkit import El, serialise, svg_root  # noqa: E402

EDGE = {"fill": "#3060c0", "stroke": "#f0c020"}
# Shapes whose stroke becomes fills, each in a cell of its own over a mid grey.
CONVERTED = [
    El("circle", {"cx": "0", "cy": "0", "r": "40", **EDGE, "stroke-width": "8"}),
    El("circle", {"cx": "0", "cy": "0", "r": "7", **EDGE, "stroke-width": "12"}),
    El("circle", {"cx": "0", "cy": "0", "r": "10", **EDGE, "stroke-width": "3", "transform": "scale(3.5,2)"}),
    El("rect", {"x": "-45", "y": "-30", "width": "90", "height": "60", "rx": "14", **EDGE, "stroke-width": "6"}),
    El("rect", {"x": "-45", "y": "-30", "width": "90", "height": "60", "ry": "14", **EDGE, "stroke-width": "6"}),
    El("rect", {"x": "-45", "y": "-30", "width": "90", "height": "60", "rx": "2", **EDGE, "stroke-width": "10"}),
    El("rect", {"x": "-45", "y": "-30", "width": "90", "height": "60", **EDGE, "stroke-width": "8"}),
    El("rect", {"x": "-45", "y": "-30", "width": "90", "height": "60", **EDGE, "stroke-width": "8",
                "stroke-linejoin": "round"}),
    El("ellipse", {"cx": "0", "cy": "0", "rx": "40", "ry": "28", **EDGE, "stroke-width": "1.5",
                   "transform": "rotate(30)"}),
]
# Closed paths with round joins, drawn small as on a card: corners that open and corners that
# close on each side, curves, two tips, a stroke in the fill's own colour (one fill then).
ROUND = {**EDGE, "stroke-width": "12", "stroke-linejoin": "round", "transform": "scale(0.4)"}
LIPS = "M-110,0 Q0,70 110,0 Q0,130 -110,0 Z"
CONVERTED += [
    El("path", {"d": "M-110,-90 L110,-90 L110,90 L0,10 L-110,90 Z", **ROUND}),
    El("path", {"d": "M0,-100 C70,-100 120,-40 110,0 C100,60 50,100 0,100 C-60,100 -110,50 -110,0 "
                     "C-110,-50 -70,-100 0,-100 Z", **ROUND}),
    El("path", {"d": LIPS, **ROUND}),
    El("path", {"d": LIPS, **ROUND, "fill": EDGE["stroke"]}),
]
# Shapes two fills cannot draw exactly: see-through or missing fills, gradient or see-through
# strokes, a thick stroke on a flat ellipse, strokes wider than their shape, unequal corner
# radii (given so, or made so by the rect's own size), paths with mitred joins or one of those
# below.
KEPT = [
    El("circle", {"r": "40", "fill": "#3060c0", "fill-opacity": "0.5", "stroke": "#f0c020", "stroke-width": "8"}),
    El("circle", {"r": "40", "fill": "none", "stroke": "#f0c020", "stroke-width": "8"}),
    El("circle", {"r": "40", "fill": "#3060c0", "stroke": "url(#g)", "stroke-width": "8"}),
    El("circle", {"r": "40", "fill": "#3060c0", "stroke": "#f0c020", "stroke-width": "8", "stroke-opacity": "0.5"}),
    El("circle", {"r": "40", "fill": "#3060c0", "stroke": "#f0c020", "stroke-width": "8", "opacity": "0.5"}),
    El("ellipse", {"rx": "40", "ry": "8", **EDGE, "stroke-width": "6"}),
    El("circle", {"r": "4", **EDGE, "stroke-width": "12"}),
    El("rect", {"width": "90", "height": "8", **EDGE, "stroke-width": "10"}),
    El("rect", {"width": "90", "height": "60", **EDGE, "stroke-width": "8", "stroke-miterlimit": "1.2"}),
    El("rect", {"width": "90", "height": "60", "rx": "10", "ry": "20", **EDGE, "stroke-width": "6"}),
    El("rect", {"x": "-45", "y": "-30", "width": "90", "height": "60", "ry": "60", **EDGE, "stroke-width": "6"}),
    El("path", {"d": "M0,0 L40,0 L0,40 Z", **EDGE, "stroke-width": "6"}),
    # paths: open, drawn full size, thinner than its stroke, see-through
    El("path", {"d": "M-110,0 C-40,-80 40,-80 110,0", **ROUND}),
    El("path", {"d": "M-40,-30 L40,-30 L0,30 Z", **{**ROUND, "transform": "scale(1)"}}),
    El("path", {"d": "M-110,0 L110,0 L110,8 L-110,8 Z", **ROUND}),
    El("path", {"d": LIPS, **ROUND, "fill-opacity": "0.5"}),
]

# Twice as steep as the art's gradients get (half a level a unit; steeper where padded): the
# first and last bands take in the last few units of a gradient.
def _gradient(gid, tag="linearGradient", stops=(("0", "#f8e0b0"), ("1", "#d8c8d0")), **attrs):
    return El(tag, {"id": gid, **attrs}, [El("stop", {"offset": o, "stop-color": c}) for o, c in stops])


GRADIENTS = [
    _gradient("user", gradientUnits="userSpaceOnUse", x1="0", y1="-40", x2="0", y2="40"),
    _gradient("box", x1="0", y1="0", x2="0", y2="1", stops=(("0", "#f0e0f0"), ("0.45", "#fff0f8"), ("1", "#f0d8e8"))),
    _gradient("short", gradientUnits="userSpaceOnUse", x1="0", y1="-10", x2="0", y2="10"),  # padded beyond
    _gradient("upward", gradientUnits="userSpaceOnUse", x1="0", y1="40", x2="0", y2="-40"),
    _gradient("across", gradientUnits="userSpaceOnUse", x1="-40", y1="0", x2="40", y2="0"),
    _gradient("clear", gradientUnits="userSpaceOnUse", x1="0", y1="-40", x2="0", y2="40",
              stops=(("0", "#ffffff"), ("1", "#000000"))),
    _gradient("turned", gradientUnits="userSpaceOnUse", x1="0", y1="-40", x2="0", y2="40", gradientTransform="rotate(20)"),
    _gradient("round", tag="radialGradient", cx="0.5", cy="0.5", r="0.5"),
]
GRADIENTS[5].children[1].attrs["stop-opacity"] = "0.5"
CELL = 120
# Bands are drawn only over the whole width: their cases lie in a column one cell wide.
BOX = {"x": str(-CELL // 2), "y": "-40", "width": str(CELL), "height": "80"}
BANDED = [El("rect", {**BOX, "fill": f"url(#{g})"}) for g in ("user", "box", "short", "upward")]
UNBANDED = ([El("rect", {**BOX, "fill": f"url(#{g})"}) for g in ("across", "clear", "turned", "round")]
            + [El("rect", {**BOX, "rx": "10", "fill": "url(#user)"}),
               El("rect", {**BOX, "fill": "url(#user)", "transform": "rotate(10)"}),
               El("rect", {**BOX, "fill": "url(#user)", "fill-opacity": "0.5"}),
               El("rect", {**BOX, "x": "-45", "width": "90", "fill": "url(#user)"})])
# Open and closed outlines with every join and cap, given or left to the default, and shapes
# with no stroke that still name them: each draws as before once the root joins and caps round.
ZIGZAG = "M-40,20 L-20,-25 L0,20 L20,-25 L40,20"
LINE = {"fill": "none", "stroke": "#f0c020", "stroke-width": "9"}
JOINED = [El("path", {"d": ZIGZAG, **LINE, "stroke-linejoin": j, "stroke-linecap": c})
          for j, c in (("round", "round"), ("miter", "butt"), ("bevel", "square"), ("round", "butt"))]
JOINED += [El("path", {"d": ZIGZAG, **LINE}),
           El("path", {"d": ZIGZAG + " Z", **LINE, "stroke-linejoin": "round", "stroke-linecap": "square"}),
           El("path", {"d": "M-40,-10 L0,-30 L40,-10 M-30,25 L30,25", **LINE, "stroke-linecap": "round"}),
           El("rect", {"x": "-40", "y": "-30", "width": "80", "height": "60", **EDGE, "stroke-width": "12",
                       "stroke-linejoin": "round", "stroke-opacity": "0.6"}),
           El("ellipse", {"rx": "40", "ry": "25", "fill": "#3060c0", "stroke-linejoin": "miter", "stroke-linecap": "square"}),
           El("g", {"stroke": "#f0c020", "stroke-width": "9", "fill": "none"}, [El("path", {"d": ZIGZAG})])]
SIZES = ["480x360", "1377x1033"]


def scene(shapes, cols=3):
    """The shapes on a grid, as a file the game draws (the advert's class: the art and a close
    button)."""
    w, h = CELL * cols, CELL * ((len(shapes) + cols - 1) // cols)
    root = svg_root(w, h, {"dressup:class": "HouseAd"})
    root.add(El("defs", {}, [g.copy() for g in GRADIENTS]))
    root.add(El("rect", {"x": "0", "y": "0", "width": str(w), "height": str(h), "fill": "#808080"}))
    for i, s in enumerate(shapes):
        x, y = CELL * (i % cols) + CELL // 2, CELL * (i // cols) + CELL // 2
        root.add(El("g", {"transform": f"translate({x},{y})"}, [s.copy()]))
    hit = El("rect", {"x": "0", "y": "0", "width": "1", "height": "1", "fill": "#000000"})
    root.add(El("g", {"inkscape:label": "close", "dressup:kind": "button", "dressup:sound": "none.mp3",
                      "transform": f"translate({w + 10},{h + 10})"}, [El("g", {"dressup:state": "up"}, [hit])]))
    return root


def as_bands(e):
    return gradients_as_bands([e], {g.attrs["id"]: g for g in GRADIENTS}, (-CELL / 2, CELL / 2))


def bands_everywhere(root):
    for g in root.children:
        if g.tag == "g":
            g.children = [n for c in g.children for n in as_bands(c)]
    return root


def joins_once(e):
    return [said_once(e.copy())]


# name, one shape rewritten, the whole file rewritten, what the rewritten shapes must lose, the
# cases rewritten, the cases left alone, the columns of the grid, the largest difference of a
# channel and the share of pixels that may differ by more than 16 (edges' anti-aliasing).
REWRITES = [
    ("edges", as_fills, strokes_to_fills, "stroke", CONVERTED, KEPT, 3, 64, 0.002),
    ("bands", as_bands, bands_everywhere, "fill", BANDED, UNBANDED, 1, 3, 0),
    ("joins", joins_once, shared_joins, "round", JOINED, [], 3, 0, 0),
]


def draw(binary, root, size, folder, name):
    svg, png = os.path.join(folder, name + ".svg"), os.path.join(folder, f"{name}_{size}.png")
    with open(svg, "wb") as fh:
        fh.write(serialise(root))
    r = subprocess.run([binary, "render", svg, "-o", png, "--size", size], capture_output=True, text=True)
    if r.returncode != 0:
        raise SystemExit(f"rewrites_check: dressup render failed: {r.stderr.strip()}")
    with Image.open(png) as im:
        return np.asarray(im.convert("RGB")).astype(int)


def check(binary, folder, name, one, whole, lost, rewritten, kept, cols, most, share):
    problems = []
    for e in kept:
        if [x.attrs for x in one(e)] != [e.attrs]:
            problems.append(f"{name}: {e.tag} {e.attrs} was rewritten, but would then look otherwise")
    for e in rewritten:
        if lost == "stroke" and any("stroke" in x.attrs for x in one(e)):
            problems.append(f"{name}: {e.tag} {e.attrs} kept its stroke")
        if lost == "fill" and any(x.attrs.get("fill", "").startswith("url(") for x in one(e)):
            problems.append(f"{name}: {e.tag} {e.attrs} kept its gradient")
        if lost == "round" and any("round" in (x.attrs.get(k) for k in SAID_ONCE) for x in one(e)):
            problems.append(f"{name}: {e.tag} {e.attrs} still says its round join or cap")
    for size in SIZES:
        before = draw(binary, scene(rewritten, cols), size, folder, f"{name}_before")
        after = draw(binary, whole(scene(rewritten, cols)), size, folder, f"{name}_after")
        diff = np.abs(before - after).max(-1)
        if diff.max() > most or (diff > 16).mean() > share:
            problems.append(f"{name}: at {size} the rewrite differs: up to {diff.max()}, "
                            f"{(diff > 16).sum()} pixels by more than 16")
    return problems


def main():
    binary = sys.argv[1]
    problems = []
    with tempfile.TemporaryDirectory(prefix="dressup_rewrites_") as d:
        for name, *rest in REWRITES:
            found = check(binary, d, name, *rest)
            problems += found
            print(f"{name}: {len(rest[3])} cases drawn alike, {len(rest[4])} left alone" if not found else f"{name}: FAILED")
    for p in problems:
        print(p, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
