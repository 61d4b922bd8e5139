# Writes art/items.json and art/objects/*.json.
import os, sys, json
from lib import *
import symbols, items, itemclasses, doors, puzzles, clues, containers

ROOT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "art")
os.makedirs(ROOT + "/objects", exist_ok=True)

def write(rel, header, drawings, classes, looks=None):
    FILES.append((rel, header, drawings, classes, looks))
    return 0

def item_children(cls):
    """The named item pictures of a class, each as the placement a room copy must carry: the
    same drawing at the same place, scale and rotation, on the frames it stands on."""
    out = []
    for layer in cls["layers"]:
        for p in layer:
            if "name" in p and "draw" in p and (p["draw"].startswith("item_") or p["draw"].split("~")[0].startswith("item_")):
                q = {k: v for k, v in p.items() if k not in ("keys", "tween")}
                q["draw"] = p["draw"].split("~")[0]
                out.append(json.dumps(q, separators=(", ", ": ")))
    return out

def really_write(rel, header, drawings, classes, looks=None):
    if looks:
        header += "\n\nState looks for the room views: the drawing of each resting label, and the item children a\nroom copy places as they are placed here (rotation included):"
        for cls, lk in looks.items():
            header += "\n  " + cls + ": " + "; ".join("%s %s" % (k, v) for k, v in lk.items() if k not in ("item", "apples"))
            for q in item_children(classes.get(cls, {"layers": []})):
                header += "\n      " + q
    obj = {}
    if drawings: obj["drawings"] = drawings
    if classes: obj["classes"] = classes
    text = dump(obj, header)
    with open(os.path.join(ROOT, rel), "w") as f: f.write(text)
    return len(text)

total = 0
FILES = []
sd = {}; sd.update(symbols.symbols()); sd.update(symbols.flowers())
total += write("objects/symbols.json", "Symbols of the dial puzzles and their clues (sym_*), and the flower heads of the flower dials (fl_*).", sd, None)

total += write("items.json", """The 46 items: drawing item_N (about 56 by 56, origin at the centre) and its later looks
(item_2b, item_2c, item_8b, item_19b, item_26b, item_26c, item_28b; the pieces of the made items).
called: the flying and dragged picture, frame N shows item N.
ItemIcon1 .. ItemIcon46: the bar icons. Counted kinds (12, 13, 18, 34, 39, 42, 43) carry the badge txt
(class CountBadge) with its text stext, and pulse on frames 2 to 8 after a count change.
ItemIcon35 has nu1..nu5, ItemIcon40 fs1, fs2, ItemIcon44 ra1..ra4 on every frame.""", items.items(), itemclasses.item_classes())

dd, dc, dl = doors.door_parts()
d1d, d1c, d1l = containers.door1()
exd, exc, exl = containers.exit_door()
dd.update(d1d); dd.update(exd); dc.update(d1c); dc.update(exc); dl.update(d1l); dl.update(exl)
total += write("objects/doors.json", """Doors: door 1 (the way into room f1), doors 2 and 4 to 12, and the exit.
Each door swings open about its left hinge: frame 1 shut (its pressable leaf openNdoor), "a2" the swing,
"a3" (the last frame) open with the object inside. Doors 11 and 12 hold the light clue and the path clue.
The exit: rope over the winch on "a2".."a3", the turner winds the gate up from "a4"; "a5" (frame 24) is open.""", dd, dc, dl)

fd, fc = puzzles.dial_classes()
pd, pc, pl = puzzles.dial_puzzles()
fd.update(pd); fc.update(pc)
total += write("objects/dials.json", """Dial puzzles. A dial class shows one symbol per frame; frame f shows symbol (f-1) mod n of its
set, so the two accepted frames of a dial (1 and 5, 1 and 6, 1 and 10) show the same symbol.
The flower dials show bud, white, tulip, daisy, bell, daisy, tulip (frames 3 and 7 alike, 4 and 6 alike).
Each puzzle: dials d1..dN on frame 1, the drawer below opens on "a2", "a3" (last frame) shows the reward.""", fd, fc, pl)

ad, ac, al = puzzles.flower_mat()
td, tc, tl = puzzles.tile_wheel()
ad.update(td); ac.update(tc); al.update(tl)
from data import MAT_START, TILE_START
total += write("objects/arrangements.json", """The flower-and-mat puzzle and the tile wheel.
Start arrangements (chosen here; both solvable and not solved):
  swap row: positions 1..8 hold the pieces s%s at the start; any order is solvable by swapping neighbours.
  tile wheel: ring slots 1..8 hold the tiles %s and the hub (slot 9) is empty; the solved wheel is 13 slides away.
Markers dd are 8 by 8 at the centre of each piece, tile and position, so a marker overlaps one slot only.""" % (
    ", s".join(map(str, MAT_START)), ", ".join(map(str, TILE_START[:8]))), ad, ac, al)

kd, kc, kl = puzzles.grid_keypad()
sd2, sc2, sl2 = puzzles.shape_board()
kd.update(sd2); kc.update(sc2); kl.update(sl2)
total += write("objects/keypads.json", """The grid keypad (24 cells, six columns by four rows, cell n at column (n-1) mod 6, row (n-1) div 6)
and the shape board with the path keypad (cells c1..c24 on a 5 by 5 grid without its centre).
Slots and markers: frame 1 empty (the shape shown faint), frame 2 the piece in place.""", kd, kc, kl)

cd, cc, cl = puzzles.clock()
spd, spc, spl = puzzles.spots()
cd.update(spd); cc.update(spc); cl.update(spl)
from data import CLOCK_START, CLOCK_TARGET
total += write("objects/clock_spots.json", """The clock and the spot puzzle with its key box.
Clock hands: r1 (hour) and r2 (minute) are drawn turned so that at their accepted rotations
(%.4f and %.4f) they show the clue's time 4:00. Start rotations chosen here: r1 %.4f, r2 %.4f
(the clock shows 9:40; r1 needs 7 turns of 30 degrees and r2 4).""" % (CLOCK_TARGET["r1"], CLOCK_TARGET["r2"], CLOCK_START["r1"], CLOCK_START["r2"]), cd, cc, cl)

wd, wc, wl = containers.well()
hd, hc, hl = containers.dig_box()
wd.update(hd); wc.update(hc); wl.update(hl)
for cls, prefix, frames, opener, child, drawing, col in [("Symbol76_730", "pbox", 25, "item_11", "pyramid1", "item_12", ("#b8744a", "#7a4526")),
                                                         ("Symbol277_788", "tbox", 25, "item_45", "turner", "item_46", ("#5e6e7e", "#343e48"))]:
    a, b, l = containers.chest(cls, prefix, frames, opener, child, drawing, col)
    wd.update(a); wc.update(b); wl.update(l)
apd, apc, apl = containers.apple_place()
wd.update(apd); wc.update(apc); wl.update(apl)
wc.update(containers.pickups())
total += write("objects/containers.json", """Containers and places: the well, the hammer's box, the pyramid's box, the turner's box, the
apple place, and the pickup clips of the close-ups that hold one item each.""", wd, wc, wl)

qd = clues.clue_drawings()
vd, vc, vl = containers.clue_views()
qd.update(vd)
kd2, kc2 = clues.clue_classes()
qd.update(kd2); vc.update(kc2)
total += write("objects/clues.json", """Clue pictures and clue clips. Every clue is drawn from the puzzle's targets: the card, the stone
rubbing, the letter table, the light digits, the binocular flags, the book pages, the flowers, the mat,
the grid keypad's eight cells, the path and the clock time (4:00).
FlowerCluePicture, MatCluePicture, GridCluePicture are the pictures of close-ups f11, f13 and f32.""", qd, vc, vl)

nd, nc = containers.panel_clips()
pnd, pnc = containers.panel()
nd.update(pnd); nc.update(pnc)
total += write("objects/panel.json", """The inspection panel (InspectionPanel: frame 1 empty, frames 2 to 10 one item each, close button btn)
and the clips it shows as box1: the keybox, the number paper, the stick, the fruit sticks, the stone,
the apple set and the letter paper; the card's clue (card) and the book's cover (book, door 3).""", nd, nc)
# Outlines at one weight on screen (strokes.py): each drawing used at another scale than its own
# gets a copy for that scale, found by walking the whole art from the main timeline.
import strokes
GENERATED = {rel: (dr, cl) for rel, _, dr, cl, _ in FILES}
GENERATED_FILES = set(GENERATED) | {"objects/thin.json", "objects/copies.json"}
hd, hc, hx = strokes.load_hand_made(ROOT, GENERATED_FILES)
warnings = []
scaled, copied = strokes.run(GENERATED, hd, hc, hx, warnings.append)
FILES.append(("objects/thin.json", """Copies of drawings with their outlines at one weight on screen: NAME~S is NAME for use at S
times its size, its strokes 1/S as wide (made by tools/artgen/strokes.py).""", scaled, None, None))
FILES.append(("objects/copies.json", """Copies of classes that the rooms place at another scale than their own (CLASS~S), each with the
drawings for its scale; the game gives a copy of a state view or of a pickup the state it mirrors.""", None, copied, None))
for f in FILES:
    total += really_write(*f)
for w in warnings:
    print("strokes:", w)
print("bytes", total)
