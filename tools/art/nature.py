"""Growing things and stones that many pictures share."""
import numpy as np

import textures
from canvas import curve, polar, shift, top_edge


class Foliage:
    """Paints clumps of leaves on one canvas. Each leaf takes one tone from its place on the clump."""

    def __init__(self, c, seed, leaf=(3.2, 2.4)):
        self.c = c
        self.leaves = textures.Cells(c, *leaf, seed)

    def clump(self, x, y, rx, ry, colour, tone=0, contrast=1.0):
        u, v = (self.leaves.x - x) / rx, (self.leaves.y - y) / ry
        v = np.where(v < 0, v * 1.35, v)
        mask = u * u + v * v < 0.72 + 0.5 * self.leaves.random
        light = (u * 0.55 + v * 1.25 + (self.leaves.random - 0.5) * 0.9 - 0.2) * contrast
        self.c.darken(shift(mask, -1, -2) & ~mask & self.c.coloured(colour) & (self.c.tone > tone - 2))
        return self.c.fill(mask, colour, tone + np.clip(light, -1.4, 1.4))

    def spray(self, rng, x, y, length, colour, tone=0, count=7):
        """A fan of long narrow leaves."""
        for _ in range(count):
            start = (x + rng.uniform(-4, 4), y + rng.uniform(-3, 3))
            tip = polar(start, rng.choice((-28, -152)) + rng.uniform(-38, 38), length * rng.uniform(0.6, 1))
            self.c.fill(self.c.limb(start, tip, 1.15, 0.4), colour, tone + rng.choice((-1, 0, 0, 1)))


def conifer(c, x, base, height, width, colour, tone=0, seed=0, snow=None):
    """Tiers of drooping boughs, the lowest painted first."""
    tiers = max(int(height / (3 + height / 16)), 3)
    fringe = textures.scramble(c.column, 0, seed) * min(height / 22, 4)
    for tier in range(tiers):
        foot = base + height * tier / (tiers + 0.6)
        reach = width / 2 * (1 - tier / (tiers + 0.4)) * (0.85 + 0.3 * textures.scramble(tier, 0, seed))
        across = np.abs(c.x - x) / reach
        rise = height / tiers * 1.7
        bough = (across < 1) & (c.y < foot + rise * (1 - across.clip(0, 1) ** 0.8))
        bough &= c.y > foot - fringe - across * height / 60
        c.darken(shift(bough, 0, -2) & ~bough & c.coloured(colour) & (c.tone > tone - 2))
        side = (c.x - x) / reach + (textures.scramble(c.column, c.row // 2, seed) - 0.5) * 0.7
        c.fill(bough, colour, tone + (side > 0.3).astype(int) - (side < -0.3))
        if snow:
            c.fill(top_edge(bough, 2) & (side > -0.5), snow, -1 * (side < 0.1))


def boulder(c, x, y, rx, ry, colour, seed=0, moss=None, tone=0):
    """A faceted stone."""
    corners = []
    for corner in range(8):
        spread = 0.85 + 0.3 * textures.scramble(corner, 0, seed)
        u, v = polar((0, 0), corner * 45 + 30 * textures.scramble(corner, 1, seed), spread)
        corners.append((x + u * rx, y + v * ry))
    mask = c.poly(*corners)
    u, v = (c.x - x) / rx, (c.y - y) / ry
    crown = v + u * 0.35 > 0.3
    flank = ~crown & ((u - v * 0.3 < -0.2) | (v < -0.55))
    c.darken(shift(mask, -1, -1) & ~mask)
    c.fill(mask, colour, tone + crown.astype(int) - flank - (textures.speckle(c, seed) < 0.05))
    if moss:
        c.solid(top_edge(mask, 3) & (textures.noise(c, 5, 3, seed) > 0.42), moss, tone)
    return mask


def blade(c, x, y, height, lean):
    """One curved blade of grass or reed."""
    return c.line(*curve([(x, y), (x + lean * 0.3, y + height * 0.6), (x + lean, y + height)], 3))


def fern(c, rng, x, y, size, colour, tone=0):
    for angle in np.linspace(25, 155, 6):
        middle = polar((x, y), angle + rng.uniform(-8, 8), size * 0.65)
        tip = polar(middle, 90 + (angle - 90) * 1.7, size * 0.45)
        rib = curve([(x, y), middle, tip], max(int(size / 5), 2))
        frond = c.line(*rib)
        for index, point in enumerate(rib[2:]):
            leaflet = size / 7 * (1 - index / len(rib))
            frond |= c.line(polar(point, angle + 60, leaflet), point, polar(point, angle - 60, leaflet))
        c.fill(frond, colour, tone + (angle < 90) - rng.randrange(2))


def ivy(c, mask, colour, seed=0, share=0.35):
    """Lets leaves creep over part of a shape."""
    leaves = textures.Cells(c, 2.4, 2, seed)
    cover = textures.smooth(leaves.x / 9, leaves.y / 13, seed) + (leaves.random - 0.5) * 0.25
    c.fill(mask & (cover < share), colour, np.floor(leaves.random * 3) - 1)
