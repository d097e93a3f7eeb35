"""Colour as a player sees it: sRGB to CIE L*a*b*, the distance between two colours (CIE76),
and what a palette offset does to a drawn colour. Plain Python, so the scene build needs
nothing installed; the screenshot tools use the same constants on whole images."""

# sRGB (D65) to XYZ, and the D65 white.
RGB_TO_XYZ = ((0.4124, 0.3576, 0.1805), (0.2126, 0.7152, 0.0722), (0.0193, 0.1192, 0.9505))
WHITE = (0.95047, 1.0, 1.08883)
NEAR_WHITE_L = 93      # lighter than this reads as white
TRUE_DE = 25           # a result this close to its dot is the colour the dot promised
SKIN_TOP_L = 91        # the lightest a skin can be tinted: clear of white, so its lines show


def linear(v):
    c = v / 255
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4


def _f(t):
    return t ** (1 / 3) if t > 216 / 24389 else (24389 / 27 * t + 16) / 116


def lab(rgb):
    lin = [linear(v) for v in rgb]
    x, y, z = (sum(m * c for m, c in zip(row, lin)) / w for row, w in zip(RGB_TO_XYZ, WHITE))
    fx, fy, fz = _f(x), _f(y), _f(z)
    return 116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)


def delta_e(a, b):
    return sum((p - q) ** 2 for p, q in zip(lab(a), lab(b))) ** 0.5


def luminance(rgb):
    return sum(m * linear(v) for m, v in zip(RGB_TO_XYZ[1], rgb))


def contrast(a, b):
    """WCAG contrast ratio of two colours, 1 to 21."""
    la, lb = sorted((luminance(a), luminance(b)))
    return (lb + 0.05) / (la + 0.05)


def tinted(rgb, offset):
    """A drawn colour under a Tint: each channel plus its offset, clamped."""
    return tuple(max(0, min(255, c + o)) for c, o in zip(rgb, offset))



def readiness(base, dot_base, offsets):
    """How a drawn base takes the palette, against the dots drawn from dot_base: the share of
    offsets whose result lies within TRUE_DE of the dot, and how many results turn white where
    the dot does not."""
    true = washed = 0
    for off in offsets:
        got, dot = lab(tinted(base, off)), lab(tinted(dot_base, off))
        true += sum((p - q) ** 2 for p, q in zip(got, dot)) ** 0.5 <= TRUE_DE
        washed += got[0] > NEAR_WHITE_L >= dot[0]
    return true / len(offsets), washed


def from_lab(L, a, b):
    """sRGB of a L*a*b* colour, or None outside the sRGB gamut."""
    fy = (L + 16) / 116
    fx, fz = fy + a / 500, fy - b / 200
    inv = [t ** 3 if t ** 3 > 216 / 24389 else (116 * t - 16) / (24389 / 27) for t in (fx, fy, fz)]
    xyz = [v * w for v, w in zip(inv, WHITE)]
    # the inverse of RGB_TO_XYZ
    m = ((3.2406, -1.5372, -0.4986), (-0.9689, 1.8758, 0.0415), (0.0557, -0.2040, 1.0570))
    out = []
    for row in m:
        c = sum(k * v for k, v in zip(row, xyz))
        if c < -0.001 or c > 1.001:
            return None
        c = min(1.0, max(0.0, c))
        out.append(255 * (12.92 * c if c <= 0.0031308 else 1.055 * c ** (1 / 2.4) - 0.055))
    return tuple(round(v) for v in out)


def deepen(rgb, dot_base, offsets, share=0.85):
    """The richest colour of the same hue that takes the palette truly (`share` of the offsets
    land within TRUE_DE of their dots, none washes out): additive offsets pile up at white on
    light colours, so tint-ready art is deep. Slow; for choosing colours, not for the build."""
    import math
    L0, a0, b0 = lab(rgb)
    hue, c0 = math.atan2(b0, a0), math.hypot(a0, b0)
    best, score = tuple(dot_base), -1
    for L in range(int(min(L0, 50)), 4, -1):
        for c in range(int(min(c0, 90)), -1, -3):
            cand = from_lab(L, c * math.cos(hue), c * math.sin(hue))
            if cand is None or L + 0.6 * c <= score:
                continue
            got, washed = readiness(cand, dot_base, offsets)
            if got >= share and not washed:
                best, score = cand, L + 0.6 * c
                break
    return best


def skin_glaze(skin, top_l=SKIN_TOP_L):
    """A drawn skin split into a base that takes the Tint and an untinted see-through glaze over
    it, (base, glaze colour, glaze opacity): at Tint zero the two show the skin itself, and
    under any Tint the glaze keeps the skin no lighter than top_l, so no swatch turns a fair
    doll white. The glaze is the skin's own tone, lightened to top_l and seen through."""
    lo, hi = 0.0, 1.0
    if lab(skin)[0] < top_l:
        for _ in range(30):
            t = (lo + hi) / 2
            lo, hi = (t, hi) if lab(_towards_white(skin, t))[0] < top_l else (lo, t)
    top = _towards_white(skin, lo)
    alpha = max(0.2, max(1 - c / 255 for c in top) + 0.02)
    glaze = tuple(round((m - (1 - alpha) * 255) / alpha) for m in top)
    base = tuple(max(0, min(255, round((s - alpha * g) / (1 - alpha)))) for s, g in zip(skin, glaze))
    return base, glaze, round(alpha, 3)


def _towards_white(rgb, t):
    return tuple(c + t * (255 - c) for c in rgb)

