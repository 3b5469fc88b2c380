"""Walls, towers and the castle, from a ring of stones to the last level."""
import random

import numpy as np

import textures
from architecture import Builder
from biomes import BAMBOO, BIOMES, OAK
from canvas import Canvas, phases, polar, progress, top_edge
from nature import boulder
from palette import (
    BLUE,
    BRONZE,
    DARK_IRON,
    DARK_WOOD,
    EMBER,
    GOLD,
    INK,
    IRON,
    LINEN,
    OUTFIT,
    PALE_WOOD,
    RED,
    SKIN,
    STONE,
    STRAW,
    WOOD,
)
from sheets import save

WALL_HEIGHTS = (22, 32, 42, 52, 62)
TOWER_FLOORS = (24, 40, 56, 72, 80)
SPECIAL_FLOOR = 64


def stake(b, x, height, width=4, tone=0, lean=0.0):
    c = b.c
    across = np.abs(c.x - x - c.y * lean)
    pole = (across < width / 2) & (c.y < height - across * 2.2)
    c.pillar(
        pole, "9aa05a" if b.biome is BAMBOO else b.biome.timber, tone + textures.mottle(c, 1.5, 7, 1, 0.15).clip(-1, 0)
    )
    c.fill(pole & (c.y > height - 5), PALE_WOOD, c.tone + 1)


def wall(biome, level):
    b = Builder(biome, 60, 76)
    c, height = b.c, WALL_HEIGHTS[level - 1]
    if level <= 2:
        b.beam((-12 - level, 0), (-4, height * 0.6), -1, 1.2)
        for index, x in enumerate((-4, 0, 4) if level == 1 else (-7, -2, 3, 7)):
            stake(b, x, height - (index * 5) % 4 * 1.4, 3 + level, -(index == 0))
        for y in range(7, height - 6, 11):
            c.solid(c.block(0, y, 8 + level * 6, 2), STRAW if level == 1 else DARK_IRON, -1 * (c.column % 2), shadow=1)
        stake(b, 5, 11 + level * 2, 3, 0, 0.8)
        c.solid(c.oval(0, 0, 12 + level, 4), biome.soil, textures.mottle(c, 2))
        return b.done()
    width = 10 + level * 2
    batter = (np.abs(c.x) < width / 2 + (16 - c.y).clip(0) * 0.28) & (c.y < height - 7)
    c.solid(batter, biome.stone, textures.masonry(c, 4 + level, level + 1) - (level == 5), 3)
    if level == 3:
        for x in (-6, -2, 2, 6):
            top = Builder(biome, 60, 76)
            stake(top, x, 13)
            c.stamp(top.c, 0, height - 13)
        c.solid(c.block(0, height - 13, width + 4, 2), biome.timber, shadow=2)
    else:
        b.battlements(0, height - 9, width, -(level == 5))
        c.fill(c.block(1, height - 25, 2, 8), INK)
    for y in (12, 27, 42) if level == 5 else ():
        b.iron_band(0, y, width + 3)
        c.solid(c.limb((width / 2, y + 1.5), (width / 2 + 7, y + 2.5), 1.6, 0.5), IRON, 1)
    b.overgrow(level, 0.26 * (level < 5), 20)
    return b.done()


def battered(intact, biome, share, seed):
    """A building with its top knocked away, cracked, and rubble at its foot."""
    c, rng = intact.copy(), random.Random(seed)
    height = c.y[c.painted].max()
    jagged = textures.scramble(c.column // 3, 0, seed) * 9 + c.x * 0.5 * share
    c.erase(c.y > height * (1 - share * 0.8) + 4 - jagged * min(share * 3, 1))
    c.lighten(top_edge(c.painted))
    for _ in range(round(2 + share * 5)):
        x, y = rng.uniform(-6, 7), rng.uniform(4, height * 0.8)
        c.darken(c.line((x, y), (x + 2, y - 3), (x + 1, y - 5), (x + 3, y - 8)), 2)
    stony = (c.coloured(biome.stone) | c.coloured(STONE)).any()
    for _ in range(round(share * 8)):
        x = rng.uniform(-14, 14)
        if stony:
            boulder(c, x, 1, 3.5, 3, biome.stone, rng.randrange(99))
        else:
            c.solid(c.limb((x, 0), polar((x, 0), rng.choice((20, 160, 150)), 8), 1.2), biome.timber)
    return c


def pieces(whole, rows):
    """A picture broken along ragged lines into two columns, from the top left. The pieces fall off a damaged wall."""
    shards = textures.Cells(whole, 4, 4)
    row = (rows - shards.y * rows / whole.y[whole.painted].max()).clip(0, rows - 1).astype(int)
    number = row * 2 + (shards.x > 0)
    return [whole.only(number == index) for index in range(rows * 2)]


def site(biome, rocky):
    b = Builder(biome, 44, 24)
    if rocky:
        for x, y, radius in ((-6, 3, 6), (6, 2, 5.5), (0, 8, 4.5), (0, 1, 4), (-12, 0, 3)):
            boulder(b.c, x, y, radius * 1.15, radius, biome.rock, x + 20, biome.turf)
    else:
        for x, lean in ((-3, -0.2), (3, 0.25)):
            stake(b, x, 13 + x / 2, 3, 0, lean)
        b.c.solid(b.c.oval(0, 0, 12, 6.5), biome.soil, textures.mottle(b.c, 2) + 1, 2)
    b.weeds(-11, 11)
    return b.done()


def parapet(b, floor, width, stone):
    if stone:
        b.battlements(0, floor - 3, width - 4)
        return
    b.c.solid(b.c.block(0, floor - 3, width + 2, 3), b.biome.timber, shadow=2)
    b.c.solid(b.c.block(0, floor + 5, width, 1), PALE_WOOD, -1)
    for x in np.linspace(1 - width / 2, width / 2 - 1, 4):
        b.post(round(x), floor, 7, 2)


def trestle(b, base, floor):
    levels = np.linspace(base, floor - 3, max(round((floor - base) / 17), 1) + 1)
    for low, high in zip(levels, levels[1:]):
        b.beam((-9, low), (9, high), -2, 0.8)
        b.beam((9, low), (-9, high), -1, 0.8)
        b.beam((-10, high), (10, high))
    for side in (-1, 1):
        b.c.pillar(b.c.limb((side * 11, base), (side * 9, floor - 2), 1.7), b.biome.timber)
    ladder = b.c.block(0, base, 6, floor - base)
    b.c.fill(ladder & ((np.abs(b.c.x) > 2) | (b.c.row % 3 == 0)), PALE_WOOD, -1)


def stone_shaft(b, height, width):
    c = b.c
    shaft = (np.abs(c.x) < width / 2 + (14 - c.y).clip(0) * 0.22) & (c.y < height)
    c.pillar(shaft, b.biome.stone, textures.masonry(c, 6, 4, height))
    b.door(0, 8, 14, stone=True)
    for y in range(28, height - 10, 20):
        b.window(0, y, 2, 8)
    b.overgrow(height)


def tower(biome, level):
    b, front = Builder(biome, 64, 136), Builder(biome, 64, 136)
    floor, width = TOWER_FLOORS[level - 1], 24 + level * 2
    if level == 5:
        for x in (-15, 15):
            b.post(x, floor, 30, 2, -1)
        b.roof(0, floor + 29, 42, 13)
    if level <= 3:
        base = 0 if level < 3 else 28
        trestle(b, base, floor)
        if base:
            stone_shaft(b, base, 24)
            b.c.solid(b.c.block(0, base - 1, 28, 3), biome.stone, 1, shadow=2)
        for x in (-11, 11) if not base else ():
            boulder(b.c, x, 1, 4.5, 4, biome.rock, x + 20)
    else:
        stone_shaft(b, floor, width - 8)
    for y in (22, 62) if level == 5 else ():
        b.iron_band(0, y, width - 6)
    for part in (b, front):
        parapet(part, floor, width, level > 3)
        if level in (2, 3):
            part.boards(0, floor, width, 6)
    whole = b.done()
    return {"idle": whole, "front": front.c, "wreck": battered(whole, biome, 0.95, level)}


def special_tower(biome, kind):
    b, front = Builder(biome, 76, 120), Builder(biome, 76, 120)
    c, floor = b.c, SPECIAL_FLOOR
    if kind == "Baker":
        b.chimney(11, floor, 22)
    stone_shaft(b, floor, 32)
    if kind == "Ballista":
        for side in (-1, 1):
            b.beam((side * 15, floor - 18), (side * 22, floor - 3), 0, 1.3)
        b.iron_band(0, 42, 34)
    elif kind == "Knight":
        for side in (-1, 1):
            b.hanging(side * 9, floor - 8, 7, 24)
        b.pennant(-17, floor + 4, 16)
    elif kind == "Fire":
        for side in (-1, 1):
            c.solid(c.oval(side * 21, 48, 5, 5) & (c.y < 48), DARK_IRON)
            c.fill(c.oval(side * 21, 48, 3.5, 3) & (c.y > 48), EMBER, c.row % 2)
            b.barrel(side * 21)
    else:
        b.awning(0, 21, 40, BRONZE)
        c.grid(-4, 38, ".tTTTTt. tuTtuTtt .uuuuuu.")
    for part in (b, front):
        parapet(part, floor, 46 if kind == "Ballista" else 40, kind != "Ballista")
    return {"idle": b.done(), "front": front.c}


def tent(b, x, width, height, colour=OUTFIT, stripe=SKIN):
    c = b.c
    eave = height * 0.55
    half = np.where(c.y < eave, width / 2 - c.y * 0.12, (width / 2) * ((height - c.y) / (height - eave)).clip(0) ** 1.3)
    cloth = np.abs(c.x - x) < half
    c.pillar(cloth, colour, -1 * (c.y < eave) * (c.y > eave - 5))
    c.fill(cloth & (((c.x - x) / np.maximum(half, 0.1) * 3.5 + 0.5) % 2 < 1), stripe, c.tone)
    c.solid(c.block(x, eave - 2, width, 3) & ((c.y > eave - 1) | (c.column % 4 < 2)), GOLD, -1)
    c.fill(c.poly((x - width * 0.17, 0), (x + width * 0.17, 0), (x, eave)), INK)
    for side in (-1, 1):
        c.fill(c.line((x + side * width / 2, eave), (x + side * (width / 2 + 8), 0)), LINEN, -2)


def camp(b):
    # The cloth is dyed rather than left to the realm's colours, which the camp does not carry.
    tent(b, -27, 26, 28, LINEN, LINEN)
    tent(b, 0, 44, 46, RED, LINEN)
    b.pennant(0, 44)
    b.crate(28)
    b.barrel(37)


def longhouse(b):
    b.logs(0, 0, 72, 24)
    b.roof(0, 23, 86, 24, thatched=True)
    b.pennant(0, b.gable(0, 25, 36, 19, thatched=True))
    b.door(0)
    for side in (-1, 1):
        b.window(side * 24, 9, 5, 7)
        b.hanging(side * 13, 22, 5, 13)
    b.woodpile(-47)
    b.barrel(44)


def hall(b):
    b.boards(42, 0, 20, 58, -1)
    b.half_timber(42, 56, 24, 14)
    b.window(42, 60)
    b.pennant(42, b.spire(42, 70, 32, 18))
    b.chimney(-26, 40, 22)
    b.logs(-4, 0, 88, 24)
    b.roof(-4, 23, 102, 26, thatched=True)
    b.half_timber(0, 24, 38, 20)
    b.pennant(0, b.gable(0, 44, 50, 22, thatched=True))
    b.window(0, 30, 7, 9)
    b.door(0)
    for side in (-1, 1):
        b.window(side * 31, 9, 5, 7)
        b.hanging(side * 15, 23, 6, 16)
    b.woodpile(-58)
    b.crate(58)


def manor(b):
    b.chimney(-42, 48, 22)
    b.masonry(0, 0, 116, 22, -1)
    b.half_timber(0, 22, 120, 18)
    b.roof(0, 40, 130, 20)
    b.masonry(0, 0, 44, 42)
    b.half_timber(0, 42, 50, 20)
    b.pennant(0, b.gable(0, 62, 60, 26), 13)
    b.door(0, stone=True)
    for side in (-1, 1):
        b.window(side * 7, 47, 5, 9)
        b.window(side * 36, 27, 5, 8)
        b.window(side * 42, 8)
        b.hanging(side * 15, 38, 7, 22)
    b.window(0, 29, 5, 8)
    b.overgrow(2)


def fortress(b, level):
    """Castles five to seven: a great tower between curtain walls, with more turrets at each level."""
    reach, keep = 52 + (level - 4) * 11, 62 + (level - 4) * 8
    for side in (-1, 1) if level > 5 else ():
        b.pennant(side * 42, b.turret(side * 42, 0, 16, keep - 4, -1), 9)
    b.masonry(0, 0, reach * 2, 30 + level, -1)
    b.battlements(0, 30 + level, reach * 2 - 4, -1)
    b.masonry(0, 0, 52, keep)
    if level > 5:
        b.half_timber(0, keep, 34, 14)
        b.window(0, keep + 5, 5, 7)
        b.pennant(0, b.roof(0, keep + 14, 44, 14 + (level - 6) * 4, colour=BLUE if level == 7 else None), 12)
    else:
        b.pennant(0, b.roof(0, keep + 2, 48, 20), 12)
    b.battlements(0, keep - 3, 52)
    for side in (-1, 1):
        b.pennant(side * reach, b.turret(side * reach, 0, 20, 34 + level * 3, roofed=level > 5), 9)
        b.hanging(side * 17, 50, 8, 26)
        b.window(side * 39, 14, 3, 8)
        b.window(side * 14, keep - 17, 4, 9)
        b.lantern(side * 12, 14)
    b.window(0, 36, 9, 16)
    b.door(0, stone=True)
    if level == 7:
        for side in (-1, 1):
            b.iron_band(side * reach, 20, 22)
        b.c.solid(b.c.block(0, 58, 54, 2), GOLD, shadow=1)
        b.c.grid(-4, 26, "G...G...G gg.ggG.GG ygggggggG yyrygrggg")
    b.overgrow(level)


def castle(biome, level):
    b = Builder(biome, 220, 160)
    if level < 5:
        (camp, longhouse, hall, manor)[level - 1](b)
    else:
        fortress(b, level)
    return b.done()


def keep(biome):
    b = Builder(biome, 90, 170)
    b.masonry(0, 0, 40, 112, -1)
    b.pennant(0, b.roof(0, 113, 40, 16, tone=-1))
    b.battlements(0, 108, 40, -1)
    for side in (-1, 1):
        b.turret(side * 24, 76, 10, 34, -1)
        b.c.solid(b.c.poly((side * 19, 66), (side * 19, 76), (side * 29, 76)), biome.stone, -2)
        b.window(side * 8, 92, 4, 9)
    return b.done()


def campfire(lit):
    c = Canvas(34, 16)
    for x in (-7, 7, -2):
        c.solid(c.limb((x, 1), (-x * 0.3, 8), 1.4), DARK_WOOD if lit else WOOD, shadow=1)
    c.fill(c.oval(0, 2, 5, 2) & (textures.speckle(c) < 0.7) & lit, EMBER)
    for x in (-10, 10, -5, 5, 0):
        boulder(c, x, 1, 3, 2.6, STONE, x + 12)
    return c.outline()


def scaffold_bay(filled):
    c = Canvas(16, 16)
    if filled:
        c.fill(c.everywhere, WOOD, textures.planks(c, 4, False) - 1)
    c.fill(c.line((-8, 0), (7, 15)), PALE_WOOD, -1)
    c.solid(c.rect(-8, 14, 16, 2), PALE_WOOD)
    c.fill(c.rect(-8, 0, 1, 16), PALE_WOOD, -1)
    c.fill(c.rect(7, 0, 1, 16), PALE_WOOD, 1)
    c.fill(c.rect(-8, 13, 1, 2) | c.rect(7, 13, 1, 2), LINEN)
    return c


def scaffold(columns, rows):
    c = Canvas(130, 100)
    for column in range(columns):
        for row in range(rows):
            c.stamp(scaffold_bay(row == 0 and column % 2 == 0), (column - (columns - 1) / 2) * 16, row * 16)
    return c


def wall_horn(phase=None):
    b = Builder(OAK, 44, 36)
    c = b.c
    b.beam((-6, 0), (0, 14))
    b.beam((6, 0), (0, 14))
    c.solid(c.tube([(-9, 16), (-3, 14), (3, 16), (8, 22)], 0.8, 3.4), BRONZE, 1 - (c.column % 5 == 0))
    b.done()
    for radius in () if phase is None else (5 + phase * 4, 9 + phase * 4):
        c.fill(c.ring(8, 22, radius) & (c.x > 11) & (c.y > 20), LINEN, 2)
    return c


def chip(colour, seed):
    c, rng = Canvas.centred(8, 8), random.Random(seed)
    if colour == WOOD:
        c.solid(c.limb(polar((0, 0), seed * 40, 2.5), polar((0, 0), seed * 40, -2.5), 1), colour)
    else:
        boulder(c, 0, 0, rng.uniform(2, 3), rng.uniform(1.6, 2.6), colour, seed)
    return c


def stash(size):
    c = Canvas(32, 20)
    heap = c.y < (3 + size * 2.4) * (1 - np.abs(c.x / (5 + size * 1.8)) ** 1.5)
    c.solid(heap, GOLD, textures.shingles(c, 3, 2) + 2 * (textures.speckle(c) < 0.05))
    return c.outline()


def castle_door(ajar):
    b = Builder(OAK, 24, 26)
    b.door(0, ajar=ajar)
    b.c.erase(~b.c.arch(0, 0, 12, 20))
    return b.c


def build():
    for biome in BIOMES:

        def building(name, strips):
            save(biome.variant(f"Buildings/{name}"), strips)

        building("Wall0", site(biome, False))
        building("Tower0", site(biome, True))
        for level in range(1, 6):
            intact = wall(biome, level)
            building(
                f"Wall{level}",
                {
                    "idle": intact,
                    "damaged": [battered(intact, biome, share, level) for share in (0.1, 0.3, 0.5)],
                    "wreck": battered(intact, biome, 0.95, level),
                    "piece": pieces(intact, 4),
                },
            )
            building(f"Tower{level}", tower(biome, level))
        for kind in ("Ballista", "Knight", "Fire", "Baker"):
            building(f"Tower{kind}", special_tower(biome, kind))
        for level in range(1, 8):
            building(f"Castle{level}", castle(biome, level))
        building("Keep", keep(biome))
    save("Buildings/Campfire", {"unlit": campfire(False), "idle": campfire(True)})
    save(
        "Buildings/CastleDoor",
        {"closed": castle_door(0), "open": [castle_door(0.25 + share * 0.75) for share in progress(4)]},
    )
    save("Buildings/Stash", {"v": [stash(size) for size in range(6)]})
    save("Buildings/WallHorn", {"idle": wall_horn(), "blow": [wall_horn(phase) for phase in phases(4)]})
    save("Buildings/ScaffoldModule", {"bare": scaffold_bay(False), "filled": scaffold_bay(True)}, trim=False)
    bays = {"small": (2, 2), "medium": (2, 3), "tall": (3, 5), "wide": (5, 3), "huge": (7, 5)}
    save("Buildings/Scaffold", {name: scaffold(*size) for name, size in bays.items()})
    save(
        "Buildings/Debris",
        {
            name: [chip(colour, seed) for seed in range(4)]
            for name, colour in (("wood", WOOD), ("stone", STONE), ("iron", DARK_IRON))
        },
    )
