# Classes of items.json: the flying picture `called`, the bar icons and the count badge.
from lib import *

COUNTED = [12, 13, 18, 34, 39, 42, 43]
CALLED_DRAW = {}
NU_X = [-20.8 + 10.4 * i for i in range(5)]
RA_POS = [(-14, -2, 42), (-4, -6, 42), (6, -6, 43), (16, -2, 43)]

def item_classes():
    c = {}
    c["called"] = C(46, None, [[P(draw=CALLED_DRAW.get(n, "item_%d" % n), f=n, t=n) for n in range(1, 47)]])
    # the count: a small round violet badge (a colour no item uses) ringed in white and dark, so
    # it stands off both the light items and the bar's dark wood
    c["CountBadge"] = C(1, None, [[P(shapes=[circ(0, 0, 12.5, OUT, None), circ(0, 0, 10.5, vg(-10.5, 10.5, "#9a6ae0", "#5a2fa0"), "#ffffff", 2)])],
                                  [P(name="stext", textv={"value": "", "size": 15, "bold": True, "color": "#ffffff", "align": "center", "x": -11, "y": -10, "w": 22, "h": 20})]])
    for n in range(1, 47):
        base = "item_%d" % n
        if n in COUNTED:
            # frame 1 rest; frames 2..8 a short pulse when the count changes
            layers = [[P(draw=base, keys=[K(2, True), K(4, True, sx=1.18, sy=1.18), K(8, sx=1, sy=1)])],
                      [P(cls="CountBadge", name="txt", x=20, y=-20)]]
            c["ItemIcon%d" % n] = C(8, None, layers)
        elif n == 2:
            c["ItemIcon2"] = C(3, None, [[P(draw="item_2", t=1), P(draw="item_2b", f=2, t=2), P(draw="item_2c", f=3, t=3)]])
        elif n in (8, 19, 28):
            c["ItemIcon%d" % n] = C(2, None, [[P(draw=base, t=1), P(draw=base + "b", f=2, t=2)]])
        elif n == 26:
            c["ItemIcon26"] = C(3, None, [[P(draw="item_26", t=1), P(draw="item_26b", f=2, t=2), P(draw="item_26c", f=3, t=3)]])
        elif n == 35:
            ring = [rect(-29, -16, 58, 32, None, "#f0c93a", 3, 5)]
            c["ItemIcon35"] = C(2, None, [[P(draw="item_35base"), P(shapes=ring, f=2, t=2)],
                                          [P(draw="item_35n%d" % (i + 1), name="nu%d" % (i + 1), x=NU_X[i]) for i in range(5)]])
        elif n == 40:
            c["ItemIcon40"] = C(3, None, [[P(draw="item_40base"), P(shapes=[rect(-31, -19, 62, 27, None, "#f0c93a", 3, 6)], f=2, t=3)],
                                          [P(draw="item_40s1", name="fs1"), P(draw="item_40s2", name="fs2")],
                                          [P(draw="item_40tied", f=3, t=3)]])
        elif n == 44:
            c["ItemIcon44"] = C(2, None, [[P(draw="item_44base")],
                                          [P(draw="item_%d" % k, name="ra%d" % (i + 1), x=x, y=y, s=0.42) for i, (x, y, k) in enumerate(RA_POS)],
                                          [P(draw="item_44cut", f=2, t=2)]])
        else:
            c["ItemIcon%d" % n] = C(1, None, [[P(draw=base)]])
    return c
