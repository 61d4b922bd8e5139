# The 46 item drawings (about 56 by 56, origin at the centre) and their variants.
from lib import *
from data import target_symbols

WOOD = ("#b07a4c", "#7a4c2c")
BRASS = ("#f0d27a", "#b88a2a")
METAL = ("#d4dade", "#8a939b")

def tile(ch, col="#e9d3a2"):
    return [rect(-17, -20, 34, 40, vg(-20, 20, "#f4e2b8", "#cfae74"), OUT, 2, 5),
            text(ch, -17, -20, 34, 40, 30, "#5a3218", True)]

def key(col, bow="ring", gem=None):
    top, bot = col
    s = [path("M-6 -3 L22 -3 L22 3 L19 3 L19 11 L14 11 L14 3 L11 3 L11 9 L7 9 L7 3 L-6 3 Z", vg(-3, 11, top, bot), OUT, 2)]
    if bow == "ring":
        s.append(path("M-14 -13 A13 13 0 1 1 -14.01 13 A13 13 0 1 1 -14 -13 Z M-14 -6 A6 6 0 1 0 -13.99 6 A6 6 0 1 0 -14 -6 Z", vg(-13, 13, top, bot), OUT, 2))
    else:
        s.append(path("M-26 0 L-18 -13 L-6 -13 L-2 0 L-6 13 L-18 13 Z M-16 -5 L-10 -5 L-10 5 L-16 5 Z", vg(-13, 13, top, bot), OUT, 2))
    if gem: s.append(circ(-14 if bow == "ring" else -13, 0 if bow != "ring" else -16, 4, gem, OUT, 1.5))
    return s

def apple(col, leafc="#4f9a3f"):
    top, bot = col
    return [path("M0 -12 C8 -20 22 -14 22 0 C22 14 12 22 6 22 C3 22 2 20 0 20 C-2 20 -3 22 -6 22 C-12 22 -22 14 -22 0 C-22 -14 -8 -20 0 -12 Z",
                 {"radial": [-7, -6, 2, 0, 2, 24], "stops": [[0, top], [1, bot]]}, OUT, 2),
            path("M0 -12 C0 -18 2 -22 4 -25", None, "#5e3b25", 2.5),
            path("M2 -20 C8 -27 16 -25 17 -21 C11 -17 6 -17 2 -20 Z", leafc, OUT, 1.5),
            ell(-9, -4, 4, 6, "#ffffff", None, 1, 0.35)]

def apple_half(col, sym):
    top, bot = col
    return [path("M-22 -2 C-22 14 -12 22 0 22 C12 22 22 14 22 -2 Z", vg(-2, 22, top, bot), OUT, 2),
            ell(0, -2, 22, 9, "#f6ecc8", OUT, 2), use(sym, 0, -2, 0.42)]

def cube(top, side, front):
    return [poly([-16, -8, 0, -16, 16, -8, 0, 0], top), poly([-16, -8, 0, 0, 0, 20, -16, 12], front),
            poly([0, 0, 16, -8, 16, 12, 0, 20], side)]

TABLET = [-24, -14, -17, -21, -2, -19, 3, -22, 20, -20, 25, -12, 24, 6, 20, 10, 23, 17, 8, 21, -14, 20, -22, 16, -25, 4]
SANDSTONE = ("#dcc89c", "#9a8358")

def tablet(sx=1, sy=1, width=2.5):
    """The outline of the broken stone tablet (item 26), stretched by sx, sy."""
    return poly([v * (sx if i % 2 == 0 else sy) for i, v in enumerate(TABLET)], lin(0, -22 * sy, 0, 22 * sy, (0, SANDSTONE[0]), (1, SANDSTONE[1])), OUT, width)
TEAL = ("#5cc0b6", "#1f615c")      # the painted fruit-picker poles
PEELED = ("#ecc898", "#a8743e")    # the stick after the axe: peeled wood
BARK = ("#9a6842", "#4e2f1c")
LEAF = ("#7cc45a", "#3d7a35")

def pole(x0, y0, x1, y1, w, col, width=2):
    """A straight pole from (x0, y0) to (x1, y1), w thick, lit from above."""
    dx, dy = x1 - x0, y1 - y0
    n = math.hypot(dx, dy)
    px, py = -dy / n * w / 2, dx / n * w / 2
    top = -1 if py > 0 else 1
    g = lin(x0 - px * top, y0 - py * top, x0 + px * top, y0 + py * top, (0, col[0]), (1, col[1]))
    return poly([x0 + px, y0 + py, x1 + px, y1 + py, x1 - px, y1 - py, x0 - px, y0 - py], g, OUT, width)

def leaf(x, y, ang, ln=13, wd=6):
    a = math.radians(ang)
    c, s_ = math.cos(a), math.sin(a)
    tip = (x + c * ln, y + s_ * ln)
    l = (x + c * ln * 0.5 - s_ * wd, y + s_ * ln * 0.5 + c * wd)
    r = (x + c * ln * 0.5 + s_ * wd, y + s_ * ln * 0.5 - c * wd)
    return path("M%.1f %.1f Q%.1f %.1f %.1f %.1f Q%.1f %.1f %.1f %.1f Z" % (x, y, l[0], l[1], tip[0], tip[1], r[0], r[1], x, y),
                vg(min(y, tip[1]) - wd, max(y, tip[1]) + wd, *LEAF), OUT, 1.5)

def crook(x, y, r, up=True):
    """The brass hook at the end of a fruit-picker pole pointing along +x, curling up and back."""
    sy = -1 if up else 1
    d = "M%.1f %.1f C%.1f %.1f %.1f %.1f %.1f %.1f" % (x - 2, y, x + r * 1.4, y, x + r * 1.4, y + sy * r * 2, x + r * 0.1, y + sy * r * 2)
    return [path(d, None, OUT, 8), path(d, None, "#e8c260", 4),
            circ(x + r * 0.1, y + sy * r * 2, 3.2, "#e8c260", OUT, 1.5), rect(x - 5, y - 5.5, 6, 11, vg(y - 5.5, y + 5.5, *("#f0d27a", "#b88a2a")), OUT, 1.5, 1.5)]

def lashing(x, y, h):
    """Rope wound round a joint."""
    return [rect(x - 5, y - h / 2, 10, h, vg(y - h / 2, y + h / 2, "#e6c48a", "#a87a40"), OUT, 1.5, 2),
            line([x - 3, y - h / 2 + 1, x + 1, y + h / 2 - 1], "#7a5a30", 1.2), line([x + 1, y - h / 2 + 1, x + 5, y + h / 2 - 1], "#7a5a30", 1.2)]

HAND = ("#f6dc8a", "#b88a2a")

def clock_hand(kind, ln, a, width=2):
    """A clock hand pointing up from its pivot at the origin, ln long, its shaft 2a wide at the
    pivot: a pierced ring near the end and a point beyond it, the hour hand's ring the larger."""
    ring_y, ring_r, hole = (-0.58 * ln, 1.8 * a, 0.9 * a) if kind == "minute" else (-0.6 * ln, 2.3 * a, 1.15 * a)
    g = vg(-ln, 0.2 * ln, *HAND)
    shaft = poly([-a, 0.2 * ln, -0.7 * a, ring_y + ring_r * 0.6, 0.7 * a, ring_y + ring_r * 0.6, a, 0.2 * ln], g, OUT, width)
    tip = poly([-a, ring_y - ring_r * 0.8, 0, -ln, a, ring_y - ring_r * 0.8], g, OUT, width)
    ring = path("M%.2f %.2f A%.2f %.2f 0 1 1 %.2f %.2f A%.2f %.2f 0 1 1 %.2f %.2f Z M%.2f %.2f A%.2f %.2f 0 1 0 %.2f %.2f A%.2f %.2f 0 1 0 %.2f %.2f Z" % (
        0, ring_y - ring_r, ring_r, ring_r, 0, ring_y + ring_r, ring_r, ring_r, 0, ring_y - ring_r,
        0, ring_y - hole, hole, hole, 0, ring_y + hole, hole, hole, 0, ring_y - hole), g, OUT, width)
    return [shaft, tip, ring]

def fruit_stick(x0, x1, h=9, hook=True, ferrule=None):
    """A painted pole lying along x from x0 to x1 (origin on its axis), with its hook at x1."""
    s = [rect(x0, -h / 2, x1 - x0, h, vg(-h / 2, h / 2, *TEAL), OUT, 2, 2),
         line([x0 + 3, -h / 2 + 2.2, x1 - 3, -h / 2 + 2.2], "#b8ece4", 1.5, 0.8)]
    if ferrule is not None:
        s.append(rect(ferrule - 3, -h / 2 - 1.5, 6, h + 3, vg(-h / 2, h / 2, "#f0d27a", "#b88a2a"), OUT, 1.5, 1.5))
    if hook:
        s += crook(x1, 0, 7)
    return s

def items():
    d = {}
    # 1 rope: a coil with a loose end
    d["item_1"] = [path("M0 -22 A22 18 0 1 1 -0.01 -22 Z M0 -10 A11 8 0 1 0 0.01 -10 Z", vg(-22, 14, "#d9b27a", "#a07640"), OUT, 2),
                   path("M-14 -12 C-4 -2 4 -2 14 -12 M-20 -2 C-8 10 8 10 20 -2", None, "#8a6232", 1.5),
                   path("M16 8 C22 16 18 24 8 26", None, OUT, 6), path("M16 8 C22 16 18 24 8 26", None, "#c9a26a", 3)]
    # 2 stick: a bent branch in its bark with a side twig and leaves; 2b the trimmed pole, peeled,
    # with the stubs of its twigs; 2c the pole split into the rails of the long ladder, its
    # lower rungs fitted (the long ladder, item 16, has all five)
    d["item_2_twig_a"] = [pole(-5, 5, -15, -15, 8, BARK), leaf(-15, -15, -105, 15, 7), leaf(-15, -15, -170, 13, 6)]
    d["item_2_twig_b"] = [pole(7, -6, 20, 3, 7, BARK), leaf(20, 3, 45, 12, 5.5)]
    d["item_2_limb"] = [path("M-28 18 C-15 10 -5 0 7 -10 C13 -15 18 -19 23 -24 L28 -16 C22 -11 17 -6 12 -1 C1 9 -9 18 -21 28 Z", lin(-22, 12, -17, 18, (0, BARK[0]), (1, BARK[1])), OUT, 2),
                        path("M-17 15 C-11 10 -7 7 -3 3", None, "#3a2416", 1.8), ell(3, -2, 3, 2, "#3a2416", None),
                        leaf(26, -20, -55, 14, 6.5), leaf(26, -20, 15, 12, 6)]
    d["item_2"] = [use("item_2_twig_a"), use("item_2_twig_b"), use("item_2_limb")]
    d["item_2b"] = [pole(-24, 24, 22, -22, 10, PEELED),
                    ell(-7, 7, 3, 2.4, "#c89050", OUT, 1.2), ell(8, -8, 3, 2.4, "#c89050", OUT, 1.2),
                    circ(22, -22, 5, "#f6dcb0", OUT, 1.5), circ(22, -22, 2.2, None, "#c89050", 1)]
    rails = lambda: [rect(-13, -28, 6, 56, lin(-13, 0, -7, 0, (0, PEELED[0]), (1, PEELED[1])), OUT, 2, 1.5),
                     rect(7, -28, 6, 56, lin(7, 0, 13, 0, (0, PEELED[0]), (1, PEELED[1])), OUT, 2, 1.5)]
    rung = lambda y: [rect(-8, y - 2.5, 16, 5, vg(y - 2.5, y + 2.5, "#d8a870", "#9a6a3e"), OUT, 1.5), line([-13, y - 3, -7, y + 3], "#7a5a30", 2), line([7, y - 3, 13, y + 3], "#7a5a30", 2)]
    RUNGS = (-20, -10, 0, 10, 20)
    d["item_2c"] = rails() + sum([rung(y) for y in RUNGS[2:]], []) + \
                   [rect(-6, y - 2, 12, 4, None, "#a8743e", 1.5, 1, 0.8) for y in RUNGS[:2]]
    d["item_16"] = rails() + sum([rung(y) for y in RUNGS], [])
    # 3 shovel
    d["item_3"] = [path("M-3 -28 L3 -28 L3 6 L-3 6 Z", vg(-28, 6, *WOOD), OUT, 2),
                   rect(-9, -30, 18, 6, "#7a4c2c", OUT, 2, 3),
                   path("M-14 4 L14 4 L12 20 C8 28 -8 28 -12 20 Z", vg(4, 28, *METAL), OUT, 2)]
    # 4 hammer
    d["item_4"] = [path("M-3 -10 L3 -10 L5 28 L-5 28 Z", vg(-10, 28, *WOOD), OUT, 2),
                   path("M-22 -22 L16 -22 L22 -18 L22 -6 L16 -2 L-22 -2 Z", vg(-22, -2, *METAL), OUT, 2)]
    # 5 bucket
    d["item_5"] = [path("M-22 -14 C-22 -36 22 -36 22 -14", None, OUT, 2.5),
                   path("M-20 -12 L20 -12 L15 24 L-15 24 Z", vg(-12, 24, "#c4cbd1", "#7d868e"), OUT, 2),
                   ell(0, -12, 20, 5, "#5b636a", OUT, 2),
                   line([-18, 2, 18, 2], OUT, 1.5), line([-16, 16, 16, 16], OUT, 1.5)]
    # 6 hook
    d["item_6"] = [path("M0 -26 A6 6 0 1 1 -0.01 -26 Z M0 -22 A2.5 2.5 0 1 0 0.01 -22 Z", "#9aa3ab", OUT, 1.5),
                   path("M0 -14 L0 10 C0 26 -20 26 -20 10 L-20 6", None, OUT, 7),
                   path("M0 -14 L0 10 C0 26 -20 26 -20 10 L-20 6", None, "#b8c0c6", 4),
                   poly([-24, 8, -20, -2, -16, 8], "#b8c0c6", OUT, 1.5)]
    # 7 stone: a round grey field stone with a crack and a few specks
    d["item_7"] = [path("M-21 10 C-25 -4 -16 -18 -2 -19 C14 -20 24 -9 23 4 C22 16 10 21 -3 21 C-13 21 -19 17 -21 10 Z",
                        {"radial": [-7, -9, 2, -2, -2, 28], "stops": [[0, "#c9d0d6"], [1, "#5c656d"]]}, OUT, 2.5),
                   path("M-12 -9 C-6 -14 2 -15 8 -12", None, "#eef2f4", 2.5, 0.8),
                   path("M6 -1 L11 5 L9 10 L14 16", None, "#3a4046", 1.8),
                   circ(-11, 8, 1.6, "#4a5258", None), circ(-4, 13, 1.2, "#4a5258", None), circ(15, -4, 1.3, "#4a5258", None)]
    # 8 keybox: a small iron box with a padlock; 8b opened with the key inside
    d["item_8"] = [rect(-22, -14, 44, 32, vg(-14, 18, "#8d969e", "#5d656c"), OUT, 2, 4),
                   rect(-22, -20, 44, 10, vg(-20, -10, "#a6aeb5", "#737b82"), OUT, 2, 3),
                   path("M-5 -2 A5 5 0 0 1 5 -2 L5 2 L-5 2 Z", None, OUT, 2),
                   rect(-8, 0, 16, 12, vg(0, 12, *BRASS), OUT, 2, 2), circ(0, 6, 2, OUT, None)]
    d["item_8b"] = [rect(-22, -6, 44, 26, vg(-6, 20, "#8d969e", "#5d656c"), OUT, 2, 4),
                    path("M-22 -6 L-18 -28 L26 -28 L22 -6 Z", vg(-28, -6, "#a6aeb5", "#737b82"), OUT, 2),
                    rect(-18, -4, 36, 8, "#3b3f44", OUT, 1.5), use("item_10", 0, 0, 0.55)]
    # 9 axe
    d["item_9"] = [path("M-3 -24 L3 -24 L5 28 L-5 28 Z", vg(-24, 28, *WOOD), OUT, 2),
                   path("M1 -22 L14 -28 C24 -20 24 0 14 8 L1 0 Z", vg(-28, 8, *METAL), OUT, 2), line([14, -26, 14, 6], "#eef2f4", 1.5)]
    d["item_10"] = key(BRASS)
    d["item_11"] = key(("#e4eaee", "#8c969e"), "square")
    # 12 pyramid, 13 square (cube), 18 cone, 34 circle (ball): the shape pieces
    d["item_12"] = [poly([0, -24, 22, 18, 0, 24], "#c8781e"), poly([0, -24, 0, 24, -22, 18], "#f0a43a")]
    d["item_13"] = cube("#8fc0f0", "#2f64a8", "#4b86cc")
    d["item_13"] = [poly([-20, -10, 0, -20, 20, -10, 0, 0], "#8fc0f0"), poly([-20, -10, 0, 0, 0, 24, -20, 14], "#4b86cc"),
                    poly([0, 0, 20, -10, 20, 14, 0, 24], "#2f64a8")]
    d["item_18"] = [path("M0 -24 L20 14 A20 8 0 0 1 -20 14 Z", lin(-20, 0, 20, 0, (0, "#7cc46a"), (1, "#2f7a3a")), OUT, 2)]
    d["item_34"] = [circ(0, 0, 21, {"radial": [-7, -8, 2, 0, 0, 22], "stops": [[0, "#f08a8a"], [1, "#a02a2a"]]}, OUT, 2),
                    path("M-21 0 C-12 7 12 7 21 0", None, "#6e1a1a", 2), ell(-8, -9, 6, 4, "#ffffff", None, 1, 0.6)]
    # 14 knife
    d["item_14"] = [path("M-24 10 L8 -10 C18 -16 26 -18 26 -18 C22 -10 14 -2 4 4 Z", vg(-18, 10, *METAL), OUT, 2),
                    path("M-26 12 L-12 4 L-6 12 L-20 20 Z", vg(4, 20, "#3d2a1e", "#1e140e"), OUT, 2)]
    # 15 ladder: a short, wide step ladder of dark wood, its back leg behind, splayed feet
    # (16, the long straight ladder made from the stick, is drawn with the stick above)
    d["item_15"] = [pole(-2, -22, 22, 24, 5, ("#7a4c2c", "#4e2f1c")),
                    pole(-10, -20, -20, 25, 7, WOOD), pole(10, -20, 20, 25, 7, WOOD)] + \
                   [rect(-16 + (y + 20) / 10, y - 3, 32 - (y + 20) / 5, 6, vg(y - 3, y + 3, "#c8946a", "#8a5a30"), OUT, 1.5, 1) for y in (-7, 7)] + \
                   [rect(-14, -27, 28, 8, vg(-27, -19, "#c8946a", "#7a4c2c"), OUT, 2, 2)]
    # 17 binoculars
    d["item_17"] = [rect(-22, -14, 18, 32, vg(-14, 18, "#4a4f55", "#23272b"), OUT, 2, 6), rect(4, -14, 18, 32, vg(-14, 18, "#4a4f55", "#23272b"), OUT, 2, 6),
                    rect(-6, -6, 12, 10, "#6a7078", OUT, 2, 2), ell(-13, 16, 8, 4, "#8fd0e8", OUT, 1.5), ell(13, 16, 8, 4, "#8fd0e8", OUT, 1.5),
                    rect(-20, -20, 14, 8, "#2b2f33", OUT, 2, 2), rect(6, -20, 14, 8, "#2b2f33", OUT, 2, 2)]
    # 19 book (closed); 19b open
    d["item_19"] = [path("M-18 -24 L20 -24 L20 22 L-18 22 Z", vg(-24, 22, "#c2453a", "#7e2620"), OUT, 2),
                    rect(-18, 18, 38, 6, "#f3e8cc", OUT, 2), line([-12, -24, -12, 18], "#5a1a14", 2),
                    rect(-4, -14, 18, 8, "#e8c86a", OUT, 1.5)]
    d["item_19b"] = [path("M0 -16 C-10 -20 -20 -20 -26 -16 L-26 20 C-20 16 -10 16 0 20 Z", "#f6ecd2", OUT, 2),
                     path("M0 -16 C10 -20 20 -20 26 -16 L26 20 C20 16 10 16 0 20 Z", "#f6ecd2", OUT, 2),
                     line([-20, -8, -6, -8], "#a08060", 1.5), line([-20, 0, -6, 0], "#a08060", 1.5), line([6, -8, 20, -8], "#a08060", 1.5), line([6, 0, 20, 0], "#a08060", 1.5)]
    # 20 pencil
    d["item_20"] = [path("M-20 24 L-24 28 L-18 14 Z", "#2b2118", OUT, 1), path("M-18 14 L14 -18 L22 -10 L-10 22 Z", vg(-18, 22, "#f4cf3a", "#d09a1a"), OUT, 2),
                    path("M-18 14 L-10 22 L-24 28 Z", "#f1d6a8", OUT, 2), path("M14 -18 L18 -22 L26 -14 L22 -10 Z", "#e27a8a", OUT, 2)]
    # 21 jug
    d["item_21"] = [path("M14 -10 C26 -10 26 12 12 12", None, OUT, 6), path("M14 -10 C26 -10 26 12 12 12", None, "#5d9fd6", 3),
                    path("M-10 -22 L10 -22 L12 -14 C20 -4 20 14 14 22 L-14 22 C-20 14 -20 -4 -12 -14 L-16 -22 Z", vg(-22, 22, "#8ec4ee", "#3a78b8"), OUT, 2),
                    ell(0, -22, 11, 3, "#2d5c8c", OUT, 1.5)]
    # 22-24, 30, 33 number pieces
    d["item_22"] = tile("7"); d["item_23"] = tile("9"); d["item_24"] = tile("5"); d["item_30"] = tile("2"); d["item_33"] = tile("1")
    # 25 white paper
    d["item_25"] = [path("M-18 -24 L10 -24 L20 -14 L20 24 L-18 24 Z", "#fbfbf6", OUT, 2), path("M10 -24 L10 -14 L20 -14 Z", "#dcdcd2", OUT, 1.5)]
    # 26 stone tablet: a broken slab of warm sandstone with chipped corners, a crack and the worn
    # grooves of its carving; 26b white paper laid on; 26c rubbed, the symbols show
    d["item_26"] = [tablet(),
                    path("M-19 -12 L-6 -15 M4 -15 L18 -13", None, "#fff4d8", 2, 0.7),
                    path("M12 -17 L8 -9 L13 -3 L9 4", None, "#5e4e34", 1.6),
                    path("M-15 -2 C-12 -7 -8 -7 -6 -2 M-2 2 C0 -4 5 -4 7 2 M-16 8 L-5 8 M2 9 C4 12 8 12 10 9", None, "#7a6848", 2, 0.75)]
    d["item_26b"] = d["item_26"] + [path("M-18 -14 L14 -16 L18 -12 L17 15 L-17 16 Z", "#fbfbf6", OUT, 1.5)]
    d["item_26c"] = d["item_26b"] + \
                    [use(g, -12.6 + 8.4 * i, 0, 0.27) for i, g in enumerate(target_symbols("Symbol113_752"))]
    # 27 lid
    d["item_27"] = [ell(0, 6, 26, 10, vg(-4, 16, "#c9a23f", "#8a6a1e"), OUT, 2), path("M-22 4 C-22 -14 22 -14 22 4 Z", vg(-14, 4, "#e6c260", "#b08a2a"), OUT, 2),
                    rect(-5, -20, 10, 8, "#8a6a1e", OUT, 2, 3)]
    # 28 paper with the number table; 28b with the second paper laid on
    d["item_28"] = [rect(-22, -24, 44, 48, "#f2e3bf", OUT, 2, 3)] + [line([-16, -12 + 10 * i, 16, -12 + 10 * i], "#a0805a", 1.5) for i in range(4)]
    d["item_28b"] = d["item_28"] + [rect(-18, -20, 40, 46, "#cfe6f2", OUT, 1.5, 3, 0.85), text("A?", -18, -10, 40, 20, 14, "#2f4f8a", True)]
    # 29 black paper
    d["item_29"] = [path("M-18 -24 L20 -24 L20 24 L-14 24 L-18 18 Z", vg(-24, 24, "#3a3a40", "#141418"), OUT, 2), path("M-18 18 L-14 18 L-14 24 Z", "#55555c", OUT, 1)]
    # 31 second paper: a blue tracing sheet with letters
    d["item_31"] = [rect(-20, -24, 40, 48, "#cfe6f2", OUT, 2, 3), text("A", -14, -18, 14, 14, 12, "#2f4f8a", True), text("I", 0, -4, 14, 14, 12, "#2f4f8a", True), text("E", -10, 8, 14, 14, 12, "#2f4f8a", True)]
    # 32 clock hands: the hour and minute hands with their spade tips, crossed on their hub
    d["hand_item_minute"] = clock_hand("minute", 42, 4) + [circ(0, 8.4, 4, vg(4, 12, *HAND), OUT, 2)]
    d["hand_item_hour"] = clock_hand("hour", 32, 4.4)
    d["item_32"] = [use("hand_item_hour", 2, 12, 1, 1, -60), use("hand_item_minute", 2, 12, 1, 1, 35),
                    circ(2, 12, 6.5, vg(6, 19, "#5a5050", "#2d2a2a"), OUT, 2), circ(2, 12, 2.4, "#f0d27a", None)]
    # 35 number paper (the slots nu1..nu5 are separate children on the icon)
    d["item_35base"] = [rect(-27, -14, 54, 28, "#f2e3bf", OUT, 2, 3)] + [rect(-25 + 10.4 * i, -7, 8.4, 14, "#e2cfa2", "#a08060", 1) for i in range(5)]
    for i, ch in enumerate("79512"):
        d["item_35n%d" % (i + 1)] = [rect(-4.7, -7.5, 9.4, 15, "#f4e2b8", OUT, 1.2, 1.5), text(ch, -4.7, -7.5, 9.4, 15, 11, "#5a3218", True)]
    d["item_35"] = d["item_35base"] + [use("item_35n%d" % (i + 1), -20.8 + 10.4 * i, 0) for i in range(5)]
    # 36 card
    d["item_36"] = [rect(-17, -24, 34, 48, "#fdfaf2", OUT, 2, 4), rect(-13, -20, 26, 40, None, "#c8393b", 1, 2),
                    use("sym_club", -6, -10, 0.28), use("sym_diamond", 6, -10, 0.28), use("sym_heart", -6, 10, 0.28), use("sym_spade", 6, 10, 0.28)]
    # 37 round1: a clock dial without hands
    d["item_37"] = [circ(0, 0, 24, vg(-24, 24, "#fbf6e6", "#e0d2ac"), OUT, 2)] + \
                   [line([math.sin(math.radians(a)) * 18, -math.cos(math.radians(a)) * 18, math.sin(math.radians(a)) * 22, -math.cos(math.radians(a)) * 22], OUT, 2) for a in range(0, 360, 30)]
    # 38 lock piece: a padlock
    d["item_38"] = [path("M-12 -4 L-12 -12 A12 12 0 0 1 12 -12 L12 -4", None, OUT, 7), path("M-12 -4 L-12 -12 A12 12 0 0 1 12 -12 L12 -4", None, "#b8c0c6", 3.5),
                    rect(-18, -6, 36, 28, vg(-6, 22, *BRASS), OUT, 2, 4), circ(0, 5, 3.5, OUT, None), rect(-1.5, 6, 3, 8, OUT, None)]
    # 39 fruit stick: a short painted pole standing up, its brass hook curled to the left (the
    # badge has the top right); 40 the two halves joined end to end, lying flat (fs1 the plain
    # half, fs2 the half with the hook); 41 the long stick: both halves tied with rope, across
    # the whole square
    d["item_39"] = [use("fruitstick_short", 3, 0, 1, 1, -90)]
    d["fruitstick_short"] = fruit_stick(-27, 12, 10, True, -21)
    d["item_40s1"] = fruit_stick(-28, 0, 10, False, -2)
    d["item_40s2"] = fruit_stick(0, 15, 10, True)
    d["item_40base"] = [rect(-28, -5, 43, 10, "#00000033", "#f4e6c8", 1.5, 2, 0.6), path("M15 0 C25 0 25 -14 16 -14", None, "#f4e6c8", 1.5, 0.6)]
    d["item_40"] = d["item_40s1"] + d["item_40s2"]
    d["item_40tied"] = d["item_40"] + lashing(0, 0, 15)
    d["longstick_flat"] = fruit_stick(-36, 24, 9, True) + lashing(-6, 0, 14)
    d["item_41"] = [use("longstick_flat", 2, 2, 1, 1, -45)]
    d["item_42"] = apple(("#f07a6a", "#a82424"))
    d["item_43"] = apple(("#c8ec7a", "#5e9a2a"))
    # 44 apple set: a plate; the apples ra1..ra4 are children on the icon
    d["item_44base"] = [ell(0, 8, 27, 12, vg(-4, 20, "#f4f4f0", "#c8c8c0"), OUT, 2), ell(0, 6, 18, 7, "#e6e6de", "#b0b0a8", 1)]
    d["item_44cut"] = [line([-24, -16, 24, 14], "#ffffff", 3, 0.9), line([-24, -16, 24, 14], "#8a939b", 1.2)]
    d["item_44"] = d["item_44base"] + [use("item_42", -14, -2, 0.42), use("item_42", -4, -6, 0.42), use("item_43", 6, -6, 0.42), use("item_43", 16, -2, 0.42)]
    d["item_45"] = key(("#f4d870", "#c09020"), "ring", "#c83a3a") + [circ(-14, 0, 3, "#c83a3a", OUT, 1.5)]
    # 46 turner: a crank handle
    d["item_46"] = [path("M-20 -18 L8 -18 L8 -12 L-14 -12 L-14 16 L-20 16 Z", vg(-18, 16, *METAL), OUT, 2),
                    rect(2, -24, 12, 18, vg(-24, -6, "#6a7078", "#3c4248"), OUT, 2, 2), path("M-26 14 L-8 14 L-8 26 L-26 26 Z", vg(14, 26, *WOOD), OUT, 2),
                    rect(14, -20, 12, 10, "#8a939b", OUT, 2)]
    # every item sits on a clear 56 by 56 pad: easy to touch, and one size for the drop test
    for n in range(1, 47):
        d["item_%d" % n] = [tap(-28, -28, 56, 56)] + d["item_%d" % n]
    return d
