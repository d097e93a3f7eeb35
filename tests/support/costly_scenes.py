"""Small files that ask for a lot of work: a shipped doll scene with content added that is
costly to resolve or to draw. One generator for the command-line test (sizes just past each
limit) and for the figures of tools/costly_figures.py (the sizes that once took minutes)."""

# Each class: name, what it is, and the content added at its two sizes ("ci", "whole"). The
# content goes just before the scene's closing tag, on top of everything the doll scene draws.


def _gradient(attrs, stops=2, gid="g"):
    body = "".join(f'<stop offset="{i / max(stops - 1, 1):.6f}" stop-color="#{(i * 7919) % 0xffffff:06x}"/>'
                   for i in range(stops))
    return f'<linearGradient id="{gid}" {attrs}>{body}</linearGradient>'


def _full_rect(paint, extra=""):
    return f'<rect x="0" y="0" width="1280" height="690" fill="{paint}"{extra}/>'


def tiny_box_gradient(_):
    return _gradient('gradientTransform="scale(1e-8)"') + _full_rect("url(#g)")


def far_box_gradient(_):
    return _gradient('gradientTransform="translate(1e9 1e9)"') + _full_rect("url(#g)")


def tiny_user_gradient(_):
    return (_gradient('gradientUnits="userSpaceOnUse" x2="1280" gradientTransform="scale(1e-5)"')
            + _full_rect("url(#g)"))


def href_chain(links):
    out = [_gradient("", gid="c0")]
    out += [f'<linearGradient id="c{i}" href="#c{i - 1}"/>' for i in range(1, links)]
    return "".join(out) + _full_rect(f"url(#c{links - 1})")


def borrowed_stops(n):
    # n gradients borrow the n stops of one; the last paints the rect.
    out = [_gradient("", stops=n, gid="s")]
    out += [f'<linearGradient id="b{i}" href="#s" x1="{i % 7}"/>' for i in range(n)]
    return "".join(out) + _full_rect(f"url(#b{n - 1})")


def far_cubics(n):
    return '<path fill="#c04080" d="M640 0' + " c1e6 0 -1e6 690 0 0" * n + '"/>'


def wide_stroke(n):
    d = "M100 100" + "".join(f" L{100 + (i * 37) % 1000} {100 + (i * 53) % 500}" for i in range(n))
    return (f'<path fill="none" stroke="#208040" stroke-width="4e6" '
            f'stroke-linejoin="round" stroke-linecap="round" d="{d}"/>')


def crossing_circles(n):
    # Huge circles whose outline crosses the design area.
    return "".join(f'<circle cx="{i % 1280}" cy="-1e6" r="{1e6 + 345 + i % 300:.0f}" fill="none" '
                   f'stroke="#4060c0"/>' for i in range(n))


def small_arcs(nbytes):
    arc = " a3 3 0 0 1 6 0"
    rows = []
    size = 0
    y = 10
    while size < nbytes:
        row = f"M0 {y}" + arc * 200
        rows.append(row)
        size += len(row)
        y = 10 + (y + 3) % 670
    return '<path fill="none" stroke="#000" d="' + " ".join(rows) + '"/>'


def overdraw(n):
    # Group opacity multiplies into each shape: every rect is drawn on its own at 0.01.
    return '<g fill="#f00" opacity="0.01">' + '<rect width="1280" height="690"/>' * n + "</g>"


def many_stops(n):
    return _gradient("", stops=n, gid="m") + _full_rect("url(#m)")


def wrapped_rect(_):
    return '<rect x="16777316" y="100" width="200" height="200" fill="#000"/>'


# (name, what, generator, ci size, whole size)
CLASSES = [
    ("tiny_box_gradient", "scale(1e-8) gradient on a full-size rect", tiny_box_gradient, 0, 0),
    ("far_box_gradient", "translate(1e9 1e9) objectBoundingBox gradient", far_box_gradient, 0, 0),
    ("tiny_user_gradient", "scale(1e-5) userSpaceOnUse gradient", tiny_user_gradient, 0, 0),
    ("href_chain", "a chain of gradient references", href_chain, 40, 5000),
    ("borrowed_stops", "gradients borrowing the stops of one", borrowed_stops, 300, 40000),
    ("far_cubics", "one path of far-reaching cubics", far_cubics, 2000, 50000),
    ("wide_stroke", "segments at stroke-width 4e6", wide_stroke, 2000, 60000),
    ("crossing_circles", "circles whose arcs cross the screen", crossing_circles, 2000, 100000),
    ("small_arcs", "a path of small arcs", small_arcs, 600000, 7800000),
    ("overdraw", "full-screen rects at opacity 0.01", overdraw, 2000, 195000),
    ("many_stops", "one gradient with many stops", many_stops, 2000, 150000),
    ("wrapped_rect", "a rect at x = 16,777,316", wrapped_rect, 0, 0),
]


def costly_scene(base, name, size="ci"):
    """The base scene's bytes with class `name` added at `size` ("ci" or "whole")."""
    for n, _, make, ci, whole in CLASSES:
        if n == name:
            content = make(ci if size == "ci" else whole)
            at = base.rindex("</svg>")
            return base[:at] + content + base[at:]
    raise KeyError(name)


# Files just inside every limit, made as costly to draw as the limits allow in one way each: what
# the slowest accepted frame costs. Added to an empty scene of the doll scenes' design size.
def _within(content):
    return ('<svg xmlns="http://www.w3.org/2000/svg" xmlns:dressup="urn:dressup:scene:1" '
            'viewBox="0 0 1280 690" dressup:class="HouseAd"><g id="close"/>' + content + "</svg>")


def medium_circles(n):
    return "".join(f'<circle cx="{40 + (i * 37) % 1200}" cy="{40 + (i * 53) % 610}" r="40" '
                   f'fill="#{(i * 7919) % 0xffffff:06x}" fill-opacity="0.8"/>' for i in range(n))


def crowded_paths(n):
    one = "M100 0" + "".join(f" L{100 + (i * 7919) % 1100} {690 if i % 2 == 0 else 0}"
                             for i in range(126))
    return "".join(f'<path fill="#c04080" fill-opacity="0.5" d="{one}"/>' for _ in range(n))


def full_layers(n):
    return ('<g opacity="0.5">' +
            "".join(f'<rect width="1280" height="690" fill="#{(i * 7919) % 0xffffff:06x}"/>'
                    for i in range(n)) + "</g>")


def many_segments(n):
    # Short flat zigzags: each keeps its edges on a few rows, so segments are all they cost.
    def zigzag(i):
        x, y = (i * 37) % 1240, (i * 53) % 680
        return f"M{x} {y}" + "".join(f" l0.5 {1 if k % 2 == 0 else -1}" for k in range(70))
    return "".join(f'<path fill="#208040" d="{zigzag(i)}"/>' for i in range(n))


# (name, what, generator, size)
WITHIN = [
    ("medium_circles", "translucent circles, as many as the area allows", medium_circles, 2750),
    ("crowded_paths", "zigzags of 126 edges across every row", crowded_paths, 9),
    ("full_layers", "full-canvas translucent layers", full_layers, 19),
    ("many_segments", "short zigzag paths, as many as the draws allow", many_segments, 7990),
]


def within_scene(name):
    for n, _, make, size in WITHIN:
        if n == name:
            return _within(make(size))
    raise KeyError(name)
