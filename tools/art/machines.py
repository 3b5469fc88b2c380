"""Siege engines and the ship."""
import numpy as np

import gear
import textures
from architecture import Builder
from biomes import BAMBOO, BIOMES, FROST, OAK
from canvas import Canvas, curve, phases, polar, progress, top_edge, wave
from fortifications import pieces
from nature import ivy
from palette import DARK_IRON, DARK_WOOD, EMBER, GOLD, IRON, LINEN, MOSS, OUTFIT, PALE_WOOD, SKIN, SPIRIT, STONE, WOOD
from sheets import save

HULL_PARTS = 12
DECK = 32


def catapult_frame():
    c = Canvas(52, 28, (26, 4))
    c.solid(c.limb((19, 2), (9, 17), 1.2) | c.limb((-3, 2), (7, 14), 1), WOOD, -1)
    c.pillar(c.block(8, 2, 4, 18), WOOD)
    c.solid(c.oval(8, 18, 3, 2.6), LINEN, -1)
    c.solid(c.block(0, 0, 42, 4), WOOD, textures.planks(c, 4, False), shadow=1)
    c.solid(c.block(-8, 0, 2, 4) | c.block(8, 0, 2, 7), DARK_IRON, 1)
    gear.wheel(c, -18, 6, 3.5, 0.3, PALE_WOOD)
    return c.outline()


def throwing_arm(c, hinge, angle):
    c.solid(c.limb(hinge, polar(hinge, angle, 23), 1.6, 1.1), PALE_WOOD)
    cup = polar(hinge, angle, 24)
    c.solid(c.oval(*cup, 3.6) & ~c.oval(*polar(cup, angle - 90, 2.4), 3), DARK_IRON, 1)
    return c


def catapult(angle, turn=0.0):
    c = throwing_arm(Canvas(60, 42), (4, 9), angle).outline().stamp(catapult_frame(), 0, 5)
    for x in (-14, 14):
        gear.wheel(c, x, 5, 5, turn)
    return c


def ballista(pull, loaded=False):
    c = Canvas(44, 28)
    c.solid(c.limb((-6, 0), (0, 9), 1.2) | c.limb((6, 0), (0, 9), 1.2), WOOD, -1)
    tips = (6 - pull * 3, 20 - pull), (6 - pull * 3, 2 + pull)
    c.solid(c.limb((-13, 10), (13, 11), 1.4), WOOD)
    c.solid(c.tube(curve([tips[0], (10, 11), tips[1]]), 1.1), DARK_IRON, 1)
    gear.wheel(c, -12, 10, 3, pull * 3, PALE_WOOD)
    c.outline()
    c.fill(c.line(tips[0], (5 - pull * 14, 12), tips[1]), LINEN)
    if loaded:
        c.grid(-8, 11, "oo....................I. .WWWWWWWWWWWWWWWWWWWWWII oo....................i.")
    return c


def barrier():
    c = Canvas(36, 34)
    for x, height in ((-7, 18), (7, 21), (0, 28)):
        c.solid(
            c.poly((x - 5, 0), (x + 5, 0), (x + 4, height - 4), (x, height), (x - 4, height - 6)),
            STONE,
            textures.crag(c, 6, 8).clip(-1, 0),
            2,
            shadow=2,
        )
    c.fill(c.line((0, 19), (2, 16), (-1, 14), (1, 10)), SPIRIT)
    return c.outline()


def trap(shut):
    c = Canvas(36, 34)
    for side in (-1, 1):
        angle = 90 - side * (82 - shut * 74)
        c.solid(c.limb((side, 1), polar((side, 1), angle, 11), 1.3), "2f7a70")
        for along in (4, 7, 10):
            root = polar((side, 1), angle, along)
            c.fill(c.line(root, polar(root, angle + side * 90, 3)), LINEN, 1)
    return c.outline()


def rising(c, share):
    return c.warped(c.x, c.y + (1 - share) * c.y[c.painted].max())


def hull(biome):
    """The planked hull, keel at the pivot, bow to the right."""
    c = Canvas(170, 150)
    along = c.x / 66
    sheer = DECK + 3 + np.abs(along) ** 3 * 12
    keel = np.abs(along) ** 4.5 * 42
    body = (np.abs(along) < 1) & (c.y > keel) & (c.y < sheer)
    strake = (sheer - c.y) / (sheer - keel).clip(8) * 8
    seam = np.floor(strake) != np.floor(np.roll(strake, 1, 0))
    c.fill(body, biome.timber, 1 - strake // 3 - seam - (textures.scramble(c.column // 5, np.floor(strake)) < 0.12))
    c.solid(top_edge(body, 3), PALE_WOOD, shadow=1)
    return c


def ribs(c, colour, broken=False):
    for x in range(-52, 53, 13):
        low, high = abs(x / 66) ** 4.5 * 42, DECK + 4 + abs(x / 66) ** 3 * 12
        high -= broken * textures.scramble(x, 0) * 16
        c.solid(c.tube(curve([(x * 0.92, low), (x * 1.02, (low + high) / 2), (x * 1.03, high)], 3), 1.5), colour, -1)
    c.solid(c.tube([(x, abs(x / 66) ** 4.5 * 42 + 1.5) for x in range(-66, 67, 6)], 2), colour)


def hull_parts():
    """The hull in twelve pieces, in the order they are fitted."""
    whole = hull(OAK)
    number = (whole.y // 13).clip(0, 2) * 4 + ((whole.x + 66) // 33).clip(0, 3)

    return {
        "part": [whole.only(number == index) for index in range(HULL_PARTS)],
        "stage": [whole.only(number < index) for index in range(HULL_PARTS + 1)],
    }


def wharf():
    b = Builder(OAK, 170, 80)
    b.post(-58, 0, 66)
    b.beam((-66, 58), (-24, 68), 0, 1.3)
    b.c.fill(b.c.line((-26, 67), (-26, 48)), LINEN, -1)
    for side in (-1, 1):
        b.beam((side * 68, 0), (side * 56, 24), -1, 1.3)
        b.beam((side * 50, 0), (side * 45, 10), -1, 1.3)
    ribs(b.c, PALE_WOOD)
    b.woodpile(-72, 2)
    return b.done()


def wreck():
    c = Canvas(170, 150)
    ribs(c, DARK_WOOD, broken=True)
    planks = hull(OAK)
    planks.erase(c.y > 6 + textures.scramble(c.column // 9, c.row // 4) * 9 + (c.x - 5).clip(0) * 0.6)
    c.stamp(planks, tone=-1)
    c.solid(c.limb((-6, 6), (-22, 54), 2, 1.5) | c.limb((-32, 38), (-4, 47), 1), DARK_WOOD)
    c.solid(c.poly((-30, 38), (-8, 45), (-10, 32), (-15, 36), (-20, 25), (-24, 33)), LINEN, -1)
    ivy(c, c.painted & (c.y < 16), MOSS, 2)
    return c.warped(c.x, c.y + 4 - c.x * 0.06).outline(tone=-3)


def boat(biome, phase=None):
    b = Builder(biome, 170, 150)
    c = b.c
    for x in (-62, 64):
        c.fill(c.line((0, 122), (x, 46)), LINEN, -2)
    b.post(0, DECK, 94, 4)
    if phase is None:
        c.solid(c.limb((-32, 110), (32, 110), 3.2), LINEN, -1 * (c.column % 10 == 0), 2)
    else:
        drop = ((113 - c.y) / 56).clip(0, 1)
        across = (c.x - np.sin(drop * 2.6) * (9 + wave(phase) * 1.5)) / (32 + drop * 4)
        cloth = (np.abs(across) < 1) & (c.y < 113) & (c.y > 57 + (1 - across**2) * 5)
        c.pillar(cloth, LINEN, -1 * (biome is BAMBOO) * (c.row % 9 == 0))
        c.fill(cloth & ((across * 2.5 + 0.5) % 2 < 1), OUTFIT, c.tone)
        c.fill(cloth & (np.abs(across) * 32 + np.abs(c.y - 88) < 9), SKIN)
    b.beam((-35, 113), (35, 113), 0, 1.3)
    b.pennant(0, 124, 13)
    b.boards(-44, DECK, 26, 18)
    b.window(-42, DECK + 9, 5, 6)
    b.roof(-44, DECK + 18, 34, 7)
    c.stamp(boat_side(biome))
    b.lantern(-68, 52)
    return c.outline(tone=-3)


def boat_side(biome):
    c = hull(biome)
    c.solid(
        c.tube(curve([(62, 36), (68, 50), (67, 60), (73, 63), (76, 59)]), 3, 1.6), GOLD if biome is FROST else PALE_WOOD
    )
    c.solid(c.tube(curve([(-62, 36), (-67, 50), (-68, 58)]), 2.6, 1), PALE_WOOD)
    for index, x in enumerate(range(-36, 49, 14)):
        y = DECK - 2 + abs(x / 66) ** 3 * 12
        c.solid(c.oval(x, y, 4.4), (OUTFIT, SKIN)[index % 2], shadow=1)
        c.fill(c.oval(x, y, 1.2), IRON, 1)
    return c


def dock():
    c = Canvas(100, 40, (50, 28))
    for x in range(-44, 45, 22):
        c.solid(c.limb((x, -18), (x + 20, -4), 1) & (x < 40), WOOD, -2)
        c.pillar(c.block(x, -28, 4, 33), WOOD, -1 - (c.y < -22))
        c.fill(c.block(x, 1, 4, 2), LINEN, -1)
    c.solid(c.block(0, -4, 96, 4), PALE_WOOD, textures.planks(c, 6) - 1, shadow=2)
    return c


def bomb(turn, lit=False):
    c = Canvas(48, 44)
    keg = c.solid(c.oval(0, 18, 13, 12), DARK_IRON, 0, 3)
    c.fill(keg & ((np.abs(np.abs(c.x) - 6) < 1) | (np.abs(c.y - 18) < 1)), GOLD, c.tone - 1)
    c.solid(c.block(0, 29, 6, 3), IRON)
    c.solid(c.block(0, 5, 34, 4), WOOD, shadow=1)
    for x in (-11, 11):
        gear.wheel(c, x, 5, 5, turn)
    c.outline()
    c.fill(c.line((0, 32), (2, 36), (5, 36)), LINEN)
    for angle in range(0, 360, 72) if lit else ():
        c.fill(c.line((5, 36), polar((5, 36), angle + turn * 150, 2 + angle % 3)), EMBER, 2)
    return c


def build():
    save(
        "Buildings/Catapult",
        {
            "idle": catapult(90),
            "crank": [catapult(100 + share * 68) for share in progress(6)],
            "ready": catapult(170),
            "fire": [catapult(angle) for angle in (165, 125, 84, 96, 90)],
            "roll": [catapult(90, phase) for phase in phases(4)],
        },
    )
    save("Buildings/CatapultFrame", catapult_frame())
    save("Buildings/CatapultArm", throwing_arm(Canvas(12, 32, (6, 2)), (0, 0), 90).outline())
    wheel = Canvas.centred(10, 10)
    gear.wheel(wheel, 0, 0, 4.9)
    save("Buildings/CatapultWheel", wheel)
    save("Buildings/Rope", Canvas(4, 1, (0, 0)).grid(0, 0, "tttt"))
    save(
        "Buildings/Ballista",
        {
            "idle": ballista(0),
            "crank": [ballista(share) for share in progress(4)],
            "ready": ballista(1, True),
            "fire": [ballista(pull) for pull in (0.4, -0.3, 0.15, 0)],
        },
    )
    for name, standing, hit in (
        ("Barrier", barrier(), [barrier().warped(barrier().x + dx, barrier().y) for dx in (1, -1, 1, 0)]),
        ("Trap", trap(0), [trap(shut) for shut in (0.5, 1, 1, 0.4)]),
    ):
        appear = [rising(standing, 0.3 + share * 0.7) for share in progress(4)]
        strips = {"appear": appear, "idle": standing, "hit": hit, "die": appear[::-1], "piece": pieces(standing, 2)}
        save(f"Buildings/{name}", strips)
    save("Buildings/Wreck", wreck())
    save("Buildings/Wharf", wharf())
    save("Buildings/Hull", hull_parts())
    save("Buildings/Dock", dock())
    for biome in BIOMES:
        save(
            biome.variant("Buildings/Boat"),
            {"idle": boat(biome), "sail": [boat(biome, phase) for phase in phases(4)], "front": boat_side(biome)},
        )
    save(
        "Objects/Bomb",
        {
            "idle": bomb(0),
            "roll": [bomb(phase) for phase in phases(4)],
            "lit": [bomb(phase, True) for phase in phases(4)],
        },
    )
