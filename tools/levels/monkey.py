#!/usr/bin/env python3
"""Random-tapping check of levels: how often does a player who just taps stuff win?

For each level it plays RUNS headless runs (default 100). A run taps 1-6 times, each tap at a
random time in [0, HORIZON] s (default 8) after the scene starts, at a random point inside the
hit area of a random tappable part (an object tagged "clickable" under "sprites", with its
colliders as they are in the scene file at the start; a part tapped twice or moved away just
makes a useless tap). The taps are written as a `--script` file and played by

    douse --headless --offline --scene NAME --script RUN.jsonl --data-dir <fresh temp dir>

A run counts as won when the win dialog ("WinDialog", 3 stars) or the collect-star dialog
("CollectStarDialog", a win with fewer stars) shows before the fuse has burnt down; the
script waits for the first and, if it never shows, the same taps are replayed waiting for the
second. The random numbers come from one seed per level (its name and --seed), so the same
build gives the same figures.

Hit areas are read from the scene and its templates (positions, rotations, scales, overrides;
BoxCollider2D, CircleCollider2D and PolygonCollider2D on the tagged object itself). Parts made
while the level runs (rope segments expanded at build time, generated balloons) are not seen.

    python3 tools/levels/monkey.py fan_3 fan_5 [--runs 100] [--seed 1] [--horizon 8]
        [--douse build-Lpolish/douse] [--jobs 4] [--show]   # --show prints each run's taps

Prints one line per level: wins / runs and the win rate. LEVELS.md asks levels 3-8 for at most
10 % and levels 9-10 for at most 5 %.
"""
import argparse
import copy
import json
import math
import os
import random
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
ASSETS = os.path.join(ROOT, "assets")
PX_PER_UNIT = 100.0
SCREEN = (720, 1280)


# Reading scenes -----------------------------------------------------------------------------

def load_json(path):
    """A scene or template file: JSON with whole-line // comments."""
    with open(path) as f:
        text = "".join(l for l in f if not l.lstrip().startswith("//"))
    return json.loads(text)


_templates = {}


def template(path):
    if path not in _templates:
        _templates[path] = load_json(os.path.join(ASSETS, path + ".json"))
    return copy.deepcopy(_templates[path])


def merge_components(obj, comps):
    """An instance's components merge into the template's, field by field ("Type#N": N-th)."""
    mine = obj.setdefault("components", {})
    for key, fields in comps.items():
        if key in mine:
            mine[key] = dict(mine[key], **fields)
        else:
            mine[key] = dict(fields)


def apply_props(obj, desc):
    for k in ("name", "tag", "active", "position", "rotation", "scale"):
        if k in desc:
            obj[k] = desc[k]
    if "components" in desc:
        merge_components(obj, desc["components"])


def find_child(obj, path):
    for part in path.split("/"):
        obj = next((c for c in obj.get("children", []) if c.get("name") == part), None)
        if obj is None:
            return None
    return obj


def resolve(node):
    """A node with every template instance expanded into plain objects."""
    if "template" in node:
        obj = resolve(template(node["template"]))
        apply_props(obj, node)
        for path, desc in node.get("overrides", {}).items():
            target = obj if path in (".", "") else find_child(obj, path)
            if target is None:
                raise ValueError("override for %r: no such object in %s" % (path, node["template"]))
            apply_props(target, desc)
            target.setdefault("children", []).extend(resolve(k) for k in desc.get("children", []))
        obj.setdefault("children", []).extend(resolve(k) for k in node.get("children", []))
        return obj
    out = {k: v for k, v in node.items() if k != "children"}
    out["children"] = [resolve(k) for k in node.get("children", [])]
    return out


class Affine:
    """x' = a x + b y + tx, y' = c x + d y + ty."""

    def __init__(self, a=1.0, b=0.0, c=0.0, d=1.0, tx=0.0, ty=0.0):
        self.a, self.b, self.c, self.d, self.tx, self.ty = a, b, c, d, tx, ty

    @staticmethod
    def trs(pos, deg, scale):
        r = math.radians(deg)
        cs, sn = math.cos(r), math.sin(r)
        return Affine(cs * scale[0], -sn * scale[1], sn * scale[0], cs * scale[1], pos[0], pos[1])

    def __mul__(self, o):
        return Affine(self.a * o.a + self.b * o.c, self.a * o.b + self.b * o.d,
                      self.c * o.a + self.d * o.c, self.c * o.b + self.d * o.d,
                      self.a * o.tx + self.b * o.ty + self.tx, self.c * o.tx + self.d * o.ty + self.ty)

    def apply(self, p):
        return (self.a * p[0] + self.b * p[1] + self.tx, self.c * p[0] + self.d * p[1] + self.ty)


def local_affine(obj):
    pos = obj.get("position", [0, 0])
    s = obj.get("scale", 1)
    scale = (s, s) if isinstance(s, (int, float)) else (s[0], s[1])
    return Affine.trs(pos, obj.get("rotation", 0), scale)


def shapes_of(obj, world):
    """The object's colliders as world polygons (a circle as a 24-gon)."""
    out = []
    for key, f in obj.get("components", {}).items():
        kind = key.split("#")[0]
        off = f.get("offset", [0, 0])
        if kind == "BoxCollider2D":
            w, h = f.get("size", [1, 1])
            pts = [(off[0] + sx * w / 2, off[1] + sy * h / 2) for sx, sy in ((-1, -1), (1, -1), (1, 1), (-1, 1))]
        elif kind == "CircleCollider2D":
            r = f.get("radius", 0.5)
            pts = [(off[0] + r * math.cos(2 * math.pi * i / 24), off[1] + r * math.sin(2 * math.pi * i / 24))
                   for i in range(24)]
        elif kind == "PolygonCollider2D":
            pts = [(off[0] + p[0], off[1] + p[1]) for p in f.get("points", [])]
        else:
            continue
        if len(pts) >= 3:
            out.append([world.apply(p) for p in pts])
    return out


def tappables(scene_name):
    """[(path, [world polygon, ...])] of the active clickable parts under "sprites"."""
    doc = load_json(os.path.join(ASSETS, "Scenes", scene_name + ".json"))
    roots = [resolve(o) for o in doc["objects"]]
    sprites = next((r for r in roots if r.get("name") == "sprites"), None)
    if sprites is None:
        raise ValueError(scene_name + ": no \"sprites\" object")
    found = []

    def walk(o, parent, path):
        if o.get("active", True) is False:
            return
        world = parent * local_affine(o)
        p = path + "/" + o.get("name", "GameObject")
        if o.get("tag") == "clickable":
            polys = shapes_of(o, world)
            if polys:
                found.append((p, polys))
        for c in o.get("children", []):
            walk(c, world, p)

    walk(sprites, Affine(), "")
    return found


# Sampling -----------------------------------------------------------------------------------

def inside(poly, p):
    """Point in a convex or simple polygon (even-odd rule)."""
    x, y = p
    hit = False
    for i in range(len(poly)):
        (x1, y1), (x2, y2) = poly[i], poly[i - 1]
        if (y1 > y) != (y2 > y) and x < (x2 - x1) * (y - y1) / (y2 - y1) + x1:
            hit = not hit
    return hit


def random_point(rng, polys):
    """A uniform point of the union's bounding box that lies on the screen and in one of the
    polygons."""
    xs = [p[0] for poly in polys for p in poly]
    ys = [p[1] for poly in polys for p in poly]
    while True:
        p = (rng.uniform(min(xs), max(xs)), rng.uniform(min(ys), max(ys)))
        sx, sy = to_screen(p)
        on_screen = 0 <= sx < SCREEN[0] and 0 <= sy < SCREEN[1]
        if on_screen and any(inside(poly, p) for poly in polys):
            return p


def to_screen(p):
    return [round(SCREEN[0] / 2 + PX_PER_UNIT * p[0], 1), round(SCREEN[1] / 2 + PX_PER_UNIT * p[1], 1)]


def fuse_seconds(scene_name):
    doc = load_json(os.path.join(ASSETS, "Scenes", scene_name + ".json"))
    for o in doc["objects"]:
        tl = o.get("components", {}).get("TimeLimit")
        if tl:
            return sum(tl.get(k, 0) + 5 for k in ("Time1", "Time2", "Time3")) + 0.5
    return 60.0


def make_runs(scene_name, parts, runs, seed, horizon):
    rng = random.Random("%s:%d" % (scene_name, seed))
    plans = []
    for _ in range(runs):
        n = rng.randint(1, 6)
        times = sorted(rng.uniform(0, horizon) for _ in range(n))
        taps = []
        for t in times:
            path, polys = parts[rng.randrange(len(parts))]
            taps.append((round(t, 3), path, to_screen(random_point(rng, polys))))
        plans.append(taps)
    return plans


def script_text(taps, dialog, timeout):
    lines, now = [], 0.0
    for t, path, at in taps:
        if t > now:
            lines.append({"do": "wait", "seconds": round(t - now, 3)})
            now = t
        lines.append({"do": "tap", "at": at})
    lines.append({"do": "wait_object", "object": dialog, "timeout": round(timeout, 1)})
    return "".join(json.dumps(l) + "\n" for l in lines)


def play(douse, scene_name, taps, timeout):
    """True if the taps win (any stars)."""
    with tempfile.TemporaryDirectory(prefix="douse-monkey-") as tmp:
        for dialog in ("WinDialog", "CollectStarDialog"):
            script = os.path.join(tmp, dialog + ".jsonl")
            with open(script, "w") as f:
                f.write(script_text(taps, dialog, timeout))
            data = os.path.join(tmp, "data-" + dialog)
            r = subprocess.run([douse, "--headless", "--offline", "--scene", scene_name, "--script", script,
                                "--data-dir", data, "--log-level", "error"],
                               stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
            if r.returncode == 0:
                return True
            if "no active object" not in r.stderr:
                raise RuntimeError("%s: the run failed otherwise:\n%s" % (scene_name, r.stderr[-2000:]))
    return False


def main(argv):
    ap = argparse.ArgumentParser(description="Random-tapping win rate of levels.")
    ap.add_argument("scenes", nargs="+")
    ap.add_argument("--runs", type=int, default=100)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--horizon", type=float, default=8.0, help="latest tap time, seconds")
    ap.add_argument("--douse", default=os.path.join(ROOT, "build", "douse"))
    ap.add_argument("--jobs", type=int, default=4)
    ap.add_argument("--show", action="store_true", help="print each run's taps and result")
    a = ap.parse_args(argv)
    for name in a.scenes:
        parts = tappables(name)
        if not parts:
            print("%-10s no tappable parts found" % name)
            continue
        plans = make_runs(name, parts, a.runs, a.seed, a.horizon)
        timeout = fuse_seconds(name) + 3.0
        with ThreadPoolExecutor(max_workers=a.jobs) as ex:
            results = list(ex.map(lambda taps: play(a.douse, name, taps, timeout), plans))
        if a.show:
            for taps, won in zip(plans, results):
                print("  %s %s" % ("WIN " if won else "lose", ", ".join("%.2fs %s" % (t, p) for t, p, _ in taps)))
        wins = sum(results)
        print("%-10s %3d / %d won (%.0f %%); tappables: %s" % (
            name, wins, a.runs, 100.0 * wins / a.runs, ", ".join(p for p, _ in parts)))


if __name__ == "__main__":
    main(sys.argv[1:])
