"""Surfaces: arrays of tones, or of numbers to cut shapes with, the size of a canvas."""
import numpy as np

_BAYER = (np.array([[0, 8, 2, 10], [12, 4, 14, 6], [3, 11, 1, 9], [15, 7, 13, 5]]) + 0.5) / 16


def scramble(column, row, seed=0):
    """A fixed random number from 0 to 1 for each pair of whole numbers."""
    value = np.asarray(column, np.int64) * 374761393 + np.asarray(row, np.int64) * 668265263 + seed * 982451653
    value = ((value ^ (value >> 13)) & 0x7FFFFFFF) * 1274126177
    return ((value ^ (value >> 16)) & 0xFFFF) / 65536


def smooth(x, y, seed=0, period=1 << 20):
    """Smooth noise from 0 to 1 with features one unit wide, repeating after `period` units of x."""
    column, row = np.floor(x).astype(int), np.floor(y).astype(int)
    u, v = x - column, y - row
    u, v = u * u * (3 - 2 * u), v * v * (3 - 2 * v)

    def along(at):
        return scramble(column % period, at, seed) * (1 - u) + scramble((column + 1) % period, at, seed) * u

    return along(row) * (1 - v) + along(row + 1) * v


def noise(c, width, height=None, seed=0):
    """Smooth noise that tiles sideways."""
    period = max(round(c.width / width), 1)
    return smooth(c.x * period / c.width, c.y / (height or width), seed, period)


def ridge(c, width, seed=0):
    """Noise that depends on x alone: the height of a skyline."""
    return noise(c, width, 1e9, seed)


def speckle(c, seed=0):
    return scramble(c.column, c.row, seed)


def dither(c):
    return _BAYER[c.row % 4, c.column % 4]


def mottle(c, width, height=None, seed=0, share=0.28):
    """Light and dark patches."""
    value = noise(c, width, height, seed)
    return (value > 1 - share).astype(int) - (value < share)


class Cells:
    """The canvas broken into irregular cells, such as leaves or rock faces. It tiles sideways."""

    def __init__(self, c, width, height, seed=0):
        period = max(round(c.width / width), 1)
        width = c.width / period
        u, v = c.x / width, c.y / height
        nearest = np.full(u.shape, np.inf)
        self.x, self.y, self.random = np.zeros(u.shape), np.zeros(u.shape), np.zeros(u.shape)
        for du in (-1, 0, 1):
            for dv in (-1, 0, 1):
                column, row = np.floor(u) + du, np.floor(v) + dv
                site_u = column + scramble(column % period, row, seed)
                site_v = row + scramble(column % period, row, seed + 1)
                distance = (site_u - u) ** 2 + (site_v - v) ** 2
                closer = distance < nearest
                nearest[closer] = distance[closer]
                self.x[closer], self.y[closer] = site_u[closer] * width, site_v[closer] * height
                self.random[closer] = scramble(column % period, row, seed + 2)[closer]

    def differs(self, dx, dy):
        """Where the pixel at that offset lies in another cell."""
        return np.roll(self.random, (-dy, -dx), (0, 1)) != self.random


def crag(c, width=9, height=7, seed=0):
    """Broken rock: faces with lit upper edges and cracks below."""
    cells = Cells(c, width, height, seed)
    face = (cells.random > 0.75).astype(int) - (cells.random < 0.3)
    return np.where(cells.differs(0, -1) | cells.differs(-1, 0), face.clip(-1, 0) - 1, face + cells.differs(0, 1))


def masonry(c, width=7, height=4, seed=0):
    """Courses of blocks."""
    course = c.row // height
    along = c.column + course * (width // 2) + (scramble(0, course, seed) * 3).astype(int)
    variety = scramble(along // width, course, seed)
    face = (variety > 0.8).astype(int) - (variety < 0.16)
    mortar = (c.row % height == 0) | (along % width == 0)
    return np.where(mortar, -1, face)


def planks(c, width=4, upright=True, seed=0):
    across, along = (c.column, c.row) if upright else (c.row, c.column)
    board = across // width
    face = (scramble(board, 0, seed) > 0.7).astype(int)
    grain = scramble(across, (along + board * 3) // 4, seed) < 0.1
    return np.where(across % width == 0, -1, face - grain)


def logs(c, width=4, upright=False, seed=0):
    across, along = (c.column, c.row) if upright else (c.row, c.column)
    profile = np.array([-2] + [0] * (width - 2) + [1])
    return profile[across % width] - (scramble(across, along // 3, seed) < 0.12) * (across % width > 0)


def thatch(c, course=6, seed=0):
    ragged = c.row + (scramble(c.column, 0, seed) * 2.4).astype(int)
    straw = scramble(c.column, ragged // course, seed)
    return np.where(ragged % course == course - 1, -1, (straw > 0.66).astype(int) - (straw < 0.14))


def shingles(c, width=4, height=3, seed=0):
    course = c.row // height
    along = c.column + course * (width // 2)
    face = (scramble(along // width, course, seed) > 0.72).astype(int)
    return np.where((c.row % height == height - 1) | ((along % width == 0) & (c.row % height == 0)), -1, face)


def ribs(c, width=3):
    """Rows of round tiles running down a roof."""
    return np.array([-1, 0, 1, 0][:width])[c.column % width] - (c.row % 5 == 0) * (c.column % width == 2)


def fur(c, seed=0):
    return -(scramble(c.column, (c.row + c.column * 2) // 2, seed) < 0.2).astype(int)
