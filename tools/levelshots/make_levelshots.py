#!/usr/bin/env python3
"""Renders every level scene of the catalogue and keeps a thumbnail of it for the level grid.

For each level it runs the game headless on the level's own scene, takes a screenshot once
the scene-change cover has opened, cuts out the playfield (between the level's title and its
buttons) and scales it down to the grid's picture size:
assets/LevelConfig/LevelImg/<section>/<number>.png. Run it again whenever a level changes,
so the pictures stay true to the levels. Run from the repository root:

    python3 tools/levelshots/make_levelshots.py [--douse build/douse] [LEVEL ...]

Only Python's standard library is used (PNG is read and written with zlib).
"""
import argparse
import json
import os
import re
import struct
import subprocess
import sys
import tempfile
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
CATALOGUE = os.path.join(ROOT, "assets", "LevelConfig", "sectionConfig.txt")
OUT = os.path.join(ROOT, "assets", "LevelConfig", "LevelImg")
FRAMES = 45            # the cover opens over a new scene in 0.4 s (24 frames)
CROP_TOP = 170         # screen rows (from the top) of the playfield that is kept
CROP_HEIGHT = 960
THUMB = (180, 240)     # 720 x 960 scaled by 1/4


def levels():
    with open(CATALOGUE, newline="") as f:
        for line in re.split(r"[\r\n]+", f.read()):
            if line.strip():
                sec = json.loads(line)
                for n in sec["sceneName"]:
                    yield sec["name"], n


def read_png(path):
    """(width, height, rows of RGB bytes) of an 8-bit RGB or RGBA PNG without interlacing."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG file")
    pos, idat, header = 8, [], None
    while pos < len(data):
        (length,) = struct.unpack(">I", data[pos:pos + 4])
        kind, body = data[pos + 4:pos + 8], data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat.append(body)
    if not header:
        raise ValueError(f"{path}: no IHDR chunk")
    w, h, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        raise ValueError(f"{path}: only 8-bit RGB/RGBA PNG without interlacing is read")
    bpp = 4 if colour == 6 else 3
    raw = zlib.decompress(b"".join(idat))
    stride = w * bpp
    rows, prev, i = [], bytearray(stride), 0
    for _ in range(h):
        kind, line = raw[i], bytearray(raw[i + 1:i + 1 + stride])
        i += 1 + stride
        if kind == 1:
            for x in range(bpp, stride):
                line[x] = (line[x] + line[x - bpp]) & 255
        elif kind == 2:
            for x in range(stride):
                line[x] = (line[x] + prev[x]) & 255
        elif kind == 3:
            for x in range(stride):
                line[x] = (line[x] + ((line[x - bpp] if x >= bpp else 0) + prev[x]) // 2) & 255
        elif kind == 4:
            for x in range(stride):
                a = line[x - bpp] if x >= bpp else 0
                b, c = prev[x], (prev[x - bpp] if x >= bpp else 0)
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        elif kind != 0:
            raise ValueError(f"{path}: unknown row filter {kind}")
        rows.append(bytes(line) if bpp == 3 else bytes(b for k, b in enumerate(line) if k % 4 != 3))
        prev = line
    return w, h, rows


def write_png(path, w, h, rows):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
    raw = b"".join(b"\x00" + r for r in rows)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def thumbnail(rows, width):
    """Averages k x k blocks of the crop down to THUMB."""
    k = width // THUMB[0]
    crop = rows[CROP_TOP:CROP_TOP + CROP_HEIGHT]
    if len(crop) < THUMB[1] * k:
        raise ValueError("the screenshot is smaller than the playfield")
    out = []
    for ty in range(THUMB[1]):
        sums = [0] * (THUMB[0] * 3)
        for r in crop[ty * k:(ty + 1) * k]:
            for tx in range(THUMB[0]):
                base = tx * k * 3
                for c in range(3):
                    sums[tx * 3 + c] += sum(r[base + c:base + k * 3:3])
        out.append(bytes((s + k * k // 2) // (k * k) for s in sums))
    return out


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--douse", default=os.path.join(ROOT, "build", "douse"), help="the game binary")
    parser.add_argument("levels", nargs="*", help="scene names (default: every level of the catalogue)")
    args = parser.parse_args()
    wanted = set(args.levels)
    failed = 0
    with tempfile.TemporaryDirectory(prefix="levelshots-") as tmp:
        for section, n in levels():
            scene = f"{section}_{n}"
            if wanted and scene not in wanted:
                continue
            shot = os.path.join(tmp, scene + ".png")
            run = subprocess.run([args.douse, "--headless", "--scene", scene, "--frames", str(FRAMES),
                                  "--screenshot", shot, "--data-dir", os.path.join(tmp, "data"),
                                  "--log-level", "error"], capture_output=True, text=True)
            if run.returncode != 0 or not os.path.exists(shot):
                print(f"{scene}: not rendered: {run.stderr.strip()}", file=sys.stderr)
                failed += 1
                continue
            w, h, rows = read_png(shot)
            os.makedirs(os.path.join(OUT, section), exist_ok=True)
            write_png(os.path.join(OUT, section, f"{n}.png"), THUMB[0], THUMB[1], thumbnail(rows, w))
            print(f"{scene}: LevelConfig/LevelImg/{section}/{n}.png")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
