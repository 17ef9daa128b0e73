#!/usr/bin/env python3
"""Remakes the contact sheets of docs/screens/: the screens of tools/dev/readme_screens.jsonl,
played headless from a fresh progress store in five languages (a row each: English, German,
Russian, Japanese, Hindi), one sheet per window shape (720x1280, 1280x720, 1080x2400), with and
without the cut-outs of a phone (--safe-area). The virtual clock and a fixed --seed make every run the same, so
the sheets change only when the screens do. Run from the repository root after building:

    python3 tools/dev/screens_sheet.py [--binary build/douse] [--out-dir docs/screens]
"""
import argparse
import glob
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
LANGUAGES = ["English", "German", "Russian", "Japanese", "Hindi"]
# Each shape, its shrink step on the sheet and the cut-outs of a phone held that way (left,
# top, right, bottom screen pixels: a notch and a home bar, or a notch at the side).
SHAPES = [("720x1280", 4, "0,80,0,48"), ("1280x720", 5, "88,0,88,32"), ("1080x2400", 6, "0,140,0,90")]


def shots(binary, window, safe, language, tmp):
    run_dir = os.path.join(tmp, f"{window}-{safe or 'full'}-{language}")
    os.makedirs(run_dir)
    cmd = [binary, "--headless", "--offline", "--script", os.path.join(HERE, "readme_screens.jsonl"),
           "--data-dir", os.path.join(run_dir, "data"), "--window", window, "--language", language,
           "--seed", "1"]
    if safe:
        cmd += ["--safe-area", safe]
    run = subprocess.run(cmd, cwd=run_dir, stdout=subprocess.DEVNULL)
    if run.returncode != 0:
        sys.exit(f"{' '.join(cmd)}: the screens script failed ({run.returncode})")
    return sorted(glob.glob(os.path.join(run_dir, "*.png")))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--binary", default=os.path.join(ROOT, "build", "douse"))
    ap.add_argument("--out-dir", default=os.path.join(ROOT, "docs", "screens"))
    a = ap.parse_args()
    os.makedirs(a.out_dir, exist_ok=True)
    with tempfile.TemporaryDirectory(prefix="douse-sheet-") as tmp:
        for window, step, insets in SHAPES:
            for safe in ("", insets):
                rows = [shots(a.binary, window, safe, lan, tmp) for lan in LANGUAGES]
                cols = len(rows[0])
                if any(len(r) != cols for r in rows):
                    sys.exit(f"{window}: the languages took different numbers of screens")
                name = window + ("_safe" if safe else "") + ".png"
                out = os.path.join(a.out_dir, name)
                subprocess.run([sys.executable, os.path.join(HERE, "contact_sheet.py"), out, "--cols",
                                str(cols), "--step", str(step), *[s for r in rows for s in r]],
                               check=True)
                print(f"wrote {out} ({len(LANGUAGES)} languages x {cols} screens)")


if __name__ == "__main__":
    main()
