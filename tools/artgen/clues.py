# Clue pictures, each derived from the puzzle data in data.py.
from lib import *
from data import *

def sym(name, x, y, s=1.0, color=OUT):
    # a dial symbol: a drawing, or "txt:..." drawn as bold text
    if name.startswith("txt:"):
        v = name[4:]
        size = 34 if len(v) < 3 else 26
        return [text(v, x - 30 * s, y - 20 * s, 60 * s, 40 * s, size * s, color, True)]
    return [use(name, x, y, s)]

def sym_place(name, x=0, y=0, s=1.0, color=OUT, f=None, t=None, keys=None):
    """A dial symbol as a placement of its own (a drawing, or a text field), so that the clue
    pictures and the dials can be compared symbol by symbol."""
    if name.startswith("txt:"):
        v = name[4:]
        size = (34 if len(v) < 3 else 26) * s
        return P(textv={"value": v, "size": R(size), "bold": True, "color": color, "align": "center",
                        "x": R(-30.0 * s), "y": R(-20.0 * s), "w": R(60.0 * s), "h": R(40.0 * s)}, x=x, y=y, f=f, t=t, keys=keys)
    return P(draw=name, x=x, y=y, s=s, f=f, t=t, keys=keys)

def clue_drawings():
    d = {}
    # light puzzle: five lit lamps, each over its digit (inside door 11)
    digits = target_symbols("Symbol224_767")
    s = [rect(-120, -90, 240, 180, vg(-90, 90, "#2a2f3e", "#151924"), OUT, 2, 10)]
    for i, g in enumerate(digits):
        x = -88 + 44 * i
        s += [circ(x, -38, 22, "#fff2a0", None, 1, 0.25), circ(x, -40, 14, rad(x, -40, 14, "#fffbe0", "#f2cc3a"), OUT, 2),
              rect(x - 6, -28, 12, 8, "#9aa3ab", OUT, 1.5, 2)]
        s += sym(g, x, 30, 0.9, "#f6e7a8")
    d["clue_light"] = s
    # path keypad: the grid with the path drawn through it (inside door 12)
    st = 40
    s = [rect(-112, -112, 224, 224, vg(-112, 112, "#f4ecd8", "#dccfae"), OUT, 2, 8)]
    for c in range(1, 25):
        col, row = path_cell_pos(c)
        s.append(rect(-96 + col * st, -96 + row * st, 32, 32, "#e8dcc0", "#a08a6a", 1.5, 4))
    pts = []
    for c in PATH_ORDER:
        col, row = path_cell_pos(c)
        pts += [-80 + col * st, -80 + row * st]
    s.append(line(pts, "#b8433a", 6))
    # an arrowhead halfway along every step, pointing the way the presses go
    for k in range(len(PATH_ORDER) - 1):
        (ax, ay), (bx, by) = [(-80 + path_cell_pos(c)[0] * st, -80 + path_cell_pos(c)[1] * st) for c in PATH_ORDER[k:k + 2]]
        ux, uy = (bx - ax) / st, (by - ay) / st
        mx, my = (ax + bx) / 2 + ux * 4, (ay + by) / 2 + uy * 4
        s.append(poly([mx + ux * 7, my + uy * 7, mx - ux * 5 - uy * 7, my - uy * 5 + ux * 7, mx - ux * 5 + uy * 7, my - uy * 5 - ux * 7],
                      "#fff4dc", "#7a2e26", 1.5))
    d["clue_path_base"] = s
    # the first press: a green disc with 1; the last: a dark square with its number
    c0 = path_cell_pos(PATH_ORDER[0]); c1 = path_cell_pos(PATH_ORDER[-1])
    x0, y0, x1, y1 = -80 + c0[0] * st, -80 + c0[1] * st, -80 + c1[0] * st, -80 + c1[1] * st
    d["clue_path_marks"] = [circ(x0, y0, 17, "#2f8f5a", OUT, 2.5), text("1", x0 - 15, y0 - 13, 30, 26, 22, "#ffffff", True),
                            rect(x1 - 17, y1 - 17, 34, 34, "#5a2a6a", OUT, 2.5, 5), text(str(len(PATH_ORDER)), x1 - 16, y1 - 12, 32, 24, 19, "#ffffff", True)]
    d["clue_path"] = [use("clue_path_base")] + [use("pathclue_step", -80 + path_cell_pos(c)[0] * st, -80 + path_cell_pos(c)[1] * st) for c in PATH_ORDER] + \
                     [use("clue_path_marks")]
    d["pathclue_step"] = [circ(0, 0, 4, "#7a2e26", None)]
    # mat: the rug in its right colour order
    s = [rect(-190, -70, 380, 140, "#6a4a3a", OUT, 2, 10)]
    for k in range(8):
        s.append(rect(-176 + 44 * k, -56, 40, 112, MAT_COLOURS[k], OUT, 2, 4))
        s.append(circ(-156 + 44 * k, 0, 6, "#fff8e8", OUT, 1.5))
    s += [line([-190 + 12 * i, 72, -186 + 12 * i, 84], "#c8a878", 2) for i in range(32)]
    d["clue_mat"] = s
    # apple halves: the symbols of the apple dial, apple by apple (ra1..ra4)
    return d

def clock_face(r=80):
    s = [circ(0, 0, r, vg(-r, r, "#fffaf0", "#e8dcc0"), OUT, 3), circ(0, 0, r - 8, None, "#c9a23f", 2)]
    for h in range(12):
        a = math.radians(h * 30)
        inner = r - 18 if h % 3 == 0 else r - 14
        s.append(line([math.sin(a) * inner, -math.cos(a) * inner, math.sin(a) * (r - 9), -math.cos(a) * (r - 9)], OUT, 3 if h % 3 == 0 else 2))
    for h, v in ((12, "12"), (3, "3"), (6, "6"), (9, "9")):
        a = math.radians(h * 30)
        s.append(text(v, math.sin(a) * (r - 32) - 14, -math.cos(a) * (r - 32) - 12, 28, 24, 18, OUT, True))
    return s

def hand(kind, r):
    # a hand pointing up (12 o'clock), pivot at the origin; the same hands as the item (32)
    from items import clock_hand
    if kind == "r1":
        return clock_hand("hour", r * 0.6, 5.5)
    return clock_hand("minute", r * 0.88, 4.5)

def clue_classes():
    """Clue pictures whose symbols are placements of their own, in reading order, so a test
    can read them back and compare them with the dials' targets."""
    d, c = {}, {}
    # path keypad: the path as a line, and a step mark on each cell in the order of the presses
    steps = []
    for c_ in PATH_ORDER:
        col, row = path_cell_pos(c_)
        steps.append(P(draw="pathclue_step", x=-80 + col * 40, y=-80 + row * 40))
    c["PathCluePicture"] = C(1, None, [[P(draw="clue_path_base")], steps, [P(draw="clue_path_marks")]])
    # grid keypad: a child's drawing of the keypad, each cell where the keypad has it, the
    # eight right cells starred
    d["gridclue_plate"] = [rect(-162, -146, 324, 228, "#fdf8ec", OUT, 2, 6), path("M-162 -146 L-142 -146 L-162 -126 Z", "#e8dfc8", OUT, 1)]
    d["gridclue_off"] = [rect(-20, -20, 40, 40, "none", "#5a4a8a", 2.5, 3)]
    d["gridclue_on"] = [rect(-20, -20, 40, 40, "#f2b83a", "#5a4a8a", 2.5, 3), poly(star_pts(0, 0, 11, 5), "#d8433a", "#7a2e26", 1.5)]
    cells = []
    for n in range(1, 25):
        x, y = grid_cell_xy(n)
        cells.append(P(draw="gridclue_on" if n in GRID_RIGHT else "gridclue_off", x=x, y=y))
    c["GridCluePicture"] = C(1, None, [[P(draw="gridclue_plate")], cells])
    digits = target_symbols("Symbol224_767")
    plate = [rect(-120, -90, 240, 180, vg(-90, 90, "#2a2f3e", "#151924"), OUT, 2, 10)]
    for i in range(5):
        x = -88 + 44 * i
        plate += [circ(x, -38, 22, "#fff2a0", None, 1, 0.25), circ(x, -40, 14, rad(x, -40, 14, "#fffbe0", "#f2cc3a"), OUT, 2),
                  rect(x - 6, -28, 12, 8, "#9aa3ab", OUT, 1.5, 2)]
    d["clue_light_plate"] = plate
    c["LightCluePicture"] = C(1, None, [[P(draw="clue_light_plate")], [sym_place(g, -88 + 44 * i, 30, 0.9, "#f6e7a8") for i, g in enumerate(digits)]])
    d["clue_card_plate"] = [rect(-150, -100, 300, 200, "#fdfaf2", OUT, 3, 14), rect(-138, -88, 276, 176, None, "#c8393b", 2, 10)] + \
                           [text(str(i + 1), -99 + 66 * i - 12, 40, 24, 24, 18, "#8a7a6a", True) for i in range(4)]
    c["Symbol88_202"] = C(1, None, [[P(draw="clue_card_plate")], [sym_place(g, -99 + 66 * i, -6, 1.5) for i, g in enumerate(target_symbols("Symbol101_764"))]])
    d["rubbing_hatch"] = [rect(-135, -40, 270, 80, "#8a8a90", None, 1, 0, 0.35)]
    c["RubbingSymbols"] = C(1, None, [[P(draw="rubbing_hatch")], [sym_place(g, -105 + 70 * i, 0, 1.3, "#3a3a40") for i, g in enumerate(target_symbols("Symbol113_752"))]])
    fl = [rect(-170, -90, 340, 180, vg(-90, 90, "#fbf4e0", "#e8d8b0"), OUT, 2, 8)]
    fl += [path("M%d 30 L%d 30 L%d 62 L%d 62 Z" % (x - 20, x + 20, x + 15, x - 15), vg(30, 62, "#d08a5a", "#9a5a30"), OUT, 2) for x in [-128 + 64 * i for i in range(5)]]
    d["clue_flowers_plate"] = fl
    c["FlowerCluePicture"] = C(1, None, [[P(draw="clue_flowers_plate")], [sym_place(f, -128 + 64 * i, -10, 1.6) for i, f in enumerate(flower_symbols())]])
    pages = [path("M0 -100 C-50 -116 -110 -116 -150 -100 L-150 100 C-110 86 -50 86 0 100 Z", "#f8f0da", OUT, 2),
             path("M0 -100 C50 -116 110 -116 150 -100 L150 100 C110 86 50 86 0 100 Z", "#f8f0da", OUT, 2), line([0, -100, 0, 100], "#c8b890", 2)]
    book = target_symbols("Symbol82_741")
    pages += [text(str(i + 1) + ".", -75 + 150 * (i % 2) - 62, -45 + 80 * (i // 2) - 12, 24, 24, 16, "#8a7a6a") for i in range(len(book))]
    d["clue_book_pages"] = pages
    c["BookPages"] = C(1, None, [[P(draw="clue_book_pages")], [sym_place(r, -75 + 150 * (i % 2), -45 + 80 * (i // 2), 1.3, "#5a2a6a") for i, r in enumerate(book)]])
    bsyms = target_symbols("Symbol236_774")
    far = [rect(-200, -140, 400, 280, vg(-140, 140, "#bfe0f2", "#e8f4f8"), None), rect(-150, -40, 300, 160, "#9a948a", OUT, 2)]
    for i in range(5):
        far += [line([-120 + 60 * i, -30, -120 + 60 * i, -100], OUT, 3), rect(-120 + 60 * i, -100, 46, 40, "#fdfaf2", OUT, 2, 3),
                text(str(i + 1), -132 + 60 * i, -10, 24, 24, 18, OUT, True)]
    d["binocular_far_plate"] = far
    c["BinocularFlags"] = C(1, None, [[P(draw="binocular_far_plate")], [sym_place(s, -97 + 60 * i, -80, 0.85) for i, s in enumerate(bsyms)]])
    return d, c
