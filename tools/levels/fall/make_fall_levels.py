#!/usr/bin/env python3
"""Writes the ten levels of the "fall" section: assets/Scenes/fall_<n>.json and their hint
files assets/Hints/Release/fall/fall_<n>.json.

Each level below is a function returning (aha and solution text, time bands, parts under
"sprites", extra root objects, hint taps). The output is deterministic: run it again after an
edit and commit the files it writes. A hint tap is (game seconds since the level loaded, the
part's path under "sprites"); the kit writes the index the replay reads next to the path.

    python3 tools/levels/fall/make_fall_levels.py
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import kit  # noqa: E402


# Pieces: the kit's, and this world's own -----------------------------------------------

ledge, wood, tap_plank, tap_block, pin, rock, glass, rope, man, water = (
    kit.ledge, kit.wood, kit.tap_plank, kit.tap_block, kit.pin, kit.rock, kit.glass, kit.rope,
    kit.man, kit.water)


def ground(name, x, y, w, h, order=0):
    """This world's grounds name their sorting order."""
    return kit.ground(name, x, y, w, h, order)


def thorns(name, x, floor_top, w):
    """A strip of spikes lying on a floor whose top is at `floor_top`."""
    return kit.thorns(name, x, round(floor_top + 0.25, 3), w)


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
    extra = [kit.guide_hand(0, -0.5)]  # on the block
    return about, (8, 8, 8), parts, extra, [(1.2, "Block")]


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
    return about, (8, 8, 8), parts, [], [(1.2, "Upper"), (2.8, "Lower")]


def fall_3():
    about = ["Consequence: the plank tips towards the support you take away, so take the one",
             "away from the pit; the stone peg catches the plank and the yellow chute under it is",
             "his long way to the pool. Solution: tap the left block; the plank tips onto the peg,",
             "he slides off onto the chute and down into the pool. The right block tips him into",
             "the right pit; the chute, tapped before he is off it, drops him into the left pit."]
    parts = [
        ground("WallLeft", -3.35, -2.4, 0.5, 8.0),
        ground("PitFloor", 0, -7.4, 6.7, 0.6),
        ground("PoolWallLeft", 0.75, -5.5, 0.3, 2.6),
        ground("PoolFloor", 1.35, -6.2, 0.9, 1, -1),
        ground("Divider", 1.95, -4.8, 0.3, 5.2),
        ledge("Roof", 1.3, -1.55, 1.6, 0.3, rot=-20),
        ground("WallRight", 3.35, -3.4, 0.5, 6.0),
        ledge("Peg", -1.1, -0.35, 1.0, 0.3),
        tap_block("SupportLeft", -0.7, 0.8),
        tap_block("SupportRight", 1.9, 0.8),
        wood("Board", 0.6, 1.5, 3.4, 0.4, mass=3),
        tap_plank("Chute", -1.05, -2.6, 4.3, rot=-33),
        man(0.6, 1.7),
        water(1.35, -4.3, 0.9),
    ]
    return about, (8, 8, 8), parts, [], [(1.2, "SupportLeft")]


def fall_4():
    about = ["Timing: he rides a yellow shuttle; drop it only while he is over the water, which",
             "lies at the far end of its track. Solution: wait, and tap the shuttle over the pool",
             "(a drop onto the ground lies still: the fail detector offers the restart; the rim at",
             "the pool's edge keeps him from tumbling in)."]
    shuttle = tap_plank("Shuttle", -2.2, 0.2, 1.4, extra={
        "Rigidbody2D": {"bodyType": "Kinematic"},
        "Move": {"pos": [[-2.2, 0.2], [2.2, 0.2]], "speed": 0.7, "isCircle": False},
        "Telegraphed": {"how": "seen moving from the start"}})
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
        ground("GroundLeft", -1.15, -3.9, 4.9, 5.0),
        ledge("Rim", 1.2, -1.05, 0.2, 0.7),
        ground("PoolFloor", 2.2, -6.2, 1.8, 1, -1),
        ground("WallRight", 3.35, -3.9, 0.5, 5.0),
        shuttle,
        man(-2.2, 0.4),
        water(2.2, -2.2, 1.8),
    ]
    return about, (9, 9, 9), parts, [], [(5.6, "Shuttle")]


def fall_5():
    about = ["Combine: a rock on a rope breaks the glass he stands on, but only from high up;",
             "clear the yellow shelf under it first. Solution: tap the shelf, then cut the rope",
             "(the other way round the rock lands on the shelf, then only cracks the glass).",
             "The two planks over his head each hold a boulder: either, tapped, drops it on him",
             "and crushes him."]
    parts = [
        ground("GroundLeft", -2.45, -3.7, 2.1, 5.4),
        ground("GroundRight", 2.45, -3.7, 2.1, 5.4),
        ground("PoolFloor", 0, -6.2, 2.8, 1, -1),
        glass("Pane", 0, -0.8, 3.3, 0.4, broken=40),
        tap_plank("Shelf", 1.0, -0.05, 1.6),
        rope("Rope", 1.0, 4.0, 1.3, holds="sprites/Rock"),
        rock("Rock", 1.0, 2.45, mass=8),
        # The red herrings: two yellow planks over his head, each holding a boulder that
        # crushes him.
        tap_plank("LidLow", -1.85, 2.2, 1.0),
        rock("BoulderLow", -1.6, 2.65, mass=14),
        tap_plank("LidHigh", -0.75, 3.3, 1.0),
        rock("BoulderHigh", -1.05, 3.75, mass=14),
        man(-1.15, -0.6),
        water(0, -2.2, 2.8),
    ]
    return about, (8, 8, 8), parts, [], [(1.0, "Shelf"), (2.0, "Rope/Segment1")]


def fall_6():
    about = ["Breather: the board is held still until a rock lands on it, then it tips towards",
             "that rock; the yellow chute under its left end is his long way to the pool: tap it",
             "and he drops down the shaft. Solution: pull the left pin; he slides off onto the chute",
             "and down into the pool. The right rock tips him down the right shaft (he lies still",
             "at its bottom: the fail detector offers the restart)."]
    board = wood("Board", 0.3, -0.6, 4.6, 0.4, extra={
        "Rigidbody2D": {"bodyType": "Static", "mass": 3, "angularDrag": 0.5},
        "HingeJoint2D": {"anchor": [0, 0], "useLimits": True, "lowerAngle": -38, "upperAngle": 38},
        "BoxCollider2D#2": {"isTrigger": True, "size": [4.6, 0.5], "offset": [0, 0.45]},
        "SetDynamic": {"rb": "sprites/Board", "trigger": ["sprites/RockLeft", "sprites/RockRight"]}})
    board["children"] = [{"name": "Axle", "components": {"SpriteRenderer": {
        "sprite": "Mechanisms/Spinner/axle", "sortingLayer": "Level", "sortingOrder": 3}}}]
    parts = [
        ground("WallLeft", -3.35, -5.0, 0.5, 9.0),
        ground("PoolWallLeft", -0.25, -7.5, 0.3, 5.6),
        ground("PoolFloor", 0.57, -6.2, 1.35, 1, -1),
        ground("Divider", 1.4, -6.2, 0.3, 6.8),
        ground("WallRight", 3.35, -5.5, 0.5, 9.0),
        ground("ShaftFloor", 0, -9.6, 6.7, 0.6),
        ledge("PivotPost", 0.3, -1.3, 0.3, 0.5),
        board,
        ledge("ShelfLeft", -2.3, 3.1, 0.9, 0.3),
        ledge("ShelfRight", 2.9, 3.1, 0.9, 0.3),
        pin("PinLeft", -1.45, 3.1, rot=90),
        pin("PinRight", 2.05, 3.1, rot=90),
        # Slick, so that the rock, which rolls off the board first, slides on into the pool
        # ahead of him instead of stopping at the chute's top.
        tap_plank("Chute", -1.6, -3.57, 3.5, rot=-33, slick=True),
        rock("RockLeft", -1.45, 3.7, mass=4),
        rock("RockRight", 2.05, 3.7, mass=4),
        man(0.4, -0.4),
        water(0.57, -4.8, 1.35),
    ]
    return about, (8, 8, 8), parts, [], [(1.0, "PinLeft")]


def ghost(name, x, y, w, rot, hidden):
    """A see-through plank that blinks out for `hidden` seconds at a time (its beat is kept
    by a TimeDismissAppearDriver among the level's extra objects)."""
    o = wood(name, x, y, w, 0.4, rot=rot, extra={"TimeDismissAppear": {"disAppearTime": hidden}})
    o["components"]["SpriteRenderer"]["color"] = "#BFE6FF90"
    return kit.telegraphed(o, "a pale ghost that blinks")


def beat(name, target, shown, first):
    return {"name": name, "components": {"TimeDismissAppearDriver": {
        "target": target, "shownTime": shown, "firstDelay": first}}}


def fall_7():
    about = ["Twist: the pale ramp under him blinks in and out; drop him while it is gone, or it",
             "slides him into the dry pit; the yellow chute below is his long way to the pool:",
             "tap it and he drops onto spikes. Solution: tap the block just as the ramp",
             "vanishes (at 2 s, then every 3.3 s); he lands on the chute and slides into the pool.",
             "Spikes line the dry ground and the pit: a wrong fall tears him apart."]
    parts = [
        ground("WallLeft", -3.35, -3.4, 0.5, 6.0),
        ground("PoolFloor", -2.25, -6.2, 2.1, 1, -1),
        ground("PoolWall", -1.05, -4.0, 0.3, 3.2),
        ground("DryFloor", 0.3, -4.6, 2.4, 1.2),
        thorns("DrySpikes", 0.3, -4.0, 2.2),
        ground("Divider", 1.75, -2.3, 0.3, 4.6),
        ground("PitFloor", 2.5, -5.0, 1.4, 0.8),
        thorns("PitSpikes", 2.5, -4.6, 1.2),
        # Tall, so that the ramp's slide ends against it in the pit, not over its top.
        ground("WallRight", 3.35, -1.7, 0.5, 9.4),
        ledge("BlockArm", -0.15, 2.4, 1.3, 0.3),
        tap_block("Block", 1.0, 2.4),
        ghost("Ramp", 1.48, 1.31, 2.37, -30, 1.1),
        tap_plank("Chute", 0.3, -0.9, 2.8, rot=28),
        man(1.0, 2.9),
        water(-2.2, -3.0, 2.1),
    ]
    extra = [beat("RampBeat", "sprites/Ramp", 2.2, 2.0)]
    return about, (8, 8, 8), parts, extra, [(2.05, "Block")]


def tiles(name, x, y, w=1.6, h=0.8, rot=0):
    """A tappable block laid of tiles (TileContent fills the yellow frame)."""
    o = {"template": "Templates/Mechanisms/FallTiles", "name": name, "position": [x, y],
         "components": {"SpriteRenderer": {"size": [w, h]}, "BoxCollider2D": {"size": [w, h]},
                        "BoxCollider2D#2": {"isTrigger": True, "size": [w, max(h, 0.96)]}}}
    if rot:
        o["rotation"] = rot
    return o


def crumbling(name, x, y, w, rot, time):
    """A fixed plank that crumbles away on its own `time` seconds into the level."""
    o = wood(name, x, y, w, 0.4, rot=rot, extra={"DestroyOnTime": {"time": time}})
    o["components"]["SpriteRenderer"]["color"] = "#E8C9A8"
    o["children"] = [{"name": "Cracks", "position": [dx, 0], "components": {"SpriteRenderer": {
        "sprite": "Mechanisms/Glass/cracks", "size": [round(min(0.9, w / 2.4), 2), 0.3], "color": "#6B4A2EB0",
        "sortingLayer": "Level", "sortingOrder": 1}}} for dx in (-w / 3, w / 3)]
    return kit.telegraphed(o, "cracks")


def fall_8():
    about = ["Combine: the cracked slide crumbles by itself at 7 s, so open the yellow tile gate",
             "and drop him while it still carries him; the yellow chute under its end is his long",
             "way to the pool: tap it and he lands on dry ground. Solution: tap the tiles under",
             "him, then the gate (both before the slide goes; late, he ends in the dry pit)."]
    parts = [
        ground("WallLeft", -3.35, -3.4, 0.5, 6.0),
        ground("PitFloor", -2.2, -5.0, 1.8, 0.8),
        ground("Divider", -1.35, -4.3, 0.3, 4.6),
        ground("PoolFloor", -0.5, -6.2, 1.4, 1, -1),
        ground("PoolWall", 0.35, -4.8, 0.3, 2.0),
        ground("DryFloor", 1.8, -5.2, 2.6, 1.2),
        ground("WallRight", 3.35, -3.4, 0.5, 6.0),
        crumbling("Slide", -0.85, -0.6, 4.8, -30, 7.0),
        tiles("Under", -2.2, 2.3),
        tiles("Gate", -1.45, 0.65, w=0.8, h=1.6),
        # Clear of the wall and slick: he lands on it and slides on into the pool.
        tap_plank("Chute", 1.4, -3.1, 3.3, rot=28, slick=True),
        man(-2.2, 2.7),
        water(-0.5, -4.2, 1.4),
    ]
    return about, (8, 8, 8), parts, [], [(1.0, "Under"), (1.8, "Gate")]


def v_rope(name, x, y, dx, dy, holds):
    """A cuttable rope from a fixed point (x, y) to the body at (x + dx, y + dy)."""
    return rope(name, x, y, holds=holds, nodes=[[0, 0], [dx, dy]])


def fall_9():
    about = ["Exam: the rock hangs from two ropes; cut the left one first so it swings over",
             "to the right and drop it on the switch there, which takes away the bridge under him;",
             "then open the tile lid. Solution: left rope, right rope as the rock passes under",
             "its hook, the lid. Right rope first swings the rock over the ledge: it never reaches",
             "the switch."]
    # The bridge he stands on spans the pool's mouth from wall to shoulder; the switch in the
    # basket, in the bridge's colours, takes it away.
    bridge = {"template": "Templates/Mechanisms/SwitchBlock", "name": "Bridge",
              "position": [-3.1, -0.76], "components": {
                  "SpriteRenderer": {"size": [2.3, 0.48]},
                  "BoxCollider2D": {"size": [2.3, 0.48], "offset": [1.15, 0]}}}
    switch = {"template": "Templates/Mechanisms/Switch", "name": "Switch",
              "position": [2.35, -2.39], "components": {"Switch": {"switchObjs": ["sprites/Bridge"]}}}
    parts = [
        ground("WallLeft", -3.35, -3.2, 0.5, 6.4),
        ground("PoolFloor", -2.05, -6.2, 2.1, 1, -1),
        ground("Shoulder", 0.3, -3.6, 2.6, 5.2),
        ground("Basket", 2.35, -4.35, 1.5, 3.7),
        ground("WallRight", 3.35, -1.9, 0.5, 9.0),
        # A kerb at the shoulder's edge: a rock dropped on the shoulder stays there.
        ledge("Kerb", 1.42, -0.8, 0.35, 0.4),
        tiles("Lid", -2.05, -2.0, w=2.1, h=0.8),
        v_rope("RopeLeft", -0.3, 4.2, 1.5, -2.0, "sprites/Rock"),
        v_rope("RopeRight", 2.7, 4.2, -1.5, -2.0, "sprites/Rock"),
        # Damped, so that it hangs still between its ropes while he reads the level.
        dict(rock("Rock", 1.2, 2.2), components={"Rigidbody2D": {"mass": 2, "angularDrag": 20}}),
        bridge,
        switch,
        # Red herrings: two yellow planks over his head, each holding a boulder that crushes him.
        tap_plank("LidLow", -2.66, 2.6, 1.0),
        rock("BoulderLow", -2.4, 3.05, mass=14),
        tap_plank("LidHigh", -1.6, 3.6, 1.0),
        rock("BoulderHigh", -1.78, 4.05, mass=14),
        man(-2.0, -0.52),
        water(-2.05, -3.2, 2.1),
    ]
    return about, (9, 9, 9), parts, [], [(1.0, "RopeLeft/Segment2"), (1.8, "RopeRight/Segment3"), (3.0, "Lid")]


def lips(w):
    """Low rails at a shuttle's ends that keep what rides it on when it turns."""
    return [{"name": n, "position": [x, 0.45], "components": {
        "SpriteRenderer": {"sprite": "Level/plank", "drawMode": "Sliced", "size": [0.16, 0.6],
                           "sortingLayer": "Level", "sortingOrder": 1},
        "BoxCollider2D": {"size": [0.16, 0.6]}}}
        for n, x in (("LipLeft", -w / 2 + 0.08), ("LipRight", w / 2 - 0.08))]


def fall_10():
    about = ["Finale: the shuttle carries a boulder; drop it on the glass once the cracked roof over",
             "the glass has crumbled, and the pale chute under the glass carries him to the pool.",
             "Solution: tap the shuttle on its second pass over the glass (on the first the roof",
             "catches the boulder; with the chute gone he lies on the floor: the detector restarts).",
             "The yellow plank over his head holds a boulder that crushes him."]
    shuttle = tap_plank("Shuttle", -2.4, 3.6, 1.4, extra={
        "Rigidbody2D": {"bodyType": "Kinematic"},
        "Move": {"pos": [[-2.4, 3.6], [2.4, 3.6]], "speed": 1.2, "isCircle": False},
        "Telegraphed": {"how": "seen moving from the start"}})
    shuttle["children"] = lips(1.4)
    parts = [
        ground("WallLeft", -3.35, -3.2, 0.5, 6.4),
        ground("Floor", -1.35, -5.7, 3.5, 1.4),
        ground("Divider", 0.7, -4.6, 0.4, 2.4),
        ground("PoolFloor", 2.0, -6.2, 2.2, 1, -1),
        ground("WallRight", 3.35, -3.2, 0.5, 6.4),
        ledge("GlassRest", -2.85, 0.0, 0.5, 0.4),
        glass("Pane", -1.25, 0.2, 2.3, 0.4, broken=38),
        crumbling("Roof", -0.3, 0.85, 1.3, 0, 4.0),
        ghost("Chute", -0.6, -1.6, 3.8, -28, 1.0),
        shuttle,
        # Round, so that it meets the glass at one point: the whole blow on that point.
        {"name": "Boulder", "position": [-2.4, 4.07], "components": {
            "SpriteRenderer": {"sprite": "Mechanisms/Rock/rock", "sortingLayer": "Level",
                               "sortingOrder": 1},
            "Rigidbody2D": {"mass": 8, "angularDrag": 0.5},
            "CircleCollider2D": {"radius": 0.25},
            "Telegraphed": {"how": "rides the shuttle, seen moving from the start"}}},
        # The red herring: a boulder on a yellow plank over his head, under the shuttle's path.
        *kit.crusher("Lid", -2.0, 0.4, rise=2.0),
        man(-2.0, 0.4),
        water(2.0, -3.2, 2.2),
    ]
    extra = [beat("ChuteBeat", "sprites/Chute", 5.0, 4.6)]
    return about, (10, 10, 10), parts, extra, [(5.8, "Shuttle")]


LEVELS = [fall_1, fall_2, fall_3, fall_4, fall_5, fall_6, fall_7, fall_8, fall_9, fall_10]
DETECTORS = {"fall_3": "FailDetector_fall_3", "fall_4": "FailDetector_fall_4",
             "fall_6": "FailDetector_fall_6", "fall_10": "FailDetector_fall_10"}


def clickables(objs):
    """How many taps the parts allow: one per tappable part, one per rope."""
    n = 0
    for o in objs:
        if o.get("name") in ("Man", "Water"):
            continue
        if o.get("tag") == "clickable" or o.get("template", "") in (
                "Templates/Mechanisms/TapBlock", "Templates/Mechanisms/Plank",
                "Templates/Mechanisms/Pin"):
            n += 1
        if "Rope" in o.get("components", {}):
            n += 1
    return n


def main():
    for f in LEVELS:
        name = f.__name__
        about, bands, parts, extra, taps = f()
        fd = []
        if name in DETECTORS:
            fd = kit.fail_detector(clickables(parts), delay=1, kind=DETECTORS[name],
                                   extra={"checkManInScreen": False})
        doc = kit.scene(bands, parts, before_hud=extra, after_dialogs=fd)
        kit.write(os.path.join(kit.SCENES, name + ".json"), kit.comment(about) + kit.dump_indented(doc))
        kit.write(os.path.join(kit.hints_dir("fall"), name + ".json"), kit.hint_text(doc, taps, name))


if __name__ == "__main__":
    main()
