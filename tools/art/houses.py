"""Shops, farms, cabins and the other roofs of the realm."""
import random

import numpy as np

import gear
import textures
from architecture import Builder
from biomes import BIOMES, OAK
from canvas import Canvas, polar
from nature import blade, boulder
from palette import (
    BLUE,
    BRONZE,
    DARK_IRON,
    DARK_WOOD,
    EMBER,
    FUR,
    GOLD,
    GREEN,
    INK,
    LINEN,
    PALE_WOOD,
    RED,
    STRAW,
    WHITE,
)
from sheets import save


SIGNS = {
    "bow": (
        "..vv....... ..k.vv..... ..k...v.... ..k....v... r.k....v.j. .rwwwwwwwjj r.k....v.j. ..k....v... ..k...v...."
        " ..k.vv..... ..vv......."
    ),
    "hammer": (
        ".jiiiiiii.. .jjjjjjji.. .jjjjjjji.. .kkkkkkkj.. ....vw..... ....vw..... ....vw..... ....vw..... ....vw....."
        " ....vv....."
    ),
    "scythe": (
        "..vjjjjj... ..vjiiijjj. ..v....ijj. ..v......jj ..v.......j ..vvv...... ..v........ ..v........ ..v........"
        " ..v........"
    ),
    "pike": (
        "........jjj .......jjij .......jjj. ......rr... .....vrr... ....vv..... ...vv...... ..vv....... .vv........"
        " vv........."
    ),
    "star": (
        ".....j..... .....jj.... .....jj.... ...jjjj.... .jjjj.jjjjj jjjjj.jjjj. ....jjjj... ....jj..... ....jj....."
        " .....j....."
    ),
    "shield": (
        ".jjjjjjjjj. .jrrrgrrrj. .jrrrgrrrj. .jgggggggj. .jrrrgrrrj. .jrrrgrrrj. ..jrrgrrj.. ...jrgrj... ....jjj...."
    ),
    "axe": (
        "...v...jj.. ..jvjjjjij. ..jvjjjjij. ...v..jjij. ...v...jj.. ...v....... ...v....... ...v....... ...v......."
    ),
    "bomb": (
        ".......v.r. ......v.... ...jjjj.... ..kjjijj... .kkjjjijj.. .kkjjjjjj.. .kkkjjjjj.. ..kkkkjj... ...kkkk...."
    ),
    "loaf": "...wwwww... .wwtwwtwww. wwwwtwwtwww vwwwwwwwwww .vvvvvvvvv.",
}


def signboard(b, x, y, sign):
    """A pale board that shows what a shop sells."""
    c = b.c
    c.solid(c.block(x + 0.5, y - 7, 15, 15), DARK_WOOD, shadow=2)
    c.fill(c.block(x + 0.5, y - 6, 13, 13), LINEN, 1)
    c.grid(x - 5, y - len(SIGNS[sign].split()) // 2, SIGNS[sign])


def stall(b, colour, sign):
    """A counter on the left and a rack on the right, where the game hangs the wares."""
    c = b.c
    b.boards(0, 0, 46, 28, -2)
    c.solid(c.rect(-5, 19, 28, 2), PALE_WOOD, -1, shadow=1)
    for x in (-23, -7, 23):
        b.post(x, 0, 29)
    b.boards(-15, 0, 16, 10)
    c.solid(c.block(-15, 10, 20, 2), PALE_WOOD, shadow=1)
    b.lantern(-15, 17)
    b.roof(0, 33, 52, 10, thatched=True)
    b.awning(0, 27, 56, colour)
    signboard(b, -12, 42, sign)


def bow_shop(b):
    stall(b, GREEN, "bow")
    c = b.c
    b.beam((-35, 0), (-31, 12))
    b.beam((-27, 0), (-31, 12))
    for radius, colour in ((6, STRAW), (4.2, WHITE), (2.6, RED), (1, GOLD)):
        c.fill(c.oval(-31, 13, radius), colour)


def hammer_shop(b):
    stall(b, "d9822e", "hammer")
    b.anvil(-31)


def scythe_shop(b):
    b.hay(-29)
    stall(b, GOLD, "scythe")


def pike_shop(b):
    for x in (-33, -30, -27):
        gear.pike(b.c, (x, 9), 92 + (x + 30) * -2)
    stall(b, BLUE, "pike")
    b.barrel(-30)


def ninja_shop(b):
    stall(b, "3c4260", "star")
    b.post(-31, 0, 20)
    b.beam((-36, 13), (-26, 13))
    b.c.solid(b.c.oval(-31, 20, 3), STRAW)


def shield_shop(b):
    stall(b, RED, "shield")
    b.crate(-30)


def berserker_shop(b):
    stall(b, FUR, "axe")
    b.woodpile(-33, 2)


def bomb_shop(b):
    stall(b, DARK_IRON, "bomb")
    b.barrel(-30)
    b.barrel(-30, 10, 8)


def forge(b):
    c = b.c
    b.boards(4, 0, 42, 28, -2)
    c.solid(c.rect(-5, 19, 28, 2), DARK_IRON, shadow=1)
    b.post(24, 0, 29)
    b.roof(4, 28, 54, 14)
    c.solid(
        c.poly((-29, 0), (-7, 0), (-8, 22), (-13, 32), (-14, 54), (-22, 54), (-23, 32), (-28, 22)),
        b.biome.stone,
        textures.masonry(c, 5, 3),
        2,
        shadow=2,
    )
    c.fill(c.arch(-18, 6, 12, 12), INK)
    c.fill(c.oval(-18, 6, 5, 6) & (c.y > 6), EMBER, 2 * c.oval(-18, 6, 3, 3))
    b.anvil(-35)


def workshop(b, barrels=False):
    c = b.c
    for x in (-24, 14):
        b.post(x, 0, 30)
    b.beam((-24, 20), (-15, 29), -1)
    b.beam((14, 20), (5, 29), -1)
    b.roof(-5, 29, 50, 12, thatched=barrels)
    if barrels:
        for x, y in ((-15, 0), (-6, 0), (3, 0), (-11, 10)):
            b.barrel(x, y)
        c.solid(c.oval(24, 8, 7, 6) & (c.y < 12), DARK_IRON, depth=2)
        c.fill(c.oval(24, 0, 5, 3), EMBER)
    else:
        b.post(24, 0, 46)
        b.beam((16, 40), (36, 46))
        c.fill(c.line((35, 45), (35, 24)), LINEN, -1)
        boulder(c, 35, 21, 4, 4, b.biome.stone)
        b.boards(-9, 0, 20, 9)
        gear.wheel(c, 4, 8, 8)
    b.lantern(-5, 22)


def cottage(b, x, width, height, walls, thatched=True, ajar=0.0):
    b.chimney(x - width * 0.28, height, 20)
    walls(x, 0, width, height)
    b.roof(x, height - 1, width + 12, 17, thatched)
    b.door(x + width * 0.16, 10, 17, ajar=ajar)
    b.window(x - width * 0.22, 8, 5, 7)


def well(b):
    for x in (-7, 7):
        b.post(x, 6, 14, 2)
    b.c.fill(b.c.line((0, 19), (0, 13)), LINEN, -1)
    b.c.grid(-2, 10, "vwwW vwwW .vw.")
    b.masonry(0, 0, 18, 8)
    b.roof(0, 19, 24, 6, thatched=True)
    b.overgrow(1, 0.4)
    b.weeds(-12, 12)


def farm(b):
    b.hay(-31, 9)
    cottage(b, 0, 44, 22, b.logs)
    b.fence(24, 40)


def mill(b):
    b.hay(36, 9)
    b.masonry(-12, 0, 30, 24)
    b.half_timber(-12, 24, 34, 18)
    b.window(-12, 29, 5, 8)
    b.gable(-12, 42, 44, 20)
    b.half_timber(15, 0, 30, 22)
    b.roof(17, 21, 40, 15)
    b.door(12, 10, 17)
    b.overgrow(4)


def stable(b):
    b.boards(0, 0, 68, 28)
    for x in (-21, 0, 21):
        b.c.fill(b.c.arch(x, 0, 16, 24), INK, 1)
        b.boards(x, 0, 16, 9 * (x != 0), -1)
    b.roof(0, 27, 80, 18, thatched=True)
    b.gable(0, 31, 28, 15, thatched=True)
    b.c.grid(-2, 33, "I...I I...I i...i .iii.")
    b.hay(-39, 6)
    b.lantern(10, 17)


def bakery(b):
    cottage(b, 4, 42, 24, b.half_timber, False)
    b.c.solid(b.c.oval(-24, 0, 12, 19), "b47a56", textures.masonry(b.c, 4, 3), 3, shadow=2)
    b.c.fill(b.c.arch(-24, 5, 8, 7), EMBER, 1)
    signboard(b, 22, 30, "loaf")


def town_house(b):
    b.chimney(14, 44, 20)
    b.masonry(0, 0, 42, 22)
    b.half_timber(0, 22, 48, 18)
    b.gable(0, 40, 58, 22)
    b.door(-8, 10, 17)
    for x, y in ((10, 8), (-7, 27), (7, 27), (0, 44)):
        b.window(x, y, 5, 7)
    b.barrel(27)
    b.overgrow(5)


def wagon(b):
    c = b.c
    b.beam((18, 10), (40, 1))
    c.solid(c.oval(0, 20, 27, 24) & c.block(0, 18, 44, 22), "2f7f86", -1 * (c.column % 8 == 0), 3)
    b.boards(0, 8, 46, 11)
    b.window(0, 23, 7, 9)
    for x in (-14, 14):
        gear.wheel(c, x, 7, 7)
    b.lantern(26, 26)
    b.crate(-30)
    b.barrel(-39)


def festive_house(b):
    cottage(b, 0, 46, 22, b.logs, False)
    c = b.c
    c.fill(c.coloured(b.biome.tile) & (c.y > 27 + textures.ridge(c, 4) * 5), "e4edf5", c.tone.clip(-1, 0))
    for index, x in enumerate(range(-26, 27, 4)):
        c.fill(c.dot(x, 19 - index % 2), ("*f05040", "*ffd860", "*70e090")[index % 3])


def mansion(b):
    b.turret(-30, 0, 16, 54, -1)
    b.masonry(4, 0, 58, 42, -1)
    b.roof(4, 42, 68, 22, tone=-1)
    b.door(4, 14, 24, stone=True)
    for x in (-14, 4, 22):
        b.window(x, 29, 5, 9, lit=x > 10)
    b.overgrow(3, 0.42, 60)


CABINS = {
    "Horse": lambda b: (b.hay(-26, 7), b.fence(20, 36)),
    "Horn": lambda b: b.c.solid(b.c.tube([(20, 2), (27, 4), (31, 12), (29, 20)], 1, 4), BRONZE, 1),
    "Ballista": lambda b: (gear.wheel(b.c, 24, 8, 8), b.crate(-24)),
    "Baker": lambda b: (b.barrel(23), b.c.solid(b.c.oval(-24, 4, 4, 6) | b.c.oval(-30, 3, 4, 4), LINEN, depth=2)),
    "Knight": lambda b: (gear.sword(b.c, (25, 16), -90, 14), boulder(b.c, 25, 1, 6, 5, b.biome.rock)),
}


def cabin(b, kind, ajar):
    cottage(b, 0, 34, 21, b.masonry if kind in ("Knight", "Baker") else b.logs, ajar=ajar)
    CABINS[kind](b)


def vagrant_camp(b, ruined):
    c = b.c
    for x, width, height, colour in ((-24, 34, 25, "968a70"), (25, 28, 20, "7c7a6c")):
        for side in (-1, 1):
            b.beam(
                (x + side * width / 2, 0), (x - side * 3, (height + 4) * (0.4 if ruined and side > 0 else 1)), -1, 0.8
            )
        sag = height * (0.25 if ruined else 1) * (1 - np.abs((c.x - x) / (width / 2))).clip(0) ** 1.15
        cloth = c.solid(c.y < sag, colour, textures.mottle(c, 3, 8, 1, 0.2) - (c.x < x))
        c.fill(cloth & (c.rect(x + 4, 6, 5, 4) | c.rect(x - 10, 2, 4, 4)), "8c5a48", -1)
        c.fill(cloth & c.poly((x - 4, 0), (x + 4, 0), (x, height * 0.7)), INK)
    for x in (-5, 5, 0):
        boulder(c, x, 0, 2.8, 2.6, b.biome.rock, x + 9)
    b.weeds(-42, 41, 10)


def diggings(b, ore, built):
    c = b.c
    for x, y, rx, ry in ((-2, 16, 26, 30), (-24, 6, 15, 18), (22, 6, 16, 20), (8, 2, 10, 9), (-34, 1, 6, 5)):
        boulder(c, x, y, rx, ry, "6c6268" if ore else "b0aa9c", x + 50, b.biome.turf)
    c.tone += textures.crag(c, 10, 8).clip(-1, 0)
    if ore:
        c.fill(c.painted & (textures.noise(c, 3, 2, 5) > 0.84), "c8d4e4", 1)
    if not built:
        return
    if ore:
        c.fill(c.block(-2, 0, 18, 22), INK)
        for x in (-12, 8):
            b.post(x, 0, 23)
        b.beam((-15, 23), (11, 23), 0, 1.8)
        b.lantern(-2, 16)
        return
    b.post(16, 0, 52)
    b.beam((24, 44), (-16, 54), 0, 1.3)
    c.fill(c.line((-14, 53), (-14, 32)), LINEN, -1)
    for x, y in ((-14, 25), (-18, 0), (-7, 0), (-12, 7)):
        c.solid(c.block(x, y, 10, 7), "c8c2b2", depth=2, shadow=1)


def lighthouse(b, level):
    c, height = b.c, (0, 52, 76, 96)[level]
    if level == 1:
        for y in range(0, height, 17):
            b.beam((-10 + y / 12, y), (9 - y / 12, y + 17), -1)
            b.beam((10 - y / 12, y), (-9 + y / 12, y + 17), -1)
        for side in (-1, 1):
            b.beam((side * 12, 0), (side * 6, height), 0, 1.6)
    elif level:
        shaft = c.pillar((np.abs(c.x) < 14 - c.y / 17) & (c.y < height), b.biome.stone, textures.masonry(c, 6, 4))
        c.fill(shaft & (level == 3) & ((c.y + c.x * 0.5) % 32 < 14), b.biome.tile, c.tone)
        b.door(0, 8, 15, stone=True)
        b.window(0, height - 24, 3, 7)
    if level:
        c.fill(c.block(0, height, 12, 13), "*ffd878", 2 * c.oval(0, height + 6, 3, 4))
        for x in (-7, 7):
            b.post(x, height, 14, 2, -1)
        b.iron_band(0, height - 1, 24)
        b.spire(0, height + 14, 24, 12)
    for x, radius in ((-14, 7), (13, 6), (-21, 3)) + ((0, 9),) * (level == 0):
        boulder(c, x, 2, radius * 1.2, radius, b.biome.rock, x + 30, b.biome.turf)


def field(biome, stage, colour=None):
    c, rng = Canvas(50, 22), random.Random(2)
    ripe = colour or ("5f9a40", "6aa040", "78a844", "8cae48", "acb04c", "ccb450", "e0b850")[stage - 1]
    for index in range(34 if stage else 0):
        x, height, lean = -22 + index * 44 / 33, (1.5 + stage * 1.9) * rng.uniform(0.75, 1), rng.uniform(-1.5, 2)
        if stage > 2 or index % 2:
            c.fill(blade(c, x, 1, height, lean * (3 if colour else 1)), ripe, np.clip(c.y / 5 - 2 + index % 2, -2, 0))
            c.fill(c.limb((x + lean, height), (x + lean * 1.3, height + 2), 0.8) & (stage > 4), ripe, 1 - index % 2)
    c.solid((np.abs(c.x) < 24) & (c.y < 2 + (c.column % 6 < 4)), biome.soil, -1)
    return c


def mill_wheel():
    c = Canvas.centred(28, 28)
    for angle in range(0, 360, 30):
        c.fill(c.limb(polar((0, 0), angle, 9), polar((0, 0), angle, 12.4), 1), PALE_WOOD, -1)
    gear.wheel(c, 0, 0, 10.5)
    return c


SINGLES = {
    "ShopBow": bow_shop,
    "ShopHammer": hammer_shop,
    "ShopScythe": scythe_shop,
    "ShopPike": pike_shop,
    "ShopNinja": ninja_shop,
    "ShopShield": shield_shop,
    "ShopBerserker": berserker_shop,
    "ShopBomb": bomb_shop,
    "ShopForge": forge,
    "Workshop": workshop,
    "WorkshopBarrel": lambda b: workshop(b, True),
    "Farm0": well,
    "Farm1": farm,
    "Farm2": mill,
    "Stable": stable,
    "Bakery": bakery,
    "CitizenHouse": town_house,
    "MerchantHouse": wagon,
    "SantaHouse": festive_house,
    "Mansion": mansion,
}


def raised(biome, plan, *options):
    b = Builder(biome, 110, 132)
    plan(b, *options)
    return b.done()


def build():
    for biome in BIOMES:

        def building(name, strips):
            save(biome.variant(f"Buildings/{name}"), strips)

        for name, plan in SINGLES.items():
            building(name, raised(biome, plan))
        for kind in CABINS:
            building(f"Cabin{kind}", {"idle": raised(biome, cabin, kind, 0), "open": raised(biome, cabin, kind, 1)})
        for level in range(4):
            building(f"Lighthouse{level}", raised(biome, lighthouse, level))
    save("Buildings/BeggarCamp", {"idle": raised(OAK, vagrant_camp, False), "ruin": raised(OAK, vagrant_camp, True)})
    for name, ore in (("Quarry", False), ("Mine", True)):
        save(
            f"Buildings/{name}", {"idle": raised(OAK, diggings, ore, False), "built": raised(OAK, diggings, ore, True)}
        )
    frozen = field(OAK, 1, "8a7a5c")
    frozen.solid((np.abs(frozen.x) < 24) & (frozen.y < 3) & (frozen.y > 1), "e4edf5")
    save(
        "Buildings/Field",
        {"grow": [field(OAK, stage) for stage in range(8)], "winter": frozen, "withered": field(OAK, 4, "8a6c44")},
    )
    save("Buildings/MillWheel", mill_wheel())
