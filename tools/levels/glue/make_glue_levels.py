#!/usr/bin/env python3
"""Writes the ten levels of the "glue" section (glue, glass and weights):
assets/Scenes/glue_<n>.json and their hint files assets/Hints/Release/glue/glue_<n>.json.

Each level below is a function returning (aha and solution text, time bands, parts under
"sprites", extra root objects, hint taps). The output is deterministic: run it again after an
edit and commit the files it writes.

    python3 tools/levels/glue/make_glue_levels.py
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


def glue(name, x, y, trigger=None, rot=None, force=None, on_static=None):
    """A pink glue pad: fixed for good, or until its `trigger` part is tapped away; it pulls
    what moves near it (`force`) and sticks to fixed things it lands on (`on_static`)."""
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


def weight(name, x, y, w=1.4, mass=8, tag=None):
    """A loose steel plate (tagged "metal", or `tag`): a heavy weight that breaks glass."""
    o = {"template": "Templates/Mechanisms/MetalPlate", "name": name, "position": [x, y],
         "components": {"SpriteRenderer": {"size": [w, 0.4]}, "BoxCollider2D": {"size": [w, 0.4]},
                        "Rigidbody2D": {"mass": mass, "angularDrag": 0.5}}}
    if tag:
        o["tag"] = tag
    return o


def plate(name, x, y, w=2.0, rot=None):
    """A fixed steel plate (tagged "metal")."""
    o = {"template": "Templates/Mechanisms/MetalPlate", "name": name, "position": [x, y],
         "components": {"SpriteRenderer": {"size": [w, 0.4]}, "BoxCollider2D": {"size": [w, 0.4]}}}
    if rot is not None:
        o["rotation"] = rot
    return o


def crate(name, x, y, triggers=None, wide=1):
    """A wooden crate fixed until a "trigger_dynamic" part (or one of `triggers`) enters the
    strip above it; then it falls. `wide` stretches it sideways."""
    o = {"template": "Templates/Mechanisms/FallingBlock", "name": name, "position": [x, y]}
    if triggers:
        o["components"] = {"SetDynamic": {"trigger": ["sprites/" + t for t in triggers]}}
    if wide != 1:
        o["scale"] = [wide, 1]
    return o


def tiles(name, x, y, w=1.6, h=0.8, rot=0):
    """A tappable block laid of tiles (TileContent fills the yellow frame)."""
    o = {"template": "Templates/Mechanisms/FallTiles", "name": name, "position": [x, y],
         "components": {"SpriteRenderer": {"size": [w, h]}, "BoxCollider2D": {"size": [w, h]},
                        "BoxCollider2D#2": {"isTrigger": True, "size": [w, max(h, 0.96)]}}}
    if rot:
        o["rotation"] = rot
    return o


def spawner(name, x, y):
    """A chute that pours rocks: three at a time, again and again (seen from the start)."""
    o = {"template": "Templates/Mechanisms/RockSpawner", "name": name, "position": [x, y]}
    return kit.telegraphed(o, "seen pouring from the start")


def crumbling(name, x, y, w, rot, time):
    """A fixed plank that crumbles away on its own `time` seconds into the level."""
    o = wood(name, x, y, w, 0.4, rot=rot, extra={"DestroyOnTime": {"time": time}})
    o["components"]["SpriteRenderer"]["color"] = "#E8C9A8"
    o["children"] = [{"name": "Cracks", "position": [dx, 0], "components": {"SpriteRenderer": {
        "sprite": "Mechanisms/Glass/cracks", "size": [round(min(0.9, w / 2.4), 2), 0.3],
        "color": "#6B4A2EB0", "sortingLayer": "Level", "sortingOrder": 1}}} for dx in (-w / 3, w / 3)]
    return kit.telegraphed(o, "cracks")


def pool(x, width, surface=-3.0, floor=-6.2):
    """The pool's floor and its water."""
    return [ground("PoolFloor", x, floor, width, 1, -1), water(x, surface, width)]


# Levels ---------------------------------------------------------------------------------

def hanging(x, top, pin_name, pad_name="Pad", roof=None, force=60):
    """A roof, a pin under it and a glue pad under the pin: what hangs from the pad falls with
    it once the pin is tapped away. `top` is the roof's underside."""
    out = []
    if roof:
        out.append(ledge(roof, x, round(top + 0.2, 3), 1.4, 0.4))
    out.append(pin(pin_name, x, round(top - 0.74, 3)))
    out.append(glue(pad_name, x, round(top - 1.65, 3), trigger=pin_name, force=force, on_static=0))
    return out


def glue_1():
    about = ["Teach: the pink glue pad holds him under the roof; pull its pin and the pad",
             "falls with him into the water. Solution: tap the pin."]
    parts = hanging(0, 3.4, "Pin", roof="Roof") + [
        ground("GroundLeft", -2.35, -3.7, 2.5, 5.4),
        ground("GroundRight", 2.35, -3.7, 2.5, 5.4),
        man(0, -0.1),
    ] + pool(0, 2.2)
    return about, (8, 8, 8), parts, [kit.guide_hand(0, 2.66, rise=1.2)], [(1.2, "Pin")]


def glue_2():
    about = ["Repeat: the yellow tiles hold the glue pad to the wall; tap them and he drops",
             "onto the slide, which carries him to the pool. Solution: tap the tiles."]
    parts = [
        ground("WallLeft", -3.35, -1.5, 0.5, 10.0),
        ledge("Arm", -2.55, 3.1, 1.3, 0.4),
        tiles("Tiles", -2.2, 2.5, w=1.2, h=0.8),
        glue("Pad", -2.2, 1.93, trigger="Tiles", force=60, on_static=0),
        ledge("Slide", -0.6, -2.0, 5.0, 0.4, rot=-24),
        ground("Ground", -1.3, -5.2, 4.6, 1.6),
        ground("WallRight", 3.35, -4.4, 0.5, 4.0),
        man(-2.2, 0.2),
    ] + pool(2.0, 2.2, surface=-4.3)
    return about, (8, 8, 8), parts, [], [(1.2, "Tiles")]


def slick(o):
    """No friction on the part's shape: he slides off it."""
    o["components"]["BoxCollider2D"]["sharedMaterial"] = {"friction": 0, "bounciness": 0}
    return o


def ramp(name, x0, y0, x1, y1, h=0.3):
    """A slick stone ramp from (x0, y0) to (x1, y1)."""
    import math
    length = math.hypot(x1 - x0, y1 - y0)
    rot = round(math.degrees(math.atan2(y1 - y0, x1 - x0)), 2)
    return slick(ledge(name, round((x0 + x1) / 2, 3), round((y0 + y1) / 2, 3), round(length, 3), h, rot=rot))


def glue_3():
    about = ["Consequence: alone he slides off the sloping glass onto the spikes; let the steel",
             "ball roll down and smash it first, then drop him through it onto the yellow slide,",
             "his way down to the pool. Solution: the ball's pin, then, once the glass is gone,",
             "his (the slide tapped away drops him onto the dry floor)."]
    ball = rock("Ball", 2.75, 3.2, mass=45)
    parts = hanging(-1.0, 3.8, "PinMan", "PadMan", roof="RoofLeft") + [
        ramp("Ramp", 3.1, 2.85, 1.3, 1.85),
        pin("PinBall", 2.35, 2.72),
        ledge("Stop", 0.45, 1.75, 0.25, 1.6),
        ball,
        slick(glass("Pane", 0.75, -0.75, 4.4, 0.4, broken=36, rot=12)),
        ground("WallLeft", -3.35, -2.0, 0.5, 8.8),
        ledge("PitPost", -1.6, -2.75, 0.3, 1.4),
        ledge("PitFloor", -2.35, -3.3, 1.5, 0.3),
        thorns("Spikes", -2.35, -3.15, 1.4),
        tap_plank("Slide", 0.2, -2.8, 3.1, rot=-13, slick=True),
        ground("Floor", -0.35, -5.4, 3.6, 2.0),
        ledge("Rim", 1.35, -3.95, 0.3, 0.9),
        ground("WallRight", 3.35, -3.0, 0.5, 6.8),
        man(-1.0, 0.3),
    ] + pool(2.4, 1.9, surface=-4.2)
    return about, (10, 10, 10), parts, [], [(1.0, "PinBall"), (4.0, "PinMan")]


def glue_4():
    about = ["Develop: the crate falls only when the steel ball lands on the strip above it,",
             "never under him; alone he slides over the crate into the spikes. Let the ball",
             "roll down onto it first, then drop him down the slide into the open shaft.",
             "Solution: the ball's pin, then, once the crate has gone, his (the yellow ramp and",
             "slide are their ways down: the ramp tapped away drops the ball into the spikes,",
             "the slide drops him onto the dry floor)."]
    ball = rock("Ball", 2.8, 2.95, mass=10)
    ball["tag"] = "trigger_dynamic"
    parts = hanging(-2.1, 3.8, "PinMan", "PadMan", roof="Roof") + [
        ramp("RampTop", 3.1, 2.6, 2.25, 2.4),
        tap_plank("Ramp", 1.6, 1.9, 1.55, rot=28.5, slick=True),
        pin("PinBall", 2.35, 2.72),
        ledge("Stop", 0.0, 1.6, 0.25, 1.6),
        ball,
        ground("WallLeft", -3.35, -2.0, 0.5, 8.8),
        tap_plank("Slide", -1.75, -1.0, 2.9, rot=-17, slick=True),
        dict(crate("Crate", 0.5, -1.85, wide=2), rotation=-15),
        ground("DryFloor", -1.8, -5.0, 2.6, 2.8),
        ground("ShaftWall", 1.65, -4.15, 0.3, 4.5),
        ground("Pit", 2.45, -4.4, 1.3, 0.6),
        thorns("Spikes", 2.45, -4.1, 1.3),
        ground("WallRight", 3.35, -1.0, 0.5, 10.8),
        man(-2.1, 0.3),
    ] + pool(0.5, 2.0, surface=-4.2)
    return about, (10, 10, 10), parts, [], [(1.0, "PinBall"), (3.6, "PinMan")]


LEVELS = [glue_1, glue_2, glue_3, glue_4]
DETECTORS = {}


def main():
    kit.write_world("glue", LEVELS, DETECTORS, sys.argv[1:])


if __name__ == "__main__":
    main()
