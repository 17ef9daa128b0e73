#!/usr/bin/python3
"""Stages the assets a web page ships: the game's assets without the developer scenes, and
the fonts the desktop finds through fontconfig, cut down to the characters the game shows.
Every text is drawn bold except the privacy page, so only that page's characters get a
regular face; a lookup for a weight the table lacks takes the family's other one.

usage: stage_assets.py ASSETS OUT

OUT/assets is the folder packaged into the page. OUT/assets/fonts/files.json lists the font
files for the engine's font table: each with its family, weight and language, in the order
a lookup tries them. Each face keeps the characters of the texts it is asked for: the bold
Latin and symbol faces every text file of the game, the Devanagari and CJK faces their
language's file, and all of them printable ASCII. Music recorded at a high bit rate is encoded again
lighter (oggdec and oggenc, from vorbis-tools), and the level pictures get a palette
(pngquant).
"""

import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile

from fontTools import subset
from fontTools.ttLib import TTCollection, TTFont

# Developer scenes and their art: the page plays the game only.
DEV_SCENES = {"BenchPhysics.json", "DialogsDemo.json", "Sandbox.json", "UiKit.json"}
DEV_FOLDERS = {"Sandbox"}

NOTO = "/usr/share/fonts/truetype/noto"
CJK = "/usr/share/fonts/opentype/noto"
DEJAVU = "/usr/share/fonts/truetype/dejavu"
LANG_FILES = {"hi": "Hindi.txt", "ja": "Japanese.txt", "ko": "Korean.txt",
              "zh-Hans": "Chinese.txt", "zh-Hant": "ChineseTraditional.txt"}
# (family, bold, language, source file, face index in a collection, text set)
FACES = [
    ("Noto Sans", True, "", f"{NOTO}/NotoSans-Bold.ttf", 0, "all"),
    ("Noto Sans", False, "", f"{NOTO}/NotoSans-Regular.ttf", 0, "page"),
    ("Noto Sans Devanagari", True, "hi", f"{NOTO}/NotoSansDevanagari-Bold.ttf", 0, "hi"),
    ("Noto Sans CJK JP", True, "ja", f"{CJK}/NotoSansCJK-Bold.ttc", 0, "ja"),
    ("Noto Sans CJK KR", True, "ko", f"{CJK}/NotoSansCJK-Bold.ttc", 1, "ko"),
    ("Noto Sans CJK SC", True, "zh-Hans", f"{CJK}/NotoSansCJK-Bold.ttc", 2, "zh-Hans"),
    ("Noto Sans CJK TC", True, "zh-Hant", f"{CJK}/NotoSansCJK-Bold.ttc", 3, "zh-Hant"),
    ("DejaVu Sans", True, "", f"{DEJAVU}/DejaVuSans-Bold.ttf", 0, "all"),
    ("DejaVu Sans", False, "", f"{DEJAVU}/DejaVuSans.ttf", 0, "page"),
]
# What a lookup probes a language's face with, besides its texts.
SAMPLES = {"hi": "\u0915", "ja": "\u3042", "ko": "\uac00", "zh-Hans": "\u4e2d", "zh-Hant": "\u4e2d"}


def is_dev(rel):
    parts = rel.split(os.sep)
    return parts[0] in DEV_FOLDERS or (
        parts[0] == "Scenes" and (parts[-1] in DEV_SCENES or parts[-1].startswith("dev_")))


def copy_assets(src, dst):
    for root, dirs, files in os.walk(src):
        dirs.sort()
        for name in sorted(files):
            full = os.path.join(root, name)
            rel = os.path.relpath(full, src)
            if is_dev(rel):
                continue
            os.makedirs(os.path.join(dst, os.path.dirname(rel)), exist_ok=True)
            shutil.copy2(full, os.path.join(dst, rel))


# Ogg Vorbis above this many kilobits a second is encoded again at quality 3 (about 110):
# a phone's speaker does not tell, and the download is half as long.
MAX_KBPS = 160


def ogg_kbps(path):
    data = open(path, "rb").read()
    head = data.find(b"\x01vorbis")
    last = data.rfind(b"OggS")
    if head < 0 or last < 0:
        return 0
    rate = struct.unpack("<I", data[head + 12:head + 16])[0]
    samples = struct.unpack("<q", data[last + 6:last + 14])[0]
    return len(data) * 8 / (samples / rate) / 1000 if rate and samples > 0 else 0


def lighten_audio(assets):
    for root, _, files in os.walk(assets):
        for name in sorted(files):
            path = os.path.join(root, name)
            if not name.endswith(".ogg") or ogg_kbps(path) <= MAX_KBPS:
                continue
            with tempfile.TemporaryDirectory() as tmp:
                wav = os.path.join(tmp, "a.wav")
                out = os.path.join(tmp, "a.ogg")
                subprocess.run(["oggdec", "-Q", "-o", wav, path], check=True)
                # A fixed stream serial number: the same input stages the same file.
                subprocess.run(["oggenc", "-Q", "-q", "3", "-s", "1", "-o", out, wav], check=True)
                shutil.copyfile(out, path)


def lighten_level_pictures(assets):
    """The level and world pictures (flat art in PNG) as 8-bit palette PNGs (pngquant): the
    same to the eye at their size on a phone, and a third of the download."""
    pictures = [os.path.join(root, n) for root, _, files in os.walk(os.path.join(assets, "LevelConfig"))
                for n in sorted(files) if n.endswith(".png")]
    if pictures:
        subprocess.run(["pngquant", "--quality", "70-95", "--speed", "3", "--strip", "--force",
                        "--ext", ".png", *pictures], check=True)


def read(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        return f.read()


def text_sets(assets):
    ascii_chars = set(chr(c) for c in range(0x20, 0x7F))
    everything = set(ascii_chars)
    for root, _, files in os.walk(assets):
        for name in files:
            if name.endswith((".json", ".txt")):
                everything |= set(read(os.path.join(root, name)))
    # The regular weight draws only the privacy page shown in the game (in English).
    sets = {"all": everything, "page": ascii_chars | set(read(os.path.join(assets, "Privacy", "privacy.html")))}
    for lang, name in LANG_FILES.items():
        sets[lang] = ascii_chars | set(read(os.path.join(assets, "Localization", "Text", name)))
        sets[lang].add(SAMPLES[lang])
    return {k: {c for c in v if c.isprintable() or c in "\u00a0"} for k, v in sets.items()}


def subset_face(source, index, chars, out):
    cff = source.endswith(".ttc")
    font = TTCollection(source).fonts[index] if cff else TTFont(source)
    options = subset.Options()
    # The CJK faces' outline hints are a fifth of their weight; FreeType's automatic
    # hinting draws them as cleanly at the game's sizes.
    options.hinting = not cff
    options.desubroutinize = cff
    options.layout_features = ["*"]  # Devanagari's conjuncts and every feature the shaper may use
    options.name_IDs = ["*"]
    options.notdef_outline = True
    options.recalc_bounds = True
    sub = subset.Subsetter(options)
    sub.populate(unicodes=[ord(c) for c in chars])
    sub.subset(font)
    font.save(out)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    src, out = sys.argv[1], os.path.join(sys.argv[2], "assets")
    shutil.rmtree(out, ignore_errors=True)
    copy_assets(src, out)
    lighten_audio(out)
    lighten_level_pictures(out)
    sets = text_sets(src)
    fonts = os.path.join(out, "fonts")
    os.makedirs(fonts, exist_ok=True)
    table = []
    for family, bold, lang, source, index, which in FACES:
        if not os.path.exists(source):
            sys.exit(f"stage_assets: the font {source} is missing (Debian's fonts-noto-core, "
                     "fonts-noto-cjk and fonts-dejavu-core provide them)")
        name = family.replace(" ", "") + ("-Bold" if bold else "-Regular") + (
            ".otf" if source.endswith(".ttc") else ".ttf")
        subset_face(source, index, sets[which], os.path.join(fonts, name))
        table.append({"file": "fonts/" + name, "family": family, "bold": bold, "language": lang})
    with open(os.path.join(fonts, "files.json"), "w", encoding="utf-8") as f:
        json.dump({"files": table}, f, indent=1)


if __name__ == "__main__":
    main()
