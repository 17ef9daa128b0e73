#!/usr/bin/env python3
"""Writes the levels of the "rope" section: assets/Scenes/rope_<n>.json and their hint files
assets/Hints/Release/rope/rope_<n>.json.

Each level below is a function returning (aha and solution text, time bands, parts under
"sprites", extra root objects, hint taps). The output is deterministic: run it again after an
edit and commit the files it writes. He hangs by his chest ("sprites/Man/Torso") from yellow
ropes; a cut rope lets him fall, or swing on the ropes that still hold him.

    python3 tools/levels/rope/make_rope_levels.py
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import kit  # noqa: E402

ledge, wood, tap_plank, tap_block, pin, rock, glass, man, water = (
    kit.ledge, kit.wood, kit.tap_plank, kit.tap_block, kit.pin, kit.rock, kit.glass, kit.man,
    kit.water)

CHEST = "sprites/Man/Torso"
CHEST_DY = 0.75  # his chest above his feet


def ground(name, x, y, w, h, order=0):
    return kit.ground(name, x, y, w, h, order)


def thorns(name, x, floor_top, w):
    """A strip of spikes lying on a floor whose top is at `floor_top`."""
    return kit.thorns(name, x, round(floor_top + 0.25, 3), w)


def slide(name, x, y, w, rot):
    """A slick stone slide: he never stops on it."""
    o = ledge(name, x, y, w, 0.3, rot=rot)
    o["components"]["BoxCollider2D"]["sharedMaterial"] = {"friction": 0, "bounciness": 0}
    return o


def pool(x, w, surface, floor=-6.2):
    return [ground("PoolFloor", x, floor, w, 1, -1), water(x, surface, w)]


def hanging(feet, hooks):
    """He hangs with his feet at `feet`, by one rope from each hook (name, x, y) to his chest."""
    fx, fy = feet
    cx, cy = fx, fy + CHEST_DY
    out = [man(fx, fy)]
    for name, hx, hy in hooks:
        out.append(kit.rope(name, hx, hy, holds=CHEST,
                            nodes=[[0, 0], [round(cx - hx, 3), round(cy - hy, 3)]]))
    return out


def link_at(hx, hy, feet, k):
    """Where link k of a rope from (hx, hy) to his chest lies (for the guide hand)."""
    cx, cy = feet[0], feet[1] + CHEST_DY
    n = kit.rope_links([[0, 0], [cx - hx, cy - hy]])
    t = (k + 0.5) / n
    return round(hx + (cx - hx) * t, 3), round(hy + (cy - hy) * t, 3)


# Levels ---------------------------------------------------------------------------------

def rope_1():
    about = ["Teach: he hangs by a yellow rope over the pool; cut it and he drops in.",
             "Solution: tap the rope."]
    feet = (0.0, -0.6)
    parts = [
        ground("GroundLeft", -2.45, -3.7, 2.1, 5.4),
        ground("GroundRight", 2.45, -3.7, 2.1, 5.4),
        ledge("Beam", 0, 3.2, 2.0, 0.4),
        *hanging(feet, [("Rope", 0, 3.0)]),
        *pool(0, 2.8, -2.4),
    ]
    extra = [kit.guide_hand(*link_at(0, 3.0, feet, 3))]
    return about, (8, 8, 8), parts, extra, [(1.2, "Rope/Segment3")]


def rope_2():
    about = ["Repeat: cut his rope and he drops onto the slide, which carries him down into the",
             "pool. Solution: tap the rope."]
    feet = (1.6, 0.6)
    parts = [
        ground("WallLeft", -3.35, -3.4, 0.5, 6.0),
        ledge("Beam", 1.6, 4.0, 2.0, 0.4),
        *hanging(feet, [("Rope", 1.6, 3.8)]),
        slide("Slide", 0.9, -1.2, 4.6, 28),
        ground("Hill", 2.6, -4.3, 2.2, 4.2),
        *pool(-1.6, 3.0, -3.2),
    ]
    return about, (8, 8, 8), parts, [], [(1.2, "Rope/Segment3")]


def rope_3():
    about = ["Consequence: the rope left holding him is the one he swings on, and let go of him",
             "while he swings towards the pool. Solution: cut the right rope and the one above",
             "him, then the left one as he swings up to the left. Left rope first, he swings over",
             "the spikes; let go of him late or early and he drops onto them."]
    feet = (0.7, -0.2)
    parts = [
        ground("WallLeft", -3.35, -3.4, 0.5, 6.0),
        *hanging(feet, [("RopeLeft", -0.5, 3.5), ("RopeUp", 0.7, 3.6), ("RopeRight", 2.6, 3.1)]),
        ground("Floor", 1.2, -4.7, 4.8, 1.4),
        thorns("Spikes", 1.2, -4.0, 4.6),
        ledge("PoolWall", -1.35, -2.6, 0.3, 3.6),
        *pool(-2.3, 1.6, -3.6),
    ]
    return about, (8, 8, 8), parts, [], [(1.0, "RopeRight/Segment3"), (1.6, "RopeUp/Segment3"), (3.0, "RopeLeft/Segment3")]


def rope_4():
    about = ["Develop: what hangs in the way of his swing stops it; cut it down first. Solution:",
             "cut the board's rope, then his left rope, then the right one as he swings up to",
             "the right over the wall. With the board still there he swings into it and drops",
             "onto the spikes."]
    feet = (-0.9, -0.3)
    parts = [
        ground("WallLeft", -3.35, -3.4, 0.5, 6.0),
        *hanging(feet, [("RopeLeft", -2.9, 3.0), ("RopeRight", 0.5, 3.5)]),
        ground("Floor", -1.15, -4.7, 4.4, 1.4),
        thorns("Spikes", -1.15, -4.0, 4.2),
        ledge("PoolWall", 1.2, -2.6, 0.3, 3.6),
        ledge("Arm", 1.75, 1.95, 1.7, 0.3),
        # Damped, so that it hangs still under its hook while he reads the level.
        wood("Board", 1.1, -0.25, 0.3, 1.8, extra={"Rigidbody2D": {"mass": 2, "angularDrag": 20}}),
        kit.rope("BoardRope", 1.1, 1.75, holds="sprites/Board", nodes=[[0, 0], [0, -1.1]]),
        *pool(2.25, 1.8, -3.6),
        ground("WallRight", 3.35, -3.75, 0.5, 5.1),
    ]
    return about, (9, 9, 9), parts, [], [(1.0, "BoardRope/Segment1"), (1.8, "RopeLeft/Segment3"),
                                         (3.0, "RopeRight/Segment3")]


def rope_5():
    about = ["Develop: no hurry; he swings under the rope left holding him and comes to hang",
             "below its hook. Solution: cut the middle and the right rope, wait until he swings",
             "over the pool, then cut the left one. Keep another rope for last and he swings over",
             "the spikes; the boulder's rope is a wrong cut that crushes him."]
    feet = (0.5, 0.0)
    parts = [
        ground("WallLeft", -3.35, -3.4, 0.5, 6.0),
        *hanging(feet, [("RopeLeft", -2.0, 3.2), ("RopeUp", 1.3, 3.6), ("RopeRight", 2.8, 2.8)]),
        # Over his head: a rope that holds only trouble.
        rock("Boulder", 0.2, 3.55, mass=16),
        kit.rope("BoulderRope", 0.2, 4.7, holds="sprites/Boulder", nodes=[[0, 0], [0, -0.9]]),
        ground("Floor", 1.3, -4.7, 4.6, 1.4),
        thorns("Spikes", 1.3, -4.0, 4.4),
        ledge("PoolWall", -0.85, -2.9, 0.3, 3.0),
        *pool(-2.05, 2.1, -3.6),
    ]
    return about, (8, 8, 8), parts, [], [(1.0, "RopeUp/Segment3"), (1.6, "RopeRight/Segment3"),
                                         (3.0, "RopeLeft/Segment3")]


LEVELS = [rope_1, rope_2, rope_3, rope_4, rope_5]


def main():
    for f in LEVELS:
        name = f.__name__
        about, bands, parts, extra, taps = f()
        doc = kit.scene(bands, parts, before_hud=extra)
        kit.write(os.path.join(kit.SCENES, name + ".json"), kit.comment(about) + kit.dump_indented(doc))
        kit.write(os.path.join(kit.hints_dir("rope"), name + ".json"), kit.hint_text(doc, taps, name))


if __name__ == "__main__":
    main()
