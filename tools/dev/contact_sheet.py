#!/usr/bin/env python3
"""Lays screenshots side by side in one PNG, to look at many screens at once (run from the
repository root):

    python3 tools/dev/contact_sheet.py OUT.png [--cols 5] [--step 3] SHOT.png ...

Each shot is shrunk by keeping every STEP-th pixel; a grey gap separates them. Only
Python's standard library is used (the PNG reading of tools/levelshots).
"""
import argparse
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "levelshots"))
from make_levelshots import read_png, write_png  # noqa: E402


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("out")
    ap.add_argument("shots", nargs="+")
    ap.add_argument("--cols", type=int, default=5)
    ap.add_argument("--step", type=int, default=3)
    a = ap.parse_args()
    tiles = []
    for p in a.shots:
        w, h, rows = read_png(p)
        tiles.append([r[0:w * 3][::1] for r in rows[::a.step]])
        tiles[-1] = [bytes(b for i in range(0, w, a.step) for b in r[i * 3:i * 3 + 3]) for r in tiles[-1]]
    tw = max(len(t[0]) // 3 for t in tiles)
    th = max(len(t) for t in tiles)
    gap = 8
    cols = min(a.cols, len(tiles))
    nrows = (len(tiles) + cols - 1) // cols
    W, H = cols * tw + (cols + 1) * gap, nrows * th + (nrows + 1) * gap
    grey = bytes([128, 128, 128])
    out = [bytearray(grey * W) for _ in range(H)]
    for k, t in enumerate(tiles):
        x0 = gap + (k % cols) * (tw + gap)
        y0 = gap + (k // cols) * (th + gap)
        for y, r in enumerate(t):
            out[y0 + y][x0 * 3:x0 * 3 + len(r)] = r
    write_png(a.out, W, H, [bytes(r) for r in out])


if __name__ == "__main__":
    main()
