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
import math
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


def generator(name, x, y, lift=None):
    """Where a balloon is tied to the first body (or the man) that drops in; `lift` (the
    balloon's negative gravity scale, 14 by default) makes a quicker riser."""
    o = {"template": "Templates/Mechanisms/BalloonGenerator", "name": name, "position": [x, y]}
    if lift is not None:
        o["components"] = {"GenBalloon": {"gravity": -lift}}
    return o


def hanging(x, y_balloon):
    """The man's feet for a balloon at height y_balloon tied to his torso 1.5 below it."""
    return man(x, round(y_balloon - 1.5 - 0.78, 3))


def bow(x, y, rot):
    return {"template": "Templates/Mechanisms/Bow", "name": "Bow", "position": [x, y],
            "rotation": rot}


FILL_BAR = {"template": "Templates/Mechanisms/BowFillBar"}


def guide_text(key, x, y, w=460, h=110):
    """A tutorial caption of the localized text `key`, bobbing, its middle at (x, y) game
    pixels from the screen's top middle (inside the safe area)."""
    return {"name": "GuideCaption", "components": {
        "Canvas": {"renderMode": "ScreenSpaceCamera", "sortingLayer": "UI", "sortingOrder": 1}},
        "children": [{"name": "SafeArea", "components": {
            "RectTransform": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
            "UIAdapter": {}},
            "children": [{"name": "Caption", "components": {
                "RectTransform": {"anchorMin": [0.5, 1], "anchorMax": [0.5, 1],
                                  "anchoredPosition": [x, -y], "sizeDelta": [w, h]},
                "Text": {"text": "", "fontSize": 40, "color": "#1F2430",
                         "alignment": "MiddleCenter", "bestFit": True, "minFontSize": 26,
                         "raycastTarget": False},
                "LocalizationText": {"key": key},
                "GuideText": {}}}]}]}


def pull(angle, release, length):
    """A full pull that aims the bow at `angle` degrees: (press, release) in world units,
    released at `release`. The bow's force grows with how far from the screen's middle the
    finger ends, and a player who has passed no level yet must pull nearly all the way, as
    the verifier's fresh player has: so the drag must fill the meter, and stay on the screen
    and below the HUD."""
    u = (math.cos(math.radians(angle)), math.sin(math.radians(angle)))
    r = release
    p = (round(r[0] + length * u[0], 2), round(r[1] + length * u[1], 2))
    force = 1.5 * math.hypot(2 * r[0] - p[0], 2 * r[1] - p[1])
    assert force >= 0.95 * 30, "the pull fills the meter to %.2f only" % (force / 30)
    for q in (p, r):
        assert abs(q[0]) <= 3.5 and -6.3 <= q[1] <= 4.8, "the pull leaves the playfield at %s" % (q,)
    return p, tuple(r)


def flight(bow_at, angle, x, force=30.0):
    """Where a full-pull arrow from the bow at `bow_at` aimed at `angle` degrees is when it
    reaches `x`: (x, y), gravity bending it down."""
    vx, vy = force * math.cos(math.radians(angle)), force * math.sin(math.radians(angle))
    t = (x - bow_at[0]) / vx
    return x, round(bow_at[1] + vy * t - 0.5 * 9.81 * t * t, 3)


def ceiling_switch(name, x, y, blocks, w=1.6):
    """A switch hanging from a stone ceiling, its cap's middle at (x, y), facing down."""
    return [ledge(name + "Mount", x, round(y + 0.22 + 0.11 + 0.2, 3), w, 0.4),
            switch(name, x, round(y + 0.22, 3), 180, blocks)]


def switch(name, x, y, rot, blocks):
    """A switch whose cap faces `rot` degrees anticlockwise from up; an arrow (or anything)
    touching it removes the switch blocks at the paths `blocks`."""
    return {"template": "Templates/Mechanisms/Switch", "name": name, "position": [x, y],
            "rotation": rot, "components": {"Switch": {"switchObjs": list(blocks)}}}


def switch_block(name, left, y, w, h=0.48):
    """A block a switch removes, from x = `left` to `left` + w."""
    return {"template": "Templates/Mechanisms/SwitchBlock", "name": name, "position": [left, y],
            "components": {"SpriteRenderer": {"size": [w, h]},
                           "BoxCollider2D": {"size": [w, h], "offset": [round(w / 2, 3), 0]}}}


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


def balloon_4():
    about = ["Develop: the generator ties a balloon to the first thing that drops into it; drop",
             "him in and the balloon lifts him up under the roof, over the wall and the pool.",
             "Solution: tap his plank, then pop the balloon over the pool; early or late he",
             "drops onto thorns."]
    parts = [
        slick(ledge("Roof", -0.05, 2.3, 7.6, 0.4, rot=18)),
        ledge("WallRight", 3.45, -0.1, 0.3, 8.2),
        tap_plank("Plank", -2.45, -2.0, 1.5),
        generator("Generator", -2.45, -2.85, lift=17),
        ledge("PitWall", -3.45, -3.6, 0.3, 5.6),
        ground("PitFloor", -1.95, -6.0, 2.7, 0.8),
        thorns("ThornsPit", -1.95, -5.35, 2.7),
        ground("Wall", -0.45, -4.4, 0.3, 4.2),
        ground("PoolWallLeft", 0.15, -5.2, 0.3, 2.4),
        ground("PoolFloor", 1.2, -6.2, 1.8, 1, order=-1),
        ground("PoolWallRight", 2.25, -5.2, 0.3, 2.4),
        ground("FloorRight", 2.85, -5.7, 0.9, 1.4),
        thorns("ThornsRight", 2.85, -4.75, 0.9),
        man(-2.45, -1.8),
        water(1.2, -4.3, 1.8),
    ]
    return about, (9, 9, 9), parts, [], [(1.2, "Plank"), (4.6, "Generator")], 2


def balloon_5():
    about = ["Combine: a rope holds him down against his balloon; cut it and he rides up the",
             "roof, where a yellow block stops him over the thorns; tap it away and pop the",
             "balloon over the pool. Solution: cut the rope, tap the block once he waits at it,",
             "pop the balloon over the water."]
    y_b = -0.6
    torso = y_b - 1.5
    parts = [
        slick(ledge("Roof", -0.05, 2.3, 7.6, 0.4, rot=18)),
        ledge("WallRight", 3.45, -0.1, 0.3, 8.2),
        ledge("WallLeft", -3.45, -2.6, 0.3, 7.6),
        ground("PitFloor", -1.95, -6.0, 2.7, 0.8),
        thorns("ThornsPit", -1.95, -5.35, 2.7),
        ledge("Peg", -2.35, -4.4, 0.6, 0.3),
        kit.rope("Rope", -2.35, -4.25, nodes=[[0, 0], [0, round(torso + 4.25 - (0.1), 3)]],
                 holds=TORSO, hook=False),
        tap_block("Gate", -0.75, 1.36),
        ground("Wall", -0.45, -4.4, 0.3, 4.2),
        ground("PoolWallLeft", 0.15, -5.2, 0.3, 2.4),
        ground("PoolFloor", 1.0, -6.2, 1.4, 1, order=-1),
        ground("PoolWallRight", 1.85, -5.2, 0.3, 2.4),
        ground("FloorRight", 2.65, -5.7, 1.3, 1.4),
        thorns("ThornsRight", 2.65, -4.75, 1.3),
        balloon("Balloon", -2.35, y_b),
        hanging(-2.35, y_b),
        water(1.0, -4.3, 1.4),
    ]
    return about, (11, 11, 11), parts, [], [(1.2, "Rope/Segment2"), (4.0, "Gate"),
                                         (7.0, "Balloon")], 3


def balloon_6():
    about = ["Breather, and the bow. A finger cannot press the switch high on the wall, an arrow can:",
             "drag back from it and let go, and the blocks under him go. Solution: one full pull",
             "from the upper right down to the lower left."]
    parts = [
        ground("GroundLeft", -2.2, -5.0, 2.8, 2.8),
        bow(-2.5, -2.9, 60),
        ground("PoolFloor", 1.5, -6.0, 3.0, 1.2, order=-1),
        ground("WallRight", 3.35, -2.4, 0.5, 8.0),
        switch_block("Bridge", 0.0, -0.6, 3.1),
        *ceiling_switch("Switch", *flight((-2.5, -2.9), 60, 0.9), ["sprites/Bridge"]),
        man(2.2, -0.36),
        water(1.5, -3.7, 3.0),
    ]
    press, release = pull(60, (-3.4, -6.2), 12.6)
    return about, (8, 8, 8), parts, [], [(1.5, "Bow", (press, release))], None, [
        FILL_BAR, guide_text("guide_bow", -190, 260, w=300, h=120)]


def balloon_8():
    about = ["Combine: the arrow opens the hatch over him, his balloon carries him up the roof,",
             "and a finger pops it over the pool. Solution: shoot the switch, then pop the",
             "balloon over the water; popped under the hatch or at the roof's end he drops onto",
             "thorns."]
    bow_at, aim = (2.75, -2.5), 120
    sx, sy = flight(bow_at, aim, 1.0)
    y_b = 0.28
    parts = [
        slick(ledge("Roof", -1.15, 2.9, 4.9, 0.4, rot=18)),
        ledge("RoofStop", 1.25, 3.4, 0.3, 1.6),
        ledge("WallLeft", -3.45, -0.5, 0.3, 6.4),
        switch_block("Hatch", -3.3, 1.0, 2.0),
        ground("FloorLeft", -2.5, -4.3, 1.7, 1.6),
        thorns("ThornsLeft", -2.5, -3.35, 1.7),
        ground("PoolWallLeft", -1.5, -3.9, 0.3, 2.4),
        ground("PoolFloor", -0.55, -4.8, 1.6, 0.8, order=-1),
        ground("PoolWallRight", 0.4, -3.9, 0.3, 2.4),
        ground("FloorRight", 2.0, -4.3, 2.9, 1.6),
        thorns("ThornsRight", 1.25, -3.35, 1.4),
        bow(*bow_at, aim),
        ledge("SwitchPlate", round(sx - 0.17, 3), round(sy + 0.29, 3), 1.3, 0.3, rot=210),
        switch("Switch", sx, sy, 210, ["sprites/Hatch"]),
        balloon("Balloon", -2.3, y_b, tie=[-0.1, -1.5]),
        hanging(-2.4, y_b),
        water(-0.55, -3.1, 1.6),
    ]
    press, release = pull(aim, (3.4, -6.2), 12.7)
    return about, (10, 10, 10), parts, [], [(1.5, "Bow", (press, release)), (5.0, "Balloon")], \
        1, [FILL_BAR]


def roof_thorns(name, x, roof_y, w, rot):
    """Spikes under a roof whose underside passes (x, roof_y), along its slope."""
    return kit.thorns(name, x, round(roof_y - 0.18, 3), w, rot=180 + rot)


def balloon_9():
    about = ["Exam: the arrow opens the bridge he stands on, the generator under it ties on a",
             "balloon, the roof carries him right to a rock hanging on a rope over the thorns; cut",
             "the rope and the spikes at the roof's end pop the balloon over the pool. Taps alone",
             "never open the bridge. Solution: shoot the switch, cut the rope (before he gets",
             "there, or while he waits at the rock)."]
    bow_at, aim = (2.75, -2.5), 120
    sx, sy = flight(bow_at, aim, 1.0)
    parts = [
        slick(ledge("Roof", -1.15, 2.9, 4.9, 0.4, rot=18)),
        ledge("RoofStop", 1.25, 3.4, 0.3, 1.6),
        roof_thorns("RoofThorns", 0.55, 3.43, 1.0, 18),
        ledge("WallLeft", -3.45, -0.5, 0.3, 6.4),
        switch_block("Bridge", -3.3, -1.1, 1.75),
        generator("Generator", -2.45, -1.95, lift=17),
        kit.rope("Rope", -1.2, 2.62, 0.9, holds="sprites/Rock"),
        rock("Rock", -1.2, 1.5, mass=4),
        ground("FloorLeft", -2.5, -4.3, 1.7, 1.6),
        thorns("ThornsLeft", -2.5, -3.35, 1.7),
        ground("PoolWallLeft", -1.5, -3.9, 0.3, 2.4),
        ground("PoolFloor", -0.55, -4.8, 1.6, 0.8, order=-1),
        ground("PoolWallRight", 0.4, -3.9, 0.3, 2.4),
        ground("FloorRight", 2.0, -4.3, 2.9, 1.6),
        thorns("ThornsRight", 1.25, -3.35, 1.4),
        bow(*bow_at, aim),
        ledge("SwitchPlate", round(sx - 0.17, 3), round(sy + 0.29, 3), 1.3, 0.3, rot=210),
        switch("Switch", sx, sy, 210, ["sprites/Bridge"]),
        man(-2.45, -0.86),
        water(-0.55, -3.1, 1.6),
    ]
    press, release = pull(aim, (3.4, -6.2), 12.7)
    return about, (12, 12, 12), parts, [], [
        (1.5, "Bow", (press, release)), (4.5, "Rope/Segment0")], 1, [FILL_BAR]


def balloon_7():
    about = ["Twist: a generator ties on one balloon only. The arrow opens the bridge, the",
             "generator's balloon lifts him back up to the spikes, and on the way down again he",
             "falls through where the generator was, into the pool. Solution: shoot the switch."]
    bow_at, aim = (2.75, -2.5), 120
    sx, sy = flight(bow_at, aim, 1.0)
    parts = [
        ledge("Ceiling", -2.4, 3.3, 2.4, 0.4),
        kit.thorns("CeilingThorns", -2.4, 2.92, 2.0, rot=180),
        ledge("ChimneyLeft", -3.45, -0.6, 0.3, 8.2),
        ledge("ChimneyRight", -1.35, 0.9, 0.3, 3.6),
        switch_block("Bridge", -3.3, -0.9, 1.8),
        generator("Generator", -2.4, -1.75, lift=17),
        ground("PoolWallRight", -1.35, -3.6, 0.3, 2.4),
        ground("PoolFloor", -2.4, -4.8, 1.8, 0.8, order=-1),
        ground("FloorRight", 1.1, -4.3, 4.6, 1.6),
        thorns("ThornsRight", 0.1, -3.35, 2.6),
        bow(*bow_at, aim),
        ledge("SwitchPlate", round(sx - 0.17, 3), round(sy + 0.29, 3), 1.3, 0.3, rot=210),
        switch("Switch", sx, sy, 210, ["sprites/Bridge"]),
        man(-2.4, -0.66),
        water(-2.4, -3.3, 1.8),
    ]
    press, release = pull(aim, (3.4, -6.2), 12.7)
    return about, (8, 8, 8), parts, [], [(1.5, "Bow", (press, release))], None, [FILL_BAR]


def balloon_10():
    about = ["Finale: one arrow for a grand tour. It opens the bridge; the first generator's",
             "balloon carries him up the roof to its spikes; he drops into the second generator,",
             "whose balloon lifts him back to the same spikes; and on the way down again he",
             "falls through, into the pool. Solution: shoot the switch."]
    bow_at, aim = (2.75, -2.5), 120
    sx, sy = flight(bow_at, aim, 1.85)
    parts = [
        slick(ledge("Roof", -1.2, 3.0, 4.7, 0.4, rot=15)),
        ledge("RoofStop", 1.15, 3.6, 0.3, 1.4),
        roof_thorns("RoofThorns", 0.6, 3.5, 0.8, 15),
        ledge("WallLeft", -3.45, -0.8, 0.3, 6.4),
        switch_block("Bridge", -3.3, -0.9, 1.7),
        generator("GeneratorHigh", -2.45, -1.75, lift=17),
        ground("PitFloor", -2.15, -4.3, 2.3, 1.6),
        thorns("ThornsPit", -2.15, -3.35, 2.3),
        ground("PoolWallLeft", -0.85, -2.8, 0.3, 4.4),
        generator("GeneratorLow", 0.4, -1.5, lift=24),
        ground("PoolFloor", 0.4, -4.8, 2.2, 0.8, order=-1),
        ground("PoolWallRight", 1.65, -2.8, 0.3, 4.4),
        ground("FloorRight", 2.65, -4.3, 1.7, 1.6),
        bow(*bow_at, aim),
        ledge("SwitchPlate", round(sx - 0.17, 3), round(sy + 0.29, 3), 1.3, 0.3, rot=210),
        switch("Switch", sx, sy, 210, ["sprites/Bridge"]),
        man(-2.45, -0.66),
        water(0.4, -3.1, 2.2),
    ]
    press, release = pull(aim, (3.4, -6.2), 12.7)
    return about, (9, 9, 9), parts, [], [(1.5, "Bow", (press, release))], None, [FILL_BAR]


LEVELS = [balloon_1, balloon_2, balloon_3, balloon_4, balloon_5, balloon_6, balloon_7, balloon_8,
          balloon_9, balloon_10]


def main():
    for f in LEVELS:
        name = f.__name__
        about, bands, parts, extra, steps, detector, *after_hud = f()
        fd = []
        if detector is not None:
            fd = kit.fail_detector(detector, delay=1, extra={"checkManInScreen": False})
        doc = kit.scene(bands, parts, before_hud=extra, after_hud=after_hud[0] if after_hud else (),
                        after_dialogs=fd)
        kit.write(os.path.join(kit.SCENES, name + ".json"),
                  kit.comment(about) + kit.dump_indented(doc))
        kit.write(os.path.join(kit.hints_dir(SECTION), name + ".json"),
                  kit.hint_text(doc, steps, name))


if __name__ == "__main__":
    main()
