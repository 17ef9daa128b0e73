#!/usr/bin/env python3
"""Checks that no file under src/ includes a file of a higher layer.

Reads the layer table (layers.txt) and the list of upward includes still waiting to be
removed (upward_allowlist.txt). Fails, naming file and line, on:
  - an include of a file from a higher layer that the list does not hold;
  - a list entry that no longer matches an include (the list only shrinks);
  - a file or include that belongs to no layer;
  - a Box2D include outside platform/physics, or an include of one of its private
    headers (those that include Box2D) from outside platform/physics.

usage: check_layers.py SRC_DIR LAYERS_FILE ALLOWLIST_FILE
"""

import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".in")
PHYSICS = "platform/physics/"


def read_lines(path):
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            text = line.strip()
            yield number, "" if text.startswith("#") else text


def read_layers(path, errors):
    """Returns [(name, [paths])] bottom to top."""
    layers = []
    for number, text in read_lines(path):
        if not text:
            continue
        name, sep, paths = text.partition(":")
        if not sep or not paths.split():
            errors.append(f"{path}:{number}: expected 'layer: path path ...'")
            continue
        layers.append((name.strip(), paths.split()))
    return layers


def read_allowlist(path, errors):
    """Returns {(file, header): line number}."""
    entries = {}
    for number, text in read_lines(path):
        if not text:
            continue
        file, sep, header = text.partition(":")
        if not sep or not file.strip() or not header.strip():
            errors.append(f"{path}:{number}: expected 'file: included-header'")
            continue
        key = (file.strip(), header.strip())
        if key[0].startswith("platform/"):
            errors.append(f"{path}:{number}: the engine keeps its layers without exceptions: {key[0]}")
        if key in entries:
            errors.append(f"{path}:{number}: listed twice: {key[0]}: {key[1]}")
        entries[key] = number
    return entries


class LayerMap:
    def __init__(self, layers):
        self.order = {}
        self.owner = {}
        for rank, (name, paths) in enumerate(layers):
            self.order[name] = rank
            for p in paths:
                self.owner[p.rstrip("/")] = name

    def layer_of(self, rel):
        """The layer of the longest listed path holding `rel`, or None."""
        best = None
        for path, name in self.owner.items():
            if rel == path or rel.startswith(path + "/"):
                if best is None or len(path) > len(best[0]):
                    best = (path, name)
        return best[1] if best else None


def sources(src):
    for root, dirs, files in os.walk(src):
        dirs.sort()
        for f in sorted(files):
            if f.endswith(SOURCE_SUFFIXES):
                full = os.path.join(root, f)
                yield os.path.relpath(full, src).replace(os.sep, "/"), full


def resolve(src, rel, included):
    """The include's path under src/: as written (the include root), else beside the file."""
    beside = os.path.normpath(os.path.join(os.path.dirname(rel), included)).replace(os.sep, "/")
    if not os.path.exists(os.path.join(src, included)) and os.path.exists(os.path.join(src, beside)):
        return beside
    return included


def main(argv):
    if len(argv) != 4:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    src, layers_path, allow_path = argv[1:]
    errors = []
    layers = LayerMap(read_layers(layers_path, errors))
    allowed = read_allowlist(allow_path, errors)
    used = set()

    files = list(sources(src))
    includes = []  # (rel, line, kind, target)
    private = set()  # headers that include Box2D
    for rel, full in files:
        with open(full, encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f, 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                kind, target = m.groups()
                if kind == "<":
                    if target.startswith("box2d/"):
                        if not rel.startswith(PHYSICS):
                            errors.append(f"src/{rel}:{number}: Box2D is private to platform/physics: <{target}>")
                        elif rel.endswith(".h"):
                            private.add(rel)
                    continue
                includes.append((rel, number, resolve(src, rel, target)))

    for rel, _ in files:
        if layers.layer_of(rel) is None:
            errors.append(f"src/{rel}: belongs to no layer in {layers_path}")

    for rel, number, target in includes:
        if target in private and not rel.startswith(PHYSICS):
            errors.append(f"src/{rel}:{number}: \"{target}\" includes Box2D and is private to platform/physics")
        mine, theirs = layers.layer_of(rel), layers.layer_of(target)
        if mine is None:
            continue
        if theirs is None:
            errors.append(f"src/{rel}:{number}: \"{target}\" belongs to no layer")
            continue
        if layers.order[theirs] <= layers.order[mine]:
            continue
        key = (rel, target)
        if key in allowed:
            used.add(key)
            continue
        errors.append(f"src/{rel}:{number}: upward include \"{target}\": layer {mine} includes layer {theirs}")

    for key, number in sorted(allowed.items(), key=lambda kv: kv[1]):
        if key not in used:
            errors.append(f"{allow_path}:{number}: no such upward include any more, remove the entry: {key[0]}: {key[1]}")

    for e in errors:
        print(e)
    remaining = len(used)
    print(f"{len(includes)} includes in {len(files)} files; {remaining} listed upward includes remain")
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
