"""The colours of the game.

A colour is a hexadecimal text, and everything is painted as a colour plus a tone from -4 to 4: shade leans to
violet and light to yellow. A leading "*" makes a colour glow at night. "A", "B" and "C" are the keys that the
sprite shader replaces with an outfit, skin or heraldic colour.
"""
import numpy as np

TONES = 4
GLOW_ALPHA = 250

OUTFIT, SKIN, TRIM = "A", "B", "C"
KEY_CHANNELS = {OUTFIT: (1, 0, 1), SKIN: (0, 1, 1), TRIM: (0, 1, 0)}
KEY_LEVELS = (56, 84, 118, 158, 200, 228, 255, 255, 255)

INK = "231c2b"
WHITE = "f1ead8"
WOOD = "8a5f3a"
PALE_WOOD = "b58a54"
DARK_WOOD = "5a3f30"
LEATHER = "74492f"
STRAW = "c9a555"
LINEN = "d8c9a3"
STONE = "8f8d88"
PALE_STONE = "b5ad9a"
DARK_STONE = "62646c"
IRON = "8793a3"
DARK_IRON = "4c5466"
GOLD = "e8b030"
BRONZE = "b07a3a"
RED = "b2402f"
BLUE = "3f6aa6"
GREEN = "56843a"
MOSS = "6b8a3c"
SOIL = "6e4f38"
PLUM = "7a4080"
FUR = "7d6753"
ICE = "9fd4e8"
GEM = "35c2c9"
FLESH = "dfa47c"
SEASONAL = "c4c4c4"  # foliage, which the game tints by season

LAMP = "*ffc862"
EMBER = "*f2752a"
SPIRIT = "*8fe3f0"
GLOAM = "3b3a58"  # the hide of the night's creatures
WITCHFIRE = "*9be858"


def _natural_ramp(colour):
    alpha = GLOW_ALPHA if colour.startswith("*") else 255
    base = np.array(list(bytes.fromhex(colour.lstrip("*"))), float)
    ramp = []
    for tone in range(-TONES, TONES + 1):
        if tone < 0:
            rgb = base * np.array([0.76, 0.76, 0.81]) ** -tone + np.array([3, 2, 5]) * -tone
        else:
            rgb = base * np.array([1.12, 1.1, 1.06]) ** tone + np.array([9, 9, 9]) * tone
        ramp.append([*np.clip(rgb, 2, 255), alpha])  # never 0, which would read as a key colour
    return ramp


def ramp(colour):
    """The nine RGBA values of a colour, darkest first."""
    if colour in KEY_CHANNELS:
        return [[*(level * on for on in KEY_CHANNELS[colour]), 255] for level in KEY_LEVELS]
    return _natural_ramp(colour)


def mix(first, second, share):
    """The colour `share` of the way from `first` to `second`."""
    pairs = zip(bytes.fromhex(first), bytes.fromhex(second))
    return bytes(round(a + (b - a) * share) for a, b in pairs).hex()


# The letters that pixel grids may use without naming them.
LETTERS = {
    "k": (INK, 0),
    "o": (WHITE, 0),
    "O": (WHITE, -1),
    "a": (OUTFIT, 0),
    "A": (OUTFIT, 1),
    "q": (OUTFIT, -1),
    "s": (SKIN, 0),
    "S": (SKIN, 1),
    "z": (SKIN, -1),
    "i": (IRON, 0),
    "I": (IRON, 2),
    "j": (IRON, -2),
    "g": (GOLD, 0),
    "G": (GOLD, 3),
    "y": (GOLD, -1),
    "w": (WOOD, 0),
    "W": (WOOD, 2),
    "v": (WOOD, -1),
    "t": (STRAW, 0),
    "T": (STRAW, 1),
    "u": (STRAW, -1),
    "r": (RED, 0),
    "R": (RED, 2),
    "e": (WITCHFIRE, 0),
    "l": (LAMP, 0),
}
