#!/usr/bin/python3
"""The scene builder's edges as fills (scenes/tools/edges.py) draw what the strokes drew: each
case below is drawn by the game both ways at two sizes and compared pixel by pixel, and the
shapes it must leave alone (where two fills would show something else) come back unchanged.

    edges_check.py BIN"""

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

from edges import as_fills, strokes_to_fills  # noqa: E402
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
# Shapes two fills cannot draw exactly: see-through or missing fills, gradient or see-through
# strokes, a thick stroke on a flat ellipse, strokes wider than their shape, unequal corner
# radii (given so, or made so by the rect's own size), paths.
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
]
CELL = 120
SIZES = ["480x360", "1377x1033"]


def scene(shapes):
    """The shapes on a grid, as a file the game draws (the advert's class: the art and a close
    button)."""
    cols = 3
    w, h = CELL * cols, CELL * ((len(shapes) + cols - 1) // cols)
    root = svg_root(w, h, {"dressup:class": "HouseAd"})
    root.add(El("rect", {"x": "0", "y": "0", "width": str(w), "height": str(h), "fill": "#808080"}))
    for i, s in enumerate(shapes):
        x, y = CELL * (i % cols) + CELL // 2, CELL * (i // cols) + CELL // 2
        root.add(El("g", {"transform": f"translate({x},{y})"}, [s.copy()]))
    hit = El("rect", {"x": "0", "y": "0", "width": "1", "height": "1", "fill": "#000000"})
    root.add(El("g", {"inkscape:label": "close", "dressup:kind": "button", "dressup:sound": "none.mp3",
                      "transform": f"translate({w + 10},{h + 10})"}, [El("g", {"dressup:state": "up"}, [hit])]))
    return root


def draw(binary, root, size, folder, name):
    svg, png = os.path.join(folder, name + ".svg"), os.path.join(folder, f"{name}_{size}.png")
    with open(svg, "wb") as fh:
        fh.write(serialise(root))
    r = subprocess.run([binary, "render", svg, "-o", png, "--size", size], capture_output=True, text=True)
    if r.returncode != 0:
        raise SystemExit(f"edges_check: dressup render failed: {r.stderr.strip()}")
    with Image.open(png) as im:
        return np.asarray(im.convert("RGB")).astype(int)


def main():
    binary = sys.argv[1]
    problems = []
    for e in KEPT:
        if [x.attrs for x in as_fills(e)] != [e.attrs]:
            problems.append(f"{e.tag} {e.attrs} was rewritten, but two fills draw it otherwise")
    for e in CONVERTED:
        if any("stroke" in x.attrs for x in as_fills(e)):
            problems.append(f"{e.tag} {e.attrs} kept its stroke")
    with tempfile.TemporaryDirectory(prefix="dressup_edges_") as d:
        for size in SIZES:
            before = draw(binary, scene(CONVERTED), size, d, "strokes")
            after = draw(binary, strokes_to_fills(scene(CONVERTED)), size, d, "fills")
            diff = np.abs(before - after).max(-1)
            # Only the edges' anti-aliasing may differ, and by little.
            if diff.max() > 64 or (diff > 16).mean() > 0.002:
                problems.append(f"at {size} the fills differ from the strokes: up to {diff.max()}, "
                                f"{(diff > 16).sum()} pixels by more than 16")
    for p in problems:
        print(p, file=sys.stderr)
    print(f"edges: {len(CONVERTED)} shapes drawn alike, {len(KEPT)} left alone" if not problems else "edges: FAILED")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
