"""Assembles one doll scene: backdrop, the rigged doll, the option panel and the category
bar. Node names and nesting follow the rig of the scene's variant; nothing here decides
behaviour, only what is drawn and what starts shown."""

import math
import os
from svgkit import Part, El, Doc, recolour, bbox_fit, darker, lighter, num, svg_root, hex_rgb, rgb_hex
import bands
import tones
import palette as pal
from sound_names import PRESS, TUNES
import layout as lay
import life
import rig

HIDE_INACTIVE = True   # non-current frames and pressed states hidden, so editors show the start
ICON = 56              # icon size on a bar button

# What the bar buttons other than the categories do, for their press sounds.
BAR_SOUNDS = {"minus": "zoom", "plus": "zoom", "shuffle": "shuffle", "del": "reset", "ok": "done",
              "for_back": "done"}



class Parts:
    def __init__(self, root):
        self.root = root
        self.cache = {}

    def __call__(self, rel):
        if rel not in self.cache:
            self.cache[rel] = Part(os.path.join(self.root, rel + ".svg"))
        return self.cache[rel]


def garment_map(main, trim):
    g = pal.GARMENT
    return {g["main"]: main, g["shade"]: darker(main, 0.72), g["light"]: pal.SHEEN,
            g["line"]: darker(main, 0.5), g["trim"]: trim, g["trim_shade"]: darker(trim, 0.72)}


def skin_map(skin):
    s = pal.SKIN
    return {s["skin"]: skin, s["shade"]: darker(skin, 0.84), s["line"]: darker(skin, 0.62),
            s["light"]: lighter(skin, 0.25), s["shadow"]: darker(skin, 0.5)}


def hair_map(hair, hl):
    h = pal.HAIR
    return {h["hair"]: hair, h["shade"]: darker(hair, 0.68), h["line"]: darker(hair, 0.5), h["hl"]: hl}


def tint_ready(t):
    """Refuses a doll whose tintable bases the palette cannot read true on (tones.deepen finds
    the deep version of a colour that can)."""
    bases = [it[1] for k in ("tops", "bottoms", "onepieces", "shoes", "socks") for it in t[k]]
    bases += [t[k] for k in ("hair", "hl", "eye", "lip", "shadow", "brows", "pant", "pant1", "acc_colour")]
    for c in sorted(set(bases)):
        share, washed = tones.readiness(hex_rgb(c), pal.DOT_BASE, pal.SWATCHES)
        if share < 0.8 or washed:
            raise ValueError(f"{t['scene']}: {c} is too light for the palette ({share:.0%} true, {washed} washed out); "
                             f"try {rgb_hex(tones.deepen(hex_rgb(c), pal.DOT_BASE, pal.SWATCHES))}")


def shrink_leaves(elements, k):
    """Scales every shape about the doll's origin, so the doll node itself can start zoomed in
    while the rig nodes keep their own scale of 1."""
    for e in elements:
        if e.tag == "g":
            shrink_leaves(e.children, k)
        else:
            t = e.attrs.get("transform")
            e.attrs["transform"] = f"scale({k:g})" + (f" {t}" if t else "")


def rect(w, h, rx, **paint):
    return El("rect", {"x": num(-w / 2), "y": num(-h / 2), "width": num(w), "height": num(h), "rx": num(rx), **paint})


def hit_area(doc, w, h):
    """The exact area a button takes taps in: its whole cell, whatever its art covers."""
    return doc.g(None, rect(w, h, 0, fill="#000000"), dressup__state="hit", hidden=HIDE_INACTIVE)


class DollScene:
    def __init__(self, parts, t):
        self.P = parts
        self.t = t
        self.v = t["variant"]
        self.rig = rig.variants()[self.v]  # its hair rig and start outfit, as the game has them
        self.layered = self.rig["hair"] == "layered"
        self.doc = Doc(t["scene"] + "_")
        self.accent = t["accent"]
        tint_ready(t)
        self.face = {**skin_map(t["skin"]), **hair_map(t["hair"], t["hl"]),
                     pal.EYE["iris"]: t["eye"], pal.EYE["line"]: darker(t["eye"], 0.6),
                     pal.EYE["glint"]: pal.SHEEN,
                     pal.LIP["lip"]: t["lip"], pal.LIP["line"]: darker(t["lip"], 0.7),
                     pal.SHADOW: t["shadow"]}

    # ---- pieces of art -------------------------------------------------------------
    def art(self, rel, mapping, sub=None):
        p = self.P(rel)
        els = p.all() if sub is None else p.sub(sub)
        return self.doc.use_part(p, recolour(els, mapping))

    def face_art(self, rel, sub=None):
        return self.art(rel, self.face, sub)

    def hair_color(self, n, framed):
        return self.back_hair(n, "color", framed)

    def back_hair(self, n, layer, framed):
        """A back-hair drawing, or in variant B its framed version: B draws all its hair in
        front of the body, so those drawings open around the face and stop at the shoulders."""
        if framed:
            sub = "framed" if layer == "color" else f"framed_{layer}"
            if self.P(f"hair/back_{n}").sub(sub):
                layer = sub
        return self.face_art(f"hair/back_{n}", layer)

    def sheen(self, rel, framed=False):
        """The highlight shapes of a hair drawing as see-through white: the hair's own shine,
        which reads on whatever colour the hair takes."""
        p = self.P(rel)
        sub = "framed_hl" if framed and p.sub("framed_hl") else "hl"
        return self.art(rel, {pal.HAIR["hl"]: pal.HAIR_SHEEN}, sub)

    def streaks(self, rel, framed=False):
        """Highlight streaks that take a colour of their own, with the shine over them."""
        p = self.P(rel)
        sub = "framed_hl" if framed and p.sub("framed_hl") else "hl"
        return self.art(rel, {pal.HAIR["hl"]: pal.HL_STREAK}, sub) + self.sheen(rel, framed)

    def skin(self, rel, tinted=True):
        """A skin drawing in layers: its outline drawn behind the skin (so only the
        silhouette's edge shows), the skin that takes the Tint, and over it, untinted, a glaze
        that keeps any tinted skin clear of white, its light and shadow and its lines (nose,
        blush, ears), which no skin colour can erase. Where no Tint reaches, the skin is
        drawn in its own colour at once, which is what base and glaze show together."""
        if tinted:
            base, glaze, alpha = tones.skin_glaze(hex_rgb(self.t["skin"]))
            colour = self.art(rel, {**self.face, pal.SKIN["skin"]: rgb_hex(base)}, "color")
            film = self.art(rel, {pal.SKIN["skin"]: (rgb_hex(glaze), alpha)}, "color")
        else:
            colour, film = self.face_art(rel, "color"), []
        return [self.face_art(rel, "outline"), colour, film + self.face_art(rel, "shading"), self.face_art(rel, "features")]

    def figure(self, rel):
        """A skin drawing as one picture, for cards and portraits, which no Tint reaches."""
        return [e for layer in self.skin(rel, tinted=False) for e in layer]

    def face_card(self):
        """A whole face for a card: head, eyes, brows and mouth."""
        eyes = self.face_art("doll/eyes", "white") + self.face_art("doll/eyes", "iris_l") + self.face_art("doll/eyes", "iris_r")
        eyes += self.face_art("doll/eyes", "pupil_l") + self.face_art("doll/eyes", "pupil_r") + self.face_art("doll/eyes", "lash")
        return (self.figure("doll/head") + eyes + self.art("doll/eyebrows", {pal.HAIR["hair"]: self.t["brows"]})
                + self.face_art("doll/lips_1", "lips"))

    def garment(self, kind, item):
        part, main, trim = item
        return self.art(f"{kind}/{part}", garment_map(main, trim))

    def acc(self, name, sub=None):
        return self.art(f"accs/{name}", garment_map(self.t["acc_colour"], self.t["acc_trim"]), sub)

    def frames(self, label, contents, hidden=False):
        d = self.doc
        kids = [d.g(None, *c, dressup__frame=str(i), hidden=HIDE_INACTIVE and i != 1)
                for i, c in enumerate(contents, 1)]
        return d.g(label, *kids, hidden=hidden)

    # ---- the doll --------------------------------------------------------------------
    def doll(self):
        d, t = self.doc, self.t
        layered, start = self.layered, self.rig["start"]
        kids = self.spotlight()
        styles = t.get("styles")
        body_outline, body_color, body_shading, body_features = self.skin("doll/body")
        head_outline, head_color, head_shading, head_features = self.skin("doll/head")
        if layered:
            kids.append(d.g("hair", *[d.g(f"hair_{i}", *self.hair_color(n, False), *self.face_art(f"hair/back_{n}", "shade"),
                                          *self.sheen(f"hair/back_{n}"), hidden=i != 1)
                                      for i, n in enumerate(t["back_hair"], 1)]))
            kids.append(self.frames("hair_hl", [self.streaks(f"hair/back_{n}") for n in t["back_hair"]]))
            kids += [d.g("outline", *body_outline), d.g("body", *body_color), d.g("shading", *body_shading),
                     d.g("features", *body_features)]
        else:
            kids.append(d.g("body", d.g("outline", *body_outline), d.g("body_color", *body_color),
                            d.g("shading", *body_shading), d.g("features", *body_features)))
        kids.append(d.g("pant_1", *self.art("doll/pant_1", garment_map(t["pant1"], "#f4f0e0"))))
        kids.append(d.g("pant", *self.art("doll/pant", garment_map(t["pant"], "#f0d050"))))
        off = PRESS["takeoff"]  # a worn item tapped on the doll comes off
        kids.append(d.g("socks", *[d.g(f"socks_{i}", *self.garment("socks", it), hidden=i != start["socks"], dressup__sound=off)
                                   for i, it in enumerate(t["socks"], 1)]))
        kids.append(d.g("shoes", *[d.g(f"shoes_{i}", *self.garment("shoes", it), hidden=i != start["shoes"], dressup__sound=off)
                                   for i, it in enumerate(t["shoes"], 1)]))
        worn_top, worn_bottom, worn_one = start["top"], start["bottom"], start["onePiece"]
        # What the start outfit lacks lies over it, so a pick from the start shows: in A and C
        # (a one-piece at the start) bottoms layer over one-pieces, in B (a top and a bottom)
        # one-pieces over bottoms. Tops lie over everything.
        bottoms = d.g("bottoms", *[d.g(f"dress_{i}", *self.garment("bottoms", it), hidden=i != worn_bottom, dressup__sound=off)
                                   for i, it in enumerate(t["bottoms"], 1)])
        onepieces = d.g("dress_3", *[d.g(f"dress_{i}", *self.garment("onepieces", it), hidden=i != worn_one, dressup__sound=off)
                                     for i, it in enumerate(t["onepieces"], 1)])
        kids += [onepieces, bottoms] if layered else [bottoms, onepieces]
        kids.append(d.g("tops", *[d.g(f"dress_{i}", *self.garment("tops", it), hidden=i != worn_top, dressup__sound=off)
                                  for i, it in enumerate(t["tops"], 1)]))
        if layered:
            kids += [d.g("outline", *head_outline), d.g("head", *head_color), d.g("shading", *head_shading),
                     d.g("features", *head_features)]
        else:
            kids.append(d.g("head", d.g("outline", *head_outline), d.g("head_color", *head_color),
                            d.g("shading", *head_shading), d.g("features", *head_features)))
        # The pupils and their shine lie over the tinted irises, so any eye colour keeps them.
        kids.append(d.g("eyes",
                        d.g("eyeshadow01", *self.face_art("doll/eyes", "shadow_l")),
                        d.g("eyeshadow02", *self.face_art("doll/eyes", "shadow_r")),
                        *self.face_art("doll/eyes", "white"),
                        d.g("eye01", *self.face_art("doll/eyes", "iris_l")),
                        d.g("eye02", *self.face_art("doll/eyes", "iris_r")),
                        d.g("pupils", *self.face_art("doll/eyes", "pupil_l"), *self.face_art("doll/eyes", "pupil_r")),
                        *self.face_art("doll/eyes", "lash")))
        kids.append(d.g("eyebrows", *self.art("doll/eyebrows", {pal.HAIR["hair"]: t["brows"]})))
        if layered:
            kids.append(self.frames("lips", [self.face_art(f"doll/lips_{i}", "lips") for i in range(1, 6)]))
            kids.append(self.frames("teeth", [self.face_art(f"doll/lips_{i}", "teeth") for i in range(1, 6)]))
            kids.append(d.g("bang", *[d.g(f"hair_{i}", *self.face_art(f"hair/bang_{n}", "color"), *self.face_art(f"hair/bang_{n}", "shade"),
                                          *self.sheen(f"hair/bang_{n}"), hidden=i != 1)
                                      for i, n in enumerate(t["bangs"], 1)]))
            kids.append(self.frames("bang_hl", [self.streaks(f"hair/bang_{n}") for n in t["bangs"]]))
        else:
            kids.append(self.frames("lips", [self.face_art(f"doll/lips_{i}", "lips") + self.face_art(f"doll/lips_{i}", "teeth")
                                             for i in range(1, 6)]))
            # bang_shades is never tinted: its lines and shine stay on any hair colour
            kids.append(d.g("bang",
                            self.frames("bang_color", [self.hair_color(b, True) + self.face_art(f"hair/bang_{f}", "color") for b, f in styles]),
                            self.frames("bang_shades", [self.back_hair(b, "shade", True) + self.face_art(f"hair/bang_{f}", "shade")
                                                        + self.sheen(f"hair/back_{b}", True) + self.sheen(f"hair/bang_{f}")
                                                        for b, f in styles]),
                            self.frames("bang_hl", [self.streaks(f"hair/back_{b}", True) + self.streaks(f"hair/bang_{f}") for b, f in styles])))
        worn_acc = start["accessory"]
        for i, name in enumerate(t["accs"], 1):
            sub = "a" if (not layered and i == 1) else None
            kids.append(d.g(f"accs_{i}", *self.acc(name, sub), hidden=i != worn_acc, dressup__sound=off))
            if not layered and i == 1:
                kids.append(d.g("accs_7", *self.acc(name, "b")))
        shrink_leaves(kids, 1 / lay.START_SCALE)
        return d.g("body", *kids, transform=f"translate({num(lay.BODY_X)},{num(lay.BODY_Y)}) scale({lay.START_SCALE})")

    # ---- buttons -----------------------------------------------------------------------
    def card(self, w, h, down, rx=16):
        fill = "#fff4b0" if down else "#ffffff"
        stroke = "#ffb020" if down else self.accent
        return rect(w, h, rx, fill=fill, stroke=stroke, **{"stroke-width": "6" if down else "3"})

    def button(self, label, pos, size, art_fn, hidden=False, sound="item", rx=16, extra=()):
        """A card with art on it; pressed, it lights up and squashes a little."""
        d = self.doc
        w, h = size
        up = d.g(None, self.card(w, h, False, rx), *art_fn(), dressup__state="up")
        down = d.g(None, self.card(w, h, True, rx), *art_fn(), dressup__state="down",
                   hidden=HIDE_INACTIVE, transform="scale(0.9)")
        return d.g(label, *extra, up, down, hit_area(d, w, h), transform=f"translate({num(pos[0])},{num(pos[1])})",
                   hidden=hidden, dressup__kind="button", dressup__sound=PRESS[sound])

    def fitted(self, viewbox, w, h, els, pad=10):
        return self.doc.g(None, *els, transform=bbox_fit(viewbox, w, h, pad))

    def thumb(self, label, pos, size, viewbox, make, hidden, halo=None):
        return self.button(label, pos, size, lambda: [self.fitted(viewbox, size[0], size[1], make(), pad=7)], hidden,
                           extra=self.halo(halo, pos) if halo else ())

    def icon(self, name, box, colour_map=None):
        p = self.P(f"icons/{name}")
        els = recolour(p.all(), colour_map or {})
        return self.fitted(p.viewbox, box, box, els, pad=0)

    # ---- the option panel ----------------------------------------------------------------
    def panel(self):
        d, t = self.doc, self.t
        layered = self.layered

        def backing(box, fill):
            x, y, w, h = box
            return El("rect", {"x": num(x), "y": num(y), "width": num(w), "height": num(h), "rx": "22",
                               "fill": fill, "stroke": self.accent, "stroke-width": "4"})
        # Opaque, so a dot looks the same over any backdrop colour; the palette's panel is a
        # mid tone, so the white dots and the black one both stand out from it.
        kids = [backing(lay.ITEMS_PANEL, "#ffffff"), backing(lay.PALETTE_PANEL, lighter(self.accent, 0.55))]
        head_vb = (-85, -85, 170, 165)

        def union(a, b):
            x0, y0 = min(a[0], b[0]), min(a[1], b[1])
            x1, y1 = max(a[0] + a[2], b[0] + b[2]), max(a[1] + a[3], b[1] + b[3])
            return (x0, y0, x1 - x0, y1 - y0)

        # hairstyles: the only group open at the start
        if layered:
            pos, size = lay.item_positions(12)
            for i, n in enumerate(t["back_hair"], 1):
                vb = union(self.P(f"hair/back_{n}").viewbox, head_vb)
                kids.append(self.thumb(f"hair0{i}", pos[i - 1], size, vb,
                                       lambda n=n: self.hair_color(n, False) + self.face_card(), False,
                                       halo="hair_1" if i == 1 else None))
            for i, n in enumerate(t["bangs"], 1):
                # a fringe is shown close up over the eyes, so it does not pass for a haircut
                vb = (-85, -105, 170, 120)
                kids.append(self.thumb(f"bang0{i}", pos[5 + i], size, vb,
                                       lambda n=n: self.face_card() + self.face_art(f"hair/bang_{n}", "color"), False))
        else:
            pos, size = lay.item_positions(6)
            # framed hair is open below the chin: a neck and shoulders fill the gap
            bust_vb = union(head_vb, self.P("doll/bust").viewbox)
            for i, (b, f) in enumerate(t["styles"], 1):
                vb = union(self.P(f"hair/back_{b}").viewbox, bust_vb)
                kids.append(self.thumb(f"bang0{i}", pos[i - 1], size, vb,
                                       lambda b=b, f=f: self.figure("doll/bust") + self.face_card()
                                       + self.hair_color(b, True) + self.face_art(f"hair/bang_{f}", "color"), False,
                                       halo="hair_1" if i == 1 else None))

        pos2, size2 = lay.item_positions(2)
        big = min(size2) * 0.7

        def toggle(label, p, icon, badge, halo=None):
            return self.button(label, p, size2,
                               lambda: [self.icon(icon, big),
                                        d.g(None, self.icon(badge, big * 0.45), transform=f"translate({num(big * 0.4)},{num(big * 0.4)})")], True,
                               extra=self.halo(halo, p) if halo else ())
        kids.append(toggle("hair_2_ok", pos2[0], "hair_2", "check", "hair_2"))
        kids.append(toggle("hair_2_del", pos2[1], "hair_1", "cross"))
        kids.append(toggle("eye_2_ok", pos2[0], "eye_2", "check", "eye_2"))
        kids.append(toggle("eye_2_del", pos2[1], "eye_1", "cross"))

        mbox = lay.item_positions(1)[1][0] * 0.7
        kids.append(self.marker("eye_1", "eye_1", [self.icon("eye_1", mbox, {pal.ICON_BLUE: t["eye"]})]))
        body_vb = (-100, -85, 200, 600)
        kids.append(self.marker("body", "skins", [self.fitted(body_vb, mbox, mbox * 1.4, self.figure("doll/body") + self.face_card(), 0)]))
        kids.append(self.marker("bg", "backs", [self.icon("backs", mbox)]))

        pos, size = lay.item_positions(5)
        # one patch of skin for every mouth, wide enough for the biggest smile
        lips_vb = (-33, 30, 66, 46)
        patch = El("rect", {"x": "-31", "y": "32", "width": "62", "height": "42", "rx": "16", "fill": t["skin"]})
        for i in range(1, 6):
            kids.append(self.thumb(f"lips0{i}", pos[i - 1], size, lips_vb,
                                   lambda i=i: [patch.copy()] + self.face_art(f"doll/lips_{i}", "lips") + self.face_art(f"doll/lips_{i}", "teeth"),
                                   True, halo="lips" if i == 1 else None))
        for kind, group, key in (("tops", "dress_1", "tops"), ("bottoms", "dress_2", "bottoms"), ("onepieces", "dress_3", "onepieces"),
                                 ("shoes", "shoes", "shoes"), ("socks", "socks", "socks")):
            items = t[key]
            pos, size = lay.item_positions(len(items))
            for i, it in enumerate(items, 1):
                vb = self.P(f"{kind}/{it[0]}").viewbox
                kids.append(self.thumb(f"{group}_{i}", pos[i - 1], size, vb, lambda kind=kind, it=it: self.garment(kind, it), True,
                                       halo=group if i == 1 else None))
        pos, size = lay.item_positions(6)
        for i, name in enumerate(t["accs"], 1):
            vb, worn_on = self.acc_card(name, union, head_vb)
            kids.append(self.thumb(f"accs_{i}", pos[i - 1], size, vb, lambda name=name, worn_on=worn_on: worn_on() + self.acc(name), True,
                                   halo="accs" if i == 1 else None))

        for n in range(1, 49):
            kids.append(self.swatch(n))
        return d.g("brder", *kids)

    def acc_card(self, name, union, head_vb):
        """What an accessory's card shows it on, where it would read as a few dots alone: a
        face for earrings and the helmet, the hands for bracelets."""
        vb = self.P(f"accs/{name}").viewbox
        if name in ("earrings", "helmet"):
            return union(union(vb, head_vb), self.P(f"hair/bang_{self.start_bang()}").viewbox), self.fringe_card
        if name == "bracelets":
            return (-100, 250, 200, 70), self.hands
        return vb, lambda: []

    def start_bang(self):
        return self.t["bangs"][0] if self.layered else self.t["styles"][0][1]

    def fringe_card(self):
        """The doll's face under her start fringe, ears clear for earrings."""
        return self.face_card() + self.face_art(f"hair/bang_{self.start_bang()}", "color")

    def hands(self):
        """Two wrists and hands, where the bracelets sit."""
        skin, line = self.face[pal.SKIN["skin"]], self.face[pal.SKIN["line"]]
        out = []
        for sx in (-1, 1):
            out.append(El("path", {"d": f"M{num(sx * 71)},258 L{num(sx * 87)},258 L{num(sx * 89)},290 L{num(sx * 73)},290 Z",
                                   "fill": skin, "stroke": line, "stroke-width": "2", "stroke-linejoin": "round"}))
            out.append(El("ellipse", {"cx": num(sx * 81), "cy": "297", "rx": "10.5", "ry": "14", "fill": skin,
                                      "stroke": line, "stroke-width": "2"}))
        return out

    def halo(self, category, at):
        """A glow behind the open category's bar button and along its row to the panel, drawn
        by the first item of the category's group (the panel lies under the bar, so only the
        glow's edge and the gaps show). It belongs to a card whose taps are its own cell, so it
        takes none."""
        bx, by = lay.bar_pos(category)
        x, y = bx - at[0], by - at[1]
        w, h = lay.PITCH_X, lay.PITCH_Y
        reach = lay.ITEMS_PANEL[0] - at[0] + 10
        glow = "#ffc830"
        return [rect(w, h, 22, fill=glow, transform=f"translate({num(x)},{num(y)})"),
                El("rect", {"x": num(x), "y": num(y - lay.CELL_H * 0.3), "width": num(reach - x), "height": num(lay.CELL_H * 0.6),
                            "fill": glow})]

    def marker(self, label, category, els):
        """What the eye colour, skin and background groups show: no button, but the thing the
        palette colours and an arrow to the palette."""
        d = self.doc
        (mpos,), (mw, mh) = lay.item_positions(1)
        soft = rect(mw, mh, 30, fill=lighter(self.accent, 0.8))
        ax, ay = 0, mh * 0.32
        arrow = El("path", {"d": f"M{num(ax - 50)},{num(ay - 12)} L{num(ax + 14)},{num(ay - 12)} L{num(ax + 14)},{num(ay - 30)} "
                                 f"L{num(ax + 56)},{num(ay)} L{num(ax + 14)},{num(ay + 30)} L{num(ax + 14)},{num(ay + 12)} "
                                 f"L{num(ax - 50)},{num(ay + 12)} Z",
                            "fill": self.accent, "stroke": "#ffffff", "stroke-width": "4", "stroke-linejoin": "round"})
        dots = [El("circle", {"cx": num(ax - 44 + 20 * k), "cy": num(ay + 50), "r": "9", "fill": c, "stroke": "#ffffff", "stroke-width": "2"})
                for k, c in enumerate(("#ff3a5a", "#ffd030", "#30c0ff", "#a040ff"))]
        look = d.g(None, *els, transform=f"translate(0,{num(-mh * 0.16)})")
        return d.g(label, *self.halo(category, mpos), soft, look, arrow, *dots,
                   transform=f"translate({num(mpos[0])},{num(mpos[1])})", hidden=True)

    def swatch(self, n):
        d = self.doc
        col = pal.swatch_colour(n)
        r = lay.SWATCH_R

        def disc(radius, fill):
            return El("circle", {"cx": "0", "cy": "0", "r": num(radius), "fill": fill})
        # A white edge with a thin dark ring outside it gives the light dots an edge on any
        # panel: discs laid over each other, which cost less to draw than two strokes. The
        # shine lies inside the dot, which no Tint reaches: 35% white over the dot's colour,
        # painted opaque.
        up = d.g(None, disc(r + 4.75, "#4a3a52"), disc(r + 2.25, "#ffffff"), disc(r - 2.5, col),
                 El("ellipse", {"cx": "-11", "cy": "-12", "rx": "10", "ry": "7", "fill": lighter(col, 0.35)}),
                 dressup__state="up")
        down = d.g(None, El("circle", {"cx": "0", "cy": "0", "r": str(r - 4), "fill": col, "stroke": "#ffb020", "stroke-width": "7"}),
                   dressup__state="down", hidden=HIDE_INACTIVE)
        x, y = lay.swatch_pos(pal.ORDER.index(n))
        return d.g(f"c_{n}", up, down, hit_area(d, lay.CELL_W, lay.CELL_H), transform=f"translate({num(x)},{num(y)})",
                   dressup__kind="button", dressup__sound=PRESS["swatch"])

    # ---- the category bar --------------------------------------------------------------
    def bar(self):
        d = self.doc
        # No frame of its own: each button draws its card, so the done view leaves nothing empty.
        kids = []
        size = (lay.CELL_W, lay.CELL_H)
        for name in lay.CATEGORIES + ["minus", "plus", "shuffle", "ok", "for_back", "del"]:
            extra = self.celebration() if name == "for_back" else ()
            kids.append(self.button(name, lay.bar_pos(name), size, lambda icon=name: [self.icon(icon, ICON)],
                                    hidden=name == "for_back", sound=BAR_SOUNDS.get(name, "category"), rx=18,
                                    extra=extra))
        return d.g("btns", *kids)

    def celebration(self):
        """What the done view shows around the doll, drawn by the back button: bunting and
        confetti (the glow at her feet is the doll's own). It takes no taps (the button's hit
        area is its own card)."""
        d = self.doc
        ox, oy = lay.bar_pos("for_back")
        cx = lay.BODY_X + lay.DONE_SHIFT
        flags = []
        colours = ("#ff5a9a", "#ffd04a", "#4ac0f0", "#7ae070", "#b07ae0")
        # two swags of bunting, left and right of the doll's head
        for x0, x1 in ((150, cx - 130), (cx + 130, lay.SCENE_W - 150)):
            n = 7
            flags.append(El("path", {"d": f"M{num(x0 - 10)},10 Q{num((x0 + x1) / 2)},{num(10 + 60)} {num(x1 + 10)},10",
                                     "fill": "none", "stroke": "#ffffff", "stroke-width": "4"}))
            for k in range(n):
                u = (k + 0.5) / n
                x = x0 + (x1 - x0) * u
                y = 10 + 60 * 2 * u * (1 - u)
                flags.append(El("path", {"d": f"M{num(x - 22)},{num(y)} L{num(x + 22)},{num(y)} L{num(x)},{num(y + 46)} Z",
                                         "fill": colours[k % len(colours)], "stroke": "#ffffff", "stroke-width": "3"}))
        # A column of confetti over twinkling stars on each side of the doll: two boxes to redraw.
        pieces = [life.clip(d, life.confetti_and_stars, (x, 380), (120, 540), hold=2 * life.HOLD, frames=12)
                  for x in (cx - 250, cx + 250)]
        return [d.g(None, *flags, *pieces, transform=f"translate({num(-ox)},{num(-oy)})")]

    def spotlight(self):
        """Soft light behind the doll and a glow at her feet, in see-through white, in doll
        units: the doll carries them into the done view and the zoom. The deep backdrops stay
        deep around the light, and dark hair stands out against it. Rings in small steps of
        opacity rather than a radial gradient, which costs several times more to draw; each
        place is filled once."""
        def ellipse(k, sweep):
            rx, ry = 175 * k, 265 * k
            return (f"M{num(-rx)},100 A{num(rx)},{num(ry)} 0 1,{sweep} {num(rx)},100 "
                    f"A{num(rx)},{num(ry)} 0 1,{sweep} {num(-rx)},100 Z")
        steps = 8
        sizes = [1 - 0.48 * i / (steps - 1) for i in range(steps)]
        light = []
        for i, k in enumerate(sizes):
            hole = f" {ellipse(sizes[i + 1], 0)}" if i + 1 < len(sizes) else ""
            # as four layers of 23% white would be: from 23% at the edge to 65% in the middle
            light.append(El("path", {"d": ellipse(k, 1) + hole, "fill": "#ffffff", "fill-rule": "evenodd",
                                     "fill-opacity": num(1 - 0.77 ** (1 + 3 * i / (steps - 1)))}))
        floor = El("ellipse", {"cx": "0", "cy": "508", "rx": "136", "ry": "24", "fill": "#ffffff", "fill-opacity": "0.5"})
        return light + [floor]

    def build(self):
        d, t = self.doc, self.t
        root = svg_root(lay.SCENE_W, lay.SCENE_H, {"dressup:class": "Vanity", "dressup:variant": t["variant"],
                                                   "dressup:music": TUNES[t["back"]]})
        back = self.P(f"backs/{t['back']}")
        bx, by, bw, bh = back.viewbox
        fit = f"scale({lay.SCENE_W / bw:g},{lay.SCENE_H / bh:g})"
        sky = bands.gradients_as_bands(back.all(), dict(back.gradients), (bx, bx + bw))
        backs = d.g("backs", d.g(None, *d.use_part(back, sky), transform=fit), *life.backdrop_life(d, t["back"]))
        body = self.doll()
        brder = self.panel()
        btns = self.bar()
        size = (lay.CELL_W, lay.CELL_H)
        on = self.button("_on", lay.SOUND_POS, size, lambda: [self.icon("_on", ICON)], sound="tap", rx=18)
        stop = self.button("_stop", lay.SOUND_POS, size, lambda: [self.icon("_stop", ICON)], hidden=True, sound="tap", rx=18)
        play1 = d.g("play1", El("path", {"d": "M0,-20 L6,-6 L20,-6 L9,3 L13,18 L0,9 L-13,18 L-9,3 L-20,-6 L-6,-6 Z",
                                         "fill": "#ffd04a"}), hidden=True, transform=f"translate({lay.SCENE_W // 2},{lay.SCENE_H // 2})")
        root.add(d.defs, backs, body, brder, btns, on, stop, play1)
        return root
