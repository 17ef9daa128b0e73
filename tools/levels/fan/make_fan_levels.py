#!/usr/bin/env python3
"""Writes the ten levels of the "fan" section and their hint files (run from anywhere).

Each level below is a function returning (aha comment, TimeLimit bands, objects under
"sprites", root objects after the dialogs, hint steps). A hint step is (time, the part's path
under "sprites", or a balloon generator's for a tap on its balloon); a bow level's shot is
(time, the bow's path, (press, release)), a drag between two world points. The output is
deterministic: the same script writes the same files.

    python3 tools/levels/fan/make_fan_levels.py [fan_3 ...]   # default: all ten
"""
import json
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import kit  # noqa: E402


# Pieces: the kit's, and this world's own -------------------------------------------------------------------------------------

sized, ledge, ground, man, water, pin, glass, guide_hand, fail_detector = (
    kit.sized, kit.ledge, kit.ground, kit.man, kit.water, kit.pin, kit.glass,
    kit.guide_hand, kit.fail_detector)
plank, thorns = kit.tap_plank, kit.thorns


def dryer(name, x, y, rot=0, trigger=None, accel=None, reach=None):
    """A hair dryer blowing along its x axis (rot turns it); tap its switch to start it."""
    o = {"template": "Templates/Mechanisms/HairDryer", "name": name, "position": [x, y]}
    if rot:
        o["rotation"] = rot
    comps = {}
    if trigger:
        comps["HairDryer"] = {"trigger": trigger}
    if comps:
        o["components"] = comps
    over = {}
    air = {}
    if accel is not None:
        air["AreaForce"] = {"acceleration": accel}
    if reach is not None:  # how far the air blows past the nozzle
        air["BoxCollider2D"] = {"size": [reach, 0.9], "offset": [reach / 2, 0]}
    if air:
        over["Air"] = {"components": air}
    if trigger:  # started by another part: its own switch is not there
        over["Switch"] = {"active": False}
    if over:
        o["overrides"] = over
    return o


def balloon(name, x, y, body, anchor_y=-1.5, plain=False, gravity=None):
    """A balloon at (x, y) tied to `body` (a path under sprites) by a hinge 1.5 below it."""
    t = "Templates/Mechanisms/BalloonPlain" if plain else "Templates/Mechanisms/Balloon"
    o = {"template": t, "name": name, "position": [x, y],
         "components": {"HingeJoint2D": {"connectedBody": "sprites/" + body, "anchor": [0, anchor_y]},
                        "Linescript": {"ConnectedObj": "sprites/" + body}}}
    if gravity is not None:
        o["components"]["Rigidbody2D"] = {"gravityScale": gravity}
    return kit.telegraphed(o, "bobs on its string")


def generator(name, x, y, gravity=None):
    o = {"template": "Templates/Mechanisms/BalloonGenerator", "name": name, "position": [x, y]}
    if gravity is not None:
        o["components"] = {"GenBalloon": {"gravity": gravity}}
    return o


def glue(name, x, y, trigger=None, rot=None, force=None, on_static=None):
    o = {"template": "Templates/Mechanisms/GluePad", "name": name, "position": [x, y]}
    comps = {}
    if trigger:
        comps["AdhesiveTrigger"] = {"trigger": "sprites/" + trigger}
    if force is not None or on_static is not None:
        comps["Adhesive"] = {}
        if force is not None:
            comps["Adhesive"]["force"] = force
        if on_static is not None:
            comps["Adhesive"]["forceOnStatic"] = on_static
    if comps:
        o["components"] = comps
    if rot is not None:
        o["rotation"] = rot
    return o


def crate(name, x, y, size=0.7, mass=4):
    return {"name": name, "position": [x, y], "components": {
        "SpriteRenderer": {"sprite": "Level/plank", "drawMode": "Sliced", "size": [size, size],
                           "sortingLayer": "Level", "sortingOrder": 2},
        "Rigidbody2D": {"mass": mass},
        "BoxCollider2D": {"size": [size, size]}}}


def bow(x, y, rot):
    return {"template": "Templates/Mechanisms/Bow", "name": "Bow", "position": [x, y], "rotation": rot}


def rain_cloud(name, x, y, raining=False, seconds=None):
    """A storm cloud that rains once its switch is tapped away (or from the start)."""
    o = {"template": "Templates/Mechanisms/RainCloud", "name": name, "position": [x, y]}
    fields = {}
    if raining:
        fields["raining"] = True
    if seconds is not None:
        fields["seconds"] = seconds
    if fields:
        o["components"] = {"RainCloud": fields}
    if raining:  # raining already: no switch
        o["overrides"] = {"Switch": {"active": False}}
    return o


def first_shot(press, release):
    """A first-time player must pull the meter to 90 %: |2 release - press| x 1.5 >= 27."""
    return press, release


def cloud(left=True):
    o = {"template": "Templates/Mechanisms/Cloud"}
    if not left:
        o["components"] = {"Cloud": {"Left": False}}
    return o


LEVELS = {}


def level(fn):
    LEVELS[fn.__name__.replace("level_", "fan_")] = fn
    return fn


# The levels ---------------------------------------------------------------------------------

@level
def level_1():
    aha = ("Teach: a hair dryer's air pushes whatever stands in it. Solution: tap the dryer's "
           "yellow switch; the air blows him off the ledge into the pool.")
    sprites = [
        cloud(),
        ledge("Ledge", -1.6, 0.0, 3.6, 0.6),
        dryer("HairDryer", -2.55, 1.08, accel=14),
        ledge("WallRight", 3.55, -0.9, 0.5, 7.0),
        ground("GroundLeft", -1.5, -5.2, 3.8, 1.6),
        ground("PoolFloor", 1.9, -6.2, 3.6, 1.0, order=-1),
        man(-0.8, 0.3),
        water(1.85, -4.3, 3.3),
    ]
    after = [guide_hand(-2.93, 1.1)]  # on the dryer's switch
    return aha, (6, 6, 6), sprites, after, [(1.2, "HairDryer/Switch")]


@level
def level_2():
    aha = ("Repeat: a yellow switch starts the storm cloud as it starts a dryer, and rain on his "
           "head puts the fuse out as the pool does. Solution: tap the cloud's switch.")
    sprites = [
        cloud(),
        rain_cloud("RainCloud", 0.3, 3.2),
        ledge("WallLeft", -3.55, -1.6, 0.5, 7.0),
        ground("Ground", 0.0, -4.6, 6.6, 2.8),
        ledge("Step", 0.3, -1.4, 2.6, 3.6),
        man(0.3, 0.4),
        ledge("WallRight", 3.55, -1.6, 0.5, 7.0),
    ]
    return aha, (5, 5, 5), sprites, [], [(1.2, "RainCloud/Switch")]


@level
def level_3():
    aha = ("Consequence: a dryer blows away from itself, so only the one behind him pushes him "
           "towards the pool; the one facing him (the stronger) blows him into the dry pit, and "
           "the yellow perch and chute are his way down: tap either and he drops onto dry "
           "ground. Solution: tap the left dryer's switch; he flies off the perch onto the "
           "chute and slides into the pool.")
    sprites = [
        cloud(left=False),
        ledge("LedgeLeft", -2.45, 0.0, 1.9, 0.6),
        ledge("LedgeRight", 2.45, 0.0, 1.9, 0.6),
        plank("Perch", 0.0, 0.1, 1.0),
        plank("Chute", 1.3, -1.65, 2.2, rot=-22),
        dryer("DryerLeft", -2.6, 1.08, accel=14, reach=2.5),
        dryer("DryerRight", 2.6, 1.08, rot=180, accel=22),
        ground("PitFloor", -0.9, -5.0, 5.0, 2.0),
        ledge("PoolWall", 1.65, -3.3, 0.3, 2.2),
        ground("PoolFloor", 2.55, -6.2, 1.9, 1.0, order=-1),
        ledge("WallRight", 3.55, -2.35, 0.5, 3.9),
        man(0.0, 0.3),
        water(2.55, -4.3, 1.5),
    ]
    fd = fail_detector(3, extra={"checkManInScreen": True})
    return aha, (5, 5, 5), sprites, fd, [(1.5, "DryerLeft/Switch")]


@level
def level_4():
    aha = ("Develop: a balloon generator ties a balloon to the first thing that falls into it; "
           "the balloon carries him up the sloping roof, over the wall, and popping it there "
           "drops him in. Solution: tap the plank, wait for the balloon to reach the top "
           "right, tap the balloon.")
    sprites = [
        ledge("Roof", 0.0, 3.3, 7.4, 0.4, rot=20),
        ledge("WallLeft", -3.3, -1.6, 0.4, 6.8),
        ledge("Wall", -0.4, -3.0, 0.4, 4.4),
        ground("PitFloor", -1.85, -5.0, 2.9, 2.0),
        generator("Generator", -1.85, -3.3, gravity=-20),
        plank("Plank", -1.85, -1.5, 2.5),
        ground("PoolFloor", 1.5, -6.2, 3.8, 1.0, order=-1),
        ledge("WallRight", 3.55, -0.6, 0.5, 7.0),
        man(-1.85, -1.3),
        water(1.5, -4.3, 3.6),
    ]
    fd = fail_detector(2)
    return aha, (10, 10, 10), sprites, fd, [(1.2, "Plank"), (7.5, "Generator")]


@level
def level_5():
    aha = ("Combine: thorns pop balloons, so let the dryer blow his balloon into the thorns "
           "rather than popping it over the stone perch; the thorns hang over dry ground, and "
           "the yellow chute under them is his way into the pool (tap it and he drops beside "
           "the water), while the second dryer by the pool blows him past it onto the bank. "
           "Solution: tap the top dryer's switch; the balloon pops in the thorns, he lands on "
           "the chute and slides into the pool.")
    sprites = [
        cloud(),
        ledge("Roof", 0.0, 4.5, 6.8, 0.4),
        thorns("Thorns", 2.2, 4.07, 1.6, rot=180),
        dryer("HairDryer", -2.75, 3.72, accel=14),
        ledge("DryerShelf", -2.75, 2.92, 1.3, 0.3),
        ledge("Perch", -1.5, 0.6, 1.6, 0.3),
        ledge("PerchLip", -0.8, 0.85, 0.2, 0.8),
        plank("Chute", 2.0, -0.1, 2.7, rot=27),
        ground("Ground", -2.4, -4.8, 2.0, 2.4),
        ledge("PoolWall", -1.45, -2.8, 0.3, 1.6),
        dryer("PoolDryer", -1.35, -1.35, accel=60, reach=3.8),
        ground("PoolFloor", -0.25, -6.2, 2.2, 1.0, order=-1),
        ground("GroundRight", 2.1, -4.2, 2.6, 3.6),
        ledge("WallRight", 3.55, -0.8, 0.5, 3.0),
        balloon("Balloon", -1.6, 3.8, "Man/Torso"),
        man(-1.6, 1.52),
        water(-0.25, -4.3, 2.1),
    ]
    fd = fail_detector(2)
    return aha, (7, 7, 7), sprites, fd, [(1.5, "HairDryer/Switch")]


@level
def level_6():
    aha = ("Breather: glue holds him under the roof; one pin lets the pad fall and starts the "
           "dryer too, which blows him down the slide into the pool (tapping the yellow slide "
           "away instead drops him on dry ground, and the second dryer by the pool, once on, "
           "blows him out through the gap in the right wall). Solution: tap the pin.")
    sprites = [
        cloud(),
        cloud(left=False),
        ledge("Roof", -1.6, 4.55, 3.6, 0.4),
        pin("Pin", -1.6, 3.6),
        glue("GluePad", -1.6, 2.7, trigger="Pin", force=60, on_static=0),
        plank("Slide", -0.9, -1.3, 5.6, rot=-22),
        dryer("HairDryer", -2.95, 0.62, rot=-22, trigger="sprites/Pin", accel=9),
        ledge("PitWall", -0.1, -3.2, 0.4, 2.6),
        ledge("DryerShelf", 0.75, -3.75, 1.3, 0.3),
        dryer("PoolDryer", 0.75, -3.3, accel=60),
        ground("Ground", -1.25, -5.2, 4.3, 1.6),
        ground("PoolFloor", 2.25, -6.2, 2.9, 1.0, order=-1),
        ledge("WallRight", 3.55, -5.0, 0.5, 2.2),
        ledge("WallRightTop", 3.55, -1.0, 0.5, 3.2),
        man(-1.6, 0.95),
        water(2.25, -4.3, 2.3),
    ]
    fd = fail_detector(3)
    return aha, (5, 5, 5), sprites, fd, [(1.2, "Pin")]


@level
def level_7():
    aha = ("Twist: the air that carries his balloon over the pool carries it off the screen "
           "too, so pop it while he is over the water (too early and he drops down the shaft, "
           "too late and he is gone up and right). Solution: tap the dryer's switch, then the "
           "balloon once he is over the pool.")
    sprites = [
        cloud(),
        ledge("Roof", -1.3, 4.3, 4.2, 0.4),
        dryer("HairDryer", -2.7, 3.62, accel=13, reach=5.0),
        ledge("ShaftWall", 1.0, -3.6, 0.4, 3.6),
        ground("PoolFloor", 2.3, -6.2, 2.6, 1.0, order=-1),
        ledge("WallRight", 3.55, -2.6, 0.5, 4.2),
        balloon("Balloon", -1.6, 3.62, "Man/Torso"),
        man(-1.6, 1.34),
        water(2.25, -4.0, 2.3),
    ]
    fd = fail_detector(2, kind="FailDetector_fan_7", extra={"minY": -5.0, "rightTop": [1.0, 4.6]})
    return aha, (8, 8, 8), sprites, fd, [(1.0, "HairDryer/Switch"), (3.6, "Balloon")]


@level
def level_8():
    aha = ("Bow: glass does not give to a tap but breaks under an arrow; with the pane gone "
           "his pink balloon rises into the thorns and pops over the pool. Solution: drag from "
           "the top right down to the bottom left corner and let go: the arrow breaks the pane.")
    sprites = [
        cloud(left=False),
        ledge("Roof", 0.8, 4.5, 5.2, 0.4),
        thorns("Thorns", 1.6, 4.12, 2.4, rot=180),
        glass("Pane", 1.6, 3.55, 2.6, 0.3, broken=12),
        ground("Ground", -2.0, -5.2, 3.2, 1.6),
        ground("PoolFloor", 1.95, -6.2, 3.3, 1.0, order=-1),
        ledge("WallRight", 3.55, -2.4, 0.5, 4.6),
        bow(-2.4, -3.3, 66),
        balloon("Balloon", 1.6, 2.92, "Man/Torso", plain=True),
        man(1.6, 0.64),
        water(1.95, -4.3, 3.0),
    ]
    return aha, (6, 6, 6), sprites, [], [(1.0, "Bow", first_shot((1.38, 4.62), (-3.5, -6.35)))]


@level
def level_9():
    aha = ("Exam: the dryer can only blow his balloons into the thorns once an arrow has broken "
           "the glass in their way; popping the yellow balloon by hand leaves the pink one too "
           "weak to hold him, and he sinks onto dry ground. Order matters: with the air on first "
           "he swings into the arrow's path. Solution: drag from the upper right down to the "
           "bottom left corner and let go (the arrow breaks the pane), then tap the dryer's "
           "switch: the air carries the balloons into the thorns over the pool.")
    sprites = [
        cloud(),
        ledge("Roof", 0.0, 4.5, 6.8, 0.4),
        thorns("Thorns", 2.45, 4.12, 1.7, rot=180),
        glass("Pane", 0.9, 2.6, 0.3, 3.4, broken=3.5),
        dryer("HairDryer", -2.7, 3.75, accel=20, reach=5.0),
        ledge("DryerShelf", -2.7, 2.95, 1.3, 0.3),
        ground("Ground", -1.45, -5.2, 4.3, 1.6),
        ledge("PoolLip", 0.55, -2.9, 0.3, 3.0),
        ground("PoolFloor", 1.95, -6.2, 3.3, 1.0, order=-1),
        ledge("WallRight", 3.55, -2.4, 0.5, 4.6),
        bow(-2.0, -3.6, 61),
        balloon("Pink", -1.75, 3.8, "Man/Torso", anchor_y=-1.7, plain=True, gravity=-7),
        balloon("Balloon", -0.95, 3.8, "Man/Torso", anchor_y=-1.7),
        man(-1.35, 1.32),
        water(2.1, -4.3, 2.6),
    ]
    fd = fail_detector(2)
    # The switch 0.8 s after the shot: the arrow has broken the pane when the air comes on.
    return aha, (10, 10, 10), sprites, fd, [(1.0, "Bow", first_shot((2.318, 4.145), (-3.5, -6.35))),
                                            (1.8, "HairDryer/Switch")]


@level
def level_10():
    aha = ("Finale: every kind of air in one ride: clear the pin and its glue pad out of the "
           "roof's way, drop him into the generator, and the dryer blows his new balloon the "
           "whole width of the sky into the thorns over the pool (left in place, the pin stops "
           "the balloon and the glue grabs him); the dryer hanging over the pool is a trap: once "
           "on, it blows him back over the wall whether he rises or falls past it. Solution: "
           "tap the pin, the plank, then the top dryer's switch once the balloon is under the roof.")
    sprites = [
        cloud(),
        cloud(left=False),
        ledge("Roof", 0.0, 4.5, 6.8, 0.4),
        thorns("Thorns", 2.55, 4.12, 1.6, rot=180),
        pin("Pin", 1.25, 3.56),
        glue("GluePad", 1.25, 2.65, trigger="Pin", force=40),
        dryer("HairDryer", -2.7, 3.75, accel=28, reach=6.5),
        ledge("DryerShelf", -2.7, 2.95, 1.2, 0.3),
        ledge("PitWall", 0.0, -2.5, 0.4, 4.6),
        ground("PitFloor", -1.9, -5.0, 3.4, 2.0),
        generator("Generator", -1.25, -3.3, gravity=-16),
        plank("Plank", -1.25, -1.6, 2.0),
        ground("PoolFloor", 1.85, -6.2, 3.5, 1.0, order=-1),
        ledge("WallRight", 3.55, -2.4, 0.5, 4.6),
        ledge("PoolDryerBracket", 2.85, 2.1, 1.2, 0.3),
        dryer("PoolDryer", 2.85, 1.2, rot=180, accel=60, reach=5.0),
        man(-1.25, -1.4),
        water(1.9, -4.3, 2.8),
    ]
    fd = fail_detector(4)
    return aha, (13, 13, 13), sprites, fd, [(1.2, "Pin"), (2.2, "Plank"), (6.5, "HairDryer/Switch")]


# Main ---------------------------------------------------------------------------------------

def write(name):
    aha, bands, sprites, after, steps = LEVELS[name]()
    extra_root = []
    if any(o.get("template") == "Templates/Mechanisms/Bow" for o in sprites):
        extra_root.append({"template": "Templates/Mechanisms/BowFillBar"})
    doc = kit.scene(bands, sprites, after_hud=extra_root, after_dialogs=after)
    kit.write(os.path.join(kit.SCENES, name + ".json"),
              kit.comment([name + ": " + aha,
                           "Made by tools/levels/fan/make_fan_levels.py; edit the level there."]) +
              kit.dump_lines(doc))
    kit.write(os.path.join(kit.hints_dir("fan"), name + ".json"), kit.hint_text(doc, steps, name))


def main(argv):
    names = argv or sorted(LEVELS, key=lambda n: int(n.split("_")[1]))
    for n in names:
        write(n)
        print("wrote", n)


if __name__ == "__main__":
    main(sys.argv[1:])
