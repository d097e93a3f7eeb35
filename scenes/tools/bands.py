"""A vertical gradient painted as bands of flat colour, one per colour the gradient takes on
an 8-bit screen: what a player sees is the same, and a flat fill costs a renderer a fraction
of a gradient's work per pixel. Each band reaches OVERLAP units into the next, which covers
it, so no seam of what lies beneath shows between them on a screen of more than a pixel to
OVERLAP units; on smaller ones a flat base under the bands shows instead. Under a Tint each
band takes the offsets itself, as every pixel of the gradient would."""

from svgkit import El, hex_rgb, num, rgb_hex

STEP = 0.5  # how finely the gradient is sampled, in units (a row of the largest screen)
OVERLAP = 3  # a pixel on windows down to about 450 pixels across the design's 1360 units


def _colour_at(stops, t):
    """The gradient's colour at t in 0..1, from (offset, "#rrggbb") stops in order."""
    if t <= stops[0][0]:
        return hex_rgb(stops[0][1])
    for (o0, c0), (o1, c1) in zip(stops, stops[1:]):
        if t <= o1:
            k = 0 if o1 == o0 else (t - o0) / (o1 - o0)
            return tuple(a + (b - a) * k for a, b in zip(hex_rgb(c0), hex_rgb(c1)))
    return hex_rgb(stops[-1][1])


def vertical_bands(x, y, w, h, stops, top=None, bottom=None, base=False):
    """Rects painting the box with the gradient that runs from offset 0 at `top` to 1 at
    `bottom` (the box's own top and bottom unless given), its end colours beyond them; with
    `base`, the first a flat one over the whole box in the gradient's middle colour (for a box
    whose edges are the screen's: elsewhere it would blend twice on the rows they cut)."""
    top, bottom = (y, y + h) if top is None else (top, bottom)
    samples = max(1, int(round(h / STEP)))
    runs = []  # [top, colour]
    for i in range(samples):
        at = y + (i + 0.5) * h / samples
        colour = rgb_hex(_colour_at(stops, (at - top) / (bottom - top)))
        if not runs or runs[-1][1] != colour:
            runs.append([y + i * h / samples, colour])
    # The first and last bands are taller than the overlap, so that the overlap of the next
    # (or of the one before) never reaches a row the box's own edge cuts.
    while len(runs) > 1 and runs[1][0] - y < OVERLAP + 1:
        runs[1][0] = y
        del runs[0]
    while len(runs) > 1 and y + h - runs[-1][0] < OVERLAP + 1:
        runs.pop()
    middle = rgb_hex(_colour_at(stops, (y + h / 2 - top) / (bottom - top)))
    out = [flat_rect(x, y, w, h, middle)] if base else []
    for k, (upper, colour) in enumerate(runs):
        lower = runs[k + 1][0] + OVERLAP if k + 1 < len(runs) else y + h
        out.append(flat_rect(x, upper, w, lower - upper, colour))
    return out


def flat_rect(x, y, w, h, colour):
    return El("rect", {"x": num(x), "y": num(y), "width": num(w), "height": num(h), "fill": colour})


def _stops(gradient):
    """(offset, colour) of a gradient's plain stops, or None where one is see-through."""
    out = []
    for s in gradient.children:
        if float(s.attrs.get("stop-opacity", "1")) < 1:
            return None
        out.append((float(s.attrs.get("offset", "0")), s.attrs["stop-color"]))
    return out or None


def gradients_as_bands(elements, gradients, span):
    """The elements with every untransformed rect filled with a vertical linear gradient (of
    `gradients`, by id) painted as bands instead, where the rect spans the picture from side to
    side (span: its left and right): its sides then lie on the screen's edges, where no pixel
    is cut, so bands that overlap never blend twice there."""
    out = []
    for e in elements:
        fill = e.attrs.get("fill", "")
        g = gradients.get(fill[5:-1]) if fill.startswith("url(#") else None
        stops = _stops(g) if g is not None else None
        flat = (e.tag == "rect" and stops and g.tag == "linearGradient" and "transform" not in e.attrs
                and not {"rx", "ry", "opacity", "fill-opacity", "stroke"} & e.attrs.keys()
                and g.attrs.get("x1", "0") == g.attrs.get("x2", "1")
                and not {"gradientTransform", "spreadMethod", "href"} & g.attrs.keys())
        x, y, w, h = (float(e.attrs.get(k, "0")) for k in ("x", "y", "width", "height"))
        if flat and x <= span[0] and x + w >= span[1]:
            y1, y2 = float(g.attrs.get("y1", "0")), float(g.attrs.get("y2", "0"))
            if g.attrs.get("gradientUnits") != "userSpaceOnUse":  # in the rect's own box
                y1, y2 = y + y1 * h, y + y2 * h
            out += vertical_bands(x, y, w, h, stops, y1, y2) if y2 != y1 else [e]
        else:
            out.append(e)
    return out
