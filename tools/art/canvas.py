"""A small pixel canvas. The origin is the sprite's pivot, y points up, and light falls from the upper right.

Shapes are boolean masks, so they combine with `|`, `&` and `~` before they are painted.
"""
import math

import numpy as np
from PIL import Image

import palette

_ink_numbers = {}
_ramps = [[[0, 0, 0, 0]] * (2 * palette.TONES + 1)]


def _ink(colour):
    if colour not in _ink_numbers:
        _ink_numbers[colour] = len(_ramps)
        _ramps.append(palette.ramp(colour))
    return _ink_numbers[colour]


def shift(array, dx, dy):
    """The array moved right by `dx` and up by `dy`, with nothing coming in at the edges."""
    height, width = array.shape
    moved = np.zeros_like(array)
    if abs(dx) < width and abs(dy) < height:
        moved[max(dy, 0) : height + min(dy, 0), max(dx, 0) : width + min(dx, 0)] = array[
            max(-dy, 0) : height + min(-dy, 0), max(-dx, 0) : width + min(-dx, 0)
        ]
    return moved


def grow(mask):
    return mask | shift(mask, 1, 0) | shift(mask, -1, 0) | shift(mask, 0, 1) | shift(mask, 0, -1)


def shrink(mask):
    return ~grow(~mask)


def top_edge(mask, depth=1):
    return mask & ~shift(mask, 0, -depth)


def polar(origin, degrees, length):
    """The point `length` away from `origin`; 0 degrees is right and 90 is up."""
    angle = math.radians(degrees)
    return origin[0] + math.cos(angle) * length, origin[1] + math.sin(angle) * length


def plus(point, dx, dy):
    return point[0] + dx, point[1] + dy


def between(a, b, share):
    return a[0] + (b[0] - a[0]) * share, a[1] + (b[1] - a[1]) * share


def turned(point, degrees, centre=(0, 0)):
    dx, dy = point[0] - centre[0], point[1] - centre[1]
    return polar(centre, math.degrees(math.atan2(dy, dx)) + degrees, math.hypot(dx, dy))


def joint(root, tip, bone, bend):
    """The knee or elbow of two bones of one length; `bend` 1 puts it ahead of a hanging limb, -1 behind."""
    distance = max(math.dist(root, tip), 0.01)
    out = math.sqrt(max(bone * bone - distance * distance / 4, 0)) * bend / distance
    return plus(between(root, tip, 0.5), (root[1] - tip[1]) * out, (tip[0] - root[0]) * out)


def wave(phase):
    """A sine with a period of 1."""
    return math.sin(phase * math.tau)


def phases(count):
    """The phases of the frames of a loop."""
    return [frame / count for frame in range(count)]


def progress(count):
    """The shares of the frames of a movement, from 0 to 1."""
    return [frame / max(count - 1, 1) for frame in range(count)]


def curve(points, steps=6):
    """A smooth path through the points."""
    padded = np.array([points[0], *points, points[-1]], float)
    path = []
    for a, b, c, d in zip(padded, padded[1:], padded[2:], padded[3:]):
        for t in phases(steps):
            path.append(tuple(b + 0.5 * t * (c - a + t * (2 * a - 5 * b + 4 * c - d + t * (3 * (b - c) + d - a)))))
    return path + [tuple(points[-1])]


class Canvas:
    """One frame. Each pixel holds a colour and a tone, so later shapes can shade earlier ones."""

    def __init__(self, width, height, pivot=None):
        self.width, self.height = width, height
        self.pivot = pivot or (width // 2, 0)
        columns, rows = np.meshgrid(np.arange(width), np.arange(height))
        self.column, self.row = columns - self.pivot[0], rows - self.pivot[1]
        self.x, self.y = self.column + 0.5, self.row + 0.5
        self.ink = np.zeros((height, width), int)
        self.tone = np.zeros((height, width), int)
        self.opacity = np.ones((height, width))

    @classmethod
    def centred(cls, width, height):
        return cls(width, height, (width // 2, height // 2))

    def blank(self):
        return Canvas(self.width, self.height, self.pivot)

    def copy(self):
        return self.blank().stamp(self)

    # Shapes

    @property
    def everywhere(self):
        return np.ones_like(self.ink, bool)

    @property
    def nowhere(self):
        return np.zeros_like(self.ink, bool)

    @property
    def painted(self):
        return self.ink > 0

    def coloured(self, colour):
        return self.ink == _ink(colour)

    def rect(self, x, y, width, height):
        return (self.x >= x) & (self.x < x + width) & (self.y >= y) & (self.y < y + height)

    def block(self, x, y, width, height):
        """A rectangle standing on the middle of its base."""
        return self.rect(x - width / 2, y, width, height)

    def dot(self, x, y):
        return (self.column == math.floor(x)) & (self.row == math.floor(y))

    def oval(self, x, y, rx, ry=None):
        return ((self.x - x) / rx) ** 2 + ((self.y - y) / (ry or rx)) ** 2 <= 1

    def ring(self, x, y, radius, thickness=1):
        return self.oval(x, y, radius) & ~self.oval(x, y, max(radius - thickness, 0.01))

    def arch(self, x, y, width, height):
        radius = width / 2
        cap = self.oval(x, y + height - radius, radius) & (self.y >= y)
        return self.block(x, y, width, height - radius) | cap

    def limb(self, a, b, radius, end_radius=None):
        """A capsule from `a` to `b` that may taper."""
        dx, dy = b[0] - a[0], b[1] - a[1]
        along = np.clip(((self.x - a[0]) * dx + (self.y - a[1]) * dy) / (dx * dx + dy * dy + 1e-9), 0, 1)
        reach = radius if end_radius is None else radius + (end_radius - radius) * along
        return (self.x - a[0] - along * dx) ** 2 + (self.y - a[1] - along * dy) ** 2 <= reach**2

    def tube(self, points, radius, end_radius=None):
        """A tapering stroke along a path."""
        radii = np.linspace(radius, radius if end_radius is None else end_radius, len(points))
        mask = self.nowhere
        for index, (a, b) in enumerate(zip(points, points[1:])):
            mask |= self.limb(a, b, radii[index], radii[index + 1]) if radii[index] > 0.7 else self.line(a, b)
        return mask

    def line(self, *points):
        """A path one pixel wide."""
        mask = self.nowhere
        for a, b in zip(points, points[1:]):
            a, b = np.floor(a), np.floor(b)
            columns, rows = (np.rint(np.linspace(a, b, int(np.abs(b - a).max()) + 1)).astype(int) + self.pivot).T
            inside = (columns >= 0) & (columns < self.width) & (rows >= 0) & (rows < self.height)
            mask[rows[inside], columns[inside]] = True
        return mask

    def poly(self, *points):
        mask = self.nowhere
        for (ax, ay), (bx, by) in zip(points, points[1:] + points[:1]):
            if ay != by:
                mask ^= ((ay > self.y) != (by > self.y)) & (self.x < ax + (self.y - ay) * (bx - ax) / (by - ay))
        return mask

    # Painting

    def fill(self, mask, colour, tone=0):
        """Paints flat. `tone` is a number or a texture."""
        self.ink[mask] = _ink(colour)
        self.tone[mask] = np.broadcast_to(np.rint(tone), mask.shape)[mask]
        self.opacity[mask] = 1
        return mask

    def solid(self, mask, colour, tone=0, depth=1, shadow=0):
        """Paints a form with a lit and a shaded side. It casts `shadow` pixels of shade on what is behind."""
        if shadow:
            self.darken(shift(mask, -(shadow // 2), -shadow) & ~mask)
        lit = ~shift(mask, -(depth // 2), -max(depth * 2 // 3, 1))
        shaded = ~shift(mask, depth, depth) & ~lit
        return self.fill(mask, colour, tone + lit.astype(int) - shaded)

    def pillar(self, mask, colour, tone=0):
        """Paints an upright round form, such as a trunk or a turret, shaded across each of its rows."""
        before, after = np.zeros(mask.shape), np.zeros(mask.shape)
        for column in range(1, self.width):
            before[:, column] = (before[:, column - 1] + 1) * mask[:, column - 1]
            after[:, -column - 1] = (after[:, -column] + 1) * mask[:, -column]
        across = (before + 0.5) / (before + after + 1)
        return self.fill(mask, colour, tone + (across > 0.68).astype(int) - (across < 0.34))

    def darken(self, mask, steps=1):
        self.tone[mask] -= steps

    def lighten(self, mask, steps=1):
        self.tone[mask] += steps

    def erase(self, mask):
        self.ink[mask] = 0

    def recolour(self, old, new):
        self.ink[self.coloured(old)] = _ink(new)
        return self

    def fade(self, opacity):
        self.opacity = self.opacity * opacity
        return self

    def grid(self, x, y, rows, /, **letters):
        """Paints rows of letters with the bottom left at (x, y). A letter is a colour or a (colour, tone)."""
        rows = rows.split()
        legend = {**palette.LETTERS, **letters}
        for up, text in enumerate(reversed(rows)):
            for right, letter in enumerate(text):
                row, column = round(y) + up + self.pivot[1], round(x) + right + self.pivot[0]
                if letter != "." and 0 <= row < self.height and 0 <= column < self.width:
                    entry = legend[letter]
                    colour, tone = (entry, 0) if isinstance(entry, str) else entry
                    self.ink[row, column], self.tone[row, column] = _ink(colour), tone
        return self

    def stamp(self, other, x=0, y=0, flip=False, tone=0):
        """Paints another canvas with its pivot at (x, y)."""
        rows, columns = np.nonzero(other.ink)
        offsets = columns - other.pivot[0]
        to_columns = (-offsets - 1 if flip else offsets) + round(x) + self.pivot[0]
        to_rows = rows - other.pivot[1] + round(y) + self.pivot[1]
        inside = (to_columns >= 0) & (to_columns < self.width) & (to_rows >= 0) & (to_rows < self.height)
        source, target = (rows[inside], columns[inside]), (to_rows[inside], to_columns[inside])
        self.ink[target], self.tone[target] = other.ink[source], other.tone[source] + tone
        self.opacity[target] = other.opacity[source]
        return self

    def only(self, mask):
        """A copy of the part inside the mask."""
        part = self.copy()
        part.erase(~mask)
        return part

    def warped(self, from_x, from_y):
        """A copy in which each pixel comes from the given place."""
        columns, rows = np.floor(from_x).astype(int) + self.pivot[0], np.floor(from_y).astype(int) + self.pivot[1]
        inside = (columns >= 0) & (columns < self.width) & (rows >= 0) & (rows < self.height)
        source = rows.clip(0, self.height - 1), columns.clip(0, self.width - 1)
        result = self.blank()
        result.ink, result.tone, result.opacity = self.ink[source] * inside, self.tone[source], self.opacity[source]
        return result

    def rotated(self, degrees, x=0, y=0):
        cos, sin = math.cos(math.radians(degrees)), math.sin(math.radians(degrees))
        dx, dy = self.x - x, self.y - y
        return self.warped(x + dx * cos + dy * sin, y - dx * sin + dy * cos)

    def outline(self, colour=None, tone=-palette.TONES):
        """Rims the picture with a dark tone of each edge pixel, or with one colour."""
        body = self.painted
        if colour:
            self.fill(grow(body) & ~body, colour)
            return self
        inks = self.ink.copy()
        for dx, dy in ((0, 1), (1, 0), (-1, 0), (0, -1)):
            rim = shift(body, dx, dy) & ~self.painted
            self.ink[rim], self.tone[rim], self.opacity[rim] = shift(inks, dx, dy)[rim], tone, 1
        return self

    def image(self):
        pixels = np.array(_ramps, float)[self.ink, self.tone.clip(-palette.TONES, palette.TONES) + palette.TONES]
        pixels[..., 3] *= self.opacity
        return Image.fromarray(pixels[::-1].astype(np.uint8), "RGBA")
