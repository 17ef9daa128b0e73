#!/usr/bin/env python3
"""Remakes docs/screens.png, the README's picture: the game's real screens, played headless
by tools/dev/readme_screens.jsonl from a fresh progress store, laid side by side (run from
the repository root after building):

    python3 tools/dev/readme_screens.py [--binary build/douse]
"""
import argparse
import glob
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--binary", default=os.path.join(ROOT, "build", "douse"))
    ap.add_argument("--out", default=os.path.join(ROOT, "docs", "screens.png"))
    a = ap.parse_args()
    with tempfile.TemporaryDirectory(prefix="douse-screens-") as tmp:
        script = os.path.join(HERE, "readme_screens.jsonl")
        run = subprocess.run([a.binary, "--headless", "--offline", "--script", script,
                              "--data-dir", os.path.join(tmp, "data"), "--seed", "1"], cwd=tmp)
        if run.returncode != 0:
            sys.exit(f"{a.binary}: the screens script failed ({run.returncode})")
        shots = sorted(glob.glob(os.path.join(tmp, "*.png")))
        os.makedirs(os.path.dirname(a.out), exist_ok=True)
        subprocess.run([sys.executable, os.path.join(HERE, "contact_sheet.py"), a.out,
                        "--cols", str(len(shots)), "--step", "4", *shots], check=True)
    print(f"wrote {a.out} ({len(shots)} screens)")


if __name__ == "__main__":
    main()
