#!/usr/bin/env python3
"""Checks that the committed levels are what their generators write: runs every world's
generator (tools/levels/<world>/make_<world>_levels.py) into a temporary folder and compares
each file it writes with the one under assets/, and lists the world's committed scenes and
hints that it no longer writes. A hand edit, a generator changed without rerunning it, or a
level left over from an older layout fails, naming the file.

    python3 tools/levels/check_generated.py [world ...]
"""
import filecmp
import glob
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import kit  # noqa: E402


def generators(names):
    found = sorted(glob.glob(os.path.join(HERE, "*", "make_*_levels.py")))
    out = []
    for path in found:
        world = os.path.basename(os.path.dirname(path))
        if os.path.basename(path) == "make_%s_levels.py" % world and (not names or world in names):
            out.append((world, path))
    return out


def committed(world):
    """The world's scenes and hint files under assets/, relative to it."""
    files = glob.glob(os.path.join(kit.SCENES, world + "_*.json"))
    files += glob.glob(os.path.join(kit.hints_dir(world), "*"))
    return {os.path.relpath(f, kit.ASSETS) for f in files if os.path.isfile(f)}


def check(world, script):
    problems = []
    with tempfile.TemporaryDirectory(prefix="douse-levels-") as out:
        env = dict(os.environ, **{kit.OUT_ENV: out})
        run = subprocess.run([sys.executable, script], env=env, capture_output=True, text=True)
        if run.returncode != 0:
            return ["%s: exited with %d: %s" % (os.path.relpath(script, kit.ROOT), run.returncode,
                                                (run.stderr or run.stdout).strip()[-400:])]
        written = set()
        for base, _, names in os.walk(out):
            for n in names:
                written.add(os.path.relpath(os.path.join(base, n), out))
        if not written:
            return ["%s wrote nothing through the kit (kit.write)" % os.path.relpath(script, kit.ROOT)]
        for rel in sorted(written):
            mine = os.path.join(kit.ASSETS, rel)
            if not os.path.exists(mine):
                problems.append("assets/%s: written by the %s generator but not committed" % (rel, world))
            elif not filecmp.cmp(mine, os.path.join(out, rel), shallow=False):
                problems.append("assets/%s: differs from what the %s generator writes "
                                "(edited by hand, or the generator changed without a rerun)" % (rel, world))
        for rel in sorted(committed(world) - written):
            problems.append("assets/%s: committed but no longer written by the %s generator" % (rel, world))
    return problems


def main(argv):
    worlds = generators(argv[1:])
    if not worlds:
        print("no level generators found under %s" % HERE)
        return 1
    failed = 0
    for world, script in worlds:
        problems = check(world, script)
        print("%-10s %s" % (world, "same as committed" if not problems else "DIFFERS"))
        for p in problems:
            print("  " + p)
        failed += bool(problems)
    print("%d generators checked, %d differ" % (len(worlds), failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
