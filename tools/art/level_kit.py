#!/usr/bin/env python3
"""Draws the shared level art into assets/Level/ (run from the repository root).

    python3 tools/art/level_kit.py [--check]

ART.md rules: an ink outline (#1F2430) on what collides, none on decor and effects; one
shade at the lower right, a small highlight at the upper left; water edged by a white foam
line; only the sky is a gradient. Pieces that stretch get a .sprite.json with the border that
sliced drawing keeps. Effect pictures are white (or pale) so that particle colours tint them.
--check writes nothing and fails when a file on disk differs.
"""
import json
import math
import os
import sys

from art_files import CheckedWriter

INK = "#1F2430"
GROUND, GRASS, GROUND_SHADE = "#8C7A66", "#9CCB86", "#76664F"
STONE, STONE_SHADE = "#9AA3AE", "#7E8792"
WOOD, WOOD_SHADE = "#C98B4F", "#A8703C"
WATER, SURFACE, FOAM = "#0072B2", "#56B4E9", "#FFFFFF"
TAP, TAP_SHADE = "#FFC83D", "#E0A820"
OUT = os.path.join("assets", "Level")


class Out(CheckedWriter):
    def write(self, rel, text):
        super().write(os.path.join(OUT, rel), text)

    def svg(self, name, w, h, body, meta=None):
        self.write(name + ".svg", f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">{body}</svg>\n')
        if meta:
            self.write(name + ".sprite.json", json.dumps(meta) + "\n")


def slab(fill, shade, w=96, h=96, r=16, cap=None):
    """A solid piece for sliced drawing: ink edge, one shade band low, a highlight high."""
    body = (f'<rect x="3" y="3" width="{w - 6}" height="{h - 6}" rx="{r}" fill="{fill}" stroke="{INK}" stroke-width="6"/>'
            f'<rect x="12" y="{h - 20}" width="{w - 24}" height="8" rx="4" fill="{shade}"/>')
    if cap:
        body += (f'<path d="M6 {r / 2 + 6} Q6 6 {r + 2} 6 H{w - r - 2} Q{w - 6} 6 {w - 6} {r / 2 + 6} V24 H6 Z" fill="{cap}"/>'
                 f'<path d="M6 24 H{w - 6}" stroke="{INK}" stroke-width="4"/>')
    else:
        body += f'<rect x="14" y="12" width="28" height="6" rx="3" fill="#FFFFFF" fill-opacity="0.35"/>'
    # The outline again on top, so that the cap never covers it.
    body += f'<rect x="3" y="3" width="{w - 6}" height="{h - 6}" rx="{r}" fill="none" stroke="{INK}" stroke-width="6"/>'
    return body


def pieces(out):
    border = {"border": [30, 30, 30, 30]}
    out.svg("ground", 96, 96, slab(GROUND, GROUND_SHADE, cap=GRASS), border)
    out.svg("ledge", 96, 96, slab(STONE, STONE_SHADE), border)
    out.svg("plank", 96, 96, slab(WOOD, WOOD_SHADE, r=12), border)
    # A tappable block: the reserved yellow, and its white dot-in-ring marker in the middle.
    w = 96
    body = slab(TAP, TAP_SHADE, w, w, r=18)
    body += (f'<circle cx="{w / 2}" cy="{w / 2}" r="20" fill="none" stroke="#FFFFFF" stroke-width="7"/>'
             f'<circle cx="{w / 2}" cy="{w / 2}" r="7" fill="#FFFFFF"/>')
    out.svg("tap_block", w, w, body)
    # A tappable bar, 2 x 0.6 units, for a part someone stands on.
    w, h = 200, 60
    body = slab(TAP, TAP_SHADE, w, h, r=14)
    body += (f'<circle cx="{w / 2}" cy="{h / 2 - 2}" r="16" fill="none" stroke="#FFFFFF" stroke-width="6"/>'
             f'<circle cx="{w / 2}" cy="{h / 2 - 2}" r="6" fill="#FFFFFF"/>')
    out.svg("tap_bar", w, h, body)


def sky(out):
    """The level's backdrop in three layers, so that a window of another shape can show more
    of it without distorting it: the gradient (stretched over the whole view), the clouds (kept
    as drawn, in the playfield) and the far hills (stretched across the view's width only),
    which carry on below the playfield's bottom edge for tall windows."""
    w, h = 720, 1280
    body = ('<defs><linearGradient id="s" x1="0%" y1="0%" x2="0%" y2="100%"><stop offset="0" stop-color="#BFE6FA"/>'
            '<stop offset="1" stop-color="#E8F6FD"/></linearGradient></defs>'
            f'<rect width="{w}" height="{h}" fill="url(#s)"/>')
    out.svg("sky", w, h, body)

    def cloud(x, y, s):
        return (f'<g transform="translate({x} {y}) scale({s})"><path d="M40 80 A30 30 0 0 1 52 24 A40 40 0 0 1 124 20 '
                'A32 32 0 0 1 172 56 A24 24 0 0 1 160 80 Z" fill="#FFFFFF" fill-opacity="0.9"/></g>')

    out.svg("clouds", w, h, cloud(40, 250, 0.9) + cloud(470, 420, 0.7) + cloud(250, 700, 0.55))
    # Far hills, low and pale, so that the playfield stays calm. The picture starts 380 px
    # above the playfield's bottom (its pivot) and reaches a playfield's height below it.
    top, below = 380, h
    y0 = h - top  # the playfield's row at the picture's top edge
    hh = top + below
    body = (f'<path d="M0 {1010 - y0} Q120 {930 - y0} 250 {990 - y0} Q390 {1060 - y0} 520 {960 - y0} '
            f'Q630 {900 - y0} 720 {950 - y0} V{hh} H0 Z" fill="#D3ECDD"/>'
            f'<path d="M0 {1120 - y0} Q160 {1060 - y0} 330 {1110 - y0} Q500 {1160 - y0} 720 {1080 - y0} V{hh} H0 Z" '
            'fill="#C3E3CF"/>')
    out.svg("hills", w, hh, body, {"pivot": [0.5, round(below / hh, 5)]})


def water(out):
    # The pool's body: flat deep water, stretched to the pool's size.
    out.svg("water_body", 64, 64, f'<rect width="64" height="64" fill="{WATER}"/>')
    # Its surface: a lighter band with the white foam line on top and a few ripples.
    w, h = 300, 40
    body = (f'<rect x="0" y="8" width="{w}" height="{h - 8}" fill="{SURFACE}"/>'
            f'<path d="M0 {h - 1} H{w}" stroke="{WATER}" stroke-width="2"/>'
            f'<path d="M3 7 Q40 1 75 7 T150 7 T225 7 T297 7" fill="none" stroke="{FOAM}" stroke-width="6" stroke-linecap="round"/>'
            f'<path d="M40 22 H80 M150 26 H200 M240 20 H270" stroke="{FOAM}" stroke-width="4" stroke-linecap="round" stroke-opacity="0.6"/>')
    out.svg("water_surface", w, h, body, {"pivot": [0.5, 0.8]})


def effects(out):
    # White so that each particle's colour shows.
    out.svg("Effects/ring", 128, 128, '<circle cx="64" cy="64" r="54" fill="none" stroke="#FFFFFF" stroke-width="12"/>')
    puff = ('<path d="M30 78 A22 22 0 0 1 26 36 A26 26 0 0 1 70 22 A24 24 0 0 1 100 52 A20 20 0 0 1 86 86 '
            'A24 24 0 0 1 52 90 A20 20 0 0 1 30 78 Z" fill="#FFFFFF"/>')
    out.svg("Effects/puff", 112, 112, puff)
    out.svg("Effects/drop", 48, 64, '<path d="M24 4 C28 18 42 28 42 42 A18 18 0 0 1 6 42 C6 28 20 18 24 4 Z" fill="#FFFFFF"/>')
    pts = []
    for i in range(8):
        a = i * math.pi / 4
        rr = 30 if i % 2 == 0 else 10
        pts.append(f"{32 + rr * math.cos(a):.1f},{32 + rr * math.sin(a):.1f}")
    out.svg("Effects/star", 64, 64, f'<polygon points="{" ".join(pts)}" fill="#FFFFFF"/>')
    out.svg("Effects/chip", 32, 32, '<path d="M6 10 L20 4 L28 18 L16 28 L4 22 Z" fill="#FFFFFF"/>')


def main(argv):
    out = Out("--check" in argv)
    pieces(out)
    sky(out)
    water(out)
    effects(out)
    if out.diff:
        print("out of date:\n  " + "\n  ".join(out.diff))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
