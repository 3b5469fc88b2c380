#!/usr/bin/env python3
"""Lays sheets side by side to look at: contact.py OUT.png ZOOM FRAMES PATTERN...

A pattern is relative to content/Sprites, e.g. "Citizens/*". FRAMES is "all", "first" (one of each strip) or "one".
"""
import sys
from pathlib import Path

import numpy as np
import yaml
from PIL import Image

SPRITES = Path(__file__).resolve().parents[2] / "content" / "Sprites"
SAMPLE_COLOURS = {(1, 0, 1): (170, 56, 52), (0, 1, 1): (224, 168, 128), (0, 1, 0): (226, 190, 90)}
PAGE_WIDTH = 1500
BACKGROUND = (132, 160, 170, 255)


def with_sample_colours(image):
    """Replaces the key colours as the sprite shader would."""
    pixels = np.array(image.convert("RGBA"))
    rgb = pixels[..., :3].astype(int)
    level = rgb.max(axis=2)
    for key, colour in SAMPLE_COLOURS.items():
        keyed = (rgb == level[..., None] * key).all(axis=2) & (level >= 40)
        pixels[keyed, :3] = np.clip(level[keyed, None] / 200 * colour, 0, 255)
    return Image.fromarray(pixels)


def read_strips(description):
    """The frames of a sheet by strip, and its pivot."""
    sheet = yaml.safe_load(description.read_text())
    image = with_sample_colours(Image.open(description.with_suffix(".png")))
    width, height = sheet["cell"]
    strips = {
        name: [image.crop((i * width, row * height, (i + 1) * width, (row + 1) * height)) for i in range(count)]
        for row, (name, count) in enumerate(sheet["strips"].items())
    }
    return strips, sheet["pivot"]


def chosen_frames(description, which):
    strips = list(read_strips(description)[0].values())
    frames = {"all": sum(strips, []), "first": [strip[len(strip) // 2] for strip in strips], "one": strips[0][:1]}
    return [frame.crop(frame.getbbox()) for frame in frames[which] if frame.getbbox()]


def main(out, zoom, which, *patterns):
    page = Image.new("RGBA", (PAGE_WIDTH // int(zoom), 4000), BACKGROUND)
    x = y = row_height = 0
    for description in (path for pattern in patterns for path in sorted(SPRITES.glob(pattern + ".yaml"))):
        for frame in chosen_frames(description, which):
            if x + frame.width > page.width:
                x, y, row_height = 0, y + row_height + 2, 0
            page.alpha_composite(frame, (x, y))
            x, row_height = x + frame.width + 2, max(row_height, frame.height)
    page = page.crop((0, 0, page.width, y + row_height))
    page.resize((page.width * int(zoom), page.height * int(zoom)), Image.NEAREST).save(out)


if __name__ == "__main__":
    main(*sys.argv[1:])
