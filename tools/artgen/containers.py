# Containers, places, pickups, door 1, the exit, the clue clips and the inspection panel.
from lib import *
from data import *
from clues import sym, sym_place, clock_face
from items import tablet, SANDSTONE

def well():
    d = {}
    d["well_back"] = [rect(-112, -150, 14, 200, vg(-150, 50, "#8a5a3b", "#5e3b25"), OUT, 2), rect(98, -150, 14, 200, vg(-150, 50, "#8a5a3b", "#5e3b25"), OUT, 2),
                      poly([-132, -138, 0, -182, 132, -138, 120, -128, 0, -166, -120, -128], vg(-182, -128, "#b8574a", "#7a2e26"), OUT, 2.5),
                      rect(-100, -124, 200, 10, vg(-124, -114, "#a07050", "#6e4526"), OUT, 2, 3),
                      ell(0, -10, 92, 24, "#7d7a74", OUT, 2.5), ell(0, -8, 76, 17, vg(-25, 9, "#0e1a22", "#24404e"), OUT, 2)]
    d["well_front"] = [path("M-92 -10 A92 24 0 0 0 92 -10 L92 84 A92 24 0 0 1 -92 84 Z", vg(-10, 108, "#a39c90", "#6e6860"), OUT, 2.5)] + \
                      [path("M-92 %d A92 24 0 0 0 92 %d" % (y, y), None, "#5e5850", 1.5) for y in (22, 54)] + \
                      [line([x, 12 + abs(x) / 12, x, 40 + abs(x) / 12], "#5e5850", 1.5) for x in (-60, -10, 40, 80)] + \
                      [line([x, 44 + abs(x) / 12, x, 72 + abs(x) / 12], "#5e5850", 1.5) for x in (-80, -35, 15, 62)]
    d["well_crank"] = [rect(100, -126, 30, 6, "#6e767d", OUT, 1.5), rect(124, -126, 6, 30, "#6e767d", OUT, 1.5), rect(120, -100, 14, 18, vg(-100, -82, "#a07050", "#6e4526"), OUT, 1.5, 3)]
    d["rope_strand"] = [line([0, 0, 0, 100], OUT, 5), line([0, 0, 0, 100], "#c9a26a", 3)]
    d["splash"] = [ell(0, 0, 40, 10, None, "#bfe4f2", 3), ell(0, 0, 22, 6, None, "#ffffff", 2)]
    c = {}
    b = lambda y: y  # bucket centre
    bucket_keys = [K(3), K(4, True, y=-34), K(15, y=70), K(16, y=70), K(17, y=70, tween=True), K(27, y=-34), K(28, y=-34)]
    rope_keys = [K(2, sy=0.5), K(4, True, sy=0.5), K(15, sy=1.55), K(17, True, sy=1.55), K(27, sy=0.5), K(28, sy=0.5)]
    # rope (a2), bucket (a3), the hook hung on the bucket and both let down into the water (a4 to
    # a5); the stone falls in and splashes, the rope winds up and the hook brings the key box
    # out of the water with the bucket (a6 to a7), and the box is set down on the rim
    c["Symbol16copy2_709"] = C(28, {"a1": 1, "a2": 2, "a3": 3, "a4": 4, "a5": 16, "a6": 17, "a7": 28}, [
        [P(name="mchit1", shapes=[hit(-140, -188, 280, 300)])],
        [P(draw="well_back")],
        [P(draw="rope_strand", y=-116, f=2, keys=rope_keys)],
        [P(draw="item_5", y=-34, s=1.3, f=3, keys=bucket_keys)],
        [P(draw="item_6", x=30, y=-44, s=0.9, f=4, keys=[K(4, True, y=-44), K(15, y=60), K(17, True, y=60), K(27, y=-44), K(28, y=-44)])],
        [P(draw="item_8", x=30, y=90, s=0.9, f=22, t=27, keys=[K(22, True, y=90), K(25, True, x=30, y=-8), K(27, x=60, y=-30, sx=1.5, sy=1.5)])],
        [P(draw="well_front")],
        [P(draw="item_7", y=-104, s=1.2, f=17, t=21, keys=[K(17, True, y=-104, a=0), K(18, True, a=1), K(21, y=-12, sx=0.8, sy=0.8)]), P(draw="splash", y=-8, f=22, t=27, keys=[K(22, True, sx=0.4, sy=0.4), K(27, sx=1.5, sy=1.5, a=0)])],
        [P(draw="well_crank"), P(draw="item_8", name="keybox", x=60, y=-30, f=28, s=1.5)]])
    looks = {"Symbol16copy2_709": {"layers": "well_back, rope_strand (y -116, sy .5 from a2), item_5 (y -34, s 1.3 from a3), item_6 (30,-44, s .9 from a4..a5 hidden at a5), well_front, well_crank",
                                   "item": ("keybox", "item_8", (60, -30), 1.5)}}
    d["look_well_a1"] = [use("well_back"), use("well_front"), use("well_crank")]
    d["look_well_a2"] = [use("well_back"), use("rope_strand", 0, -116, 1, 0.5), use("well_front"), use("well_crank")]
    d["look_well_a3"] = [use("well_back"), use("rope_strand", 0, -116, 1, 0.5), use("item_5", 0, -34, 1.3), use("well_front"), use("well_crank")]
    d["look_well_a5"] = [use("well_back"), use("rope_strand", 0, -116, 1, 1.55), use("well_front"), use("well_crank")]
    d["look_well_a7"] = [use("well_back"), use("rope_strand", 0, -116, 1, 0.5), use("item_5", 0, -34, 1.3), use("item_6", 30, -44, 0.9), use("well_front"), use("well_crank")]
    looks["Symbol16copy2_709"].update({"a1": "look_well_a1", "a2": "look_well_a2", "a3": "look_well_a3", "a5": "look_well_a5", "a7": "look_well_a7"})
    return d, c, looks

def chest(cls, prefix, frames, opener, child, drawing, col):
    """A chest whose lid swings up and back. `opener` is the drawing of the used item, shown
    working the lock first: a key goes into the keyhole and turns; the hammer strikes the
    padlock twice and knocks it off. Then the lid tips back, and the item inside rises into
    view before its named child takes its place on the last frame."""
    top, bot = col
    strike = opener == "item_4"
    d, c = {}, {}
    d[prefix + "_body"] = [rect(-110, -40, 220, 120, vg(-40, 80, top, bot), OUT, 3, 8),
                           rect(-96, -28, 192, 96, None, "#2b211855", 2, 6), line([-110, 20, 110, 20], "#2b211888", 2),
                           rect(-118, -6, 12, 40, vg(-6, 34, "#f0d27a", "#b88a2a"), OUT, 2, 3), rect(106, -6, 12, 40, vg(-6, 34, "#f0d27a", "#b88a2a"), OUT, 2, 3)]
    d[prefix + "_mouth"] = [rect(-104, -48, 208, 16, vg(-48, -32, "#120c08", "#3a2a20"), OUT, 2, 5)]
    lid = [path("M-114 0 L114 0 L110 -44 C80 -62 -80 -62 -110 -44 Z", vg(-62, 0, top, bot), OUT, 3)]
    if strike:
        # an iron hasp on the lid; the padlock hangs in it (a drawing of its own, so it can fall)
        lid += [rect(-9, -26, 18, 30, vg(-26, 4, "#a6aeb5", "#5d656c"), OUT, 2, 3), circ(0, -18, 3, "#2b2118", None)]
        d[prefix + "_padlock"] = [path("M-9 0 L-9 -9 A9 9 0 0 1 9 -9 L9 0", None, OUT, 7), path("M-9 0 L-9 -9 A9 9 0 0 1 9 -9 L9 0", None, "#b8c0c6", 3.5),
                                  rect(-14, -2, 28, 24, vg(-2, 22, "#f0d27a", "#b88a2a"), OUT, 2, 4), circ(0, 8, 3, OUT, None), rect(-1.2, 9, 2.4, 7, OUT, None)]
    else:
        lid += [rect(-16, -18, 32, 30, vg(-18, 12, "#f0d27a", "#b88a2a"), OUT, 2, 4), circ(0, -6, 4, OUT, None), rect(-2, -4, 4, 10, OUT, None)]
    d[prefix + "_lid"] = lid
    d[prefix + "_lid_up"] = [path("M-112 0 L112 0 L106 -70 L-106 -70 Z", vg(-70, 0, "#3a2a20", bot), OUT, 3), rect(-90, -58, 180, 46, None, "#00000044", 2, 4)]
    a3 = frames
    mid = max(3, (a3 - 1) // 2)
    flip = mid - 4                     # the lid starts to tip back
    opened = min(mid + 6, a3 - 1)      # the lid stands open
    rise0, rise1 = mid + 3, min(mid + 14, a3 - 1)
    layers = [
        [P(name="mchit1", shapes=[hit(-124, -112, 248, 196)])],
        [P(draw=prefix + "_lid_up", y=-40, f=mid, keys=[K(mid, True, sy=0.1), K(opened, sy=1)])],
        [P(draw=prefix + "_body")],
        [P(draw=prefix + "_mouth", f=mid)],
        [P(draw=drawing, y=-40, s=0.8, f=rise0, t=a3 - 1, keys=[K(rise0, True, a=0), K(rise1, y=-62, sx=1.5, sy=1.5, a=1)]),
         P(draw=drawing, name=child, y=-62, f=a3, s=1.5)],
        [P(draw=prefix + "_lid", y=-36, t=mid - 1, keys=[K(1), K(flip, True), K(mid - 1, sy=0.08)])]]
    if strike:
        h = [2 + round((flip - 2) * k / 5) for k in range(6)]   # raise, hit, raise, hit, away
        layers.append([P(draw=prefix + "_padlock", y=-38, t=h[4]),
                       P(draw=prefix + "_padlock", y=-38, f=h[4] + 1, t=min(h[4] + 8, a3 - 1), keys=[K(h[4] + 1, True, x=4, y=-30, r=20), K(min(h[4] + 8, a3 - 1), x=30, y=60, r=110, a=0)])])
        layers.append([P(draw=opener, x=80, y=-120, s=1.5, f=2, t=h[5], keys=[
            K(2, True, x=90, y=-130, r=40, a=0), K(h[1], True, x=76, y=-112, r=50, a=1), K(h[2], True, x=36, y=-44, r=-12),
            K(h[3], True, x=76, y=-112, r=50), K(h[4], True, x=36, y=-44, r=-12), K(h[5], x=100, y=-120, r=40, a=0)])])
    else:
        t_in = 2 + (flip - 2) // 2
        layers.append([P(draw=opener, x=150, y=-42, s=1.8, r=180, f=2, t=flip + 2, keys=[
            K(2, True, x=150, y=-42, a=0), K(t_in, True, x=40, a=1), K(t_in + 1, True), K(flip - 1, True, sy=-1.8), K(flip + 2, a=0)])])
    c[cls] = C(frames, {"a2": 2, "a3": a3}, layers)
    d["look_%s_a1" % cls] = [use(prefix + "_body"), use(prefix + "_lid", 0, -36)] + ([use(prefix + "_padlock", 0, -38)] if strike else [])
    d["look_%s_a3" % cls] = [use(prefix + "_lid_up", 0, -40), use(prefix + "_body"), use(prefix + "_mouth")]
    return d, c, {cls: {"a1": "look_%s_a1" % cls, "a3": "look_%s_a3" % cls, "item": (child, drawing, (0, -62), 1.5)}}

def dig_box():
    # the hammer's box: buried under a mound marked with a cross; the shovel digs it out
    d, c = {}, {}
    d["mound"] = [path("M-200 70 C-160 -60 160 -60 200 70 Z", vg(-60, 70, "#9a6a48", "#5e3b25"), OUT, 3),
                  path("M-120 20 C-100 10 -90 14 -70 8 M60 0 C80 -6 100 2 120 10 M-40 50 C-20 44 0 48 20 42", None, "#4e3222", 2),
                  circ(-90, 40, 6, "#7a5a40", OUT, 1.5), circ(110, 44, 5, "#7a5a40", OUT, 1.5), circ(40, 56, 4, "#7a5a40", OUT, 1.5),
                  line([-30, -14, 30, 26], "#f2e2c0", 8), line([30, -14, -30, 26], "#f2e2c0", 8)]
    d["hole"] = [ell(0, 40, 150, 34, vg(6, 74, "#3a2416", "#1e120a"), OUT, 3), path("M-150 40 C-150 70 150 70 150 40", None, "#5e3b25", 3)]
    # the box: closed with its lid on; opened, the lid stands up behind and the inside shows
    d["hbox"] = [rect(-70, -10, 140, 50, vg(-10, 40, "#a8764a", "#6e4526"), OUT, 2.5, 4), rect(-40, 4, 80, 22, None, "#4e2f1c88", 2, 3)]
    d["hbox_lid"] = [rect(-72, -14, 144, 14, vg(-14, 0, "#c8946a", "#8a5a30"), OUT, 2, 3), rect(-10, -12, 20, 10, vg(-12, -2, "#f0d27a", "#b88a2a"), OUT, 1.5, 2)]
    d["hbox_lid_up"] = [rect(-68, -46, 136, 46, vg(-46, 0, "#6e4526", "#3a2416"), OUT, 2.5, 3)]
    d["hbox_mouth"] = [rect(-64, -16, 128, 14, vg(-16, -2, "#120c08", "#3a2a20"), OUT, 2, 3)]
    d["dirt"] = [circ(0, 0, 7, "#7a5a40", OUT, 1.5), circ(14, -8, 5, "#6e4a30", OUT, 1.5), circ(-10, -12, 4, "#8a6a48", OUT, 1.5)]
    c["Symbol53_712"] = C(25, {"a2": 2, "a3": 25}, [
        [P(name="mchit1", shapes=[hit(-205, -70, 410, 150)])],
        [P(draw="hole", f=8)],
        [P(draw="hbox_lid_up", y=8, f=20, keys=[K(20, True, sy=0.1), K(23, sy=1)])],
        [P(draw="hbox", y=20, f=8)],
        [P(draw="hbox_mouth", y=20, f=20)],
        [P(draw="item_4", y=20, r=90, s=1, f=21, t=24, keys=[K(21, True, a=0), K(24, y=-4, sx=1.4, sy=1.4, a=1)]),
         P(draw="item_4", name="hammer", y=-4, r=90, s=1.4, f=25)],
        [P(draw="hbox_lid", y=12, f=8, t=19, keys=[K(8), K(17, True), K(19, sy=0.1)])],
        [P(draw="mound", t=16, keys=[K(1), K(6, True), K(16, sy=0.2, y=50, a=0)])],
        [P(draw="dirt", x=20 + 30 * i, y=-10, f=5 + 4 * i, t=8 + 4 * i, keys=[K(5 + 4 * i, True, a=1), K(8 + 4 * i, x=110 + 20 * i, y=-90 + 10 * i, r=90, a=0)]) for i in range(3)],
        [P(draw="item_3", x=40, y=-80, s=2.2, f=2, t=20, keys=[K(2, True, x=90, y=-120, a=0), K(5, True, x=40, y=-40, r=-20, a=1), K(9, True, x=70, y=-70, r=20), K(13, True, x=30, y=-40, r=-20), K(20, x=150, y=-110, r=30, a=0)])]])
    d["look_Symbol53_712_a1"] = [use("mound")]
    d["look_Symbol53_712_a3"] = [use("hole"), use("hbox_lid_up", 0, 8), use("hbox", 0, 20), use("hbox_mouth", 0, 20)]
    return d, c, {"Symbol53_712": {"a1": "look_Symbol53_712_a1", "a3": "look_Symbol53_712_a3", "item": ("hammer", "item_4", (0, -4), 1.4)}}

def apple_place():
    d, c = {}, {}
    # the tree stands in a round bed of grass: the bed first, the trunk grows out of it
    d["tree"] = [ell(0, 150, 230, 30, vg(120, 180, "#7fae5a", "#4e7a3a"), OUT, 2),
                 rect(-30, -40, 60, 190, vg(-40, 150, "#7a4c2c", "#4e2f1c"), OUT, 3), ell(0, 150, 34, 7, "#3d5e2a", None, 1, 0.8),
                 path("M-190 -60 C-200 -160 -60 -190 0 -170 C80 -200 210 -150 190 -60 C200 0 120 20 40 0 C-20 20 -160 20 -190 -60 Z", vg(-190, 20, "#6ab04a", "#3d7a35"), OUT, 3)]
    up = [(-120, -80), (-40, -120), (60, -90), (140, -60)]
    down = [(-150, 126), (-90, 132), (90, 132), (150, 126)]
    names = [("redapple1", "item_42"), ("redapple2", "item_42"), ("greenapple1", "item_43"), ("greenapple2", "item_43")]
    layers = [[P(name="mchit1", shapes=[hit(-234, -196, 468, 372)])], [P(draw="tree")]]
    fall = []
    for i, (nm, dr) in enumerate(names):
        fall.append(P(draw=dr, x=up[i][0], y=up[i][1], t=27, keys=[K(1), K(10 + i * 2, True), K(18 + i * 2, x=down[i][0], y=down[i][1]), K(27, x=down[i][0], y=down[i][1])]))
    layers.append(fall)
    layers.append([P(draw=dr, name=nm, x=down[i][0], y=down[i][1], f=28) for i, (nm, dr) in enumerate(names)])
    layers.append([P(draw="item_41", x=180, y=40, s=2.5, f=2, t=20, keys=[K(2, True, a=0, x=220), K(6, True, x=120, y=-20, r=-15, a=1), K(10, True, x=100, y=-40, r=10), K(14, True, x=40, y=-30, r=-10), K(20, x=220, y=40, a=0)])])
    c["Symbol91_782"] = C(28, {"a2": 2, "a3": 28}, layers)
    d["look_Symbol91_782_a1"] = [use("tree")] + [use(names[i][1], *up[i]) for i in range(4)]
    d["look_Symbol91_782_a3"] = [use("tree")]
    return d, c, {"Symbol91_782": {"a1": "look_Symbol91_782_a1", "a3": "look_Symbol91_782_a3 + the four apples (children)", "apples": dict((names[i][0], down[i]) for i in range(4))}}

def places():
    d, c, looks = {}, {}, {}
    # ladder place: a loft hatch high on the wall; the ladder stands against it from "a2" on
    d["loft"] = [rect(-70, -170, 140, 60, vg(-170, -110, "#4e3222", "#2e1d12"), OUT, 3, 4), rect(-80, -180, 160, 12, "#8a5a3b", OUT, 2),
                 rect(-120, 150, 240, 10, "#5e3b25", None, 1, 0.5)]
    c["Symbol57_739"] = C(8, {"a2": 2}, [
        [P(name="mchit1", shapes=[hit(-110, -180, 220, 340)])], [P(draw="loft")],
        [P(draw="item_16", y=0, sx=2.4, sy=5.4, f=2, keys=[K(2, True), K(4, True, r=3), K(6, True, r=-2), K(8, r=0)])]])
    d["look_Symbol57_739_a1"] = [use("loft")]
    d["look_Symbol57_739_a2"] = [use("loft"), use("item_16", 0, 0, 2.4, 5.4)]
    looks["Symbol57_739"] = {"a1": "look_Symbol57_739_a1", "a2": "look_Symbol57_739_a2"}
    # jug place: a dry pot; water from the jug makes the plant grow and flower
    d["pot"] = [path("M-60 40 L60 40 L48 130 L-48 130 Z", vg(40, 130, "#d08a5a", "#9a5a30"), OUT, 3), rect(-68, 28, 136, 18, "#b8744a", OUT, 2.5, 4),
                ell(0, 30, 58, 8, "#5e3b25", OUT, 1.5)]
    d["dry_plant"] = [path("M0 28 C-4 0 10 -10 20 -4 M0 20 C-10 4 -24 10 -30 20", None, "#8a7a4a", 3)]
    d["plant"] = [path("M0 28 C-6 -40 6 -80 0 -130", None, "#3d7a35", 5)] + \
                 [path("M0 %d C%d %d %d %d %d %d C%d %d %d %d 0 %d Z" % (y, 30 * s, y - 10, 50 * s, y - 30, 60 * s, y - 20, 40 * s, y, 20 * s, y + 4, y), "#5aa04a", OUT, 2)
                  for y, s in ((-10, 1), (-40, -1), (-70, 1), (-95, -1))] + [use("fl_tulip", 0, -140, 1.6)]
    d["water"] = [path("M0 0 C10 20 -10 40 0 70", None, "#5d9fd6", 6, 0.85)]
    c["Symbol122_746"] = C(46, {"a2": 2, "a3": 46}, [
        [P(name="mchit1", shapes=[hit(-90, -120, 180, 260)])],
        [P(draw="dry_plant", t=20, keys=[K(1), K(12, True), K(20, a=0)]), P(draw="plant", f=14, keys=[K(14, True, sy=0.05, y=28), K(44, sy=1, y=0)])],
        [P(draw="pot")],
        [P(draw="water", x=40, y=-60, f=6, t=18, keys=[K(6, True, a=0), K(8, a=1), K(16, True), K(18, a=0)])],
        [P(draw="item_21", x=80, y=-90, s=1.8, f=2, t=24, keys=[K(2, True, x=160, y=-140, a=0), K(6, x=80, y=-90, r=-50), K(18, True, x=80, y=-90, r=-50), K(24, x=170, y=-140, r=0, a=0)])]])
    d["look_Symbol122_746_a1"] = [use("dry_plant"), use("pot")]
    d["look_Symbol122_746_a3"] = [use("plant"), use("pot")]
    looks["Symbol122_746"] = {"a1": "look_Symbol122_746_a1", "a3": "look_Symbol122_746_a3"}
    # lid place: an open jar on the shelf (box1 > box2 > box3); the lid falls onto it
    d["jar"] = [path("M-40 -40 L40 -40 L48 -20 L48 60 C48 74 -48 74 -48 60 L-48 -20 Z", vg(-40, 70, "#cfe6f2aa", "#8ab4cccc"), OUT, 2.5),
                rect(-36, -50, 72, 12, "#9aa3ab", OUT, 2, 3), ell(0, 20, 34, 30, "#c9a23f", None, 1, 0.4)]
    c["Symbol112_779"] = C(14, {"a2": 2, "a3": 14}, [
        [P(name="mchit1", shapes=[hit(-60, -90, 120, 170)])], [P(draw="jar")],
        [P(draw="item_27", y=-120, s=1.7, f=4, t=13, keys=[K(4, True, y=-160, a=0), K(9, True, y=-58, a=1), K(11, True, y=-64), K(13, y=-58)]),
         P(draw="item_27", y=-58, s=1.7, f=14)]])
    d["shelf"] = [rect(-220, 80, 440, 16, vg(80, 96, "#a8764a", "#6e4526"), OUT, 2.5, 3), path("M-190 96 L-170 96 L-180 130 Z M170 96 L190 96 L180 130 Z", "#6e4526", OUT, 2)]
    c["LidShelfBoard"] = C(1, None, [[P(cls="Symbol112_779", name="box3", y=10)]])
    c["LidShelf"] = C(1, None, [[P(draw="shelf")], [P(cls="LidShelfBoard", name="box2")]])
    d["look_Symbol112_779_a1"] = [use("jar")]
    d["look_Symbol112_779_a3"] = [use("jar"), use("item_27", 0, -58, 1.7)]
    looks["Symbol112_779"] = {"a1": "look_Symbol112_779_a1", "a3": "look_Symbol112_779_a3", "note": "f39 box1 = LidShelf (box2 = LidShelfBoard, box3 at y 10)"}
    return d, c, looks

# pickup clips: (class, child, item drawing, scale)
PICKUPS = [("hlhkl_710", "shovel", "item_3", 1.6), ("hlhklhkl_737", "rope", "item_1", 1.6), ("Symbol256_736", "stick1", "item_2", 1.6),
           ("Symbol262_740", "binocular", "item_17", 1.5), ("hlkhljk_744", "square2", "item_13", 1.5), ("Symbol272_749", "num7", "item_22", 1.5),
           ("awwet_748", "num9", "item_23", 1.5), ("hgkj_750", "num5", "item_24", 1.5), ("fjhgk_780", "circle1", "item_34", 1.5), ("klj_781", "num1", "item_33", 1.5),
]

def pickups():
    # the item alone: a shadow of its own would stay behind once the item is taken
    c = {}
    for cls, child, dr, s in PICKUPS:
        c[cls] = C(1, None, [[P(draw=dr, name=child, s=s)]])
    return c

def door1():
    # the leaf is 200 by 418 in a frame 240 by 436, the proportions of the door in room "main"
    d, c = {}, {}
    H = 418
    top = -H / 2.0
    d["door1_frame"] = [rect(-120, top - 18, 240, H + 18, vg(top - 18, -top, "#6e4526", "#3a2416"), OUT, 3, 4), rect(-100, top, 200, H, "#f6e7b8", OUT, 2)]
    d["door1_beyond"] = [rect(-100, top, 200, H, vg(top, -top, "#c9d9b3", "#8aa070"), None), rect(-100, -top - 70, 200, 70, vg(-top - 70, -top, "#8a5a3b", "#5e3b25"), None),
                         circ(0, top + 140, 60, "#fffbe0", None, 1, 0.35)]
    d["door1_leaf"] = [rect(0, top, 200, H, vg(top, -top, "#9a6842", "#6a4329"), OUT, 3, 3), rect(20, top + 22, 160, 150, None, "#2b211888", 2.5, 6), rect(20, 8, 160, -top - 30, None, "#2b211888", 2.5, 6),
                       rect(150, -24, 34, 60, vg(-24, 36, "#f0d27a", "#b88a2a"), OUT, 2, 5), circ(167, -6, 6, OUT, None), path("M163 -4 L161 18 L173 18 L171 -4 Z", OUT, None)]
    c["Symbol42_713"] = C(23, {"a2": 2, "a3": 23}, [
        [P(draw="door1_frame")], [P(draw="door1_beyond", f=9)],
        [P(name="mchit1", shapes=[hit(-124, top - 22, 248, H + 26)], t=1)],
        [P(draw="door1_leaf", x=-100, t=22, keys=[K(1), K(9, True), K(22, sx=-0.28)]), P(draw="door1_leaf", x=-100, sx=-0.28, f=23)],
        [P(draw="item_10", x=80, y=16, s=1.2, f=2, t=8, keys=[K(2, True, x=120, y=60, a=0), K(5, True, x=100, y=10, r=90, a=1), K(8, x=100, y=10, r=180)])],
        [P(name="open1door", shapes=[tap(-100, top, 200, H)], f=23)]])
    d["look_Symbol42_713_a1"] = [use("door1_frame"), use("door1_leaf", -100)]
    d["look_Symbol42_713_a3"] = [use("door1_frame"), use("door1_beyond"), use("door1_leaf", -100, 0, -0.28, 1)]
    return d, c, {"Symbol42_713": {"a1": "look_Symbol42_713_a1", "a3": "look_Symbol42_713_a3"}}

def exit_door():
    # the way out: a heavy gate under a winch; the rope goes over the winch, the turner winds it
    d, c = {}, {}
    d["exit_frame"] = [rect(-180, -190, 360, 360, vg(-190, 170, "#5e6870", "#343c44"), OUT, 3, 6), rect(-140, -120, 280, 290, vg(-120, 170, "#fff8dc", "#f2d890"), OUT, 2),
                       text("EXIT", -60, -180, 120, 40, 30, "#f6e7a8", True)]
    # the gate hangs from its top edge (its origin), so that it rolls up into the lintel
    # seven bars evenly across the 280-wide opening, each 26 wide, the gaps equal
    gap = (280 - 7 * 26) / 8.0
    d["exit_gate"] = [rect(-140, 0, 280, 290, vg(0, 290, "#8a939b", "#4e565e"), OUT, 3)] + [rect(-140 + gap + (26 + gap) * i, 10, 26, 270, vg(10, 280, "#a6aeb5", "#6e767d"), OUT, 2, 3) for i in range(7)] + \
                     [rect(-140, 140, 280, 16, "#5e676e", OUT, 2), rect(-140, 0, 280, 14, "#5e676e", OUT, 2), circ(110, 8, 7, None, OUT, 3)]
    # the winch drum, centred on its axle, with spokes so that it is seen to turn
    d["winch"] = [circ(0, 0, 26, vg(-26, 26, "#e0b850", "#8a6a1e"), OUT, 3)] + \
                 [line([0, 0, 22 * math.cos(math.radians(a)), 22 * math.sin(math.radians(a))], "#6e5418", 4) for a in (-90, 30, 150)] + \
                 [circ(0, 0, 8, "#3a3030", OUT, 2)]
    rope = "M150 -176 A26 26 0 0 0 124 -150 L110 -112"
    d["exit_rope"] = [path(rope, None, OUT, 7), path(rope, None, "#d9b27a", 4), line([115, -130, 121, -124], "#8a6232", 1.5)]
    # the turner fitted on the winch's axle, its socket at the origin
    d["turner_on_winch"] = [use("item_46", -20, 15)]
    # the housing the gate rolls up into, over the top of the opening, drawn in front of the gate
    d["exit_housing"] = [rect(-146, -128, 292, 18, vg(-128, -110, "#6e7880", "#3e464e"), OUT, 2.5, 4)]
    # the light of outside spills from the open doorway onto the floor in front of it
    d["sunlight"] = [poly([-140, 170, 140, 170, 230, 236, -230, 236], "#fff6c8", None, 1, 0.55)]
    c["Symbol279_789"] = C(50, {"a1": 1, "a2": 2, "a3": 7, "a4": 8, "a5": 24}, [
        [P(name="mchit1", shapes=[hit(-194, -204, 400, 384)])],
        [P(draw="exit_frame")],
        [P(draw="sunlight", f=18, keys=[K(18, True, a=0), K(24, True, a=1), K(50)])],
        [P(draw="exit_gate", y=-120, t=50, keys=[K(1), K(8, True), K(24, sy=0.06)])],
        [P(draw="exit_housing")],
        [P(draw="exit_rope", f=2, keys=[K(2, True, y=-30, a=0), K(6, y=0, a=1)])],
        [P(draw="winch", x=150, y=-150, keys=[K(1), K(8, True), K(24, r=720)])],
        [P(draw="turner_on_winch", x=150, y=-150, s=1.2, f=8, t=24, keys=[K(8, True), K(24, r=720)]), P(draw="turner_on_winch", x=150, y=-150, s=1.2, r=720, f=25)],
        [P(shapes=[rect(-400, -300, 800, 600, "#fffbe8", None)], f=36, keys=[K(36, True, a=0), K(50, a=1)])]])
    d["look_Symbol279_789_a1"] = [use("exit_frame"), use("exit_gate", 0, -120), use("exit_housing"), use("winch", 150, -150)]
    d["look_Symbol279_789_a3"] = [use("exit_frame"), use("exit_gate", 0, -120), use("exit_housing"), use("exit_rope"), use("winch", 150, -150)]
    d["look_Symbol279_789_a5"] = [use("exit_frame"), use("sunlight"), use("exit_gate", 0, -120, 1, 0.06), use("exit_housing"), use("exit_rope"), use("winch", 150, -150), use("turner_on_winch", 150, -150, 1.2)]
    return d, c, {"Symbol279_789": {"a1": "look_Symbol279_789_a1", "a3": "look_Symbol279_789_a3", "a5": "look_Symbol279_789_a5"}}

def clue_views():
    d, c = {}, {}
    # time clue (f30): a round recess; the dial goes in, then the black sheet makes its hands glow
    d["recess"] = [rect(-130, -130, 260, 260, vg(-130, 130, "#8a5a3b", "#5e3b25"), OUT, 3, 10), circ(0, 0, 96, "#2e1d12", OUT, 2.5),
                   circ(0, 0, 80, None, "#6e4a30", 2), rect(-4, -94, 8, 12, "#c9a23f", OUT, 1.5)]
    glow = "#9affc8"
    ticks = [line([math.sin(math.radians(a)) * 72, -math.cos(math.radians(a)) * 72, math.sin(math.radians(a)) * 86, -math.cos(math.radians(a)) * 86], glow, 4) for a in range(0, 360, 30)]
    d["glow_hands"] = ticks + [line([0, 0, 46 * math.sin(math.radians(CLUE_HOUR * 30)), -46 * math.cos(math.radians(CLUE_HOUR * 30))], glow, 10),
                               line([0, 0, 70 * math.sin(math.radians(CLUE_MINUTE * 6)), -70 * math.cos(math.radians(CLUE_MINUTE * 6))], glow, 7), circ(0, 0, 8, glow, None)]
    d["black_sheet"] = [rect(-124, -124, 248, 248, vg(-124, 124, "#24242c", "#0c0c10"), OUT, 2.5, 6)]
    d["time_text"] = [text("%d:%02d" % (CLUE_HOUR, CLUE_MINUTE), -60, 96, 120, 26, 22, glow, True)]
    c["Symbol96_759"] = C(99, {"a1": 1, "a2": 2, "a3": 7, "a4": 8, "a5": 99}, [
        [P(name="mchit1", shapes=[hit(-130, -130, 260, 260)])],
        [P(draw="recess")],
        [P(draw="item_37", f=2, s=3.9, keys=[K(2, True, x=140, y=-140, sx=1, sy=1, a=0), K(6, x=0, y=0, sx=3.9, sy=3.9, a=1)])],
        [P(draw="black_sheet", f=8, keys=[K(8, True, x=170, y=-170, a=0), K(30, x=0, y=0, a=0.96)])],
        [P(draw="glow_hands", f=40, keys=[K(40, True, a=0), K(90, a=1)])],
        [P(draw="time_text", f=80, keys=[K(80, True, a=0), K(98, a=1)])]])
    d["look_Symbol96_759_a1"] = [use("recess")]
    d["look_Symbol96_759_a3"] = [use("recess"), use("item_37", 0, 0, 3.9)]
    d["look_Symbol96_759_a5"] = [use("recess"), use("black_sheet"), use("glow_hands"), use("time_text")]
    # binocular view (f36): a window on far hills; through the binoculars the flags on the tower show the symbols
    d["window_view"] = [rect(-200, -140, 400, 260, vg(-140, 120, "#bfe0f2", "#e8f4f8"), OUT, 3, 6),
                        path("M-200 60 C-120 0 -40 40 40 10 C120 -20 160 30 200 20 L200 120 L-200 120 Z", vg(0, 120, "#8ab46a", "#5e8a44"), OUT, 2),
                        rect(100, -40, 24, 70, "#9a948a", OUT, 2), poly([96, -40, 112, -64, 128, -40], "#b8574a", OUT, 2),
                        rect(-204, -144, 408, 10, "#8a5a3b", OUT, 2), rect(-4, -140, 8, 260, "#8a5a3b", OUT, 2), rect(-204, 120, 408, 12, "#8a5a3b", OUT, 2)]
    bsyms = target_symbols("Symbol236_774")
    # the view through the binoculars: the outline of two overlapping circles cut out of black
    s_r, s_d = 120, 80
    s_h = math.sqrt(s_r * s_r - s_d * s_d)
    d["binocular_sight"] = [path("M-215 -155 L215 -155 L215 155 L-215 155 Z M0 %.1f A%d %d 0 1 1 0 %.1f A%d %d 0 1 1 0 %.1f Z" % (-s_h, s_r, s_r, s_h, s_r, s_r, -s_h), "#101418", None, 1, None, "evenodd")]
    c["Symbol164_768"] = C(148, {"a2": 2}, [
        [P(name="mchit1", shapes=[hit(-200, -140, 400, 260)])],
        [P(draw="window_view")],
        [P(cls="BinocularFlags", f=2, t=147, keys=[K(2, True, a=0), K(14, a=1), K(132, True), K(147, a=0)])],
        [P(draw="binocular_sight", f=2, t=147, keys=[K(2, True, a=0, sx=1.6, sy=1.6), K(14, a=1, sx=1, sy=1), K(132, True), K(147, a=0, sx=1.6, sy=1.6)])],
        [P(draw="item_17", y=150, s=2.5, f=2, t=12, keys=[K(2, True, a=1), K(12, y=200, a=0)])]])
    # the three clue views that hold no scripts (f11, f13, f32)
    c["MatCluePicture"] = C(1, None, [[P(draw="clue_mat")]])
    return d, c, {"Symbol96_759": {"a1": "look_Symbol96_759_a1", "a3": "look_Symbol96_759_a3", "a5": "look_Symbol96_759_a5"}}

def panel_clips():
    d, c = {}, {}
    # keybox opened by the hammer (panel frame 2)
    dd, cc, _ = chest("Symbol103_182", "kbox", 47, "item_4", "key1", "item_10", ("#8d969e", "#5d656c"))
    d.update(dd); c.update(cc)
    # the stick worked by the axe, then by the ladder (panel frame 5): each blow of the axe
    # knocks a twig off and sends chips flying, the peeled pole shows through; then the short
    # ladder comes in, the pole stands up split into two rails and takes the short ladder's rungs
    d["chips"] = [poly([0, 0, 6, -3, 8, 2, 2, 4], "#ecc898", OUT, 1), poly([10, -8, 15, -10, 16, -5], "#d8a870", OUT, 1), poly([-6, -6, -2, -10, 0, -5], "#ecc898", OUT, 1)]
    hits = [8, 20, 26]
    c["Symbol50_203"] = C(53, {"a1": 1, "a2": 2, "a3": 38, "a4": 39, "a5": 53}, [
        [P(name="mchit1", shapes=[hit(-160, -140, 320, 280)])],
        [P(draw="item_2_limb", s=4.4, t=30, keys=[K(1), K(20, True), K(30, a=0)]), P(draw="item_2b", s=4.4, f=20, t=45, keys=[K(20, True, a=0), K(30, a=1), K(39), K(40, True), K(45, a=0, r=-45, sx=4.2, sy=4.2)])],
        [P(draw="item_2_twig_b", s=4.4, t=hits[0] + 10, keys=[K(1), K(hits[0], True), K(hits[0] + 10, x=40, y=160, r=50, a=0)]),
         P(draw="item_2_twig_a", s=4.4, t=hits[1] + 10, keys=[K(1), K(hits[1], True), K(hits[1] + 10, x=-50, y=170, r=-60, a=0)])],
        [P(draw="chips", x=-10, y=-10, s=3, f=h, t=h + 5, keys=[K(h, True, a=1), K(h + 5, x=40 + 30 * i, y=-120, r=120, a=0)]) for i, h in enumerate(hits)],
        [P(draw="item_2c", s=4.2, f=40, t=52, keys=[K(40, True, a=0), K(46, a=1)])],
        [P(draw="item_16", name="ladder1", s=4.2, f=53)],
        [P(draw="item_9", x=100, y=-60, s=3, f=2, t=36, keys=[K(2, True, a=0, x=160), K(hits[0], True, x=60, y=-40, r=-40, a=1), K(14, True, x=100, y=-60, r=10), K(hits[1], True, x=-20, y=20, r=-40), K(23, True, x=60, y=-50, r=10), K(hits[2], True, x=40, y=-20, r=-30), K(36, x=160, y=-60, r=10, a=0)])],
        [P(draw="item_15", x=170, y=0, s=3, f=39, t=50, keys=[K(39, True, a=0), K(42, True, x=110, a=1), K(46, True, x=20), K(50, x=0, a=0)])]])
    # the fruit sticks: two slots, apart at first; joined, the halves slide together and the
    # joint flashes; then tied with the rope into the long stick (panel frame 7)
    d["fs_slot_empty"] = [rect(-170, -34, 172, 68, None, "#a08060", 2, 8)]
    c["FruitStickSlot1"] = C(2, None, [[P(draw="fs_slot_empty", t=1), P(draw="item_40s1", t=1, s=6, a=0.3), P(draw="item_40s1", f=2, s=6)]])
    d["fs_slot_empty2"] = [rect(-2, -100, 172, 134, None, "#a08060", 2, 8)]
    c["FruitStickSlot2"] = C(2, None, [[P(draw="fs_slot_empty2", t=1), P(draw="item_40s2", t=1, s=6, a=0.3), P(draw="item_40s2", f=2, s=6)]])
    plate = [rect(-200, -110, 400, 160, "#f4ecd8", OUT, 2, 10)]
    c["Symbol63_213"] = C(11, {"a2": 2, "a3": 10, "a4": 11}, [
        [P(name="mchit1", shapes=[hit(-200, -114, 400, 168)])],
        [P(shapes=plate)],
        [P(cls="FruitStickSlot1", name="fs1", x=-22, keys=[K(2, True), K(6, x=0)]), P(cls="FruitStickSlot2", name="fs2", x=22, keys=[K(2, True), K(6, x=0)])],
        [P(shapes=[circ(0, 0, 40, "#fff2a0", "#f0c93a", 4)], f=6, t=9, keys=[K(6, True, a=0, sx=0.4, sy=0.4), K(7, True, a=0.9, sx=1, sy=1), K(9, a=0, sx=1.4, sy=1.4)])],
        [P(draw="item_40", s=6, f=10, t=10), P(shapes=plate, f=11)],
        [P(draw="item_41", name="longstick", s=5, r=45, x=-10, y=-12, f=11)]])
    # the number paper with its five slots (panel frame 3)
    for i, ch in enumerate(NUMBER_PIECES):
        c["NumberSlot%d" % (i + 1)] = C(2, None, [[P(shapes=[rect(-26, -36, 52, 72, "#e2cfa2", "#a08060", 2, 6)], t=1), P(draw="item_35n%d" % (i + 1), f=2, s=4.6)]])
    c["Symbol127_185"] = C(9, {"a2": 2, "a3": 9}, [
        [P(name="mchit1", shapes=[hit(-190, -100, 380, 200)])],
        [P(shapes=[rect(-190, -80, 380, 160, vg(-80, 80, "#f6ead0", "#e2cfa2"), OUT, 2.5, 8)])],
        [P(cls="NumberSlot%d" % (i + 1), name="nu%d" % (i + 1), x=-136 + 68 * i) for i in range(5)],
        [P(shapes=[rect(-196, -86, 392, 172, None, "#f0c93a", 5, 10)], f=2, keys=[K(2, True, a=0), K(8, a=1)])]])
    # the stone: white paper laid on it, then the pencil rubs the symbols out (panel frame 8).
    # The carving is worn too shallow to read on the bare stone: only the rubbing shows it.
    # the tablet of item 26, enlarged: chipped sandstone with its crack and a worn band where
    # the carving is, which tells nothing of the symbols
    d["stone_big"] = [tablet(6.6, 5.4, 3),
                      rect(-140, -42, 280, 84, None, "#8a7450", 2, 10, 0.45),
                      path("M-128 -20 C-90 -26 -60 -14 -20 -22 M10 18 C40 10 80 24 126 14 M-110 24 C-80 18 -60 30 -30 22", None, "#9a8358", 2, 0.5),
                      path("M-125 -65 L-40 -80 M26 -80 L118 -70", None, "#fff4d8", 4, 0.6), path("M80 -92 L54 -48 L86 -16 L60 22", None, "#5e4e34", 3),
                      path("M-120 80 C-40 70 40 90 120 76", None, "#7a6848", 2.5, 0.7)]
    d["paper_big"] = [path("M-145 -100 L115 -100 L145 -70 L145 100 L-145 100 Z", "#fbfbf6", OUT, 2.5), path("M115 -100 L115 -70 L145 -70 Z", "#dcdcd2", OUT, 2)]
    c["Symbol70_219"] = C(28, {"a1": 1, "a2": 2, "a3": 7, "a4": 8, "a5": 28}, [
        [P(name="mchit1", shapes=[hit(-170, -140, 340, 280)])],
        [P(draw="stone_big")],
        [P(draw="paper_big", f=2, keys=[K(2, True, x=160, y=-160, a=0), K(6, x=0, y=0, a=1)])],
        [P(cls="RubbingSymbols", f=8, keys=[K(8, True, a=0), K(26, a=1)])],
        [P(draw="item_20", x=-100, y=-20, s=2.6, f=8, t=27, keys=[K(8, True, x=-130, y=-10), K(13, True, x=-60, y=10), K(18, True, x=0, y=-10), K(23, True, x=60, y=10), K(27, x=130, y=-10, a=0)])]])
    # the letter paper: the second paper laid on shows a letter beside each digit (panel frame 10)
    d["paper_digits"] = [rect(-170, -110, 340, 220, vg(-110, 110, "#f6ead0", "#e2cfa2"), OUT, 2.5, 6)] + \
                        sum([[text(dg, -100 + 100 * (i % 3) - 44, -64 + 60 * (i // 3) - 20, 40, 40, 30, "#5a3218", True), rect(-100 + 100 * (i % 3), -64 + 60 * (i // 3) - 16, 44, 32, None, "#a08060", 1.5, 4)]
                             for i, dg in enumerate("123456789")], [])
    d["overlay_letters"] = [rect(-160, -104, 330, 210, "#cfe6f2", OUT, 2, 6, 0.6)] + \
                           [text(letter_table()[dg], -100 + 100 * (i % 3), -64 + 60 * (i // 3) - 20, 44, 40, 30, "#2f4f8a", True) for i, dg in enumerate("123456789")]
    c["Symbol142_229"] = C(9, {"a2": 2, "a3": 9}, [
        [P(name="mchit1", shapes=[hit(-170, -110, 340, 220)])],
        [P(draw="paper_digits")],
        [P(draw="overlay_letters", f=2, keys=[K(2, True, x=200, y=-100, a=0), K(8, x=0, y=0, a=1)])]])
    # the apple set: four slots, then cut by the knife to show the symbols (panel frame 9)
    asyms = target_symbols("Symbol156_784")
    ra = [(-135, 10), (-45, 10), (45, 10), (135, 10)]
    for i in range(4):
        apple = "item_42" if i < 2 else "item_43"
        c["AppleSlot%d" % (i + 1)] = C(2, None, [[P(shapes=[circ(0, 0, 36, "#e6e6de", "#b0b0a8", 2)], t=1), P(draw=apple, t=1, s=1.9, a=0.3), P(draw=apple, f=2, s=1.9)]])
        d["apple_half%d" % (i + 1)] = [use("item_%d" % (42 if i < 2 else 43), 0, 0, 1.9), ell(0, 6, 40, 16, "#f6ecc8", OUT, 2.5)]
    c["Symbol92_223"] = C(69, {"a2": 2, "a3": 3, "a4": 69}, [
        [P(name="mchit1", shapes=[hit(-190, -100, 380, 200)])],
        [P(shapes=[ell(0, 30, 200, 70, vg(-40, 100, "#f4f4f0", "#c8c8c0"), OUT, 2.5), ell(0, 26, 150, 46, "#e6e6de", "#b0b0a8", 1.5)])],
        [P(cls="AppleSlot%d" % (i + 1), name="ra%d" % (i + 1), x=ra[i][0], y=ra[i][1]) for i in range(4)],
        [P(draw="apple_half%d" % (i + 1), x=ra[i][0], y=ra[i][1], f=20 + 10 * i, keys=[K(20 + 10 * i, True, a=0), K(26 + 10 * i, a=1)]) for i in range(4)],
        [sym_place(asyms[i], ra[i][0], ra[i][1] + 6, 0.8, f=20 + 10 * i, keys=[K(20 + 10 * i, True, a=0), K(26 + 10 * i, a=1)]) for i in range(4)],
        [P(draw="item_14", x=-200, y=-30, s=3, f=3, t=66, keys=[K(3, True, x=-220, y=-60, a=0), K(10, True, x=-200, y=-20, a=1), K(20, True, x=-120, y=-20, r=10), K(30, True, x=-30, y=-20, r=-10),
                                                              K(40, True, x=60, y=-20, r=10), K(50, True, x=150, y=-20, r=-10), K(66, x=240, y=-60, a=0)])]])
    # the card's clue (panel frame 4) and the book's cover (panel frame 6)
    d["book_cover"] = [rect(-150, -110, 300, 220, vg(-110, 110, "#c2453a", "#7e2620"), OUT, 3, 6), rect(-120, -80, 240, 160, None, "#e8c86a", 3, 4),
                       text("?", -40, -50, 80, 100, 80, "#e8c86a", True)]
    c["Symbol268_209"] = C(2, None, [[P(draw="book_cover", name="open3door", t=1), P(cls="BookPages", f=2)]])
    return d, c

def panel():
    d, c = {}, {}
    d["panel_plate"] = [rect(-250, -190, 500, 380, vg(-190, 190, "#f8efd8", "#e6d3aa"), OUT, 3, 18), rect(-236, -176, 472, 352, None, "#c9a23f", 2, 12)]
    # the close button: a large red disc with a white cross inside the plate's top right
    # corner, kept clear of the hint and pause buttons above it when the panel is open
    d["close_btn"] = [circ(0, 2, 26, "#00000044", None), circ(0, 0, 26, vg(-26, 26, "#e0675c", "#a0302a"), OUT, 2.5), circ(0, 0, 21, None, "#ffffff88", 1.5),
                      line([-10, -10, 10, 10], "#ffffff", 5), line([10, -10, -10, 10], "#ffffff", 5)]
    c["PanelClose"] = C(1, None, [[P(draw="close_btn")], [P(shapes=[tap(-30, -30, 60, 60)])]])
    # each inspected thing as large as the plate allows beside the close button: (class, scale, y)
    box = {2: ("Symbol103_182", 1.5, 30), 3: ("Symbol127_185", 1.12, 14), 5: ("Symbol50_203", 1.15, 14), 7: ("Symbol63_213", 1.1, 42),
           8: ("Symbol70_219", 1.2, 18), 9: ("Symbol92_223", 1.15, 14), 10: ("Symbol142_229", 1.2, 20)}
    content = []
    for f in range(2, 11):
        if f in box:
            cls, sc, y = box[f]
            content.append(P(cls=cls, name="box1", f=f, t=f, y=y, s=sc))
    content.append(P(cls="Symbol88_202", name="card", f=4, t=4, y=14, s=1.2))
    content.append(P(cls="Symbol268_209", name="book", f=6, t=6, y=20, s=1.2))
    c["InspectionPanel"] = C(10, None, [[P(draw="panel_plate", f=2)], content, [P(cls="PanelClose", name="btn", x=214, y=-144)]])
    return d, c
