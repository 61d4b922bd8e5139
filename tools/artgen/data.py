# Puzzle targets as the game's rules give them; every clue picture is derived from these.
ROMAN = ["I", "II", "III", "IV", "V", "VI", "VII"]
LETTERS = list("ABCDEFGHI")
# dial class, symbols in frame order (frame f shows symbols[(f-1) % len]), frames
DIAL_KINDS = {
    "CardDial": (["sym_spade", "sym_heart", "sym_diamond", "sym_club"], 5),
    "SymbolDial": (["sym_sun", "sym_moon", "sym_star", "sym_drop"], 5),
    "LetterDial": (["txt:" + c for c in LETTERS], 10),
    "AppleDial": (["sym_leaf", "sym_bolt", "sym_ring", "sym_cross"], 5),
    "LightDial": (["txt:%d" % i for i in range(1, 9)], 8),
    "BinocularDial": (["sym_triangle", "sym_square", "sym_circle", "sym_star", "sym_heart"], 6),
    "BookDial": (["txt:" + r for r in ROMAN], 7),
    "FlowerDial": (["fl_bud", "fl_white", "fl_tulip", "fl_daisy", "fl_bell", "fl_daisy", "fl_tulip"], 7),
}
# puzzle class: (dial kind, targets per dial (accepted frames), frames, unlock frame, reward child, reward drawing, theme)
DIAL_PUZZLES = {
    "Symbol101_764": ("CardDial", [[4], [3], [2], [1, 5]], 11, ("round1", "item_37"), ("#2f7a5a", "#1c4a36")),
    "Symbol113_752": ("SymbolDial", [[1, 5], [3], [2], [4]], 10, ("lid", "item_27"), ("#9a948a", "#5e5a54")),
    "Symbol144_756": ("LetterDial", [[7], [8], [5], [1, 10], [9]], 10, ("clockhand", "item_32"), ("#c9a23f", "#7a5e1e")),
    "Symbol156_784": ("AppleDial", [[4], [1, 5], [2], [3]], 12, ("pyramid3", "item_12"), ("#b8433a", "#6e2420")),
    "Symbol224_767": ("LightDial", [[4], [6], [3], [2], [8]], 10, ("cone3", "item_18"), ("#3a4a6a", "#1e283e")),
    "Symbol236_774": ("BinocularDial", [[4], [5], [1, 6], [2], [3]], 10, ("lock1", "item_38"), ("#5e6e7e", "#343e48")),
    "Symbol82_741": ("BookDial", [[5], [6], [7], [3]], 13, ("cone1", "item_18"), ("#7a4a8a", "#462858")),
}
FLOWER_TARGETS = [[3, 7], [4, 6], [4, 6], [3, 7], [4, 6]]

def target_symbols(puzzle):
    kind, targets = DIAL_PUZZLES[puzzle][0], DIAL_PUZZLES[puzzle][1]
    syms = DIAL_KINDS[kind][0]
    return [syms[(t[0] - 1) % len(syms)] for t in targets]

def flower_symbols():
    syms = DIAL_KINDS["FlowerDial"][0]
    return [syms[t[0] - 1] for t in FLOWER_TARGETS]

# The number pieces in slot order nu1..nu5 and the letter table of the second paper: the
# number paper gives, dial by dial, the digit whose letter the letter table names.
NUMBER_PIECES = ["7", "9", "5", "1", "2"]
def letter_table():
    letters = [s[4:] for s in target_symbols("Symbol144_756")]
    table = dict(zip(NUMBER_PIECES, letters))
    rest = [c for c in LETTERS if c not in letters]
    for dgt in "123456789":
        if dgt not in table: table[dgt] = rest.pop(0)
    return table

# Grid keypad: 24 cells, six columns by four rows; the eight right cells.
GRID_COLS = 6
GRID_RIGHT = [8, 9, 10, 11, 13, 14, 15, 16]
def grid_cell_xy(n):
    # the place of cell n in the keypad and in its clue picture
    return -117.5 + ((n - 1) % GRID_COLS) * 47, -110 + ((n - 1) // GRID_COLS) * 47
# Path keypad: 5 by 5 without the centre, the order of the 24 presses.
PATH_ORDER = [16, 17, 22, 21, 20, 15, 11, 12, 7, 6, 1, 2, 3, 4, 5, 10, 14, 19, 24, 23, 18, 13, 9, 8]
def path_cell_pos(c):
    # (column, row) of cell c in the 5x5 grid with the centre left out
    idx = c - 1 if c <= 12 else c
    return idx % 5, idx // 5

# Clock: hand r1 (hour) and r2 (minute) are accepted at these rotations. Each hand's picture
# is drawn turned so that at its target rotation it points at the clue's time.
CLOCK_TARGET = {"r1": 45.79930114746094, "r2": 13.195587158203125}
CLUE_HOUR, CLUE_MINUTE = 4, 0
CLOCK_POINT = {"r1": CLUE_HOUR * 30.0, "r2": CLUE_MINUTE * 6.0}        # degrees clockwise from 12
CLOCK_START = {"r1": CLOCK_TARGET["r1"] - 7 * 30, "r2": CLOCK_TARGET["r2"] - 4 * 30}  # the clock starts at 9:40

# Flower-and-mat swap row: the piece placed on each position at the start (position k holds piece START[k-1]).
MAT_START = [3, 6, 1, 8, 2, 7, 4, 5]
MAT_COLOURS = ["#d8433a", "#ee8a2a", "#f2cc3a", "#6ab04a", "#2f8f8a", "#3f6fc8", "#5a4aa8", "#a04a9a"]
# Tile wheel: slot k (1..8 ring, 9 hub) holds tile TILE_START[k-1] (0: empty). Hub starts empty.
TILE_START = [3, 1, 2, 5, 8, 6, 4, 7, 0]
