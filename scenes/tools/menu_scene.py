"""The outer menu scene with its ten launchers, and the house advert. Both show the dolls
as portraits drawn from the same parts as the doll scenes."""

from svgkit import El, Doc, svg_root, num, darker, lighter
from doll_scene import DollScene, HIDE_INACTIVE
from sound_names import PRESS
import layout as lay

CLIP_LAUNCHERS = ("reel7f", "reel10f")
PORTRAIT_VB = (-112, -112, 224, 244)


def portrait(parts, t, doc, box, bg):
    """Head-and-shoulders of a doll in its start hairstyle, fitted into a box around 0,0."""
    ds = DollScene(parts, t)
    ds.doc = doc
    # a short back style keeps every portrait inside its frame
    bang = t["styles"][0][1] if t["variant"] == "B" else 1
    back = ds.hair_color(2, False)
    front = ds.face_art(f"hair/bang_{bang}", "color") + ds.face_art(f"hair/bang_{bang}", "hl")
    els = (back + ds.face_art("doll/head", "color")
           + ds.face_art("doll/eyes", "white") + ds.face_art("doll/eyes", "iris_l") + ds.face_art("doll/eyes", "iris_r")
           + ds.face_art("doll/eyes", "lash") + ds.art("doll/eyebrows", {"#6b3e1f": t["brows"]})
           + ds.face_art("doll/lips_1", "lips") + front)
    from svgkit import bbox_fit
    frame = El("rect", {"x": num(-box / 2), "y": num(-box / 2), "width": num(box), "height": num(box),
                        "rx": num(box * 0.18), "fill": bg})
    return frame, doc.g(None, *els, transform=bbox_fit(PORTRAIT_VB, box, box, 0))


def flatten(els):
    out = []
    for e in els:
        if e.tag == "g":
            out.extend(flatten(e.children))
        else:
            out.append(e)
    return out


def flat_launcher(doc, name, x, y, frame, face):
    """A clip launcher holds shapes only, so that a click on it has the launcher as target:
    the portrait's fit moves onto the launcher and the frame is drawn in portrait units."""
    import re
    m = re.match(r"translate\(([-\d.]+),([-\d.]+)\) scale\(([-\d.]+)\)", face.attrs["transform"])
    tx, ty, s = (float(v) for v in m.groups())
    half = lay.LAUNCHER / 2
    def box(extra):
        a = {"x": num((-half - tx) / s), "y": num((-half - ty) / s), "width": num(lay.LAUNCHER / s),
             "height": num(lay.LAUNCHER / s), "rx": num(lay.LAUNCHER * 0.18 / s)}
        a.update(extra)
        return El("rect", a)
    return doc.g(name, box({"fill": frame.attrs["fill"]}), *flatten(face.children),
                 box({"fill": "none", "stroke": "#ffffff", "stroke-width": num(4 / s)}),
                 transform=f"translate({num(x + tx)},{num(y + ty)}) scale({num(s)})")


def ring(box, colour, width):
    return El("rect", {"x": num(-box / 2), "y": num(-box / 2), "width": num(box), "height": num(box),
                       "rx": num(box * 0.18), "fill": "none", "stroke": colour, "stroke-width": str(width)})


BG = {"beach": "#8ad0f0", "winter": "#c8dcf0", "party": "#8a5ab0", "garden": "#a8dca0", "night": "#4a4a8a",
      "candy": "#f8c0dc", "autumn": "#f0c090", "sea": "#5ab0d8", "space": "#3a2a6a", "meadow": "#b8e4a0"}


def build_menu(parts, dolls):
    doc = Doc("menu_")
    root = svg_root(lay.MENU_W, lay.MENU_H, {"dressup:class": "Reel", "dressup:fps": "24"})
    grad = El("linearGradient", {"id": "menu_strip", "x1": "0", "y1": "0", "x2": "0", "y2": "1"},
              [El("stop", {"offset": "0", "stop-color": "#ff9ac8"}), El("stop", {"offset": "1", "stop-color": "#b86ae0"})])
    doc.defs.add(grad)
    back = doc.g("backdrop",
                 El("rect", {"x": "0", "y": "0", "width": "1280", "height": "800", "fill": "#f4d8ec"}),
                 El("rect", {"x": "0", "y": "690", "width": "1280", "height": "110", "fill": "url(#menu_strip)"}),
                 El("path", {"d": "M0,694 Q320,684 640,694 T1280,694", "fill": "none", "stroke": "#ffffff",
                             "stroke-width": "4", "stroke-opacity": "0.8"}),
                 *[El("circle", {"cx": str(40 + 124 * i + 62), "cy": str(698 + (i % 3) * 40), "r": "3",
                                 "fill": "#ffffff", "opacity": "0.6"}) for i in range(10)])
    reel = doc.g("reel")
    root.add(doc.defs, back, reel)
    by_scene = {t["scene"]: t for t in dolls}
    for k in range(1, 11):
        name = f"reel{k}f"
        t = by_scene[name]
        x, y = lay.launcher_pos(k)
        frame, face = portrait(parts, t, doc, lay.LAUNCHER, BG[t["back"]])
        if name in CLIP_LAUNCHERS:
            root.add(flat_launcher(doc, name, x, y, frame, face))
        else:
            up = doc.g(None, frame, face, ring(lay.LAUNCHER, "#ffffff", 4), dressup__state="up")
            f2, face2 = portrait(parts, t, doc, lay.LAUNCHER - 6, lighter(BG[t["back"]], 0.4))
            down = doc.g(None, f2, face2, ring(lay.LAUNCHER - 6, "#ffd04a", 6), dressup__state="down", hidden=HIDE_INACTIVE)
            root.add(doc.g(name, up, down, transform=f"translate({x},{y})", dressup__kind="button",
                           dressup__sound=PRESS["launcher"]))
    return root


def build_house_ad(parts, dolls):
    from svgkit import Part
    import os
    doc = Doc("ad_")
    root = svg_root(lay.MENU_W, lay.MENU_H, {"dressup:class": "HouseAd"})
    doc.defs.add(El("radialGradient", {"id": "ad_glow", "cx": "640", "cy": "360", "r": "760", "gradientUnits": "userSpaceOnUse"},
                    [El("stop", {"offset": "0", "stop-color": "#fff0f8"}), El("stop", {"offset": "1", "stop-color": "#e08ad0"})]))
    kids = [El("rect", {"x": "0", "y": "0", "width": "1280", "height": "800", "fill": "url(#ad_glow)"})]
    for i in range(16):
        a = i * 22.5
        kids.append(El("path", {"d": "M640,330 L2000,300 L2000,360 Z", "fill": "#ffffff", "opacity": "0.22",
                                "transform": f"rotate({a},640,330)"}))
    # a row of hearts and stars instead of words
    for i, x in enumerate(range(140, 1200, 120)):
        if i % 2:
            kids.append(El("path", {"d": f"M{x},70 C{x-6},58 {x-26},60 {x-20},78 L{x},98 L{x+20},78 C{x+26},60 {x+6},58 {x},70 Z",
                                    "fill": "#ff5a9a", "stroke": "#ffffff", "stroke-width": "3"}))
        else:
            kids.append(El("path", {"d": f"M{x},54 L{x+7},72 L{x+26},73 L{x+11},85 L{x+16},104 L{x},93 L{x-16},104 L{x-11},85 L{x-26},73 L{x-7},72 Z",
                                    "fill": "#ffd04a", "stroke": "#ffffff", "stroke-width": "3"}))
    box = 190
    for k, t in enumerate(dolls):
        col, row = k % 5, k // 5
        x, y = 190 + col * 225, 255 + row * 235
        frame, face = portrait(parts, t, doc, box, BG[t["back"]])
        kids.append(doc.g(None, frame, face, ring(box, "#ffffff", 6), transform=f"translate({x},{y})"))
    play = Part(os.path.join(parts.root, "icons/play.svg"))
    from svgkit import bbox_fit
    kids.append(doc.g(None, *play.all(), transform=f"translate(640,730) " + bbox_fit(play.viewbox, 110, 110, 0).replace("translate", "translate", 1)))
    close = Part(os.path.join(parts.root, "icons/close.svg"))
    close_art = doc.g(None, *close.all(), transform=bbox_fit(close.viewbox, 112, 112, 0))
    close_dn = doc.g(None, *close.all(), transform=bbox_fit(close.viewbox, 100, 100, 0))
    kids.append(doc.g("close", doc.g(None, close_art, dressup__state="up"),
                      doc.g(None, close_dn, dressup__state="down", hidden=HIDE_INACTIVE),
                      transform="translate(1196,84)", dressup__kind="button", dressup__sound=PRESS["tap"]))
    root.add(doc.defs, *kids)
    return root
