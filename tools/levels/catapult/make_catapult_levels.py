#!/usr/bin/env python3
"""Writes the levels of the "catapult" section: assets/Scenes/catapult_<n>.json and their
hint files assets/Hints/Release/catapult/catapult_<n>.json.

Each level below is a function returning (aha and solution text, time bands, parts under
"sprites", extra root objects, hint taps, fail detector or None). The output is
deterministic: run it again after an edit and commit the files it writes.

A catapult's arm swings up and to the left when its yellow pin is pulled, so every throw in
this world goes up and leftwards; a spring's plate shoots straight up.

    python3 tools/levels/catapult/make_catapult_levels.py
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import kit  # noqa: E402

ledge, wood, tap_plank, tap_block, pin, rock, glass, man, water = (
    kit.ledge, kit.wood, kit.tap_plank, kit.tap_block, kit.pin, kit.rock, kit.glass, kit.man,
    kit.water)


def ground(name, x, y, w, h, order=0):
    return kit.ground(name, x, y, w, h, order)


def thorns(name, x, floor_top, w):
    """A strip of spikes lying on a floor whose top is at `floor_top`."""
    return kit.thorns(name, x, round(floor_top + 0.25, 3), w)


# This world's pieces -------------------------------------------------------------------

# A catapult stands with its base's foot 0.62 below its position; its cup is 2.1 to the
# right of its pivot. The template's band only lifts a light load: a rock (2) in the cup
# needs a band of about 2.2, which throws it some 3.3 to the left of the pivot, 3 up.
CATAPULT_FOOT = 0.62
CUP_DX = 1.9
ROCK_BAND = 2.2


def catapult(name, x, foot, band=None, stop=None):
    """A catapult standing on a floor whose top is at `foot`, its pivot at x. `band`: the
    band's frequency (stiffer throws farther), `stop`: the arm's upper stop in degrees (lower
    throws flatter)."""
    o = {"template": "Templates/Mechanisms/Catapult", "name": name,
         "position": [x, round(foot + CATAPULT_FOOT, 3)]}
    arm = {}
    if band is not None:
        arm["SpringJoint2D"] = {"frequency": band}
    if stop is not None:
        arm["HingeJoint2D"] = {"upperAngle": stop}
    if arm:
        o["overrides"] = {"Arm": {"components": arm}}
    return o


SPRING_FOOT = 0.16


def spring(name, x, foot, kick=None, plate_mass=None):
    """A spring pad on a floor whose top is at `foot`; `kick`: its frequency (higher throws
    higher; the template's 3 only lifts a rock), `plate_mass` its plate's."""
    o = {"template": "Templates/Mechanisms/Spring", "name": name,
         "position": [x, round(foot + SPRING_FOOT, 3)]}
    plate = {}
    if kick is not None:
        plate["SpringJoint2D"] = {"frequency": kick}
    if plate_mass is not None:
        plate["Rigidbody2D"] = {"mass": plate_mass}
    if plate:
        o["overrides"] = {"Plate": {"components": plate}}
    return o


def pool(x, w, surface, floor=-6.2):
    """The pool's floor (under the water) and its water, `w` across."""
    return [ground("PoolFloor", x, floor, w, 1, -1), water(x, surface, w)]


# Levels ---------------------------------------------------------------------------------

def loaded(name, x, foot, band=ROCK_BAND, stop=None, mass=2):
    """A catapult with a rock in its cup: (the catapult, the rock)."""
    return [catapult(name, x, foot, band, stop),
            rock(name + "Rock", round(x + CUP_DX, 3), round(foot + CATAPULT_FOOT + 0.38, 3), mass)]


def pin_at(x, foot):
    """Where a catapult's pin is (for the guide hand)."""
    return x + 0.55, foot + CATAPULT_FOOT + 0.3


def catapult_1():
    about = ["Teach: pull the catapult's yellow pin and its arm throws the rock up and over to",
             "the left, onto the glass he stands on; the glass breaks and he drops into the pool.",
             "Solution: tap the pin."]
    parts = [
        ground("WallLeft", -3.35, -3.4, 0.5, 6.0),
        ground("GroundLeft", -2.75, -3.4, 0.7, 6.0),
        ground("Hill", 1.95, -4.0, 3.3, 4.8),
        glass("Pane", -1.25, -1.8, 2.4, 0.4, broken=8),
        *loaded("Catapult", 1.0, -1.6, band=1.8),
        man(-1.9, -1.6),
        *pool(-1.25, 2.3, -3.4),
    ]
    extra = [kit.guide_hand(*pin_at(1.0, -1.6))]
    return about, (8, 8, 8), parts, extra, [(1.2, "Catapult/Pin")], None


def launcher(name, x, foot, kick=6, guide=True):
    """A spring set to throw the man straight up, with him on its plate, and posts at the
    plate's ends that keep it over its coil (the plate hangs on a spring only, and would
    swing aside as he leaves it)."""
    out = [spring(name, x, foot, kick, plate_mass=2), man(round(x - 0.1, 3), round(foot + 1.1, 3))]
    if guide:
        out.append(ledge(name + "Guide", round(x - 0.7, 3), round(foot + 0.95, 3), 0.16, 1.9))
        out.append(ledge(name + "GuideRight", round(x + 1.0, 3), round(foot + 0.95, 3), 0.16, 1.9))
    return out


def catapult_2():
    about = ["Repeat: pull the spring's yellow pin and its plate shoots him straight up; the",
             "slanted roof turns him over the wall into the pool. Solution: tap the pin."]
    parts = [
        ground("WallLeft", -3.35, -3.4, 0.5, 6.0),
        ground("Hill", 1.95, -4.0, 3.3, 4.8),
        ledge("Roof", 2.2, 1.9, 3.0, 0.4, rot=-45),
        *launcher("Spring", 1.9, -1.6),
        *pool(-1.35, 3.5, -3.4),
    ]
    extra = [kit.guide_hand(1.9 + 0.76, -1.6 + SPRING_FOOT + 1.0)]
    return about, (8, 8, 8), parts, extra, [(1.2, "Spring/Pin")], None


def catapult_3():
    about = ["Consequence: the yellow wall stops the catapult's throw, and the yellow shelves over",
             "his head hold boulders. Solution: tap the wall away, then pull the pin; the rock breaks",
             "the glass under him and he drops into the pool. Pulled first, the rock hits the wall",
             "and drops back; a shelf tapped away lets its boulder crush him."]
    foot = -1.6
    parts = [
        ground("WallLeft", -3.35, -3.4, 0.5, 6.0),
        ground("GroundLeft", -2.75, -3.4, 0.7, 6.0),
        ground("Hill", 1.95, -4.0, 3.3, 4.8),
        glass("Pane", -1.25, -1.8, 2.4, 0.4, broken=8),
        *loaded("Catapult", 1.0, foot, band=1.8),
        tap_plank("Wall", 0.45, round(foot + 1.35, 3), 2.7, rot=84),
        man(-1.9, foot),
        *kit.crusher("ShelfLow", -1.9, foot, rise=2.9, dx=-0.75, bx=-0.35),
        *kit.crusher("ShelfHigh", -1.9, foot, rise=4.0, dx=0.2, bx=0.15),
        *pool(-1.25, 2.3, -3.4),
    ]
    fd = kit.fail_detector(4, kind="FailDetector_catapult_3",
                           extra={"center1": [-1.9, -0.8, 0], "radio1": 1.0,
                                  "center2": [-1.25, -3.6, 0], "radio2": 1.2, "minY": -7.0})
    return about, (8, 8, 8), parts, [], [(1.2, "Wall"), (2.2, "Catapult/Pin")], fd


def catapult_4():
    about = ["Develop: a spring throws a rock straight up too, and the slanted roof turns it over",
             "him onto the glass he stands on. Solution: tap the yellow lid over the rock away, then",
             "pull the spring's pin; the rock breaks the glass and he drops into the pool. Pulled",
             "first, the rock hits the lid and drops back; a shelf over his head lets its boulder",
             "crush him."]
    foot = -1.6
    mx = -1.9
    parts = [
        ground("WallLeft", -3.35, -3.4, 0.5, 6.0),
        ground("GroundLeft", -2.75, -3.4, 0.7, 6.0),
        ground("Hill", 1.95, -4.0, 3.3, 4.8),
        ledge("Roof", 2.2, 1.9, 3.0, 0.4, rot=-45),
        spring("Spring", 1.9, foot, kick=2.8, plate_mass=2),
        rock("SpringRock", 1.9, round(foot + 1.3, 3), 2),
        ledge("SpringGuide", 1.2, round(foot + 0.95, 3), 0.16, 1.9),
        ledge("SpringGuideRight", 2.9, round(foot + 0.95, 3), 0.16, 1.9),
        tap_plank("Lid", 1.9, round(foot + 2.3, 3), 1.6),
        glass("Pane", -1.25, -1.8, 2.4, 0.4, broken=8),
        man(mx, foot),
        *kit.crusher("ShelfLow", mx, foot, rise=2.9, dx=-0.75, bx=-0.35),
        *kit.crusher("ShelfHigh", mx, foot, rise=4.0, dx=0.2, bx=0.15),
        *pool(-1.25, 2.3, -3.4),
    ]
    fd = kit.fail_detector(4, kind="FailDetector_catapult_3",
                           extra={"center1": [mx, -0.8, 0], "radio1": 1.0,
                                  "center2": [-1.25, -3.6, 0], "radio2": 1.2, "minY": -7.0})
    return about, (8, 8, 8), parts, [], [(1.2, "Lid"), (2.4, "Spring/Pin")], fd


LEVELS = [catapult_1, catapult_2, catapult_3, catapult_4]


def main():
    for f in LEVELS:
        name = f.__name__
        about, bands, parts, extra, taps, fd = f()
        doc = kit.scene(bands, parts, before_hud=extra, after_dialogs=fd or [])
        kit.write(os.path.join(kit.SCENES, name + ".json"), kit.comment(about) + kit.dump_indented(doc))
        kit.write(os.path.join(kit.hints_dir("catapult"), name + ".json"), kit.hint_text(doc, taps, name))


if __name__ == "__main__":
    main()
