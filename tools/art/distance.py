"""The far layers of the landscape. They tile sideways; the game adds the haze of distance."""
import random

import numpy as np

import textures
from biomes import ASH, BAMBOO, BIOMES, FROST, OAK
from canvas import Canvas, curve, top_edge
from nature import Foliage, boulder, conifer, ivy
from palette import EMBER, RED, mix
from sheets import save

MIST = "c3d2da"


def _wrapped(c, x):
    """The places of one thing on a canvas that tiles."""
    return [place for place in (x - c.width, x, x + c.width) if abs(place) < c.width / 2 + 70]


def _peak(c, biome, x, height, seed, colour, snowline):
    """A mountain with spurs: gullies fan out from the summit and turn each face to or from the light."""
    below = np.maximum(height - c.y, 0.01)
    dx = c.x - x
    rough = textures.smooth(dx / 13, 0 * dx, seed) * 9 + textures.smooth(dx / 4, 0 * dx, seed + 1) * 3 - 6
    mask = c.y < height - np.abs(dx) ** 0.93 * 1.12 + rough * np.clip(np.abs(dx) / 14, 0.2, 1)
    volcano = biome is ASH and seed % 3 == 0
    if volcano:
        mask &= c.y < height - 9 + np.abs(dx) * 0.15
    wander = (textures.smooth(dx / 11, c.y / 9, seed + 2) - 0.5) * 13 + (
        textures.smooth(dx / 3, c.y / 3, seed) - 0.5
    ) * 3
    fan = (dx + wander * np.clip(below / 18, 0, 1)) / (below + 5)
    spurs = textures.smooth(fan * 5.5, below / 42, seed + 3)
    lit = fan * 0.9 + (spurs - 0.5) * 1.5 > 0
    c.fill(mask, colour, lit * 1 - 1 * (~lit & (spurs < 0.25)) * (below < 60))
    cap = mask & (c.y > snowline + (spurs - 0.5) * -34 + wander)
    c.fill(cap & lit, mix(biome.peak, colour, 0.12))
    c.fill(cap & ~lit, mix(biome.peak, colour, 0.55))
    if volcano:
        c.fill(mask & (np.abs(spurs - 0.5) < 0.035) & (below < 44) & (np.abs(fan) < 0.6), EMBER, -1)


def _karst(c, biome, x, height, seed, colour):
    """A limestone tower with woods on its shoulders."""
    dx = c.x - x + (textures.smooth(0 * c.x, c.y / 14, seed) - 0.5) * 8
    width = 17 + seed % 3 * 5
    mask = c.y < height * (1 - 0.75 * np.abs(dx / width) ** 3.2) + textures.smooth(dx / 3, 0 * dx, seed) * 4
    mask |= c.y < height * 0.42 - np.abs(dx) * 0.7
    streaks = textures.smooth(dx / 3, c.y / 20, seed)
    c.fill(mask, colour, np.clip(dx / width * 1.1 + streaks - 0.4, -1, 1).round().clip(0, 1))
    woods = top_edge(mask, 5) | (mask & (textures.smooth(dx / 8, c.y / 4, seed + 1) > 0.68))
    c.fill(woods, mix(biome.peak, colour, 0.45), -1 * (dx < 0))


def _mist(c, colour, height):
    """Fades the foot of a range in a few dithered bands."""
    level = c.y / height + (textures.noise(c, 48, 5, 4) - 0.5) * 0.3 + (textures.dither(c) - 0.5) * 0.14
    body = c.painted
    for limit, share in ((1, 0.14), (0.7, 0.28), (0.4, 0.42)):
        c.fill(body & (level < limit), mix(colour, MIST, share))


def mountains(biome, height, seed, haze):
    c, rng = Canvas(768, height), random.Random(seed)
    colour = mix(biome.mountain, MIST, haze)
    c.fill(c.y < 22, colour)
    count = 13 if biome is BAMBOO else 7
    snowline = height * (0.5 if biome is FROST else 0.62)
    for low, high, offset in ((0.6, 0.96, 0), (0.36, 0.58, 0.5)):
        for index in rng.sample(range(count), count):
            x = (index + offset + rng.uniform(-0.3, 0.3)) * c.width / count - c.width / 2
            summit, shape = height * rng.uniform(low, high), rng.randrange(999)
            for place in (x - c.width, x, x + c.width):
                if abs(place) > c.width / 2 + 190:
                    continue
                if biome is BAMBOO:
                    _karst(c, biome, place, summit - 4, shape, colour)
                else:
                    _peak(c, biome, place, summit, shape, colour, snowline)
    _mist(c, colour, height * 0.32)
    return c


def _distant_tree(c, foliage, biome, rng, x, y, size, colour, tone):
    seed, pointed = rng.randrange(999), biome is FROST or rng.random() < 0.22
    for place in _wrapped(c, x):
        if biome is ASH:
            twigs = c.limb((place, y - 2), (place + seed % 3 - 1, y + size * 1.9), size / 9 + 0.3, 0.5)
            for step in range(4):
                foot = (place, y + size * (0.6 + step * 0.3))
                reach = (-1) ** (step + seed) * size * (0.55 - step * 0.08)
                twigs |= c.line(
                    foot, (place + reach * 0.7, foot[1] + size * 0.2), (place + reach, foot[1] + size * 0.6)
                )
            c.fill(twigs, colour, tone - 1)
        elif pointed and biome is not BAMBOO:
            conifer(c, place, y, size * 2.3, size * 1.2, colour, tone - (biome is OAK), seed)
        else:
            slim = 0.55 if biome is BAMBOO else 0.8
            for dx, dy, share in ((0, 1.1 / slim * 0.8, 0.8), (-0.4, 0.65, 0.8), (0.4, 0.5, 0.85)):
                foliage.clump(
                    place + dx * size, y + dy * size, size * share * slim, size * share * 0.75, colour, tone, 0.75
                )


def hills(biome, seed):
    c, rng = Canvas(512, 78), random.Random(seed)
    foliage = Foliage(c, seed, (2, 1.6))
    for layer, (base, swell, haze) in enumerate(((30, 34, 0.3), (18, 28, 0.14), (8, 20, 0))):
        skyline = base + textures.ridge(c, 86, seed + layer) * swell + textures.ridge(c, 26, seed + layer) * 3
        colour = mix(biome.hill, MIST, haze)
        below = skyline - c.y
        slope = np.roll(skyline, 3, 1) - np.roll(skyline, -3, 1)
        c.fill(below > 0, colour)
        c.fill((below > 0) & (below + textures.noise(c, 9, 1.5, layer) * 5 < 5 + slope * 4), mix(colour, "f4eeb4", 0.2))
        fields = textures.noise(c, 40, 5, seed + layer) if biome is not BAMBOO else below % 5 / 5
        c.fill((below > 5) & (fields < 0.28), mix(colour, biome.leaf, 0.3))
        for _ in range(7):
            grove = rng.uniform(-256, 256)
            for _ in range(rng.randint(2, 7)):
                x = (grove + rng.uniform(-15, 15) + 256) % 512 - 256
                _distant_tree(
                    c,
                    foliage,
                    biome,
                    rng,
                    x,
                    skyline[0, int(x + 256)] - rng.uniform(2, 6),
                    rng.uniform(2.5, 4) + layer * 0.6,
                    mix(biome.leaf, MIST, haze + 0.12),
                    0,
                )
    return c


def treeline(biome, seed):
    c, rng = Canvas(512, 66), random.Random(seed)
    foliage = Foliage(c, seed, (2.6, 2))
    swell = textures.ridge(c, 64, seed)[0]
    for haze, base in ((0.24, 12), (0.08, 3)):
        colour = mix(biome.leaf, MIST, haze)
        c.fill(c.y < base + 3 + textures.ridge(c, 7, seed) * 4, colour, -1)
        for x in rng.sample(range(-256, 256, 10), 46):
            size = 5 + swell[x + 256] * 11 + rng.uniform(0, 4)
            _distant_tree(c, foliage, biome, rng, x + rng.uniform(-3, 3), base, size, colour, 0)
    return c


def _broken(c, mask, height, seed):
    """A shape with its top knocked off in steps."""
    return mask & (c.y < height - textures.smooth(c.column // 4 / 2.2, 0 * c.x, seed) * height * 0.4 // 4 * 4)


def watchtower(c, biome):
    c.pillar(_broken(c, np.abs(c.x) < 12 - c.y / 30, 84, 3), biome.stone, textures.masonry(c, 6, 4).clip(-1, 0))
    c.solid(_broken(c, c.rect(10, 0, 26, 40), 34, 5), biome.stone, textures.masonry(c, 6, 4) - 1)
    c.erase(c.arch(0, 44, 4, 9) | c.arch(22, 4, 8, 14))
    c.fill(c.arch(1, 22, 3, 7), biome.stone, -3)


def aqueduct(c, biome):
    arches = np.any([c.arch(x, 0, 14, 34) | c.arch(x, 42, 8, 10) for x in (-22, 0, 22)], axis=0)
    c.solid(_broken(c, c.block(0, 0, 70, 70), 68, 8) & ~arches, biome.stone, textures.masonry(c, 6, 4).clip(-1, 0), 2)


def henge(c, biome):
    for x, height in ((-28, 20), (-11, 36), (11, 36), (29, 26)):
        c.pillar(np.abs(c.x - x + textures.noise(c, 99, 9, x + 40) * 2) < 5.5 - (c.y / height) ** 12, biome.rock)
    c.solid(c.poly((-20, 35), (19, 36), (18, 44), (-18, 43)), biome.rock, depth=2)


def colossus(c, biome):
    """A forgotten ruler leaning on a sword."""
    c.pillar(
        c.poly((-15, 0), (15, 0), (10, 40), (13, 58), (5, 64), (-5, 64), (-13, 58), (-10, 40)),
        biome.stone,
        textures.mottle(c, 2.5, 24, 1).clip(-1, 0),
    )
    c.solid(c.oval(0, 69, 5.5, 7), biome.stone, depth=2, shadow=2)
    c.solid(c.block(0, 73, 12, 3) | (c.block(0, 76, 12, 4) & (c.column % 5 < 2)), biome.stone, 1)
    c.solid(c.tube([(-11, 56), (-10, 46), (0, 44), (10, 46), (11, 56)], 2.6), biome.stone, shadow=2)
    c.pillar(c.block(0, 2, 4, 46) | c.block(0, 37, 15, 3), biome.stone, 1)


def great_sword(c, biome):
    shape = c.blank()
    shape.pillar(c.block(0, 0, 10, 56) | c.block(0, 56, 4, 18), biome.rock)
    shape.solid(c.block(0, 54, 32, 5) | c.oval(0, 76, 4.5), biome.rock, -1, 2)
    c.stamp(shape.rotated(-11))


def pagoda(c, biome):
    for storey in range(4):
        y, half = 6 + storey * 16, 20 - storey * 3.5
        c.pillar(c.block(0, y, half * 1.2, 16), biome.timber, -1 * (c.column % 4 == 0))
        eave = y + 9 + (np.abs(c.x) / half) ** 4 * 3
        c.solid(
            (np.abs(c.x) < half) & (c.y > eave) & (c.y < eave + 2 + (half - np.abs(c.x)) * 0.4), biome.tile, shadow=2
        )
    c.fill(c.block(0, 68, 2, 14), biome.thatch)


def gateway(c, biome):
    c.pillar(c.block(-15, 0, 4, 42) | c.block(15, 0, 4, 42), RED, -1)
    bow = (c.x / 26) ** 2 * 3
    c.solid(c.block(0, 32, 42, 3), RED, -1)
    c.solid((np.abs(c.x) < 26) & (c.y > 40 + bow) & (c.y < 45 + bow), biome.tile)


def ribcage(c, biome):
    for index in range(6):
        x, height = index * 11 - 30, 58 - (index - 1.5) ** 2 * 2.2
        c.solid(
            c.tube(curve([(x, 0), (x - 7, height * 0.5), (x - 2, height * 0.85), (x + 8, height)]), 3, 0.8), "bdb5a4"
        )


MONUMENTS = {
    OAK: (watchtower, aqueduct, henge, colossus, great_sword),
    BAMBOO: (pagoda, gateway, colossus, pagoda, aqueduct),
    ASH: (ribcage, watchtower, great_sword, colossus, aqueduct),
    FROST: (henge, colossus, ribcage, great_sword, watchtower),
}


def monument(biome, draw, seed):
    c = Canvas(110, 96)
    draw(c, biome)
    ivy(c, c.painted & (c.y < 40), biome.leaf, seed, 0.25)
    c.solid(c.y < 9 - (c.x / 17) ** 2 + textures.ridge(c, 6, seed) * 2, biome.hill, -1)
    return c


def ruin(biome, index):
    c = Canvas(90, 60)
    blocks = textures.masonry(c, 8, 5, index)
    if index == 0:
        c.solid(_broken(c, c.block(0, 0, 46, 60), 52, 2) & ~c.arch(-2, 0, 20, 30), biome.stone, blocks, 2)
    elif index == 1:
        for x, height in ((-20, 42), (0, 22), (19, 34)):
            c.pillar(c.block(x, 0, 8, 60) & (c.y < height + (c.x - x) * 0.6), biome.stone, -1 * (c.column % 3 == 0))
            c.solid(c.block(x, 0, 12, 4), biome.stone)
    else:
        c.solid(_broken(c, c.block(0, 0, 60, 40), 32, 6) & ~c.arch(12, 9, 7, 11), biome.stone, blocks, 2)
    ivy(c, c.painted, biome.leaf, index, 0.36)
    for x in (-30, 27, 33):
        boulder(c, x, 1, 5, 4, biome.stone, x + 40, biome.turf)
    return c


def build():
    for number, biome in enumerate(BIOMES):
        seed = number * 10
        layers = {
            "MountainsFar": mountains(biome, 150, seed + 1, 0.32),
            "Mountains": mountains(biome, 112, seed + 2, 0),
            "Hills": hills(biome, seed + 3),
            "Treeline": treeline(biome, seed + 4),
        }
        for sheet, layer in layers.items():
            save(biome.landscape(sheet), {"v": layer}, repeat=True)
        save(biome.landscape("Monument"), {"v": [monument(biome, draw, i) for i, draw in enumerate(MONUMENTS[biome])]})
        save(biome.landscape("Ruin"), {"v": [ruin(biome, index) for index in range(3)]})
