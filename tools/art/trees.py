"""Trees, shrubs and the forest's backdrop. Wood and leaves are separate sheets, so seasons can tint the leaves."""
import random

import numpy as np

import textures
from biomes import ASH, BAMBOO, BIOMES, FROST, OAK
from canvas import Canvas, curve, polar
from nature import Foliage, conifer, fern
from palette import INK, SEASONAL, mix
from sheets import save

BIRCH_BARK = "d5d0c0"
BAMBOO_CULM = "7d9f4a"


class Tree:
    """A tree as two canvases of one size. `size` 1 is a tree of the foreground."""

    def __init__(self, biome, seed, size=1.0):
        self.biome, self.seed, self.size = biome, seed, size
        self.rng = random.Random(seed)
        self.wood, self.leaves = Canvas(168, 190), Canvas(168, 190)
        self.foliage = Foliage(self.leaves, seed)
        self.timber = self.wood.nowhere
        self.tips = []

    def stem(self, height, radius, sway, top_radius):
        """Grows the trunk with its roots and returns its path."""
        c, height, radius = self.wood, height * self.size, radius * self.size
        path = curve([(0, -2)] + [(self.rng.uniform(-sway, sway) * share, height * share) for share in (0.35, 0.7, 1)])
        self.timber |= c.tube(path, radius, top_radius * self.size)
        for side in (-1, 1):
            self.timber |= c.tube(
                curve([(0, radius * 3), (side * radius * 0.8, radius * 0.7), (side * radius * 2, -1)]),
                radius * 0.7,
                radius * 0.25,
            )
        return path

    def bough(self, start, angle, length, radius, forks, crook=22):
        middle = polar(start, angle + self.rng.uniform(-crook, crook), length * self.size / 2)
        end = polar(middle, angle + self.rng.uniform(-crook, crook), length * self.size / 2)
        self.timber |= self.wood.tube(curve([start, middle, end], 2), radius * self.size, radius * self.size * 0.62)
        if forks < 2:
            self.tips.append(end)
        for side in (-1, 1) if forks else ():
            upward = angle + (90 - angle) * 0.12
            self.bough(
                end,
                upward + side * self.rng.uniform(18, 42),
                length * self.rng.uniform(0.6, 0.82),
                radius * 0.6,
                forks - 1,
                crook,
            )

    def crown(self, rx, ry, keep=1.0):
        """Clumps at the tips: a dark layer behind, and lighter ones the higher they sit."""
        tips = sorted((tip for tip in self.tips if self.rng.random() < keep), key=lambda tip: -tip[1])
        top, bottom = tips[0][1], tips[-1][1]
        for x, y in tips:
            self.foliage.clump(x - 2, y - 3 * self.size, rx * self.size * 1.1, ry * self.size, SEASONAL, -2, 0.5)
        for x, y in self.rng.sample(tips, len(tips) * 3 // 4):
            spread = self.rng.uniform(0.75, 1.15) * self.size
            lit = (y - bottom) / (top - bottom + 1) + x / 140
            self.foliage.clump(x + 1, y + 2, rx * spread, ry * spread, SEASONAL, 0 if lit > 0.3 else -1)

    def bark(self, colour):
        self.wood.pillar(self.timber, colour, textures.mottle(self.wood, 1.6, 9, self.seed, 0.22).clip(-1, 0))
        base = self.timber & (self.wood.y < textures.noise(self.wood, 3, 6, self.seed) * 16 * self.size - 3)
        self.wood.fill(base, self.biome.turf, self.wood.tone - 1)
        return self


def oak(tree):
    path = tree.stem(tree.rng.uniform(58, 72), 6, 7, 4)
    for angle in (48, 92, 134):
        tree.bough(path[-1], angle + tree.rng.uniform(-8, 8), 27, 3.4, 3)
    tree.bough(path[-4], tree.rng.choice((22, 158)), 24, 2.2, 1)
    tree.crown(13, 9)
    return tree.bark(tree.biome.bark)


def birch(tree):
    path = tree.stem(tree.rng.uniform(128, 146), 2.9, 10, 0.9)
    for index, point in enumerate(path[8:]):
        tree.bough(point, 90 + (-1) ** index * tree.rng.uniform(35, 58), 19 - index, 1.1, 1)
    tree.crown(7.5, 8)
    c = tree.wood
    c.pillar(tree.timber, BIRCH_BARK, -1 * (c.y < 10))
    c.fill(tree.timber & (textures.noise(c, 3, 1.4, tree.seed) < 0.2 + 0.3 * (c.y < 9)), INK, 2)
    return tree


def beech(tree):
    path = tree.stem(tree.rng.uniform(104, 116), 4.4, 6, 2)
    for index, point in enumerate(path[10::2]):
        tree.bough(point, 90 + (-1) ** index * (62 - index * 9), 21 - index * 1.5, 2, 2)
    tree.bough(path[-1], 90, 16, 2, 2)
    tree.crown(11, 7)
    return tree.bark(mix(tree.biome.bark, "8b8578", 0.45))


def spruce(tree):
    height = tree.rng.uniform(135, 165)
    path = tree.stem(height - 8, 3.6, 1, 0.6)
    for index, point in enumerate(path[5:]):
        for angle in (-12, 192):
            tree.bough(point, angle, 20 - index * 1.4, 0.8, 0, 8)
    skirt = tree.rng.uniform(34, 56)
    conifer(tree.leaves, 0, skirt * tree.size, (height - skirt) * tree.size, 64 * tree.size, SEASONAL, -1, tree.seed)
    return tree.bark(tree.biome.bark)


def bamboo(tree):
    c, rng = tree.wood, tree.rng
    for index, x in enumerate((-8, 7, -3, 2)):
        lean, height = x * 1.6 + rng.uniform(-8, 8), rng.uniform(115, 165) * tree.size
        path = curve([(x * tree.size, -1), (x * tree.size + lean * 0.25, height * 0.55), (x + lean, height)], 8)
        node = (c.row + index * 5) % round(14 * tree.size)
        c.pillar(c.tube(path, 2 * tree.size, 0.9), BAMBOO_CULM, (node == 1) - 2 * (node == 0) - (index < 2))
        for px, py in path[7:]:
            tip = (px + rng.uniform(-15, 15) * tree.size, py + 4)
            c.fill(c.line((px, py), tip), BAMBOO_CULM, -1)
            tree.foliage.spray(rng, *tip, 11 * tree.size, SEASONAL, -1 * (index < 2))
    return tree


def maple(tree):
    path = tree.stem(tree.rng.uniform(62, 76), 4.6, 22, 3)
    for angle in (25, 85, 152):
        tree.bough(path[-1], angle, 25, 2.6, 3, 34)
    tree.crown(14, 5.5, 0.8)
    return tree.bark(tree.biome.bark)


def snag(tree):
    """A half-dead tree hung with moss."""
    path = tree.stem(tree.rng.uniform(62, 92), 5, 20, 2.8)
    for angle in (55, 115):
        tree.bough(path[-1], angle, 27, 2.6, 3, 44)
    tree.bough(path[11], tree.rng.choice((30, 150)), 22, 2.2, 2, 44)
    tree.crown(8, 4, 0.55)
    for x, y in tree.tips:
        for strand in range(3):
            drop = tree.rng.uniform(3, 20) * tree.size
            tree.leaves.fill(tree.leaves.line((x + strand, y), (x + strand, y - drop)), SEASONAL, strand - 2)
    return tree.bark(tree.biome.bark)


SPECIES = {
    OAK: (oak, birch, beech, birch, oak, spruce),
    BAMBOO: (bamboo, maple, bamboo, bamboo, maple, bamboo),
    ASH: (snag, snag, snag, spruce, snag, snag),
    FROST: (spruce, spruce, birch, spruce, spruce, spruce),
}


def whole_tree(biome, index, seed, size, leaf=None):
    """A tree in leaf on one canvas, for backdrops and paintings."""
    tree = SPECIES[biome][index % 6](Tree(biome, seed, size))
    return tree.wood.stamp(tree.leaves.recolour(SEASONAL, leaf or biome.leaf))


def shrub(biome, seed, width, height):
    c, rng = Canvas(width + 24, height + 16), random.Random(seed)
    foliage = Foliage(c, seed, (2.6, 2))
    for tone, rise in ((-1, 0.7), (0, 0.3)):
        for _ in range(width // 6):
            x = rng.uniform(-0.36, 0.36) * width
            y = height * rise * (1 - (2 * x / width) ** 2) * rng.uniform(0.6, 1.1)
            foliage.clump(x, y / 2, height * 0.36, y * 0.7 + 3, SEASONAL, tone - 1)
            if biome is BAMBOO:
                foliage.spray(rng, x, y + 4, 8, SEASONAL, tone)
            else:
                foliage.clump(x, y, height * 0.4, height * 0.32, SEASONAL, tone)
    if biome is ASH:
        for _ in range(width // 5):
            x = rng.uniform(-0.3, 0.3) * width
            c.fill(c.line((x, 2), (x * 1.3, height * 0.7), (x * 1.4 + rng.uniform(-4, 4), height + 4)), SEASONAL, -3)
    return c


def thicket(biome, seed):
    c, rng = shrub(biome, seed, 34, 20), random.Random(seed)
    for _ in range(9):
        x, reach = rng.uniform(-12, 12), rng.uniform(-14, 14)
        cane = curve([(x, 0), (x + reach * 0.4, rng.uniform(16, 28)), (x + reach, rng.uniform(12, 22))])
        c.fill(c.line(*cane), SEASONAL, -3)
        for px, py in cane[3::2]:
            c.fill(c.rect(px, py + 1, 2, 1), SEASONAL, 1)
    return c


def forest_curtain(biome, seed):
    """The depth of a wood: rows of trunks under one canopy, thinning out at both ends."""
    c, rng = Canvas(176, 200), random.Random(seed)
    foliage = Foliage(c, seed)
    shade = mix(biome.leaf, "4a6470", 0.45)
    for tone, count, radius in ((1, 8, 1.5), (0, 5, 2.4), (-1, 3, 3.4)):
        for x in np.linspace(-52, 52, count):
            x += rng.uniform(-7, 7)
            lean = rng.uniform(-7, 7)
            thickness = radius * (0.6 if biome is BAMBOO else 1)
            trunk = c.tube(curve([(x, -2), (x + lean * 0.2, 60), (x + lean, 160)]), thickness * 1.2, thickness * 0.7)
            fork = rng.uniform(55, 95)
            if biome is not BAMBOO:
                trunk |= c.limb((x + lean * 0.3, fork), (x + rng.choice((-16, 16)), fork + 30), thickness * 0.5, 0.6)
            nodes = (biome is BAMBOO) * ((c.row + round(x)) % 13 == 0)
            c.pillar(trunk, shade if biome is BAMBOO else mix(biome.bark, shade, 0.6), tone - nodes)
            if biome is FROST:
                conifer(c, x + lean / 2, rng.uniform(45, 85), 112, 50, shade, tone, rng.randrange(99))
        for _ in range(0 if biome is FROST else 12 if biome is ASH else 30):
            x = rng.uniform(-60, 60)
            y = rng.uniform(104 - tone * 12 + abs(x) * 0.3, 184 - abs(x) * 0.3)
            foliage.clump(x, y, rng.uniform(13, 20), rng.uniform(8, 12), shade, tone, 0.7)
            if biome is BAMBOO:
                foliage.spray(rng, x, y - 12, 11, shade, tone)
        for _ in range(9):
            x = rng.uniform(-62, 62)
            foliage.clump(x, 2, 15, rng.uniform(10, 22 + tone * 7) * (1 - abs(x) / 130), shade, tone, 0.7)
    fern(c, rng, rng.uniform(-40, 40), 0, 18, shade)
    return c


def build():
    for number, biome in enumerate(BIOMES):
        seed = number * 100
        for wood, leaves, size, count in (("Trunk", "Leaves", 1, 6), ("TreeBack", "LeavesBack", 0.72, 4)):
            trees = [grow(Tree(biome, seed + count + index, size)) for index, grow in enumerate(SPECIES[biome][:count])]
            save(biome.landscape(wood), {"v": [tree.wood for tree in trees]}, trim=False)
            save(biome.landscape(leaves), {"v": [tree.leaves for tree in trees]}, trim=False)
        save(biome.landscape("Shrub"), {"v": [shrub(biome, seed + i, 26, 14) for i in range(4)]})
        save(biome.landscape("ShrubBig"), {"v": [shrub(biome, seed + i, 56, 30) for i in range(3)]})
        save(biome.landscape("Thicket"), {"v": [thicket(biome, seed + i) for i in range(2)]})
        save(biome.landscape("ForestCurtain"), {"v": [forest_curtain(biome, seed + i) for i in range(3)]})
