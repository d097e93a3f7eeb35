"""Edges drawn as fills: a circle or rounded rectangle with a stroke becomes the shape grown by
half the stroke in the stroke's colour under the shape shrunk by half in the fill's, which is
exactly what the stroke covers (both offsets of such shapes are shapes of the same kind), and
costs a renderer about a third less than a fill with a stroke round it. An ellipse's offsets
are not ellipses, but near enough to them where the stroke is thin against its radii."""

import math

from svgkit import El, num

# How far an ellipse's edge may move, in its own units (a doll's units are at most about 7 px
# on the largest screen at the highest zoom).
ELLIPSE_SLACK = 0.02

# What a stroke's paint and width change; an element carrying any other of these keeps its stroke.
STROKE_ATTRS = {"stroke", "stroke-width", "stroke-linejoin", "stroke-linecap", "stroke-miterlimit"}
KEEPS_STROKE = {"opacity", "stroke-opacity", "stroke-dasharray", "style", "fill-rule"}
GEOMETRY = {"cx", "cy", "r", "rx", "ry", "x", "y", "width", "height"}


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


def as_fills(e):
    """The element itself, or the two fills that draw it."""
    if not _convertible(e):
        return [e]
    half = _f(e, "stroke-width", "1") / 2
    rest = {k: v for k, v in e.attrs.items() if k not in STROKE_ATTRS and k not in GEOMETRY}
    return [El(e.tag, {**_grown(e, half), **rest, "fill": e.attrs["stroke"]}), El(e.tag, {**_grown(e, -half), **rest})]


def strokes_to_fills(root):
    """Rewrites every convertible shape under root, in place."""
    for e in root.children:
        strokes_to_fills(e)
    root.children = [n for c in root.children for n in as_fills(c)]
    return root
