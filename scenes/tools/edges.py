"""Edges drawn as fills: a circle or rounded rectangle with a stroke becomes the shape grown by
half the stroke in the stroke's colour under the shape shrunk by half in the fill's, which is
exactly what the stroke covers (both offsets of such shapes are shapes of the same kind), and
costs a renderer about a third less than a fill with a stroke round it. An ellipse's offsets
are not ellipses, but near enough to them where the stroke is thin against its radii. A closed
path with a round-joined stroke takes its offsets as fitted curves (offsets.py), within a
twentieth of a pixel where it is drawn largest."""

import math
import re

from offsets import offset_path
from svgkit import El, num

# How far an ellipse's edge may move, in its own units (a doll's units are at most about 7 px
# on the largest screen at the highest zoom).
ELLIPSE_SLACK = 0.02

# What a stroke's paint and width change; an element carrying any other of these keeps its stroke.
STROKE_ATTRS = {"stroke", "stroke-width", "stroke-linejoin", "stroke-linecap", "stroke-miterlimit"}
KEEPS_STROKE = {"opacity", "stroke-opacity", "stroke-dasharray", "style", "fill-rule"}
GEOMETRY = {"cx", "cy", "r", "rx", "ry", "x", "y", "width", "height", "d"}
# The most pixels a unit of the design takes on the largest screen (the doll zooms, but no path
# of hers is rewritten), and how far on screen a path's offset may lie from the true one.
PX_PER_UNIT = 3.5
PATH_SLACK_PX = 0.05
# Paths are rewritten only where drawn this small (cards and portraits): at full size their
# offsets take more curves than the stroke saves in drawing.
PATH_SCALE = 0.5


def _f(e, k, default="0"):
    return float(e.attrs.get(k, default))


def _offset_error(a, b, d):
    """How far the ellipse with radii a+d, b+d lies from the true offset by d of the one with
    radii a, b, at most (sampled over a quarter, which the symmetry makes enough)."""
    worst = 0.0
    for i in range(65):
        t = i / 64 * math.pi / 2
        nx, ny = b * math.cos(t), a * math.sin(t)
        n = math.hypot(nx, ny)
        x, y = a * math.cos(t) + d * nx / n, b * math.sin(t) + d * ny / n
        worst = max(worst, abs(math.hypot(x / (a + d), y / (b + d)) - 1) * min(a + d, b + d))
    return worst


def _corners(e):
    """A rect's corner radii as drawn: a missing one takes the other's value, then each is held
    to half the side it lies along."""
    rx, ry = e.attrs.get("rx"), e.attrs.get("ry")
    rx, ry = float(rx if rx is not None else ry or 0), float(ry if ry is not None else rx or 0)
    return min(rx, _f(e, "width") / 2), min(ry, _f(e, "height") / 2)


def _grown(e, d):
    """The element's shape offset by d (negative: shrunk)."""
    if e.tag == "ellipse":
        return {"cx": e.attrs.get("cx", "0"), "cy": e.attrs.get("cy", "0"),
                "rx": num(_f(e, "rx") + d), "ry": num(_f(e, "ry") + d)}
    if e.tag == "circle":
        return {"cx": e.attrs.get("cx", "0"), "cy": e.attrs.get("cy", "0"), "r": num(_f(e, "r") + d)}
    x, y, w, h = (_f(e, k) for k in ("x", "y", "width", "height"))
    a = {"x": num(x - d), "y": num(y - d), "width": num(w + 2 * d), "height": num(h + 2 * d)}
    r = _corners(e)[0]
    # a sharp corner's stroke is square with mitred joins and round with round ones
    r = max(0.0, r + d) if r > 0 else (d if d > 0 and e.attrs.get("stroke-linejoin") == "round" else 0)
    if r > 0:
        a["rx"] = num(r)
    return a


def _scale(transform):
    """How much a transform enlarges at most (rotations and shifts aside)."""
    k = 1.0
    for op, args in re.findall(r"(\w+)\(([^)]*)\)", transform or ""):
        v = [float(x) for x in re.split(r"[\s,]+", args.strip())]
        if op == "scale":
            k *= max(abs(v[0]), abs(v[-1]))
        elif op == "matrix":
            k *= max(math.hypot(v[0], v[1]), math.hypot(v[2], v[3]))
    return k


def path_fills(e, scale):
    """A closed path's stroke over its fill as the two fills that draw it, or None."""
    stroke, fill = e.attrs.get("stroke", "none"), e.attrs.get("fill", "#000000")
    if (e.tag != "path" or KEEPS_STROKE & e.attrs.keys() or not stroke.startswith("#") or not fill.startswith("#")
            or e.attrs.get("stroke-linejoin") != "round" or float(e.attrs.get("fill-opacity", "1")) < 1):
        return None
    half = _f(e, "stroke-width", "1") / 2
    scale *= _scale(e.attrs.get("transform"))
    if scale > PATH_SCALE:
        return None
    tol = PATH_SLACK_PX / (PX_PER_UNIT * scale)
    grown = offset_path(e.attrs["d"], half, tol) if half > 0 else None
    shrunk = offset_path(e.attrs["d"], -half, tol) if grown and stroke != fill else None
    if grown is None or (shrunk is None and stroke != fill):
        return None
    rest = {k: v for k, v in e.attrs.items() if k not in STROKE_ATTRS and k not in GEOMETRY}
    under = El("path", {"d": grown, **rest, "fill": stroke})
    return [under] if stroke == fill else [under, El("path", {"d": shrunk, **rest})]


def _convertible(e):
    if e.tag not in ("circle", "rect", "ellipse") or KEEPS_STROKE & e.attrs.keys():
        return False
    stroke, fill = e.attrs.get("stroke", "none"), e.attrs.get("fill", "#000000")
    if stroke == "none" or stroke.startswith("url(") or _f(e, "stroke-width", "1") <= 0:
        return False
    if fill == "none" or float(e.attrs.get("fill-opacity", "1")) < 1:
        return False  # what lies under the stroke's inner half shows through: no exact fill
    half = _f(e, "stroke-width", "1") / 2
    # A stroke wider than the shape is drawn with a hole in it by some renderers and without by
    # others: left as it is.
    if e.tag == "circle":
        return _f(e, "r") > half
    if e.tag == "rect":
        rx, ry = _corners(e)
        # mitres of square corners (1.41 times the stroke) are cut off below this limit
        cut = rx == 0 and _f(e, "stroke-miterlimit", "4") < 1.42
        return (rx == ry and e.attrs.get("stroke-linejoin") != "bevel" and not cut
                and min(_f(e, "width"), _f(e, "height")) > 2 * half)
    a, b = _f(e, "rx"), _f(e, "ry")
    return min(a, b) > half and max(_offset_error(a, b, half), _offset_error(a, b, -half)) <= ELLIPSE_SLACK


def as_fills(e, scale=1.0, paths=True):
    """The element itself, or the fills that draw it, where it is drawn at most `scale` times
    its own size (transforms above it); paths only with `paths`."""
    if e.tag == "path":
        return (path_fills(e, scale) if paths else None) or [e]
    if not _convertible(e):
        return [e]
    half = _f(e, "stroke-width", "1") / 2
    rest = {k: v for k, v in e.attrs.items() if k not in STROKE_ATTRS and k not in GEOMETRY}
    return [El(e.tag, {**_grown(e, half), **rest, "fill": e.attrs["stroke"]}), El(e.tag, {**_grown(e, -half), **rest})]


def strokes_to_fills(root, scale=1.0, paths=True):
    """Rewrites every convertible shape under root, in place; paths only with `paths`, and
    never those of a pressed button: drawn for a moment now and then, their curves would cost
    the file more than they save."""
    inner = scale * _scale(root.attrs.get("transform")) if root.tag == "g" else scale
    paths = paths and root.attrs.get("dressup:state") != "down"
    for e in root.children:
        strokes_to_fills(e, inner, paths)
    root.children = [n for c in root.children for n in as_fills(c, inner, paths)]
    return root
