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
# The tappable yellow (#FFC83D) marks the level's tappable parts and the earned stars only,
# so no button, coin or lock here is drawn in it.
PALETTE = {
    "primary": ("#007A5C", "#005E47"),   # fill, shade
    "secondary": ("#FFF8EC", "#E9DCC6"),
    "danger": ("#D55E00", "#A84A00"),
    "plum": ("#A23B72", "#7F2C59"),
    "sky": ("#56B4E9", "#3A92C4"),
    "grey": ("#C9CED6", "#A7AEB8"),
}
# Coins are copper (the palette's wood): ART.md has no coin gold, and yellow would read as tappable.
COIN, COIN_SHADE = "#C98B4F", "#A8703C"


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
                  "reset": "primary", "back": "grey", "close": "danger", "hint": "primary", "skip": "plum",
                  "music": "plum", "sound": "plum", "video": "plum", "check": "primary", "language": "sky",
                  "coins": "coin"}
        fill, shade = (COIN, COIN_SHADE) if colors[name] == "coin" else PALETTE[colors[name]]
        circle_button("round_" + name, fill, shade, glyph=g(path, 1.0, 28, 26))
        write("icon_" + name, 64, 64, g(path, 1.0, 4, 4, fill="#FFFFFF", width=5))
    # Switched-off versions of the sound toggles: grey, with a slash across the glyph.
    for name in ("music", "sound"):
        fill, shade = PALETTE["grey"]
        slash = f'<path d="M30 30 L82 82" stroke="{INK}" stroke-width="12" stroke-linecap="round"/><path d="M30 30 L82 82" stroke="#FFFFFF" stroke-width="5" stroke-linecap="round"/>'
        circle_button("round_" + name + "_off", fill, shade, glyph=g(GLYPHS[name], 1.0, 28, 26, fill="#EEF1F4") + slash)
    star("star_on", "#FFC83D", "#E0A820")
    star("star_off", "#C9CED6", "#A7AEB8", hollow=True)
    star("star_small_on", "#FFC83D", "#E0A820", d=48)
    star("star_small_off", "#C9CED6", "#A7AEB8", d=48, hollow=True)
    write("coin", 64, 64, f'<circle cx="32" cy="32" r="27" fill="{COIN}" stroke="{INK}" stroke-width="6"/>'
          f'<circle cx="32" cy="32" r="16" fill="none" stroke="{COIN_SHADE}" stroke-width="5"/>'
          f'<ellipse cx="22" cy="20" rx="6" ry="4" fill="#FFFFFF" fill-opacity="0.7"/>')
    write("lock", 72, 84, f'<path d="M18 38 V26 A18 18 0 0 1 54 26 V38" fill="none" stroke="{INK}" stroke-width="14" stroke-linecap="round"/>'
          f'<path d="M18 38 V26 A18 18 0 0 1 54 26 V38" fill="none" stroke="#C9CED6" stroke-width="6" stroke-linecap="round"/>'
          f'<rect x="6" y="36" width="60" height="44" rx="12" fill="{STONE}" stroke="{INK}" stroke-width="6"/>'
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
    write("sky", 720, 1280, '<defs><linearGradient id="s" x1="0%" y1="0%" x2="0%" y2="100%"><stop offset="0" stop-color="#BFE6FA"/><stop offset="1" stop-color="#E8F6FD"/></linearGradient></defs>'
          '<rect width="720" height="1280" fill="url(#s)"/>')
    write("hills", 720, 300, '<path d="M0 120 C120 40 240 40 360 110 C480 180 600 90 720 60 V300 H0 Z" fill="#D3ECDD"/>'
          '<path d="M0 200 C160 130 300 170 420 210 C540 250 640 190 720 170 V300 H0 Z" fill="#9CCB86"/>')
    write("cloud", 200, 100, '<path d="M40 80 A30 30 0 0 1 52 24 A40 40 0 0 1 124 20 A32 32 0 0 1 172 56 A24 24 0 0 1 160 80 Z" fill="#FFFFFF"/>')
    menus()


# --- Menus: the home illustration, section pictures and the stand-in level pieces --------
# Same rules as the kit: ink outlines on what would collide (the man, bodies, water edge),
# none on decor; one shade to the lower right, a highlight at the upper left.

SHIRT, SHIRT_SHADE = "#A23B72", "#7F2C59"
SKIN, SKIN_SHADE = "#F5C79E", "#DDAA80"
BOMB, SPARK = "#2B2F3A", "#FFF3B0"
PANTS, HAIR = "#4A5263", "#4A5263"
WATER, SURFACE, FOAM = "#0072B2", "#56B4E9", "#FFFFFF"
GROUND, GRASS = "#8C7A66", "#9CCB86"
WOOD, WOOD_SHADE, STONE, STONE_SHADE = "#C98B4F", "#A8703C", "#9AA3AE", "#7E8792"


def write_to(folder, name, w, h, body):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name + ".svg"), "w") as f:
        f.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">{body}</svg>\n')


def limb(x1, y1, x2, y2, color, width=16):
    """A capsule limb: an ink stroke 6 px wider on each side under the colour."""
    return (f'<path d="M{x1} {y1} L{x2} {y2}" stroke="{INK}" stroke-width="{width + 12}" stroke-linecap="round"/>'
            f'<path d="M{x1} {y1} L{x2} {y2}" stroke="{color}" stroke-width="{width}" stroke-linecap="round"/>')


def bomb(cx, cy, r=19):
    return (f'<path d="M{cx + r * 0.5:.1f} {cy - r * 0.8:.1f} Q{cx + r * 0.9:.1f} {cy - r * 1.7:.1f} {cx + r * 1.5:.1f} {cy - r * 1.8:.1f}" '
            f'fill="none" stroke="{GROUND}" stroke-width="5" stroke-linecap="round"/>'
            f'<rect x="{cx + r * 0.15:.1f}" y="{cy - r * 1.15:.1f}" width="{r * 0.7:.1f}" height="{r * 0.5:.1f}" rx="3" fill="{BOMB}" stroke="{INK}" stroke-width="4" transform="rotate(30 {cx + r * 0.5:.1f} {cy - r * 0.9:.1f})"/>'
            f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="{BOMB}" stroke="{INK}" stroke-width="6"/>'
            f'<ellipse cx="{cx - r * 0.38:.1f}" cy="{cy - r * 0.38:.1f}" rx="{r * 0.28:.1f}" ry="{r * 0.17:.1f}" fill="#FFFFFF" fill-opacity="0.8" transform="rotate(-35 {cx - r * 0.38:.1f} {cy - r * 0.38:.1f})"/>'
            + spark(cx + r * 1.6, cy - r * 1.85, r * 0.55))


def spark(cx, cy, r):
    import math
    pts = []
    for i in range(16):
        a = i * math.pi / 8
        rr = r if i % 2 == 0 else r * 0.45
        pts.append(f"{cx + rr * math.cos(a):.1f},{cy + rr * math.sin(a):.1f}")
    return f'<polygon points="{" ".join(pts)}" fill="{SPARK}" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>'


def man(mood="worried"):
    """The man, about 2.5 heads tall, feet at (0, 0), holding his bomb up to the right."""
    pupil = (3, -3) if mood == "worried" else (0, 1)
    body = limb(-12, -66, -18, -12, PANTS) + limb(12, -66, 18, -12, PANTS)
    body += (f'<ellipse cx="-24" cy="-7" rx="15" ry="8" fill="{BOMB}" stroke="{INK}" stroke-width="4"/>'
             f'<ellipse cx="24" cy="-7" rx="15" ry="8" fill="{BOMB}" stroke="{INK}" stroke-width="4"/>')
    body += limb(-22, -116, -46, -80, SHIRT)  # the free arm, out for balance
    body += (f'<rect x="-27" y="-130" width="54" height="72" rx="22" fill="{SHIRT}" stroke="{INK}" stroke-width="6"/>'
             f'<path d="M14 -124 Q22 -110 22 -80 Q20 -66 6 -63 Q18 -80 14 -124 Z" fill="{SHIRT_SHADE}"/>'
             f'<ellipse cx="-12" cy="-116" rx="7" ry="4" fill="#FFFFFF" fill-opacity="0.35"/>')
    body += f'<circle cx="-48" cy="-77" r="10" fill="{SKIN}" stroke="{INK}" stroke-width="4"/>'
    body += bomb(70, -170)
    body += limb(22, -116, 54, -150, SHIRT)
    body += f'<circle cx="57" cy="-153" r="10" fill="{SKIN}" stroke="{INK}" stroke-width="4"/>'
    # Head: 64 px, with the shade on the lower right.
    body += (f'<circle cx="0" cy="-164" r="32" fill="{SKIN}" stroke="{INK}" stroke-width="6"/>'
             f'<path d="M22 -182 A28 28 0 0 1 4 -138 A30 30 0 0 0 22 -182 Z" fill="{SKIN_SHADE}"/>'
             f'<path d="M-31 -170 Q-30 -201 0 -198 Q30 -201 31 -170 Q16 -186 0 -183 Q-16 -186 -31 -170 Z" fill="{HAIR}" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>')
    for ex in (-11, 11):
        body += (f'<ellipse cx="{ex}" cy="-164" rx="8.5" ry="10.5" fill="#FFFFFF" stroke="{INK}" stroke-width="3"/>'
                 f'<circle cx="{ex + pupil[0]}" cy="{-164 + pupil[1]}" r="4.5" fill="{INK}"/>')
    if mood == "worried":
        body += (f'<path d="M-20 -177 L-6 -183 M6 -183 L20 -177" stroke="{INK}" stroke-width="4" stroke-linecap="round"/>'
                 f'<ellipse cx="0" cy="-144" rx="5" ry="6" fill="{INK}"/>'
                 f'<path d="M-34 -186 q-5 8 0 11 q5 -3 0 -11 Z" fill="{SURFACE}" stroke="{INK}" stroke-width="2"/>')
    else:
        body += f'<path d="M-8 -147 Q0 -140 8 -147" fill="none" stroke="{INK}" stroke-width="4" stroke-linecap="round"/>'
    return body


def drop(cx, cy, r, outline=True):
    """A water drop, round at the bottom (cx, cy) with its tip r * 1.6 above."""
    stroke = f' stroke="{INK}" stroke-width="6" stroke-linejoin="round"' if outline else ""
    return (f'<path d="M{cx} {cy - r * 1.7:.1f} C{cx + r * 0.3:.1f} {cy - r * 1.1:.1f} {cx + r} {cy - r * 0.6:.1f} {cx + r} {cy} '
            f'A{r} {r} 0 0 1 {cx - r} {cy} C{cx - r} {cy - r * 0.6:.1f} {cx - r * 0.3:.1f} {cy - r * 1.1:.1f} {cx} {cy - r * 1.7:.1f} Z" fill="{SURFACE}"{stroke}/>'
            f'<path d="M{cx + r * 0.75:.1f} {cy - r * 0.2:.1f} A{r * 0.8:.1f} {r * 0.8:.1f} 0 0 1 {cx - r * 0.1:.1f} {cy + r * 0.8:.1f} A{r * 0.95:.1f} {r * 0.95:.1f} 0 0 0 {cx + r * 0.75:.1f} {cy - r * 0.2:.1f} Z" fill="{WATER}" fill-opacity="0.55"/>'
            f'<ellipse cx="{cx - r * 0.45:.1f}" cy="{cy - r * 0.25:.1f}" rx="{r * 0.16:.1f}" ry="{r * 0.32:.1f}" fill="#FFFFFF" fill-opacity="0.85" transform="rotate(20 {cx - r * 0.45:.1f} {cy - r * 0.25:.1f})"/>')


def pool(x, y, w, h):
    """Water in the ground, its surface at y: body, lighter surface band, white foam edge."""
    return (f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="14" fill="{WATER}" stroke="{INK}" stroke-width="6"/>'
            f'<rect x="{x + 3}" y="{y + 3}" width="{w - 6}" height="16" fill="{SURFACE}"/>'
            f'<path d="M{x + 6} {y + 4} H{x + w - 6}" stroke="{FOAM}" stroke-width="5" stroke-linecap="round"/>')


def block(x, y, w, h, fill, shade, rx=10):
    return (f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{rx}" fill="{fill}" stroke="{INK}" stroke-width="6"/>'
            f'<rect x="{x + 8}" y="{y + h - 16}" width="{w - 16}" height="8" rx="4" fill="{shade}"/>'
            f'<rect x="{x + 10}" y="{y + 8}" width="{min(40, w / 3):.0f}" height="6" rx="3" fill="#FFFFFF" fill-opacity="0.35"/>')


def ground(x, y, w, h):
    return (f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="12" fill="{GROUND}" stroke="{INK}" stroke-width="6"/>'
            f'<path d="M{x + 3} {y + 10} H{x + w - 3}" stroke="{GRASS}" stroke-width="14"/>'
            f'<path d="M{x + 3} {y + 3} H{x + w - 3}" stroke="{INK}" stroke-width="6" stroke-linecap="round"/>')


def fan(cx, cy, r=46):
    """A desk fan on its stand, blowing to the right."""
    import math
    blades = "".join(f'<ellipse cx="{cx + r * 0.45 * math.cos(a):.1f}" cy="{cy + r * 0.45 * math.sin(a):.1f}" rx="{r * 0.42:.1f}" ry="{r * 0.2:.1f}" '
                     f'fill="{SURFACE}" stroke="{INK}" stroke-width="4" transform="rotate({a * 180 / math.pi:.0f} {cx + r * 0.45 * math.cos(a):.1f} {cy + r * 0.45 * math.sin(a):.1f})"/>'
                     for a in (0.3, 0.3 + 2 * math.pi / 3, 0.3 + 4 * math.pi / 3))
    return (f'<rect x="{cx - 10}" y="{cy + r - 4}" width="20" height="{r * 0.9:.0f}" fill="{STONE}" stroke="{INK}" stroke-width="6"/>'
            f'<rect x="{cx - r * 0.8:.0f}" y="{cy + r * 1.75:.0f}" width="{r * 1.6:.0f}" height="18" rx="9" fill="{STONE}" stroke="{INK}" stroke-width="6"/>'
            f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="#E8F6FD" stroke="{INK}" stroke-width="6"/>' + blades +
            f'<circle cx="{cx}" cy="{cy}" r="{r * 0.18:.1f}" fill="{STONE_SHADE}" stroke="{INK}" stroke-width="4"/>')


def wind(x, y, length):
    return "".join(f'<path d="M{x} {y + dy} q{length * 0.3:.0f} -10 {length * 0.6:.0f} 0 t{length * 0.4:.0f} 0" fill="none" stroke="#FFFFFF" stroke-width="7" stroke-linecap="round" opacity="0.9"/>'
                   for dy in (-30, 0, 30))


def seesaw(cx, y, w=300, tilt=-8):
    return (f'<g transform="rotate({tilt} {cx} {y})">' + block(cx - w / 2, y - 26, w, 26, WOOD, WOOD_SHADE, rx=8) + '</g>'
            f'<path d="M{cx} {y - 4} L{cx + 44} {y + 70} L{cx - 44} {y + 70} Z" fill="{STONE}" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>')


def sky_rect(w, h):
    return ('<defs><linearGradient id="s" x1="0%" y1="0%" x2="0%" y2="100%"><stop offset="0" stop-color="#BFE6FA"/>'
            f'<stop offset="1" stop-color="#E8F6FD"/></linearGradient></defs><rect width="{w}" height="{h}" fill="url(#s)"/>')


def cloud(x, y, s=1.0):
    return (f'<g transform="translate({x} {y}) scale({s})"><path d="M40 80 A30 30 0 0 1 52 24 A40 40 0 0 1 124 20 '
            'A32 32 0 0 1 172 56 A24 24 0 0 1 160 80 Z" fill="#FFFFFF"/></g>')


def menus():
    out = os.path.join("assets", "Menus")
    # Home: the man with his lit bomb under a big falling drop, over a splash of water.
    hero = (f'<ellipse cx="290" cy="500" rx="230" ry="34" fill="{WATER}" stroke="{INK}" stroke-width="6"/>'
            f'<ellipse cx="290" cy="494" rx="214" ry="20" fill="{SURFACE}"/>'
            f'<path d="M110 490 Q290 470 470 490" fill="none" stroke="{FOAM}" stroke-width="6" stroke-linecap="round"/>'
            + drop(130, 200, 78) + drop(530, 250, 24) + drop(66, 420, 18)
            + f'<g transform="translate(300 490) scale(1.85)">{man()}</g>')
    write_to(out, "hero", 580, 540, hero)
    write_to(out, "man", 200, 240, f'<g transform="translate(80 232)">{man()}</g>')
    write_to(out, "drop", 120, 160, drop(60, 100, 50))
    # A picture frame (cream outside the rounded corners, so square pictures get round ones)
    # and the dim cover of a locked card; both sliced.
    write_to(out, "frame", 96, 96, '<path d="M0 0 H96 V96 H0 Z M26 6 A20 20 0 0 0 6 26 V70 A20 20 0 0 0 26 90 H70 A20 20 0 0 0 90 70 V26 A20 20 0 0 0 70 6 Z" '
             f'fill="#FFF8EC" fill-rule="evenodd"/><rect x="6" y="6" width="84" height="84" rx="20" fill="none" stroke="{INK}" stroke-width="6"/>')
    write_to(out, "frame_white", 96, 96, '<path d="M0 0 H96 V96 H0 Z M26 6 A20 20 0 0 0 6 26 V70 A20 20 0 0 0 26 90 H70 A20 20 0 0 0 90 70 V26 A20 20 0 0 0 70 6 Z" '
             f'fill="#FFFFFF" fill-rule="evenodd"/><rect x="6" y="6" width="84" height="84" rx="20" fill="none" stroke="{INK}" stroke-width="6"/>')
    write_to(out, "shade", 96, 96, f'<rect x="0" y="0" width="96" height="96" rx="28" fill="{INK}" fill-opacity="0.55"/>')
    for name in ("frame", "frame_white", "shade"):
        with open(os.path.join(out, name + ".sprite.json"), "w") as f:
            json.dump({"border": [34, 34, 34, 34]}, f)
            f.write("\n")
    # Stand-in level pieces (reference pixels, drawn at their own size).
    place = os.path.join(out, "Placeholder")
    write_to(place, "ground", 720, 300, ground(3, 3, 714, 320))
    write_to(place, "pool", 320, 160, pool(3, 3, 314, 170))
    write_to(place, "ledge", 260, 60, block(3, 3, 254, 54, STONE, STONE_SHADE))
    write_to(place, "seesaw", 360, 160, seesaw(180, 80, 320, -8))
    write_to(place, "fan", 300, 220, fan(60, 70) + wind(130, 70, 150))
    # Section pictures: one scene of each section's idea, 600 x 240 (the map's cards).
    sec = os.path.join("assets", "LevelConfig", "SectionImg")
    w, h = 600, 240
    man_at = lambda x, y, s=0.9: f'<g transform="translate({x} {y}) scale({s})">{man()}</g>'
    frame = lambda body: sky_rect(w, h) + f'<g transform="translate(0 -58)">{body}</g>'
    write_to(sec, "fall", w, h, frame(cloud(380, 60, 0.8) + block(40, 212, 200, 40, STONE, STONE_SHADE)
             + man_at(130, 214, 0.7) + f'<path d="M250 222 q40 0 64 26" fill="none" stroke="{INK}" stroke-width="5" stroke-dasharray="4 12" stroke-linecap="round"/>'
             + ground(-6, 250, 300, 60) + pool(290, 236, 230, 80) + ground(514, 250, 100, 60)))
    write_to(sec, "seesaw", w, h, frame(cloud(40, 60, 0.7) + ground(-6, 250, 360, 60) + seesaw(200, 200, 320, -9)
             + man_at(90, 218, 0.68) + block(270, 126, 56, 56, STONE, STONE_SHADE) + pool(350, 236, 200, 80) + ground(544, 250, 70, 60)))
    write_to(sec, "fan", w, h, frame(cloud(420, 60, 0.7) + ground(-6, 250, 330, 60) + fan(80, 150, 46)
             + wind(150, 150, 120) + man_at(330, 212, 0.66) + block(255, 212, 150, 30, STONE, STONE_SHADE)
             + pool(320, 236, 230, 80) + ground(544, 250, 70, 60)))
    # Sliders: he rides a moving platform over the pool, its track behind it; a switch beside.
    pink_bar = lambda x, y, bw: block(x, y, bw, 30, "#CC79A7", "#A8608A", rx=8)
    write_to(sec, "slider", w, h, frame(cloud(400, 60, 0.7) + ground(-6, 250, 200, 60)
             + f'<path d="M120 214 H470" stroke="{INK}" stroke-width="8" stroke-linecap="round"/>'
             + pink_bar(230, 200, 150) + man_at(305, 202, 0.62)
             + f'<path d="M400 215 l26 0 m-10 -12 l12 12 l-12 12" fill="none" stroke="{INK}" stroke-width="6" stroke-linecap="round"/>'
             + block(40, 214, 90, 22, STONE, STONE_SHADE, rx=6)
             + f'<path d="M55 214 A30 26 0 0 1 115 214 Z" fill="#CC79A7" stroke="{INK}" stroke-width="6"/>'
             + pool(194, 236, 290, 80) + ground(478, 250, 136, 60)))
    # Showers: a storm cloud rains on his head.
    rain = "".join(f'<path d="M{x} {y} q-6 14 0 18 q6 -4 0 -18 Z" fill="{WATER}" stroke="{INK}" stroke-width="3"/>'
                   for x, y in ((250, 116), (290, 138), (330, 112), (370, 132), (270, 160), (350, 158)))
    write_to(sec, "shower", w, h, frame(f'<g transform="translate(212 30)"><path d="M40 80 A30 30 0 0 1 52 24 A40 40 0 0 1 124 20 '
             f'A32 32 0 0 1 172 56 A24 24 0 0 1 160 80 Z" fill="#8C97A8" stroke="{INK}" stroke-width="6"/></g>'
             + rain + ground(-6, 250, 620, 60) + man_at(310, 252, 0.66)))

if __name__ == "__main__":
    main()
