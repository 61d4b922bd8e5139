# Review pictures of the generated art (not part of the game's art).
#
#   python3 tools/artgen/review.py RUNNER OUT_DIR                     contact sheets of the items
#   python3 tools/artgen/review.py RUNNER OUT_DIR CLASS F1 F2 ...     one strip of frames of a class
#
# RUNNER is the escape-room command line program. The art is copied to a scratch folder where
# the sheets are added as classes and each class to look at is copied with its origin moved to
# the stage's centre, so that its frames line up on one sheet. Writes to OUT_DIR:
#   items_bar_s1.png, items_bar_s3.png   the 46 bar icons on the bar's wood at scale 1 and 3,
#                                        counted kinds showing a count
#   items_alike_N.png                    a group of items a player must tell apart, at bar size
#                                        and three times that
#   CLASS_strip.png                      the frames asked for, side by side at half size
import os, sys, shutil, subprocess, tempfile, json, struct, zlib, re
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lib import *
import itemclasses

ART = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "art")
WOOD_BG = lin(0, 0, 800, 0, (0, "#5e3b25"), (0.5, "#7a4d31"), (1, "#4a2f1f"))
SLOT = rect(-30, -31, 60, 62, "#00000022", "#2b211855", 1, 9)
LATER = ["item_2b", "item_2c", "item_8b", "item_19b", "item_26b", "item_26c", "item_28b", "item_40base", "item_40tied"]
ALIKE = [[2, 39, 40, 41], [15, 16, 2, 39], [7, 26, 32, 37], [34, 42, 43, 12]]


def badge(n):
    # the count badge as the game shows it once it holds a count
    shapes = []
    for layer in itemclasses.item_classes()["CountBadge"]["layers"]:
        for p in layer:
            if "shapes" in p: shapes += p["shapes"]
            if "text" in p:
                t = dict(p["text"]); t["type"] = "text"; t["value"] = str(n); shapes.append(t)
    return shapes


def sheets():
    classes = {}
    bar = [P(shapes=[rect(0, 0, 800, 480, WOOD_BG, None)])]
    for n in range(1, 47):
        col, row = (n - 1) % 11, (n - 1) // 11
        x, y = 40 + col * 72, 44 + row * 92
        bar.append(P(shapes=[SLOT, text(str(n), -30, 33, 60, 14, 11, "#f4e6c8", True)], x=x, y=y))
        bar.append(P(cls="ItemIcon%d" % n, x=x, y=y))
        if n in itemclasses.COUNTED:
            b = itemclasses.item_classes()["ItemIcon%d" % n]["layers"][1][0]
            bar.append(P(shapes=badge(n % 9 + 2), x=x + b.get("x", 0), y=y + b.get("y", 0)))
    # the later looks in the free cells of the last row
    for i, name in enumerate(LATER):
        x, y = 40 + (2 + i) * 72, 44 + 4 * 92
        bar.append(P(shapes=[SLOT, text(name[5:], -30, 33, 60, 14, 11, "#f4e6c8", True)], x=x, y=y))
        bar.append(P(draw=name, x=x, y=y))
    classes["ReviewBar"] = C(1, None, [bar])
    for g, group in enumerate(ALIKE):
        sheet = [P(shapes=[rect(0, 0, 800, 480, WOOD_BG, None)])]
        for i, n in enumerate(group):
            x = 110 + i * 190
            sheet.append(P(shapes=[SLOT, text(str(n), -30, 33, 60, 14, 11, "#f4e6c8", True)], x=x, y=60))
            sheet.append(P(draw="item_%d" % n, x=x, y=60))
            sheet.append(P(shapes=[rect(-90, -90, 180, 180, "#00000022", None, 1, 16)], x=x, y=300))
            sheet.append(P(draw="item_%d" % n, x=x, y=300, s=3))
        classes["ReviewAlike%d" % (g + 1)] = C(1, None, [sheet])
    return classes


def read_art(path):
    text = open(path).read()
    text = re.sub(r"^\s*//.*$", "", text, flags=re.M)
    return json.loads(text)


def centred(cls):
    # the class with its top-level placements moved to the stage's centre
    for rel in ["items.json"] + ["objects/" + f for f in sorted(os.listdir(os.path.join(ART, "objects")))]:
        found = read_art(os.path.join(ART, rel)).get("classes", {}).get(cls)
        if found: break
    else:
        sys.exit("no class " + cls)
    c = json.loads(json.dumps(found))
    for layer in c["layers"]:
        for p in layer:
            p["x"] = p.get("x", 0) + 400
            p["y"] = p.get("y", 0) + 240
            for k in p.get("keys", []):
                if "x" in k: k["x"] += 400
                if "y" in k: k["y"] += 240
    # one size of picture on every frame
    c["layers"].insert(0, [P(shapes=[hit(0, 0, 800, 480)])])
    return c


# --- a small PNG reader and writer for 8-bit RGB and RGBA pictures, to lay frames side by side

def png_read(path):
    data = open(path, "rb").read()
    pos, idat, w = 8, b"", 0
    while pos < len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            w, h, depth, ctype = struct.unpack(">IIBB", body[:10])
            bpp = {2: 3, 6: 4}[ctype]
        elif kind == b"IDAT":
            idat += body
        pos += 12 + n
    raw = zlib.decompress(idat)
    stride = w * bpp
    rows, prev = [], bytearray(stride)
    for y in range(h):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if f == 1: line[i] = (line[i] + a) & 255
            elif f == 2: line[i] = (line[i] + b) & 255
            elif f == 3: line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line) if bpp == 3 else bytes(v for j in range(w) for v in line[j * 4:j * 4 + 3]))
        prev = line
    return w, h, rows


def png_write(path, w, h, rows):
    raw = b"".join(b"\0" + r for r in rows)
    chunk = lambda k, b: struct.pack(">I", len(b)) + k + b + struct.pack(">I", zlib.crc32(k + b) & 0xffffffff)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))


def strip(pictures, out, per_row=3):
    # each picture halved (2 by 2 pixels averaged), laid out in rows
    halves = []
    for w, h, rows in pictures:
        hw, hh = w // 2, h // 2
        small = []
        for y in range(hh):
            r0, r1 = rows[2 * y], rows[2 * y + 1]
            small.append(bytes((r0[6 * x + k] + r0[6 * x + 3 + k] + r1[6 * x + k] + r1[6 * x + 3 + k]) // 4
                               for x in range(hw) for k in range(3)))
        halves.append((hw, hh, small))
    cw, ch = max(p[0] for p in halves) + 4, max(p[1] for p in halves) + 4
    cols = min(per_row, len(halves))
    nrows = (len(halves) + cols - 1) // cols
    W, H = cw * cols, ch * nrows
    canvas = [bytearray(b"\x20" * (W * 3)) for _ in range(H)]
    for i, (w, h, rows) in enumerate(halves):
        ox, oy = (i % cols) * cw + 2, (i // cols) * ch + 2
        for y in range(h):
            canvas[oy + y][ox * 3:(ox + w) * 3] = rows[y]
    png_write(out, W, H, [bytes(r) for r in canvas])


def main():
    runner, out = sys.argv[1], sys.argv[2]
    os.makedirs(out, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        art = os.path.join(tmp, "art")
        shutil.copytree(ART, art)
        render = lambda cls, frame, png, scale="1": subprocess.run(
            [runner, "render", cls, str(frame), png, "--scale", scale, "--art", art], check=True)
        if len(sys.argv) > 3:
            cls, frames = sys.argv[3], sys.argv[4:]
            with open(os.path.join(art, "review.json"), "w") as f:
                json.dump({"classes": {"Review_" + cls: centred(cls)}}, f)
            pics = []
            for fr in frames:
                png = os.path.join(tmp, "f%s.png" % fr)
                render("Review_" + cls, fr, png)
                pics.append(png_read(png))
            name = os.path.join(out, cls + "_strip.png")
            strip(pics, name)
            print(name, "frames", " ".join(frames))
            return
        with open(os.path.join(art, "review.json"), "w") as f:
            json.dump({"classes": sheets()}, f)
        for scale in ("1", "3"):
            png = os.path.join(out, "items_bar_s%s.png" % scale)
            render("ReviewBar", 1, png, scale)
            print(png)
        for g in range(len(ALIKE)):
            png = os.path.join(out, "items_alike_%d.png" % (g + 1))
            render("ReviewAlike%d" % (g + 1), 1, png)
            print(png)


if __name__ == "__main__":
    main()
