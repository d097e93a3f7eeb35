"""The 48 swatch offsets and the reference colours that part files are drawn in."""

SWATCHES = [
    (-180, -180, -180), (150, 150, 150), (225, 225, 225), (139, 0, 0), (220, 20, 60),
    (250, 128, 114), (255, 182, 193), (255, 105, 180), (255, 20, 147), (199, 21, 133),
    (255, 165, 0), (255, 69, 0), (220, 250, 0), (173, 255, 47), (0, 139, 139),
    (0, 255, 255), (127, 255, 212), (70, 130, 180), (0, 191, 255), (0, 0, 255),
    (0, 0, 128), (255, 0, 0), (162, 162, 208), (152, 255, 152), (135, 206, 235),
    (170, 240, 209), (255, 215, 0), (200, 100, 180), (205, 0, 255), (100, 50, 100),
    (220, 76, 138), (221, 160, 221), (238, 130, 238), (255, 0, 255), (147, 112, 219),
    (138, 43, 226), (139, 0, 139), (0, 255, 0), (50, 205, 50), (0, 250, 154),
    (240, 200, 185), (225, 170, 140), (230, 150, 100), (180, 100, 30), (130, 70, 30),
    (188, 143, 143), (190, 190, 190), (64, 220, 208),
]
# The deep tone every tintable base is drawn near (themes.py keeps to it, the build checks):
# on it an offset shows as itself, so each dot is the offset added to this tone, and that is
# what a swatch does to the artwork. Dark enough that no two dots merge at white.
DOT_BASE = (25, 20, 35)

# The dots in reading order, a row of eight each: greys and browns, then reds to yellows,
# greens, blues, purples and pinks, each row from dark to light.
ORDER = [
    1, 45, 44, 2, 43, 42, 47, 3,
    4, 22, 5, 12, 6, 11, 27, 13,
    39, 38, 48, 40, 14, 24, 17, 26,
    21, 20, 15, 18, 23, 19, 25, 16,
    30, 37, 36, 29, 34, 35, 33, 32,
    10, 9, 31, 28, 8, 46, 7, 41,
]


def dot(n):
    """The colour swatch n promises: its offset on the deep base."""
    return tuple(max(0, min(255, b + o)) for b, o in zip(DOT_BASE, SWATCHES[n - 1]))


def swatch_colour(n):
    return "#%02x%02x%02x" % dot(n)


# Reference colours of the part drawings (lower case), by role.
GARMENT = dict(main="#8a3f7a", shade="#632c58", light="#b0629f", line="#4a1f40",
               trim="#e8c25a", trim_shade="#a8842a")
SKIN = dict(skin="#c98a5e", shade="#a86c44", line="#7a4a2a", light="#e0a582", shadow="#5e3820")
HAIR = dict(hair="#6b3e1f", shade="#4a2a12", line="#33190a", hl="#d09a60")
EYE = dict(iris="#3f6fa0", line="#28476a", glint="#7fb0e0")
LIP = dict(lip="#b8506a", line="#8a3048")
SHADOW = "#9a5aa8"
ICON_BLUE = "#58b8f0"

# Light drawn as see-through white: it lightens whatever colour lies under it and stays white
# under any Tint, so shine and highlights read on every swatch.
SHEEN = ("#ffffff", 0.35)
HAIR_SHEEN = ("#ffffff", 0.3)
# Highlight streaks: a see-through mid grey, lighter than dark hair and softer than light hair,
# that takes the palette's colours in pastel.
HL_STREAK = ("#909090", 0.55)
