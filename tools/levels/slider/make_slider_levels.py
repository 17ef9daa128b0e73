#!/usr/bin/env python3
"""Writes the levels of the "slider" section (moving platforms, switches and their pink
blocks, parts that blink in and out): assets/Scenes/slider_<n>.json and their hint files
assets/Hints/Release/slider/slider_<n>.json.

Each level below is a function returning (aha and solution text, time bands, parts under
"sprites", extra root objects, hint taps). The output is deterministic: run it again after an
edit and commit the files it writes. A hint tap is (game seconds since the level loaded, the
part's path under "sprites").

    python3 tools/levels/slider/make_slider_levels.py [slider_3 ...]
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import kit  # noqa: E402

ledge, wood, tap_plank, tap_block, pin, rock, rope, man, water, thorns = (
    kit.ledge, kit.wood, kit.tap_plank, kit.tap_block, kit.pin, kit.rock, kit.rope, kit.man,
    kit.water, kit.thorns)


# This world's pieces ----------------------------------------------------------------------

def ground(name, x, y, w, h, order=0):
    return kit.ground(name, x, y, w, h, order)


def column(name, left, right, top, bottom=-7.0, order=0):
    """Earth from `left` to `right` whose top is at `top`."""
    return ground(name, round((left + right) / 2, 3), round((top + bottom) / 2, 3),
                  round(right - left, 3), round(top - bottom, 3), order)


def pool(left, right, surface, floor_top=-5.7):
    """The pool's floor (under the water) and its water between `left` and `right`."""
    return [column("PoolFloor", left, right, floor_top, order=-1),
            water(round((left + right) / 2, 3), surface, round(right - left, 3))]


def switch(name, x, y, blocks, rot=None):
    """A pressure switch standing on (x, y): whatever touches its cap removes `blocks`."""
    o = {"template": "Templates/Mechanisms/Switch", "name": name, "position": [x, round(y + 0.11, 3)],
         "components": {"Switch": {"switchObjs": ["sprites/" + b for b in blocks]}}}
    if rot is not None:
        o["rotation"] = rot
    return o


def pink(name, left, top, w, h=0.48):
    """A pink block a switch removes, from `left` to `left + w`, its top at `top`."""
    return {"template": "Templates/Mechanisms/SwitchBlock", "name": name,
            "position": [left, round(top - h / 2, 3)],
            "components": {"SpriteRenderer": {"size": [w, h]},
                           "BoxCollider2D": {"size": [w, h], "offset": [round(w / 2, 3), 0]}}}


def track(name, points):
    return {"name": name + "Track", "components": {
        "LineRenderer": {"points": [list(p) for p in points], "width": 0.08, "color": "#4A5263",
                         "sortingLayer": "Level", "sortingOrder": 0},
        "LineLayer": {"sortingOrder": -2}}}


def mover(name, a, b, speed, width=2.0, rot=None, children=None):
    """A moving platform shuttling between a and b, seen moving from the start along the
    track drawn behind it."""
    o = {"template": "Templates/Mechanisms/MovingPlatform", "name": name, "position": list(a),
         "components": {"SpriteRenderer": {"size": [width, 0.48]}, "BoxCollider2D": {"size": [width, 0.44]},
                        "Move": {"pos": [list(a), list(b)], "speed": speed, "isCircle": False},
                        "MoveTrail": {"start": list(a), "end": list(b)}}}
    if rot is not None:
        o["rotation"] = rot
    if children:
        o["children"] = children
    return [track(name, (a, b)), kit.telegraphed(o, "seen moving from the start along its track")]


def lips(w, h=0.6):
    """Low rails at a platform's ends that keep what rides it on when it turns."""
    return [{"name": n, "position": [x, round(0.22 + h / 2, 3)], "components": {
        "SpriteRenderer": {"sprite": "Level/plank", "drawMode": "Sliced", "size": [0.16, h],
                           "sortingLayer": "Level", "sortingOrder": 1},
        "BoxCollider2D": {"size": [0.16, h]}}}
        for n, x in (("LipLeft", round(-w / 2 + 0.08, 3)), ("LipRight", round(w / 2 - 0.08, 3)))]


def slick(o):
    """A stone part that nothing rests on: what lands on it slides off."""
    o["components"]["BoxCollider2D"]["sharedMaterial"] = {"friction": 0, "bounciness": 0}
    return o


def boulder(name, x, y, mass=14):
    """A heavy rock: dropped onto him from a height, it crushes him."""
    o = rock(name, x, y, mass)
    o["scale"] = [1.4, 1.4]
    return o


def crate(name, x, y, size=0.7, mass=3):
    return {"name": name, "position": [x, y], "components": {
        "SpriteRenderer": {"sprite": "Mechanisms/Tap/crate", "size": [size, size], "sortingLayer": "Level",
                           "sortingOrder": 1},
        "Rigidbody2D": {"mass": mass, "angularDrag": 0.5},
        "BoxCollider2D": {"size": [size, size]}}}


# Levels ---------------------------------------------------------------------------------

def slider_1():
    about = ["Teach: a rock that lands on the switch makes the pink bridge under him shrink away.",
             "Solution: pull the pin; the rock drops onto the switch and he falls into the pool."]
    parts = [
        column("GroundLeft", -3.7, -1.0, 0.0),
        column("GroundRight", 1.0, 3.7, 0.0),
        *pool(-1.0, 1.0, -3.0),
        pink("Bridge", -1.0, 0.0, 2.0),
        switch("Switch", 2.2, 0.0, ["Bridge"]),
        ledge("PinRest", 3.2, 1.6, 0.5, 0.3),
        pin("Pin", 2.2, 1.6, rot=90),
        rock("Rock", 2.2, 2.05),
        man(0, 0),
    ]
    extra = [kit.guide_hand(2.2, 1.6)]
    return about, (8, 8, 8), parts, extra, [(1.2, "Pin")]


def slider_2():
    about = ["Repeat: he can press the switch himself: drop him onto it and the pink floor under it goes.",
             "Solution: tap the block under him; he lands on the switch, the floor shrinks away and he",
             "drops into the pool."]
    parts = [
        column("WallLeft", -3.7, -3.1, -0.5),
        column("GroundRight", -0.5, 3.7, -0.5),
        *pool(-3.1, -0.5, -3.2),
        pink("Floor", -3.1, -0.5, 2.6),
        switch("Switch", -1.8, -0.5, ["Floor"]),
        ledge("Arm", -0.35, 2.0, 1.9, 0.4),
        tap_block("Block", -1.8, 2.0),
        man(-1.8, 2.5),
    ]
    return about, (8, 8, 8), parts, [], [(1.2, "Block")]


def slider_3():
    about = ["Consequence: the switch rides the moving platform; pull the pin as it comes under the rock,",
             "or the rock misses it. The yellow chute under the pink bridge is his way to the pool: tap",
             "it and he drops onto dry ground. Solution: pull the pin as the switch nears the rock; the",
             "bridge goes and he slides down the chute into the pool."]
    sw = {"template": "Templates/Mechanisms/Switch", "name": "Switch", "position": [0, 0.35],
          "components": {"Switch": {"switchObjs": ["sprites/Bridge"]}}}
    parts = [
        column("WallLeft", -3.7, -3.2, -1.6),
        *pool(-3.2, -1.0, -3.6),
        column("PoolWall", -1.0, -0.7, -3.0),
        column("DryFloor", -0.7, 3.7, -4.4),
        ledge("BridgeRest", 2.75, -0.85, 0.7, 0.5),
        pink("Bridge", 0.0, -0.6, 2.4),
        tap_plank("Chute", -0.3, -2.2, 3.6, rot=24, slick=True),
        *mover("Platform", (-2.6, 1.6), (2.6, 1.6), 1.6, width=1.1, children=[sw]),
        ledge("PinRest", -2.95, 2.8, 0.5, 0.3),
        pin("Pin", -2.0, 2.8, rot=90),
        rock("Rock", -2.0, 3.25),
        man(1.1, -0.6),
    ]
    return about, (8, 8, 8), parts, [], [(5.8, "Pin")]

def ghost(name, x, y, w, rot, hidden):
    """A see-through stone that blinks out for `hidden` seconds at a time (its beat is kept
    by a TimeDismissAppearDriver among the level's extra objects)."""
    o = ledge(name, x, y, w, 0.3, rot=rot)
    o["components"]["TimeDismissAppear"] = {"disAppearTime": hidden}
    o["components"]["SpriteRenderer"]["color"] = "#BFE6FF90"
    return kit.telegraphed(o, "a pale ghost that blinks")


def beat(name, target, shown, first):
    return {"name": name, "components": {"TimeDismissAppearDriver": {
        "target": "sprites/" + target, "shownTime": shown, "firstDelay": first}}}


def slider_4():
    about = ["Develop: the pale shelf over the switch blinks in and out; pull the pin while it is gone,",
             "or the rock bounces off it into the pit. The yellow chute under the pink bridge is his way",
             "to the pool: tap it and he drops onto dry ground. Solution: pull the pin as the shelf",
             "vanishes (at 2 s, then every 3.2 s); the bridge goes and he slides down into the pool."]
    parts = [
        column("PitFloor", -3.7, -1.5, -4.8),
        column("PitWall", -1.5, -1.3, -1.6),
        column("DryFloor", -1.3, 0.7, -4.4),
        column("PoolWall", 0.7, 1.0, -3.0),
        *pool(1.0, 3.2, -3.6),
        column("WallRight", 3.2, 3.7, -1.6),
        ledge("BridgeRest", -1.05, -0.85, 0.5, 0.5),
        pink("Bridge", -0.8, -0.6, 2.1),
        tap_plank("Chute", 1.2, -2.2, 2.8, rot=-24, slick=True),
        ledge("SwitchShelf", -2.5, -0.3, 1.6, 0.3),
        switch("Switch", -2.5, -0.15, ["Bridge"]),
        ghost("Shield", -2.55, 1.3, 1.8, -25, 1.4),
        ledge("PinRest", -3.3, 3.0, 0.5, 0.3),
        pin("Pin", -2.35, 3.0, rot=90),
        rock("Rock", -2.35, 3.45),
        ledge("ShelfRest", 1.55, 2.5, 0.5, 0.3),
        tap_plank("Shelf", 0.3, 2.5, 2.0),
        boulder("Boulder", 0.3, 3.0),
        man(0.25, -0.6),
    ]
    extra = [beat("ShieldBeat", "Shield", 2.0, 2.0)]
    return about, (8, 8, 8), parts, extra, [(1.9, "Pin")]

def post(name, x, y, h=0.7):
    return {"name": name, "position": [x, y], "components": {
        "SpriteRenderer": {"sprite": "Level/plank", "drawMode": "Sliced", "size": [0.16, h],
                           "sortingLayer": "Level", "sortingOrder": 1},
        "BoxCollider2D": {"size": [0.16, h]}}}


def slider_5():
    about = ["Combine: now the rock rides the moving carrier on a yellow pin; pull the pin as the rock",
             "passes over the switch, or it drops past it into the pit. The yellow chute is his way to",
             "the pool, and the yellow shelf over his head holds a boulder that crushes him.",
             "Solution: pull the pin just before the rock comes over the switch."]
    a, b = (2.6, 2.9), (-2.6, 2.9)
    carrier = {"name": "Carrier", "position": list(a), "components": {
        "Rigidbody2D": {"bodyType": "Kinematic"},
        "Move": {"pos": [list(a), list(b)], "speed": 1.6, "isCircle": False},
        "MoveTrail": {"start": list(a), "end": list(b)}},
        "children": [post("PostLeft", -0.62, 0.2), post("PostRight", 0.62, 0.2),
                     dict(pin("Pin", 0, -0.1, rot=90))]}
    kit.telegraphed(carrier, "seen moving from the start along its track")
    parts = [
        track("Carrier", (a, b)),
        carrier,
        kit.telegraphed(rock("Rock", a[0], 3.05), "rides the carrier, seen moving from the start"),
        column("PitFloor", -3.7, -0.3, -4.8),
        ledge("SwitchPost", -2.0, -1.2, 0.3, 1.6),
        ledge("SwitchShelf", -2.0, -0.3, 1.4, 0.3),
        switch("Switch", -2.0, -0.15, ["Bridge"]),
        ledge("SwitchLip", -1.2, 0.05, 0.2, 1.0),
        column("DryFloor", -0.3, 1.6, -4.4),
        column("PoolWall", 1.6, 1.8, -3.2),
        *pool(1.8, 3.2, -3.8),
        column("WallRight", 3.2, 3.7, -1.0),
        ledge("BridgeRest", 0.25, -0.85, 0.5, 0.5),
        pink("Bridge", 0.5, -0.6, 1.7),
        tap_plank("Chute", 1.05, -2.15, 2.1, rot=-28, slick=True),
        ledge("ShelfRest", 2.6, 1.6, 0.5, 0.3),
        tap_plank("Shelf", 1.45, 1.6, 1.8),
        boulder("Boulder", 1.45, 2.1),
        man(1.35, -0.6),
    ]
    return about, (9, 9, 9), parts, [], [(2.05, "Carrier/Pin")]

def moving_platform(name, a, b, speed, width=2.0, children=None):
    """The moving platform part itself, shuttling between a and b, and its track."""
    return mover(name, a, b, speed, width=width, children=children)


def slider_6():
    about = ["Breather: one switch takes every pink floor away at once; pull the pin as the slow switch",
             "passes under the rock and he drops through all three floors into the deep pool. The",
             "yellow shelf over his head holds a boulder that crushes him.",
             "Solution: pull the pin as the switch comes back under the rock."]
    sw = {"template": "Templates/Mechanisms/Switch", "name": "Switch", "position": [0, 0.35],
          "components": {"Switch": {"switchObjs": ["sprites/Floor1", "sprites/Floor2", "sprites/Floor3"]}}}
    x = 1.6
    parts = [
        ledge("PinRest", -2.95, 2.8, 0.5, 0.3),
        pin("Pin", -2.0, 2.8, rot=90),
        rock("Rock", -2.0, 3.25),
        *moving_platform("Platform", (-2.6, 1.6), (2.6, 1.6), 1.6, width=1.1, children=[sw]),
        ledge("ShelfRest", x + 1.2, -0.5, 0.5, 0.3),
        tap_plank("Shelf", x, -0.5, 1.9),
        boulder("Boulder", x, 0.0),
        column("DryFloor", -3.7, 0.3, -4.6),
        column("PoolWall", 0.3, 0.6, -2.5),
        pink("Floor1", 0.6, -2.5, 2.6),
        pink("Floor2", 0.6, -3.6, 2.6),
        pink("Floor3", 0.6, -4.7, 2.6),
        column("WallRight", 3.2, 3.7, -1.0),
        column("PoolFloor", 0.6, 3.2, -6.1, order=-1),
        water(1.9, -5.3, 2.6),
        man(x, -2.5),
    ]
    return about, (8, 8, 8), parts, [], [(5.7, "Pin")]

def ball(name, x, y, r=0.3, mass=3):
    return {"name": name, "position": [x, y], "components": {
        "SpriteRenderer": {"sprite": "Mechanisms/Rock/rock", "size": [2 * r, 2 * r], "sortingLayer": "Level",
                           "sortingOrder": 1},
        "Rigidbody2D": {"mass": mass, "angularDrag": 0.2},
        "CircleCollider2D": {"radius": r}}}


def slider_7():
    about = ["Twist: the ball takes its time rolling down the slope, so let it go before the switch",
             "comes under the slope's end; a ball that misses drops down the shaft and out of the level",
             "(the detector offers the restart). The yellow shelf over his head holds a boulder.",
             "Solution: pull the pin as the switch sets off back towards the slope."]
    sw = {"template": "Templates/Mechanisms/Switch", "name": "Switch", "position": [0, 0.35],
          "components": {"Switch": {"switchObjs": ["sprites/Bridge"]}}}
    x = -1.6
    parts = [
        column("WallLeft", -3.7, -3.3, 2.25),
        ball("Ball", -1.75, 2.68, r=0.2),
        pin("Pin", -1.2, 3.0),
        ledge("Slope", -0.95, 2.0, 2.4, 0.3, rot=-20),
        *moving_platform("Platform", (-1.0, 0.3), (2.75, 0.3), 1.4, width=1.1, children=[sw]),
        ledge("ShelfRest", -2.95, -0.95, 0.5, 0.3),
        tap_plank("Shelf", x, -0.95, 1.8),
        boulder("Boulder", x, -0.45),
        pink("Bridge", -3.3, -2.65, 2.6),
        ledge("BridgeRest", -0.45, -2.9, 0.3, 0.5),
        column("PoolFloor", -3.3, -0.3, -6.1, order=-1),
        water(-1.8, -4.9, 3.0),
        column("PoolWall", -0.3, 0.3, -3.15),
        column("DryFloor", 1.8, 3.3, -2.6),
        slick(ledge("Gutter", 2.55, -2.1, 1.7, 0.3, rot=25)),
        column("WallRight", 3.3, 3.7, 1.0),
        man(x, -2.65),
    ]
    return about, (8, 8, 8), parts, [], [(1.8, "Pin")]

def slider_8():
    about = ["Combine: the switch rides the platform and a pale shield blinks in and out between it and",
             "the rock; pull the pin while the shield is gone and the switch is coming under the rock.",
             "The yellow chute under the pink bridge is his way to the pool: tap it and he drops onto dry",
             "ground. Solution: pull the pin as the shield vanishes the second time (at 5.6 s)."]
    sw = {"template": "Templates/Mechanisms/Switch", "name": "Switch", "position": [0, 0.35],
          "components": {"Switch": {"switchObjs": ["sprites/Bridge"]}}}
    parts = [
        column("WallLeft", -3.7, -3.2, -1.6),
        *pool(-3.2, -1.0, -3.6),
        column("PoolWall", -1.0, -0.7, -3.0),
        column("DryFloor", -0.7, 3.7, -4.4),
        ledge("BridgeRest", 2.75, -0.85, 0.7, 0.5),
        pink("Bridge", 0.0, -0.6, 2.4),
        tap_plank("Chute", -0.3, -2.2, 3.6, rot=24, slick=True),
        *mover("Platform", (-2.6, 1.4), (2.6, 1.4), 1.6, width=1.1, children=[sw]),
        ghost("Shield", -2.2, 2.35, 1.5, 30, 1.6),
        ledge("PinRest", -2.95, 3.2, 0.5, 0.3),
        pin("Pin", -2.0, 3.2, rot=90),
        rock("Rock", -2.0, 3.65),
        man(1.1, -0.6),
    ]
    extra = [beat("ShieldBeat", "Shield", 2.0, 2.0)]
    return about, (9, 9, 9), parts, extra, [(5.7, "Pin")]

LEVELS = [slider_1, slider_2, slider_3, slider_4, slider_5, slider_6, slider_7, slider_8]
# A rock that missed the switch leaves him on the bridge: the detector offers the restart.
DETECTORS = {"slider_3": ("FailDetector", 2, {}), "slider_4": ("FailDetector", 3, {}),
             "slider_5": ("FailDetector", 3, {}),
             "slider_6": ("FailDetector", 2, {}),
             "slider_7": ("FailDetector_sliderA8", 2, {"ball": "sprites/Ball"}),
             "slider_8": ("FailDetector", 2, {})}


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
                              ["Made by tools/levels/slider/make_slider_levels.py; edit the level there."]) +
                  kit.dump_lines(doc))
        kit.write(os.path.join(kit.hints_dir("slider"), name + ".json"), kit.hint_text(doc, taps, name))
        print("wrote", name)


if __name__ == "__main__":
    main(sys.argv[1:])
