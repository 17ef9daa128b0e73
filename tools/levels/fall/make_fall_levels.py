#!/usr/bin/env python3
"""Writes the ten levels of the "fall" section: assets/Scenes/fall_<n>.json and their hint
files assets/Hints/Release/fall/fall_<n>.json.

Each level below is a function returning (aha and solution text, time bands, parts under
"sprites", extra root objects, hint taps). The output is deterministic: run it again after an
edit and commit the files it writes. Hint times are game seconds since the level loaded;
the hint index is the part's place among the clickable parts under "sprites", in file order.

    python3 tools/levels/fall/make_fall_levels.py
"""
import json
import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))


# Pieces ---------------------------------------------------------------------------------

def ground(name, x, y, w, h, order=0):
    return {"template": "Templates/Level/Ground", "name": name, "position": [x, y],
            "components": {"SpriteRenderer": {"size": [w, h], "sortingOrder": order},
                           "BoxCollider2D": {"size": [w, h]}}}


def ledge(name, x, y, w, h=0.6, rot=0):
    o = {"template": "Templates/Level/Ledge", "name": name, "position": [x, y],
         "components": {"SpriteRenderer": {"size": [w, h]}, "BoxCollider2D": {"size": [w, h]}}}
    if rot:
        o["rotation"] = rot
    return o


def wood(name, x, y, w, h=0.4, rot=0, mass=None, extra=None):
    """A plain wooden plank: fixed, or a loose body when `mass` is given."""
    c = {"SpriteRenderer": {"size": [w, h]}, "BoxCollider2D": {"size": [w, h]}}
    if mass is not None:
        c["Rigidbody2D"] = {"mass": mass, "angularDrag": 0.5}
    if extra:
        c.update(extra)
    o = {"template": "Templates/Level/Plank", "name": name, "position": [x, y], "components": c}
    if rot:
        o["rotation"] = rot
    return o


def tap_plank(name, x, y, w, rot=0, extra=None):
    c = {"BoxCollider2D": {"size": [w, 0.4]}, "BoxCollider2D#2": {"isTrigger": True, "size": [w, 0.96]}}
    if extra:
        c.update(extra)
    o = {"template": "Templates/Mechanisms/Plank", "name": name, "position": [x, y],
         "overrides": {"Art": {"components": {"SpriteRenderer": {"size": [w, 0.4]}}}},
         "components": c}
    if rot:
        o["rotation"] = rot
    return o


def tap_block(name, x, y):
    return {"template": "Templates/Mechanisms/TapBlock", "name": name, "position": [x, y]}


def pin(name, x, y, rot=0):
    o = {"template": "Templates/Mechanisms/Pin", "name": name, "position": [x, y]}
    if rot:
        o["rotation"] = rot
    return o


def rock(name, x, y, mass=2):
    return {"template": "Templates/Mechanisms/Rock", "name": name, "position": [x, y],
            "components": {"Rigidbody2D": {"mass": mass}}}


def man(x, y):
    return {"template": "Templates/Man/Man", "name": "Man", "position": [x, y]}


def water(x, y, width):
    return {"template": "Templates/Level/Water", "name": "Water", "position": [x, y],
            "scale": [round(width / 3.0, 4), 1]}


# Levels ---------------------------------------------------------------------------------

def fall_1():
    about = ["Teach: the yellow block holds him up; tap it and he drops into the water.",
             "Solution: tap the block."]
    parts = [
        ground("GroundLeft", -2.35, -3.7, 2.5, 5.4),
        ground("GroundRight", 2.35, -3.7, 2.5, 5.4),
        ground("PoolFloor", 0, -6.2, 2.2, 1, -1),
        tap_block("Block", 0, -0.5),
        man(0, 0),
        water(0, -3.0, 2.2),
    ]
    extra = [{"template": "Templates/Level/GuideHand", "name": "GuideHand", "position": [0.3, -2.6],
              "components": {"FirstUserGuideHand": {}},
              "overrides": {"EndPos": {"position": [0, 1.7]}}}]
    return about, (8, 8, 8), parts, extra, [(1.2, 0)]


def fall_2():
    about = ["Repeat: two yellow planks stacked under him; take them away top to bottom.",
             "Solution: tap the upper plank, then the lower one once he lands on it."]
    parts = [
        ground("GroundRight", 1.6, -2.6, 4.0, 7.6),
        ground("WallLeft", -3.35, -2.6, 0.5, 7.6),
        ground("PoolFloor", -1.75, -6.2, 2.7, 1, -1),
        ledge("Shelf", 1.6, 1.3, 4.0, 0.4),
        tap_plank("Upper", -1.75, 2.0, 1.8),
        tap_plank("Lower", -1.75, -0.6, 1.8),
        man(-1.75, 2.2),
        water(-1.75, -3.0, 2.7),
    ]
    return about, (8, 8, 8), parts, [], [(1.2, 0), (2.8, 1)]


def fall_3():
    about = ["Consequence: the plank tips towards the support you take away, so take the one",
             "on the water's side. Solution: tap the left block; the right one drops him into the pit."]
    parts = [
        ground("WallLeft", -3.35, -3.4, 0.5, 6.0),
        ground("PoolFloor", -1.5, -6.2, 3.8, 1, -1),
        ground("Divider", 0.3, -4.9, 0.4, 3.0),
        ground("PitWallRight", 3.35, -3.4, 0.5, 6.0),
        ground("PitFloor", 1.85, -7.4, 2.6, 0.6),
        tap_block("SupportLeft", -1.3, 0.5),
        tap_block("SupportRight", 1.3, 0.5),
        wood("Board", 0, 1.2, 3.4, 0.4, mass=3),
        man(0, 1.4),
        water(-1.4, -3.4, 3.0),
    ]
    return about, (8, 8, 8), parts, [], [(1.2, 0)]


def fall_4():
    about = ["Timing: he rides a yellow shuttle; drop it only while he is over the water.",
             "Solution: tap the shuttle as it passes over the pool (a dead drop onto the ground",
             "lies still: the fail detector offers the restart)."]
    shuttle = tap_plank("Shuttle", -2.2, 0.2, 1.4, extra={
        "Rigidbody2D": {"bodyType": "Kinematic"},
        "Move": {"pos": [[-2.2, 0.2], [2.2, 0.2]], "speed": 0.7, "isCircle": False}})
    # Lips at the shuttle's ends keep his feet on it when it turns.
    shuttle["children"] = [
        {"name": "LipLeft", "position": [-0.62, 0.45], "components": {
            "SpriteRenderer": {"sprite": "Level/plank", "drawMode": "Sliced", "size": [0.16, 0.6],
                               "sortingLayer": "Level", "sortingOrder": 1},
            "BoxCollider2D": {"size": [0.16, 0.6]}}},
        {"name": "LipRight", "position": [0.62, 0.45], "components": {
            "SpriteRenderer": {"sprite": "Level/plank", "drawMode": "Sliced", "size": [0.16, 0.6],
                               "sortingLayer": "Level", "sortingOrder": 1},
            "BoxCollider2D": {"size": [0.16, 0.6]}}}]
    parts = [
        ground("GroundLeft", -2.2, -3.9, 2.8, 5.0),
        ground("GroundRight", 2.2, -3.9, 2.8, 5.0),
        ground("PoolFloor", 0, -6.2, 1.6, 1, -1),
        shuttle,
        man(-2.2, 0.4),
        water(0, -2.2, 1.6),
    ]
    return about, (9, 9, 9), parts, [], [(3.1, 0)]


LEVELS = [fall_1, fall_2, fall_3, fall_4]
DETECTORS = {"fall_3": "FailDetector_fall_3", "fall_4": "FailDetector_fall_4",
             "fall_6": "FailDetector_fall_6", "fall_10": "FailDetector_fall_10"}


def clickables(objs):
    n = 0
    for o in objs:
        if o.get("name") in ("Man", "Water"):
            continue
        tag = o.get("tag")
        t = o.get("template", "")
        if tag == "clickable" or t in ("Templates/Mechanisms/TapBlock", "Templates/Mechanisms/Plank",
                                       "Templates/Mechanisms/Pin"):
            n += 1
        if "Rope" in o.get("components", {}):
            n += o["components"]["Rope"].get("_segments", 0)
    return n


def scene(name, about, bands, parts, extra):
    t1, t2, t3 = bands
    objs = [
        {"template": "Templates/Level/Controller"},
        {"template": "Templates/Level/Camera"},
        {"name": "TimeLimit", "components": {"TimeLimit": {"Time1": t1, "Time2": t2, "Time3": t3}}},
        {"template": "Templates/Level/Frame"},
        {"name": "sprites", "children": parts},
    ] + extra + [
        {"template": "Templates/Level/Hud"},
        {"template": "Templates/DialogController", "name": "Dialogs"},
    ]
    if name in DETECTORS:
        objs.append({"name": "FailDetector", "components": {
            DETECTORS[name]: {"clickableCount": clickables(parts), "checkManInScreen": False}}})
        objs.append({"name": "FailDetectorOn",
                     "components": {"ActivateAfter": {"target": "FailDetector", "delay": 1}}})
    for o in parts:
        if "Rope" in o.get("components", {}):
            o["components"]["Rope"].pop("_segments", None)
    lines = ["// " + a for a in about]
    body = json.dumps({"objects": objs}, indent=1)
    return "\n".join(lines) + "\n" + body + "\n"


def hints(taps):
    return json.dumps({"hints": [{"time": float(t), "index": i, "indexBalloonGen": -1}
                                 for t, i in taps]}, indent=2) + "\n"


def main():
    os.makedirs(os.path.join(ROOT, "assets/Hints/Release/fall"), exist_ok=True)
    for f in LEVELS:
        name = f.__name__
        about, bands, parts, extra, taps = f()
        with open(os.path.join(ROOT, "assets/Scenes", name + ".json"), "w") as out:
            out.write(scene(name, about, bands, parts, extra))
        with open(os.path.join(ROOT, "assets/Hints/Release/fall", name + ".json"), "w") as out:
            out.write(hints(taps))


if __name__ == "__main__":
    main()
