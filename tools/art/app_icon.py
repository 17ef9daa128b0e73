#!/usr/bin/env python3
"""Draws the application icon: the man's worried head beside his lit bomb, on the sky
(run from the repository root).

    python3 tools/art/app_icon.py [--check]

Writes assets/Icons/douse.svg, a 512-unit square. The head, hair, eyes and worried face
are the paths of the man's own sprites (man_kit.py, skin 0) scaled up, so the icon and
the game stay one character. The build rasterises this file into the hicolor sizes
(tools/art/icon_png.cpp); the window takes it too. --check writes nothing and fails when
the file on disk differs.
"""
import math
import sys

from art_files import CheckedWriter

INK = "#1F2430"
SKY = "#BFE6FA"
SHIRT, SHIRT_SHADE = "#A23B72", "#82305C"
SKIN, SKIN_SHADE = "#F5C79E", "#DDAA80"
HAIR = "#4A5263"
BOMB, SPARK, DANGER = "#2B2F3A", "#FFF3B0", "#D55E00"

# The man's head sprite is drawn about (0, 131) with radius 32, y up: scaled by HEAD_SCALE
# it sits at HEAD in the icon.
HEAD, HEAD_SCALE = (214, 236), 4.0
BOMB_CENTRE, BOMB_R = (386, 372), 74


def f(v):
    return f"{v:.1f}".rstrip("0").rstrip(".")


def man_part(body):
    x, y = HEAD
    s = HEAD_SCALE
    return (f'<g transform="translate({f(x)} {f(y)}) scale({f(s)} {f(-s)}) translate(0 -131)">'
            f"{body}</g>")


def star(cx, cy, outer, inner, points=8):
    pts = []
    for i in range(points * 2):
        r = outer if i % 2 == 0 else inner
        a = math.pi * i / points - math.pi / 2
        pts.append(f"{f(cx + r * math.cos(a))} {f(cy + r * math.sin(a))}")
    return "M" + " L".join(pts) + " Z"


def icon():
    bx, by = BOMB_CENTRE
    parts = [
        '<svg xmlns="http://www.w3.org/2000/svg" width="512" height="512" viewBox="0 0 512 512">',
        f'<rect x="20" y="20" width="472" height="472" rx="104" fill="{SKY}"/>',
        # Shoulders in his shirt, cut by the tile's lower edge.
        f'<path d="M92 486 C92 402 150 372 214 372 C278 372 336 402 336 486 Z" fill="{SHIRT}" '
        f'stroke="{INK}" stroke-width="16" stroke-linejoin="round"/>',
        f'<path d="M300 410 C322 432 330 456 330 486 L276 486 C284 458 292 432 300 410 Z" '
        f'fill="{SHIRT_SHADE}"/>',
        # The head sprite's circle, shade and hair, then the eyes and the worried face.
        man_part(
            f'<circle cx="0" cy="131" r="32" fill="{SKIN}" stroke="{INK}" stroke-width="4.5"/>'
            f'<path d="M22 149 A28 28 0 0 0 4 105 A30 30 0 0 1 22 149 Z" fill="{SKIN_SHADE}"/>'
            f'<path d="M-31 140 Q-30 169 0 166 Q30 169 31 140 Q16 158 0 156 Q-16 158 -31 140 Z" '
            f'fill="{HAIR}" stroke="{INK}" stroke-width="3.5" stroke-linecap="round" '
            f'stroke-linejoin="round"/>'
            f'<ellipse cx="-11" cy="131" rx="8.5" ry="10.5" fill="#FFFFFF" stroke="{INK}" '
            f'stroke-width="3"/>'
            f'<ellipse cx="11" cy="131" rx="8.5" ry="10.5" fill="#FFFFFF" stroke="{INK}" '
            f'stroke-width="3"/>'
            # Pupils on the bomb, down to his right.
            f'<circle cx="-7" cy="128" r="4.2" fill="{INK}"/>'
            f'<circle cx="15" cy="128" r="4.2" fill="{INK}"/>'
            f'<path d="M-19 145 L-6 150" fill="none" stroke="{INK}" stroke-width="4" '
            f'stroke-linecap="round"/>'
            f'<path d="M6 150 L19 145" fill="none" stroke="{INK}" stroke-width="4" '
            f'stroke-linecap="round"/>'
            f'<ellipse cx="0" cy="111" rx="5" ry="6" fill="{INK}"/>'),
        # The bomb: cap, body, glint, a short fuse and its spark.
        f'<rect x="{f(bx + 22)}" y="{f(by - BOMB_R - 26)}" width="46" height="36" rx="10" '
        f'fill="{BOMB}" stroke="{INK}" stroke-width="14" '
        f'transform="rotate(30 {f(bx + 45)} {f(by - BOMB_R - 8)})"/>',
        f'<circle cx="{f(bx)}" cy="{f(by)}" r="{BOMB_R}" fill="{BOMB}" stroke="{INK}" '
        f'stroke-width="18"/>',
        f'<ellipse cx="{f(bx - 28)}" cy="{f(by - 30)}" rx="20" ry="12" fill="#FFFFFF" '
        f'fill-opacity="0.85" transform="rotate(-35 {f(bx - 28)} {f(by - 30)})"/>',
        f'<path d="M{f(bx + 58)} {f(by - BOMB_R - 22)} Q{f(bx + 70)} {f(by - BOMB_R - 70)} '
        f'{f(bx + 40)} {f(by - BOMB_R - 98)}" fill="none" stroke="{INK}" stroke-width="12" '
        f'stroke-linecap="round"/>',
        f'<path d="{star(bx + 40, by - BOMB_R - 110, 44, 20)}" fill="{SPARK}" stroke="{INK}" '
        f'stroke-width="8" stroke-linejoin="round"/>',
        f'<circle cx="{f(bx + 40)}" cy="{f(by - BOMB_R - 110)}" r="11" fill="{DANGER}"/>',
        # The tile's outline last, over the shirt's cut edge.
        f'<rect x="20" y="20" width="472" height="472" rx="104" fill="none" stroke="{INK}" '
        f'stroke-width="16"/>',
        "</svg>",
    ]
    return "".join(parts) + "\n"


def main():
    check = "--check" in sys.argv[1:]
    w = CheckedWriter(check)
    w.write("assets/Icons/douse.svg", icon())
    if w.diff:
        print("differs from its recipe:", *w.diff, sep="\n  ")
        sys.exit(1)


if __name__ == "__main__":
    main()
