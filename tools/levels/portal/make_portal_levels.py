#!/usr/bin/env python3
"""Writes the levels of the "portal" section: assets/Scenes/portal_<n>.json and their hint
files assets/Hints/Release/portal/portal_<n>.json.

Each level below is a function returning (aha and solution text, time bands, parts under
"sprites", extra root objects, hint taps). The output is deterministic: run it again after an
edit and commit the files it writes.

    python3 tools/levels/portal/make_portal_levels.py
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import kit  # noqa: E402


# Pieces: the kit's, and this world's own -----------------------------------------------

ledge, wood, tap_plank, tap_block, pin, rock, glass, man, water = (
    kit.ledge, kit.wood, kit.tap_plank, kit.tap_block, kit.pin, kit.rock, kit.glass,
    kit.man, kit.water)


def ground(name, x, y, w, h, order=0):
    return kit.ground(name, x, y, w, h, order)


def thorns(name, x, floor_top, w):
    """A strip of spikes lying on a floor whose top is at `floor_top`."""
    return kit.thorns(name, x, round(floor_top + 0.25, 3), w)


# Which way a mouth faces: its rotation, and the offset that puts what leaves it outside it.
MOUTH = {"up": (-90, [0, 0.7]), "down": (90, [0, -0.7]), "left": (0, [-0.6, 0]),
         "right": (180, [0.6, 0])}


def portals(name, green, violet):
    """A pair of portals: `green` and `violet` are (x, y, facing), facing "up", "down", "left"
    or "right". Whatever falls into one mouth comes out of the other."""
    over = {}
    for part, (x, y, facing) in (("Green", green), ("Violet", violet)):
        rot, off = MOUTH[facing]
        over[part] = {"position": [x, y], "rotation": rot, "components": {"Portal": {"offset": off}}}
    return {"template": "Templates/Mechanisms/PortalPair", "name": name, "position": [0, 0],
            "overrides": over}


def glue(name, x, y, trigger=None, force=None, on_static=None):
    """A pink glue pad: fixed for good, or until its `trigger` part is tapped away."""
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
    return o


def slick(o):
    """No friction on the part's shape: what lands on it slides off."""
    o["components"]["BoxCollider2D"]["sharedMaterial"] = {"friction": 0, "bounciness": 0}
    return o


def crate(name, x, y, triggers=None):
    """A wooden crate fixed until a "trigger_dynamic" part (or one of `triggers`) enters the
    strip above it; then it falls."""
    o = {"template": "Templates/Mechanisms/FallingBlock", "name": name, "position": [x, y]}
    if triggers:
        o["components"] = {"SetDynamic": {"trigger": ["sprites/" + t for t in triggers]}}
    return o


def tiles(name, x, y, w=1.6, h=0.8):
    """A tappable block laid of tiles (TileContent fills the yellow frame)."""
    return {"template": "Templates/Mechanisms/FallTiles", "name": name, "position": [x, y],
            "components": {"SpriteRenderer": {"size": [w, h]}, "BoxCollider2D": {"size": [w, h]},
                           "BoxCollider2D#2": {"isTrigger": True, "size": [max(w, 0.96), max(h, 0.96)]}}}


def pool(x, width, surface=-3.0, floor=-6.2):
    """The pool's floor and its water."""
    return [ground("PoolFloor", x, floor, width, 1, -1), water(x, surface, width)]


# Levels ---------------------------------------------------------------------------------

def portal_1():
    about = ["Teach: what falls into the green portal comes out of the violet one; tap the",
             "block and he drops through them, over the wall and into the pool. Solution: tap",
             "the block."]
    parts = [
        ground("GroundLeft", -2.1, -4.4, 2.5, 4.0),
        ground("Wall", -0.45, -1.6, 0.8, 9.6),
        ground("WallRight", 3.35, -4.4, 0.5, 4.0),
        tap_block("Block", -2.1, 0.6),
        portals("Portals", (-2.1, -2.05, "up"), (1.6, 2.6, "down")),
        man(-2.1, 1.1),
    ] + pool(1.6, 3.0, surface=-2.6)
    return about, (8, 8, 8), parts, [kit.guide_hand(-2.1, 0.6, rise=1.2)], [(1.2, "Block")]


def ramp(name, x0, y0, x1, y1, h=0.4):
    """A slick stone ramp from (x0, y0) to (x1, y1)."""
    import math
    length = math.hypot(x1 - x0, y1 - y0)
    rot = round(math.degrees(math.atan2(y1 - y0, x1 - x0)), 2)
    return slick(ledge(name, round((x0 + x1) / 2, 3), round((y0 + y1) / 2, 3), round(length, 3), h, rot=rot))


def portal_2():
    about = ["Repeat: he slides down into the green portal in the wall and drops out of the",
             "violet one over the pool, behind him. Solution: tap the plank under him."]
    parts = [
        ground("WallLeft", -3.35, -1.0, 0.5, 10.0),
        tap_plank("Plank", 0.45, 2.0, 1.8),
        ramp("Ramp", -0.2, 0.6, 2.6, -0.9),
        ground("Wall", 3.1, -2.0, 1.0, 8.0),
        ground("Ground", 1.0, -4.6, 3.2, 3.6),
        portals("Portals", (2.45, -0.95, "left"), (-1.2, 1.3, "down")),
        man(0.45, 2.2),
    ] + pool(-1.85, 2.5, surface=-3.2)
    return about, (8, 8, 8), parts, [], [(1.2, "Plank")]


def portal_3():
    about = ["Consequence: rocks go through portals too, and keep their speed; alone he slides",
             "off the sloping glass onto the spikes, so send the steel ball through first to",
             "smash it, then drop him onto the yellow slide, his way down to the pool. Solution:",
             "the ball's pin, then, once the glass is gone, the plank under him (the slide",
             "tapped away drops him onto the dry floor)."]
    parts = [
        ramp("Ramp", 3.1, 2.85, 0.9, 1.95, h=0.3),
        pin("PinBall", 2.35, 2.72),
        rock("Ball", 2.75, 3.2, mass=45),
        tap_plank("Floor", -1.0, 0.9, 1.8),
        slick(glass("Pane", 0.75, -0.85, 4.4, 0.4, broken=36, rot=12)),
        ground("WallLeft", -3.35, -2.0, 0.5, 8.8),
        ledge("PitPost", -1.6, -2.75, 0.3, 1.4),
        ledge("PitFloor", -2.35, -3.3, 1.5, 0.3),
        thorns("Spikes", -2.35, -3.15, 1.4),
        tap_plank("Slide", 0.2, -2.8, 3.1, rot=-13, slick=True),
        ground("Floor", -0.35, -5.4, 3.6, 2.0),
        ledge("Rim", 1.35, -3.95, 0.3, 0.9),
        ground("WallRight", 3.35, -3.0, 0.5, 6.8),
        portals("Portals", (0.55, 2.45, "right"), (1.2, 1.0, "down")),
        man(-1.0, 1.1),
    ] + pool(2.4, 1.9, surface=-4.2)
    parts[-3 - 3]["name"] = "DryFloor"
    return about, (10, 10, 10), parts, [], [(1.0, "PinBall"), (4.0, "Floor")]


def portal_4():
    about = ["Develop: he leaves the violet mouth as fast as he fell into the green one, the way",
             "it faces; from the lower plank he falls too short a way, comes out slowly and the",
             "glue pad under the mouth grabs him. Open the yellow door in front of the violet",
             "mouth and take the lower plank away, then drop him from the top: he shoots past",
             "the glue, and the yellow board stops him over the pool. Solution: the door, the",
             "lower plank, the upper one (the door left shut stops him at the mouth, over the",
             "glue; without the board he flies over the pool into the spikes)."]
    parts = [
        ground("WallLeft", -3.35, -1.0, 0.5, 10.8),
        tap_plank("Upper", -1.6, 2.7, 1.6),
        tap_plank("Lower", -1.6, -0.4, 1.6),
        tiles("Door", -0.5, -2.4, w=0.5, h=1.7),
        glue("Catch", -1.0, -3.95, force=250),
        ledge("Stand", -1.0, -4.35, 0.3, 0.45),
        ground("FloorLeft", -1.4, -5.6, 3.4, 2.0),
        thorns("Spikes", -0.9, -4.6, 2.3),
        tap_plank("Board", 1.6, -2.9, 2.2, rot=90),
        ledge("PoolWall", 1.6, -5.25, 0.2, 2.3),
        ground("FloorRight", 2.4, -6.1, 1.4, 1.0),
        thorns("SpikesFar", 2.4, -5.6, 1.35),
        ground("WallRight", 3.35, -1.0, 0.5, 10.8),
        portals("Portals", (-1.6, -0.65, "up"), (-2.95, -2.4, "right")),
        man(-1.6, 2.9),
    ] + pool(0.9, 1.2, surface=-4.4)
    return about, (10, 10, 10), parts, [], [(1.0, "Door"), (2.0, "Lower"), (3.0, "Upper")]


LEVELS = [portal_1, portal_2, portal_3, portal_4]
DETECTORS = {}


def main():
    kit.write_world("portal", LEVELS, DETECTORS, sys.argv[1:])


if __name__ == "__main__":
    main()
