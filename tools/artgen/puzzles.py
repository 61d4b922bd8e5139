# Dial puzzles, the flower-and-mat puzzle, the tile wheel, the keypads, the clock and the spots.
from lib import *
from data import *
from clues import sym, sym_place, clock_face, hand

DIAL_PLATE = [rect(-28, -34, 56, 68, vg(-34, 34, "#fbf3de", "#d8c7a0"), OUT, 2.5, 8),
              line([-20, -26, 20, -26], "#b8a078", 1.5), line([-20, 26, 20, 26], "#b8a078", 1.5)]

def face_scale(symname):
    return 0.9 if symname.startswith("txt:") else 1.0

def dial_face(kind, i, symname):
    return DIAL_PLATE + sym(symname, 0, 0, face_scale(symname))

def face_name(kind, sname):
    return "face_%s_%s" % (kind, sname.replace("txt:", "").replace("sym_", "").replace("fl_", ""))

def dial_classes():
    d, c = {"dial_plate": DIAL_PLATE}, {}
    for kind, (syms, frames) in DIAL_KINDS.items():
        places = []
        for f in range(1, frames + 1):
            sname = syms[(f - 1) % len(syms)]
            places.append(sym_place(sname, 0, 0, face_scale(sname), f=f, t=f))
        c[kind] = C(frames, None, [[P(draw="dial_plate")], places])
    return d, c

# the emblem on each casing names the clue it wants: a card, the stone, the papers, an apple,
# a lamp, the binoculars, the book
EMBLEM = {"Symbol101_764": "item_36", "Symbol113_752": "item_26", "Symbol144_756": "item_28", "Symbol156_784": "item_42",
          "Symbol224_767": "emblem_lamp", "Symbol236_774": "item_17", "Symbol82_741": "item_19"}

def casing(cls, n, theme, w=None):
    top, bot = theme
    w = w or n * 72 + 44
    return w, [rect(-w / 2 - 6, -150, w + 12, 290, vg(-150, 140, top, bot), OUT, 3, 14),
               rect(-w / 2 + 4, -142, w - 8, 274, None, "#ffffff33", 2, 10),
               rect(-w / 2 + 10, -110, w - 20, 100, "#1e1812", OUT, 2, 8),
               rect(-60, 10, 120, 110, "#241a12", OUT, 2, 8),
               circ(0, -128, 19, "#f6ecd2", OUT, 2), use(EMBLEM[cls], 0, -128, 0.55)] + \
              [poly([x - 7, -6, x + 7, -6, x, 2], "#f6ecd2", OUT, 1.5) for x in [-(n - 1) * 36 + 72 * i for i in range(n)]]

def lid_drawing(theme):
    top, bot = theme
    return [rect(-60, 10, 120, 110, vg(10, 120, top, bot), OUT, 2.5, 8), rect(-44, 22, 88, 86, None, "#00000055", 2, 6),
            circ(0, 65, 9, vg(56, 74, "#f0d27a", "#b88a2a"), OUT, 2)]

def dial_puzzles():
    d, c, looks = {}, {}, {}
    d["emblem_lamp"] = [circ(0, -6, 16, rad(0, -6, 16, "#fffbe0", "#f2cc3a"), OUT, 2), rect(-8, 8, 16, 12, "#9aa3ab", OUT, 2, 2)]
    for cls, (kind, targets, frames, (child, drawing), theme) in DIAL_PUZZLES.items():
        n = len(targets)
        w, body = casing(cls, n, theme)
        d["body_" + cls] = body
        d["lid_" + cls] = lid_drawing(theme)
        xs = [-(n - 1) * 36 + 72 * i for i in range(n)]
        for sname in [DIAL_KINDS[kind][0][0]] + [DIAL_KINDS[kind][0][(t[0] - 1) % len(DIAL_KINDS[kind][0])] for t in targets]:
            d[face_name(kind, sname)] = dial_face(kind, 0, sname)
        solved = [use(face_name(kind, DIAL_KINDS[kind][0][(t[0] - 1) % len(DIAL_KINDS[kind][0])]), xs[i], -60) for i, t in enumerate(targets)]
        first = [use(face_name(kind, DIAL_KINDS[kind][0][0]), x, -60) for x in xs]
        d["look_%s_a1" % cls] = [use("body_" + cls)] + first + [use("lid_" + cls)]
        d["look_%s_a3" % cls] = [use("body_" + cls)] + solved + [use("lid_" + cls, 0, 118, 1, 0.08)]
        unlock = frames - 1
        layers = [[P(draw="body_" + cls, t=frames - 1), P(draw="look_%s_a3" % cls, f=frames)],
                  [P(cls=kind, name="d%d" % (i + 1), x=xs[i], y=-60, t=frames - 1) for i in range(n)],
                  [P(draw=drawing, name=child, f=frames, y=68, s=1.4)],
                  [P(draw="lid_" + cls, t=1),
                   P(draw="lid_" + cls, f=2, t=frames - 1, keys=[K(2, True), K(unlock, y=108, sy=0.08)])]]
        c[cls] = C(frames, {"a2": 2, "a3": frames}, layers)
        looks[cls] = {"a1": "look_%s_a1" % cls, "a3": "look_%s_a3" % cls, "item": (child, drawing, (0, 68), 1.4)}
    return d, c, looks

def flower_mat():
    d, c = {}, {}
    cls = "xcgcgxcgSymbol70_731"
    # frame 1: five pots, each with a flower dial
    xs = [-150 + 75 * i for i in range(5)]
    d["flowerbox_body"] = [rect(-200, -120, 400, 250, vg(-120, 130, "#8fae7a", "#56744a"), OUT, 3, 14)] + \
                          [path("M%d 40 L%d 40 L%d 84 L%d 84 Z" % (x - 26, x + 26, x + 20, x - 20), vg(40, 84, "#d08a5a", "#9a5a30"), OUT, 2) for x in xs]
    # the swap board: eight positions in a row, on the flower board's own footprint (400 wide),
    # so that the row stands where the dials stood, in the room as in the close-up
    px = [-168 + 48 * k for k in range(8)]
    d["mat_board"] = [rect(-200, -70, 400, 150, vg(-70, 80, "#7a5a44", "#4e3626"), OUT, 3, 12)] + \
                     [rect(x - 22, -44, 44, 88, "#3a2a20", "#c8a878", 1.5, 4) for x in px] + \
                     [text(str(k + 1), px[k] - 10, 50, 20, 20, 14, "#f0e0c0", True) for k in range(8)]
    for k in range(8):
        d["mat_piece%d" % (k + 1)] = [rect(-20, -40, 40, 80, vg(-40, 40, MAT_COLOURS[k], MAT_COLOURS[k]), OUT, 2, 5),
                                      rect(-14, -34, 28, 68, None, "#ffffff66", 1.5, 3), circ(0, 0, 6, "#fff8e8", OUT, 1.5)]
        c["MatPiece%d" % (k + 1)] = C(1, None, [[P(draw="mat_piece%d" % (k + 1))], [P(name="dd", shapes=[hit(-4, -4, 8, 8)])]])
    # touch areas 46 wide on a pitch of 48: each position on its own under a finger
    c["MatPosition"] = C(1, None, [[P(shapes=[tap(-23, -44, 46, 88)])], [P(name="dd", shapes=[hit(-4, -4, 8, 8)])]])
    d["mat_done"] = [use("mat_board")] + [use("mat_piece%d" % (k + 1), px[k], 0) for k in range(8)] + \
                    [rect(-200, -70, 400, 150, None, "#f0c93a", 4, 12)]
    layers = [
        [P(draw="flowerbox_body", t=15, keys=[K(2, True), K(15, a=0)])],
        [P(cls="FlowerDial", name="d%d" % (i + 1), x=xs[i], y=-20, t=15, keys=[K(1), K(2, True), K(15, a=0, y=-20)]) for i in range(5)],
        [P(draw="mat_board", f=16, t=16), P(draw="mat_done", f=17, t=17)],
        [P(cls="MatPiece%d" % MAT_START[k], name="s%d" % MAT_START[k], x=px[k], f=16, t=16) for k in range(8)],
        [P(cls="MatPosition", name="hit%d" % (k + 1), x=px[k], f=16, t=16) for k in range(8)],
    ]
    c[cls] = C(17, {"a2": 2, "a3": 16, "a4": 17}, layers)
    looks = {cls: {"a1": "flowerbox_body+dials", "a3": "mat_board+pieces", "a4": "mat_done"}}
    d[face_name("FlowerDial", "fl_bud")] = dial_face("FlowerDial", 0, "fl_bud")
    d["look_%s_a1" % cls] = [use("flowerbox_body")] + [use(face_name("FlowerDial", "fl_bud"), x, -20) for x in xs]
    d["look_%s_a3" % cls] = [use("mat_board")] + [use("mat_piece%d" % MAT_START[k], px[k], 0) for k in range(8)]
    d["look_%s_a4" % cls] = [use("mat_done")]
    looks = {cls: {"a1": "look_%s_a1" % cls, "a3": "look_%s_a3" % cls, "a4": "look_%s_a4" % cls}}
    return d, c, looks

TILE_R = 104
def slot_xy(k):
    if k == 9: return 0, 0
    a = math.radians((k - 1) * 45)
    return TILE_R * math.sin(a), -TILE_R * math.cos(a)

def tile_wheel():
    d, c = {}, {}
    # the slots lie inside a dark rim band (radius 144 to 170) that carries the slot numbers,
    # clear of every slot and tile, so a player knows where each tile belongs
    d["wheel_base"] = [circ(0, 0, 170, vg(-170, 170, "#6e5438", "#4e3a28"), OUT, 3), circ(0, 0, 144, vg(-144, 144, "#c9b08a", "#8a6e4a"), "#2b2118", 2)] + \
                      [circ(*slot_xy(k), 35, "#4e3a28", "#2b2118", 2) for k in range(1, 10)] + \
                      [line([slot_xy(k)[0] * 0.35, slot_xy(k)[1] * 0.35, slot_xy(k)[0] * 0.66, slot_xy(k)[1] * 0.66], "#6e5438", 3) for k in range(1, 9)]
    for k in range(1, 9):
        x, y = slot_xy(k)
        nx, ny = x * 157 / TILE_R, y * 157 / TILE_R
        d["wheel_base"].append(text(str(k), nx - 10, ny - 10, 20, 20, 20, "#fff4dc", True))
    cols = ["#d8433a", "#ee8a2a", "#e8c23a", "#6ab04a", "#2f8f8a", "#3f6fc8", "#6a4aa8", "#b04a8a"]
    for k in range(1, 9):
        d["tile%d" % k] = [circ(0, 0, 31, rad(0, 0, 31, "#fff6e0", cols[k - 1]), OUT, 2.5), text(str(k), -16, -16, 32, 32, 28, OUT, True)]
        c["WheelTile%d" % k] = C(1, None, [[P(draw="tile%d" % k)], [P(name="dd", shapes=[hit(-4, -4, 8, 8)])]])
    c["WheelSlot"] = C(1, None, [[P(shapes=[tap(-36, -36, 72, 72)])]])
    places_t = []
    for k in range(1, 10):
        t = TILE_START[k - 1]
        if t: places_t.append(P(cls="WheelTile%d" % t, name="mc%d" % t, x=slot_xy(k)[0], y=slot_xy(k)[1]))
    c["TileWheel"] = C(1, None, [[P(draw="wheel_base")], places_t,
                                 [P(cls="WheelSlot", name="hit%d" % k, x=slot_xy(k)[0], y=slot_xy(k)[1]) for k in range(1, 10)]])
    d["wheel_solved"] = [use("wheel_base")] + [use("tile%d" % k, *slot_xy(k)) for k in range(1, 9)]
    d["look_Symbol221_733_a1"] = [use("wheel_base")] + [use("tile%d" % TILE_START[k - 1], *slot_xy(k)) for k in range(1, 10) if TILE_START[k - 1]]
    d["look_Symbol221_733_a3"] = [use("wheel_solved"), circ(0, 0, 35, "#241a12", "#f0c93a", 3)]
    c["Symbol221_733"] = C(12, {"a2": 2, "a3": 12}, [
        [P(cls="TileWheel", name="mainclip", t=1), P(draw="wheel_solved", f=2, t=11, keys=[K(2, True), K(11, r=45)]),
         P(draw="look_Symbol221_733_a3", f=12)],
        [P(shapes=[circ(0, 0, 30, "#fff2a0", None, 1, 0.6)], f=2, t=11, keys=[K(2, True, sx=0.2, sy=0.2), K(11, sx=1.3, sy=1.3, a=0)])],
        [P(draw="item_13", name="square1", f=12, s=1.1)]])
    looks = {"Symbol221_733": {"a1": "look_Symbol221_733_a1", "a3": "look_Symbol221_733_a3", "item": ("square1", "item_13", (0, 0), 1.1)}}
    return d, c, looks

def grid_keypad():
    d, c = {}, {}
    d["gridcell_up"] = [rect(-22, -22, 44, 44, vg(-22, 22, "#f6eedc", "#d6c6a6"), OUT, 2, 5), circ(0, 0, 5, "#c8b89a", None)]
    d["gridcell_down"] = [rect(-22, -22, 44, 44, vg(-22, 22, "#cfc09e", "#b8a684"), OUT, 2, 5), circ(0, 0, 6, "#d8433a", OUT, 1.5)]
    c["GridCell"] = C(3, None, [[P(draw="gridcell_up", t=1), P(draw="gridcell_down", f=2)]])
    d["gridpad_body"] = [rect(-170, -160, 340, 300, vg(-160, 140, "#c3b3d3", "#8a78a0"), OUT, 3, 14), rect(-148, -140, 296, 202, "#3a3048", OUT, 2, 8),
                         rect(-40, 80, 80, 34, "#2a2236", OUT, 2, 6)]
    d["gridpad_open"] = [use("gridpad_body"), rect(-60, 74, 120, 46, "#1e1828", OUT, 2, 6)]
    xy = grid_cell_xy
    d["look_Symbol25copy4_766_a1"] = [use("gridpad_body")] + [use("gridcell_up", *xy(n)) for n in range(1, 25)]
    d["look_Symbol25copy4_766_a3"] = [use("gridpad_open")] + [use("gridcell_down" if n in GRID_RIGHT else "gridcell_up", *xy(n)) for n in range(1, 25)]
    c["Symbol25copy4_766"] = C(10, {"a2": 2, "a3": 10}, [
        [P(draw="gridpad_body", t=9), P(draw="look_Symbol25copy4_766_a3", f=10)],
        [P(cls="GridCell", name="d%d" % n, x=xy(n)[0], y=xy(n)[1], t=9) for n in range(1, 25)],
        [P(shapes=[rect(-40, 80, 80, 34, "#5a4a6e", OUT, 2, 6)], f=2, t=9, keys=[K(2, True), K(9, y=30, a=0)])],
        [P(draw="item_13", name="square3", f=10, y=97, s=0.8)]])
    looks = {"Symbol25copy4_766": {"a1": "look_Symbol25copy4_766_a1", "a3": "look_Symbol25copy4_766_a3", "item": ("square3", "item_13", (0, 97), 0.8)}}
    return d, c, looks

SLOT_KINDS = [("ShapeSlotSquare", "item_13"), ("ShapeSlotCone", "item_18"), ("ShapeSlotPyramid", "item_12"), ("ShapeSlotCircle", "item_34")]
def shape_board():
    d, c = {}, {}
    # an empty slot is a dark hollow with the piece's outline drawn faintly in it; a filled
    # slot shows the piece itself, full size and bright, in a gold ring
    faint = "#b8a8d8"
    hollow = {"ShapeSlotSquare": [rect(-13, -13, 26, 26, None, faint, 2, 2)],
              "ShapeSlotCone": [poly([0, -16, 12, 10, -12, 10], None, faint, 2), ell(0, 10, 12, 4, None, faint, 2)],
              "ShapeSlotPyramid": [poly([0, -15, 15, 11, -15, 11], None, faint, 2), line([0, -15, 3, 11], faint, 2)],
              "ShapeSlotCircle": [circ(0, 0, 14, None, faint, 2)],
              "LockSlot": [path("M-8 -2 L-8 -9 A8 8 0 0 1 8 -9 L8 -2", None, faint, 2), rect(-12, -2, 24, 18, None, faint, 2, 3)]}
    for cls_name, item in SLOT_KINDS + [("LockSlot", "item_38")]:
        d["slot_empty_" + cls_name] = [circ(0, 0, 27, "#231a2c", "#6a5a84", 2), circ(0, 2, 22, "#1a1222", None)] + \
                                      [dict(sh, alpha=0.6) for sh in hollow[cls_name]]
        d["slot_full"] = [circ(0, 0, 27, "#4a3c5e", "#f0c93a", 3.5)]
        c[cls_name] = C(2, None, [[P(draw="slot_empty_" + cls_name, t=1), P(draw="slot_full", f=2)],
                                  [P(draw=item, f=2, s=0.9)]])
    # slots: squares, cones, pyramids, circles, three of each, in two columns beside the keypad
    pos = {}
    for i in range(12):
        col = 0 if i < 6 else 1
        pos["sh%d" % (i + 1)] = ((-222 if col == 0 else 165) + (i % 2) * 57, -110 + ((i % 6) // 2) * 68)
    pos["lk1"] = (-193, 118)
    kinds = ["ShapeSlotSquare"] * 3 + ["ShapeSlotCone"] * 3 + ["ShapeSlotPyramid"] * 3 + ["ShapeSlotCircle"] * 3
    c["ShapeSlots"] = C(1, None, [[P(cls=kinds[i], name="sh%d" % (i + 1), x=pos["sh%d" % (i + 1)][0], y=pos["sh%d" % (i + 1)][1]) for i in range(12)] +
                                  [P(cls="LockSlot", name="lk1", x=pos["lk1"][0], y=pos["lk1"][1])]])
    st = 48
    cell_xy = lambda n: (-96 + path_cell_pos(n)[0] * st, -96 + path_cell_pos(n)[1] * st)
    d["pathcell"] = [rect(-22, -22, 44, 44, vg(-22, 22, "#f4ecd8", "#cbbd9a"), OUT, 2, 5)]
    c["PathCell"] = C(1, None, [[P(draw="pathcell")]])
    c["PathGrid"] = C(1, None, [[P(shapes=[rect(-126, -126, 252, 252, "#2a2030", OUT, 2, 8), circ(0, 0, 14, "#7a6a9a", OUT, 2)])],
                                [P(cls="PathCell", name="c%d" % n, x=cell_xy(n)[0], y=cell_xy(n)[1]) for n in range(1, 25)]])
    d["resetbtn"] = [circ(0, 0, 22, vg(-22, 22, "#e0675c", "#a0302a"), OUT, 2.5), path("M-8 -6 A10 10 0 1 0 6 -8", None, "#ffffff", 3), poly([2, -14, 10, -8, 2, -2], "#ffffff", None)]
    # its touch area keeps its size while the button dips under a press
    c["ResetButton"] = C(6, None, [[P(shapes=[tap(-26, -26, 52, 52)])], [P(draw="resetbtn", keys=[K(1), K(2, True, sx=0.85, sy=0.85), K(6, sx=1, sy=1)])]])
    d["board_body"] = [rect(-260, -160, 520, 320, vg(-160, 160, "#c3b3d3", "#7a6890"), OUT, 3, 16), rect(-132, -132, 264, 264, "#2a2030", OUT, 2, 8)]
    d["board_cover"] = [rect(-130, -130, 260, 260, vg(-130, 130, "#9a86b4", "#5e4e78"), OUT, 2.5, 8), path("M-60 -40 L60 -40 M-60 0 L60 0 M-60 40 L60 40", None, "#4a3d6a", 3)]
    d["board_open"] = [use("board_body"), rect(-126, -126, 252, 252, "#15101a", OUT, 2, 8)]
    mainclip_x = 0
    c["Symbol192_787"] = C(10, {"a2": 2, "a3": 3, "a4": 10}, [
        [P(name="mchit1", shapes=[hit(-260, -160, 520, 320)], t=1)],
        [P(draw="board_body", t=9), P(draw="board_open", f=10)],
        [P(cls="ShapeSlots", name="box2")],
        [P(draw="board_cover", t=1)],
        [P(cls="PathGrid", name="mainclip", f=2, t=2), P(cls="PathGrid", f=3, t=9, keys=[K(3, True), K(9, sx=0.05, sy=0.05, a=0)])],
        [P(cls="ResetButton", name="lkresetbtn", x=193, y=118, f=2, t=2)],
        [P(draw="item_45", name="key3", f=10, s=1.4)]])
    d["look_Symbol192_787_a1"] = [use("board_body"), use("board_cover")]
    d["look_Symbol192_787_a2"] = [use("board_body")] + [use("pathcell", *cell_xy(n)) for n in range(1, 25)]
    d["look_Symbol192_787_a4"] = [use("board_open")]
    looks = {"Symbol192_787": {"a1": "look_Symbol192_787_a1 (box2 with ShapeSlots on top)", "a2": "look_Symbol192_787_a2", "a4": "look_Symbol192_787_a4",
                               "item": ("key3", "item_45", (0, 0), 1.4), "slots": pos}}
    return d, c, looks

HOUR_TAP_R = 24          # the hour hand's disc about the pivot
MINUTE_TAP = (52, 96)    # the minute hand's paddle, from and to this far from the pivot
def clock():
    d, c = {}, {}
    d["clock_body"] = [path("M-100 -150 L100 -150 L110 150 L-110 150 Z", vg(-150, 150, "#8a5a3b", "#5e3b25"), OUT, 3), rect(-90, -132, 180, 180, "#4e3222", OUT, 2, 90)]
    d["clock_face"] = clock_face(80)
    d["clock_pin"] = [circ(0, 0, 7, vg(-7, 7, "#f0d27a", "#b88a2a"), OUT, 2)]
    # Touch areas that never meet, in any pair of positions the hands can take: the hour hand
    # (the shorter, drawn over the minute hand) owns the disc around the pivot and its own
    # shape, which ends within 50 units of the pivot; the minute hand owns its own shape and a
    # 44-unit paddle from 52 units out, along its outer end and past its tip.
    d["hand_tap_r1"] = [circ(0, 0, HOUR_TAP_R, "#00000000", None)]
    d["hand_tap_r2"] = [tap(-22, -MINUTE_TAP[1], 44, MINUTE_TAP[1] - MINUTE_TAP[0])]
    for hname, r in (("r1", 80), ("r2", 80)):
        # drawn turned so that at the accepted rotation the hand points at the clue's time
        d["hand_" + hname] = [use("hand_up_" + hname, 0, 0, 1, 1, CLOCK_POINT[hname] - CLOCK_TARGET[hname])]
        d["hand_up_" + hname] = hand(hname, r)
        layers = [[P(shapes=[use("hand_tap_" + hname, 0, 0, 1, 1, CLOCK_POINT[hname] - CLOCK_TARGET[hname])])], [P(draw="hand_" + hname)]]
        if hname == "r1":
            layers.append([P(draw="clock_pin")])  # the pin turns with the hour hand that lies on it
        c["ClockHand" + ("Hour" if hname == "r1" else "Minute")] = C(1, None, layers)
    d["clock_clue_hands"] = [use("hand_up_r1", 0, 0, 1, 1, CLOCK_POINT["r1"]), use("hand_up_r2", 0, 0, 1, 1, CLOCK_POINT["r2"]), use("clock_pin")]
    d["clock_inside"] = [circ(0, -42, 82, "#241a12", OUT, 2)]
    d["look_Symbol109copy_775_a1"] = [use("clock_body"), use("clock_face", 0, -42)]
    d["look_Symbol109copy_775_a2"] = [use("clock_body"), use("clock_face", 0, -42), use("hand_up_r1", 0, -42, 1, 1, CLOCK_START["r1"] + CLOCK_POINT["r1"] - CLOCK_TARGET["r1"]),
                                      use("hand_up_r2", 0, -42, 1, 1, CLOCK_START["r2"] + CLOCK_POINT["r2"] - CLOCK_TARGET["r2"]), use("clock_pin", 0, -42)]
    d["look_Symbol109copy_775_a4"] = [use("clock_body"), use("clock_inside"), use("clock_face", -80, -42, 0.15, 1)]
    c["Symbol109copy_775"] = C(16, {"a2": 2, "a3": 3, "a4": 16}, [
        [P(name="mchit1", shapes=[hit(-114, -154, 228, 308)], t=1)],
        [P(draw="clock_body", t=15), P(draw="look_Symbol109copy_775_a4", f=16)],
        [P(draw="clock_inside", f=3, t=15)],
        [P(draw="clock_face", y=-42, t=2), P(shapes=[use("clock_face"), use("clock_clue_hands")], x=-0, y=-42, f=3, t=15, keys=[K(3, True), K(15, x=-80, sx=0.15)])],
        [P(cls="ClockHandMinute", name="r2", y=-42, r=CLOCK_START["r2"], f=2, t=2, exact_r=True), P(cls="ClockHandHour", name="r1", y=-42, r=CLOCK_START["r1"], f=2, t=2, exact_r=True)],
        [P(draw="item_34", name="circle2", y=-42, f=16, s=1.3)]])
    looks = {"Symbol109copy_775": {"a1": "look_Symbol109copy_775_a1", "a2": "look_Symbol109copy_775_a2", "a4": "look_Symbol109copy_775_a4", "item": ("circle2", "item_34", (0, -42), 1.3)}}
    return d, c, looks

# the spots stand clear of each other and of the key box (100 by 72 at (0, 100)), found or not
SPOTS = [(-150, -80), (120, -110), (-120, 60), (170, 40), (20, -20)]
def spots():
    d, c = {}, {}
    d["spot_hidden"] = [circ(0, 0, 14, "#2b2118", None, 1, 0.16), circ(2, -1, 8, "#2b2118", None, 1, 0.12)]
    d["spot_found"] = [circ(0, 0, 22, "#fff2a0", None, 1, 0.45), poly(star_pts(0, 0, 18, 8), "#f0c93a", OUT, 2)]
    c["SpotMark"] = C(11, None, [[P(shapes=[tap(-24, -24, 48, 48)])],
                                 [P(draw="spot_hidden", t=1), P(draw="spot_found", f=2, s=0.2, keys=[K(2, True, sx=0.2, sy=0.2), K(7, True, sx=1.4, sy=1.4), K(11, sx=1, sy=1)])]])
    d["spot_wall"] = [rect(-230, -150, 460, 290, vg(-150, 140, "#b9c9a3", "#8aa078"), OUT, 3, 10)] + \
                     [path("M%d %d c 20 -6 40 6 60 0" % (x, y), None, "#7a9068", 2, 0.6) for x, y in ((-200, -120), (-20, -60), (60, 90), (-180, 100), (100, -30))]
    c["Symbol28copy_717"] = C(1, None, [[P(name="spotmv", draw="spot_wall")],
                                        [P(cls="SpotMark", name="s%d" % (i + 1), x=x, y=y) for i, (x, y) in enumerate(SPOTS)],
                                        [P(cls="Symbol120copy_718", name="box", x=0, y=100)]])
    # the key box: a small iron box whose door lifts
    d["keybox2_body"] = [rect(-50, -36, 100, 72, vg(-36, 36, "#8d969e", "#5d656c"), OUT, 2.5, 6), rect(-40, -26, 80, 52, "#24282c", OUT, 2, 4)]
    d["keybox2_door"] = [rect(-42, -28, 84, 56, vg(-28, 28, "#a6aeb5", "#6e767d"), OUT, 2, 4)] + [circ(-28 + 14 * i, 0, 4, "#f0c93a", OUT, 1.5) for i in range(5)]
    c["Symbol120copy_718"] = C(14, {"a2": 2, "a3": 14}, [
        [P(draw="keybox2_body")],
        [P(draw="item_11", name="key2", f=14, s=1.0)],
        [P(draw="keybox2_door", t=13, keys=[K(1), K(2, True), K(13, y=-28, sy=0.05)])]])
    d["look_Symbol120copy_718_a1"] = [use("keybox2_body"), use("keybox2_door")]
    d["look_Symbol120copy_718_a3"] = [use("keybox2_body")]
    looks = {"Symbol120copy_718": {"a1": "look_Symbol120copy_718_a1", "a3": "look_Symbol120copy_718_a3", "item": ("key2", "item_11", (0, 0), 1.0)},
             "Symbol28copy_717": {"spots": SPOTS, "box": (0, 100)}}
    return d, c, looks
