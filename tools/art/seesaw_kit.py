#!/usr/bin/env python3
"""Draws the seesaw section's art into assets/Mechanisms/Seesaw/ (deterministic; rerun after
editing a recipe here):
  beam.svg   the seesaw's wooden beam, 96 x 30 px, drawn sliced (border in beam.sprite.json)
  lip.svg    a wooden stop at a beam's end, 20 x 48 px
  weight.svg a stone weight, 80 x 80 px, for the seesaws' loose counterweights
Palette and outline follow the art direction: wood #C98B4F with a 20% darker shade, stone
#9AA3AE, ink #1F2430 6 px round-joined, a white highlight at the upper left.
"""
import json
import pathlib

OUT = pathlib.Path(__file__).resolve().parents[2] / "assets" / "Mechanisms" / "Seesaw"
INK = "#1F2430"


def write(name, svg, sprite=None):
    OUT.mkdir(parents=True, exist_ok=True)
    (OUT / f"{name}.svg").write_text(svg + "\n")
    if sprite is not None:
        (OUT / f"{name}.sprite.json").write_text(json.dumps(sprite) + "\n")


def beam():
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="96" height="30" viewBox="0 0 96 30">'
            '<rect x="3" y="3" width="90" height="24" rx="9" fill="#C98B4F"/>'
            '<rect x="10" y="18" width="76" height="5" rx="2.5" fill="#A8703C"/>'
            '<rect x="12" y="7" width="24" height="4" rx="2" fill="#FFFFFF" fill-opacity="0.35"/>'
            f'<rect x="3" y="3" width="90" height="24" rx="9" fill="none" stroke="{INK}" stroke-width="6"/></svg>')


def lip():
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="20" height="48" viewBox="0 0 20 48">'
            '<rect x="3" y="3" width="14" height="42" rx="6" fill="#C98B4F"/>'
            '<rect x="11" y="8" width="4" height="34" rx="2" fill="#A8703C"/>'
            f'<rect x="3" y="3" width="14" height="42" rx="6" fill="none" stroke="{INK}" stroke-width="6"/></svg>')


def weight():
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="80" height="80" viewBox="0 0 80 80">'
            '<rect x="3" y="3" width="74" height="74" rx="10" fill="#9AA3AE"/>'
            '<polygon points="77,20 77,67 67,77 20,77" fill="#7E8792"/>'
            '<rect x="12" y="11" width="22" height="6" rx="3" fill="#FFFFFF" fill-opacity="0.45"/>'
            f'<rect x="3" y="3" width="74" height="74" rx="10" fill="none" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/></svg>')


if __name__ == "__main__":
    write("beam", beam(), {"border": [24, 12, 24, 12]})
    write("lip", lip())
    write("weight", weight())
