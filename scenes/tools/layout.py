"""Where things sit, in design units. Doll scenes are 1280x690 and fill the top of the
1280x800 menu; the launcher strip takes the 110 units below them."""

SCENE_W, SCENE_H = 1280, 690
MENU_W, MENU_H = 1280, 800

# Doll origin at the centre of the face: zoom grows the doll about it, the face stays put.
BODY_X, BODY_Y = 420, 150
DONE_SHIFT = 210

# Category bar: two columns of 56-unit buttons down the left edge.
BAR_BUTTON = 56
BAR_COLS = (42, 104)
def bar_row(i):
    return 40 + 62 * i

CATEGORIES = ["hair_1", "hair_2", "eye_1", "eye_2", "lips", "dress_1", "dress_2",
              "dress_3", "shoes", "socks", "accs", "skins", "backs"]
def bar_pos(name):
    if name in CATEGORIES:
        i = CATEGORIES.index(name)
        return BAR_COLS[i % 2], bar_row(i // 2)
    return CONTROLS[name]

CONTROLS = {
    "minus": (BAR_COLS[0], bar_row(7)), "plus": (BAR_COLS[1], bar_row(7)),
    "shuffle": (BAR_COLS[0], bar_row(8)), "del": (BAR_COLS[1], bar_row(8)),
    "ok": (BAR_COLS[0], bar_row(9)), "for_back": (BAR_COLS[0], bar_row(9)),
}
SOUND_POS = (BAR_COLS[1], bar_row(9))   # _on and _stop share it

# Option panel on the right: items above, swatches below.
PANEL = (690, 10, 580, 670)
ITEM_CELL = 150
def item_positions(n):
    """Centres and button size for a group of n members."""
    if n == 12:
        return [(755 + 90 * (i % 6), 110 if i < 6 else 280) for i in range(12)], (84, 150)
    if n == 4:
        return [(890 + 180 * (i % 2), 110 + 170 * (i // 2)) for i in range(4)], (150, 150)
    if n == 2:
        return [(890, 195), (1070, 195)], (150, 150)
    if n == 1:
        return [(980, 195)], (300, 300)
    return [(800 + 180 * (i % 3), 110 + 170 * (i // 3)) for i in range(n)], (150, 150)

SWATCH_R = 23
def swatch_pos(n):
    """Centre of swatch n (1..48): ten a row, five rows."""
    i = n - 1
    return 737 + 54 * (i % 10), 420 + 54 * (i // 10)

# Menu launchers: ten 100-unit portraits along the bottom strip.
LAUNCHER = 100
def launcher_pos(k):
    return 82 + 124 * (k - 1), 745
