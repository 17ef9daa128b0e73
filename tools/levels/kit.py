"""The level kit that every world's generator shares: the parts a level is laid of, the
scene around them, the hint file written from steps that name their part by path, and the
scene reader that finds a level's tappable parts as the game lists them.

A world's generator imports it (see tools/levels/README.md for a new world):

    import os, sys
    sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    import kit

Every piece returns the plain scene object the game reads (template, name, position,
components, overrides); pass `extra` components or edit the dict for what a piece does not
offer. The output is deterministic: the same data writes the same bytes.
"""
import copy
import json
import math
import os

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
ASSETS = os.path.join(ROOT, "assets")
SCENES = os.path.join(ASSETS, "Scenes")


def hints_dir(section):
    return os.path.join(ASSETS, "Hints", "Release", section)


# Pieces -------------------------------------------------------------------------------------

def sized(template, name, x, y, w, h, rot=None, order=None):
    """A template instance whose art and collider are w x h."""
    o = {"template": template, "name": name, "position": [x, y],
         "components": {"SpriteRenderer": {"size": [w, h]}, "BoxCollider2D": {"size": [w, h]}}}
    if order is not None:
        o["components"]["SpriteRenderer"]["sortingOrder"] = order
    if rot is not None:
        o["rotation"] = rot
    return o


def ground(name, x, y, w, h, order=None):
    """Grass-topped earth: floors, pool floors (order -1 keeps them under the water)."""
    return sized("Templates/Level/Ground", name, x, y, w, h, order=order)


def ledge(name, x, y, w, h=0.6, rot=None):
    """Grey stone: walls, shelves, dividers."""
    return sized("Templates/Level/Ledge", name, x, y, w, h, rot)


def wood(name, x, y, w, h=0.4, rot=None, mass=None, extra=None):
    """A plain (not tappable) wooden plank: fixed, or a loose body when `mass` is given."""
    o = sized("Templates/Level/Plank", name, x, y, w, h)
    c = o["components"]
    if mass is not None:
        c["Rigidbody2D"] = {"mass": mass, "angularDrag": 0.5}
    if extra:
        c.update(extra)
    if rot:
        o["rotation"] = rot
    return o


def tap_block(name, x, y, w=1.0, h=1.0, mass=None):
    """A yellow block the player taps away: fixed unless given a mass."""
    o = {"template": "Templates/Mechanisms/TapBlock", "name": name, "position": [x, y]}
    c = {}
    if (w, h) != (1.0, 1.0):
        o["scale"] = [w, h]  # the unit shape and art scale with it
    if mass is not None:
        c["Rigidbody2D"] = {"mass": mass}
    if c:
        o["components"] = c
    return o


def tap_plank(name, x, y, w=2.4, rot=0, extra=None, slick=False):
    """A yellow plank the player taps away, w long; `slick` for a slide he never stops on."""
    c = {"BoxCollider2D": {"size": [w, 0.4]}, "BoxCollider2D#2": {"isTrigger": True, "size": [w, 0.96]}}
    if slick:
        c["BoxCollider2D"]["sharedMaterial"] = {"friction": 0, "bounciness": 0}
    if extra:
        c.update(extra)
    o = {"template": "Templates/Mechanisms/Plank", "name": name, "position": [x, y],
         "overrides": {"Art": {"components": {"SpriteRenderer": {"size": [w, 0.4]}}}},
         "components": c}
    if rot:
        o["rotation"] = rot
    return o


def pin(name, x, y, rot=0):
    o = {"template": "Templates/Mechanisms/Pin", "name": name, "position": [x, y]}
    if rot:
        o["rotation"] = rot
    return o


def rock(name, x, y, mass=2):
    return {"template": "Templates/Mechanisms/Rock", "name": name, "position": [x, y],
            "components": {"Rigidbody2D": {"mass": mass}}}


def glass(name, x, y, w, h=0.4, broken=None, rot=None):
    """Glass breaks under a hard enough blow (`broken`: the force), never under a tap."""
    o = sized("Templates/Mechanisms/Glass", name, x, y, w, h)
    if broken is not None:
        o["components"]["Glass"] = {"brokenForce": broken}
    if rot is not None:
        o["rotation"] = rot
    return o


def thorns(name, x, y, w=2.0, rot=None):
    """A strip of spikes: they pop balloons, and a fall onto them tears him apart."""
    o = {"template": "Templates/Mechanisms/Thorns", "name": name, "position": [x, y],
         "components": {"SpriteRenderer": {"size": [w, 0.5]}, "BoxCollider2D": {"size": [w, 0.36]}}}
    if rot is not None:
        o["rotation"] = rot
    return o


def rope(name, x, y, length=None, holds=None, nodes=None, hook=True):
    """A rope the player cuts, hanging from a fixed point (x, y): `length` straight down, or
    along `nodes` (relative to that point). `holds` is the path of the body its lower end is
    pinned to. Its links are made when the level loads: Segment0, Segment1, ... down the rope
    (a hint step names one as "<name>/Segment<k>")."""
    r = {"nodes": nodes or [[0, 0], [0, -length]], "HangFirstSegment": True}
    if holds:
        r.update({"HangLastSegment": True, "LastSegmentConnectedBody": holds})
    o = {"template": "Templates/Mechanisms/Rope", "name": name, "position": [x, y],
         "components": {"Rope": r}}
    if hook:
        o["children"] = [{"name": "Hook", "position": [0, 0.05], "components": {
            "SpriteRenderer": {"sprite": "Mechanisms/Rope/hook", "sortingLayer": "Level",
                               "sortingOrder": 2}}}]
    return o


def crusher(name, man_x, man_y, rise=3.4, w=1.0, dx=0.0, bx=-0.05, mass=16):
    """A red herring over his head: a yellow plank `rise` above his feet (man_x, man_y), `dx`
    to the side, with a boulder on it (`bx` from him) that crushes him when the plank is
    tapped away. Returns [plank, boulder], named name and name + "Boulder"."""
    y = round(man_y + rise, 3)
    return [tap_plank(name, round(man_x + dx, 3), y, w),
            rock(name + "Boulder", round(man_x + bx, 3), round(y + 0.45, 3), mass)]


def crushers(man_x, man_y, low=2.9, high=4.0):
    """Two crushers over his head, one `low` above his feet to the left and one `high` to the
    right, their boulders clear of each other's plank."""
    return (crusher("LidLow", man_x, man_y, rise=low, dx=-0.55, bx=-0.3)
            + crusher("LidHigh", man_x, man_y, rise=high, dx=0.5, bx=0.2))


def man(x, y, rot=None):
    """The man standing with his feet at (x, y)."""
    o = {"template": "Templates/Man/Man", "name": "Man", "position": [x, y]}
    if rot is not None:
        o["rotation"] = rot
    return o


def water(x, y, width=3.0):
    """The pool's water, `width` across, its surface at y."""
    o = {"template": "Templates/Level/Water", "name": "Water", "position": [x, y]}
    if abs(width - 3.0) > 1e-6:
        o["scale"] = [round(width / 3.0, 4), 1]
    return o


def guide_hand(x, y, rise=1.5):
    """A world's first level's hand: it comes down from `rise` above (and a little to the
    right, as its finger points) onto the centre (x, y) of the part to tap and presses it,
    again and again until the first tap."""
    side = round(rise * 0.4, 3)
    return {"template": "Templates/Level/GuideHand", "name": "GuideHand",
            "position": [round(x + side, 3), round(y + rise, 3)],
            "components": {"FirstUserGuideHand": {}},
            "overrides": {"EndPos": {"position": [-side, -rise]}}}


def telegraphed(o, how):
    """Marks a part that moves, vanishes or changes by itself early in the level and shows
    beforehand that it will (`how`: "cracks", "blinks", "seen moving"); the verifier lets it.
    Returns the part."""
    o.setdefault("components", {})["Telegraphed"] = {"how": how}
    return o


def fail_detector(count, delay=2.0, kind="FailDetector", extra=None):
    """The detector that offers the restart once he is stuck, switched on `delay` s in;
    `count` is how many taps the level's parts allow."""
    fields = {"clickableCount": count}
    fields.update(extra or {})
    return [{"name": "FailDetector", "components": {kind: fields}},
            {"name": "FailDetectorOn",
             "components": {"ActivateAfter": {"target": "FailDetector", "delay": delay}}}]


# The scene ----------------------------------------------------------------------------------

def tap_count(objs):
    """How many taps a level's parts allow, for its fail detector: one per tappable part."""
    n = 0
    for o in objs:
        if o.get("name") in ("Man", "Water"):
            continue
        if o.get("tag") == "clickable" or o.get("template", "") in (
                "Templates/Mechanisms/TapBlock", "Templates/Mechanisms/Plank",
                "Templates/Mechanisms/Pin", "Templates/Mechanisms/FallTiles"):
            n += 1
    return n


def write_world(section, levels, detectors, only=()):
    """Writes each level function's scene and hint (only those named in `only`, if any). A
    level from the third on gets a fail detector counting its taps, of the kind `detectors`
    names for it (else the plain one); the first two teach and cannot be lost."""
    for f in levels:
        name = f.__name__
        if only and name not in only:
            continue
        about, bands, parts, extra, taps = f()
        fd = []
        if name in detectors:
            fd = fail_detector(tap_count(parts), delay=1, kind=detectors[name],
                               extra={"checkManInScreen": False})
        elif name not in (section + "_1", section + "_2"):
            fd = fail_detector(tap_count(parts), delay=1)
        doc = scene(bands, parts, before_hud=extra, after_dialogs=fd)
        write(os.path.join(SCENES, name + ".json"), comment(about) + dump_indented(doc))
        write(os.path.join(hints_dir(section), name + ".json"), hint_text(doc, taps, name))


def scene(bands, sprites, before_hud=(), after_hud=(), after_dialogs=()):
    """A level scene: controller, camera, the time limit's three bands (seconds; one number
    for all three), the frame, the parts under "sprites", the HUD and the dialogs."""
    t1, t2, t3 = bands if isinstance(bands, (tuple, list)) else (bands, bands, bands)
    objs = [{"template": "Templates/Level/Controller"},
            {"template": "Templates/Level/Camera"},
            {"name": "TimeLimit", "components": {"TimeLimit": {"Time1": t1, "Time2": t2, "Time3": t3}}},
            {"template": "Templates/Level/Frame"},
            {"name": "sprites", "children": list(sprites)}]
    objs.extend(before_hud)
    objs.append({"template": "Templates/Level/Hud"})
    objs.extend(after_hud)
    objs.append({"template": "Templates/DialogController", "name": "Dialogs"})
    objs.extend(after_dialogs)
    return {"objects": objs}


def comment(lines):
    return "".join("// " + line + "\n" for line in lines)


def dump_indented(doc):
    """The scene as indented JSON, one key per line."""
    return json.dumps(doc, indent=1) + "\n"


def dump_lines(doc):
    """One root object per line, one sprite per line: compact but readable in a diff."""
    lines = ["{", ' "objects": [']
    roots = doc["objects"]
    for i, r in enumerate(roots):
        end = "," if i + 1 < len(roots) else ""
        if "children" in r and r.get("name") == "sprites":
            lines.append('  {"name": "sprites", "children": [')
            kids = r["children"]
            for j, k in enumerate(kids):
                lines.append("    " + json.dumps(k) + ("," if j + 1 < len(kids) else ""))
            lines.append("  ]}" + end)
        else:
            lines.append("  " + json.dumps(r) + end)
    lines.append(" ]")
    lines.append("}")
    return "\n".join(lines) + "\n"


# Where written files go instead of assets/ when set (the check that the committed levels
# are what their generators write runs each generator into a temporary folder).
OUT_ENV = "DOUSE_LEVELS_OUT"


def write(path, text):
    """Writes a file under assets/ (or, with DOUSE_LEVELS_OUT set, at the same place under
    that folder)."""
    out = os.environ.get(OUT_ENV)
    if out:
        rel = os.path.relpath(os.path.abspath(path), ASSETS)
        if rel.startswith(".."):
            raise ValueError("%s is not under %s" % (path, ASSETS))
        path = os.path.join(out, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(text)


# Hint steps by part path --------------------------------------------------------------------

def hint_text(doc, steps, scene_name="scene"):
    """The hint file for the scene `doc` from steps (time, path): `path` names the part under
    "sprites" ("Shelf", "Rope/Segment3", "Dryer/Switch"), or a balloon generator for a tap on
    the balloon it makes. Each step is written with the index the replay reads and the path
    it checks it against. A step (time, path, (press, release)) drags the bow at `path` from
    the world point `press` to `release`."""
    parts, generators = tappables(doc)
    out = []
    for step in steps:
        t, path = step[0], step[1]
        full = path if path.startswith("sprites/") else "sprites/" + path
        if len(step) == 3:  # (time, the bow's path, (press, release)): a drag on the bow
            press, release = step[2]
            out.append({"time": float(t), "index": -1, "indexBalloonGen": -1, "path": full,
                        "drag": {"from": list(press), "to": list(release)}})
            continue
        if full in parts:
            index, gen = parts.index(full), -1
        elif full in generators:
            index, gen = -1, generators.index(full)
        else:
            raise ValueError("%s: hint step at %s s names %s, which is no tappable part or "
                             "generator (there are: %s)" % (scene_name, t, full,
                                                            ", ".join(parts + generators)))
        out.append({"time": float(t), "index": index, "indexBalloonGen": gen, "path": full})
    return json.dumps({"hints": out}, indent=2) + "\n"


# Reading scenes -----------------------------------------------------------------------------

def load_json(path):
    """A scene or template file: JSON with whole-line // comments."""
    with open(path) as f:
        text = "".join(line for line in f if not line.lstrip().startswith("//"))
    return json.loads(text)


_templates = {}


def template(path):
    if path not in _templates:
        _templates[path] = load_json(os.path.join(ASSETS, path + ".json"))
    return copy.deepcopy(_templates[path])


def _merge_components(obj, comps):
    """An instance's components merge into the template's, field by field."""
    mine = obj.setdefault("components", {})
    for key, fields in comps.items():
        mine[key] = dict(mine[key], **fields) if key in mine else dict(fields)


def _apply(obj, desc):
    for k in ("name", "tag", "active", "position", "rotation", "scale"):
        if k in desc:
            obj[k] = desc[k]
    if "components" in desc:
        _merge_components(obj, desc["components"])


def _child(obj, path):
    for part in path.split("/"):
        obj = next((c for c in obj.get("children", []) if c.get("name") == part), None)
        if obj is None:
            return None
    return obj


def resolve(node):
    """A node with every template instance expanded into plain objects."""
    if "template" in node:
        obj = resolve(template(node["template"]))
        _apply(obj, node)
        for path, desc in node.get("overrides", {}).items():
            target = obj if path in (".", "") else _child(obj, path)
            if target is None:
                raise ValueError("override for %r: no such object in %s" % (path, node["template"]))
            _apply(target, desc)
            target.setdefault("children", []).extend(resolve(k) for k in desc.get("children", []))
        obj.setdefault("children", []).extend(resolve(k) for k in node.get("children", []))
        return obj
    out = {k: v for k, v in node.items() if k != "children"}
    out["children"] = [resolve(k) for k in node.get("children", [])]
    return out


# A rope's links as the game lays them: 0.4 long, overlapping by a quarter, the count rounded.
ROPE_LINK, ROPE_OVERLAP = 0.4, 0.25


def rope_links(nodes):
    total = sum(math.dist(a, b) for a, b in zip(nodes, nodes[1:]))
    covered, steps = [], 0.0
    while not covered or covered[-1] < total - 1e-5:
        covered.append(steps + ROPE_LINK)
        steps += ROPE_LINK * (1 - ROPE_OVERLAP)
    n = len(covered)
    if n > 1 and total - covered[n - 2] < covered[n - 1] - total:
        n -= 1
    return n


def tappables(doc):
    """(parts, generators): the paths of the tappable parts under "sprites" in the order the
    hint index counts them (file order, depth first, rope links after the rope's own
    children; the man and the water are never searched), and of the balloon generators."""
    roots = [resolve(o) for o in doc["objects"]]
    sprites = next((r for r in roots if r.get("name") == "sprites"), None)
    parts, generators = [], []
    if sprites is None:
        return parts, generators

    def walk(o, path):
        for c in o.get("children", []):
            name = c.get("name", "GameObject")
            if name in ("Man", "Water"):
                continue
            p = path + "/" + name
            if c.get("tag") == "clickable":
                parts.append(p)
            comps = c.get("components", {})
            if "GenBalloon" in comps:
                generators.append(p)
            walk(c, p)
            rope = comps.get("Rope")
            if rope and rope.get("SegmentsTemplates") == ["Templates/Mechanisms/RopeSegmentTap"]:
                parts.extend(p + "/Segment%d" % i for i in range(rope_links(rope["nodes"])))

    walk(sprites, "sprites")
    return parts, generators
