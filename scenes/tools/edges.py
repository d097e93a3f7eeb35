"""Edges drawn as fills: a circle or rounded rectangle with a stroke becomes the shape grown by
half the stroke in the stroke's colour under the shape shrunk by half in the fill's, which is
exactly what the stroke covers (both offsets of such shapes are shapes of the same kind), and
costs a renderer about half as much to draw as a stroke around a fill. An ellipse's offsets are
not ellipses, but near enough to them where the stroke is thin against the ellipse's radii."""

import math

from svgkit import El, num

# How far an ellipse's edge may move, in its own units (a doll's units are at most about 7 px
# on the largest screen at the highest zoom).
ELLIPSE_SLACK = 0.02

# What a stroke's paint and width change; an element carrying any other of these keeps its stroke.
STROKE_ATTRS = {"stroke", "stroke-width", "stroke-linejoin", "stroke-linecap", "stroke-miterlimit"}
KEEPS_STROKE = {"opacity", "stroke-opacity", "stroke-dasharray", "style", "fill-rule"}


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


def _grown(e, d):
    """The element's shape offset by d (negative: shrunk), or None where it vanishes."""
    if e.tag == "ellipse":
        rx, ry = _f(e, "rx") + d, _f(e, "ry") + d
        return None if rx <= 0 or ry <= 0 else {"cx": e.attrs.get("cx", "0"), "cy": e.attrs.get("cy", "0"),
                                                "rx": num(rx), "ry": num(ry)}
    if e.tag == "circle":
        r = _f(e, "r") + d
        return None if r <= 0 else {"cx": e.attrs.get("cx", "0"), "cy": e.attrs.get("cy", "0"), "r": num(r)}
    x, y, w, h = (_f(e, k) for k in ("x", "y", "width", "height"))
    rx = min(_f(e, "rx", e.attrs.get("ry", "0")), w / 2, h / 2)
    if w + 2 * d <= 0 or h + 2 * d <= 0:
        return None
    a = {"x": num(x - d), "y": num(y - d), "width": num(w + 2 * d), "height": num(h + 2 * d)}
    if rx > 0 or (d > 0 and e.attrs.get("stroke-linejoin") == "round"):
        r = max(0.0, rx + d)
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
    if e.tag == "rect" and "rx" in e.attrs and "ry" in e.attrs and e.attrs["rx"] != e.attrs["ry"]:
        return False
    if e.tag == "rect" and e.attrs.get("stroke-linejoin") == "bevel":
        return False
    if e.tag == "ellipse":
        a, b, half = _f(e, "rx"), _f(e, "ry"), _f(e, "stroke-width", "1") / 2
        if min(a, b) <= half or max(_offset_error(a, b, half), _offset_error(a, b, -half)) > ELLIPSE_SLACK:
            return False
    return True


def as_fills(e):
    """The element itself, or the two fills that draw it."""
    if not _convertible(e):
        return [e]
    half = _f(e, "stroke-width", "1") / 2
    rest = {k: v for k, v in e.attrs.items() if k not in STROKE_ATTRS and k not in ("cx", "cy", "r", "x", "y", "width", "height", "rx", "ry")}
    outer = _grown(e, half)
    out = [El(e.tag, {**outer, **rest, "fill": e.attrs["stroke"]})]
    inner = _grown(e, -half)
    if inner:
        out.append(El(e.tag, {**inner, **rest}))
    return out


def strokes_to_fills(root):
    """Rewrites every convertible shape under root, in place."""
    for e in root.children:
        strokes_to_fills(e)
    root.children = [n for c in root.children for n in (as_fills(c) if c.tag in ("circle", "rect", "ellipse") else [c])]
    return root
