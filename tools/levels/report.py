#!/usr/bin/env python3
"""What the catalogue's levels use and how they play: a report for people, not a test.

    python3 tools/levels/report.py components
        how many of the catalogue's levels use each mechanism component (every component
        registered under src/mechanisms/), ClickAndMove and GuideText, and the "metal" and
        "trigger_dynamic" tags, with the levels that use the rare ones;

    python3 tools/levels/report.py progress
        per world, the stars a player can have before it (3 a level) against its unlock
        count, and whether the skins won by first passes (10 and 40 levels) can be earned;

    build/douse --headless --verify-levels > verify.txt
    python3 tools/levels/report.py verifier verify.txt      (or - for standard input)
        per world, from the verifier's per-level lines: the random-tap win rate of the
        levels the limit holds (median and worst, with the worst level) and the range of
        the solutions' game times.
"""
import glob
import json
import os
import re
import statistics
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import kit  # noqa: E402

TAGS = ("metal", "trigger_dynamic")
EXTRA_COMPONENTS = ("GuideText",)  # outside src/mechanisms, but asked about
RARE = 5  # components used by fewer levels than this are listed with their levels


def catalogue():
    """[(world, [scene, ...]), ...] in play order, from LevelConfig/sectionConfig.txt."""
    out = []
    with open(os.path.join(kit.ASSETS, "LevelConfig", "sectionConfig.txt")) as f:
        for line in f:
            line = line.strip()
            if not line or line.startswith("//"):
                continue
            s = json.loads(line)
            out.append((s["name"], ["%s_%s" % (s["name"], n) for n in s["sceneName"]]))
    return out


def mechanism_components():
    names = set(EXTRA_COMPONENTS)
    for path in glob.glob(os.path.join(kit.ROOT, "src", "mechanisms", "*.cpp")):
        with open(path) as f:
            names.update(re.findall(r'ENG_COMPONENT\(\s*\w+\s*,\s*"(\w+)"', f.read()))
    return sorted(names)


def used_in(scene):
    """The component names and tags anywhere in a scene, templates expanded."""
    comps, tags = set(), set()

    def walk(o):
        for key in o.get("components", {}):
            comps.add(key.split("#")[0])
        if o.get("tag"):
            tags.add(o["tag"])
        for c in o.get("children", []):
            walk(c)

    doc = kit.load_json(os.path.join(kit.SCENES, scene + ".json"))
    for root in doc["objects"]:
        walk(kit.resolve(root))
    return comps, tags


def components_report():
    worlds = catalogue()
    wanted = mechanism_components()
    by_comp = {c: [] for c in wanted}
    by_tag = {t: [] for t in TAGS}
    missing = []
    total = 0
    for _, scenes in worlds:
        for scene in scenes:
            if not os.path.exists(os.path.join(kit.SCENES, scene + ".json")):
                missing.append(scene)
                continue
            total += 1
            comps, tags = used_in(scene)
            for c in wanted:
                if c in comps:
                    by_comp[c].append(scene)
            for t in TAGS:
                if t in tags:
                    by_tag[t].append(scene)
    print("%d catalogue levels in %d worlds%s" % (
        total, len(worlds), "; missing scenes: " + ", ".join(missing) if missing else ""))
    print("%-26s %s" % ("component", "levels"))
    for c in wanted:
        n = len(by_comp[c])
        rare = "  " + ", ".join(by_comp[c]) if 0 < n < RARE else ""
        print("%-26s %3d%s" % (c, n, rare))
    for t in TAGS:
        n = len(by_tag[t])
        rare = "  " + ", ".join(by_tag[t]) if 0 < n < RARE else ""
        print("%-26s %3d%s" % ('tag "%s"' % t, n, rare))
    under = [c for c in wanted if len(by_comp[c]) < RARE]
    print("under %d levels: %s" % (RARE, ", ".join(under) if under else "none"))
    return 0


LINE = re.compile(r"^(?P<scene>(?P<world>[A-Za-z]+)_\w+?)\s+idle=(?P<idle>\w+) solution=(?P<sol>\w+)"
                  r" stars=(?P<stars>\d) seconds=(?P<secs>[\d.]+)")
RANDOM = re.compile(r" random=(?P<won>\d+)/(?P<runs>\d+) \(\d+ %, (?P<limit>exempt|limit (?P<pct>\d+) %)\)")


def verifier_report(path):
    text = sys.stdin.read() if path == "-" else open(path).read()
    worlds = {}
    for line in text.splitlines():
        m = LINE.match(line)
        if not m:
            continue
        w = worlds.setdefault(m["world"], {"levels": 0, "rates": [], "times": [], "over": []})
        w["levels"] += 1
        if m["sol"] == "won":
            w["times"].append(float(m["secs"]))
        r = RANDOM.search(line)
        if r and r["limit"] != "exempt" and int(r["runs"]) > 0:
            rate = 100.0 * int(r["won"]) / int(r["runs"])
            w["rates"].append((rate, m["scene"]))
            if rate > int(r["pct"]) + 1e-9:
                w["over"].append(m["scene"])
    if not worlds:
        print("no per-level lines of douse --verify-levels found")
        return 1
    print("%-10s %6s %14s %22s %16s  %s" % ("world", "levels", "random median", "random worst",
                                             "solution s", "over the limit"))
    for name, w in worlds.items():
        rates = sorted(r for r, _ in w["rates"])
        worst = max(w["rates"]) if w["rates"] else None
        med = "%.1f %%" % statistics.median(rates) if rates else "-"
        worst_s = "%.1f %% (%s)" % worst if worst else "-"
        times = "%.2f-%.2f" % (min(w["times"]), max(w["times"])) if w["times"] else "-"
        print("%-10s %6d %14s %22s %16s  %s" % (name, w["levels"], med, worst_s, times,
                                                 ", ".join(w["over"]) or "none"))
    for line in text.splitlines():
        if line.startswith("verified "):
            print(line)
    return 0


def level_skin_goals():
    """The first-pass counts of the skins won by passing levels (ManConfig TYPE_LEVEL)."""
    with open(os.path.join(kit.ROOT, "src", "skins", "man_style_manager.cpp")) as f:
        return sorted(int(n) for n in re.findall(r"ManConfig::TYPE_LEVEL,\s*(\d+)", f.read()))


def progress_report():
    stars, reachable, blocked = 0, 0, None
    print("%-10s %6s %8s %14s" % ("world", "levels", "unlock", "stars before"))
    with open(os.path.join(kit.ASSETS, "LevelConfig", "sectionConfig.txt")) as f:
        sections = [json.loads(l) for l in f if l.strip() and not l.strip().startswith("//")]
    for s in sections:
        need = s.get("unlockStarCount", 0)
        ok = blocked is None and need <= stars
        if not ok and blocked is None:
            blocked = s["name"]
        print("%-10s %6d %8d %14d  %s" % (s["name"], len(s["sceneName"]), need, stars,
                                          "" if ok else "LOCKED for good"))
        if ok:
            reachable += len(s["sceneName"])
        stars += 3 * len(s["sceneName"])
    print("levels a player can reach: %d%s" % (reachable, " (play stops before %s)" % blocked
                                                if blocked else ""))
    bad = 0
    for goal in level_skin_goals():
        ok = goal <= reachable
        bad += not ok
        print("skin for %d first passes: %s" % (goal, "can be earned" if ok else "CANNOT be earned"))
    return 1 if bad or blocked else 0


def main(argv):
    if len(argv) >= 2 and argv[1] == "components":
        return components_report()
    if len(argv) >= 2 and argv[1] == "progress":
        return progress_report()
    if len(argv) == 3 and argv[1] == "verifier":
        return verifier_report(argv[2])
    print(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
