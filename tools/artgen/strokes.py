# Outlines at one weight on screen, whatever the scale a drawing is used at.
#
# A drawing used at a scale s draws its strokes s times as wide. For every use of a drawing at a
# scale other than 1 this pass makes a copy, NAME~S (S: the scale, in steps a tenth apart),
# whose strokes are 1/S as wide, so that on screen they are as wide as in the drawing itself:
#   - a stroke that outlines a shape, or any stroke up to 3 wide (details, seams), is divided by S;
#   - a wider stroke with no fill is the body of a thing (a rope, a hook) and scales with it;
#   - the dark casing under such a body keeps its outline on screen: its width over the body's
#     is divided by S.
# A copy's own "use" of another drawing names that drawing's copy for the scale it comes to.
#
# Where a drawing is used, and at what scale, follows from the whole art: the walk starts at the
# main timeline (rooms, shell and generated files alike) and multiplies the scales down the
# placements. The generated classes get their copies here; the files edited by hand name the
# copy they want (look_well_a1~0.52) and get it made. A class the art places at two different
# scales cannot be right at both: the hand-edited files place a copy of it, CLASS~S, which this
# pass makes from CLASS with the drawings for its own scale (the game gives copies of a state
# view the state view's rule).
import copy, glob, json, math, os, re

def strip_comments(text):
    out, i, ins = [], 0, False
    while i < len(text):
        c = text[i]
        if ins:
            out.append(c)
            if c == "\\":
                out.append(text[i + 1]); i += 2; continue
            if c == '"': ins = False
            i += 1; continue
        if c == '"':
            ins = True; out.append(c); i += 1; continue
        if text.startswith("//", i):
            while i < len(text) and text[i] != "\n": i += 1
            continue
        if text.startswith("/*", i):
            i = text.index("*/", i) + 2; continue
        out.append(c); i += 1
    return "".join(out)

def load_hand_made(root, generated_files):
    """Drawings and classes of the art files not written by the generator, and the layers they
    add to the main timeline."""
    drawings, classes, extend = {}, {}, []
    for path in sorted(glob.glob(os.path.join(root, "**", "*.json"), recursive=True)):
        rel = os.path.relpath(path, root).replace(os.sep, "/")
        if rel in generated_files: continue
        with open(path) as f:
            doc = json.loads(strip_comments(f.read()))
        drawings.update(doc.get("drawings", {}))
        classes.update(doc.get("classes", {}))
        for name, ext in doc.get("extend", {}).items():
            extend.append((name, ext["layers"]))
    return drawings, classes, extend

STEP = 1.1   # scales a tenth apart share a copy: its outlines are then within 5% of their weight

def quantize(s):
    n = round(math.log(abs(s) or 1.0) / math.log(STEP))
    return 1.0 if n == 0 else float("%.3g" % (STEP ** n))

def tag(q):
    return "%g" % q

def base(name):
    return name.split("~")[0]

def placement_scale(p, cls=None):
    """The scale a placement rests at: where it ends on a frame the class rests on (its last
    frame or a labelled one: the water grown in the jug place), else where it appears (a lid
    folding away, a leaf swinging open are moments). A squash of one axis is an effect, not a
    size, and is left out."""
    sx, sy = p.get("sx", 1), p.get("sy", 1)
    if "s" in p: sx = sy = p["s"]
    if cls is not None and p.get("keys"):
        frames = cls.get("frames", 1)
        last = p.get("to", frames)
        if last == frames or last in cls.get("labels", {}).values():
            ex, ey = sx, sy
            for k in p["keys"]:
                if k["f"] <= last: ex = k.get("sx", ex); ey = k.get("sy", ey)
            if max(abs(ex), abs(ey)) < 1.5 * min(abs(ex), abs(ey)): sx, sy = ex, ey
    return math.sqrt(abs(sx * sy)) or 1.0

def use_scale(u):
    return math.sqrt(abs(u.get("sx", 1) * u.get("sy", 1))) or 1.0

def same_geometry(a, b):
    keys = ("type", "d", "points", "x", "y", "w", "h", "cx", "cy", "r", "rx", "ry")
    return all(a.get(k) == b.get(k) for k in keys)

def visible(paint):
    return paint is not None and paint != "none"

class Strokes:
    def __init__(self, drawings):
        self.drawings = drawings     # every drawing of the art, by name
        self.made = {}               # the copies made so far

    def shapes_for(self, shapes, q):
        out = []
        for i, sh in enumerate(shapes):
            sh = dict(sh)
            if sh.get("type") == "use":
                sh["draw"] = self.variant(base(sh["draw"]), q * use_scale(sh))
            elif sh.get("type") != "text" and visible(sh.get("stroke")):
                w = sh.get("width", 1)
                filled = visible(sh.get("fill"))
                nxt = shapes[i + 1] if i + 1 < len(shapes) else None
                casing = (not filled and w > 3 and nxt is not None and nxt.get("type") != "use" and not visible(nxt.get("fill"))
                          and visible(nxt.get("stroke")) and nxt.get("width", 1) < w and same_geometry(sh, nxt))
                if casing:
                    inner = nxt.get("width", 1)
                    sh["width"] = round(inner + (w - inner) / q, 3)
                elif filled or w <= 3:
                    sh["width"] = round(w / q, 3)
            out.append(sh)
        return out

    def stroked(self, name, seen=()):
        """Whether the drawing draws a stroke anywhere (a drawing of fills alone needs no copy)."""
        for sh in self.drawings.get(name, []):
            if sh.get("type") == "use":
                if base(sh["draw"]) not in seen and self.stroked(base(sh["draw"]), seen + (name,)): return True
            elif sh.get("type") != "text" and visible(sh.get("stroke")):
                return True
        return False

    def variant(self, name, s):
        """The drawing `name` for use at scale s (its own name at about 1, or when it has no
        strokes)."""
        q = quantize(s)
        if q == 1.0 or not self.stroked(name): return name
        key = "%s~%s" % (name, tag(q))
        if key not in self.made:
            self.made[key] = None    # a drawing using itself is refused by the loader anyway
            self.made[key] = self.shared_runs(name, self.drawings[name], self.shapes_for(self.drawings[name], q))
        return key

    def shared_runs(self, name, old, new):
        """Runs of shapes a copy keeps as they are (fills without outline) are one drawing that
        every copy of `name` uses, so that a room's many plain shapes are written once."""
        out, i = [], 0
        while i < len(new):
            j = i
            while j < len(new) and new[j] == old[j]: j += 1
            if j - i >= 4:
                run = "%s~%d-%d" % (name, i, j - 1)
                self.made.setdefault(run, old[i:j])
                out.append({"type": "use", "draw": run})
                i = j
            else:
                out.append(new[i]); i += 1
        return out

def walk(classes, root="MainTimeline"):
    """The scales at which the art places each class, starting from `root` at 1."""
    scales = {}
    todo = [(root, 1.0)]
    while todo:
        name, s = todo.pop()
        seen = scales.setdefault(name, set())
        key = round(s, 4)
        if key in seen: continue
        seen.add(key)
        for layer in classes[name]["layers"]:
            for p in layer:
                if "class" in p and p["class"] in classes:
                    todo.append((p["class"], s * placement_scale(p, classes[name])))
    return scales

def run(generated, hand_drawings, hand_classes, extend, report):
    """`generated`: {file: (drawings, classes)} written by the generator, changed in place.
    Returns the new drawings (the copies for their scales) and the copied classes."""
    drawings = dict(hand_drawings)
    classes = {}
    owner = {}
    for rel, (dr, cl) in generated.items():
        drawings.update(dr or {})
        for n, c in (cl or {}).items():
            classes[n] = c; owner[n] = rel
    classes.update(hand_classes)
    # the main timeline with every layer the files add to it
    classes = dict(classes)
    for name, layers in extend:
        c = dict(classes[name]); c["layers"] = c["layers"] + layers; classes[name] = c
    # copies of classes that the hand-made files ask for
    copies = {}
    def refs(value):
        if isinstance(value, dict):
            if "class" in value and isinstance(value["class"], str): yield value["class"]
            for v in value.values(): yield from refs(v)
        elif isinstance(value, list):
            for v in value: yield from refs(v)
    def make_copy(name):
        """CLASS~S: CLASS for use at S; the classes it places come as copies for their scale."""
        c = copy.deepcopy(classes[base(name)])
        s = float(name.split("~")[1])
        for layer in c["layers"]:
            for p in layer:
                if "class" in p and base(p["class"]) in classes:
                    q = quantize(s * placement_scale(p, c))
                    p["class"] = base(p["class"]) if q == 1.0 else "%s~%s" % (base(p["class"]), tag(q))
        copies[name] = c
        for layer in c["layers"]:
            for p in layer:
                r = p.get("class", "")
                if "~" in r and r not in classes and r not in copies: make_copy(r)
    for cname, c in list(classes.items()):
        for r in refs(c):
            if "~" in r and r not in classes and r not in copies and base(r) in classes:
                make_copy(r)
    classes.update(copies)
    scales = walk(classes)
    st = Strokes(drawings)
    # a generated drawing that uses another at a scale of its own uses that one's copy for it
    for rel, (dr, cl) in generated.items():
        for name, shapes in (dr or {}).items():
            for sh in shapes:
                if sh.get("type") == "use":
                    sh["draw"] = st.variant(base(sh["draw"]), use_scale(sh))
    fixable = set(owner) | set(copies)
    for cname in sorted(fixable):
        if cname not in scales: continue
        c = classes[cname]
        for layer in c["layers"]:
            for p in layer:
                if "draw" not in p and "shapes" not in p: continue
                at = sorted({quantize(s * placement_scale(p, c)) for s in scales[cname]})
                if len(at) > 1 and at[-1] > at[0] * STEP * 1.05:   # neighbouring steps share a copy
                    report("%s: %s is drawn at %s; place a copy of the class for each" % (cname, p.get("draw", "its shapes"), at))
                q = at[-1]
                if "draw" in p:
                    p["draw"] = st.variant(base(p["draw"]), q)
                elif q != 1.0:
                    p["shapes"] = st.shapes_for(p["shapes"], q)
    # the copies the hand-made files name, and a word where one is missing or off
    def hand_refs(value):
        if isinstance(value, dict):
            for k in ("draw",):
                if isinstance(value.get(k), str): yield value[k]
            for v in value.values(): yield from hand_refs(v)
        elif isinstance(value, list):
            for v in value: yield from hand_refs(v)
    for r in sorted(set(hand_refs(hand_classes)) | set(hand_refs(hand_drawings)) | set(hand_refs([l for _, l in extend]))):
        if "~" in r and r not in drawings and base(r) in drawings:
            st.variant(base(r), float(r.split("~")[1]))
    for cname in sorted(set(hand_classes) | {"MainTimeline"}):
        if cname not in scales: continue
        for layer in classes[cname]["layers"]:
            for p in layer:
                if "draw" not in p or base(p["draw"]) not in drawings or not st.stroked(base(p["draw"])): continue
                if p.get("keys") and any("sx" in k or "sy" in k for k in p["keys"]): continue   # drawn at a changing scale
                sx, sy = abs(p.get("sx", 1)), abs(p.get("sy", 1))
                if max(sx, sy) >= 1.5 * min(sx, sy): continue   # squashed along one axis: an effect, not a size
                want = {quantize(s * placement_scale(p, classes[cname])) for s in scales[cname]}
                have = float(p["draw"].split("~")[1]) if "~" in p["draw"] else 1.0
                if any(abs(w - have) > 0.08 * max(w, have) for w in want):
                    report("%s: %s is drawn at %s" % (cname, p["draw"], sorted(want)))
    return {k: v for k, v in st.made.items()}, copies
