"""Money, tools and the small things that stand about the land."""
import math

import numpy as np

import gear
import textures
from architecture import Builder
from biomes import OAK
from canvas import Canvas, curve, phases, polar, progress, shrink, wave
from effects import twinkle
from icons import COLOURS, icon
from machines import rising
from nature import Foliage, boulder, conifer
from palette import (
    BRONZE,
    DARK_IRON,
    DARK_STONE,
    DARK_WOOD,
    EMBER,
    GOLD,
    INK,
    IRON,
    LAMP,
    LINEN,
    OUTFIT,
    PALE_WOOD,
    PLUM,
    RED,
    SKIN,
    SPIRIT,
    STONE,
    STRAW,
    WOOD,
)
from sheets import save

SHINING_GOLD = "*e8b030"  # money must be found in the dark
SHINING_GEM = "*35c2c9"
SNOW = "e4edf5"
BAG_LEATHER = "96603a"


def coin(phase=0.0, radius=3.1):
    c = Canvas.centred(10, 10) if radius < 4 else Canvas.centred(12, 12)
    turn = abs(math.cos(phase * math.pi))
    c.solid(c.oval(0, 0, max(radius * turn, 0.9), radius), SHINING_GOLD, 1 * (turn < 0.5))
    if turn > 0.6:
        c.darken(c.rect(-1, -radius + 2, 1, radius * 2 - 4))
        c.lighten(c.rect(0, -radius + 2, 1, radius * 2 - 4), 2)
    return c.outline(tone=-3)


def gem(phase=0.0, radius=3.8):
    c = Canvas.centred(12, 12)
    cut = np.abs(c.x) + np.abs(c.y) * 0.85 < radius + 0.3
    c.fill(cut, SHINING_GEM, (c.y > 0) * 1 + (c.x > 0) - 1 + 3 * (np.abs(c.x + c.y - (phase * 16 - 5)) < 1))
    return c.outline(tone=-3)


def slot(filled):
    """The empty outline of a coin or gem that is still to be paid."""
    c = filled.blank()
    c.fill(filled.painted, INK)
    c.fade(0.4)
    c.fill(filled.painted & ~shrink(filled.painted), "*f4ecd0")
    return {"idle": c, "full": filled}


def bag():
    back, front = Canvas.centred(48, 60), Canvas.centred(48, 60)
    half = np.interp(back.y, (-27, -25, -21, -12, 0, 10, 17, 20, 26), (6, 13, 18, 21, 20.5, 17, 13, 13, 16))
    sack = (np.abs(back.x) < half) & (back.y > -27) & (back.y < 25 + np.sin(back.x * 0.8))
    window = shrink(shrink(shrink(sack))) & (back.y < 15)
    folds = -1 * (np.abs((back.x / half * 2.5) % 1 - 0.5) < 0.12) * (back.y > 4)
    back.pillar(sack, BAG_LEATHER, folds - 3)
    closed = back.blank()
    for c, mask in ((front, sack & ~window), (closed, sack)):
        c.pillar(mask, BAG_LEATHER, folds)
        c.fill(shrink(sack) & ~shrink(shrink(sack)) & ((c.row + c.column) % 3 == 0) & (c.y < 15), STRAW)
        c.solid(c.block(0, 17, 28, 3), RED, -1 * ((c.column + c.row) % 3 == 0), shadow=1)
        for end in ((19, 9), (22, 13)):
            c.fill(c.line(*curve([(13, 18), (18, 17), end], 3)), RED)
            c.solid(c.oval(*end, 1.6), GOLD)
    return {"back": back.outline(), "front": front, "closed": closed.outline()}


def loose(draw, width=24, height=36):
    c = Canvas.centred(width, height)
    draw(c)
    return c.outline()


def from_grid(rows, outlined=True, **letters):
    lines = rows.split()
    c = Canvas.centred(len(lines[0]) // 2 * 2 + 4, len(lines) // 2 * 2 + 4)
    c.grid(-(len(lines[0]) // 2), -(len(lines) // 2), rows, **{**COLOURS, **letters})
    return c.outline() if outlined else c


def hung_bow(c):
    gear.bow(c, (1, 0), 0)
    c.outline()
    c.fill(c.line((-2, -6), (-2, 6)), LINEN)
    return c


def lava_rock(c):
    boulder(c, 0, 0, 7, 6.5, "4a3c40", 3)
    c.fill(c.painted & (textures.crag(c, 5, 5) == -2), EMBER)


LOOSE = {
    "Hammer": lambda c: gear.hammer(c, (0, -4), 90),
    "Scythe": lambda c: gear.scythe(c, (-3, -4), 90),
    "Pike": lambda c: gear.pike(c, (0, -4), 90, 18),
    "Katana": lambda c: gear.katana(c, (0, -5), 90),
    "Axe": lambda c: gear.axe(c, (-1, -4), 90),
    "GreatAxe": lambda c: gear.great_axe(c, (0, -5), 90),
    "Pitchfork": lambda c: gear.pitchfork(c, (0, -3), 90),
    "Shield": lambda c: gear.kite_shield(c, 0, 0),
    "RoundShield": lambda c: gear.round_shield(c, 0, 0),
    "Boulder": lambda c: boulder(c, 0, 0, 5.5, 5, STONE, 2),
    "VolcanoRock": lava_rock,
    "Plank": lambda c: c.solid(c.block(0, -2, 20, 4), PALE_WOOD, textures.planks(c, 4, False)),
}
GRIDS = {
    "Crown": "l..l..l g.ggG.G ygggggG ygrgrgG",
    "CrownCursed": "e..e..e j.jii.I jjiiiiI jjeieiI",
    "SantaHat": "orR.... ..rrR.. .rrrrR. .rrrrrR OOOoooo",
    "Map": "WooooooW wofOroow woOfOoow wOOOOOOw",
    "Armor": "iI...II jiIIIiI .jiiiI. .jigiI. ..jiI.. .jjiiI.",
    "Bread": ".tTTTT. tuTuTtT uuuuuuu",
    "OilFlask": ".W. .v. jkI kkj kkk",
    "Star": ".I.. .iiI Iii. ..I.",
    "PikeHead": "WWriII.",
    "Gamepad": ".mmmmmmMM. mkmmmmmrmM kkkmnnbmfM nkm....gmm nn......nm",
    "ThorHammer": (
        "iiIIIIIIII jiCiCCiCiI jiiCiiCiiI jjjjjjjiii ....wW.... ....vw.... ....wW.... ....vw.... ....wW.... ....gG...."
    ),
    "HelHead": "j.j..i.i jjjiiiii .xxxhhH. xxxxhhhH xeexheeH xxxkkhhH .xxxhhh. .xkxkhk. ..xxhh..",
    "HeimdalHorn": "..........GG .........ogG g.......OogG yO.....gOogG .Og...Ogooo. .OgooooOgo.. ..gOOOOOg...",
    "LokiStaff": ".fF.. f..F. f.eF. .fF.. ..w.. ..g.. .gw.. ..wg. ..g.. .gw.. ..w.. ..w.. ..v.. ..v..",
    "ChopMark": "o...o .o.o. ..o.. .o.o. o...o",
}
MISSILES = {
    "Arrow": "o.......... .WWWWWWWWII o..........",
    "FireArrow": "o.......ll. .WWWWWWllll o.......ll.",
    "GhostArrow": "E.......... .EEEEEEEEEE E..........",
    "Bolt": "rr.............I.. .WWWWWWWWWWWWWWIII rrvvvvvvvvvvvvvi..",
}


def keg(turn):
    c = Canvas.centred(16, 16)
    c.solid(c.oval(0, 0, 7), DARK_IRON, 1)
    c.fill(c.oval(0, 0, 5.6), WOOD, -1 * ((c.x * wave(turn / 2) + c.y * wave(turn / 2 + 0.25)) % 4 < 1))
    c.fill(c.oval(*polar((0, 0), -turn * 360, 3), 1.2), INK)
    return c.outline()


def chest(wood, metal, treasure, lid, full=True):
    c = Canvas(30, 26)
    if lid:
        c.solid(c.block(0, 8, 18, 2 + lid * 7), wood, -2)
        c.solid(c.block(0, 9 + lid * 7, 18, 2), metal)
        c.solid(c.oval(0, 8, 7.5, 3.5) & full, treasure, textures.shingles(c, 3, 2) + 1)
    else:
        c.solid(c.oval(0, 8, 10.5, 5.5) & c.block(0, 8, 18, 6), wood, 1)
    c.solid(c.block(0, 0, 18, 8), wood, textures.planks(c, 3, False))
    c.fill(c.coloured(wood) & (np.abs(np.abs(c.x) - 6) < 1), metal, c.tone.clip(-1, 1))
    c.grid(-2, 4, "GGGG gkkG yggg")
    return c.outline()


def banner(phase, torn=False, bare=False):
    c = Canvas(28, 50)
    c.pillar(c.block(0, 0, 2, 44), WOOD)
    c.solid(c.block(0, 40, 14, 1) | c.oval(0, 45, 1.6, 2), GOLD)
    across = c.x - np.sin((c.y / 20 + phase) * math.tau) * (40 - c.y) / 16
    foot = 28 + textures.scramble(c.column, 0) * 7 if torn else 21 - np.abs(across)
    cloth = (np.abs(across) < 5.5) & (c.y < 40) & (c.y > foot) & (not bare)
    c.fill(cloth, OUTFIT, np.cos((c.y / 20 + phase) * math.tau + across * 0.3) * 0.7 - torn)
    c.fill(cloth & ((np.abs(across) + np.abs(c.y - 30) * 0.7 < 3.2) | (c.row == 37)), SKIN, c.tone)
    return c.outline(tone=-3)


def shield_stand(b, spent):
    for x in (-6, 6):
        b.beam((x, 0), (x / 3, 20))
    b.beam((-7, 7), (7, 7), 1)


def torch(b, spent):
    b.post(0, 0, 21, 2)
    b.c.grid(-3, 20, "j.kk.i jiiiiI .jiiI. ..ji.." if spent else "jrllri jiiiiI .jiiI. ..ji..")


def signpost(b, spent):
    c = b.c
    b.post(0, 0, 28)
    c.solid(c.poly((-8, 21), (8, 21), (12, 23.5), (8, 26), (-8, 26)), PALE_WOOD, shadow=1)
    c.fill(c.rect(-5, 23, 11, 1) & (c.column % 4 > 0), DARK_WOOD)
    if not spent:
        c.grid(-4, 9, "oookoooo offOOoro ofOObboo oOObbOoO OOOOOOO.", **COLOURS)
    b.weeds(0)


def snowman(b, bare):
    c = b.c
    c.fill(c.line((-12, 20), (-4, 15), (4, 15), (12, 18)), DARK_WOOD)
    for y, radius in ((5, 7.5), (14, 5.5), (22, 4.2)):
        c.solid(c.oval(0, y, radius), SNOW, -0.4, 2, shadow=1)
    c.grid(
        -3,
        11,
        "..k.k... ...RRRr. ........ bbbbbb.. .b...... .b.k.... ........ ........ ........ ...k.... ........ ........",
        **COLOURS,
    )
    if not bare:
        c.grid(-4, 25, GRIDS["SantaHat"])


def festive_tree(b, spent):
    b.post(0, 0, 8, 4)
    conifer(b.c, 0, 6, 44, 34, "2f6a48", snow=SNOW)
    for index in range(0 if spent else 12):
        y = 9 + index * 2.8
        b.c.fill(b.c.oval(wave(index * 0.41) * (46 - y) * 0.3, y, 1.2), ("*f05040", LAMP, SPIRIT)[index % 3])
    twinkle(b.c, 0, 50, 2, LAMP)


def bush(b, width, height, colour, sway=0.0):
    foliage = Foliage(b.c, 3, (2.4, 2))
    for x, y, share, tone in (
        (0, 0.62, 0.4, -1),
        (-0.26, 0.4, 0.36, -1),
        (0.25, 0.42, 0.38, 0),
        (-0.12, 0.2, 0.36, 0),
        (0.18, 0.15, 0.3, 0),
    ):
        foliage.clump(x * width + sway * y * 3, y * height, share * width * 0.75, share * height, colour, tone)


def berry_bush(b, berries, marked=False):
    c = b.c
    bush(b, 28, 17, "4a7444")
    for index in range(11 * berries):
        c.grid(textures.scramble(index, 0) * 19 - 10, 2 + textures.scramble(index, 1) * 9, "rR rr")
    if marked:
        c.grid(10, 0, "Wooo Woo. " + "W... " * 16)


def boar_bush(b, sway):
    bush(b, 48, 30, "3f5c3c", sway)
    b.c.fill(b.c.oval(2, 0, 8, 9), INK)


def plaque(b, spent):
    b.c.solid(b.c.arch(0, 0, 20, 24), STONE, textures.crag(b.c, 12, 12).clip(-1, 0), 2)
    b.c.fill(b.c.ring(0, 13, 7), DARK_STONE if spent else SPIRIT, -1)


def bell(b, swing):
    for x in (-10, 10):
        b.post(x, 0, 30)
    metal = b.c.blank()
    half = np.interp(metal.y, (15, 17, 23, 26, 27), (6, 4.4, 3.4, 2, 1))
    metal.fill(metal.oval(-swing / 14, 14.5, 1.4), DARK_IRON)
    metal.pillar((np.abs(metal.x) < half) & (metal.y > 15) & (metal.y < 28), BRONZE, 1)
    b.c.stamp(metal.rotated(swing, 0, 28))
    b.roof(0, 28, 30, 6)


def cart(b, load):
    for x, y in ((-5, 11), (4, 11), (0, 14)) if load else ():
        boulder(b.c, x, y, 4.5, 3.6, load, x + 9)
    b.beam((8, 7), (20, 9), 1, 0.8)
    b.c.solid(b.c.block(0, 5, 22, 7), WOOD, textures.planks(b.c, 3, False))
    gear.wheel(b.c, 0, 5, 5)


def stump(b):
    c = b.c
    c.pillar((np.abs(c.x) < 3.5 + 5 / (c.y + 1.2)) & (c.y < 6), OAK.bark)
    c.fill(c.block(0, 6, 8, 1), PALE_WOOD, 1)


def ice_pillar():
    c = Canvas(30, 44)
    for x, height, width in ((-6, 20, 4), (6, 26, 4), (0, 40, 5)):
        c.pillar(
            (np.abs(c.x - x - c.y * x / 50) < width) & (c.y < height - np.abs(c.x - x - c.y * x / 50) * 2), "*8cc4e4"
        )
    return c.outline(tone=-2)


def prop(plan, *options):
    b = Builder(OAK, 64, 60)
    plan(b, *options)
    return b.done()


def build():
    def item(name, strips):
        save(f"Objects/{name}", strips)

    item("Coin", {"idle": coin(), "spin": [coin(phase) for phase in phases(8)]})
    item("Gem", {"idle": gem(), "spin": [gem(phase) for phase in phases(8)]})
    item("CoinSlot", slot(coin()))
    item("GemSlot", slot(gem()))
    item("BagCoin", {"idle": coin(0, 4.1), "v": [coin(phase, 4.1) for phase in (0, 0.12, 0.2, 0.27)]})
    item("BagGem", {"idle": gem(0, 4.6), "v": [gem(phase, 4.6) for phase in phases(4)]})
    item("Bag", bag())
    reasons = ("stone", "iron", "hermit", "horse", "horn", "ballista", "baker", "knight", "crown")
    item("Lock", {"idle": icon("lock"), "time": icon("hourglass"), **{name: icon(name) for name in reasons}})
    item("Bow", hung_bow(Canvas.centred(12, 20)))
    for name, draw in LOOSE.items():
        save(f"Objects/{name}", loose(draw), trim=True)
    for name, rows in GRIDS.items():
        item(name, from_grid(rows))
    for name, rows in MISSILES.items():
        item(name, from_grid(rows, False, E=SPIRIT))
    item("Barrel", {"idle": keg(0), "roll": [keg(phase) for phase in phases(4)]})
    for name, make in {
        "Chest": (WOOD, GOLD, SHINING_GOLD),
        "GemChest": ("3f5a8c", IRON, SHINING_GEM),
        "GemBank": (PLUM, GOLD, SHINING_GEM),
    }.items():
        item(
            name,
            {
                "closed": chest(*make, 0),
                "open": [chest(*make, lid) for lid in (0.2, 0.6, 1.1, 1)],
                "empty": chest(*make, 1, False),
            },
        )
    item(
        "Banner",
        {"idle": [banner(phase) for phase in phases(6)], "torn": banner(0, torn=True), "pole": banner(0, bare=True)},
    )
    for name, plan in {
        "ShieldStand": shield_stand,
        "Torch": torch,
        "Signpost": signpost,
        "FestiveTree": festive_tree,
        "Decoration": plaque,
        "HidingSpot": lambda b, _: bush(b, 28, 20, "4a7c48"),
    }.items():
        item(name, {"idle": prop(plan, False), "spent": prop(plan, True)})
    item("Snowman", {"idle": prop(snowman, False), "spent": prop(snowman, True), "bare": prop(snowman, True)})
    item("Bell", {"idle": prop(bell, 0), "ring": [prop(bell, 28 * wave(phase)) for phase in phases(6)]})
    item(
        "BerryBush",
        {"idle": prop(berry_bush, False), "berries": prop(berry_bush, True), "marked": prop(berry_bush, True, True)},
    )
    item("BoarBush", {"idle": prop(boar_bush, 0), "shake": [prop(boar_bush, wave(phase)) for phase in phases(4)]})
    item("Cart", {"empty": prop(cart, None), "stone": prop(cart, "c8c2b2"), "ore": prop(cart, DARK_IRON)})
    item("Stump", prop(stump))
    growing = [rising(ice_pillar(), 0.3 + share * 0.7) for share in progress(4)]
    item("IcePillar", {"appear": growing, "idle": ice_pillar(), "die": growing[::-1]})
