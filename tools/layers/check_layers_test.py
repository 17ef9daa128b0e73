#!/usr/bin/env python3
"""Runs check_layers.py on small source trees and compares what it reports."""

import os
import subprocess
import sys
import tempfile

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check_layers.py")

LAYERS = "# bottom to top\nlow: low\nmid: mid mid/raised.h\nhigh: high\n"

# (name, files under src/, allowlist, exit code, lines the report must hold)
CASES = [
    ("downward and same-layer includes pass",
     {"low/a.h": "", "mid/b.h": '#include "low/a.h"\n', "high/c.cpp": '#include "mid/b.h"\n#include "high/d.h"\n',
      "high/d.h": ""},
     "", 0, ["0 listed upward includes remain"]),
    ("an upward include names file, line and both layers",
     {"low/a.h": '#include <vector>\n\n#include "high/c.h"\n', "high/c.h": ""},
     "", 1, ['src/low/a.h:3: upward include "high/c.h": layer low includes layer high']),
    ("a listed upward include passes and is counted",
     {"low/a.cpp": '#include "mid/b.h"\n', "mid/b.h": ""},
     "# waiting\nlow/a.cpp: mid/b.h\n", 0, ["1 listed upward includes remain"]),
    ("an entry that matches no include any more fails",
     {"low/a.cpp": "", "mid/b.h": ""},
     "low/a.cpp: mid/b.h\n", 1, ["allowlist.txt:1: no such upward include any more, remove the entry: low/a.cpp: mid/b.h"]),
    ("the longest path decides the layer",
     {"mid/raised.h": '#include "high/c.h"\n', "high/c.h": "", "low/a.h": '#include "mid/raised.h"\n'},
     "", 1, ['src/mid/raised.h:1: upward include "high/c.h": layer mid includes layer high',
             'src/low/a.h:1: upward include "mid/raised.h": layer low includes layer mid']),
    ("a file beside the includer is found",
     {"low/a.cpp": '#include "a.h"\n', "low/a.h": ""},
     "", 0, ["0 listed upward includes remain"]),
    ("files and includes outside every layer fail",
     {"stray/x.cpp": "", "low/a.cpp": '#include "nowhere/y.h"\n'},
     "", 1, ["src/stray/x.cpp: belongs to no layer", 'src/low/a.cpp:1: "nowhere/y.h" belongs to no layer']),
    ("the engine gets no exceptions",
     {"low/a.cpp": ""},
     "platform/x.cpp: high/c.h\n", 1, ["the engine keeps its layers without exceptions: platform/x.cpp"]),
    ("Box2D stays inside physics, with the headers that include it",
     {"platform/physics/world.cpp": '#include <box2d/box2d.h>\n#include "platform/physics/internal.h"\n',
      "platform/physics/internal.h": "#include <box2d/box2d.h>\n",
      "platform/render/r.cpp": '#include <box2d/b2_math.h>\n#include "platform/physics/internal.h"\n'},
     "", 1, ["src/platform/render/r.cpp:1: Box2D is private to platform/physics: <box2d/b2_math.h>",
             'src/platform/render/r.cpp:2: "platform/physics/internal.h" includes Box2D and is private to platform/physics']),
]

ENGINE_LAYERS = "physics: platform/physics\nrender: platform/render\n"


def run_case(name, files, allow, code, expected):
    with tempfile.TemporaryDirectory() as tmp:
        src = os.path.join(tmp, "src")
        for rel, text in files.items():
            path = os.path.join(src, rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w") as f:
                f.write(text)
        layers = os.path.join(tmp, "layers.txt")
        with open(layers, "w") as f:
            f.write(ENGINE_LAYERS if name.startswith("Box2D") else LAYERS)
        allowlist = os.path.join(tmp, "allowlist.txt")
        with open(allowlist, "w") as f:
            f.write(allow)
        r = subprocess.run([sys.executable, CHECK, src, layers, allowlist], capture_output=True, text=True)
        problems = []
        if r.returncode != code:
            problems.append(f"exit code {r.returncode}, expected {code}")
        for line in expected:
            if line not in r.stdout:
                problems.append(f"missing: {line}")
        if problems:
            print(f"FAIL {name}:\n  " + "\n  ".join(problems) + "\n  output:\n" + r.stdout + r.stderr)
            return False
        print(f"ok   {name}")
        return True


def main():
    results = [run_case(*case) for case in CASES]
    return 0 if all(results) else 1


if __name__ == "__main__":
    sys.exit(main())
