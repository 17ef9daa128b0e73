#!/usr/bin/env python3
"""Writes the levels of the "shower" section (storm clouds whose rain on his head puts the
fuse out, as the pool does): assets/Scenes/shower_<n>.json and their hint files
assets/Hints/Release/shower/shower_<n>.json.

Each level below is a function returning (aha and solution text, time bands, parts under
"sprites", extra root objects, hint taps). The output is deterministic: run it again after an
edit and commit the files it writes. A hint tap is (game seconds since the level loaded, the
part's path under "sprites").

    python3 tools/levels/shower/make_shower_levels.py [shower_3 ...]
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import kit  # noqa: E402

ledge, wood, tap_plank, tap_block, pin, rock, man, thorns = (
    kit.ledge, kit.wood, kit.tap_plank, kit.tap_block, kit.pin, kit.rock, kit.man, kit.thorns)


# This world's pieces ----------------------------------------------------------------------

def ground(name, x, y, w, h, order=0):
    return kit.ground(name, x, y, w, h, order)


def column(name, left, right, top, bottom=-7.0, order=0):
    """Earth from `left` to `right` whose top is at `top`."""
    return ground(name, round((left + right) / 2, 3), round((top + bottom) / 2, 3),
                  round(right - left, 3), round(top - bottom, 3), order)


def sky(left=True):
    """The background clouds drifting once across the sky (they have no body)."""
    o = {"template": "Templates/Mechanisms/Cloud"}
    if not left:
        o["components"] = {"Cloud": {"Left": False}}
    return o


def storm(name, x, y, raining=False, seconds=None, path=None, speed=1.0, stream=None):
    """A storm cloud that rains once its yellow switch is tapped away (or from the start),
    for good or for one shower of `seconds`; `path` makes it drift to and fro along it;
    `stream` narrows its rain to a downpour that wide under the cloud's middle."""
    o = {"template": "Templates/Mechanisms/RainCloud", "name": name, "position": [x, y]}
    if stream is not None:
        o.setdefault("overrides", {})["Drops"] = {"components": {"ParticleSystem": {"edgeLength": stream}}}
    fields = {}
    if raining:
        fields["raining"] = True
    if seconds is not None:
        fields["seconds"] = seconds
    comps = {}
    if fields:
        comps["RainCloud"] = fields
    if path:
        comps["Move"] = {"pos": [list(p) for p in path], "speed": speed, "isCircle": False}
        comps["MoveTrail"] = {"start": list(path[0]), "end": list(path[-1])}
        comps["Telegraphed"] = {"how": "seen drifting from the start along its track"}
    if comps:
        o["components"] = comps
    if raining:  # raining already: no switch
        o.setdefault("overrides", {})["Switch"] = {"active": False}
    return o


def track(name, points):
    return {"name": name + "Track", "components": {
        "LineRenderer": {"points": [list(p) for p in points], "width": 0.08, "color": "#4A5263",
                         "sortingLayer": "Level", "sortingOrder": 0},
        "LineLayer": {"sortingOrder": -2}}}


def switch(name, x, y, blocks):
    """A pressure switch standing on (x, y): whatever touches its cap removes `blocks`."""
    return {"template": "Templates/Mechanisms/Switch", "name": name, "position": [x, round(y + 0.11, 3)],
            "components": {"Switch": {"switchObjs": ["sprites/" + b for b in blocks]}}}


def pink(name, left, top, w, h=0.48):
    """A pink block a switch removes, from `left` to `left + w`, its top at `top`."""
    return {"template": "Templates/Mechanisms/SwitchBlock", "name": name,
            "position": [left, round(top - h / 2, 3)],
            "components": {"SpriteRenderer": {"size": [w, h]},
                           "BoxCollider2D": {"size": [w, h], "offset": [round(w / 2, 3), 0]}}}


def slick(o):
    """A part he slides down and never stops on."""
    o["components"]["BoxCollider2D"]["sharedMaterial"] = {"friction": 0, "bounciness": 0}
    return o


def slider_platform(name, a, b, speed, children, width=1.1):
    """A moving platform shuttling between a and b along the track drawn behind it."""
    o = {"template": "Templates/Mechanisms/MovingPlatform", "name": name, "position": list(a),
         "components": {"SpriteRenderer": {"size": [width, 0.48]}, "BoxCollider2D": {"size": [width, 0.44]},
                        "Move": {"pos": [list(a), list(b)], "speed": speed, "isCircle": False},
                        "MoveTrail": {"start": list(a), "end": list(b)}},
         "children": children}
    return [track(name, (a, b)), kit.telegraphed(o, "seen moving from the start along its track")]


# Levels ---------------------------------------------------------------------------------

def shower_1():
    about = ["Teach: the storm cloud rains once its yellow switch is tapped, and rain on his head puts",
             "the fuse out as the pool does. Solution: tap the cloud's switch."]
    parts = [
        sky(),
        storm("Storm", -0.6, 2.9),
        column("WallLeft", -3.7, -3.2, 0.6),
        column("Ground", -3.2, 3.2, -3.2),
        ground("Step", -0.6, -1.9, 2.6, 2.6),
        column("WallRight", 3.2, 3.7, 0.6),
        man(-0.6, -0.6),
    ]
    extra = [kit.guide_hand(0.7, 3.05)]
    return about, (6, 6, 6), parts, extra, [(1.2, "Storm/Switch")]


def shower_2():
    about = ["Repeat: the rain stops on anything solid; take the yellow roof away and it reaches him.",
             "Solution: tap the roof."]
    parts = [
        sky(left=False),
        storm("Storm", 0.4, 3.0, raining=True),
        column("WallLeft", -3.7, -3.2, 0.6),
        column("Ground", -3.2, 3.2, -2.6),
        ledge("Post", 1.7, -0.3, 0.3, 4.6),
        tap_plank("Roof", 0.4, 2.0, 2.9),
        column("WallRight", 3.2, 3.7, 0.6),
        man(0.3, -2.6),
    ]
    return about, (6, 6, 6), parts, [], [(1.2, "Roof")]


def shower_3():
    about = ["Consequence: this cloud gives one short shower, so open both yellow roofs before you start",
             "it. The yellow block under him holds him up: without it he slides down the ramp into the",
             "den, where no rain comes. Solution: tap both roofs, then the cloud's switch. The switch",
             "first wastes the shower on the roofs."]
    x = -1.3
    parts = [
        sky(),
        storm("Storm", x, 3.4, seconds=0.5),
        column("WallLeft", -3.7, -3.2, 0.2),
        ledge("HighRest", x - 1.55, 2.4, 0.7, 0.3),
        tap_plank("RoofHigh", x, 2.4, 2.2),
        ledge("LowRest", x + 1.55, 1.3, 0.7, 0.3),
        tap_plank("RoofLow", x, 1.3, 2.2),
        ledge("ShelfLeft", -2.7, -1.15, 1.0, 0.3),
        tap_block("Block", x, -1.5),
        ledge("ShelfRight", 0.45, -1.15, 2.5, 0.3),
        slick(ledge("Ramp", -0.75, -3.0, 4.2, 0.3, rot=-22)),
        ledge("DenRoof", 2.35, -2.0, 1.7, 0.3),
        column("DenWall", 3.05, 3.2, -2.0),
        column("DenFloor", -3.2, 3.2, -4.6),
        column("WallRight", 3.2, 3.7, 0.2),
        man(x, -1.0),
    ]
    return about, (7, 7, 7), parts, [], [(1.2, "RoofHigh"), (2.2, "RoofLow"), (3.4, "Storm/Switch")]

def shower_4():
    about = ["Develop: a pink roof keeps the rain off him, and a switch takes it away; the switch rides",
             "the moving platform, so pull the pin as it passes under the rock. The yellow block under",
             "him holds him up: without it he slides into the den. Solution: pull the pin as the switch",
             "comes under the rock."]
    x = 1.4
    sw = {"template": "Templates/Mechanisms/Switch", "name": "Switch", "position": [0, 0.35],
          "components": {"Switch": {"switchObjs": ["sprites/Roof"]}}}
    parts = [
        sky(left=False),
        storm("Storm", x, 3.3, raining=True),
        column("WallLeft", -3.7, -3.2, 0.2),
        ledge("PinRest", -3.0, 3.3, 0.5, 0.3),
        pin("Pin", -2.0, 3.3, rot=90),
        rock("Rock", -2.0, 3.75),
        *slider_platform("Platform", (-2.6, 1.5), (2.6, 1.5), 1.6, [sw]),
        ledge("RoofRest", x + 1.45, 0.9, 0.7, 0.3),
        pink("Roof", x - 1.1, 0.9, 2.2),
        ledge("ShelfLeft", -1.0, -1.65, 3.9, 0.3),
        tap_block("Block", x, -2.0),
        ledge("ShelfRight", 2.55, -1.65, 1.3, 0.3),
        slick(ledge("Ramp", 0.3, -4.0, 4.4, 0.3, rot=24)),
        ledge("DenRoof", -2.35, -2.9, 1.7, 0.3),
        column("DenWall", -3.2, -3.05, -2.9),
        column("DenFloor", -3.2, 3.2, -5.3),
        column("WallRight", 3.2, 3.7, 0.2),
        man(x, -1.5),
    ]
    return about, (8, 8, 8), parts, [], [(5.6, "Pin")]

def ghost(name, x, y, w, hidden, rot=None):
    """A see-through stone roof that blinks out for `hidden` seconds at a time (its beat is
    kept by a TimeDismissAppearDriver among the level's extra objects)."""
    o = ledge(name, x, y, w, 0.3, rot=rot)
    o["components"]["TimeDismissAppear"] = {"disAppearTime": hidden}
    o["components"]["SpriteRenderer"]["color"] = "#BFE6FF90"
    return kit.telegraphed(o, "a pale ghost that blinks")


def beat(name, target, shown, first):
    return {"name": name, "components": {"TimeDismissAppearDriver": {
        "target": "sprites/" + target, "shownTime": shown, "firstDelay": first}}}


def boulder(name, x, y, mass=14):
    """A heavy rock: dropped onto him from a height, it crushes him."""
    o = rock(name, x, y, mass)
    o["scale"] = [1.4, 1.4]
    return o


def shower_5():
    about = ["Twist: the pale roof over him blinks in and out; open the yellow roof, then start the short",
             "shower just as the pale one goes, so that the rain passes while it is gone. The yellow",
             "block under him holds him up: without it he slides into the den. Solution: tap the yellow",
             "roof, then the cloud's switch as the pale roof vanishes (at 2 s, then every 3.4 s)."]
    x = -1.2
    parts = [
        sky(),
        storm("Storm", x, 3.4, seconds=0.5),
        column("WallLeft", -3.7, -3.2, 0.2),
        ledge("GhostRest", x - 1.45, 2.0, 0.6, 0.3),
        ghost("Roof", x + 0.15, 2.0, 2.3, 1.0),
        ledge("PlankRest", x - 1.5, 2.6, 0.6, 0.3),
        tap_plank("Plank", x - 0.1, 2.6, 2.1),
        ledge("ShelfLeft", -2.7, -1.15, 1.0, 0.3),
        tap_block("Block", x, -1.5),
        ledge("ShelfRight", 0.65, -1.15, 2.7, 0.3),
        slick(ledge("Ramp", -0.55, -3.2, 4.6, 0.3, rot=-22)),
        ledge("DenRoof", 2.35, -2.3, 1.7, 0.3),
        column("DenWall", 3.05, 3.2, -2.3),
        column("DenFloor", -3.2, 3.2, -5.0),
        column("WallRight", 3.2, 3.7, 0.2),
        man(x, -1.0),
    ]
    extra = [beat("RoofBeat", "Roof", 2.4, 2.0)]
    return about, (8, 8, 8), parts, extra, [(1.0, "Plank"), (5.4, "Storm/Switch")]

def shower_6():
    about = ["Breather: this storm drifts to and fro and pours in one narrow stream; open his yellow",
             "roof, then start the short shower as the storm comes over him. The yellow block under him",
             "holds him up: without it he slides into the den. Solution: tap the roof, then the cloud's",
             "switch as the storm drifts towards him."]
    a, b, y = (-2.4, 2.6), (1.5, 2.6), 2.6
    x = 0.6
    parts = [
        sky(left=False),
        track("Storm", (a, b)),
        storm("Storm", a[0], y, seconds=0.4, path=(a, b), speed=1.4, stream=0.4),
        column("WallLeft", -3.7, -3.2, 0.2),
        ledge("RoofRest", x + 1.3, 0.7, 0.6, 0.3),
        tap_plank("Roof", x, 0.7, 2.0),
        ledge("ShelfLeft", -1.425, -1.65, 3.05, 0.3),
        tap_block("Block", x, -2.0),
        ledge("ShelfRight", 2.15, -1.65, 2.1, 0.3),
        slick(ledge("Ramp", 0.3, -4.0, 4.4, 0.3, rot=24)),
        ledge("DenRoof", -2.35, -2.9, 1.7, 0.3),
        column("DenWall", -3.2, -3.05, -2.9),
        column("DenFloor", -3.2, 3.2, -5.3),
        column("WallRight", 3.2, 3.7, 0.2),
        man(x, -1.5),
    ]
    return about, (8, 8, 8), parts, [], [(1.0, "Roof"), (2.9, "Storm/Switch")]

LEVELS = [shower_1, shower_2, shower_3, shower_4, shower_5, shower_6]
DETECTORS = {"shower_3": ("FailDetector", 4, {}), "shower_4": ("FailDetector", 2, {}),
             "shower_5": ("FailDetector", 3, {}),
             "shower_6": ("FailDetector", 3, {})}


def main(argv):
    todo = [f for f in LEVELS if not argv or f.__name__ in argv]
    for f in todo:
        name = f.__name__
        about, bands, parts, extra, taps = f()
        fd = []
        if name in DETECTORS:
            kind, count, fields = DETECTORS[name]
            fd = kit.fail_detector(count, delay=1, kind=kind, extra=fields)
        doc = kit.scene(bands, parts, before_hud=extra, after_dialogs=fd)
        kit.write(os.path.join(kit.SCENES, name + ".json"),
                  kit.comment([name + ": " + about[0]] + about[1:] +
                              ["Made by tools/levels/shower/make_shower_levels.py; edit the level there."]) +
                  kit.dump_lines(doc))
        kit.write(os.path.join(kit.hints_dir("shower"), name + ".json"), kit.hint_text(doc, taps, name))
        print("wrote", name)


if __name__ == "__main__":
    main(sys.argv[1:])
