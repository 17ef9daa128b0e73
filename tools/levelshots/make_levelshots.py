#!/usr/bin/env python3
"""Renders every level scene of the catalogue and keeps a thumbnail of it for the level grid,
and each world's card for the section map from its first level.

For each level it runs the game headless on the level's own scene without its HUD and dialogs
(a copy of the assets with that scene so changed), takes a screenshot once the scene-change
cover has opened, cuts out the playfield (between the level's title and its
buttons) and scales it down to the grid's picture size:
assets/LevelConfig/LevelImg/<section>/<number>.png. A world's card,
assets/LevelConfig/SectionImg/<section>.png (600 x 240), is the band of the screen across the
man in its first level without a guide hand (whose hand would cover him), the whole width
scaled to the card; a drawn card of the same name (.svg, which the game
would show first) is removed. The same build and levels write the same bytes. Run it again
whenever a level changes, so the pictures stay true to the levels. From the repository root:

    python3 tools/levelshots/make_levelshots.py [--douse build/douse] [--no-cards] [LEVEL ...]

Only Python's standard library is used (PNG is read and written with zlib).
"""
import argparse
import json
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
CATALOGUE = os.path.join(ROOT, "assets", "LevelConfig", "sectionConfig.txt")
OUT = os.path.join(ROOT, "assets", "LevelConfig", "LevelImg")
CARDS = os.path.join(ROOT, "assets", "LevelConfig", "SectionImg")
CARD = (600, 240)      # a section card: a 720 x 288 band of a 720 x 1280 screenshot, scaled
SCREEN = (720, 1280)   # the reference screen: 100 px a world unit, (0, 0) at its middle
PX_PER_UNIT = 100
BAND = (720, 288)
MAN_ABOVE_FEET = 240   # band rows above his feet (he is about 140 px tall, the bomb, balloons or rope above)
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


def scene_doc(scene):
    sys.path.insert(0, os.path.join(ROOT, "tools", "levels"))
    import kit  # noqa: E402
    return kit.load_json(os.path.join(kit.SCENES, scene + ".json"))


def scene_exists(scene):
    return os.path.exists(os.path.join(ROOT, "assets", "Scenes", scene + ".json"))


def has_guide_hand(scene):
    return "Templates/Level/GuideHand" in json.dumps(scene_doc(scene))


def man_position(scene):
    """The man's feet in the scene (world units), from the level file; (0, 0) if not found."""
    for root in scene_doc(scene)["objects"]:
        if root.get("name") != "sprites":
            continue
        for c in root.get("children", []):
            if c.get("name") == "Man" or c.get("template", "").endswith("/Man"):
                x, y = c.get("position", [0, 0])[:2]
                return x + root.get("position", [0, 0])[0], y + root.get("position", [0, 0])[1]
    return 0.0, 0.0


def bare_assets(tmp, scene):
    """A copy of the assets folder whose `scene` has no HUD or dialogs, for a card without
    the level's buttons (made once, the scene written for each card)."""
    out = os.path.join(tmp, "bare-assets")
    if not os.path.isdir(out):
        shutil.copytree(os.path.join(ROOT, "assets"), out)
    doc = scene_doc(scene)
    doc["objects"] = [o for o in doc["objects"] if o.get("template") not in (
        "Templates/Level/Hud", "Templates/DialogController")]
    with open(os.path.join(out, "Scenes", scene + ".json"), "w") as f:
        json.dump(doc, f)
    return out


def card(rows, height, feet):
    """The BAND of the screenshot across the man's feet, scaled to CARD (each card pixel the
    mean of four samples of its area)."""
    sy = SCREEN[1] / 2 - feet[1] * PX_PER_UNIT
    y0 = int(min(max(sy - MAN_ABOVE_FEET, 0), height - BAND[1]))
    fx, fy = BAND[0] / CARD[0], BAND[1] / CARD[1]
    out = []
    for y in range(CARD[1]):
        src = [rows[y0 + min(int((y + d) * fy), BAND[1] - 1)] for d in (0.25, 0.75)]
        line = bytearray()
        for x in range(CARD[0]):
            xs = [min(int((x + d) * fx), BAND[0] - 1) * 3 for d in (0.25, 0.75)]
            for c in range(3):
                line.append((sum(r[i + c] for r in src for i in xs) + 2) // 4)
        out.append(bytes(line))
    return out


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--douse", default=os.path.join(ROOT, "build", "douse"), help="the game binary")
    parser.add_argument("--no-cards", action="store_true", help="leave the section cards as they are")
    parser.add_argument("levels", nargs="*", help="scene names (default: every level of the catalogue)")
    args = parser.parse_args()
    wanted = set(args.levels)
    failed = 0
    carded = set()
    with tempfile.TemporaryDirectory(prefix="levelshots-") as tmp:
        for section, n in levels():
            scene = f"{section}_{n}"
            first = section not in carded and scene_exists(scene) and not has_guide_hand(scene)
            if first:
                carded.add(section)
            if wanted and scene not in wanted:
                continue
            if not scene_exists(scene):
                print(f"{scene}: not rendered: there is no Scenes/{scene}.json", file=sys.stderr)
                failed += 1
                continue
            # Drawn without the HUD and the dialogs: the pictures show the level, not its buttons.
            shot = os.path.join(tmp, scene + ".png")
            run = subprocess.run([args.douse, "--headless", "--scene", scene, "--frames", str(FRAMES),
                                  "--screenshot", shot, "--data-dir", os.path.join(tmp, "data"),
                                  "--assets", bare_assets(tmp, scene), "--log-level", "error"],
                                 capture_output=True, text=True)
            if run.returncode != 0 or not os.path.exists(shot):
                print(f"{scene}: not rendered: {run.stderr.strip()}", file=sys.stderr)
                failed += 1
                continue
            w, h, rows = read_png(shot)
            if (w, h) != SCREEN:
                print(f"{scene}: a {w}x{h} screenshot, not {SCREEN[0]}x{SCREEN[1]}", file=sys.stderr)
                failed += 1
                continue
            os.makedirs(os.path.join(OUT, section), exist_ok=True)
            write_png(os.path.join(OUT, section, f"{n}.png"), THUMB[0], THUMB[1], thumbnail(rows, w))
            print(f"{scene}: LevelConfig/LevelImg/{section}/{n}.png")
            if first and not args.no_cards:
                os.makedirs(CARDS, exist_ok=True)
                write_png(os.path.join(CARDS, f"{section}.png"), CARD[0], CARD[1],
                          card(rows, h, man_position(scene)))
                drawn = os.path.join(CARDS, f"{section}.svg")
                if os.path.exists(drawn):
                    os.remove(drawn)
                print(f"{scene}: LevelConfig/SectionImg/{section}.png")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
