"""Part files in, scene files out: reads the Inkscape part drawings, recolours them and
writes byte-stable SVG. Never reads anything outside the parts folder it is given."""

import xml.etree.ElementTree as ET

SVG_NS = "http://www.w3.org/2000/svg"
INK_NS = "http://www.inkscape.org/namespaces/inkscape"
LABEL = "{%s}label" % INK_NS
PAINT_ATTRS = ("fill", "stroke", "stop-color")


def num(v):
    s = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def hex_rgb(c):
    c = c.lstrip("#")
    return tuple(int(c[i:i + 2], 16) for i in (0, 2, 4))


def rgb_hex(rgb):
    return "#%02x%02x%02x" % tuple(max(0, min(255, int(round(v)))) for v in rgb)


def darker(c, k):
    return rgb_hex([v * k for v in hex_rgb(c)])


def lighter(c, k):
    return rgb_hex([v + (255 - v) * k for v in hex_rgb(c)])


class El:
    """A plain element: tag, ordered attributes, children."""

    def __init__(self, tag, attrs=None, children=None):
        self.tag = tag
        self.attrs = dict(attrs or {})
        self.children = list(children or [])

    def add(self, *kids):
        self.children.extend(k for k in kids if k is not None)
        return self

    def copy(self):
        c = El(self.tag, self.attrs, [c.copy() for c in self.children])
        if hasattr(self, "label"):
            c.label = self.label
        return c


def _local(tag):
    return tag.split("}", 1)[1] if "}" in tag else tag


def _from_et(e):
    out = El(_local(e.tag))
    for k, v in e.attrib.items():
        if k == "id" or k.startswith("{"):
            continue
        out.attrs[k] = v
    lab = e.attrib.get(LABEL)
    if lab:
        out.label = lab
    for c in e:
        out.children.append(_from_et(c))
    return out


class Part:
    """One drawing: the children of its `art` layer, in the units of the doll or the screen."""

    def __init__(self, path):
        root = ET.parse(path).getroot()
        self.name = path
        self.viewbox = tuple(float(v) for v in root.attrib["viewBox"].split())
        art = None
        self.gradients = []
        for e in root:
            if _local(e.tag) == "defs":
                for gdef in e:
                    self.gradients.append((gdef.attrib.get("id"), _from_et(gdef)))
            elif _local(e.tag) == "g" and e.attrib.get(LABEL) == "art":
                art = e
        if art is None:
            raise ValueError(f"{path}: no layer labelled art")
        self.items = [_from_et(c) for c in art]

    def sub(self, label):
        """Children of the sub-group with this label (empty when absent)."""
        for it in self.items:
            if getattr(it, "label", None) == label:
                return [c.copy() for c in it.children]
        return []

    def all(self):
        return [c.copy() for c in self.items]


OPACITY_OF = {"fill": "fill-opacity", "stroke": "stroke-opacity", "stop-color": "stop-opacity"}


def recolour(elements, mapping):
    """Maps exact reference colours to new ones, in place, through the whole subtree. A new
    colour may be (colour, opacity): white at part opacity lightens whatever it is drawn in
    and stays white under any Tint."""
    for e in elements:
        for a in PAINT_ATTRS:
            v = e.attrs.get(a)
            if v and v.lower() in mapping:
                new = mapping[v.lower()]
                if isinstance(new, tuple):
                    new, alpha = new
                    old = float(e.attrs.get(OPACITY_OF[a], 1))
                    e.attrs[OPACITY_OF[a]] = num(old * alpha)
                e.attrs[a] = new
        recolour(e.children, mapping)
    return elements


def bbox_fit(viewbox, w, h, pad):
    """translate+scale that puts a viewBox centred in a w*h box around the origin."""
    x, y, vw, vh = viewbox
    s = min((w - 2 * pad) / vw, (h - 2 * pad) / vh)
    cx, cy = x + vw / 2, y + vh / 2
    return f"translate({num(-cx * s)},{num(-cy * s)}) scale({num(s)})"


class Doc:
    """Builds one scene; hands out ids that are unique within it."""

    def __init__(self, prefix):
        self.prefix = prefix
        self.n = 0
        self.defs = El("defs", {"id": prefix + "defs"})
        self.grad_ids = {}

    def nid(self, kind="g"):
        self.n += 1
        return f"{self.prefix}{kind}{self.n}"

    def g(self, label=None, *kids, hidden=False, transform=None, **extra):
        a = {"id": self.nid()}
        if label:
            a["inkscape:label"] = label
        if transform:
            a["transform"] = transform
        for k, v in extra.items():
            if v is not None:  # an attribute set to None is left out
                a[k.replace("__", ":").replace("_", "-")] = v
        if hidden:
            a["style"] = "display:none"
        return El("g", a, kids)

    def use_part(self, part, elements):
        """Brings the part's gradients the elements paint with into this document and points
        the elements at them."""
        used = set()

        def refs(es):
            for e in es:
                used.update(e.attrs.get(a, "")[5:-1] for a in ("fill", "stroke") if e.attrs.get(a, "").startswith("url(#"))
                refs(e.children)
        refs(elements)
        ren = {}
        for gid, gel in part.gradients:
            if gid not in used:
                continue
            key = (part.name, gid)
            if key not in self.grad_ids:
                new = self.nid("grad")
                self.grad_ids[key] = new
                c = gel.copy()
                c.attrs = {"id": new, **c.attrs}
                self.defs.add(c)
            ren[gid] = self.grad_ids[key]

        def fix(es):
            for e in es:
                for a in ("fill", "stroke"):
                    v = e.attrs.get(a, "")
                    if v.startswith("url(#") and v[5:-1] in ren:
                        e.attrs[a] = f"url(#{ren[v[5:-1]]})"
                fix(e.children)
        fix(elements)
        return elements


def _esc(v):
    return v.replace("&", "&amp;").replace("<", "&lt;").replace('"', "&quot;")


def serialise(root):
    out = ['<?xml version="1.0" encoding="UTF-8"?>\n']

    def w(e, depth):
        ind = " " * depth
        attrs = "".join(f' {k}="{_esc(str(v))}"' for k, v in e.attrs.items())
        if e.children:
            out.append(f"{ind}<{e.tag}{attrs}>\n")
            for c in e.children:
                w(c, depth + 1)
            out.append(f"{ind}</{e.tag}>\n")
        else:
            out.append(f"{ind}<{e.tag}{attrs}/>\n")
    w(root, 0)
    return "".join(out).encode("utf-8")


def svg_root(w, h, extra):
    a = {
        "xmlns": SVG_NS,
        "xmlns:inkscape": INK_NS,
        "xmlns:dressup": "urn:dressup:scene:1",
        "width": str(w), "height": str(h), "viewBox": f"0 0 {w} {h}",
        "version": "1.1",
    }
    a.update(extra)
    return El("svg", a)
