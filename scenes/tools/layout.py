"""Where things sit, in design units. The stage is 1360x800 (1.7:1), so a phone in landscape
(844x390 CSS px) and the 16:10 and 4:3 tablets all stretch it by at most 1.3. Every button sits
on one grid whose cell, on that phone, is a target of at least 44x44 CSS px with gaps of at least
6; the doll scenes fill the whole stage and the menu's launchers take the right of the last row."""

DESIGN_W, DESIGN_H = 1360, 800
SCENE_W, SCENE_H = DESIGN_W, DESIGN_H
MENU_W, MENU_H = DESIGN_W, DESIGN_H

# The grid: 16 columns, 7 rows. A cell is 74x93 units (45.9x45.3 CSS px on the phone), with gaps
# of 10 and 13 units (6.2 and 6.3 CSS px).
CELL_W, CELL_H = 74, 93
PITCH_X, PITCH_Y = 84, 106
COLS, ROWS = 16, 7
X0 = (DESIGN_W - (COLS * PITCH_X - (PITCH_X - CELL_W))) / 2
Y0 = (DESIGN_H - (ROWS * PITCH_Y - (PITCH_Y - CELL_H))) / 2


def cell(c, r):
    """Centre of grid cell (column, row)."""
    return X0 + PITCH_X * c + CELL_W / 2, Y0 + PITCH_Y * r + CELL_H / 2


def span(c0, r0, c1, r1):
    """Centre and size of the block of cells from (c0, r0) to (c1, r1), inclusive."""
    (x0, y0), (x1, y1) = cell(c0, r0), cell(c1, r1)
    return ((x0 + x1) / 2, (y0 + y1) / 2), (x1 - x0 + CELL_W, y1 - y0 + CELL_H)


def area(c0, r0, c1, r1, pad):
    """x, y, w, h of a block of cells with a margin around it, for a panel behind them."""
    (cx, cy), (w, h) = span(c0, r0, c1, r1)
    return cx - w / 2 - pad, cy - h / 2 - pad, w + 2 * pad, h + 2 * pad


# The doll stands in columns 4-6. Its origin is the centre of the face, so zoom grows the doll
# about it; the done view moves it 210 units right, to the middle of the stage. It starts zoomed
# in one step and a half, and its art is drawn at 1/START_SCALE, so both zoom buttons work at once.
BODY_X, BODY_Y = cell(5, 0)[0], 142
START_SCALE = 1.25
DONE_SHIFT = 210

# The category bar: columns 0 and 1, rows 0-6; the sound button under it.
CATEGORIES = ["hair_1", "hair_2", "eye_1", "eye_2", "lips", "dress_1", "dress_2",
              "dress_3", "shoes", "socks", "accs", "skins", "backs"]
CONTROLS = {
    "plus": cell(7, 0), "minus": cell(7, 1), "shuffle": cell(7, 2), "ok": cell(7, 5),
    # Reset sits in the far corner, where no tap meant for shuffle lands.
    "del": cell(2, 6),
    # The way back out of the done view, where the first category was.
    "for_back": cell(0, 0),
}
SOUND_POS = cell(1, 6)   # _on and _stop share it


def bar_pos(name):
    if name in CATEGORIES:
        i = CATEGORIES.index(name)
        return cell(i % 2, i // 2)
    return CONTROLS[name]


# The option items: columns 2 and 3, rows 0-5, on a panel of their own.
ITEMS_PANEL = area(2, 0, 3, 5, 8)


def item_positions(n):
    """Centres and button size for a group of n members."""
    if n == 12:  # back-hair styles down column 2, bangs down column 3
        return [cell(2 + i // 6, i % 6) for i in range(12)], (CELL_W, CELL_H)
    if n == 2:   # on and off: two tall cards
        blocks = [span(2, 0, 3, 1), span(2, 2, 3, 3)]
        return [b[0] for b in blocks], blocks[0][1]
    if n == 1:   # a marker: one big card
        centre, size = span(2, 0, 3, 2)
        return [centre], size
    blocks = [span(2, i, 3, i) for i in range(n)]
    return [b[0] for b in blocks], blocks[0][1]


# The palette: columns 8-15, rows 0-5, eight a row.
PALETTE_PANEL = area(8, 0, 15, 5, 8)
SWATCH_R = 35


def swatch_pos(slot):
    """Centre of the swatch in reading place `slot` (0..47), eight a row."""
    return cell(8 + slot % 8, slot // 8)


# Menu launchers: the last row, columns 6-15.
LAUNCHER_COL0, LAUNCHER_ROW = 6, 6
STRIP = area(LAUNCHER_COL0, LAUNCHER_ROW, COLS - 1, LAUNCHER_ROW, 8)


def launcher_pos(k):
    return cell(LAUNCHER_COL0 + k - 1, LAUNCHER_ROW)


# The house advert's close button: the top right corner, at least 60 CSS px on the phone.
AD_CLOSE = (1268, 84)
AD_CLOSE_SIZE = (124, 148)
