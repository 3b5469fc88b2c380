"""Draws content/Sprites/Sky: sun, moon, clouds, lightning, glows, particles and the water's ripple textures.

Most of these are white or hold shading data, because the colour states tint them as the day goes by.
"""
from pathlib import Path

import numpy as np
from PIL import Image, ImageDraw

OUT = Path(__file__).resolve().parents[2] / "content" / "Sprites" / "Sky"
BAYER = np.array([[0, 8, 2, 10], [12, 4, 14, 6], [3, 11, 1, 9], [15, 7, 13, 5]]) / 16


def grid(w, h):
    """Pixel centres, y growing upwards."""
    y, x = np.mgrid[0:h, 0:w]
    return x + 0.5, h - y - 0.5


def banded(values, steps, dither=1.0):
    h, w = values.shape
    threshold = np.tile(BAYER, (h // 4 + 1, w // 4 + 1))[:h, :w]
    return np.clip(np.floor(values * steps + 0.5 + (threshold - 0.5) * dither) / steps, 0, 1)


def picture(alpha, r=1.0, g=1.0, b=1.0):
    channels = [np.broadcast_to(c, alpha.shape) for c in (r, g, b, alpha)]
    return Image.fromarray(np.round(np.clip(np.dstack(channels), 0, 1) * 255).astype(np.uint8))


def noise(rng, w, h, wave_x, wave_y):
    """Tiling noise of about the given wavelengths, with mean 0 and deviation 1."""
    fy, fx = np.meshgrid(np.fft.fftfreq(h) * wave_y, np.fft.fftfreq(w) * wave_x, indexing="ij")
    field = np.fft.ifft2(np.fft.fft2(rng.normal(size=(h, w))) * np.exp(-(fx**2 + fy**2))).real
    return (field - field.mean()) / field.std()


def save(name, strips, pivot=None, extra=""):
    w, h = next(iter(strips.values()))[0].size
    sheet = Image.new("RGBA", (w * max(map(len, strips.values())), h * len(strips)))
    for row, frames in enumerate(strips.values()):
        for column, frame in enumerate(frames):
            sheet.paste(frame, (column * w, row * h))
    OUT.mkdir(parents=True, exist_ok=True)
    sheet.save(OUT / f"{name}.png", optimize=True)
    x, y = pivot or (w // 2, h // 2)
    counts = ", ".join(f"{strip}: {len(frames)}" for strip, frames in strips.items())
    (OUT / f"{name}.yaml").write_text(
        f"type: SpriteSheet\ncell: [{w}, {h}]\npivot: [{x}, {y}]\nstrips: {{{counts}}}\n{extra}")


def radius(size):
    x, y = grid(size, size)
    return np.hypot(x - size / 2, y - size / 2) / (size / 2)


def sun():
    r = radius(26)
    return picture(np.where(r < 0.8, 1.0, np.where(r < 0.97, 0.35, 0.0)))


def glow(size, power):
    return picture(banded(np.clip(1 - radius(size), 0, 1) ** power, 20))


def moon(rng):
    size = 26
    x, y = grid(size, size)
    u, v = x / (size / 2) - 1, y / (size / 2) - 1
    across = (u / np.sqrt(np.clip(1 - v**2, 0.02, 1)) + 1) / 2
    seas = noise(rng, size, size, 7, 7)
    shade = 1 - 0.11 * (seas > 0.3) - 0.09 * (seas > 1.0) - 0.08 * (np.hypot(u + 0.15, v - 0.15) > 0.95)
    return picture((radius(size) < 0.97) * 1.0, shade, np.clip(across, 0.01, 0.99), 0.0)


def cumulus(rng, w=160, h=56):
    """Puffs piled on a flat base, each lit on its upper left."""
    x, y = grid(w, h)
    span, tall = rng.uniform(0.24, 0.42) * w, rng.uniform(0.45, 0.8) * h
    puffs = []
    for _ in range(46):
        t = rng.uniform(-1, 1)
        room = (1 - abs(t)) ** 0.9 * tall
        puffs.append((w / 2 + t * span, 5 + rng.uniform(0, 0.72) * room, 2.5 + room * rng.uniform(0.14, 0.3)))
    alpha, light = np.zeros((h, w)), np.zeros((h, w))
    rough = noise(rng, w, h, 5, 3) * 0.05
    for cx, cy, r in sorted(puffs, key=lambda puff: -puff[1]):
        dx, dy = (x - cx) / (r * 1.45), (y - cy) / r
        inside = (np.hypot(dx, dy) + rough < 1) & (y > 4)
        alpha[inside] = 1
        light[inside] = (0.12 + 0.75 * y / tall + 0.3 * dy - 0.18 * dx)[inside]
    for _ in range(4):
        cx, cy = w / 2 + rng.uniform(-0.7, 0.7) * span, rng.uniform(3, 7)
        wisp = (np.hypot((x - cx) / (span * 0.45), (y - cy) / 1.4) < 1) & (alpha == 0)
        alpha[wisp], light[wisp] = 1, 0.2
    return picture(alpha, banded(light, 4, 0.35), 0.0, 0.0)


def stratus(rng, w=224, h=24):
    x, y = grid(w, h)
    body = 1 - np.hypot((x - w / 2) / (w / 2), (y - h / 2) / (h / 2))
    density = body * (1 + noise(rng, w, h, 70, 3.5) * 0.65) - 0.22
    return picture(banded(np.clip(density * 2.2, 0, 1), 3, 0.3) * 0.8, banded(1 - y / h, 3, 0.3), 0.0, 0.0)


def mist(rng, w=256, h=48):
    x, y = grid(w, h)
    body = np.clip(1 - np.hypot((x - w / 2) / (w / 2), (y - h / 2) / (h / 2)), 0, 1)
    return picture(banded(body * (0.8 + noise(rng, w, h, 80, 10) * 0.22), 10), 0.0, 0.0, 0.0)


def ice_floe(rng, w=48, h=6):
    x, y = grid(w, h)
    body = np.hypot((x - w / 2) / rng.uniform(8, 21), (y - 3) / 2.2) + noise(rng, w, h, 6, 2) * 0.15
    return picture((body < 1) * 1.0, (y > 2) * 1.0, 0.0, 0.0)


def bolt(rng, size, start, step, length):
    """A forking bolt with a faint halo."""
    core = Image.new("L", size)
    draw = ImageDraw.Draw(core)

    def branch(point, heading, steps, strength):
        for _ in range(steps):
            following = point + heading + rng.normal(size=2) * 3.2
            draw.line([*point, *following], fill=strength, width=2 if strength == 255 else 1)
            if strength > 120 and rng.random() < 0.2:
                branch(following, heading * 0.8 + rng.normal(size=2) * 3, rng.integers(3, 8), strength * 2 // 3)
            point = following

    branch(np.array(start, float), np.array(step, float), length, 255)
    lit = np.asarray(core) / 255
    halo = sum(np.roll(lit, (dy, dx), (0, 1)) for dy in range(-2, 3) for dx in range(-2, 3)) / 25
    return picture(np.maximum(lit, banded(halo, 6, 0)), 0.7 + lit * 0.3, 0.78 + lit * 0.22, 1.0)


def constellation():
    """A horned hunter who gains stars as his night comes nearer."""
    stars = [(28, 22), (36, 22), (32, 30), (22, 14), (42, 14), (18, 4), (46, 4), (24, 42), (40, 42), (8, 34), (56, 34)]
    lines = [(0, 1), (0, 2), (1, 2), (0, 3), (1, 4), (3, 5), (4, 6), (2, 7), (2, 8), (7, 9), (8, 10)]
    frames = []
    for count in (3, 5, 7, 9, 11):
        frame = Image.new("RGBA", (64, 48))
        draw = ImageDraw.Draw(frame)
        for a, b in lines:
            if b < count:
                draw.line([stars[a], stars[b]], fill=(170, 190, 255, 34))
        for x, y in stars[:count]:
            draw.point([(x - 1, y), (x + 1, y), (x, y - 1), (x, y + 1)], fill=(190, 205, 255, 110))
            draw.point((x, y), fill=(255, 255, 255, 255))
        frames.append(frame)
    return frames


def light_reflection(rng, w=32, h=64):
    x, y = grid(w, h)
    rows = rng.uniform(0.25, 1, (h, 1)) * (rng.random((h, 1)) > 0.3)
    width = rows * (w / 2 - 3) * (0.45 + 0.55 * np.sin(np.pi * y / h))
    inside = np.abs(x - w / 2 + rng.normal(size=(h, 1)) * 1.2) < width
    return picture(banded(inside * (y / h) ** 1.5 * (y < h - 9), 6, 0))


def light_beam(w=96, h=176):
    x, y = grid(w, h)
    across = (x - w * 0.78 + y * 0.32) / 17
    rays = np.clip(1 - np.abs(across), 0, 1) * (0.7 + 0.3 * np.sin(across * 9))
    return picture(banded(rays * np.sin(np.pi * (y / h) ** 1.4), 10))


def particle(rows):
    """An 8x8 white shape from rows of digits, 0 for clear and 9 for solid."""
    shape = np.array([[int(c) / 9 for c in row] for row in rows.split()])
    alpha = np.zeros((8, 8))
    top, left = (8 - shape.shape[0]) // 2, (8 - shape.shape[1]) // 2
    alpha[top:top + shape.shape[0], left:left + shape.shape[1]] = shape
    return picture(alpha)


PARTICLES = {
    "dot": ["9"],
    "chunk": ["99 99", "90 99", "9"],
    "sparkle": ["9", "050 595 050", "00400 00700 47974 00700 00400", "050 595 050"],
    "puff": ["99 99", "0990 9999 9999 0990", "007700 079970 799997 799997 079970 007700",
             "00055000 05577550 05777750 57777775 57777775 05777750 05577550 00055000"],
    "leaf": ["099 990", "99", "990 099", "9 9"],
    "drop": ["2 3 4 5 6 7 8 9"],
    "flake": ["9", "9", "79 97", "9", "050 595 050"],
    "star": ["9", "5", "4", "7", "3", "5", "3", "030 393 030"],
    "firefly": ["01210 13531 25952 13531 01210"],
}


def ripples(rng, wave_x, wave_y, w=256, h=128):
    r, g, b = (0.5 + noise(rng, w, h, wave_x, wave_y) * 0.16 for _ in range(3))
    return picture(np.ones((h, w)), r, g, b)


def build():
    rng = np.random.default_rng(11)
    save("Sun", {"v": [sun()]})
    save("Moon", {"v": [moon(rng)]})
    save("Glow", {"v": [glow(32, 2.0)]})
    save("Halo", {"v": [glow(224, 2.6)]})
    save("Cloud", {"v": [cumulus(rng) for _ in range(8)]}, (80, 4))
    save("Stratus", {"v": [stratus(rng) for _ in range(5)]})
    save("Mist", {"v": [mist(rng) for _ in range(3)]})
    save("IceFloe", {"v": [ice_floe(rng) for _ in range(4)]})
    save("Lightning", {"ground": [bolt(rng, (128, 200), (64, 199), (0, -7), 30) for _ in range(3)]}, (64, 0))
    save("CloudLightning", {"v": [bolt(rng, (128, 64), (6, 32), (6, 0), 19) for _ in range(3)]}, (64, 8))
    save("Constellation", {"v": constellation()})
    save("LightReflection", {"v": [light_reflection(rng) for _ in range(4)]}, (16, 64))
    save("LightBeam", {"v": [light_beam()]}, (48, 0))
    save("Particles", {name: [particle(rows) for rows in frames] for name, frames in PARTICLES.items()})
    save("RipplesSlow", {"v": [ripples(rng, 60, 5)]}, extra="repeat: true\n")
    save("RipplesFast", {"v": [ripples(rng, 22, 2.5)]}, extra="repeat: true\n")


if __name__ == "__main__":
    build()
