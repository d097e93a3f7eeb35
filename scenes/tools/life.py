"""Small looping animations drawn as clips that play on their own: each backdrop theme has its
own pair, the menu a twinkle, the done view confetti. Every clip keeps to a small box and a few
frames held for several ticks, so an idle screen redraws little."""

import math
from svgkit import El, num

FRAMES = 6
HOLD = 6            # 24 fps ticks / 6: four frames a second


def _star(x, y, r, fill, k=0.45):
    pts = []
    for i in range(10):
        a = -math.pi / 2 + i * math.pi / 5
        rr = r if i % 2 == 0 else r * k
        pts.append(f"{num(x + rr * math.cos(a))},{num(y + rr * math.sin(a))}")
    return El("path", {"d": "M" + " L".join(pts) + " Z", "fill": fill})


def _circle(x, y, r, **a):
    return El("circle", {"cx": num(x), "cy": num(y), "r": num(r), **a})


def _ellipse(x, y, rx, ry, **a):
    return El("ellipse", {"cx": num(x), "cy": num(y), "rx": num(rx), "ry": num(ry), **a})


def _phase(i):
    return 2 * math.pi * i / FRAMES


# Each maker takes the frame index and a box (w, h) around 0,0 and returns its shapes.
def bubbles(i, w, h):
    out = []
    for k, (dx, r) in enumerate(((-18, 7), (10, 5), (-2, 9), (20, 4))):
        y = h / 2 - ((i / FRAMES + k / 4) % 1) * h
        out.append(_circle(dx + 4 * math.sin(_phase(i) + k), y, r, fill="#ffffff", **{"fill-opacity": "0.45"}))
        out.append(_circle(dx - r * 0.3, y - r * 0.3, r * 0.3, fill="#ffffff"))
    return out


def fish(i, w, h):
    x = -w / 2 + 30 + (w - 60) * (0.5 - 0.5 * math.cos(_phase(i)))
    facing = 1 if math.sin(_phase(i)) >= 0 else -1
    wag = 6 * math.sin(2 * _phase(i))
    body = f"M{num(x + 26 * facing)},0 C{num(x + 10 * facing)},-16 {num(x - 14 * facing)},-14 {num(x - 20 * facing)},0 " \
           f"C{num(x - 14 * facing)},14 {num(x + 10 * facing)},16 {num(x + 26 * facing)},0 Z"
    tail = f"M{num(x - 18 * facing)},0 L{num(x - 34 * facing)},{num(-12 + wag)} L{num(x - 34 * facing)},{num(12 + wag)} Z"
    return [El("path", {"d": tail, "fill": "#f0a030"}), El("path", {"d": body, "fill": "#f8c040", "stroke": "#c07a20", "stroke-width": "2"}),
            _circle(x + 14 * facing, -3, 3, fill="#2a2a3a")]


def snow(i, w, h):
    out = []
    for k, (dx, r) in enumerate(((-20, 5), (14, 4), (0, 6), (24, 3), (-10, 4))):
        y = -h / 2 + ((i / FRAMES + k / 5) % 1) * h
        out.append(_circle(dx + 5 * math.sin(_phase(i) + 2 * k), y, r, fill="#ffffff"))
    return out


def leaves(i, w, h):
    out = []
    colours = ("#e07a20", "#c04a1a", "#e0b020")
    for k, dx in enumerate((-18, 12, 0)):
        y = -h / 2 + ((i / FRAMES + k / 3) % 1) * h
        x = dx + 10 * math.sin(_phase(i) + 2 * k)
        a = 35 * math.sin(_phase(i) + k)
        out.append(El("path", {"d": "M0,-10 C8,-6 8,6 0,10 C-8,6 -8,-6 0,-10 Z", "fill": colours[k],
                               "transform": f"translate({num(x)},{num(y)}) rotate({num(a)})"}))
    return out


def balloons(i, w, h):
    out = []
    for k, (dx, col) in enumerate(((-16, "#e04a6a"), (16, "#4ab0e0"))):
        y = -10 + 8 * math.sin(_phase(i) + k * 2)
        out.append(El("path", {"d": f"M{num(dx)},{num(y + 22)} C{num(dx - 6)},{num(y + 40)} {num(dx + 6)},{num(y + 52)} {num(dx)},{num(y + 66)}",
                               "fill": "none", "stroke": "#ffffff", "stroke-width": "2"}))
        out.append(_ellipse(dx, y, 17, 22, fill=col))
        out.append(_ellipse(dx - 6, y - 8, 4, 6, fill="#ffffff", **{"fill-opacity": "0.6"}))
    return out


def twinkle(i, w, h, colours=("#fff4a0", "#ffffff", "#ffd04a")):
    out = []
    spots = ((-w / 3, -h / 3), (w / 4, -h / 6), (-w / 8, h / 4), (w / 3, h / 3))
    for k, (x, y) in enumerate(spots):
        s = 0.35 + 0.65 * (0.5 + 0.5 * math.cos(_phase(i) + k * 1.7))
        out.append(_star(x, y, 11 * s, colours[k % len(colours)]))
    return out


def sparkles(i, w, h):
    return twinkle(i, w, h, ("#ff8ad0", "#ffffff", "#8ae0ff", "#ffe070"))


def waves(i, w, h):
    out = []
    for k, (y, col) in enumerate(((-8, "#ffffff"), (10, "#bfe8ff"))):
        shift = (i / FRAMES) * 60 * (1 if k == 0 else -1)
        d = [f"M{num(-w / 2)},{num(y)}"]
        x = -w / 2
        while x < w / 2:
            x1 = min(x + 30, w / 2)
            cy = y - 8 * math.sin((x + 15 + shift) / 60 * 2 * math.pi)
            d.append(f"Q{num(x + 15)},{num(cy)} {num(x1)},{num(y)}")
            x = x1
        out.append(El("path", {"d": " ".join(d), "fill": "none", "stroke": col, "stroke-width": "4",
                               "stroke-linecap": "round"}))
    return out


def butterfly(i, w, h):
    flap = 0.35 + 0.65 * abs(math.cos(_phase(i)))
    x, y = 10 * math.sin(_phase(i)), 10 * math.sin(2 * _phase(i))
    wing = "M0,0 C10,-24 30,-20 24,-2 C30,14 12,20 0,4 Z"
    return [El("path", {"d": wing, "fill": "#f070b0", "stroke": "#8a2a5a", "stroke-width": "1.5",
                        "transform": f"translate({num(x)},{num(y)}) scale({num(flap)},1)"}),
            El("path", {"d": wing, "fill": "#f070b0", "stroke": "#8a2a5a", "stroke-width": "1.5",
                        "transform": f"translate({num(x)},{num(y)}) scale({num(-flap)},1)"}),
            _ellipse(x, y + 2, 3, 11, fill="#4a2a3a")]


def flowers(i, w, h):
    out = []
    for k, (dx, col) in enumerate(((-36, "#ff6a9a"), (0, "#ffd04a"), (36, "#b07ae0"))):
        a = 8 * math.sin(_phase(i) + k * 1.3)
        g = f"translate({num(dx)},{num(h / 2)}) rotate({num(a)})"
        out.append(El("path", {"d": "M0,0 C-3,-20 3,-34 0,-46", "fill": "none", "stroke": "#3a9a4a",
                               "stroke-width": "4", "stroke-linecap": "round", "transform": g}))
        for p in range(5):
            ang = p * 72
            out.append(El("ellipse", {"cx": "0", "cy": "-55", "rx": "5", "ry": "9", "fill": col,
                                      "transform": f"{g} rotate({ang},0,-46)"}))
        out.append(El("circle", {"cx": "0", "cy": "-46", "r": "5", "fill": "#ffffff", "transform": g}))
    return out


def comet(i, w, h):
    x = -w / 2 + 20 + (w - 40) * (i / (FRAMES - 1))
    y = -h / 4 + (h / 2) * (i / (FRAMES - 1))
    return [El("path", {"d": f"M{num(x)},{num(y)} L{num(x - 40)},{num(y - 22)} L{num(x - 36)},{num(y - 10)} Z",
                        "fill": "#ffffff", "fill-opacity": "0.6"}),
            _star(x, y, 10, "#fff4a0")]


def fireflies(i, w, h):
    out = []
    for k, (x, y) in enumerate(((-w / 3, 0), (0, -h / 4), (w / 3, h / 5))):
        glow = 0.5 + 0.5 * math.cos(_phase(i) + k * 2.1)
        out.append(_circle(x + 6 * math.sin(_phase(i) + k), y, 4 + 5 * glow, fill="#f8f070",
                           **{"fill-opacity": num(0.25 + 0.5 * glow)}))
    return out


def confetti(i, w, h):
    out = []
    colours = ("#ff5a9a", "#ffd04a", "#4ac0f0", "#7ae070", "#b07ae0")
    for k in range(8):
        y = -h / 2 + ((i / FRAMES + k / 8) % 1) * h
        x = ((k * 3) % 8 - 3.5) * w / 9 + 8 * math.sin(_phase(i) + k)
        a = 60 * i + 40 * k  # i may be a fraction: clips of more frames draw between phases
        out.append(El("rect", {"x": "-9", "y": "-5", "width": "18", "height": "10", "fill": colours[k % len(colours)],
                               "transform": f"translate({num(x)},{num(y)}) rotate({num(a)})"}))
    return out


def seaweed(i, w, h):
    out = []
    for k, dx in enumerate((-40, 0, 40)):
        sway = 10 * math.sin(_phase(i) + k * 1.4)
        d = f"M{num(dx)},{num(h / 2)} C{num(dx - 8)},{num(h / 6)} {num(dx + 8 + sway / 2)},{num(-h / 6)} {num(dx + sway)},{num(-h / 2 + 6)}"
        out.append(El("path", {"d": d, "fill": "none", "stroke": ("#3aa05a", "#4ab06a", "#2a8a4a")[k],
                               "stroke-width": "7", "stroke-linecap": "round"}))
    return out


def ball(i, w, h):
    """A beach ball bouncing on the sand."""
    t = (i % FRAMES) / FRAMES
    y = h / 2 - 22 - (h - 44) * 4 * t * (1 - t)
    a = 60 * i
    out = [_ellipse(0, h / 2 - 4, 16, 4, fill="#000000", **{"fill-opacity": "0.15"}),
           _circle(0, y, 20, fill="#ffffff", stroke="#3a6ab0", **{"stroke-width": "2"})]
    for k, col in enumerate(("#e04a4a", "#f0c030", "#3a8ae0")):
        out.append(El("path", {"d": "M0,0 L0,-20 A20,20 0 0,1 17.3,-10 Z", "fill": col,
                               "transform": f"translate(0,{num(y)}) rotate({num(a + 120 * k)})"}))
    return out


def confetti_and_stars(i, w, h):
    """Confetti falling in the top of the box over stars twinkling at its foot: one clip, one
    box to redraw."""
    top = h * 0.72
    fall = [El("g", {"transform": f"translate(0,{num(-h / 2 + top / 2)})"}, confetti(i, w, top))]
    stars = [El("g", {"transform": f"translate(0,{num(h / 2 - (h - top) / 2)})"}, twinkle(i, w, h - top))]
    return fall + stars


# Each theme: its two animations, each (maker, centre, box). The boxes lie where the backdrop
# shows beside the doll: right of it above the done button, and on the ground below it.
SIDE = ((640, 455), (64, 180))
GROUND = ((340, 728), (140, 76))
THEMES = {
    "beach": ((waves, SIDE), (ball, GROUND)),
    "winter": ((snow, SIDE), (snow, GROUND)),
    "party": ((balloons, SIDE), (sparkles, GROUND)),
    "garden": ((butterfly, SIDE), (flowers, GROUND)),
    "night": ((twinkle, SIDE), (fireflies, GROUND)),
    "candy": ((sparkles, SIDE), (bubbles, GROUND)),
    "autumn": ((leaves, SIDE), (leaves, GROUND)),
    "sea": ((bubbles, SIDE), (seaweed, GROUND)),
    "space": ((twinkle, SIDE), (comet, GROUND)),
    "meadow": ((butterfly, SIDE), (flowers, GROUND)),
}


def clip(doc, maker, centre, box, label=None, hold=HOLD, frames=FRAMES):
    """A playing clip of `frames` frames of `maker` (which draws phases 0 to FRAMES), placed at
    `centre`. Holds that are multiples of HOLD step on the same ticks as the rest, so they add no
    frames of their own."""
    w, h = box
    groups = [doc.g(None, *maker(i / frames * FRAMES, w, h), dressup__frame=str(i + 1), hidden=i != 0)
              for i in range(frames)]
    return doc.g(label, *groups, transform=f"translate({num(centre[0])},{num(centre[1])})",
                 dressup__playing="true", dressup__hold=str(hold))


def backdrop_life(doc, theme):
    return [clip(doc, maker, centre, box) for maker, (centre, box) in THEMES[theme]]
