"""The outer menu scene with its ten launchers, and the house advert. Both show the dolls
as portraits drawn from the same parts as the doll scenes."""

import math
import os
from svgkit import El, Doc, Part, svg_root, num, lighter, bbox_fit
from bands import vertical_bands
from doll_scene import DollScene, HIDE_INACTIVE
from sound_names import PRESS
import layout as lay
import life

CLIP_LAUNCHERS = ("reel7f", "reel10f")
# The head and shoulders: what every portrait shows at least.
PORTRAIT_VB = (-112, -112, 224, 256)


def portrait(parts, t, doc, size, bg, carded=True):
    """Head-and-shoulders of a doll in her start hairstyle, fitted into a card around 0,0.
    Without a card (the advert's faces), long hair ends as it does on the doll."""
    w, h = size
    ds = DollScene(parts, t)
    ds.doc = doc
    if not ds.layered:
        back_n, bang = t["styles"][0]
    else:
        back_n, bang = t["back_hair"][0], t["bangs"][0]
    hair = parts(f"hair/back_{back_n}")
    # on a card, long hair ends at the card's edge, as if it went on below
    cut = carded and bool(hair.sub("portrait"))
    back = ds.face_art(f"hair/back_{back_n}", "portrait" if cut else "color")
    front = ds.face_art(f"hair/bang_{bang}", "color") + ds.sheen(f"hair/bang_{bang}")
    els = back + ds.face_card() + front
    x, y, vw, vh = hair.viewbox
    x0, y0 = min(x, PORTRAIT_VB[0]), min(y, PORTRAIT_VB[1])
    x1 = max(x + vw, PORTRAIT_VB[0] + PORTRAIT_VB[2])
    y1 = PORTRAIT_VB[1] + PORTRAIT_VB[3] if cut else max(y + vh, PORTRAIT_VB[1] + PORTRAIT_VB[3])
    frame = card(w, h, bg)
    return frame, doc.g(None, *els, transform=bbox_fit((x0, y0, x1 - x0, y1 - y0), w, h, 4))


def card(w, h, fill, **extra):
    return El("rect", {"x": num(-w / 2), "y": num(-h / 2), "width": num(w), "height": num(h),
                       "rx": num(min(w, h) * 0.2), "fill": fill, **extra})


def ring(w, h, colour, width):
    """An edge drawn inside the card, so that it never reaches a neighbour's gap."""
    return card(w - width, h - width, "none", stroke=colour, **{"stroke-width": str(width)})


def face_at(doc, face, x, y):
    """A portrait's face alone (no card), its shapes placed at x, y: no group to tap."""
    fit = face.attrs["transform"]
    shapes = flatten([face])
    for e in shapes:
        e.attrs["transform"] = f"translate({num(x)},{num(y)}) {fit}" + (" " + e.attrs["transform"] if "transform" in e.attrs else "")
    return shapes


def flatten(els):
    out = []
    for e in els:
        if e.tag == "g":
            out.extend(flatten(e.children))
        else:
            out.append(e)
    return out


def launcher_states(doc, parts, t, flat):
    """The up and down looks of a launcher: pressed, the card lights up, squashes and rings in
    yellow. A clip launcher's looks hold shapes only, so a click on it targets the launcher."""
    w, h = lay.CELL_W, lay.CELL_H
    bg = BG[t["back"]]
    looks = []
    for state, fill, edge, edge_w, squash in (("up", bg, "#ffffff", 4, None), ("down", lighter(bg, 0.45), "#ffd04a", 7, "scale(0.9)")):
        frame, face = portrait(parts, t, doc, (w, h), fill)
        art = [frame, *(flatten([face]) if flat else [face]), ring(w, h, edge, edge_w)]
        if flat:
            # the face's fit goes onto each shape, since the look may hold no group
            fit = face.attrs["transform"]
            for e in art[1:-1]:
                e.attrs["transform"] = fit + (" " + e.attrs["transform"] if "transform" in e.attrs else "")
        looks.append(doc.g(None, *art, dressup__state=state, transform=squash, hidden=HIDE_INACTIVE and state == "down"))
    return looks


BG = {"beach": "#8ad0f0", "winter": "#c8dcf0", "party": "#8a5ab0", "garden": "#a8dca0", "night": "#4a4a8a",
      "candy": "#f8c0dc", "autumn": "#f0c090", "sea": "#5ab0d8", "space": "#3a2a6a", "meadow": "#b8e4a0"}


def build_menu(parts, dolls):
    doc = Doc("menu_")
    W, H = lay.MENU_W, lay.MENU_H
    root = svg_root(W, H, {"dressup:class": "Reel", "dressup:fps": "24"})
    grad = El("linearGradient", {"id": "menu_strip", "x1": "0", "y1": "0", "x2": "0", "y2": "1"},
              [El("stop", {"offset": "0", "stop-color": "#ff9ac8"}), El("stop", {"offset": "1", "stop-color": "#b86ae0"})])
    doc.defs.add(grad)
    # Seen only while no scene is on show.
    back = doc.g("backdrop", El("rect", {"x": "0", "y": "0", "width": str(W), "height": str(H), "fill": "#f4d8ec"}))
    reel = doc.g("reel")
    # The ribbon the launchers sit on, over the scene's corner; a twinkle at its start.
    x, y, w, h = lay.STRIP
    sx = lay.cell(lay.LAUNCHER_COL0 - 1, lay.LAUNCHER_ROW)
    strip = doc.g("strip",
                  El("rect", {"x": num(x - 90), "y": num(y), "width": num(w + 90 + 20), "height": num(h + 20), "rx": "26",
                              "fill": "url(#menu_strip)"}),
                  El("path", {"d": f"M{num(x - 80)},{num(y + 5)} L{num(x + w + 20)},{num(y + 5)}", "fill": "none",
                              "stroke": "#ffffff", "stroke-width": "3", "stroke-opacity": "0.8"}),
                  life.clip(doc, life.sparkles, (sx[0] + 8, sx[1]), (60, 80)))
    root.add(doc.defs, back, reel, strip)
    by_scene = {t["scene"]: t for t in dolls}
    for k in range(1, 11):
        name = f"reel{k}f"
        t = by_scene[name]
        px, py = lay.launcher_pos(k)
        flat = name in CLIP_LAUNCHERS
        looks = launcher_states(doc, parts, t, flat)
        kind = None if flat else "button"
        root.add(doc.g(name, *looks, transform=f"translate({num(px)},{num(py)})", dressup__kind=kind,
                       dressup__sound=PRESS["launcher"]))
    return root


def _turned(points, degrees, about):
    """The points turned about a point, as SVG's rotate() turns them."""
    a = math.radians(degrees)
    cx, cy = about
    return [(cx + (x - cx) * math.cos(a) - (y - cy) * math.sin(a),
             cy + (x - cx) * math.sin(a) + (y - cy) * math.cos(a)) for x, y in points]


def _fine(v):
    """A coordinate to a thousandth of a unit, finer than a renderer's own grid."""
    s = f"{v:.3f}".rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def build_house_ad(parts, dolls):
    """A full-screen card of the ten dolls with a gentle twinkle; nothing on it looks like a
    button but the close button, always in the top right corner."""
    doc = Doc("ad_")
    W, H = lay.MENU_W, lay.MENU_H
    root = svg_root(W, H, {"dressup:class": "HouseAd"})
    # pale across the middle, pink above and below: a glow drawn as bands of flat colour
    kids = vertical_bands(0, 0, W, H, [(0, "#e8a2d8"), (0.45, "#fff0f8"), (1, "#e08ad0")])
    # sixteen rays from the middle as one path: they meet only at the point they start from
    rays = []
    for i in range(16):
        ray = _turned([(W // 2, 400), (2100, 370), (2100, 430)], i * 22.5, (W // 2, 400))
        rays.append("M" + " L".join(f"{_fine(x)},{_fine(y)}" for x, y in ray) + " Z")
    kids.append(El("path", {"d": " ".join(rays), "fill": "#ffffff", "opacity": "0.22"}))
    # a row of hearts and stars instead of words, centred under the close button's row
    for i, x in enumerate(range(200, 1161, 120)):
        if i % 2:
            kids.append(El("path", {"d": f"M{x},70 C{x-6},58 {x-26},60 {x-20},78 L{x},98 L{x+20},78 C{x+26},60 {x+6},58 {x},70 Z",
                                    "fill": "#ff5a9a", "stroke": "#ffffff", "stroke-width": "3"}))
        else:
            kids.append(El("path", {"d": f"M{x},54 L{x+7},72 L{x+26},73 L{x+11},85 L{x+16},104 L{x},93 L{x-16},104 L{x-11},85 L{x-26},73 L{x-7},72 Z",
                                    "fill": "#ffd04a", "stroke": "#ffffff", "stroke-width": "3"}))
    # The dolls stand together on one soft cloud, faces without frames: pictures, not buttons.
    kids.append(El("rect", {"x": "100", "y": "150", "width": str(W - 200), "height": "540", "rx": "120",
                            "fill": "#ffffff", "fill-opacity": "0.45"}))
    box = (200, 228)
    for k, t in enumerate(dolls):
        col, row = k % 5, k // 5
        x, y = 260 + col * 210 + (105 if row else 0) - 52, 300 + row * 240
        _, face = portrait(parts, t, doc, box, "none", carded=False)
        kids.extend(face_at(doc, face, x, y))
    # the gentle part: stars twinkling between the cards and along the bottom
    for cx, cy in ((105, 420), (1255, 420), (450, 720), (910, 720)):
        kids.append(life.clip(doc, life.twinkle, (cx, cy), (120, 110)))
    close = Part(os.path.join(parts.root, "icons/close.svg"))
    cw, ch = lay.AD_CLOSE_SIZE
    art = min(cw, ch) * 0.9
    close_up = doc.g(None, *close.all(), transform=bbox_fit(close.viewbox, art, art, 0))
    close_dn = doc.g(None, *close.all(), transform=bbox_fit(close.viewbox, art * 0.86, art * 0.86, 0))
    hit = doc.g(None, card(cw, ch, "#000000"), dressup__state="hit", hidden=HIDE_INACTIVE)
    kids.append(doc.g("close", doc.g(None, close_up, dressup__state="up"),
                      doc.g(None, close_dn, dressup__state="down", hidden=HIDE_INACTIVE), hit,
                      transform=f"translate({num(lay.AD_CLOSE[0])},{num(lay.AD_CLOSE[1])})", dressup__kind="button",
                      dressup__sound=PRESS["tap"]))
    root.add(doc.defs, *kids)
    return root
