"""Round joins and caps said once, on the root, which every shape inherits, instead of on each
of the thousand or so stroked shapes of a scene: the same picture from a file about a twelfth
smaller, which a player's device reads and builds sooner. A stroked shape that joins or caps
otherwise says so itself (the default, miter and butt, then written out), and a shape with no
stroke loses the attributes, which draw nothing there."""

SHAPES = {"path", "circle", "ellipse", "rect", "line", "polyline", "polygon"}
SAID_ONCE = {"stroke-linejoin": ("round", "miter"), "stroke-linecap": ("round", "butt")}  # inherited, default


def _strokes(attrs):
    return attrs.get("stroke", "none") != "none" or "stroke" in attrs.get("style", "")


def said_once(e, stroke_above=False):
    """The shape with only the joins and caps it does not inherit from the root (in place)."""
    if e.tag not in SHAPES:
        return e
    stroked = stroke_above or _strokes(e.attrs) or "style" in e.attrs
    for k, (inherited, default) in SAID_ONCE.items():
        value = e.attrs.pop(k, default)
        if stroked and value != inherited:
            e.attrs[k] = value
    return e


def shared_joins(root):
    """Rewrites the whole file in place; a file whose groups set joins or caps of their own is
    left as it is."""
    def groups(e):
        return [e] + [g for c in e.children if c.tag != "defs" for g in groups(c)] if e.tag in ("svg", "g") else []
    if any(k in g.attrs or k in g.attrs.get("style", "") for g in groups(root) for k in SAID_ONCE):
        return root

    def walk(e, stroke_above):
        for c in e.children:
            if c.tag == "g":
                walk(c, stroke_above or _strokes(c.attrs))
            else:
                said_once(c, stroke_above)
    walk(root, False)
    root.attrs.update({k: inherited for k, (inherited, _) in SAID_ONCE.items()})
    return root
