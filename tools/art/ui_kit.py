#!/usr/bin/env python3
"""Draws the game's UI kit as SVG files into assets/UI/ (run from the repository root).

Flat cartoon: one ink outline (#1F2430), one shade, a small highlight at the upper left.
Sizes are in reference pixels of the 720 x 1280 screen. Sliced pictures get a .sprite.json
with their border. Run again after changing a recipe; the output is committed.
"""
import json
import os

INK = "#1F2430"
OUT = os.path.join("assets", "UI")
PALETTE = {
    "primary": ("#007A5C", "#005E47"),   # fill, shade
    "secondary": ("#FFF8EC", "#E9DCC6"),
    "warm": ("#FFC83D", "#E0A820"),
    "danger": ("#D55E00", "#A84A00"),
    "plum": ("#A23B72", "#7F2C59"),
    "sky": ("#56B4E9", "#3A92C4"),
    "grey": ("#C9CED6", "#A7AEB8"),
}


def write(name, w, h, body, border=None):
    path = os.path.join(OUT, name + ".svg")
    with open(path, "w") as f:
        f.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">{body}</svg>\n')
    meta = os.path.join(OUT, name + ".sprite.json")
    if border:
        with open(meta, "w") as f:
            json.dump({"border": border}, f)
            f.write("\n")
    elif os.path.exists(meta):
        os.remove(meta)


def panel(name, fill, shade, w=96, h=96, r=30, stroke=6):
    s = stroke / 2
    body = (f'<rect x="{s}" y="{s}" width="{w - stroke}" height="{h - stroke}" rx="{r}" fill="{fill}" stroke="{INK}" stroke-width="{stroke}"/>'
            f'<rect x="{stroke + 4}" y="{h - stroke - 14}" width="{w - 2 * stroke - 8}" height="8" rx="4" fill="{shade}"/>')
    write(name, w, h, body, [34, 34, 34, 34])


def button(name, fill, shade, w=120, h=120, r=34):
    # A chunky button: a darker base under the face so it reads as pressable.
    body = (f'<rect x="3" y="11" width="{w - 6}" height="{h - 14}" rx="{r}" fill="{shade}" stroke="{INK}" stroke-width="6"/>'
            f'<rect x="3" y="3" width="{w - 6}" height="{h - 18}" rx="{r}" fill="{fill}" stroke="{INK}" stroke-width="6"/>'
            f'<rect x="{r * 0.6:.0f}" y="14" width="{w - 2 * r * 0.6:.0f}" height="10" rx="5" fill="#FFFFFF" fill-opacity="0.35"/>')
    write(name, w, h, body, [40, 44, 40, 40])


def circle_button(name, fill, shade, d=112, glyph=""):
    r = d / 2
    body = (f'<circle cx="{r}" cy="{r + 4}" r="{r - 4}" fill="{shade}" stroke="{INK}" stroke-width="6"/>'
            f'<circle cx="{r}" cy="{r - 2}" r="{r - 6}" fill="{fill}" stroke="{INK}" stroke-width="6"/>'
            f'<ellipse cx="{r - 18}" cy="{r - 26}" rx="12" ry="7" fill="#FFFFFF" fill-opacity="0.4"/>' + glyph)
    write(name, d, d, body)


def g(path, scale=1.0, dx=0, dy=0, fill="#FFFFFF", stroke=INK, width=5):
    return (f'<g transform="translate({dx} {dy}) scale({scale})"><path d="{path}" fill="{fill}" stroke="{stroke}" '
            f'stroke-width="{width / scale:.2f}" stroke-linejoin="round" stroke-linecap="round"/></g>')


# Glyphs drawn in a 56 x 56 box, centred in a 112 button with translate(28, 26).
GLYPHS = {
    "play": "M18 10 L46 28 L18 46 Z",
    "pause": "M14 10 H24 V46 H14 Z M32 10 H42 V46 H32 Z",
    "home": "M28 6 L52 28 H44 V50 H34 V36 H22 V50 H12 V28 H4 Z",
    "reset": "M28 8 A20 20 0 1 1 9 34 L17 31 A12 12 0 1 0 28 16 L28 24 L14 12 L28 0 Z",
    "levels": "M6 6 H24 V24 H6 Z M32 6 H50 V24 H32 Z M6 32 H24 V50 H6 Z M32 32 H50 V50 H32 Z",
    "settings": "M28 4 L33 4 L35 12 L42 15 L49 10 L53 15 L48 22 L51 29 L59 31 L59 36 L51 38 L48 45 L53 52 L49 56 L42 51 L35 54 L33 62 L28 62 L26 54 L19 51 L12 56 L8 52 L13 45 L10 38 L2 36 L2 31 L10 29 L13 22 L8 15 L12 10 L19 15 L26 12 Z M30 23 A10 10 0 1 0 30.1 23 Z",
    "back": "M34 8 L14 28 L34 48 L40 42 L26 28 L40 14 Z",
    "close": "M12 18 L18 12 L28 22 L38 12 L44 18 L34 28 L44 38 L38 44 L28 34 L18 44 L12 38 L22 28 Z",
    "hint": "M28 4 A18 18 0 0 1 40 36 L38 44 H18 L16 36 A18 18 0 0 1 28 4 Z M20 48 H36 V54 H20 Z",
    "skip": "M8 10 L28 28 L8 46 Z M28 10 L48 28 L28 46 Z",
    "music": "M22 8 L48 2 V40 A8 7 0 1 1 42 33 V14 L28 17 V46 A8 7 0 1 1 22 39 Z",
    "sound": "M6 20 H18 L32 8 V48 L18 36 H6 Z M38 18 A14 14 0 0 1 38 38 M44 10 A24 24 0 0 1 44 46",
    "video": "M4 14 H38 V42 H4 Z M38 24 L52 14 V42 L38 32 Z",
    "check": "M6 30 L14 22 L24 32 L44 10 L52 18 L24 46 Z",
    "language": "M28 4 A24 24 0 1 0 28.1 4 Z M4 28 H52 M28 4 C16 16 16 40 28 52 C40 40 40 16 28 4",
    "coins": "M28 6 A22 22 0 1 0 28.1 6 Z",
}


def star(name, fill, shade, d=96, hollow=False):
    pts = []
    import math
    for i in range(10):
        a = -math.pi / 2 + i * math.pi / 5
        rr = d * 0.46 if i % 2 == 0 else d * 0.2
        pts.append(f"{d / 2 + rr * math.cos(a):.1f},{d / 2 + 2 + rr * math.sin(a):.1f}")
    p = " ".join(pts)
    if hollow:
        body = f'<polygon points="{p}" fill="{fill}" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>'
    else:
        body = (f'<polygon points="{p}" fill="{fill}" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>'
                f'<ellipse cx="{d * 0.38:.0f}" cy="{d * 0.38:.0f}" rx="7" ry="4" fill="#FFFFFF" fill-opacity="0.7" transform="rotate(-30 {d * 0.38:.0f} {d * 0.38:.0f})"/>')
    write(name, d, d, body)


def main():
    os.makedirs(OUT, exist_ok=True)
    panel("panel", "#FFFFFF", "#EEF1F4")
    panel("panel_cream", "#FFF8EC", "#EFE3CF")
    panel("panel_dark", "#2B2F3A", "#1F2430")
    for k, (fill, shade) in PALETTE.items():
        button("button_" + k, fill, shade)
    for name, path in GLYPHS.items():
        colors = {"play": "primary", "home": "sky", "levels": "sky", "settings": "grey", "pause": "sky",
                  "reset": "warm", "back": "grey", "close": "danger", "hint": "warm", "skip": "warm",
                  "music": "plum", "sound": "plum", "video": "plum", "check": "primary", "language": "sky",
                  "coins": "warm"}
        fill, shade = PALETTE[colors[name]]
        circle_button("round_" + name, fill, shade, glyph=g(path, 1.0, 28, 26))
        write("icon_" + name, 64, 64, g(path, 1.0, 4, 4, fill="#FFFFFF", width=5))
    star("star_on", "#FFC83D", "#E0A820")
    star("star_off", "#C9CED6", "#A7AEB8", hollow=True)
    star("star_small_on", "#FFC83D", "#E0A820", d=48)
    star("star_small_off", "#C9CED6", "#A7AEB8", d=48, hollow=True)
    write("coin", 64, 64, f'<circle cx="32" cy="32" r="27" fill="#FFC83D" stroke="{INK}" stroke-width="6"/>'
          f'<circle cx="32" cy="32" r="16" fill="none" stroke="#E0A820" stroke-width="5"/>'
          f'<ellipse cx="22" cy="20" rx="6" ry="4" fill="#FFFFFF" fill-opacity="0.7"/>')
    write("lock", 72, 84, f'<path d="M18 38 V26 A18 18 0 0 1 54 26 V38" fill="none" stroke="{INK}" stroke-width="14" stroke-linecap="round"/>'
          f'<path d="M18 38 V26 A18 18 0 0 1 54 26 V38" fill="none" stroke="#C9CED6" stroke-width="6" stroke-linecap="round"/>'
          f'<rect x="6" y="36" width="60" height="44" rx="12" fill="#FFC83D" stroke="{INK}" stroke-width="6"/>'
          f'<circle cx="36" cy="56" r="6" fill="{INK}"/>')
    write("cleared", 72, 72, f'<circle cx="36" cy="36" r="32" fill="#007A5C" stroke="{INK}" stroke-width="6"/>'
          + g(GLYPHS["check"], 0.8, 14, 14, width=4))
    write("bar_back", 64, 32, f'<rect x="3" y="3" width="58" height="26" rx="13" fill="#2B2F3A" stroke="{INK}" stroke-width="6"/>', [16, 14, 16, 14])
    write("bar_fill", 64, 32, f'<rect x="0" y="0" width="64" height="32" rx="0" fill="#56B4E9"/><rect x="0" y="4" width="64" height="7" fill="#FFFFFF" fill-opacity="0.35"/>')
    write("white", 8, 8, '<rect width="8" height="8" fill="#FFFFFF"/>')
    # The scene-change cover: a deep blue sheet with a wavy leading edge and drops.
    drops = "".join(f'<path d="M{x} {y} q -10 16 0 22 q 10 -6 0 -22 Z" fill="#56B4E9" fill-opacity="0.5"/>'
                    for x, y in [(120, 300), (560, 240), (300, 620), (620, 900), (160, 1040), (420, 1140), (500, 480), (80, 760)])
    write("cover", 720, 1280, f'<rect width="720" height="1280" fill="#0072B2"/>' + drops)
    # Sky and rolling hills for the menus.
    write("sky", 720, 1280, '<defs><linearGradient id="s" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#BFE6FA"/><stop offset="1" stop-color="#E8F6FD"/></linearGradient></defs>'
          '<rect width="720" height="1280" fill="url(#s)"/>')
    write("hills", 720, 300, '<path d="M0 120 C120 40 240 40 360 110 C480 180 600 90 720 60 V300 H0 Z" fill="#D3ECDD"/>'
          '<path d="M0 200 C160 130 300 170 420 210 C540 250 640 190 720 170 V300 H0 Z" fill="#9CCB86"/>')
    write("cloud", 200, 100, '<path d="M40 80 A30 30 0 0 1 52 24 A40 40 0 0 1 124 20 A32 32 0 0 1 172 56 A24 24 0 0 1 160 80 Z" fill="#FFFFFF"/>')


if __name__ == "__main__":
    main()
