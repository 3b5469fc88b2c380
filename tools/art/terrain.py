"""The strip of land itself: the bank, grass, snow, stones, bridges and cave walls."""
import random

import numpy as np

import textures
from biomes import ASH, BAMBOO, BIOMES, FROST, OAK
from canvas import Canvas, curve, phases, top_edge
from effects import flame
from nature import Foliage, blade, boulder, fern, ivy
from palette import DARK_WOOD, EMBER, GLOAM, ICE, PALE_WOOD, RED, SEASONAL, WHITE, WITCHFIRE, mix
from sheets import save

TILE_WIDTH = 128
SURFACE = 28
SNOW = "e4edf5"
WATER = "8fbfd0"
CAVE_ROCK = "4a4560"


def _tile():
    return Canvas(TILE_WIDTH, 32, (0, 0))


def _joining(c, width, height, seed):
    """Noise that differs from tile to tile in the middle and is the same in all of them at the ends."""
    own = np.clip(np.minimum(c.x, TILE_WIDTH - c.x) / 14, 0, 1)
    return textures.noise(c, width, height, seed) * own + textures.noise(c, width, height, 999) * (1 - own)


def _shore_stones(c, rng, colour, moss):
    for x in sorted(rng.sample(range(9, TILE_WIDTH - 9), 13), key=lambda _: rng.random()):
        size = rng.choice((2.5, 3, 4, 5, 7.5))
        boulder(c, x, size * 0.45, size * 1.15, size, colour, rng.randrange(999), moss if size > 4 else None, -1)
    for x in (0, TILE_WIDTH):
        boulder(c, x, 1, 5, 3.5, colour, 5, tone=-1)
    c.darken(c.y < 2)


def ground(biome, seed):
    """A turf path over a bank of earth, with roots and the stones of the waterline."""
    c, rng = _tile(), random.Random(seed)
    clods = textures.Cells(c, 5, 3, 7)
    depth = (clods.y + _joining(c, 14, 6, seed) * 9 + clods.random * 4) / 11 - 2.3
    c.fill(c.y < SURFACE, biome.soil, np.clip(depth, -2, 0))
    c.lighten(clods.differs(0, 1) & (clods.random > 0.78))
    for _ in range(7):
        size = rng.uniform(1.5, 3.4)
        boulder(c, rng.uniform(6, 122), rng.uniform(8, 17), size * 1.3, size, biome.rock, rng.randrange(999), tone=-1)
    for _ in range(4):
        x = rng.uniform(12, 116)
        root = curve([(x, 22), (x + rng.uniform(-3, 3), 17), (x + rng.uniform(-8, 8), rng.uniform(9, 14))])
        c.fill(c.line(*root), EMBER if biome is ASH and rng.random() < 0.4 else biome.bark, -1)
    lip = 22.5 - _joining(c, 8, 1e9, seed + 1) * 5 - textures.scramble(c.column, 0, seed) * 2.6
    c.darken((c.y > lip - 2.5) & (c.y <= lip), 2)
    tufts = textures.Cells(c, 2.5, 2.5, 3)
    c.fill((c.y > lip) & (c.y < SURFACE), biome.turf, np.clip((c.y - 25) / 3.2 + (tufts.random - 0.5) * 1.3, -2, 1))
    path = (c.y < SURFACE) & (c.y > 28.6 - _joining(c, 18, 1e9, seed + 2) * 4.4)
    c.fill(path, mix(biome.sand, biome.soil, 0.42), textures.mottle(c, 4, 1, seed, 0.2))
    if biome is FROST:
        c.solid(top_edge(c.painted, 7) & (c.y < 26) & (_joining(c, 11, 4, seed + 3) > 0.62), SNOW, -1)
    _shore_stones(c, rng, biome.rock, SNOW if biome is FROST else biome.turf)
    for _ in range(5):
        x = rng.uniform(8, 120)
        for lean in (-3, 0, 2):
            c.fill(blade(c, x + lean / 2, rng.uniform(2, 4), rng.uniform(4, 8), lean), biome.turf, rng.choice((-1, -2)))
    return c


def cave_ground(seed):
    c, rng = _tile(), random.Random(seed)
    c.fill(c.y < SURFACE, CAVE_ROCK, textures.crag(c, 11, 5, 4) - (c.y < 14))
    c.solid((c.y < SURFACE) & (c.y > 26 - _joining(c, 7, 1e9, seed) * 4), GLOAM, 1)
    for _ in range(3):
        x = rng.uniform(10, 118)
        c.fill(c.line((x, 23), (x + 2, 19), (x + 1, rng.uniform(12, 17))), WITCHFIRE, -2)
    _shore_stones(c, rng, CAVE_ROCK, None)
    return c


def beach(biome, index):
    """Sand; the last variant slopes into the water."""
    c, rng = _tile(), random.Random(index)
    fall = np.clip((c.x - 12) / 112, 0, 1) if index == 3 else 0 * c.x
    top = SURFACE * (1 - fall * fall * (3 - 2 * fall))
    ripples = _joining(c, 16, 2.2, index)
    c.fill(c.y < top, biome.sand, np.clip((c.y + ripples * 12 - 22) / 9, -2, 0) + (c.y > top - 2))
    c.darken(textures.speckle(c, index) < 0.025)
    for _ in range(6):
        x, size = rng.uniform(8, 100), rng.uniform(1.5, 4)
        boulder(c, x, rng.uniform(0, top[0, int(x)] * 0.5), size * 1.3, size, biome.rock, rng.randrange(99))
        x = rng.uniform(4, 100)
        c.fill(c.rect(x, rng.uniform(0.4, 0.8) * top[0, int(x)], 2, 1), WHITE)
    return c


def shore(biome, index, land_right):
    """Sand that gives way to the bank over a ragged line, for the last tile of a beach before the land. The bank's end
    is that of every ground tile, so it joins whichever comes next."""
    c = beach(biome, index)
    from_land = TILE_WIDTH - c.x if land_right else c.x
    # The bank slopes down under the sand, which drifts far over its top; the line between them frays into grains.
    reach = 104 - (c.y / SURFACE).clip(0, 1) ** 0.7 * 74 + (textures.noise(c, 9, 5, index + 40) - 0.5) * 26
    reach += (textures.speckle(c, index + 41) - 0.5) * 10
    bank = ground(biome, index + 90)
    c.stamp(bank.only((from_land < reach) & bank.painted))
    return c


def grass(stage, seed):
    """A tuft at one of eight stages of growth; the tallest flower."""
    c, rng = Canvas(16, 16), random.Random(seed)
    for index in range(14):
        x, height, lean = rng.uniform(-6, 6), rng.uniform(0.35, 1), rng.uniform(-2, 2.5)
        if index < 5 + stage * 1.3:
            height *= 1.5 + stage * 1.35
            stalk = blade(c, x, 0, height, lean * height / 10)
            c.fill(stalk, SEASONAL, np.clip(c.y / 3.5 - 1.6 + index / 12, -2, 1))
            if stage > 5 and index == 12 and seed % 3 == 0:
                c.fill(c.oval(x + lean * height / 10, height + 1, 1.2), WHITE, 2)
    return c


def reed(biome, seed):
    c, rng = Canvas(32, 40), random.Random(seed)
    for index in range(11):
        x, height, lean = rng.uniform(-6, 6), rng.uniform(12, 31), rng.uniform(-6, 6)
        c.fill(blade(c, x, 0, height, lean), biome.turf, index // 4 - 2)
        if index % 3 == 1:
            c.solid(c.limb((x + lean * 0.85, height - 3), (x + lean, height), 1), DARK_WOOD)
    return c


def rock(biome, seed):
    c, rng = Canvas(56, 30), random.Random(seed)
    size = 6 + seed % 4 * 2.5
    moss = SNOW if biome is FROST else biome.turf
    for x, share in ((0, 1), (rng.choice((-1, 1)) * size, 0.55), (rng.uniform(-4, 4), 0.3)):
        boulder(c, x, size * share * 0.45, size * share * 1.2, size * share, biome.rock, seed + int(x), moss)
    return c


def stump(biome, seed):
    c, rng = Canvas(56, 30), random.Random(seed)
    if seed % 2:
        c.solid(c.limb((-15, 3), (12, 4), 4), biome.bark, textures.mottle(c, 8, 1.3, seed), 2)
        c.fill(c.oval(14, 4, 2.5, 4), PALE_WOOD, -1 * c.oval(14, 4, 1.2, 2))
        ivy(c, top_edge(c.painted, 3), biome.turf, seed, 0.55)
    else:
        splinters = 9 + textures.scramble(c.column, 0, seed) * 5
        c.pillar((np.abs(c.x) < 4 + 9 / (c.y + 1.5)) & (c.y < splinters), biome.bark, textures.mottle(c, 1.5, 6, seed))
    fern(c, rng, -8, 0, 11, biome.leaf)
    c.grid(7, 0, ".rRr. rorrr ..O.. ..O..")
    return c


def foreground(biome, seed):
    """Dark plants that pass in front of everything."""
    c, rng = Canvas(80, 52), random.Random(seed)
    dark = mix(biome.leaf, "141c26", 0.62)
    for _ in range(22):
        x = rng.uniform(-20, 20)
        c.fill(blade(c, x, 0, rng.uniform(12, 40) * (1 - abs(x) / 40), rng.uniform(-9, 9)), dark, -1)
    Foliage(c, seed).clump(0, 0, 20, 10, dark, -1, 0.6)
    for x in (-9, 10)[: 1 + seed % 2]:
        fern(c, rng, x, 0, rng.uniform(22, 32), dark)
    return c


def snow(depth, seed):
    c = Canvas(TILE_WIDTH, 8, (0, 0))
    drift = _joining(c, 13, 1e9, seed) * 3.4 + depth
    c.fill(c.y < drift, SNOW, (c.y > drift - 1) - 1 * (c.y < drift - 3.5 + textures.dither(c)))
    return c


def bridge(biome):
    c = Canvas(TILE_WIDTH, 44)
    wood = RED if biome is BAMBOO else biome.timber
    if biome in (OAK, ASH):
        spans = np.any([c.oval(x, 0, 16, 19) for x in (-42, 0, 42)], axis=0)
        rims = np.any([c.oval(x, 0, 19.5, 22.5) for x in (-42, 0, 42)], axis=0)
        c.fill((c.y < SURFACE) & ~spans, biome.stone, textures.masonry(c) - 1 + rims - (c.y < 4))
        ivy(c, c.painted, biome.turf, 3, 0.26)
    else:
        for x in range(-56, 57, 28):
            c.solid(c.limb((x, 10), (x + 13, 24), 1) | c.limb((x, 10), (x - 13, 24), 1), wood, -2)
            c.pillar(c.block(x, 0, 5, 25), wood, -1 - (c.y < 4))
    c.solid(c.rect(-64, 24, 128, 4), biome.timber, textures.planks(c, 5), shadow=1)
    c.solid(c.rect(-64, 35, 128, 2), wood)
    for x in range(-62, 63, 31):
        c.pillar(c.block(x, SURFACE, 3, 12), wood)
    return c


def stream(phase=None):
    """The water that runs under a bridge, or the ice on it in winter when there is no phase."""
    c = Canvas(TILE_WIDTH, SURFACE)
    level = SURFACE - 8 + textures.ridge(c, 40, 3) * 2
    body = c.y < level
    if phase is None:
        cracks = np.abs(textures.noise(c, 18, 9, 7) - 0.5) < 0.035
        c.fill(body, ICE, (c.y > level - 2) * 1 - (c.y < level - 9) - cracks * 2 + cracks * (c.y > 8) * 4)
        c.fill(body & (c.y > level - 1.5) & (textures.speckle(c, 4) < 0.5), SNOW)
        return c
    flow = np.sin(((c.x + phase * 32) / 16 + textures.scramble(c.row, 0, 5) * 0.8) * 2 * np.pi)
    c.fill(body, WATER, (flow > 0.7) * 1 - (c.y < level - 9) - (c.y < 4) + (c.y > level - 1.5))
    c.fill(body & (flow > 0.93) & (c.y > 4), WHITE)
    return c


def waterfall(biome, phase):
    c = Canvas(130, 124)
    cliff = np.abs(c.x) < 60 - c.y * 0.2 - textures.noise(c, 40, 9, 1) * 12
    cliff &= c.y < 104 + textures.ridge(c, 9, 2) * 12 - 9 * (np.abs(c.x) < 11)
    c.solid(cliff, biome.rock, textures.crag(c, 12, 10, 3) - (np.abs(c.x) < 22), 3)
    ivy(c, cliff, SNOW if biome is FROST else biome.leaf, 4, 0.33)
    streaks = np.sin(((c.y + phase * 24) / 24 + textures.scramble(c.column, 0, 5)) * 2 * np.pi)
    c.fill((np.abs(c.x) < 15 - c.y * 0.05) & (c.y < 103), WATER, streaks * 0.9 + textures.ridge(c, 3, 6) * 2 - 0.6)
    for index in range(9):
        c.solid(c.oval(index * 5 - 20, 1, 5, 5 + 3 * np.sin((phase + index * 0.37) * 2 * np.pi)), SNOW, depth=2)
    return c


def cave_back():
    c = Canvas(TILE_WIDTH, 216)
    hollows = textures.noise(c, 32, 60, 2) + textures.noise(c, 9, 14, 3) * 0.25
    c.fill(c.everywhere, CAVE_ROCK, np.where(hollows < 0.5, -3, textures.crag(c, 13, 18, 1).clip(-1, 0) - 1))
    spikes = textures.ridge(c, 4, 5) ** 3 * 46 + textures.ridge(c, 21, 6) * 20
    rock = textures.crag(c, 9, 12, 4).clip(-1, 0)
    c.solid(c.y > 150 - spikes, CAVE_ROCK, rock, 2, shadow=3)
    c.solid(c.y < 8 + textures.ridge(c, 5, 7) ** 4 * 60, CAVE_ROCK, rock, 2)
    c.fill((textures.speckle(c, 8) < 0.003) & (hollows > 0.6), WITCHFIRE, -2)
    return c


def palisade(biome, age, seed, edge=False):
    """A length of the wall behind the town; an edge piece ends in a post."""
    c = Canvas(54, 44)
    if age == "wood":
        colour = mix("9aa05a" if biome is BAMBOO else biome.timber, "8e9088", 0.5)
        for x in range(-27, 27, 3):
            height = 19 + textures.scramble(x, 0, seed) * 5
            c.fill(c.rect(x, 0, 3, height - 1) | c.rect(x + 1, 0, 1, height + 1), colour, -1 * (c.column == x))
        c.solid(c.rect(-27, 6, 54, 1) | c.rect(-27, 15, 54, 1), colour, -2)
    else:
        colour, height = (biome.stone, 22) if age == "stone" else (mix(biome.tile, biome.stone, 0.5), 28)
        merlons = (c.y < height + 4) & (c.column % 9 < 6)
        c.solid((c.y < height) | merlons, colour, textures.masonry(c, 6 if age == "brick" else 9, 4, seed))
        c.solid(c.rect(-27, height - 3, 54, 2), biome.stone, shadow=1)
        ivy(c, c.painted & (c.y < 17) & (np.abs(c.x) < 22), biome.leaf, seed, 0.24)
    if edge:
        post = c.rect(19, 0, 8, 27 if age == "wood" else 36)
        c.pillar(post, colour, 0 if age == "wood" else textures.masonry(c, 4, 4))
        c.solid(c.poly((17, c.y[post].max()), (29, c.y[post].max()), (23, c.y[post].max() + 7)), biome.tile)
    c.darken(c.y < 2 + textures.dither(c) * 4)
    return c


def build():
    for number, biome in enumerate(BIOMES):

        def variants(sheet, frames, **options):
            save(biome.landscape(sheet), {"v": frames}, **options)

        seeds = range(number * 20, number * 20 + 4)
        variants("Ground", [ground(biome, seed) for seed in seeds])
        variants("GroundCave", [cave_ground(seed) for seed in seeds])
        # The plain sand, the slope into the sea, and the last sand before the land on its right and on its left.
        variants("Beach", [beach(biome, index) for index in range(4)] + [shore(biome, 0, True), shore(biome, 1, False)])
        for sheet, draw in (("Reed", reed), ("Rock", rock), ("Stump", stump), ("Foreground", foreground)):
            variants(sheet, [draw(biome, seed) for seed in seeds])
        variants("Bridge", [bridge(biome)])
        save(
            biome.landscape("Stream"),
            {"flow": [stream(phase) for phase in phases(4)], "frozen": stream()},
            trim=False,
        )
        variants("Waterfall", [waterfall(biome, phase) for phase in phases(4)])
        variants("CaveBack", [cave_back()], repeat=True)
        save(
            biome.landscape("Grass"),
            {f"s{stage}": [grass(stage, number * 8 + i) for i in range(8)] for stage in range(8)},
            trim=False,
        )
        save(
            biome.landscape("Snow"),
            {
                name: [snow(depth, seed) for seed in range(2)]
                for name, depth in (("low", -0.8), ("mid", 1.5), ("high", 4))
            },
        )
        walls = {age: [palisade(biome, age, seed) for seed in range(3)] for age in ("wood", "stone", "brick")}
        walls.update({age + "Edge": palisade(biome, age, 3, edge=True) for age in list(walls)})
        save(biome.landscape("Palisade"), walls, trim=False)
        sizes = (("small", 2.4, 9), ("medium", 4.5, 16), ("large", 7, 25))
        save(
            biome.landscape("Flame"),
            {
                name: [flame(Canvas(20, 34), 0, 0, radius, height, phase) for phase in phases(8)]
                for name, radius, height in sizes
            },
        )
