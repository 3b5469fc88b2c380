"""The parts that buildings are put together from, in the manner of each biome."""
import numpy as np

import textures
from biomes import ASH, BAMBOO, FROST, OAK
from canvas import Canvas, curve, grow, shrink, top_edge
from nature import blade, ivy
from palette import DARK_IRON, DARK_WOOD, GOLD, INK, IRON, LAMP, LINEN, OUTFIT, PALE_WOOD, SKIN, STRAW, WOOD

PITCH = {OAK: 1.0, BAMBOO: 0.8, ASH: 1.2, FROST: 1.1}


class Builder:
    """Raises one building on a canvas, back to front. Places are the middle of a part's base."""

    def __init__(self, biome, width=200, height=150):
        self.biome, self.c = biome, Canvas(width, height)

    def done(self):
        """Settles the building on the ground and returns its canvas."""
        c = self.c
        c.darken(c.painted & (c.y < 1.2 + textures.dither(c) * 2.5))
        return c.outline(tone=-3)

    # Walls

    def masonry(self, x, y, width, height, tone=0, colour=None):
        c = self.c
        mask = c.block(x, y, width, height)
        c.solid(mask, colour or self.biome.stone, textures.masonry(c, 7, 4, round(x)) + tone, shadow=2)
        return mask

    def logs(self, x, y, width, height, tone=0):
        c = self.c
        ends = c.block(x, y, width + 4, height) & (c.row % 4 > 0)
        c.fill(c.block(x, y, width, height) | ends, self.biome.timber, textures.logs(c) + tone)
        for side in (-1, 1):
            c.fill(c.block(x + side * (width / 2 - 3), y, 2, height) & (c.row % 4 > 1), PALE_WOOD, tone)

    def boards(self, x, y, width, height, tone=0):
        self.c.solid(self.c.block(x, y, width, height), self.biome.timber, textures.planks(self.c) + tone, shadow=2)

    def half_timber(self, x, y, width, height, tone=0):
        c, biome = self.c, self.biome
        wall = c.block(x, y, width, height)
        surface = textures.planks(c, 3) if biome is FROST else textures.mottle(c, 5, 3, 2, 0.14).clip(-1, 0)
        c.solid(wall, biome.plaster, surface + tone, shadow=2)
        bays = max(round(width / 12), 1)
        posts = np.linspace(x - width / 2 + 1, x + width / 2 - 1, bays + 1).round()
        frame = wall & ((c.y < y + 2) | (c.y > y + height - 2))
        for post in posts:
            frame |= c.block(post, y, 2, height)
        if biome is BAMBOO:
            frame |= c.block(x, y + height * 0.3, width, 1)
        else:
            for outer, inner in ((posts[0], posts[1]), (posts[-1], posts[-2])):
                frame |= c.limb((outer, y + height - 2), (inner, y + 1), 0.8)
        c.fill(frame, biome.timber, tone - 1 + top_edge(frame) * 1)

    def battlements(self, x, y, width, tone=0):
        c = self.c
        if self.biome is BAMBOO:
            self.roof(x, y, width + 8, 6)
            return
        merlons = c.block(x, y, width + 4, 9) & ((c.y < y + 5) | ((c.x - x + width / 2 + 2) % 7 < 4.5))
        corbels = c.block(x, y - 2, width + 2, 2) & (c.column % 4 < 2)
        c.solid(merlons | corbels, self.biome.stone, tone + textures.masonry(c, 7, 4).clip(0, 1), shadow=2)

    def turret(self, x, y, width, height, tone=0, roofed=True):
        c = self.c
        c.darken(c.block(x - 2, y, width, height))
        c.pillar(c.block(x, y, width, height), self.biome.stone, textures.masonry(c, 5, 4, 1).clip(-1, 0) + tone)
        for level in range(round(y + height) - 14, round(y) + 14, -22):
            self.window(x, level, 3, 7, lit=level % 3 > 0)
        if roofed:
            return self.spire(x, y + height, width + 6, width * 1.15, tone)
        self.battlements(x, y + height, width, tone)
        return y + height + 5

    def post(self, x, y, height, width=3, tone=0):
        self.c.pillar(self.c.block(x, y, width, height), self.biome.timber, tone)

    def beam(self, a, b, tone=0, radius=1.0):
        self.c.solid(self.c.limb(a, b, radius), self.biome.timber, tone)

    # Roofs

    def _roofing(self, thatched, colour=None):
        if thatched:
            return self.biome.thatch, textures.thatch(self.c)
        return colour or self.biome.tile, textures.ribs(self.c) if self.biome is BAMBOO else textures.shingles(self.c)

    def roof(self, x, y, width, height, thatched=False, tone=0, colour=None):
        """A hipped roof seen from its long side."""
        c, biome = self.c, self.biome
        height = round(height * PITCH[biome])
        up, across = ((c.y - y) / height).clip(0, 1), np.abs(c.x - x)
        inset = min(height * 0.55, width * 0.3) * (
            up**0.55 * 1.3 if biome is BAMBOO else up ** (1.5 if thatched else 1)
        )
        eave = y + (across / (width / 2)) ** 6 * 3 * (biome is BAMBOO) - thatched * textures.scramble(c.column, 0) * 1.8
        mask = (across < width / 2 - inset) & (c.y > eave) & (c.y < y + height)
        mask |= (biome is BAMBOO) & (across < width / 2 + 1) & (c.y > eave) & (c.y < eave + 2)
        colour, surface = self._roofing(thatched, colour)
        c.solid(mask, colour, surface + tone - (c.x - x < -width / 2 + inset * 2), shadow=3)
        ridge = width / 2 - inset.max()
        c.solid(c.block(x, y + height - 1, ridge * 2 + 2, 2), colour, tone - 1)
        for side in (-1, 1) if biome is not OAK else ():
            self._finial(x + side * ridge, y + height, side)
        return y + height

    def _finial(self, x, y, side):
        c = self.c
        if self.biome is FROST:
            c.solid(
                c.tube(
                    curve(
                        [(x - side * 2, y - 1), (x + side * 2, y + 3), (x + side * 2, y + 6), (x + side * 5, y + 6)], 2
                    ),
                    1.3,
                    0.9,
                ),
                self.biome.timber,
            )
        elif self.biome is BAMBOO:
            c.fill(c.limb((x, y), (x + side, y + 3), 1.2, 0.5), GOLD)
        else:
            c.fill(c.limb((x, y), (x, y + 6), 1, 0.5), DARK_IRON)

    def gable(self, x, y, width, height, thatched=False, colour=None):
        """A roof seen from its end, with the wall under it."""
        c, biome = self.c, self.biome
        height = round(height * PITCH[biome])
        slope = y + height * (1 - (np.abs(c.x - x) / (width / 2)) ** (0.7 if biome is BAMBOO else 1))
        inside = np.abs(c.x - x) < width / 2
        wall = (np.abs(c.x - x) < width / 2 - 3) & (c.y > y) & (c.y < slope)
        c.fill(wall, biome.plaster, textures.planks(c, 3) * (biome is FROST))
        c.fill(
            wall & (c.block(x, y, 2, height) | (c.y < y + 2) | c.block(x, y + height // 2, width, 1)), biome.timber, -1
        )
        colour, surface = self._roofing(thatched, colour)
        verge = inside & (c.y > slope - 2) & (c.y < slope + 3 + thatched * 2)
        c.darken(grow(verge), 2)
        c.solid(verge, colour, surface.clip(0, 1) * thatched - (c.x < x), shadow=2)
        for side in (-1, 1) if biome is FROST else ():
            self._finial(x, y + height + 2, side)
        return y + height + 2

    def spire(self, x, y, width, height, tone=0, colour=None):
        c = self.c
        if self.biome is BAMBOO:
            return self.roof(x, y - 1, width + 6, height * 0.6, tone=tone, colour=colour)
        height *= PITCH[self.biome]
        cone = (c.y > y - 1) & (np.abs(c.x - x) < width / 2 * (1 - (c.y - y + 1) / (height + 1)).clip(0) ** 1.25)
        colour, surface = self._roofing(False, colour)
        c.darken(c.block(x, y - 4, width, 3))
        c.pillar(cone, colour, surface.clip(-1, 0) + tone)
        return y + height - 2

    # Openings

    def window(self, x, y, width=4, height=6, lit=True):
        c = self.c
        shape = c.block if self.biome is BAMBOO else c.arch
        c.fill(shape(x, y, width + 2, height + 1), DARK_WOOD, -1)
        pane = c.fill(shape(x, y + 1, width, height - 1), LAMP if lit else INK, -1 * (c.y > y + height / 2 + 1))
        if width > 4:
            c.fill(pane & (c.block(x, y, 1, height) | (c.row == round(y + height / 2))), DARK_WOOD)
        c.solid(c.block(x, y - 1, width + 4, 1), self.biome.stone, shadow=1)

    def door(self, x, width=12, height=20, stone=False, ajar=0.0, y=0):
        c = self.c
        if stone:
            c.solid(c.arch(x, y, width + 6, height + 3), self.biome.stone, 1 - (c.row % 4 == 0), shadow=1)
        else:
            c.solid(c.arch(x, y, width + 4, height + 2), self.biome.timber, -1)
        way = c.fill(c.arch(x, y, width, height), INK)
        c.fill(way & (c.y < y + height * 0.6) & (ajar > 0), LAMP, -3)
        leaf = shrink(way) & (c.x < x + width / 2 - ajar * (width - 2))
        c.fill(leaf, WOOD, textures.planks(c, 3) - 1)
        c.fill(leaf & np.isin(c.row, (y + 4, y + height - 8)), DARK_IRON)
        c.fill(leaf & c.dot(x + width / 2 - 3, y + 8), GOLD)

    # Trimmings

    def chimney(self, x, y, height):
        self.masonry(x, y, 6, height, -1)
        self.c.solid(self.c.block(x, y + height, 8, 2), self.biome.stone)

    def pennant(self, x, y, size=11):
        c = self.c
        c.fill(c.rect(x - 0.5, y - 1, 1, size + 2), DARK_WOOD)
        along = (c.x - x) / size
        centre = y + size - 2.5 + np.sin(along * 6) * 1.1
        cloth = (along > 0.03) & (along < 1.1) & (np.abs(c.y - centre) < 2.8 - along * 1.9)
        c.fill(cloth, OUTFIT, np.cos(along * 6) * 0.8)
        c.fill(cloth & (along < 0.25), SKIN)

    def hanging(self, x, top, width=7, length=18):
        """A banner in the realm's colours."""
        c = self.c
        cloth = c.block(x, top - length, width, length) & (c.y > top - length + 3 - np.abs(c.x - x))
        c.solid(cloth, OUTFIT, shadow=2)
        c.fill(cloth & (np.abs(c.x - x) + np.abs(c.y - top + length * 0.42) * 0.7 < 2.6), SKIN)
        c.fill(c.block(x, top, width + 2, 1), GOLD)

    def awning(self, x, y, width, colour, stripe=LINEN):
        c = self.c
        along = (c.x - x) / (1 - (c.y - y).clip(0, 8) * 0.02)
        cloth = (np.abs(along) < width / 2) & (c.y < y + 8) & (c.y > y - 1 - (along % 4 > 1) * (along % 4 < 3))
        c.solid(cloth, colour, -1 * (c.y < y + 1), shadow=3)
        c.fill(cloth & (along % 8 < 4), stripe, c.tone)

    def lantern(self, x, y):
        self.c.grid(x - 1, y, ".j. jjj jlj lll jjj")

    def barrel(self, x, y=0, height=10):
        c = self.c
        staves = c.oval(x, y + height / 2, height * 0.42, height * 0.8) & c.block(x, y, height, height)
        c.pillar(staves, WOOD)
        c.fill(staves & np.isin(c.row, (y + 2, y + height - 3)), DARK_IRON, c.tone)

    def crate(self, x, y=0, size=8):
        c = self.c
        box = c.solid(c.block(x, y, size, size), PALE_WOOD, shadow=1)
        c.darken(shrink(box) & ~c.line((x - size / 2, y), (x + size / 2, y + size)))

    def woodpile(self, x, rows=3):
        for row in range(rows):
            for index in range(rows + 1 - row):
                self.c.grid(x + index * 4 + row * 2 - rows * 2 - 2, row * 3, ".vv. vWWv vWwv .vv.")

    def hay(self, x, radius=8):
        c = self.c
        c.solid(c.oval(x, 0, radius, radius * 1.35), STRAW, textures.thatch(c, 4), 2, shadow=1)

    def fence(self, left, right):
        for y in (4, 8):
            self.c.fill(self.c.rect(left, y, right - left, 1), PALE_WOOD, -1)
        for x in range(left + 1, right + 1, 7):
            self.post(x, 0, 11, 2)

    def anvil(self, x):
        self.c.grid(x - 5, 0, "IIIIIIIIII .jiiiiij.. ...jii.... ..jjiii... ..vwwwW... ..vwwwW... ..vwwwW... .vvwwwWW..")

    def overgrow(self, seed, share=0.24, height=30):
        ivy(self.c, self.c.coloured(self.biome.stone) & (self.c.y < height), self.biome.leaf, seed, share)

    def weeds(self, *places):
        for x in places:
            for lean in (-2, 0, 2):
                self.c.fill(blade(self.c, x + lean / 2, 0, 5 - abs(lean) / 2, lean), self.biome.turf, lean / 2)

    def iron_band(self, x, y, width):
        c = self.c
        band = c.solid(c.block(x, y, width, 3), DARK_IRON, 1, shadow=1)
        c.fill(band & (c.row == round(y) + 1) & (c.column % 4 == 0), IRON, 2)
