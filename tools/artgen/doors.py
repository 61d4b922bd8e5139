# Doors 1 to 12: each a frame, an inside and a leaf that swings open about its left hinge.
from lib import *

# (class, door number, frames (open frame = last), leaf colours, width, height, inside: (child, drawing) or clue drawing)
# Each door has the proportions of its place in its room (the cabinet of room "f1", the tall
# cupboard of "f2", the sideboard of "f3"), so room and close-up show it alike at one scale.
DOORS = [
    ("Symbol151_735", 2, 10, ("#a8764a", "#6e4526"), 205, 176, ("knife", "item_14")),
    ("Symbol286_742", 4, 10, ("#9aa3ab", "#5f676e"), 205, 176, ("pyramid2", "item_12")),
    ("Symbol287_743", 5, 10, ("#7fae7a", "#3f6e44"), 169, 260, ("cone2", "item_18")),
    ("Symbol152_745", 6, 22, ("#8a5a3b", "#4e2f1c"), 180, 280, ("pencil1", "item_20")),
    ("Symbol99_751", 7, 10, ("#c9a070", "#8a6438"), 169, 260, ("whitepaper", "item_25")),
    ("Symbol155_754", 8, 10, ("#6f93b5", "#3d5e80"), 169, 260, ("paper1", "item_28")),
    ("Symbol267_755", 9, 11, ("#b8574a", "#7a2e26"), 205, 176, ("blackpaper", "item_29")),
    ("Symbol263_757", 10, 11, ("#3f9a92", "#1f615c"), 282, 150, ("paper2", "item_31")),
    ("Symbol229_758", 11, 10, ("#d7c27a", "#9a8440"), 282, 150, ("LightCluePicture", "clue_light")),
    ("Symbol290_786", 12, 11, ("#7a6a9a", "#4a3d6a"), 169, 260, ("PathCluePicture", "clue_path")),
]
OPEN_SX = -0.3

def leaf(n, w, h, col, style):
    top, bot = col
    s = [rect(0, -h / 2, w, h, vg(-h / 2, h / 2, top, bot), OUT, 2.5, 4)]
    if style == "safe":
        s += [circ(w / 2, 0, 26, vg(-26, 26, "#c4cbd1", "#7d868e"), OUT, 2)] + \
             [line([w / 2, 0, w / 2 + 22 * math.cos(math.radians(a)), 22 * math.sin(math.radians(a))], OUT, 2) for a in (0, 120, 240)] + \
             [circ(w / 2, 0, 6, "#5f676e", OUT, 2)]
    else:
        s += [rect(14, -h / 2 + 14, w - 28, h / 2 - 22, None, "#2b211888", 2, 4), rect(14, 8, w - 28, h / 2 - 22, None, "#2b211888", 2, 4)]
        s += [rect(w - 26, -16, 10, 32, vg(-16, 16, "#f0d27a", "#b88a2a"), OUT, 2, 4)]
    return s

def frame_and_inside(w, h, col):
    top, bot = col
    m = 12
    return [rect(-w / 2 - m, -h / 2 - m, w + 2 * m, h + 2 * m, vg(-h / 2 - m, h / 2 + m, bot, "#3a2416"), OUT, 2.5, 6),
            rect(-w / 2, -h / 2, w, h, vg(-h / 2, h / 2, "#3a2a20", "#5a4231"), OUT, 2),
            rect(-w / 2, h / 2 - 30, w, 8, "#7a5a40", OUT, 1.5)]

def door_parts():
    d, c, looks = {}, {}, {}
    for cls, n, frames, col, w, h, inside in DOORS:
        style = "safe" if n == 4 else "panel"
        d["door%d_leaf" % n] = leaf(n, w, h, col, style)
        d["door%d_body" % n] = frame_and_inside(w, h, col)
        clue = inside if inside[0] is None or inside[0][0].isupper() else None
        inner = [use(clue[1], 0, -8, min(w, h) / 230.0)] if clue else []
        d["door%d_shut" % n] = [use("door%d_body" % n), use("door%d_leaf" % n, -w / 2)]
        d["door%d_open" % n] = [use("door%d_body" % n)] + inner + [use("door%d_leaf" % n, -w / 2, 0, OPEN_SX, 1)]
        item_at = (0, h / 2 - 30 - 30)
        layers = [[P(draw="door%d_body" % n)]]
        if clue:
            cs = min(w, h) / 230.0
            layers.append([P(cls=clue[0], y=-8, s=cs, f=2) if clue[0] else P(draw=clue[1], y=-8, s=cs, f=2)])
        layers.append([P(draw="door%d_leaf" % n, name="open%ddoor" % n, x=-w / 2, t=1),
                       P(draw="door%d_leaf" % n, x=-w / 2, f=2, t=frames - 1, keys=[K(2, True), K(frames - 1, sx=OPEN_SX + 0.05)]),
                       P(draw="door%d_leaf" % n, x=-w / 2, sx=OPEN_SX, f=frames)])
        if not clue:
            child, drawing = inside
            layers.append([P(draw=drawing, name=child, f=frames, x=item_at[0], y=item_at[1], s=1.5)])
            looks[cls] = {"a1": "door%d_shut" % n, "a3": "door%d_open" % n, "item": (child, drawing, item_at, 1.5)}
        else:
            looks[cls] = {"a1": "door%d_shut" % n, "a3": "door%d_open" % n}
        c[cls] = C(frames, {"a2": 2, "a3": frames}, layers)
    return d, c, looks
