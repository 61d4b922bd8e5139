# Symbols of the dial puzzles and their clues, each about 36 units across, centred.
from lib import *

def symbols():
    d = {}
    d["sym_heart"] = [path("M0 14 C-22 0 -18 -16 -8 -16 C-3 -16 0 -12 0 -9 C0 -12 3 -16 8 -16 C18 -16 22 0 0 14 Z", "#c8393b", OUT, 2)]
    d["sym_diamond"] = [poly([0, -17, 13, 0, 0, 17, -13, 0], "#d8453d", OUT, 2)]
    d["sym_spade"] = [path("M0 -17 C-8 -6 -18 0 -14 8 C-11 13 -4 12 -2 8 L-5 17 L5 17 L2 8 C4 12 11 13 14 8 C18 0 8 -6 0 -17 Z", "#2e2a33", OUT, 2)]
    d["sym_club"] = [path("M-2 4 L-5 17 L5 17 L2 4 Z", "#2e2a33", OUT, 2),
                     circ(0, -8, 7.5, "#2e2a33"), circ(-8, 3, 7.5, "#2e2a33"), circ(8, 3, 7.5, "#2e2a33")]
    d["sym_sun"] = [poly(star_pts(0, 0, 17, 10, 12), "#f2b83a", OUT, 2), circ(0, 0, 8, "#f7d463", OUT, 1.5)]
    d["sym_moon"] = [path("M6 -16 A16 16 0 1 0 6 16 A22 22 0 0 1 6 -16 Z", "#e9d98a", OUT, 2)]
    d["sym_star"] = [poly(star_pts(0, 1, 17, 7.5), "#f0c93a", OUT, 2)]
    d["sym_drop"] = [path("M0 -17 C6 -8 12 -1 12 6 A12 12 0 0 1 -12 6 C-12 -1 -6 -8 0 -17 Z", "#3f8fd0", OUT, 2)]
    d["sym_triangle"] = [poly([0, -16, 16, 13, -16, 13], "#e07b2e", OUT, 2)]
    d["sym_square"] = [rect(-13, -13, 26, 26, "#3f7fc4", OUT, 2)]
    d["sym_circle"] = [circ(0, 0, 14, "#c0453d", OUT, 2)]
    d["sym_cross"] = [poly([-5, -16, 5, -16, 5, -5, 16, -5, 16, 5, 5, 5, 5, 16, -5, 16, -5, 5, -16, 5, -16, -5, -5, -5], "#3d9a5b", OUT, 2)]
    d["sym_leaf"] = [path("M-13 13 C-15 -6 -2 -16 15 -15 C15 2 5 15 -13 13 Z", "#4f9a3f", OUT, 2), line([-13, 13, 6, -6], OUT, 1.5)]
    d["sym_bolt"] = [poly([4, -17, -11, 3, -1, 3, -5, 17, 11, -4, 1, -4], "#f0c23a", OUT, 2)]
    d["sym_ring"] = [path("M0 -15 A15 15 0 1 1 -0.01 -15 Z M0 -8 A8 8 0 1 0 0.01 -8 Z", "#8f5fc0", OUT, 2)]
    return d

# Flower heads of the flower dials: frame order bud, white, red tulip, yellow daisy, blue bell,
# then yellow daisy and red tulip again (frames 3 and 7, 4 and 6 show one flower each).
FLOWER_FRAMES = ["fl_bud", "fl_white", "fl_tulip", "fl_daisy", "fl_bell", "fl_daisy", "fl_tulip"]

def flowers():
    d = {}
    stem = [path("M0 28 C2 16 -2 8 0 0", None, "#3d7a35", 3), path("M0 18 C8 12 12 14 14 8 C6 8 2 12 0 16 Z", "#5aa04a", OUT, 1.5)]
    d["fl_bud"] = stem + [path("M0 2 C-7 -4 -5 -14 0 -18 C5 -14 7 -4 0 2 Z", "#7fb45a", OUT, 2)]
    d["fl_white"] = stem + [circ(math.cos(a) * 9, -8 + math.sin(a) * 9, 6.5, "#f6f2ea", OUT, 1.5) for a in [i * math.pi / 3 for i in range(6)]] + [circ(0, -8, 5, "#e8c040", OUT, 1.5)]
    d["fl_tulip"] = stem + [path("M-11 -16 L-5 -9 L0 -18 L5 -9 L11 -16 C13 -4 8 2 0 2 C-8 2 -13 -4 -11 -16 Z", "#d0383a", OUT, 2)]
    d["fl_daisy"] = stem + [ell(math.cos(a) * 10, -8 + math.sin(a) * 10, 5, 5, "#f4cf36", OUT, 1.5) for a in [i * math.pi / 4 for i in range(8)]] + [circ(0, -8, 5.5, "#9a5a22", OUT, 1.5)]
    d["fl_bell"] = stem + [path("M-10 -2 C-10 -14 -5 -19 0 -19 C5 -19 10 -14 10 -2 L6 -5 L3 0 L0 -4 L-3 0 L-6 -5 Z", "#4a70c8", OUT, 2)]
    return d
