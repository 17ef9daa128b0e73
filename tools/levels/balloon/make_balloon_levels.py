#!/usr/bin/env python3
"""Writes the ten levels of the "balloon" section: assets/Scenes/balloon_<n>.json and their
hint files assets/Hints/Release/balloon/balloon_<n>.json.

The world's mechanism is the balloon: yellow ones the player pops, generators that tie a
balloon to whatever drops into them, and the bow, whose arrows pop balloons out of a finger's
way and press switches. A bow level's hint step is a drag on the bow (press, release, in
world units), which the hand shows and the verifier plays.

Each level below is a function returning (aha and solution text, time bands, parts under
"sprites", extra root objects, hint steps, fail detector taps or None). The output is
deterministic: run it again after an edit and commit the files it writes.

    python3 tools/levels/balloon/make_balloon_levels.py
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import kit  # noqa: E402

ledge, wood, tap_plank, tap_block, rock, thorns, man, water, ground = (
    kit.ledge, kit.wood, kit.tap_plank, kit.tap_block, kit.rock, kit.thorns, kit.man,
    kit.water, kit.ground)

SECTION = "balloon"
TORSO = "sprites/Man/Torso"


# Pieces: this world's own ---------------------------------------------------------------

def balloon(name, x, y, holds=TORSO, tie=None, plain=None, behind=False):
    """A balloon at (x, y) tied to the body at path `holds`; the knot is 1.5 below its middle,
    or at `tie` ([dx, dy] from its middle). Yellow and tappable, or `plain` ("pink", "green",
    "blue"): one that only thorns pop. `behind` draws its string behind the man and the
    ledges, so that a string running past them does not cross them."""
    tpl = "Templates/Mechanisms/Balloon" if plain is None else "Templates/Mechanisms/BalloonPlain"
    c = {"HingeJoint2D": {"connectedBody": holds}, "Linescript": {"ConnectedObj": holds}}
    if tie is not None:
        c["HingeJoint2D"]["anchor"] = list(tie)
    if plain is not None:
        c["SpriteRenderer"] = {"sprite": "Mechanisms/Balloon/balloon_" + plain}
    if behind:
        c["LineLayer"] = {"sortingOrder": -3}
    return {"template": tpl, "name": name, "position": [x, y], "components": c}


def generator(name, x, y):
    """Where a balloon is tied to the first body (or the man) that drops in."""
    return {"template": "Templates/Mechanisms/BalloonGenerator", "name": name, "position": [x, y]}


def hanging(x, y_balloon):
    """The man's feet for a balloon at height y_balloon tied to his torso 1.5 below it."""
    return man(x, round(y_balloon - 1.5 - 0.78, 3))


def bow(x, y, rot):
    return {"template": "Templates/Mechanisms/Bow", "name": "Bow", "position": [x, y],
            "rotation": rot}


FILL_BAR = {"template": "Templates/Mechanisms/BowFillBar"}


# Levels ---------------------------------------------------------------------------------

def balloon_1():
    about = ["Teach: the yellow balloon holds him up under the ledge; pop it and he drops into",
             "the pool. Solution: tap the balloon."]
    parts = [
        ledge("Ceiling", 0, 3.6, 2.6, 0.5),
        ground("GroundLeft", -2.4, -4.2, 2.4, 4.4),
        ground("GroundRight", 2.4, -4.2, 2.4, 4.4),
        ground("PoolFloor", 0, -6.2, 2.4, 1, order=-1),
        balloon("Balloon", 0.1, 2.87, tie=[-0.1, -1.5]),
        hanging(0, 2.87),
        water(0, -2.6, 2.4),
    ]
    extra = [kit.guide_hand(0, 2.87)]
    return about, (8, 8, 8), parts, extra, [(1.2, "Balloon")], None


def balloon_2():
    about = ["Repeat: two balloons hold him, and either one alone still lifts him: pop both.",
             "Solution: tap one balloon, then the other."]
    parts = [
        ledge("Ceiling", 1.0, 3.6, 3.2, 0.5),
        ground("GroundLeft", -1.6, -3.6, 4.0, 5.6),
        ground("WallRight", 3.4, -3.6, 0.4, 5.6),
        ground("PoolFloor", 1.8, -6.2, 2.8, 1, order=-1),
        balloon("BalloonLeft", 1.2, 2.87, tie=[0.6, -1.5]),
        balloon("BalloonRight", 2.4, 2.87, tie=[-0.6, -1.5]),
        hanging(1.8, 2.87),
        water(1.8, -2.0, 2.8),
    ]
    return about, (8, 8, 8), parts, [], [(1.2, "BalloonLeft"), (2.2, "BalloonRight")], None


def knots(board, *xs):
    """Empty children of a board at local x along its top, where strings are drawn to."""
    board["children"] = [{"name": "Knot%d" % i, "position": [x, 0.15]} for i, x in enumerate(xs)]
    return board


def slick(o):
    """A ledge a balloon slides along instead of sticking to."""
    o["components"]["BoxCollider2D"]["sharedMaterial"] = {"friction": 0, "bounciness": 0}
    return o


def balloon_3():
    about = ["Consequence: his balloon lifts him once the yellow plank over it goes, and the",
             "sloping roof carries him over the thorns, over the pool and on; pop it while he is",
             "over the water. Solution: tap the plank, then the balloon over the pool. Popped",
             "early or late he drops onto thorns; left alone he ends stuck at the top."]
    y_b = -0.3
    parts = [
        slick(ledge("Roof", 0, 2.45, 7.6, 0.4, rot=15)),
        ledge("RoofStop", 3.45, 3.5, 0.3, 1.6),
        tap_plank("Lid", -2.35, 0.38, 1.8),
        ledge("LidRest", -3.45, 0.38, 0.3, 0.6),
        ground("FloorLeft", -1.9, -5.7, 3.4, 1.4),
        thorns("ThornsLeft", -1.9, -4.75, 3.4),
        ground("PoolWallLeft", -0.05, -5.2, 0.3, 2.4),
        ground("PoolFloor", 0.95, -6.2, 1.7, 1, order=-1),
        ground("PoolWallRight", 1.95, -5.2, 0.3, 2.4),
        ground("FloorRight", 2.75, -5.7, 1.3, 1.4),
        thorns("ThornsRight", 2.75, -4.75, 1.3),
        balloon("Balloon", -2.25, y_b, tie=[-0.1, -1.5]),
        hanging(-2.35, y_b),
        water(0.95, -4.3, 1.7),
    ]
    return about, (8, 8, 8), parts, [], [(1.2, "Lid"), (5.0, "Balloon")], 2


LEVELS = [balloon_1, balloon_2, balloon_3]


def main():
    for f in LEVELS:
        name = f.__name__
        about, bands, parts, extra, steps, detector = f()
        fd = []
        if detector is not None:
            fd = kit.fail_detector(detector, delay=1, extra={"checkManInScreen": False})
        doc = kit.scene(bands, parts, before_hud=extra, after_dialogs=fd)
        kit.write(os.path.join(kit.SCENES, name + ".json"),
                  kit.comment(about) + kit.dump_indented(doc))
        kit.write(os.path.join(kit.hints_dir(SECTION), name + ".json"),
                  kit.hint_text(doc, steps, name))


if __name__ == "__main__":
    main()
