"""Writes frames into the content folder as a picture and its sheet description."""
from pathlib import Path

import numpy as np
from PIL import Image

SPRITES = Path(__file__).resolve().parents[2] / "content" / "Sprites"


def _used_box(images, pivot):
    """The smallest cell that holds every frame and the pivot, as (left, top, right, bottom)."""
    rows, columns = np.nonzero(np.any([np.array(image)[..., 3] > 0 for image in images], axis=0))
    x, y = pivot[0], images[0].height - pivot[1]
    return min(columns.min(), x), min(rows.min(), y), max(columns.max() + 1, x), max(rows.max() + 1, y)


def save(path, strips, trim=None, border=None, repeat=False):
    """`strips` maps each name to a canvas or a list of them; a lone canvas is the strip "idle".

    Sheets that stand on the ground lose their empty margins, unless `trim` says otherwise.
    """
    if not isinstance(strips, dict):
        strips = {"idle": strips}
    strips = {name: frames if isinstance(frames, list) else [frames] for name, frames in strips.items()}
    first = next(iter(strips.values()))[0]
    images = {name: [frame.image() for frame in frames] for name, frames in strips.items()}
    box = (0, 0, first.width, first.height)
    if trim is None:
        trim = not repeat and first.pivot == (first.width // 2, 0)
    if trim:
        box = _used_box([image for row in images.values() for image in row], first.pivot)
    width, height = box[2] - box[0], box[3] - box[1]
    sheet = Image.new("RGBA", (width * max(map(len, images.values())), height * len(images)))
    for row, frames in enumerate(images.values()):
        for column, image in enumerate(frames):
            sheet.paste(image.crop(box), (column * width, row * height))

    lines = [
        "type: SpriteSheet",
        f"cell: [{width}, {height}]",
        f"pivot: [{first.pivot[0] - box[0]}, {first.pivot[1] - (first.height - box[3])}]",
    ]
    if border:
        lines.append(f"border: {list(border)}")
    if repeat:
        lines.append("repeat: true")
    lines += ["strips:"] + [f"  {name}: {len(frames)}" for name, frames in strips.items()]
    target = SPRITES / path
    target.parent.mkdir(parents=True, exist_ok=True)
    sheet.save(target.with_suffix(".png"))
    target.with_suffix(".yaml").write_text("\n".join(lines) + "\n")
