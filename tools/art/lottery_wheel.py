#!/usr/bin/env python3
"""Draws the lottery wheel and the daily reward cards as SVG files into assets/Dialogs/Art/
(run from the repository root).

The wheel has eight 45-degree slots. Slot t spans 45 t to 45 t + 45 degrees from the top,
counterclockwise (the engine's positive rotation), so with the wheel at angle 0 the centre of
slot t lies 45 t + 22.5 degrees from the pointer at the top; turning the wheel by
-(45 t + 22.5) brings that slot under the pointer. The prize labels are UI children of the
wheel placed by the same rule (see assets/Dialogs/Lottery.json), so only colours are drawn
here. Flat cartoon, one ink outline, palette of /work/shared ART.md.
"""
import math
import os

INK = "#1F2430"
OUT = os.path.join("assets", "Dialogs", "Art")
SLOTS = 8
# Slot fills, alternating warm and cool so neighbours never share a colour; slot 7 (the
# skin, or 1200 coins) is plum.
SLOT_FILL = ["#56B4E9", "#FFF8EC", "#9CCB86", "#FFF8EC", "#56B4E9", "#FFF8EC", "#9CCB86", "#A23B72"]


def write(name, w, h, body, border=None):
    with open(os.path.join(OUT, name + ".svg"), "w") as f:
        f.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">{body}</svg>\n')
    meta = os.path.join(OUT, name + ".sprite.json")
    if border:
        with open(meta, "w") as f:
            f.write('{"border": [%d, %d, %d, %d]}\n' % tuple(border))
    elif os.path.exists(meta):
        os.remove(meta)


def at(cx, cy, r, deg):
    """The point r from the centre, deg counterclockwise from the top (SVG y grows down)."""
    a = math.radians(deg)
    return cx - r * math.sin(a), cy - r * math.cos(a)


def wheel(d=480):
    c = d / 2
    rim = c - 6
    face = rim - 22
    body = [f'<circle cx="{c}" cy="{c}" r="{rim}" fill="#A23B72" stroke="{INK}" stroke-width="6"/>']
    for t in range(SLOTS):
        a0, a1 = 45 * t, 45 * t + 45
        x0, y0 = at(c, c, face, a0)
        x1, y1 = at(c, c, face, a1)
        # Counterclockwise on screen is the SVG's negative sweep.
        body.append(f'<path d="M{c:.1f},{c:.1f} L{x0:.1f},{y0:.1f} A{face:.1f},{face:.1f} 0 0 0 {x1:.1f},{y1:.1f} Z" '
                    f'fill="{SLOT_FILL[t]}" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>')
    # Studs on the rim at every slot border.
    for t in range(SLOTS):
        x, y = at(c, c, rim - 11, 45 * t)
        body.append(f'<circle cx="{x:.1f}" cy="{y:.1f}" r="6" fill="#FFF3B0" stroke="{INK}" stroke-width="3"/>')
    body.append(f'<circle cx="{c}" cy="{c}" r="{face}" fill="none" stroke="{INK}" stroke-width="6"/>')
    write("LotteryWheel", d, d, "".join(body))


def hub(d=120):
    c = d / 2
    body = (f'<circle cx="{c}" cy="{c + 3}" r="{c - 6}" fill="#005E47" stroke="{INK}" stroke-width="6"/>'
            f'<circle cx="{c}" cy="{c - 2}" r="{c - 8}" fill="#007A5C" stroke="{INK}" stroke-width="6"/>'
            f'<ellipse cx="{c - 16}" cy="{c - 20}" rx="11" ry="6" fill="#FFFFFF" fill-opacity="0.4"/>')
    write("LotteryHub", d, d, body)


def pointer(w=96, h=120):
    # Points down at the wheel's top; its tip is the bottom centre.
    body = (f'<path d="M8,26 Q8,8 26,8 L70,8 Q88,8 88,26 L52,110 Q48,118 44,110 Z" fill="#D55E00" '
            f'stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>'
            f'<circle cx="48" cy="34" r="12" fill="#FFF8EC" stroke="{INK}" stroke-width="4"/>')
    write("LotteryPointer", w, h, body)


def icon(d=96):
    """A small wheel for the daily reward's lottery days."""
    c = d / 2
    r = c - 5
    body = [f'<circle cx="{c}" cy="{c}" r="{r}" fill="#A23B72" stroke="{INK}" stroke-width="5"/>']
    for t in range(SLOTS):
        x0, y0 = at(c, c, r - 7, 45 * t)
        x1, y1 = at(c, c, r - 7, 45 * t + 45)
        body.append(f'<path d="M{c},{c} L{x0:.1f},{y0:.1f} A{r - 7},{r - 7} 0 0 0 {x1:.1f},{y1:.1f} Z" '
                    f'fill="{SLOT_FILL[t]}" stroke="{INK}" stroke-width="2.5"/>')
    body.append(f'<circle cx="{c}" cy="{c}" r="10" fill="#007A5C" stroke="{INK}" stroke-width="4"/>')
    body.append(f'<path d="M{c - 9},3 L{c + 9},3 L{c},20 Z" fill="#D55E00" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>')
    write("LotteryIcon", d, d, "".join(body))


def card(name, fill, shade, edge, w=96, h=96, r=24, extra=""):
    body = (f'<rect x="3" y="3" width="{w - 6}" height="{h - 6}" rx="{r}" fill="{fill}" stroke="{edge}" stroke-width="6"/>'
            f'<rect x="12" y="{h - 22}" width="{w - 24}" height="8" rx="4" fill="{shade}"/>' + extra)
    write(name, w, h, body, [30, 30, 30, 30])


def daily_cards():
    # Today: warm and bright with a thick edge; claimed: grey; to come: cream.
    card("DailyToday", "#BFE6FA", "#56B4E9", INK)  # sky: the tappable yellow is for level parts
    card("DailyFuture", "#FFF8EC", "#E9DCC6", INK)
    card("DailyClaimed", "#C9CED6", "#A7AEB8", INK)


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    wheel()
    hub()
    pointer()
    icon()
    daily_cards()
