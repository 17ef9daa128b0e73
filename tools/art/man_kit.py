#!/usr/bin/env python3
"""Draws the man from recipes: his part sprites and his ragdoll template (run from the
repository root).

    python3 tools/art/man_kit.py [--skin N] [--check]     (every skin without --skin)

One set of numbers places every part: the art of a part and its physics shapes come from
the same capsule (or circle), so that what is drawn is what collides (ART.md: the fill path
is the collision shape). Writes
    assets/Man/man<skin>/<key>.svg (+ .sprite.json with the pivot) for every part key,
    assets/Man/man<skin>/shortcut.svg, the whole man at rest (a thumbnail),
    assets/Templates/Man/Man.json, the ragdoll (only for the base skin 0).
A later skin is a new entry of SKINS with other colours (and, if need be, other face or
hair recipes); its keys and shapes stay those of skin 0, so any skin fits the one template.

Coordinates are reference pixels (100 per world unit), y up, with the origin between the
man's feet. --check writes nothing and fails when a file on disk differs.
"""
import json
import math
import os
import sys

from art_files import CheckedWriter

INK = "#1F2430"
# One entry per skin: the colours, and the recipes of the headgear ("head") and of the chest
# ("chest") drawn over the torso. Shapes stay those of skin 0: only the head's picture grows
# to hold a hat or hair. Yellow is kept for tappables, blue for water, orange for danger.
SKINS = {
    "0": {  # the everyman
        "shirt": "#A23B72", "shirt_shade": "#7F2C59",
        "skin": "#F5C79E", "skin_shade": "#DDAA80",
        "pants": "#4A5263", "shoes": "#2B2F3A", "hair": "#4A5263",
    },
    "1": {  # a firefighter: red coat with reflective bands, red helmet with a badge
        "shirt": "#B3261E", "shirt_shade": "#8A1C16",
        "skin": "#C68642", "skin_shade": "#A86F35",
        "pants": "#3B3F4A", "shoes": "#2B2F3A", "hair": "#2B2F3A",
        "head": "helmet", "hat": "#B3261E", "hat_shade": "#8A1C16", "trim": "#E8EDF2",
        "chest": "bands", "detail": "#E8EDF2",
    },
    "2": {  # a chef: white double-breasted jacket, red neckerchief, tall toque
        "shirt": "#FFFFFF", "shirt_shade": "#D5DAE0",
        "skin": "#F5C79E", "skin_shade": "#DDAA80",
        "pants": "#5B6270", "shoes": "#2B2F3A", "hair": "#8C5A3C",
        "head": "toque", "hat": "#FFFFFF", "hat_shade": "#D5DAE0",
        "chest": "buttons", "detail": "#C0392B",
    },
    "3": {  # a diver: wetsuit with a green zip, hood, mask and snorkel
        "shirt": "#2E4057", "shirt_shade": "#1F2D3F",
        "skin": "#E0AC69", "skin_shade": "#C4935A",
        "pants": "#2E4057", "shoes": "#1F2D3F", "hair": "#2E4057",
        "head": "hood", "hat": "#2E4057", "hat_shade": "#1F2D3F", "trim": "#6FBF4A",
        "chest": "zip", "detail": "#6FBF4A",
    },
    "4": {  # a cowboy: tan shirt, brown vest with a silver star, wide hat
        "shirt": "#E3C9A0", "shirt_shade": "#C7AB80",
        "skin": "#EBB98F", "skin_shade": "#D09C72",
        "pants": "#3E5C8A", "shoes": "#6E4522", "hair": "#6E4522",
        "head": "stetson", "hat": "#8B5A2B", "hat_shade": "#6E4522", "trim": "#4A2E17",
        "chest": "vest", "detail": "#8B5A2B",
    },
    "5": {  # a punk: studded black jacket over a red shirt, green mohawk
        "shirt": "#3A3F4B", "shirt_shade": "#2B2F3A",
        "skin": "#B57548", "skin_shade": "#96603A",
        "pants": "#4A5263", "shoes": "#2B2F3A", "hair": "#3DBE6B",
        "head": "mohawk", "hat": "#3DBE6B", "hat_shade": "#2A9652",
        "chest": "studs", "detail": "#C0392B",
    },
    "6": {  # a knight: steel armour with a red cross, open helmet with a red plume
        "shirt": "#AEB7C2", "shirt_shade": "#87919D",
        "skin": "#F5C79E", "skin_shade": "#DDAA80",
        "pants": "#87919D", "shoes": "#5E6773", "hair": "#4A5263",
        "head": "helm", "hat": "#AEB7C2", "hat_shade": "#87919D", "trim": "#C0392B",
        "chest": "cross", "detail": "#C0392B",
    },
    "7": {  # a scientist: lab coat over a blue shirt, pens in the pocket, wild grey hair, goggles
        "shirt": "#F4F6F8", "shirt_shade": "#D3D9DF",
        "skin": "#C68642", "skin_shade": "#A86F35",
        "pants": "#4A5263", "shoes": "#2B2F3A", "hair": "#E1E4E8",
        "head": "wild", "hat": "#E1E4E8", "hat_shade": "#C3C8CF", "trim": "#9FD8C0",
        "chest": "labcoat", "detail": "#6C7FB0",
    },
    "8": {  # a pirate: striped shirt with a red sash, black tricorn with a skull
        "shirt": "#F2F2EE", "shirt_shade": "#D5D5CF",
        "skin": "#E0AC69", "skin_shade": "#C4935A",
        "pants": "#6E4522", "shoes": "#2B2F3A", "hair": "#2B2F3A",
        "head": "tricorn", "hat": "#3A3F4B", "hat_shade": "#2B2F3A", "trim": "#FFFFFF",
        "chest": "stripes", "detail": "#2E4A7A",
    },
}
BOMB, SPARK, FUSE = "#2B2F3A", "#FFF3B0", "#8C7A66"
DROP, DROP_DEEP = "#56B4E9", "#0072B2"
DANGER = "#D55E00"

LIMB_R = 14      # capsule radius of the limbs: a 16 px colour band inside a 6 px ink edge
TORSO_R = 25
HEAD_R = 32
HEAD_C = (0, 131)
NECK = (0, 106)
BOMB_C = (64, 153)
BOMB_R = 19
FUSE_BASE = (73.5, 169.5)  # the bomb's cap, where the fuse ends (leadEnd)
FUSE_TIP = (92, 196)       # where the lit fuse starts (lead)

# Parts: object name, key, capsule ends A (joint side) and B (far end) or a circle, the part
# it hangs from with the joint at A (the neck for the head), the joint's swing limits in
# degrees, the friction that holds his pose (motor torque, N m), the force that tears it off
# (N), the mass (kg), its drawing order, and the parts hinged onto it.
PARTS = [
    dict(name="LegUpperL", key="leg_upper_l", a=(-11, 54), b=(-12, 31), parent="Torso",
         limits=(-40, 40), torque=70, brk=3000, mass=1.0, order=1, hinged=["LegLowerL"]),
    dict(name="LegLowerL", key="leg_lower_l", a=(-12, 31), b=(-13, 14), parent="LegUpperL",
         limits=(-45, 45), torque=50, brk=3000, mass=1.0, order=2, hinged=[], shoe=-1),
    dict(name="LegUpperR", key="leg_upper_r", a=(11, 54), b=(12, 31), parent="Torso",
         limits=(-40, 40), torque=70, brk=3000, mass=1.0, order=1, hinged=["LegLowerR"]),
    dict(name="LegLowerR", key="leg_lower_r", a=(12, 31), b=(13, 14), parent="LegUpperR",
         limits=(-45, 45), torque=50, brk=3000, mass=1.0, order=2, hinged=[], shoe=1),
    dict(name="ArmUpperL", key="arm_upper_l", a=(-19, 100), b=(-33, 77), parent="Torso",
         limits=(-80, 100), torque=10, brk=1500, mass=0.7, order=3, hinged=["ArmLowerL"]),
    dict(name="ArmLowerL", key="arm_lower_l", a=(-33, 77), b=(-39, 56), parent="ArmUpperL",
         limits=(-90, 40), torque=6, brk=1500, mass=0.7, order=4, hinged=[], hand=True),
    dict(name="Torso", key="torso", a=(0, 88), b=(0, 68), r=TORSO_R, parent=None, mass=3.0,
         order=5),
    dict(name="ArmUpperR", key="arm_upper_r", a=(19, 100), b=(38, 117), parent="Torso",
         limits=(-100, 80), torque=12, brk=1500, mass=0.7, order=8, hinged=["ArmLowerR"]),
    dict(name="ArmLowerR", key="arm_lower_r", a=(38, 117), b=(50, 137), parent="ArmUpperR",
         limits=(-40, 90), torque=8, brk=1500, mass=1.0, order=9, hinged=[], hand=True),
    dict(name="Head", key="head", circle=(HEAD_C, HEAD_R), joint=NECK, parent="Torso",
         limits=(-35, 35), torque=20, brk=3500, mass=1.5, order=10, hinged=[]),
]
LAYER = 8  # Man::kBodyLayer: his parts do not collide with one another
ORDERS = dict(bomb=7, fuse=6, eyes=11, pupils=12, face=13, sweat=14, spark=15)


# --- geometry -----------------------------------------------------------------------------

def sub(p, q):
    return (p[0] - q[0], p[1] - q[1])


def rot(p, deg):
    c, s = math.cos(math.radians(deg)), math.sin(math.radians(deg))
    return (p[0] * c - p[1] * s, p[0] * s + p[1] * c)


def capsule(part):
    """Centre, rotation (degrees, counter-clockwise: local +y points from B to A), length."""
    a, b = part["a"], part["b"]
    c = ((a[0] + b[0]) / 2, (a[1] + b[1]) / 2)
    d = sub(a, b)
    return c, math.degrees(math.atan2(-d[0], d[1])), math.hypot(*d)


def frame(part):
    if "circle" in part:
        return part["circle"][0], 0.0
    c, angle, _ = capsule(part)
    return c, angle


def to_local(part, p):
    c, angle = frame(part)
    return rot(sub(p, c), -angle)


def fmt(v):
    v = round(v, 2)
    return str(int(v)) if v == int(v) else f"{v:g}"


def units(v):
    return round(v / 100.0, 4)


# --- drawing (y-up reference pixels) ------------------------------------------------------

class Art:
    """SVG elements in world coordinates, and circles that bound them."""

    def __init__(self):
        self.items, self.bounds = [], []

    def add(self, svg, *bounds):
        self.items.append(svg)
        self.bounds.extend(bounds)
        return self

    def circle(self, c, r, fill, stroke=INK, width=6, extra=""):
        s = f' stroke="{stroke}" stroke-width="{width}"' if stroke else ""
        return self.add(f'<circle cx="{fmt(c[0])}" cy="{fmt(c[1])}" r="{fmt(r)}" fill="{fill}"{s}{extra}/>',
                        (c, r + (width / 2 if stroke else 0)))

    def ellipse(self, c, rx, ry, fill, stroke=INK, width=4, angle=0, extra=""):
        s = f' stroke="{stroke}" stroke-width="{width}"' if stroke else ""
        t = f' transform="rotate({fmt(angle)} {fmt(c[0])} {fmt(c[1])})"' if angle else ""
        return self.add(f'<ellipse cx="{fmt(c[0])}" cy="{fmt(c[1])}" rx="{fmt(rx)}" ry="{fmt(ry)}" fill="{fill}"{s}{t}{extra}/>',
                        (c, max(rx, ry) + (width / 2 if stroke else 0)))

    def path(self, points_d, pts, fill="none", stroke=INK, width=4, extra=""):
        s = f' stroke="{stroke}" stroke-width="{width}" stroke-linecap="round" stroke-linejoin="round"' if stroke else ""
        return self.add(f'<path d="{points_d}" fill="{fill}"{s}{extra}/>', *[(p, width / 2 + 1) for p in pts])

    def limb(self, a, b, r, color):
        d = f"M{fmt(a[0])} {fmt(a[1])} L{fmt(b[0])} {fmt(b[1])}"
        self.add(f'<path d="{d}" stroke="{INK}" stroke-width="{2 * r}" stroke-linecap="round"/>', (a, r), (b, r))
        return self.add(f'<path d="{d}" stroke="{color}" stroke-width="{2 * r - 12}" stroke-linecap="round"/>')


def path_d(*cmds, close=False):
    """A path from (command, point, point...) tuples; returns the text and its points."""
    out, pts = [], []
    for c in cmds:
        out.append(c[0] + " ".join(f"{fmt(p[0])} {fmt(p[1])}" for p in c[1:]))
        pts.extend(c[1:])
    return " ".join(out) + (" Z" if close else ""), pts


def rel(p, o=HEAD_C):
    return (o[0] + p[0], o[1] + p[1])


def draw_part(part, k):
    a = Art()
    key = part["key"]
    if key == "torso":
        (ax, ay), (bx, by), r = part["a"], part["b"], part["r"]
        top, bottom = ay + r, by - r
        a.add(f'<rect x="{-r}" y="{bottom}" width="{2 * r}" height="{top - bottom}" rx="{r - 2}" fill="{k["shirt"]}" stroke="{INK}" stroke-width="6"/>',
              ((0, top - r), r + 3), ((0, bottom + r), r + 3))
        # One shade at the lower right, a small highlight at the upper left.
        d, pts = path_d(("M", (13, top - 8)), ("Q", (22, top - 22), (21, bottom + 24)),
                        ("Q", (19, bottom + 8), (6, bottom + 5)), ("Q", (17, bottom + 24), (13, top - 8)), close=True)
        a.path(d, pts, fill=k["shirt_shade"], stroke=None)
        a.ellipse((-11, top - 14), 7, 4, "#FFFFFF", stroke=None, extra=' fill-opacity="0.35"')
        # The collar under the chin.
        d, pts = path_d(("M", (-11, top - 3)), ("Q", (0, top - 11), (11, top - 3)))
        a.path(d, pts, stroke=k["shirt_shade"], width=4)
        if "chest" in k:
            CHEST[k["chest"]](a, k, top, bottom)
    elif key == "head":
        (c, r) = part["circle"]
        gear = k.get("head", "hair")
        if gear == "hood":
            # The hood is the head's outline; the face shows through an oval.
            a.circle(c, r, k["hat"])
            a.ellipse(rel((0, -3)), 25, 27, k["skin"], width=4)
        else:
            a.circle(c, r, k["skin"])
            # The shade: a crescent on the lower right (two arcs).
            p0, p1 = rel((22, 18)), rel((4, -26))
            a.add(f'<path d="M{fmt(p0[0])} {fmt(p0[1])} A28 28 0 0 0 {fmt(p1[0])} {fmt(p1[1])} A30 30 0 0 1 {fmt(p0[0])} {fmt(p0[1])} Z" fill="{k["skin_shade"]}"/>')
        HEADGEAR[gear](a, k)
    else:
        r = part.get("r", LIMB_R)
        color = k["pants"] if key.startswith("leg") else k["shirt"]
        a.limb(part["a"], part["b"], r, color)
        if part.get("hand"):
            d = sub(part["b"], part["a"])
            n = math.hypot(*d)
            h = (part["b"][0] + d[0] / n * 3, part["b"][1] + d[1] / n * 3)
            a.circle(h, 10, k["skin"], width=4)
        if part.get("shoe"):
            sx = part["shoe"]
            a.ellipse((part["b"][0] + sx * 3, 7), 14, 8, k["shoes"], width=4)
    return a


# --- headgear and chest recipes (around the head's centre / on the torso) -------------------

def gear_hair(a, k):
    d, pts = path_d(("M", rel((-31, 9))), ("Q", rel((-30, 38)), rel((0, 35))), ("Q", rel((30, 38)), rel((31, 9))),
                    ("Q", rel((16, 27)), rel((0, 25))), ("Q", rel((-16, 27)), rel((-31, 9))), close=True)
    a.path(d, pts, fill=k["hair"], width=4)


def dome(a, k, bottom=14, width=34, height=52):
    d, pts = path_d(("M", rel((-width, bottom))), ("C", rel((-width, height)), rel((width, height)), rel((width, bottom))), close=True)
    a.path(d, pts + [rel((0, bottom + (height - bottom) * 0.75))], fill=k["hat"], width=4)
    # The shade on the lower right of the dome.
    d, pts = path_d(("M", rel((width - 4, bottom + 2))), ("Q", rel((width - 6, height - 16)), rel((10, height - 11))),
                    ("Q", rel((width - 14, height - 22)), rel((width - 14, bottom + 2))), close=True)
    a.path(d, pts, fill=k["hat_shade"], stroke=None)


def gear_helmet(a, k):
    dome(a, k, bottom=14, width=33, height=54)
    # The brim juts out at the back (his left) like a fire helmet's.
    d, pts = path_d(("M", rel((-46, 8))), ("Q", rel((-40, 14)), rel((-30, 16))), ("L", rel((34, 16))),
                    ("Q", rel((40, 14)), rel((40, 10))), ("L", rel((-46, 8))), close=True)
    a.path(d, pts, fill=k["hat"], width=4)
    a.path(*path_d(("M", rel((0, 17))), ("L", rel((0, 44)))), stroke=k["hat_shade"], width=4)
    d, pts = path_d(("M", rel((-8, 38))), ("L", rel((8, 38))), ("L", rel((7, 28))), ("Q", rel((0, 22)), rel((-7, 28))), close=True)
    a.path(d, pts, fill=k["trim"], width=3)


def gear_toque(a, k):
    a.path(*path_d(("M", rel((-8, 25))), ("Q", rel((-30, 30)), rel((-26, 14)))), stroke=INK, width=4)  # hair at the side
    for (x, y, r) in ((-17, 52, 15), (17, 52, 15), (0, 60, 17)):
        a.circle(rel((x, y)), r, k["hat"], width=4)
    a.add(f'<rect x="{fmt(rel((-24, 0))[0])}" y="{fmt(rel((0, 18))[1])}" width="48" height="30" rx="4" fill="{k["hat"]}" stroke="{INK}" stroke-width="4"/>',
          (rel((-12, 33)), 17), (rel((12, 33)), 17))
    a.ellipse(rel((12, 54)), 7, 4, k["hat_shade"], stroke=None)
    for x in (-10, 0, 10):
        a.path(*path_d(("M", rel((x, 22))), ("L", rel((x, 34)))), stroke=k["hat_shade"], width=3)


def gear_hood(a, k):
    # The mask: a frame around the eyes (which draw over it), its strap, and the snorkel.
    a.add(f'<rect x="{fmt(rel((-25, 0))[0])}" y="{fmt(rel((0, -13))[1])}" width="50" height="27" rx="11" fill="#BFE6FA" fill-opacity="0.6" stroke="{INK}" stroke-width="5"/>',
          (rel((0, 0)), 26))
    a.path(*path_d(("M", rel((-25, 2))), ("L", rel((-32, 4)))), stroke=INK, width=5)
    a.path(*path_d(("M", rel((25, 2))), ("L", rel((32, 4)))), stroke=INK, width=5)
    d, pts = path_d(("M", rel((30, -14))), ("Q", rel((40, -14)), rel((40, -2))), ("L", rel((40, 36))))
    a.path(d, pts, stroke=INK, width=10)
    a.path(d, pts, stroke=k["trim"], width=5)
    a.ellipse(rel((40, 38)), 5, 3, k["trim"], width=3)


def gear_stetson(a, k):
    d, pts = path_d(("M", rel((-21, 20))), ("L", rel((-20, 46))), ("Q", rel((-10, 52)), rel((0, 44))),
                    ("Q", rel((10, 52)), rel((20, 46))), ("L", rel((21, 20))), close=True)
    a.path(d, pts, fill=k["hat"], width=4)
    a.add(f'<rect x="{fmt(rel((-21, 0))[0])}" y="{fmt(rel((0, 21))[1])}" width="42" height="7" fill="{k["trim"]}"/>')
    d, pts = path_d(("M", rel((-52, 26))), ("Q", rel((-40, 14)), rel((0, 16))), ("Q", rel((40, 14)), rel((52, 26))),
                    ("Q", rel((30, 22)), rel((0, 22))), ("Q", rel((-30, 22)), rel((-52, 26))), close=True)
    a.path(d, pts, fill=k["hat"], width=4)
    a.path(*path_d(("M", rel((12, 44))), ("Q", rel((16, 36)), rel((15, 30)))), stroke=k["hat_shade"], width=4)


def gear_mohawk(a, k):
    # A solid green crest over the crown with five spikes on top (valleys well above the
    # scalp, so the colour reads between the ink edges at phone size).
    def at(deg, r):
        t = math.radians(deg)
        return rel((r * math.cos(t), r * math.sin(t)))
    pts = [at(58, 27)]
    for i, ang in enumerate((62, 76, 90, 104, 118)):
        tip = 60 if i == 2 else (55 if i in (1, 3) else 49)
        pts.append(at(ang, tip))
        if i < 4:
            pts.append(at(ang + 7, 41))
    pts.append(at(122, 27))
    d = "M" + " L".join(f"{fmt(p[0])} {fmt(p[1])}" for p in pts) + " Z"
    a.path(d, pts, fill=k["hat"], width=4)
    d, pts = path_d(("M", rel((-12, 31))), ("Q", rel((0, 24)), rel((14, 31))))
    a.path(d, pts, stroke=k["hat_shade"], width=4)
    # Shaved sides and one silver ring in the ear.
    a.circle(rel((-33, -8)), 4.5, "none", stroke="#C9CED6", width=3)


def gear_helm(a, k):
    # The plume first, so the helmet's rim covers its root.
    d, pts = path_d(("M", rel((-2, 44))), ("Q", rel((-10, 72)), rel((-40, 62))), ("Q", rel((-22, 60)), rel((-18, 50))),
                    ("Q", rel((-12, 64)), rel((-30, 56))), ("Q", rel((-12, 50)), rel((-2, 44))), close=True)
    a.path(d, pts, fill=k["trim"], width=4)
    dome(a, k, bottom=12, width=35, height=56)
    # Cheek guards down both sides and a nose guard between the eyes.
    for sx in (-1, 1):
        d, pts = path_d(("M", rel((sx * 35, 14))), ("L", rel((sx * 36, -14))), ("Q", rel((sx * 34, -22)), rel((sx * 26, -18))),
                        ("L", rel((sx * 24, 12))), close=True)
        a.path(d, pts, fill=k["hat"], width=4)
    a.add(f'<rect x="{fmt(rel((-3.5, 0))[0])}" y="{fmt(rel((0, -2))[1])}" width="7" height="18" rx="3" fill="{k["hat_shade"]}" stroke="{INK}" stroke-width="3"/>',
          (rel((0, 7)), 10))
    a.add(f'<rect x="{fmt(rel((-35, 0))[0])}" y="{fmt(rel((0, 12))[1])}" width="70" height="8" rx="3" fill="{k["hat_shade"]}" stroke="{INK}" stroke-width="4"/>',
          (rel((-30, 16)), 6), (rel((30, 16)), 6))
    for x in (-24, -8, 8, 24):
        a.circle(rel((x, 16)), 1.8, "#FFFFFF", stroke=None)


def gear_wild(a, k):
    for (x, y, r) in ((-33, -4, 9), (-36, 9, 11), (-28, 24, 12), (-12, 34, 12), (6, 36, 12),
                      (22, 28, 12), (34, 13, 11), (35, -1, 9)):
        a.circle(rel((x, y)), r, k["hat"], width=4)
    a.ellipse(rel((24, 24)), 5, 3, k["hat_shade"], stroke=None)
    # Goggles pushed up on the forehead.
    a.path(*path_d(("M", rel((-32, 30))), ("Q", rel((0, 40)), rel((32, 30)))), stroke=INK, width=5)
    for x in (-10, 10):
        a.circle(rel((x, 36)), 8, k["trim"], width=4)
        a.ellipse(rel((x - 3, 39)), 2.5, 1.6, "#FFFFFF", stroke=None)


def gear_tricorn(a, k):
    d, pts = path_d(("M", rel((-48, 20))), ("Q", rel((-36, 28)), rel((-26, 50))), ("Q", rel((0, 40)), rel((26, 50))),
                    ("Q", rel((36, 28)), rel((48, 20))), ("Q", rel((0, 12)), rel((-48, 20))), close=True)
    a.path(d, pts, fill=k["hat"], width=4)
    a.path(*path_d(("M", rel((-40, 22))), ("Q", rel((0, 16)), rel((40, 22)))), stroke="#C9CED6", width=3)
    # A small white skull and crossbones.
    a.path(*path_d(("M", rel((-8, 25))), ("L", rel((8, 35)))), stroke=k["trim"], width=3)
    a.path(*path_d(("M", rel((8, 25))), ("L", rel((-8, 35)))), stroke=k["trim"], width=3)
    a.circle(rel((0, 33)), 5.5, k["trim"], stroke=None)
    a.circle(rel((-2, 33)), 1.3, k["hat"], stroke=None)
    a.circle(rel((2, 33)), 1.3, k["hat"], stroke=None)
    # Stubble on the chin.
    a.ellipse(rel((0, -22)), 16, 8, k["skin_shade"], stroke=None)


HEADGEAR = dict(hair=gear_hair, helmet=gear_helmet, toque=gear_toque, hood=gear_hood, stetson=gear_stetson,
                mohawk=gear_mohawk, helm=gear_helm, wild=gear_wild, tricorn=gear_tricorn)


def chest_bands(a, k, top, bottom):
    for y in (62, 80):
        a.add(f'<rect x="-21" y="{y}" width="42" height="7" fill="{k["detail"]}" stroke="{INK}" stroke-width="2"/>')


def chest_buttons(a, k, top, bottom):
    d, pts = path_d(("M", (-13, top - 4)), ("L", (13, top - 4)), ("L", (0, top - 17)), close=True)
    a.path(d, pts, fill=k["detail"], width=3)
    for x in (-8, 8):
        for y in (62, 74, 86):
            a.circle((x, y), 2.6, "#4A5263", stroke=None)


def chest_zip(a, k, top, bottom):
    a.path(*path_d(("M", (0, top - 10)), ("L", (0, bottom + 6))), stroke=k["detail"], width=4)
    a.path(*path_d(("M", (-22, 92)), ("Q", (0, 84), (22, 92))), stroke=k["detail"], width=4)
    a.circle((0, top - 12), 3, "#C9CED6", stroke=INK, width=2)


def chest_vest(a, k, top, bottom):
    for sx in (-1, 1):
        d, pts = path_d(("M", (sx * 7, top - 6)), ("L", (sx * 21, top - 16)), ("L", (sx * 22, bottom + 16)),
                        ("Q", (sx * 14, bottom + 6), (sx * 6, bottom + 10)), close=True)
        a.path(d, pts, fill=k["detail"], width=3)
    star = []
    for i in range(10):
        ang = math.pi / 2 + i * math.pi / 5
        rr = 6.5 if i % 2 == 0 else 2.8
        star.append((-14 + rr * math.cos(ang), 86 + rr * math.sin(ang)))
    a.path("M" + " L".join(f"{fmt(p[0])} {fmt(p[1])}" for p in star) + " Z", star, fill="#D9DEE4", width=2)


def chest_studs(a, k, top, bottom):
    d, pts = path_d(("M", (-9, top - 5)), ("L", (9, top - 5)), ("L", (0, 74)), close=True)
    a.path(d, pts, fill=k["detail"], width=3)
    for (x, y) in ((-12, 100), (-14, 88), (-15, 76), (12, 100), (14, 88), (15, 76)):
        a.circle((x, y), 2.4, "#C9CED6", stroke=None)


def chest_cross(a, k, top, bottom):
    a.add(f'<rect x="-4" y="{bottom + 12}" width="8" height="{top - bottom - 26}" fill="{k["detail"]}" stroke="{INK}" stroke-width="2"/>')
    a.add(f'<rect x="-15" y="82" width="30" height="8" fill="{k["detail"]}" stroke="{INK}" stroke-width="2"/>')
    a.path(*path_d(("M", (-22, 56)), ("L", (22, 56))), stroke=k["shirt_shade"], width=3)


def chest_labcoat(a, k, top, bottom):
    d, pts = path_d(("M", (-10, top - 4)), ("L", (10, top - 4)), ("L", (0, 80)), close=True)
    a.path(d, pts, fill=k["detail"], width=3)
    a.path(*path_d(("M", (0, 80)), ("L", (0, bottom + 4))), stroke=k["shirt_shade"], width=3)
    a.add(f'<rect x="-20" y="64" width="12" height="12" rx="2" fill="{k["shirt"]}" stroke="{INK}" stroke-width="2"/>')
    for (x, c) in ((-17, "#C0392B"), (-12, "#2E4A7A")):
        a.add(f'<rect x="{x}" y="74" width="3" height="8" rx="1" fill="{c}"/>')


def chest_stripes(a, k, top, bottom):
    for y in (56, 70, 84, 98):
        a.add(f'<rect x="-21" y="{y}" width="42" height="5" fill="{k["detail"]}"/>')
    a.add(f'<rect x="-23" y="{bottom + 4}" width="46" height="9" rx="3" fill="#B3261E" stroke="{INK}" stroke-width="2"/>')


CHEST = dict(bands=chest_bands, buttons=chest_buttons, zip=chest_zip, vest=chest_vest, studs=chest_studs,
             cross=chest_cross, labcoat=chest_labcoat, stripes=chest_stripes)


def face_art(mood):
    """Brows and mouth of a mood, drawn around the head's centre."""
    a = Art()
    P = rel
    if mood == "worried":
        # Brows up in the middle, a small round mouth.
        a.path(*path_d(("M", P((-19, 14))), ("L", P((-6, 19)))), width=4)
        a.path(*path_d(("M", P((6, 19))), ("L", P((19, 14)))), width=4)
        a.ellipse(P((0, -20)), 5, 6, INK, stroke=None)
    elif mood == "panicked":
        # Brows high and steep, the mouth wide open, lines of fright beside the head.
        a.path(*path_d(("M", P((-20, 14))), ("L", P((-5, 22)))), width=4)
        a.path(*path_d(("M", P((5, 22))), ("L", P((20, 14)))), width=4)
        a.ellipse(P((0, -19)), 9, 10, INK, stroke=None)
        a.ellipse(P((0, -24)), 5, 3, "#D9776B", stroke=None)
        for dx in (-1, 1):
            a.path(*path_d(("M", P((dx * 40, 10))), ("L", P((dx * 47, 16)))), width=4)
            a.path(*path_d(("M", P((dx * 41, -2))), ("L", P((dx * 49, -2)))), width=4)
    elif mood == "relieved":
        # Eyes shut in a smile, a wide open smile.
        for ex in (-11, 11):
            a.path(*path_d(("M", P((ex - 8, -1))), ("Q", P((ex, 10)), P((ex + 8, -1)))), width=4)
        a.add(f'<path d="M{fmt(P((-12, -13))[0])} {fmt(P((-12, -13))[1])} Q{fmt(P((0, -32))[0])} {fmt(P((0, -32))[1])} '
              f'{fmt(P((12, -13))[0])} {fmt(P((12, -13))[1])} Z" fill="{INK}" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>',
              (P((0, -20)), 16))
        a.ellipse(P((0, -24)), 5, 3, "#D9776B", stroke=None)
    elif mood == "blasted":
        # Soot, crossed-out eyes and a wobbly mouth.
        a.ellipse(P((-14, -8)), 11, 7, "#4A5263", stroke=None, extra=' fill-opacity="0.55"')
        a.ellipse(P((15, 8)), 9, 6, "#4A5263", stroke=None, extra=' fill-opacity="0.45"')
        for ex in (-11, 11):
            a.path(*path_d(("M", P((ex - 6, 6))), ("L", P((ex + 6, -6)))), width=4)
            a.path(*path_d(("M", P((ex - 6, -6))), ("L", P((ex + 6, 6)))), width=4)
        a.path(*path_d(("M", P((-10, -20))), ("Q", P((-5, -15)), P((0, -20))), ("Q", P((5, -25)), P((10, -20)))), width=4)
    return a


def eyes_art():
    a = Art()
    for ex in (-11, 11):
        a.ellipse(rel((ex, 0)), 8.5, 10.5, "#FFFFFF", width=3)
    return a


def pupils_art():
    a = Art()
    for ex in (-11, 11):
        a.circle(rel((ex, 0)), 4.5, INK, stroke=None)
        a.circle(rel((ex - 1.5, 1.8)), 1.4, "#FFFFFF", stroke=None)
    return a


SWEAT_AT = rel((-34, 22))


def sweat_art():
    a = Art()
    x, y = SWEAT_AT
    d, pts = path_d(("M", (x, y + 7)), ("Q", (x + 5, y - 1), (x, y - 4)), ("Q", (x - 5, y - 1), (x, y + 7)), close=True)
    return a.path(d, pts, fill=DROP, width=2)


def bomb_art():
    a = Art()
    cx, cy = BOMB_C
    # The cap the fuse comes out of, tilted toward the fuse.
    cap = (cx + 7.5, cy + 14)
    a.add(f'<rect x="{fmt(cap[0] - 7)}" y="{fmt(cap[1] - 5)}" width="14" height="10" rx="3" fill="{BOMB}" stroke="{INK}" stroke-width="4" '
          f'transform="rotate(-30 {fmt(cap[0])} {fmt(cap[1])})"/>', (cap, 10))
    a.circle(BOMB_C, BOMB_R, BOMB)
    a.ellipse((cx - 7, cy + 7), 5.3, 3.2, "#FFFFFF", stroke=None, angle=35, extra=' fill-opacity="0.85"')
    return a


def spark_art(c=(0, 0), r=12):
    a = Art()
    pts = []
    for i in range(16):
        ang = i * math.pi / 8
        rr = r if i % 2 == 0 else r * 0.45
        pts.append((c[0] + rr * math.cos(ang), c[1] + rr * math.sin(ang)))
    d = "M" + " L".join(f"{fmt(p[0])} {fmt(p[1])}" for p in pts) + " Z"
    return a.path(d, pts, fill=SPARK, width=3)


# --- output -------------------------------------------------------------------------------

def svg_of(art, origin, angle=0.0, pad=2):
    """The art as a picture whose pivot is `origin` (world), drawn turned by -angle so that
    an object rotated by `angle` shows it as placed. Returns (svg text, pivot)."""
    lo = [1e9, 1e9]
    hi = [-1e9, -1e9]
    for (p, r) in art.bounds:
        q = rot(sub(p, origin), -angle)
        lo = [min(lo[0], q[0] - r), min(lo[1], q[1] - r)]
        hi = [max(hi[0], q[0] + r), max(hi[1], q[1] + r)]
    lo = [math.floor(lo[0] - pad), math.floor(lo[1] - pad)]
    hi = [math.ceil(hi[0] + pad), math.ceil(hi[1] + pad)]
    w, h = hi[0] - lo[0], hi[1] - lo[1]
    t = f"translate({-lo[0]} {hi[1]}) scale(1 -1) rotate({fmt(-angle)}) translate({fmt(-origin[0])} {fmt(-origin[1])})"
    body = f'<g transform="{t}">{"".join(art.items)}</g>'
    svg = f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">{body}</svg>\n'
    return svg, [round(-lo[0] / w, 4), round(-lo[1] / h, 4)]


class Out(CheckedWriter):

    def sprite(self, folder, key, art, origin, angle=0.0):
        svg, pivot = svg_of(art, origin, angle)
        self.write(os.path.join(folder, key + ".svg"), svg)
        self.write(os.path.join(folder, key + ".sprite.json"), json.dumps({"pivot": pivot}) + "\n")


def sprites(out, skin, k):
    folder = os.path.join("assets", "Man", "man" + skin)
    for part in PARTS:
        c, angle = frame(part)
        origin = c
        if part["key"] == "torso":
            origin = (0, part["b"][1] - part["r"])  # breathes from the belt up
        out.sprite(folder, part["key"], draw_part(part, k), origin, angle)
    for mood in ("worried", "panicked", "relieved", "blasted"):
        out.sprite(folder, "face_" + mood, face_art(mood), HEAD_C)
    out.sprite(folder, "eyes", eyes_art(), HEAD_C)
    out.sprite(folder, "pupils", pupils_art(), HEAD_C)
    out.sprite(folder, "sweat", sweat_art(), SWEAT_AT)
    out.sprite(folder, "bomb", bomb_art(), BOMB_C)
    out.sprite(folder, "spark", spark_art(), (0, 0))
    # The thumbnail: every part at rest in its drawing order, face worried.
    whole = Art()
    for part in sorted(PARTS, key=lambda p: p["order"]):
        if part["key"] == "arm_upper_r":
            fuse = Art().path(f"M{fmt(FUSE_BASE[0])} {fmt(FUSE_BASE[1])} L{fmt(FUSE_TIP[0])} {fmt(FUSE_TIP[1])}",
                              [FUSE_BASE, FUSE_TIP], stroke=FUSE, width=5)
            for src in (fuse, bomb_art()):
                whole.items += src.items
                whole.bounds += src.bounds
        src = draw_part(part, k)
        whole.items += src.items
        whole.bounds += src.bounds
    for src in (eyes_art(), pupils_art(), face_art("worried"), sweat_art(), spark_art(FUSE_TIP)):
        whole.items += src.items
        whole.bounds += src.bounds
    svg, _ = svg_of(whole, (0, 0), 0, pad=6)
    out.write(os.path.join(folder, "shortcut.svg"), svg)


# --- the template -------------------------------------------------------------------------

def v2(p):
    return [units(p[0]), units(p[1])]


def node(name, position=None, rotation=None, components=None, children=None, tag=None, layer=None, active=None):
    n = {"name": name}
    if tag:
        n["tag"] = tag
    if layer is not None:
        n["layer"] = layer
    if active is not None:
        n["active"] = active
    if position is not None:
        n["position"] = position
    if rotation:
        n["rotation"] = round(rotation, 3)
    if components:
        n["components"] = components
    if children:
        n["children"] = children
    return n


def sprite(key, order):
    return {"sprite": f"Man/man0/{key}", "sortingLayer": "Man", "sortingOrder": order}


def dressed(key, order):
    """A sprite part that wears the skin in use (ManSkin swaps its picture on MAN_CHANGE)."""
    return {"SpriteRenderer": sprite(key, order), "ManSkin": {"key": key}}


def part_node(part):
    c, angle = frame(part)
    comps = {}
    children = []
    if part["key"] in ("torso", "head"):
        art_at = (0, 0)
        if part["key"] == "torso":
            art_at = to_local(part, (0, part["b"][1] - part["r"]))
        art = node("Art", v2(art_at), components=dressed(part["key"], part["order"]))
        if part["key"] == "head":
            # The face is ManMood's: it shows the mood's picture, not the skin's.
            art["children"] = [
                node("Eyes", [0, 0], components=dressed("eyes", ORDERS["eyes"])),
                node("Pupils", [0, 0], components=dressed("pupils", ORDERS["pupils"])),
                node("Face", [0, 0], components={"SpriteRenderer": sprite("face_worried", ORDERS["face"])}),
                node("Sweat", v2(sub(SWEAT_AT, HEAD_C)), components=dressed("sweat", ORDERS["sweat"])),
            ]
        children.append(art)
        # The body carries the colliders, so it hears the arrows; its art is on the child.
        comps["ManSkin"] = {"key": ""}
    else:
        comps.update(dressed(part["key"], part["order"]))
    comps["Rigidbody2D"] = {"mass": part["mass"], "angularDrag": 0.5}
    if "circle" in part:
        comps["CircleCollider2D"] = {"radius": units(part["circle"][1] + 1)}
    else:
        _, _, length = capsule(part)
        r = part.get("r", LIMB_R)
        comps["BoxCollider2D"] = {"size": [units(2 * r), units(length)]}
        comps["CircleCollider2D"] = {"radius": units(r), "offset": [0, units(length / 2)]}
        comps["CircleCollider2D#2"] = {"radius": units(r), "offset": [0, units(-length / 2)]}
        if part.get("shoe"):
            # A flat sole, so that he can stand.
            sole = to_local(part, (part["b"][0] + part["shoe"] * 3, 6))
            comps["BoxCollider2D#2"] = {"size": [0.26, 0.12], "offset": v2(sole)}
    if part["parent"]:
        pin = part.get("joint", part.get("a"))
        comps["HingeJoint2D"] = {
            "connectedBody": part["parent"], "anchor": v2(to_local(part, pin)),
            "useLimits": True, "lowerAngle": part["limits"][0], "upperAngle": part["limits"][1],
            "useMotor": True, "motorSpeed": 0, "maxMotorTorque": part["torque"],
            "breakForce": part["brk"]}
        # Spikes at 3 units/s tear any part; a crusher tears the head sooner than a limb.
        item = {"hingeConnectToMe": part["hinged"], "thornSpeed": 3,
                "crushMomentum": 25 if part["key"] == "head" else 60}
        comps["ManHead" if part["key"] == "head" else "ManBodyItem"] = item
    if part["key"] == "torso":
        children.append(node("ExplodeAnchor", [0, -0.2]))
    if part["key"] == "arm_lower_r":
        bomb_local = to_local(part, BOMB_C)
        lead = v2(sub(FUSE_TIP, BOMB_C))
        children.append(node("Bomb", v2(bomb_local), -angle, tag="Man", layer=LAYER, components={
            # Not dressed: its collider reports to the arm's ManSkin already (one hurt sound).
            "SpriteRenderer": sprite("bomb", ORDERS["bomb"]),
            "CircleCollider2D": {"radius": units(BOMB_R + 1), "offset": [0, 0]},
            "LineRenderer": {"useWorldSpace": False, "width": 0.05, "color": FUSE,
                             "sortingLayer": "Man", "sortingOrder": ORDERS["fuse"],
                             "points": [v2(sub(FUSE_BASE, BOMB_C)) + [0], lead + [0]]}},
            children=[
                node("LeadEnd", v2(sub(FUSE_BASE, BOMB_C))),
                node("Lead", lead, components={
                    **dressed("spark", ORDERS["spark"]),
                    "ParticleSystem": {
                        "seed": 7, "shape": "Cone", "shapeRadius": 0.02, "coneAngle": 60,
                        "simulationSpace": "World", "rateOverTime": 28, "startLifetime": [0.2, 0.4],
                        "startSpeed": [0.4, 0.9], "startSize": [0.03, 0.06], "gravityModifier": 0.4,
                        "startColor": [SPARK, DANGER], "colorOverLifetime": [[0, "#FFFFFF"], [1, "#FFFFFF00"]],
                        "sortingLayer": "Man", "sortingOrder": ORDERS["spark"] + 1}}),
            ]))
    return node(part["name"], v2(c), angle, comps, children or None, tag="Man", layer=LAYER)


def template():
    mood = {
        "face": "Head/Art/Face", "eyes": "Head/Art/Eyes", "pupils": "Head/Art/Pupils",
        "head": "Head/Art", "breath": "Torso/Art", "sweat": "Head/Art/Sweat",
        "bomb": "ArmLowerR/Bomb", "fuse": "ArmLowerR/Bomb",
        "worried": "Man/man0/face_worried", "panicked": "Man/man0/face_panicked",
        "relieved": "Man/man0/face_relieved", "blasted": "Man/man0/face_blasted"}
    root = node("Man", components={
        "Man": {"head": "Head", "link": "Torso", "lead": "ArmLowerR/Bomb/Lead",
                "leadEnd": "ArmLowerR/Bomb/LeadEnd", "explodeAnchor": "Torso/ExplodeAnchor",
                "boomParticleTemplate": "Templates/Effects/Explosion",
                "smokeWaterParticle": "Templates/Effects/SmokePuff"},
        "ManMood": mood, "ManFlail": {}},
        children=[part_node(p) for p in PARTS])
    return root


def dump(n, indent=0):
    """One object per block, each component on one line: short to read and to diff."""
    pad = " " * indent
    lines = [pad + "{"]
    keys = [k for k in n if k not in ("components", "children")]
    head = ", ".join(f'"{k}": {json.dumps(n[k])}' for k in keys)
    parts = [pad + " " + head]
    if "components" in n:
        comp = [pad + '   ' + f'"{k}": {json.dumps(v)}' for k, v in n["components"].items()]
        parts.append(pad + ' "components": {\n' + ",\n".join(comp) + "}")
    if "children" in n:
        kids = [dump(c, indent + 2) for c in n["children"]]
        parts.append(pad + ' "children": [\n' + ",\n".join(kids) + "]")
    lines.append(",\n".join(parts))
    lines.append(pad + "}")
    return "\n".join(lines)


def main(argv):
    check = "--check" in argv
    skins = [argv[argv.index("--skin") + 1]] if "--skin" in argv else sorted(SKINS, key=int)
    out = Out(check)
    for skin in skins:
        sprites(out, skin, SKINS[skin])
    if "0" in skins:
        text = ("// The man: a ragdoll of ten parts drawn from Man/man0 (made by tools/art/man_kit.py;\n"
                "// edit the recipes there, not this file). See assets/Man/README.md for the part keys.\n"
                + dump(template()) + "\n")
        out.write(os.path.join("assets", "Templates", "Man", "Man.json"), text)
    if out.diff:
        print("out of date:\n  " + "\n  ".join(out.diff))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
