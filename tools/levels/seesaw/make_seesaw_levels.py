#!/usr/bin/env python3
"""Writes the seesaw section's level scenes, assets/Scenes/seesaw_<n>.json, from the layouts
below (deterministic: the same script writes the same files). Run from anywhere:
    python3 tools/levels/seesaw/make_seesaw_levels.py [n ...]
Each layout lists the parts under "sprites" in order; the order fixes the hint indices of
the tappable parts (assets/Hints/Release/seesaw/seesaw_<n>.json), so append new parts after
the tappables rather than before them.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import kit  # noqa: E402


tap_block, man, water, ground, ledge, pin = kit.tap_block, kit.man, kit.water, kit.ground, kit.ledge, kit.pin


def plank(name, x, y, length=2.4, rot=0, slick=False):
    return kit.tap_plank(name, x, y, length, rot, slick=slick)


def seesaw(name, x, y, length=4.0, lower=-25, upper=25, mass=2, rot=None, extra=None, beam_extra=None,
           lips=""):
    beam = {"components": {"SpriteRenderer": {"size": [length, 0.3]},
                           "BoxCollider2D": {"size": [length, 0.3]},
                           "Rigidbody2D": {"mass": mass},
                           "HingeJoint2D": {"lowerAngle": lower, "upperAngle": upper}}}
    if beam_extra:
        beam["components"].update(beam_extra)
    o = {"template": "Templates/Mechanisms/Seesaw", "name": name, "position": [x, y],
         "overrides": {"Beam": beam}}
    if rot is not None:
        o["overrides"]["Beam"]["rotation"] = rot
    half = round(length / 2 - 0.08, 3)
    for side in lips:
        o["overrides"][f"Beam/Lip{side}"] = {"active": True,
                                             "position": [-half if side == "L" else half, 0.33]}
    if extra:
        o.update(extra)
    return o


def weight(name, x, y, size=0.8, mass=6):
    return {"name": name, "position": [x, y], "components": {
        "SpriteRenderer": {"sprite": "Mechanisms/Seesaw/weight", "drawMode": "Simple",
                           "sortingLayer": "Level", "sortingOrder": 2},
        "Rigidbody2D": {"mass": mass},
        "BoxCollider2D": {"size": [size, size]}}, "scale": [size / 0.8, size / 0.8]}


def guide_hand(x, y):
    return kit.guide_hand(x, y)


def scene(comment, times, parts, steps, detector=()):
    doc = kit.scene(times, parts, after_dialogs=detector)
    return kit.comment(comment) + kit.dump_indented(doc), doc, steps


# -- the levels ----------------------------------------------------------------------------

LEVELS = {}


def level(n):
    def wrap(f):
        LEVELS[n] = f
        return f
    return wrap


def pool(x, width, surface=-4.2, floor_top=-5.6):
    """Water of `width` centred at x with a floor and two low walls."""
    return [water(x, surface, width),
            ground("PoolFloor", x, floor_top - 0.5, width + 0.4, 1.0, order=-1)]


@level(1)
def l1():
    return scene(
        ["seesaw_1 (teach): a seesaw tips toward the side that is no longer held up.",
         "Solution: tap the yellow block under his end; the beam tips left and he slides into the pool."],
        8,
        [tap_block("Prop", -1.4, -0.36),
         seesaw("Seesaw", 0.4, 0.0, length=4.2),
         ledge("Ledge", 2.4, -0.6, 2.0, 1.0),
         ground("GroundRight", 1.9, -5.1, 3.0, 1.4),
         *pool(-1.9, 3.0),
         guide_hand(-1.4, -0.36),
         man(-1.0, 0.44)],
        [(1.0, "Prop")])


@level(2)
def l2():
    return scene(
        ["seesaw_2 (repeat): take the heavier load off one end and the other end goes down.",
         "Solution: tap the yellow weight on the left end; his end drops and he slides into the pool."],
        8,
        [tap_block("Weight", -1.4, 1.2, mass=30),
         seesaw("Seesaw", -0.3, 0.4, length=4.2, lower=-20, upper=20),
         ledge("Rest", -2.3, 0.24, 1.0, 0.6),
         ground("GroundLeft", -2.2, -5.1, 2.6, 1.4),
         *pool(1.9, 3.0),
         man(1.1, 1.3)],
        [(1.0, "Weight")])


@level(3)
def l3():
    slide = plank("Slide", -1.95, -2.1, length=2.9, rot=-20, slick=True)
    return scene(
        ["seesaw_3 (consequence): the end that loses its load rises, the end that loses its prop falls.",
         "Solution: tap the yellow weight; his end drops, he slides off onto the yellow slide and down it into",
         "the pool. Tapping the post tips him right, into the dry pit; tapping the slide (his way down) drops",
         "him onto the dry floor."],
        8,
        [tap_block("Weight", 1.9, 1.14, mass=12),
         pin("Post", 2.1, -0.4),
         slide,
         seesaw("Seesaw", 0.3, 0.2, length=4.2, lower=-34, upper=20),
         ground("FloorLeft", -2.2, -5.7, 2.8, 1.4),
         ledge("DividerL", -0.75, -4.5, 0.3, 1.1),
         ledge("DividerR", 1.75, -4.0, 0.3, 2.0),
         ground("FloorRight", 2.7, -5.7, 1.8, 1.4),
         ledge("RightWall", 3.6, -3.2, 0.3, 3.4),
         ledge("LeftWall", -3.55, -3.2, 0.3, 3.4),
         *pool(0.55, 2.2),
         man(-0.8, 0.64)],
        [(1.0, "Weight")])


@level(4)
def l4():
    return scene(
        ["seesaw_4 (develop): a weight dropped on the high end throws him off the low end.",
         "Solution: tap the plank under the stone (a 40 kg one); it lands on the beam near the pivot and flings him over",
         "the wall; he hits the tall yellow backboard and drops into the pool (the beam turns up to 40 degrees,",
         "so that he goes right whenever the stone is dropped, and the backboard reaches high enough to stop him).",
         "Tapping the prop under his end tips him down into the dry pit; tapping the backboard before he reaches it lets him fly off to the right."],
        8,
        [plank("Shelf", S4_STONE_X, 3.68, length=1.6),
         tap_block("Prop", -2.3, -2.36),
         weight("Stone", S4_STONE_X, 4.33, size=0.9, mass=40),
         seesaw("Seesaw", -0.6, -1.5, length=4.0, rot=14, lips="L", lower=-40, upper=40,
                beam_extra={"CatapultSound": {"soundSpeed": 5}}),
         ledge("Wall", 1.7, -2.6, 0.4, 3.0),
         ground("PitFloor", -1.9, -5.1, 3.2, 1.4),
         ledge("PitWall", -3.6, -2.8, 0.3, 3.4),
         *pool(2.6, 1.6),
         ledge("PoolWall", 3.55, -3.85, 0.3, 0.9),
         plank("Backboard", 3.2, S4_BOARD_Y, length=6.6, rot=-89),  # at exactly -90 its art shows dark bands
         man(-1.9, -1.35, rot=14)],
        [(1.0, "Shelf")])


S4_STONE_X = 0.9
S4_BOARD_Y = 1.0


def switch_block(name, x, y, w, rot=None):
    o = {"template": "Templates/Mechanisms/SwitchBlock", "name": name, "position": [x, y],
         "components": {"SpriteRenderer": {"size": [w, 0.48]},
                        "BoxCollider2D": {"size": [w, 0.48], "offset": [w / 2, 0]}}}
    if rot is not None:
        o["rotation"] = rot
    return o


@level(5)
def l5():
    chute = plank("Chute", -1.55, -4.05, length=3.9, rot=-21, slick=True)
    return scene(
        ["seesaw_5 (combine A): the end that rises can press a switch, and the switch opens the lid over the pool.",
         "Solution: tap the yellow weight; his end drops, the far end rises into the switch, the lid shrinks",
         "away and he drops onto the yellow chute that carries him into the pool. Tapping the post tips him",
         "right, into the dry pit; without the chute he drops onto the dry floor beside the pool, and without",
         "the yellow backstop he flies off to the left."],
        8,
        [tap_block("Weight", 2.0, 1.14, mass=12),
         pin("Post", 2.2, -0.4),
         seesaw("Seesaw", 0.4, 0.2, length=4.4, upper=38, lower=-34),
         {"template": "Templates/Mechanisms/Switch", "name": "Switch", "position": [2.35, 2.1], "rotation": 180,
          "components": {"Switch": {"switchObjs": ["sprites/Lid1", "sprites/Lid2"]}}},
         ledge("Ceiling", 2.5, 2.45, 1.8, 0.5),
         chute,
         plank("Backstop", -3.2, -1.4, length=2.4, rot=90),
         switch_block("Lid1", -3.05, -2.2, 1.4),
         switch_block("Lid2", -1.65, -2.2, 1.3),
         ground("PitFloor", 2.0, -4.9, 2.8, 1.4),
         ledge("PitWall", 0.75, -3.2, 0.3, 2.2),
         ledge("PitRim", 3.6, -2.2, 0.3, 4.2),
         ground("DryFloor", -2.2, -5.8, 2.5, 1.0),
         ledge("PoolWall", -0.85, -5.15, 0.3, 0.9),
         *pool(-0.05, 1.3, surface=-4.5),
         man(-1.0, 0.64)],
        [(1.0, "Weight")])

@level(6)
def l6():
    chute = plank("Chute", -0.9, -4.2, length=4.4, rot=-23, slick=True)
    return scene(
        ["seesaw_6 (breather): a spring under his end kicks the seesaw up and throws him over the wall.",
         "Solution: tap the prop under the far end (it would stop the beam turning), then the spring's pin;",
         "he lands on the trapdoor (RotateSegment), which swings open and drops him onto the yellow chute",
         "that carries him down into the pool. Without the chute he drops into the dry pit below it.",
         "The yellow plank over his head holds a boulder that crushes him."],
        9,
        [tap_block("Prop", -1.5, -0.36),
         {"template": "Templates/Mechanisms/Spring", "name": "Spring", "position": [2.0, -0.72],
          "overrides": {"Plate": {"components": {"Rigidbody2D": {"mass": 2},
                                                 "SpringJoint2D": {"frequency": 4, "dampingRatio": 0.1}}}}},
         chute,
         seesaw("Seesaw", 0.2, 0.0, length=4.4, lower=-30, upper=30, lips="R",
                beam_extra={"CatapultSound": {"soundSpeed": 5}}),
         ground("GroundRight", 1.4, -1.38, 4.2, 1.0),
         ledge("Wall", -0.95, -1.9, 0.3, 1.0),
         {"template": "Templates/Mechanisms/Flap", "name": "Trapdoor", "position": [-3.3, -1.8],
          "components": {"Telegraphed": {"how": "swings open and shut on a beat from 1 s"}},
          "overrides": {"Bar": {"position": [0.5, 0], "components": {"SpriteRenderer": {"size": [1.2, 0.4]},
                                                                   "BoxCollider2D": {"size": [1.2, 0.36]}}}}},
         ledge("Guide", 3.06, -0.05, 0.16, 1.7),
         ledge("GuideL", 1.24, -0.24, 0.12, 0.64),
         ground("PitFloor", -1.6, -6.1, 3.8, 1.0),
         ledge("PitWall", -0.2, -5.2, 0.3, 0.9),
         ledge("PoolWall", 3.55, -3.4, 0.3, 4.4),
         ledge("PoolRim", -3.55, -2.8, 0.3, 5.6),
         *pool(1.7, 3.4, surface=-4.3),
         *kit.crusher("Lid", 1.7, 0.44, rise=3.1),
         man(1.7, 0.44)],
        [(1.0, "Prop"), (1.6, "Spring/Pin")])

@level(7)
def l7():
    slide = plank("Slide", -1.9, -2.85, length=3.2, rot=-35, slick=True)
    return scene(
        ["seesaw_7 (twist): falling rocks are a load too: let them rain on the far end and it tips him the other way.",
         "Solution: tap the tray under the chute; the rocks land on the left end, tip the beam and he slides off",
         "onto the yellow slide, which carries him into the pool. The slide is his way down (without it he drops",
         "onto the dry floor); the prop holds his end up (without it he drops off the right end); the stone",
         "dropped from its shelf pins his end down so the rocks cannot tip it. Each is a dry dead end."],
        8,
        [plank("Tray", -1.9, 2.2, length=2.0),
         tap_block("Prop", 2.1, -0.96),
         slide,
         plank("Shelf", 2.0, 2.0, length=1.4),
         weight("Stone", 2.0, 2.6, size=0.8, mass=40),
         {"template": "Templates/Mechanisms/RockSpawner", "name": "Chute", "position": [-1.9, 3.8]},
         seesaw("Seesaw", 0.3, -0.6, length=4.4, lower=-30, upper=30,
                beam_extra={"BoxCollider2D": {"size": [4.4, 0.3], "sharedMaterial": {"friction": 0.1, "bounciness": 0}}}),
         ground("FloorLeft", -2.2, -5.7, 2.8, 1.4),
         ledge("DividerL", -0.75, -4.5, 0.3, 1.1),
         ledge("DividerR", 1.75, -4.0, 0.3, 2.0),
         ground("FloorRight", 2.7, -5.7, 1.8, 1.4),
         ledge("RightWall", 3.6, -3.2, 0.3, 3.4),
         ledge("LeftWall", -3.55, -3.2, 0.3, 3.4),
         *pool(0.55, 2.2),
         man(1.1, -0.16)],
        [(1.0, "Tray")],
        detector=kit.fail_detector(4, kind="FailDetector_seesaw_7"))


def mover(name, a, b, speed, width=2.0):
    """A moving platform shuttling between a and b, with its track drawn behind it."""
    return [
        {"name": name + "Track", "components": {
            "LineRenderer": {"points": [[a[0], a[1]], [b[0], b[1]]], "width": 0.08, "color": "#4A5263",
                             "sortingLayer": "Level", "sortingOrder": 0},
            "LineLayer": {"sortingOrder": -2}}},
        {"template": "Templates/Mechanisms/MovingPlatform", "name": name, "position": list(a),
         "components": {"SpriteRenderer": {"size": [width, 0.48]}, "BoxCollider2D": {"size": [width, 0.44]},
                        "Move": {"pos": [list(a), list(b)], "speed": speed, "isCircle": False},
                        "MoveTrail": {"start": list(a), "end": list(b)},
                        "Telegraphed": {"how": "seen moving from the start along its track"}}}]


def portals(green, green_rot, violet, violet_rot, green_offset, violet_offset):
    return {"template": "Templates/Mechanisms/PortalPair", "name": "Portals", "overrides": {
        "Green": {"position": list(green), "rotation": green_rot, "components": {"Portal": {"offset": list(green_offset)}}},
        "Violet": {"position": list(violet), "rotation": violet_rot, "components": {"Portal": {"offset": list(violet_offset)}}}}}


def portal(name, colour, x, y, rot, pair, offset):
    return {"name": name, "position": [x, y], "rotation": rot, "components": {
        "SpriteRenderer": {"sprite": f"Mechanisms/Portal/portal_{colour}", "sortingLayer": "Level"},
        "BoxCollider2D": {"isTrigger": True, "size": [0.3, 1.4]},
        "Portal": {"pair": pair, "offset": list(offset)}}}


@level(8)
def l8():
    ferry = mover("Ferry", (-2.6, 3.3), (0.2, 3.3), 1.0, width=1.6)
    # The violet portal rides under the ferry, its mouth down: where he comes out depends on
    # where the ferry is when he drops into the green one.
    ferry[1]["children"] = [portal("Violet", "violet", 0, -0.36, 90, "sprites/Bridge/Green", (0, -2.2))]
    # The green portal sits on a yellow bridge: tap it away before he drops in and he lands on the dry ground.
    bridge = plank("Bridge", 2.55, -3.0, length=1.8)
    bridge["children"] = [portal("Green", "green", 0, 0.36, -90, "sprites/Ferry/Violet", (0, 0.7))]
    return scene(
        ["seesaw_8 (combine B): the portal's exit rides a ferry, so tip him when the exit is over the pool.",
         "Solution: tap the prop as the ferry leaves the right end of its track; he slides off the beam into the",
         "green portal and falls out of the violet one over the pool. At the wrong moment he comes out over",
         "the dry shelf and lies there. The yellow bridge carries the green portal: without it he drops onto the",
         "dry ground."],
        8,
        [tap_block("Prop", 1.8, 1.04),
         seesaw("Seesaw", 1.0, 1.4, length=2.6, lower=-35, upper=25),
         bridge,
         *ferry,
         ledge("Shelf", -0.2, -2.3, 2.4, 0.6),
         ledge("ShelfLip", -1.3, -1.6, 0.2, 0.8),
         ground("GroundRight", 2.4, -4.9, 2.2, 1.4),
         ledge("Divider", 1.45, -3.2, 0.3, 2.2),
         ledge("RightWall", 3.7, -1.0, 0.3, 5.8),
         ledge("PoolRim", -3.55, -2.2, 0.3, 4.2),
         *pool(-2.5, 1.8),
         ground("GroundMid", -0.2, -4.9, 2.2, 1.4),
         man(1.5, 1.84)],
        [(3.0, "Prop")])

@level(9)
def l9():
    # The switch hangs from a yellow mount: tapped away, the switch goes with it and the lid stays shut.
    mount = plank("Mount", S9_SW[0] + 0.15, S9_SW[1] + 0.3, length=1.4)
    mount["children"] = [{"template": "Templates/Mechanisms/Switch", "name": "Switch", "position": [-0.15, -0.3],
                          "rotation": 180,
                          "components": {"Switch": {"switchObjs": ["sprites/Lid1", "sprites/Lid2"]}}}]
    return scene(
        ["seesaw_9 (exam): free the beam, then let the rocks tip it; its rising end presses the switch that",
         "opens the pool. Solution: tap the spinner's hub (its bar pins the beam's right end and turns away), then the",
         "tray under the chute; the rocks tip the beam, its right end hits the switch, the lid goes and he",
         "slides into the pool. The block under his end is the red herring: he drops onto the dry ground",
         "(the fail detector's dead end once every part is used). The yellow plank over his head holds a",
         "boulder that crushes him."],
        9,
        [plank("Tray", -1.1, 2.9, length=1.6),
         # The beam starts tilted 15 degrees down on to the Prop, and the bar sits just over its right
         # end: pinned both ways, the rocks cannot lift it until the bar turns away, then it rises on
         # to the switch. Its arms sweep up on the beam's side of the hub, so spinning it alone does
         # nothing; tapping the Prop before the rocks land drops the beam and him to the right.
         # (The joint's limits count from the starting tilt: -30/+50 is -45/+35 from level.)
         {"template": "Templates/Mechanisms/Spinner", "name": "Spinner", "position": [S9_HUB[0], S9_HUB[1]],
          "components": {"SpriteRenderer": {"size": [1.1, 0.4]}, "BoxCollider2D": {"size": [1.1, 0.36]}}},
         tap_block("Prop", 2.0, -0.02),
         {"template": "Templates/Mechanisms/RockSpawner", "name": "Chute", "position": [-1.1, 4.1]},
         seesaw("Seesaw", 0.3, 0.8, length=4.4, lower=-30, upper=50, rot=-15),
         mount,
         switch_block("Lid1", -3.4, -2.4, 1.2),
         switch_block("Lid2", -2.2, -2.4, 1.2),
         ledge("LidRest", -0.85, -2.6, 0.3, 1.2),
         ground("GroundRight", 1.4, -4.9, 3.8, 1.4),
         ledge("RightWall", 3.6, -2.2, 0.3, 4.2),
         ledge("LeftWall", -3.55, -1.6, 0.3, 5.2),
         *pool(-2.2, 2.4),
         *kit.crusher("Lid", 1.05, 1.24, rise=2.6),
         man(1.05, 1.24)],
        [(1.0, "Spinner/Hub"), (1.6, "Tray")],
        detector=kit.fail_detector(4, kind="FailDetector_seesaw_9", extra={
            "center": [-2.2, -4.4], "radio": 2.0, "checkManInScreen": True}))


S9_HUB = (2.85, 1.08)
S9_SW = (2.2, 2.45)

@level(10)
def l10():
    ferry = mover("Ferry", (0.6, -0.3), (2.4, -0.3), 0.8, width=1.4)
    ferry[1]["children"] = [portal("Violet", "violet", 0, -0.36, 90, "sprites/Bridge/Green", (0, -1.9))]
    bridge = plank("Bridge", -2.3, -1.3, length=1.8)
    bridge["children"] = [portal("Green", "green", 0, 0.36, -90, "sprites/Ferry/Violet", (0, 0.7))]
    return scene(
        ["seesaw_10 (finale): everything at once: the spinner frees the beam, the spring kicks it, the seesaw",
         "throws him into the green portal, he drops out of the violet one on its ferry onto the trapdoor, which",
         "tips him into the pool. Solution: tap the spinner's hub, then the spring's pin. The yellow bridge under",
         "the green portal is the red herring: without it the portal is gone and he lands on the dry floor."],
        10,
        [bridge,
         {"template": "Templates/Mechanisms/Spinner", "name": "Spinner", "position": [-2.5, 2.16]},
         {"template": "Templates/Mechanisms/Spring", "name": "Spring", "position": [2.0, 1.48],
          "overrides": {"Plate": {"components": {"Rigidbody2D": {"mass": 2},
                                                 "SpringJoint2D": {"frequency": 4, "dampingRatio": 0.1}}}}},
         seesaw("Seesaw", 0.2, 2.2, length=4.4, lower=-30, upper=30, lips="R",
                beam_extra={"CatapultSound": {"soundSpeed": 5}}),
         ground("Deck", 1.4, 0.82, 4.2, 1.0),
         ledge("Guide", 3.06, 2.15, 0.16, 1.7),
         ledge("GuideL", 1.24, 1.96, 0.12, 0.64),
         *ferry,
         {"template": "Templates/Mechanisms/Flap", "name": "Trapdoor", "position": [0.1, -3.0],
          "components": {"Telegraphed": {"how": "swings open and shut on a beat from 1 s"}}},
         ground("FloorLeft", -2.3, -4.9, 2.2, 1.4),
         ledge("LeftWall", -3.55, -0.8, 0.3, 5.0),
         ledge("Divider", -1.05, -3.4, 0.3, 2.4),
         ledge("RightWall", 3.55, -2.6, 0.3, 3.4),
         *pool(1.5, 3.8),
         man(1.7, 2.64)],
        [(1.0, "Spinner/Hub"), (1.6, "Spring/Pin")])


def main(argv):
    wanted = [int(a) for a in argv] or sorted(LEVELS)
    for n in wanted:
        text, doc, steps = LEVELS[n]()
        name = f"seesaw_{n}"
        kit.write(os.path.join(kit.SCENES, name + ".json"), text)
        kit.write(os.path.join(kit.hints_dir("seesaw"), name + ".json"), kit.hint_text(doc, steps, name))
        print(f"wrote assets/Scenes/{name}.json and its hint")


if __name__ == "__main__":
    main(sys.argv[1:])
