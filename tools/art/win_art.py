#!/usr/bin/env python3
"""Writes the win dialog's own pictures (assets/Dialogs/Art/Win*.svg): the decorative
effects behind the stars, the lottery wheel glyph, the time-gold box and its ring, and the
coin spark used by the coin bursts, and the glow behind a shown character and the lucky-spin
wheel of the lose dialog. Plain paths, fills and strokes only (NanoSVG). None of them uses the
tappable yellow (#FFC83D), which marks only the level's tappable parts and the earned stars.

    python3 tools/art/win_art.py
"""
import math
import os

INK = "#1F2430"
HERE = os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))),
                    "assets", "Dialogs", "Art")


def write(name, w, h, body):
    with open(os.path.join(HERE, name + ".svg"), "w") as f:
        f.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
                f'viewBox="0 0 {w} {h}">{body}</svg>\n')


def rays(name, colour, opacity, n=16, size=520):
    c = size / 2
    parts = []
    for i in range(n):
        a0 = 2 * math.pi * i / n
        a1 = a0 + math.pi / n
        p = [(c, c), (c + c * math.cos(a0), c + c * math.sin(a0)),
             (c + c * math.cos(a1), c + c * math.sin(a1))]
        d = "M" + " L".join(f"{x:.1f} {y:.1f}" for x, y in p) + " Z"
        parts.append(f'<path d="{d}" fill="{colour}" fill-opacity="{opacity}"/>')
    parts.append(f'<circle cx="{c}" cy="{c}" r="{c * 0.42:.1f}" fill="#FFFFFF" fill-opacity="0.55"/>')
    write(name, size, size, "".join(parts))


def confetti(name, size=560):
    colours = ["#D55E00", "#56B4E9", "#A23B72", "#9CCB86", "#007A5C", "#F5C79E"]
    parts = []
    for i in range(34):
        # a fixed scatter on a ring, so the stars stay clear
        a = i * 2.399963
        r = size * (0.30 + 0.18 * ((i * 37) % 11) / 10)
        x = size / 2 + r * math.cos(a)
        y = size / 2 + r * math.sin(a) * 0.8
        rot = (i * 47) % 180
        col = colours[i % len(colours)]
        if i % 3 == 0:
            parts.append(f'<circle cx="{x:.1f}" cy="{y:.1f}" r="7" fill="{col}"/>')
        else:
            parts.append(f'<rect x="{x - 10:.1f}" y="{y - 4:.1f}" width="20" height="8" rx="3" '
                         f'fill="{col}" transform="rotate({rot} {x:.1f} {y:.1f})"/>')
    write(name, size, size, "".join(parts))


def wheel(name, d=96):
    c = d / 2
    r = c - 6
    cols = ["#FFF8EC", "#56B4E9", "#A23B72", "#9CCB86"]
    parts = []
    for i in range(8):
        a0 = 2 * math.pi * i / 8 - math.pi / 2
        a1 = a0 + math.pi / 4
        x0, y0 = c + r * math.cos(a0), c + r * math.sin(a0)
        x1, y1 = c + r * math.cos(a1), c + r * math.sin(a1)
        parts.append(f'<path d="M{c} {c} L{x0:.1f} {y0:.1f} A{r} {r} 0 0 1 {x1:.1f} {y1:.1f} Z" '
                     f'fill="{cols[i % 4]}" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>')
    parts.append(f'<circle cx="{c}" cy="{c}" r="{r}" fill="none" stroke="{INK}" stroke-width="6"/>')
    parts.append(f'<circle cx="{c}" cy="{c}" r="9" fill="#FFFFFF" stroke="{INK}" stroke-width="4"/>')
    parts.append(f'<path d="M{c - 10} 2 L{c + 10} 2 L{c} 20 Z" fill="#D55E00" stroke="{INK}" '
                 f'stroke-width="4" stroke-linejoin="round"/>')
    write(name, d, d, "".join(parts))


def box(name, w=120, h=104):
    body = (
        f'<path d="M10 40 H110 V96 H10 Z" fill="#C98B4F" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>'
        f'<path d="M10 40 H110 V62 H10 Z" fill="#A8713E"/>'
        f'<path d="M10 40 H110 V96 H10 Z" fill="none" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>'
        f'<path d="M16 14 Q60 -4 104 14 L110 40 H10 Z" fill="#D99B5F" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>'
        f'<rect x="50" y="32" width="20" height="26" rx="4" fill="#9AA3AE" stroke="{INK}" stroke-width="4"/>'
        f'<ellipse cx="32" cy="20" rx="10" ry="4" fill="#FFFFFF" fill-opacity="0.5"/>')
    write(name, w, h, body)


def ring(name, d=150, width=14):
    c = d / 2
    r = c - width / 2 - 2
    write(name, d, d, f'<circle cx="{c}" cy="{c}" r="{r}" fill="none" stroke="#56B4E9" '
                      f'stroke-width="{width}"/>')


def ring_back(name, d=150, width=14):
    c = d / 2
    r = c - width / 2 - 2
    write(name, d, d, f'<circle cx="{c}" cy="{c}" r="{r}" fill="none" stroke="#C9CED6" '
                      f'stroke-width="{width}"/>')


def spark(name, d=32):
    c = d / 2
    pts = []
    for i in range(8):
        a = math.pi * i / 4 - math.pi / 2
        rr = c if i % 2 == 0 else c * 0.38
        pts.append((c + rr * math.cos(a), c + rr * math.sin(a)))
    path = "M" + " L".join(f"{x:.1f} {y:.1f}" for x, y in pts) + " Z"
    write(name, d, d, f'<path d="{path}" fill="#FFF3B0"/>')


def glow(name, d=340):
    # Rays on a soft sky disc behind a character, with a cream centre.
    c = d / 2
    rays = "".join(f'<path d="M-22 -160 L22 -160 L0 0 Z" transform="rotate({a})"/>' for a in range(45, 360, 45))
    write(name, d, d, f'<g transform="translate({c:.0f} {c:.0f})"><circle r="160" fill="#E8F6FD"/><g fill="#56B4E9">'
                      f'<path d="M-22 -160 L22 -160 L0 0 Z"/>{rays}</g><circle r="112" fill="#FFF8EC"/></g>')


def lose_wheel(name, d=96):
    # The lucky-spin button's wheel: eight slots, a white hub and a white pointer at the top.
    c, r = d / 2, 38
    cols = ["#FFF8EC", "#56B4E9", "#A23B72", "#9CCB86"]
    parts = []
    for i in range(8):
        a0 = 2 * math.pi * i / 8 - math.pi / 2
        a1 = a0 + math.pi / 4
        x0, y0 = c + r * math.cos(a0), c + r * math.sin(a0)
        x1, y1 = c + r * math.cos(a1), c + r * math.sin(a1)
        parts.append(f'<path d="M{c:.0f},{c:.0f} L{x0:.1f},{y0:.1f} A{r},{r} 0 0 1 {x1:.1f},{y1:.1f} Z" fill="{cols[i % 4]}"/>')
    parts.append(f'<circle cx="{c:.0f}" cy="{c:.0f}" r="{r}" fill="none" stroke="{INK}" stroke-width="6"/>')
    parts.append(f'<circle cx="{c:.0f}" cy="{c:.0f}" r="9" fill="#FFFFFF" stroke="{INK}" stroke-width="4"/>')
    parts.append(f'<path d="M40,4 L56,4 L48,18 Z" fill="#FFFFFF" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>')
    write(name, d, d, "".join(parts))


if __name__ == "__main__":
    rays("WinRays", "#56B4E9", 0.45)
    rays("WinRaysPlum", "#A23B72", 0.35, n=12)
    confetti("WinConfetti")
    wheel("WinWheel")
    box("WinBox")
    ring("WinRing")
    ring_back("WinRingBack")
    spark("WinSpark")
    glow("CharGlow")
    lose_wheel("Lose_wheel")
