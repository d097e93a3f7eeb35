"""The outer menu scene with its ten launchers, and the house advert. Both show the dolls
as portraits drawn from the same parts as the doll scenes."""

from svgkit import El, Doc, svg_root, num, darker, lighter
from doll_scene import DollScene, HIDE_INACTIVE
import layout as lay

CLIP_LAUNCHERS = ("reel7f", "reel10f")
PORTRAIT_VB = (-100, -110, 200, 200)


def portrait(parts, t, doc, box, bg):
    """Head-and-shoulders of a doll in its start hairstyle, fitted into a box around 0,0."""
    ds = DollScene(parts, t)
    ds.doc = doc
    if t["variant"] == "B":
        b, f = t["styles"][0]
        back = []
        front = ds.hair_color(b, True) + ds.face_art(f"hair/bang_{f}", "color") + ds.face_art(f"hair/bang_{f}", "hl")
    else:
        back = ds.hair_color(1, False)
        front = ds.face_art("hair/bang_1", "color") + ds.face_art("hair/bang_1", "hl")
    top = ds.garment("onepieces", t["onepieces"][0]) if t["variant"] != "B" else ds.garment("tops", t["tops"][0])
    els = (back + ds.face_art("doll/body", "color") + top + ds.face_art("doll/head", "color")
           + ds.face_art("doll/eyes", "white") + ds.face_art("doll/eyes", "iris_l") + ds.face_art("doll/eyes", "iris_r")
           + ds.face_art("doll/eyes", "lash") + ds.art("doll/eyebrows", {"#6b3e1f": t["brows"]})
           + ds.face_art("doll/lips_1", "lips") + front)
    from svgkit import bbox_fit
    frame = El("rect", {"x": num(-box / 2), "y": num(-box / 2), "width": num(box), "height": num(box),
                        "rx": num(box * 0.18), "fill": bg})
    return frame, doc.g(None, *els, transform=bbox_fit(PORTRAIT_VB, box, box, 0))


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
            root.add(doc.g(name, frame, face, ring(lay.LAUNCHER, "#ffffff", 4), transform=f"translate({x},{y})"))
        else:
            up = doc.g(None, frame, face, ring(lay.LAUNCHER, "#ffffff", 4), dressup__state="up")
            f2, face2 = portrait(parts, t, doc, lay.LAUNCHER - 6, lighter(BG[t["back"]], 0.4))
            down = doc.g(None, f2, face2, ring(lay.LAUNCHER - 6, "#ffd04a", 6), dressup__state="down", hidden=HIDE_INACTIVE)
            root.add(doc.g(name, up, down, transform=f"translate({x},{y})", dressup__kind="button",
                           dressup__sound="press.wav"))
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
                      transform="translate(1196,84)", dressup__kind="button", dressup__sound="press.wav"))
    root.add(doc.defs, *kids)
    return root
