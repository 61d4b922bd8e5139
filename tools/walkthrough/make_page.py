#!/usr/bin/env python3
"""The walkthrough page: the game played by the walkthrough scenario, a picture at each step.

    python3 tools/walkthrough/make_page.py --runner RUNNER --out DIR [--scenario SCN] [--scale S]

A main step of the scenario is a block of lines after a blank line that opens with comment
lines; those comments, joined, are the step's text (comments inside a block belong to it). The
first block, at the top of the file, is the launch and says what the scenario is for: no step. A copy
of the scenario with a `screenshot` line at the end of every step is run on the runner, which
draws the stage at --scale; DIR gets walkthrough.html and its pictures in DIR/walkthrough/, with
relative addresses, so the page works wherever it is put beside pages.css.
"""
import argparse
import html
import os
import shutil
import struct
import subprocess
import sys
import tempfile

REPO = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..'))
PICTURES = 'walkthrough'  # the pictures' folder beside the page


def blocks(lines):
    """The scenario's blocks: runs of lines between blank lines, as lists of (index, line)."""
    out, cur = [], []
    for i, line in enumerate(lines):
        if line.strip():
            cur.append((i, line))
        elif cur:
            out.append(cur)
            cur = []
    if cur:
        out.append(cur)
    return out


def steps(lines):
    """(intro, [(text, index of the step's last line)]): the opening comment and the steps."""
    intro, found = '', []
    for n, block in enumerate(blocks(lines)):
        comments = []
        for _, line in block:
            if not line.lstrip().startswith('#'):
                break
            comments.append(line.lstrip().lstrip('#').strip())
        text = ' '.join(c for c in comments if c)
        has_commands = len(comments) < len(block)
        if n == 0:
            intro = text
        elif text and has_commands:
            found.append((text, block[-1][0]))
    return intro, found


def png_size(path):
    with open(path, 'rb') as f:
        head = f.read(24)
    if head[:8] != b'\x89PNG\r\n\x1a\n':
        raise ValueError(f'{path} is not a PNG')
    return struct.unpack('>II', head[16:24])


def page(pictures):
    e = html.escape
    items = []
    for n, (text, name, (w, h)) in enumerate(pictures, 1):
        items.append(
            f'<li>\n<h2>{e(text, quote=False)}</h2>\n'
            f'<img src="{PICTURES}/{name}" width="{w}" height="{h}" loading="lazy" '
            f'alt="The screen after step {n}">\n</li>')
    return f'''<!doctype html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>Escape Room: walkthrough</title>
<link rel="stylesheet" href="pages.css">
</head>
<body>
<h1>Walkthrough</h1>
<p>The whole game, step by step, from the first room to the way out. Each picture shows the
screen as it looks when its step is done: read only as far as you need.</p>
<ol class="steps">
{chr(10).join(items)}
</ol>
<p class="back">Close this page to go back to the game.</p>
</body>
</html>
'''


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument('--runner', required=True, help='the native escape-room runner')
    ap.add_argument('--out', required=True, help='the folder that gets walkthrough.html')
    ap.add_argument('--scenario', default=os.path.join(REPO, 'tests/scenarios/walkthrough.scn'))
    ap.add_argument('--scale', default='0.5', help='the pictures\' size against the 800x480 stage')
    args = ap.parse_args()

    with open(args.scenario, encoding='utf-8') as f:
        lines = f.read().split('\n')
    _, found = steps(lines)
    if not found:
        sys.exit(f'make_page: {args.scenario} has no steps (comment lines after a blank line)')

    out = os.path.abspath(args.out)
    folder = os.path.join(out, PICTURES)
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    names = [f'step-{n:02d}.png' for n in range(1, len(found) + 1)]
    after = {last: name for (_, last), name in zip(found, names)}
    copy = []
    for i, line in enumerate(lines):
        copy.append(line)
        if i in after:
            copy.append('screenshot "' + os.path.join(folder, after[i]) + '"')

    with tempfile.TemporaryDirectory() as tmp:
        scn = os.path.join(tmp, 'walkthrough-pictures.scn')
        with open(scn, 'w', encoding='utf-8') as f:
            f.write('\n'.join(copy))
        run = subprocess.run([args.runner, 'run', scn, '--scale', args.scale],
                             capture_output=True, text=True)
    if run.returncode != 0:
        sys.exit(f'make_page: the walkthrough does not play to its end: {run.stderr.strip()}')

    pictures = [(text, name, png_size(os.path.join(folder, name))) for (text, _), name in zip(found, names)]
    with open(os.path.join(out, 'walkthrough.html'), 'w', encoding='utf-8') as f:
        f.write(page(pictures))
    total = sum(os.path.getsize(os.path.join(folder, n)) for n in names)
    print(f'walkthrough: {len(names)} steps, pictures {total // 1024} KiB in {folder}')


if __name__ == '__main__':
    main()
