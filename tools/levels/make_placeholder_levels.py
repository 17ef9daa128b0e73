#!/usr/bin/env python3
"""Writes a stand-in scene for every level of the catalogue (run from the repository root).

Each scene "Scenes/<section>_<number>.json" is made from tools/levels/placeholder_level.json:
the level's name and number (filled in by PlaceholderLevel at run time), a picture of the
section's idea laid out a little differently per level (so that the level grid's pictures,
rendered from these scenes by tools/levelshots, tell the levels apart), and the two buttons
that lead on ("win" and "home"). A level scene that is not a stand-in (no PlaceholderLevel
in it) is never overwritten: real levels replace these one by one.

    python3 tools/levels/make_placeholder_levels.py [--check]

--check writes nothing and fails when a scene on disk differs from what would be written.
"""
import json
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
CATALOGUE = os.path.join(ROOT, "assets", "LevelConfig", "sectionConfig.txt")
TEMPLATE = os.path.join(ROOT, "tools", "levels", "placeholder_level.json")
SCENES = os.path.join(ROOT, "assets", "Scenes")
PIECES = "Menus/Placeholder/"
GROUND_TOP = 300  # screen pixels from the bottom


def read_json_with_comments(path):
    with open(path) as f:
        text = f.read()
    return json.loads(re.sub(r"^\s*//.*$", "", text, flags=re.M))


def sections():
    with open(CATALOGUE, newline="") as f:
        for line in re.split(r"[\r\n]+", f.read()):
            if line.strip():
                yield json.loads(line)


def piece(name, sprite, x, y, w, h, pivot=(0, 0)):
    """A picture placed by its pivot at (x, y) from the screen's bottom-left corner."""
    return {"name": name, "components": {
        "RectTransform": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": list(pivot),
                          "anchoredPosition": [x, y], "sizeDelta": [w, h]},
        "Image": {"sprite": sprite, "raycastTarget": False}}}


def man(x, feet_y):
    # Menus/man is 200 x 240 with the feet at (80, 232); shown at 0.85.
    return piece("Man", "Menus/man", x, feet_y, 170, 204, (0.4, 0.033))


def pool(x):
    return piece("Pool", PIECES + "pool", x, GROUND_TOP - 4, 320, 160, (0, 1))


def ledge(x, top):
    return piece("Ledge", PIECES + "ledge", x, top, 260, 60, (0, 1))


def layout(section, n):
    """The pieces of level n of a section: ground, the section's contraption, the man, water."""
    pieces = [piece("Ground", PIECES + "ground", 0, 0, 720, 300)]
    if section == "fall":
        top = 560 + (n * 37 % 4) * 80
        if n % 2:
            pieces += [ledge(30, top), man(120 + (n % 3) * 30, top - 4), pool(380 - (n % 3) * 20)]
        else:
            pieces += [ledge(430, top), man(520 + (n % 3) * 30, top - 4), pool(20 + (n % 3) * 20)]
    elif section == "seesaw":
        sx = 20 + (n % 3) * 20
        pieces += [piece("Seesaw", PIECES + "seesaw", sx, GROUND_TOP - 10, 360, 160),
                   ledge(sx + 150, 640 + (n % 4) * 60), man(sx + 60, GROUND_TOP + 52), pool(400 - (n % 2) * 20)]
    elif section == "fan":
        lx = 220 + (n % 3) * 30
        top = 420 + (n % 4) * 40
        pieces += [piece("Fan", PIECES + "fan", 10, GROUND_TOP - 8, 300, 220), ledge(lx, top),
                   man(lx + 120, top - 4), pool(400 - (n % 2) * 20)]
    else:
        pieces += [man(180, GROUND_TOP), pool(380)]
    return pieces


def fill(node, values):
    if isinstance(node, dict):
        return {k: fill(v, values) for k, v in node.items()}
    if isinstance(node, list):
        return [fill(v, values) for v in node]
    if isinstance(node, str) and node.startswith("$"):
        return values[node[1:]]
    return node


def is_placeholder(path):
    with open(path) as f:
        return '"PlaceholderLevel"' in f.read()


def main():
    check = "--check" in sys.argv[1:]
    template = read_json_with_comments(TEMPLATE)
    stale, written = [], 0
    for sec in sections():
        for n in sec["sceneName"]:
            name = f'{sec["name"]}_{n}'
            path = os.path.join(SCENES, name + ".json")
            if os.path.exists(path) and not is_placeholder(path):
                continue  # a real level
            scene = fill(template, {"pieces": layout(sec["name"], n), "cloudX": 40 + (n * 97) % 420})
            text = f"// A stand-in for level {name}, made by tools/levels/make_placeholder_levels.py.\n"
            text += json.dumps(scene, indent=1, ensure_ascii=False) + "\n"
            old = open(path).read() if os.path.exists(path) else None
            if old == text:
                continue
            if check:
                stale.append(name)
                continue
            with open(path, "w") as f:
                f.write(text)
            written += 1
    if check and stale:
        print("out of date: " + ", ".join(stale), file=sys.stderr)
        return 1
    if not check:
        print(f"{written} scene(s) written")
    return 0


if __name__ == "__main__":
    sys.exit(main())
