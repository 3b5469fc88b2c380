"""Coats of arms: fields in two key colours, white emblems for the game to tint, and the trophies round the shield."""
import numpy as np

from canvas import Canvas, curve, polar, shrink
from effects import flame
from icons import icon
from palette import GOLD, GREEN, OUTFIT, SKIN, WHITE
from sheets import save

# Where the second colour lies, with u and v from -1 to 1 across the field.
FIELDS = {
    "plain": lambda u, v: u > 9,
    "pale": lambda u, v: np.abs(u) < 0.36,
    "fess": lambda u, v: np.abs(v - 0.1) < 0.3,
    "bend": lambda u, v: np.abs(u + v) < 0.42,
    "chevron": lambda u, v: np.abs(v + np.abs(u) * 0.8 - 0.2) < 0.28,
    "cross": lambda u, v: (np.abs(u) < 0.24) | (np.abs(v - 0.15) < 0.18),
    "saltire": lambda u, v: np.abs(np.abs(u) - np.abs(v - 0.05)) < 0.25,
    "quarterly": lambda u, v: (u > 0) == (v > 0.1),
    "chief": lambda u, v: v > 0.48,
    "bordure": lambda u, v: (np.abs(u) > 0.62) | (v > 0.7) | (v < -0.62 + u * u * 0.8),
    "chequy": lambda u, v: (np.floor(u * 2) + np.floor(v * 2.6)) % 2 == 0,
    "wavy": lambda u, v: (v * 1.6 + np.sin(u * 6) * 0.13) % 1 < 0.5,
}
EMBLEMS = {
    "flame": (
        ".....o..... ....oo..... ....ooo.... ...oooo..o. .o.ooooo.o. .ooooooooo. ooooo.ooooo oooo..ooooo ooo....oooo"
        " .oo.....oo. ..oo...oo.."
    ),
    "stag": (
        "o.o.....o.o o.o.o.o.o.o .oo.o.o.oo. ..ooo.ooo.. ....ooo.... .ooooooooo. ...o.o.o... ...ooooo... ....ooo...."
        " ....ooo.... .....o....."
    ),
    "tower": (
        ".oo.ooo.oo. .oo.ooo.oo. .ooooooooo. ..ooooooo.. ..ooo.ooo.. ..ooo.ooo.. ..ooooooo.. ..ooooooo.. ..ooo.ooo.."
        " .ooo...ooo. .ooo...ooo."
    ),
    "sun": (
        ".....o..... .o...o...o. ..o.....o.. ....ooo.... ...ooooo... oo.ooooo.oo ...ooooo... ....ooo.... ..o.....o.."
        " .o...o...o. .....o....."
    ),
    "moon": (
        "...oooo.... ..ooo...... .ooo....... oooo....o.. oooo...ooo. oooo....o.. oooo....... ooooo.....o .oooooo.ooo"
        " ..oooooooo. ...ooooo..."
    ),
    "oak": (
        "...ooooo... .ooooooooo. oooo.oooooo ooooooo.ooo oo.oooooooo .ooooooooo. ..o.ooo.o.. ....ooo.... ....ooo...."
        " ...ooooo... ..oo.o.oo.."
    ),
    "fish": (
        "........... .....oo.... o...ooooo.. oo.ooooooo. .ooooooo.oo .oooooooooo oo.ooooooo. o...ooooo.. .....o....."
        " ..........."
    ),
    "key": (
        "...ooooo... ..oo...oo.. ..oo...oo.. ...ooooo... ....oo..... ....oo..... ....oo..... ....ooooo.. ....ooo...."
        " ....ooooo.. ....oo....."
    ),
    "sword": (
        ".....o..... ....ooo.... ....ooo.... ....ooo.... ....ooo.... ....ooo.... .o..ooo..o. .ooooooooo. .....o....."
        " .....o..... ....ooo...."
    ),
    "bird": (
        "o...ooo...o oo..o.oo.oo ooo.ooo.ooo ooooooooooo .ooooooooo. o.ooooooo.o ....ooo.... ...ooooo... ..o.ooo.o.."
        " ...ooooo... ...o.o.o..."
    ),
    "star": (
        ".....o..... .....o..... ....ooo.... ....ooo.... ooooooooooo .ooooooooo. ..ooooooo.. ...ooooo... ..ooooooo.."
        " ..ooo.ooo.. .oo.....oo."
    ),
    "anchor": (
        "....ooo.... ....o.o.... ....ooo.... ..ooooooo.. .....o..... .....o..... o....o....o oo...o...oo .oo..o..oo."
        " ..ooooooo.. ....ooo...."
    ),
}


def shield_shape(c):
    taper = c.y.clip(-18, 0) / 18.2
    return (np.abs(c.y) < 18) & (np.abs(c.x) < 14 * np.sqrt(1 - taper**2) * (1 + taper / 4))


def field(name, width, height, shield):
    c = Canvas.centred(width, height)
    shape = shield_shape(c) if shield else c.y > -height / 2 + width / 4 - np.abs(c.x) / 2
    folds = 0 if shield else -1 * (np.abs(c.x + width / 5) < width / 20)
    c.solid(shape, OUTFIT, folds)
    c.fill(shape & FIELDS[name](c.x / width * 2, c.y / height * 2), SKIN, c.tone)
    return c


def decorations():
    names = ("ornaments", "antlers", "candles", "crown", "skulls", "shine")
    laurels, antlers, candles, crown, skulls, shine = sheets = [Canvas.centred(56, 56) for _ in names]
    for side in (-1, 1):
        for index, point in enumerate(curve([(side * 3, -22), (side * 14, -15), (side * 19, -2), (side * 18, 10)], 3)):
            for spread in (-35, 35):
                laurels.solid(
                    laurels.limb(point, polar(point, 90 - side * (70 - index * 9) + spread, 4), 1.3, 0.6), GREEN, 1
                )
        beam = curve([(side * 13, 16), (side * 20, 18), (side * 24, 22), (side * 24, 26)], 2)
        antlers.solid(antlers.tube(beam, 1.4, 0.8), "e2d3b0")
        for point in beam[1:5:2]:
            antlers.fill(antlers.line(point, (point[0] - side * 2, point[1] + 6)), "e2d3b0")
        candles.pillar(candles.block(side * 24, -22, 3, 10), WHITE)
        candles.solid(candles.block(side * 24, -24, 6, 2), GOLD)
        flame(candles, side * 24, -12, 1.8, 6, 0.2)
        skulls.stamp(icon("skull"), side * 9, -22)
    crown.stamp(icon("crown"), 0, 22)
    shape = shield_shape(shine)
    shine.fill(shape & (np.abs(shine.x + shine.y - 14) < 3), WHITE)
    shine.fade(0.18)
    shine.solid(shape & ~shrink(shape), GOLD, (shine.x > 0) - 2)
    for c in (laurels, antlers):
        c.outline()
    return dict(zip(names, sheets))


def build():
    for sheet, size in {
        "Patterns": (28, 36, False),
        "Shields": (28, 36, True),
        "PatternsSmall": (10, 16, False),
    }.items():
        save(f"Heraldry/{sheet}", {name: field(name, *size) for name in FIELDS})
    save(
        "Heraldry/Emblems",
        {name: Canvas.centred(13, 13).grid(-5, -5, rows, o="fdfdfd").outline() for name, rows in EMBLEMS.items()},
    )
    save("Heraldry/Decorations", decorations())
