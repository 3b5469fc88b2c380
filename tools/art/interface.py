"""Frames, buttons, control glyphs, the map and the title."""
import random

import numpy as np

import beast
import enemies
import figure
import steeds
import textures
from biomes import BIOMES, FROST, OAK
from canvas import Canvas, curve, grow, phases, polar, shift, shrink, top_edge
from effects import flame
from font import lettering
from icons import icon
from nature import Foliage, conifer
from palette import BRONZE, DARK_IRON, GOLD, INK, IRON, LINEN, OUTFIT, PLUM, RED, STONE, WHITE, WOOD
from sheets import save

PANEL = "33283a"
PAPER = "e2cfa0"
SEPIA = "8c7352"
SEA = "4f8296"
CLOUD = "d5dbe2"
TITLE_BANDS = ("c8782a", "e09c30", "f2bc48", "fbda7c", "fff0bc")


def frame(fill, rim, size=(32, 32), studs=None, thickness=2, opacity=1.0):
    """A box with clipped corners, whose middle and sides can be stretched."""
    c = Canvas.centred(*size)
    inset_x, inset_y = size[0] / 2 - np.abs(c.x), size[1] / 2 - np.abs(c.y)
    depth = np.minimum(np.minimum(inset_x, inset_y), inset_x + inset_y - 2.5)
    if fill:
        c.fill(depth > 0, fill, -1 * (depth < thickness + 2))
        c.fade(opacity)
    c.fill(
        (depth > 0) & (depth < thickness + 1),
        rim,
        (depth < 2) * np.where(c.y > size[1] / 2 - 4, 1, 0) - (c.y < 4 - size[1] / 2),
    )
    c.fill((depth > 0) & (depth < 1), INK, -1)
    if studs:
        corner = (depth > 1) & (inset_x < 7) & (inset_y < 7) & (inset_x + inset_y < 10)
        c.solid(corner, studs)
        c.fill((inset_x == 3.5) & (inset_y == 3.5), studs, -3)
    return c


def divider():
    c = Canvas.centred(32, 4)
    c.fill(c.row == 0, GOLD, -1)
    c.fill(c.row == -1, INK)
    c.solid(np.abs(np.abs(c.x) - 13.5) + np.abs(c.y - 0.5) < 2, GOLD)
    return c


def vignette():
    c = Canvas.centred(128, 72)
    c.fill(c.everywhere, INK, -2)
    return c.fade(((np.hypot(c.x / 64, c.y / 36) - 0.5) / 0.95).clip(0, 1) ** 1.6)


def arrow(angle, colour=GOLD, size=10):
    c = Canvas.centred(size, size)
    c.solid(arrow_shape(c, angle, 0, 0), colour)
    return c.outline()


def arrow_shape(c, angle, x, y):
    dx, dy = polar((0, 0), angle, 1)
    along, across = (c.x - x) * dx + (c.y - y) * dy, np.abs((c.x - x) * dy - (c.y - y) * dx)
    return (along > -2) & (along + across < 2.1)


def spinner(phase):
    c = Canvas.centred(16, 16)
    for index in range(8):
        c.fill(c.oval(*polar((0, 0), -index * 45, 5.5), 1.3), GOLD, 2 - (phase * 8 - index) % 8 * 0.8)
    return c


def key(label, pressed):
    c, y = Canvas.centred(32, 16), -pressed
    width = 12 if isinstance(label, int) or len(label) == 1 else 6 + len(label) * 4.6 // 2 * 2
    c.fill(c.block(0, -7, width, 6), LINEN, -2)
    c.solid(c.block(0, y - 5, width, 11), GOLD if pressed else WHITE, 0.4)
    c.fill(arrow_shape(c, label, 0, y) if isinstance(label, int) else lettering(c, label, 0, y - 3), INK)
    return c.outline(INK)


def pad(kind, pressed):
    c, lit = Canvas.centred(32, 16), (GOLD, 2 * pressed)
    if isinstance(kind, int):
        for angle in (0, 90, 180, 270):
            c.solid(c.oval(*polar((0, 0), angle, 4.4), 2.4), *(lit if angle == kind else (IRON, -1)))
    elif kind == "Stick":
        c.solid(c.oval(0, -4, 6, 2.5) | c.limb((0, -3), (pressed * 2, 2), 1.2), IRON, -1)
        c.solid(c.oval(pressed * 3, 3, 4, 2.6), *lit)
    elif kind == "Down":
        c.solid(c.block(0, -6, 4, 12) | c.block(0, -2, 12, 4), IRON, -1)
        c.solid(c.block(0, -6, 4, 4), *lit)
    else:
        c.solid(c.limb((-4, -pressed), (4, -pressed), 5), *lit)
        c.fill(lettering(c, kind, 0, -3 - pressed), INK)
    return c.outline(INK)


def touch(dx, dy, moved):
    c = Canvas.centred(32, 16)
    c.grid(
        -4 + dx * (moved * 2 - 1),
        -6 + dy * moved,
        "..o..... ..o..... ..o..... ..ooOoO. o.oooooo oOoooooo .ooooooo ..OOOOO.",
    )
    c.outline(INK)
    if dx or dy:
        c.fill(arrow_shape(c, 0 if dx else 270, 11, 0), GOLD)
    elif moved:
        c.fill(c.ring(-1.5, 2, 4.5) & (c.y > 1), GOLD)
    return c


def control_glyphs():
    keys = {
        "Left": 180,
        "Right": 0,
        "Up": 90,
        "Down": 270,
        **{name: name for name in (*"ADSWEQ", "Shift", "Enter", "Esc", "Space")},
        # The second player's keys on a shared keyboard.
        **{name: name for name in "KHI"},
    }
    pads = {
        "South": 270,
        "East": 0,
        "West": 180,
        "North": 90,
        "Start": "=",
        "Stick": "Stick",
        "Down": "Down",
        "ShoulderLeft": "L",
        "ShoulderRight": "R",
        "Trigger": "RT",
    }
    touches = {"Tap": (0, 0), "Swipe": (3, 0), "Down": (0, -1)}
    return {
        **{f"key{name}": [key(label, down) for down in (0, 1)] for name, label in keys.items()},
        # The second player walks with J and L, which have no arrow to turn: one key and then the other.
        "keyLJ": [key(label, down) for label in "LJ" for down in (0, 1)],
        **{f"pad{name}": [pad(kind, down) for down in (0, 1)] for name, kind in pads.items()},
        **{f"touch{name}": [touch(*move, down) for down in (0, 1)] for name, move in touches.items()},
    }


def rank(colour):
    c = Canvas.centred(20, 16)
    points = c.block(0, -6, 16, 12) & (c.y < 5.5 - np.abs((np.abs(c.x) + 3.5) % 7 - 3.5) * 1.8)
    c.solid(points, colour, -1 * (c.row == -3))
    c.fill((c.row == -5) & np.isin(c.column, (-5, -1, 0, 4)), RED, 1)
    return c.outline()


def cameo(source, x, y, size=(20, 20)):
    """The part of a figure round (x, y), cut to a disc."""
    c = Canvas.centred(*size).stamp(source, -x, -y)
    c.erase(~c.oval(0, 0, size[0] / 2, size[1] / 2))
    return c.recolour(OUTFIT, RED)


def steed_icons():
    by_type = (
        "Bear Griffin Lizard Reindeer Spookyhorse Stag Unicorn Warhorse Horse HorseP2 HorseStamina HorseBurst HorseFast"
        " Wolf Beetle Golem Hollowmane WolfP2 GriffinP2 WarhorseP2 StagP2 Gullinbursti Sleipnir ReindeerFrost CatCart"
        " Kelpie DayNight KelpieP2 ReindeerFrostP2"
    ).split()
    stance = beast.Stance()
    heads = {name: beast.Rig(body, stance).skull for name, body in steeds.STEEDS.items()}
    return [
        cameo(steeds.frame(name, stance), *np.add(heads.get(name, (29, 11)), (1, -1)), (24, 20)) for name in by_type
    ]


def foes():
    pose = figure.Pose()
    return {
        "Troll": cameo(enemies.troll(pose), 0, 10),
        "ToughTroll": cameo(enemies.troll(pose, enemies.POT_HELM), 0, 10),
        "Ogre": cameo(enemies.boss(False), 15, 41),
        "Squid": cameo(enemies.squid(0), 0, 3),
        "Boss": cameo(enemies.boss(True), 15, 41),
        "Stealer": cameo(beast.draw(enemies.STEALER, beast.Stance()), 11, 13),
        "Unknown": icon("question", 20),
        "Explosion": icon("burst", 20),
    }


def silhouette(source):
    c = source.blank()
    c.fill(source.painted, SEPIA, source.tone.clip(-1, 0))
    return c.fade(0.7)


def map_land(biome, seed):
    """An island as a chart shows it, from above and to the south."""
    c, rng = Canvas.centred(190, 100), random.Random(seed)
    reach = np.hypot(c.x / (70 + seed % 6 * 3), (c.y + 4) / 33) + (textures.noise(c, 24, 14, seed) - 0.5) * 0.55
    land = reach + (textures.noise(c, 7, 4, seed) - 0.5) * 0.14 < 0.92
    cliffs = np.any([shift(land, 0, -drop) for drop in range(6)], axis=0)
    c.fill(grow(grow(grow(grow(cliffs)))), SEA, 2)
    c.fill(grow(cliffs), WHITE)
    c.fill(cliffs, biome.rock, textures.mottle(c, 2, 9, seed) - 1)
    c.fill(land, biome.sand)
    c.solid(shrink(shrink(land)) & (reach < 0.84), biome.hill, textures.mottle(c, 14, 5, seed, 0.22).clip(-1, 0))
    river = curve(
        [
            (rng.uniform(-20, 20), 10),
            (rng.uniform(-20, 20), -8),
            (rng.uniform(-30, 30), -22),
            (rng.uniform(-30, 30), -48),
        ]
    )
    c.fill(c.tube(river, 0.8, 1.8) & land, SEA, 2)
    foliage = Foliage(c, seed, (2, 1.6))
    woods = textures.noise(c, 26, 16, seed + 1)
    for y, x in sorted(((rng.uniform(-32, 22), rng.uniform(-80, 80)) for _ in range(260)), reverse=True):
        at = int(y) + 50, int(x) + 95
        if reach[at] < 0.5 and y > 6 and rng.random() < 0.4:
            height = rng.uniform(10, 22)
            peak = (c.y > y) & (c.y < y + height - np.abs(c.x - x) * 1.3)
            c.fill(peak, biome.mountain, (c.x > x + np.sin(c.y) * 0.8) * 1 - 0.6)
            c.fill(peak & (c.y > y + height * 0.62 + c.column % 2), biome.peak, c.tone)
        elif reach[at] < 0.74 and woods[at] > 0.48:
            if biome is FROST:
                conifer(c, x, y, 10, 7, biome.leaf)
            else:
                foliage.clump(x, y + 2, 3.6, 3.4, biome.leaf)
    return c


def map_sea():
    c = Canvas.centred(256, 128)
    c.fill(c.everywhere, SEA)
    for index in range(46):
        c.grid(
            textures.scramble(index, 0) * 246 - 128,
            textures.scramble(index, 1) * 124 - 64,
            "..c...c. cc.ccc.c",
            c=(SEA, 1),
        )
    return c


def map_clouds():
    c, rng = Canvas.centred(256, 128), random.Random(3)
    c.fill(c.oval(0, 0, 116, 52), CLOUD, -1)
    for y in range(38, -48, -14):
        bank = c.nowhere
        for _ in range(22):
            x, radius = rng.uniform(-1, 1) * (114 - y * y / 60), rng.uniform(5, 13)
            bank |= c.oval(x, y + rng.uniform(-5, 6), radius * 1.1, radius)
        c.fill(bank, CLOUD, -1 * ~shift(bank, 3, 6))
        c.fill(top_edge(bank, 2) & (c.y > y + 4), CLOUD, 1)
    return c


def map_scroll():
    c = Canvas.centred(32, 28)
    c.solid(c.block(0, -10, 24, 20), PAPER)
    c.solid(c.oval(-2, 1, 6, 4) | c.oval(4, -4, 4, 2.5), OAK.hill)
    c.grid(2, 2, "r.r .r. r.r")
    for x in (-12, 12):
        c.pillar(c.block(x, -12, 4, 24), PAPER, -1)
    return c.outline()


# The title's letters as strokes of a broad pen: (width, strokes), with the small letters 20 high.
PEN_LETTERS = {
    "H": (
        34,
        (
            ((-3, 33), (2, 36), (5, 31), (5, 6), (3, 0), (-2, -1)),
            ((28, 37), (24, 33), (24, 6), (26, 0), (31, 2)),
            ((0, 17), (12, 19), (24, 18)),
        ),
    ),
    "e": (20, (((2, 9), (9, 11), (14, 15), (10, 20), (4, 17), (2, 9), (5, 1), (10, 0), (15, 4)),)),
    "a": (22, (((3, 17), (9, 20), (14, 16), (14, 4), (16, 0), (19, 2)), ((14, 12), (6, 10), (2, 5), (6, 0), (13, 4)))),
    "r": (18, (((0, 18), (3, 20), (4, 15), (4, 0)), ((4, 13), (9, 19), (12, 20), (15, 17)))),
    "t": (17, (((5, 29), (4, 20), (4, 5), (7, 0), (13, 3)), ((-1, 19), (12, 19)))),
    "h": (23, (((0, 32), (3, 34), (4, 28), (4, 0)), ((4, 13), (11, 20), (16, 16), (16, 4), (17, 0), (20, 2)))),
    "w": (
        31,
        (
            ((0, 18), (3, 20), (4, 14), (4, 5), (8, 0), (14, 5)),
            ((14, 20), (14, 5), (19, 0), (25, 7), (25, 15), (23, 20)),
        ),
    ),
    "d": (
        22,
        (
            ((14, 18), (8, 20), (3, 15), (2, 7), (7, 0), (15, 4)),
            ((11, 32), (14, 34), (15, 28), (15, 5), (17, 0), (21, 2)),
        ),
    ),
}


def title():
    c, word = Canvas.centred(250, 72), "Hearthward"
    x, base, script = -sum(PEN_LETTERS[letter][0] for letter in word) / 2 + 2, -12, c.nowhere
    for letter in word:
        width, strokes = PEN_LETTERS[letter]
        for stroke in strokes:
            for px, py in curve(stroke, 22):
                script |= c.limb((x + px - 1.5, base + py - 1), (x + px + 1.5, base + py + 1), 1.05)
        x += width
    c.fill(grow(grow(script | shift(script, 0, -2))), INK)
    c.fill(shift(script, 0, -2) | shift(script, 0, -1), RED, -1)
    for band, colour in enumerate(TITLE_BANDS):
        c.fill(script & (c.y - base + textures.dither(c) * 3 > band * 7 - 3), colour)
    c.fill(top_edge(script), TITLE_BANDS[-1])
    rule = c.blank()
    for side in (-1, 1):
        rule.solid(rule.limb((side * 14, -26), (side * 92, -26), 1.3, 0.55), GOLD, -0.4)
        rule.solid(np.abs(rule.x - side * 97) + np.abs(rule.y + 26) < 3.1, GOLD)
    flame(rule, 0, -30, 6, 16, 0.3)
    rule.grid(-8, -34, "G...G...G...G..G gg.ggG.ggG.ggG.G ygggggggggggggGG .yyyyyyyyyyyygg.")
    return c.stamp(rule.outline(INK))


def split_bar(colour, texture):
    c = Canvas.centred(32, 8)
    c.fill(c.everywhere, colour, texture(c) + (c.row == 2) - (c.row == -3))
    c.fill(np.abs(c.y) > 3, INK)
    return c


MAP_ICONS = {
    "Statue": "statue",
    "Steed": "horse",
    "Hermit": "hermit",
    "Quarry": "stone",
    "Mine": "iron",
    "Gems": "gem",
    "Portals": "portal",
    "Cave": "cave",
    "Boat": "boat",
    "LighthouseTech": "lighthouse",
    "KeepTech": "keep",
    "Decay": "decay",
    "Dog": "dog",
    "Ruler": "crown",
    "ItemOfPower": "hammer",
}
MENU_ICONS = (
    "save cloud warning lock check cross crown skull sun moon coin gem player coop gear dice hourglass star".split()
)


def build():
    def sheet(name, strips, border=None, **options):
        save(f"UI/{name}", strips, border=border and (border,) * 4, **options)

    sheet("Panel", frame(PANEL, WOOD, studs=GOLD, opacity=0.96), 8)
    sheet("PanelDark", frame(INK, DARK_IRON, thickness=1, opacity=0.9), 8)
    sheet("Parchment", frame(PAPER, SEPIA, studs=BRONZE), 8)
    sheet("Frame", frame(None, GOLD, studs=GOLD, thickness=1), 8)
    sheet("Card", frame("463a4e", BRONZE), 8)
    sheet("Field", frame(INK, "6a5a6c", thickness=1), 4)
    sheet("Tooltip", frame(INK, LINEN, thickness=1, opacity=0.9), 4)
    sheet(
        "SlotCard",
        {
            name: frame(PANEL, rim, studs=studs, thickness=3)
            for name, rim, studs in (("wood", WOOD, BRONZE), ("stone", STONE, LINEN), ("iron", DARK_IRON, GOLD))
        },
        8,
    )
    looks = {
        "idle": ("54404a", "7c5c48"),
        "selected": ("8e3c30", GOLD),
        "pressed": ("5e2a28", BRONZE),
        "disabled": ("38323e", "4c4652"),
    }
    sheet("Button", {name: frame(*colours, (24, 16), thickness=1) for name, colours in looks.items()}, 4)
    white = Canvas.centred(4, 4)
    white.fill(white.everywhere, "ffffff")
    sheet("White", white)
    save("UI/Divider", divider(), border=(6, 0, 6, 0))
    sheet("Vignette", vignette())
    box = frame(INK, BRONZE, (12, 12), thickness=1)
    sheet("Toggle", {"off": box, "on": box.copy().grid(-3, -3, ".....G ....GG G..GG. GGGG.. .gg...")})
    sheet("Arrow", {"left": arrow(180), "right": arrow(0), "up": arrow(90), "down": arrow(270)})
    sheet("Spinner", {"spin": [spinner(phase) for phase in phases(8)]})
    sheet("Title", title())
    sheet("Icons", {name: icon(name) for name in MENU_ICONS})
    sheet(
        "Ranks",
        {
            "None": rank("57505c"),
            "Bronze": rank(BRONZE),
            "Silver": rank("b4becc"),
            "Gold": rank(GOLD),
            "Cursed": rank(PLUM),
        },
    )
    sheet("Difficulty", {"v": [icon(name, 20) for name in ("leaf", "sun", "knight", "skull", "portal")]})
    sheet("MapIcons", {name: icon(grid) for name, grid in MAP_ICONS.items()})
    sheet("MapIconsLocked", {name: silhouette(icon(grid)) for name, grid in MAP_ICONS.items()})
    sheet("SteedIcons", {"v": steed_icons()})
    sheet("Foes", foes())
    sheet(
        "MapLand",
        {biome.name: [map_land(biome, number * 6 + land) for land in range(6)] for number, biome in enumerate(BIOMES)},
    )
    sheet("MapSea", map_sea(), repeat=True)
    sheet("MapClouds", map_clouds())
    sheet("MapScroll", map_scroll())
    sheet("Glyphs", control_glyphs())
    sheet(
        "SplitBar",
        {
            "wood": split_bar(WOOD, lambda c: textures.mottle(c, 8, 1)),
            "stone": split_bar(STONE, lambda c: textures.masonry(c, 8, 4)),
            "iron": split_bar(DARK_IRON, lambda c: 3 * ((c.column % 8 == 0) & (c.row == 0))),
        },
    )
