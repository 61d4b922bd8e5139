# Checks of the generated art that the game's own tests do not make: run
#   python3 tools/artgen/test_art.py
# after build.py. Reads the JSON the generator wrote (and the shell's hand-made HUD).
import colorsys, json, os, re, unittest

ART = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "art")
PANEL_OPEN = (523, 233)   # where the game opens the inspection panel
MIN_DROP = 110            # a drop area a dragged 56-unit picture finds under a finger
MIN_TOUCH = 44


def load(rel):
    with open(os.path.join(ART, rel)) as f:
        return json.loads(re.sub(r"^\s*//.*$", "", f.read(), flags=re.M))


def closeup_scales():
    """The scale each class is shown at in the close-ups (main-timeline frames 9 to 49), from the
    room files that place them: the smallest where it is shown at several."""
    out = {}
    for name in sorted(os.listdir(os.path.join(ART, "rooms"))):
        for layer in load("rooms/" + name)["extend"]["MainTimeline"]["layers"]:
            for p in layer:
                if "class" in p and 9 <= p.get("from", 1) <= 49:
                    s = min(abs(p.get("sx", 1)), abs(p.get("sy", 1)))
                    out[p["class"]] = min(out.get(p["class"], s), s)
    return out


def generated():
    files = ["items.json"] + ["objects/" + n for n in sorted(os.listdir(os.path.join(ART, "objects")))]
    drawings, classes = {}, {}
    for rel in files:
        doc = load(rel)
        drawings.update(doc.get("drawings", {}))
        classes.update(doc.get("classes", {}))
    return drawings, classes


def box(shape):
    """Bounds (x0, y0, x1, y1) of a rect shape."""
    return shape["x"], shape["y"], shape["x"] + shape["w"], shape["y"] + shape["h"]


def colours(value, drawings, out):
    """Every #rrggbb colour in a drawing, following the drawings it uses."""
    if isinstance(value, str):
        if re.fullmatch(r"#[0-9a-fA-F]{6}([0-9a-fA-F]{2})?", value):
            out.add(value[:7].lower())
    elif isinstance(value, list):
        for v in value: colours(v, drawings, out)
    elif isinstance(value, dict):
        if value.get("type") == "use":
            colours(drawings[value["draw"]], drawings, out)
        for k, v in value.items():
            if k != "draw": colours(v, drawings, out)
    return out


def hue(c):
    r, g, b = (int(c[i:i + 2], 16) / 255 for i in (1, 3, 5))
    h, l, s = colorsys.rgb_to_hls(r, g, b)
    return h * 360, l, s


class GeneratedArt(unittest.TestCase):
    drawings, classes = generated()

    def test_every_drop_area_is_a_finger_sized_area_that_takes_no_taps(self):
        # on screen: the area times the scale the panel or the close-up shows its clip at
        panel_scale = {p["class"]: p.get("sx", 1) for layer in self.classes["InspectionPanel"]["layers"]
                       for p in layer if p.get("name") == "box1"}
        panel_scale.update(closeup_scales())   # a close-up shows its clip at the room's zoom
        found = 0
        for name, cls in self.classes.items():
            for layer in cls["layers"]:
                for p in layer:
                    if p.get("name") != "mchit1": continue
                    found += 1
                    with self.subTest(cls=name):
                        self.assertEqual(len(p["shapes"]), 1)
                        shape = p["shapes"][0]
                        self.assertEqual(shape["fill"], "none", "a drop area must let taps through to what it covers")
                        x0, y0, x1, y1 = box(shape)
                        s = panel_scale.get(name, 1) * p.get("sx", 1)
                        self.assertGreaterEqual(min(x1 - x0, y1 - y0) * s, MIN_DROP)
        self.assertGreater(found, 10)

    def test_the_count_badge_is_a_colour_no_item_uses(self):
        badge = self.classes["CountBadge"]["layers"][0][0]["shapes"][1]["fill"]["stops"]
        items = set()
        for n in range(1, 47):
            colours(self.drawings["item_%d" % n], self.drawings, items)
        for _, c in badge:
            bh, _, _ = hue(c)
            for ic in items:
                h, l, s = hue(ic)
                if s < 0.25 or l < 0.12 or l > 0.92: continue   # greys, near black and white
                with self.subTest(badge=c, item=ic):
                    self.assertGreater(min(abs(h - bh), 360 - abs(h - bh)), 25)

    def test_the_panel_close_button_is_large_and_clear_of_the_hud_buttons_when_open(self):
        btn = next(p for p in self.classes["InspectionPanel"]["layers"][-1] if p.get("name") == "btn")
        area = next(sh for layer in self.classes["PanelClose"]["layers"] for p in layer
                    for sh in p.get("shapes", []) if sh.get("fill") == "#00000000")
        x0, y0, x1, y1 = box(area)
        self.assertGreaterEqual(min(x1 - x0, y1 - y0), MIN_TOUCH)
        x0 += PANEL_OPEN[0] + btn["x"]; x1 += PANEL_OPEN[0] + btn["x"]
        y0 += PANEL_OPEN[1] + btn["y"]; y1 += PANEL_OPEN[1] + btn["y"]
        hud = load("shell/hud.json")
        plate = [sh for sh in hud["drawings"]["shell_round_plate"] if sh["type"] == "circle"]
        placed = {p["name"]: p for layer in hud["extend"]["MainTimeline"]["layers"] for p in layer if "name" in p}
        for name in ("walk_btn", "pause_btn"):
            for circle in plate:   # the disc and its shadow, both take taps
                cx, cy = placed[name]["x"] + circle["cx"], placed[name]["y"] + circle["cy"]
                nx, ny = min(max(cx, x0), x1), min(max(cy, y0), y1)   # the area's point nearest the disc
                with self.subTest(button=name, circle=circle):
                    self.assertGreater((nx - cx) ** 2 + (ny - cy) ** 2, circle["r"] ** 2)


if __name__ == "__main__":
    unittest.main()
