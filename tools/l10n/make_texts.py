#!/usr/bin/env python3
"""Writes the game's language files from the one string table.

    python3 tools/l10n/make_texts.py           # regenerate assets/Localization/Text/*.txt
    python3 tools/l10n/make_texts.py --check   # fail if the files differ from the table

tools/l10n/strings.json maps each key to a note for translators and its value in every
language. Values use "^" for a line break and "{0}" where the code fills in a value; they
cannot hold "|" or a real line break (the file format is one "key|value" per line).
Requests in tools/l10n/requested_keys.txt that the table lacks are listed, so none is lost.
"""

import json
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]
TABLE = ROOT / "tools/l10n/strings.json"
REQUESTS = ROOT / "tools/l10n/requested_keys.txt"
OUT = ROOT / "assets/Localization/Text"
PLACEHOLDER = re.compile(r"\{\d+\}")


def no_duplicates(pairs):
    seen = {}
    for k, v in pairs:
        if k in seen:
            raise SystemExit(f"{TABLE}: key {k!r} appears twice")
        seen[k] = v
    return seen


def load_table():
    with open(TABLE, encoding="utf-8") as f:
        table = json.load(f, object_pairs_hook=no_duplicates)
    languages = table["languages"]
    problems = []
    for key, entry in table["strings"].items():
        if not key or "|" in key or key != key.strip() or any(c in key for c in "\r\n"):
            problems.append(f"key {key!r}: empty, padded, or holds '|' or a line break")
        english = entry.get("English", "")
        wanted = sorted(PLACEHOLDER.findall(english))
        for lan in languages:
            value = entry.get(lan)
            if not value:
                problems.append(f"{key}: no {lan} value")
                continue
            if "|" in value or "\n" in value or "\r" in value:
                problems.append(f"{key} ({lan}): '|' or a line break in the value; use '^'")
            if sorted(PLACEHOLDER.findall(value)) != wanted:
                problems.append(f"{key} ({lan}): placeholders {PLACEHOLDER.findall(value)} "
                                f"but English has {wanted}")
        extra = set(entry) - set(languages) - {"note"}
        if extra:
            problems.append(f"{key}: unknown fields {sorted(extra)}")
    if problems:
        raise SystemExit(f"{TABLE}:\n  " + "\n  ".join(problems))
    return languages, table["strings"]


def requested_keys():
    if not REQUESTS.exists():
        return []
    keys = []
    for n, line in enumerate(REQUESTS.read_text(encoding="utf-8").splitlines(), 1):
        if not line.strip() or line.lstrip().startswith("#"):
            continue
        keys.append((n, line.split("|", 1)[0].strip()))
    return keys


def main():
    check = "--check" in sys.argv[1:]
    languages, strings = load_table()
    stale = []
    for lan in languages:
        text = "".join(f"{key}|{entry[lan]}\n" for key, entry in strings.items())
        path = OUT / f"{lan}.txt"
        old = path.read_text(encoding="utf-8") if path.exists() else None
        if old == text:
            continue
        if check:
            stale.append(path)
        else:
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text, encoding="utf-8", newline="\n")
            print(f"wrote {path.relative_to(ROOT)} ({len(strings)} texts)")
    missing = [(n, k) for n, k in requested_keys() if k not in strings]
    for n, k in missing:
        print(f"{REQUESTS.relative_to(ROOT)}:{n}: requested key {k!r} is not translated yet")
    if stale:
        print("out of date (run tools/l10n/make_texts.py):", *map(str, stale), sep="\n  ")
    return 1 if stale or (check and missing) else 0


if __name__ == "__main__":
    sys.exit(main())
