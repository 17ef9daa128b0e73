#!/usr/bin/env python3
"""Draws the art of the "fall" section's tile-built part: assets/Mechanisms/Fall/tiles.svg,
the inset fill of a tappable tile block (a TileContent child stretches it over the yellow
frame, so it has no outline of its own). Deterministic; run it after an edit.

    python3 tools/art/fall_tiles.py
"""
import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
COLS, ROWS, W, H = 4, 2, 200, 100
GROUT, TILE, SHINE = "#D9A12A", "#FFC83D", "#FFE08A"


def main():
    tw, th = W / COLS, H / ROWS
    out = ['<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">' % (W, H, W, H),
           '<rect width="%d" height="%d" rx="8" fill="%s"/>' % (W, H, GROUT)]
    for r in range(ROWS):
        shift = (tw / 2) if r % 2 else 0  # running bond, like laid bricks
        for c in range(-1, COLS + 1):
            x = c * tw + shift + 3
            if x + tw - 6 <= 0 or x >= W:
                continue
            x0, x1 = max(x, 3), min(x + tw - 6, W - 3)
            y = r * th + 3
            out.append('<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" rx="5" fill="%s"/>'
                       % (x0, y, x1 - x0, th - 6, TILE))
            out.append('<rect x="%.1f" y="%.1f" width="%.1f" height="5" rx="2.5" fill="%s"/>'
                       % (x0 + 4, y + 4, max(x1 - x0 - 8, 0), SHINE))
    out.append("</svg>")
    with open(os.path.join(ROOT, "assets/Mechanisms/Fall/tiles.svg"), "w") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
