# Helpers that build the clip-library JSON (shapes, placements, classes).
import json, math
OUT = "#2b2118"

def lin(x0, y0, x1, y1, *stops):
    return {"linear": [x0, y0, x1, y1], "stops": [[o, c] for o, c in stops]}

def vg(y0, y1, top, bot):
    return lin(0, y0, 0, y1, (0, top), (1, bot))

def rad(cx, cy, r, inner, outer):
    return {"radial": [cx - r * 0.3, cy - r * 0.3, r * 0.05, cx, cy, r], "stops": [[0, inner], [1, outer]]}

def _paint(d, fill, stroke, width, alpha=None, rule=None):
    if fill is not None: d["fill"] = fill
    if stroke is not None:
        d["stroke"] = stroke
        if width != 1: d["width"] = width
    if alpha is not None and alpha != 1: d["alpha"] = alpha
    if rule: d["rule"] = rule
    return d

def R(v):
    if isinstance(v, float):
        v = round(v, 2)
        if v == int(v): return int(v)
    return v

def rect(x, y, w, h, fill, stroke=OUT, width=2, r=0, alpha=None):
    d = {"type": "roundrect", "x": R(x), "y": R(y), "w": R(w), "h": R(h), "radius": R(r)} if r else \
        {"type": "rect", "x": R(x), "y": R(y), "w": R(w), "h": R(h)}
    return _paint(d, fill, stroke, width, alpha)

def circ(cx, cy, r, fill, stroke=OUT, width=2, alpha=None):
    return _paint({"type": "circle", "cx": R(cx), "cy": R(cy), "r": R(r)}, fill, stroke, width, alpha)

def ell(cx, cy, rx, ry, fill, stroke=OUT, width=2, alpha=None):
    return _paint({"type": "ellipse", "cx": R(cx), "cy": R(cy), "rx": R(rx), "ry": R(ry)}, fill, stroke, width, alpha)

def poly(pts, fill, stroke=OUT, width=2, alpha=None):
    return _paint({"type": "polygon", "points": [R(float(p)) for p in pts]}, fill, stroke, width, alpha)

def line(pts, stroke=OUT, width=2, alpha=None):
    return _paint({"type": "line", "points": [R(float(p)) for p in pts]}, None, stroke, width, alpha)

def path(d, fill, stroke=OUT, width=2, alpha=None, rule=None):
    return _paint({"type": "path", "d": d}, fill, stroke, width, alpha, rule)

def text(value, x, y, w, h, size=18, color=OUT, bold=False, align="center"):
    d = {"type": "text", "value": value, "x": R(x), "y": R(y), "w": R(w), "h": R(h), "size": R(size), "color": color}
    if bold: d["bold"] = True
    if align != "left": d["align"] = align
    return d

def use(name, x=0, y=0, s=1, sy=None, r=0):
    d = {"type": "use", "draw": name}
    if x: d["x"] = R(float(x))
    if y: d["y"] = R(float(y))
    if s != 1: d["sx"] = R(float(s))
    if (sy if sy is not None else s) != 1: d["sy"] = R(float(sy if sy is not None else s))
    if r: d["r"] = R(float(r))
    return d

def hit(x, y, w, h):
    # an invisible area that takes no taps (drop targets, markers)
    return {"type": "rect", "x": R(x), "y": R(y), "w": R(w), "h": R(h), "fill": "none"}

def tap(x, y, w, h):
    # an invisible area that takes taps
    return {"type": "rect", "x": R(x), "y": R(y), "w": R(w), "h": R(h), "fill": "#00000000"}

def P(draw=None, cls=None, shapes=None, name=None, f=None, t=None, x=0, y=0, s=None, sx=None, sy=None,
      r=0, a=None, keys=None, tween=False, textv=None, exact_r=False):
    d = {}
    if name: d["name"] = name
    if draw: d["draw"] = draw
    if cls: d["class"] = cls
    if shapes is not None: d["shapes"] = shapes
    if textv is not None: d["text"] = textv
    if f is not None: d["from"] = f
    if t is not None: d["to"] = t
    if x: d["x"] = R(float(x))
    if y: d["y"] = R(float(y))
    if s is not None: sx = sy = s
    if sx is not None and sx != 1: d["sx"] = R(float(sx))
    if sy is not None and sy != 1: d["sy"] = R(float(sy))
    if r: d["r"] = r if isinstance(r, float) and abs(r - round(r, 2)) > 1e-9 and exact_r else R(float(r))
    if a is not None and a != 1: d["a"] = R(float(a))
    if tween: d["tween"] = True
    if keys: d["keys"] = keys
    return d

def K(f, tween=False, **kw):
    d = {"f": f}
    for k, v in kw.items():
        d[k] = R(float(v))
    if tween: d["tween"] = True
    return d

def C(frames, labels, layers):
    d = {}
    if frames != 1: d["frames"] = frames
    if labels: d["labels"] = labels
    d["layers"] = layers
    return d

def dump(obj, header):
    body = json.dumps(obj, separators=(",", ":"))
    # one top-level entry per line keeps diffs readable while staying compact
    lines = ["{"]
    secs = []
    for sec, entries in obj.items():
        items = [json.dumps(k) + ":" + json.dumps(v, separators=(",", ":")) for k, v in entries.items()]
        secs.append(json.dumps(sec) + ":{\n" + ",\n".join(items) + "\n}")
    return "".join("// " + h + "\n" if h else "//\n" for h in header.split("\n")) + "{\n" + ",\n".join(secs) + "\n}\n"

def star_pts(cx, cy, r1, r2, n=5, rot=-90):
    pts = []
    for i in range(2 * n):
        rr = r1 if i % 2 == 0 else r2
        a = math.radians(rot + i * 180 / n)
        pts += [cx + rr * math.cos(a), cy + rr * math.sin(a)]
    return pts
