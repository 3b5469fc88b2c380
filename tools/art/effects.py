"""Fire, smoke, splashes and magic."""
import math
import random

import numpy as np

import textures
from canvas import Canvas, phases, polar, progress, wave
from palette import GLOAM, GREEN, ICE, INK, LAMP, SPIRIT, WHITE, WITCHFIRE
from sheets import save

FIRE = ("*c8401e", "*f2802a", "*ffc84e", "*fff3b8")
OIL_FIRE = ("*8c2418", "*e0521e", "*ffa030", "*ffe08a")
GHOST_FIRE = ("*2a68b0", "*48a8e0", "*8fe3f0", "*e8ffff")
WITCH_FIRE = ("*1f5a40", "*3f9a48", "*9be858", "*e6ffb0")
RAINBOW = ("*a058d8", "*4898e8", "*70e090", "*fff0a0")
SMOKE = "a9a6a8"


def rising_noise(c, phase, scale, seed):
    """Noise that moves upward and is back where it began after one phase."""
    return textures.smooth(c.y / (scale * 1.7) - phase * 4 + 400, c.x / scale + 50, seed, period=4)


def flame(c, x, y, radius, height, phase, colours=FIRE, seed=0):
    up = (c.y - y) / height
    sway = np.sin((up * 1.2 - phase) * math.tau) * radius * 0.3 * up
    girth = radius * np.clip(0.7 + up * 2.2, 0, 1) * np.clip(1.12 - up, 0.01, 1) ** 0.7
    heat = 1 - np.abs(c.x - x - sway) / np.maximum(girth, 0.01) * 0.75 - up * 0.55
    heat += (rising_noise(c, phase, max(radius * 0.45, 1.5), seed) - 0.5) * (0.25 + up)
    for colour, level in zip(colours, (0.08, 0.24, 0.46, 0.7)):
        c.fill((heat > level) & (up >= 0) & (up < 1.15), colour)
    if radius > 3:
        c.fill(c.dot(x + wave(phase + seed * 0.3) * radius * 0.5, y + height * (0.8 + phase * 0.5)), colours[2])
    return c


def fire_patch(colours, phase):
    c = Canvas(44, 30)
    for index, (x, height) in enumerate(((-12, 10), (11, 12), (-5, 17), (4, 20))):
        flame(c, x, 0, 5, height, (phase + index * 0.375) % 1, colours, index)
    return c


def puffs(c, share, colour, reach, size, y=4, count=7, seed=1):
    """Billows that swell, drift apart and thin away."""
    rng = random.Random(seed)
    for _ in range(count):
        centre = polar((0, y), rng.uniform(0, 180), reach * share**0.6 * rng.uniform(0.4, 1))
        radius = size * rng.uniform(0.6, 1) * (0.5 + share) * (1.12 - share**2)
        c.solid(c.oval(*centre, radius), colour, depth=2)
    return c


def spray(c, share, colour, reach, height, count=12, seed=2):
    """Drops thrown up that fall back."""
    rng = random.Random(seed)
    time = 0.12 + share * 0.82
    for _ in range(count):
        x, y = rng.uniform(-reach, reach) * time, rng.uniform(0.4, 1) * height * 4 * time * (1 - time)
        c.fill(c.oval(x, y, rng.uniform(0.7, 1.7) * (1.2 - share * 0.6)), colour, rng.choice((0, 1, 2)))
    return c


def splash(share):
    c = spray(Canvas(32, 24), share, ICE, 10, 15)
    c.fill(c.oval(0, 0, 3 + share * 10, 2) & ~c.oval(0, 0, 0.1 + share * 9, 1.9), WHITE)
    c.fill(c.poly((-2, 0), (2, 0), (0, 13 * wave(share / 2) + 0.1)), ICE, 2)
    return c


def twinkle(c, x, y, size, colour):
    c.fill(c.line((x - size, y), (x + size, y)) | c.line((x, y - size), (x, y + size)), colour)
    c.fill(c.dot(x, y), colour, 4)


def sparkle(share):
    c = Canvas(28, 28)
    for index in range(5):
        size = wave(np.clip(share * 1.3 - index * 0.09 + 0.1, 0, 1) / 2) * 2.6
        if size > 0.3:
            twinkle(c, (index * 7) % 17 - 8, 4 + index * 3 + share * 5, round(size), LAMP)
    return c


def hit(share):
    c = Canvas(24, 24)
    for angle in range(20, 380, 60):
        c.fill(
            c.line(polar((0, 10), angle, 1 + share * 8), polar((0, 10), angle, 4 + share * 5.5)), LAMP, 3 - share * 4
        )
    return c


def slash(share):
    c = Canvas(36, 28)
    arc = c.oval(0, 13, 14, 12) & ~c.oval(-4 + share * 3, 13, 14, 12)
    c.fill(arc & (c.y > 17 - share * 30) & (c.y < 34 - share * 24), "*e8f0ff")
    return c


def breath(share):
    return Canvas(32, 20).stamp(puffs(Canvas(20, 20), share, WHITE, 4, 2, count=4), share * 6, share * 2).fade(0.6)


def leaves(share):
    return spray(Canvas(40, 28), share, GREEN, 16, 20, 16)


def explosion(share):
    c = puffs(Canvas(96, 80), share, "56505a", 42, 15, 10, 14)
    for index, colour in enumerate(FIRE):
        heat = share * (1.2 + index * 0.3)
        if heat < 1:
            puffs(c, heat, colour, 30 - index * 6, 14 - index * 2.5, 10, 10, index)
    return spray(c, share, LAMP, 44, 60, 14)


def transform(share):
    c = puffs(Canvas(72, 72), share, "7c62a8", 22, 12, 18, 12)
    for index in range(8):
        twinkle(c, *polar((0, 24), index * 45 + share * 160, 8 + share * 18), round(2.4 - share * 2), WITCHFIRE)
    return c


def shockwave(share):
    c = Canvas(96, 40)
    radius = 8 + share * 38
    c.fill(c.oval(0, 0, radius, radius * 0.55) & ~c.oval(0, 0, radius - 5 + share * 4, radius * 0.55 - 1), SPIRIT, 2)
    return c.fade(1 - share * 0.7)


def sunbeam(share):
    c = Canvas(64, 150)
    width = 3 + 13 * wave(share * 0.46 + 0.02)
    c.fill(np.abs(c.x) < width, LAMP, 1 + 2 * (textures.ridge(c, 2, 1) > 0.5))
    return c.fade(np.round(np.clip((1 - np.abs(c.x) / width) * (1 - c.y / 150), 0, 1) * 5) / 6.5)


RALLY = "*fff3b8"  # the white heart of a rallying light


def inspire(share):
    """The light that a rallying steed sheds: a ring that runs out over the ground from under its hooves, a burst of
    rays behind the rider, and motes that rise from the ring. The back half is drawn behind the steed and the front
    half before it, so the ring seems to go round. Glow never fades, since a faded pixel would not shine at night:
    it thins out instead."""
    back, front = Canvas(124, 96), Canvas(124, 96)
    spent = np.clip((share - 0.45) / 0.55, 0, 1)
    thinned = textures.dither(back) < spent

    # The ring lies flat, its near side just above the hooves, so that the grass before the steed hides none of it.
    radius, tilt = 10 + 50 * share**0.6, 0.15
    middle = radius * tilt + 1
    band = back.oval(0, middle, radius, radius * tilt)
    band &= ~back.oval(0, middle, radius - 3 + share * 1.5, max(radius * tilt - 1.5, 0.5)) & ~thinned
    ahead = back.y < middle
    front.fill(band & ahead, LAMP, 2 - round(share * 3))
    back.fill(band & ~ahead, LAMP, 1 - round(share * 3))

    if share < 0.15:
        back.fill(back.oval(0, 40, 8), LAMP, 1)
        back.fill(back.oval(0, 40, 5), RALLY)
    elif share < 0.5:
        rays = back.nowhere
        for angle in range(0, 360, 30):
            start = 4 + share * 24 + (angle % 60 == 0) * 2
            rays |= back.line(polar((0, 40), angle, start), polar((0, 40), angle, start + 8 - share * 12))
        back.fill(rays, RALLY if share < 0.3 else LAMP)
        back.fill(back.ring(0, 40, 9 - share * 6), LAMP)

    rng = random.Random(7)
    for _ in range(10):
        angle, speed = rng.uniform(0, 360), rng.uniform(0.6, 1)
        x, y = polar((0, 0), angle, 1)
        along = radius * rng.uniform(0.7, 0.95)
        place = (x * along, middle + y * tilt * along + share * speed * 26)
        size = round(2.6 - share * 1.8 - rng.random() * 0.6)
        if share > 0.1:
            twinkle(front if y < 0 else back, *place, max(size, 0), RALLY if size > 1 else LAMP)
    return {"front": front, "back": back}


MIST = "dfe7ea"  # breath in the air, a little cooler than the white of bone and linen


def breath_puff(share):
    """A steed blowing hard: two jets of breath from the nostrils that billow out ahead of the muzzle and a little
    below it, rise as they slow, swell and thin away. The pivot is the muzzle."""
    c = Canvas(32, 22, (3, 12))
    if share < 0.3:
        for drop, angle in ((0, -24), (1.5, -40)):
            c.fill(c.line((0, -drop), polar((0, -drop), angle, 3 + share * 20)), MIST, 1 - drop)
    rng = random.Random(5)
    reach = 4 + 17 * share**0.6
    for index in range(6):
        along = reach * rng.uniform(0.4, 1)
        x, y = polar((0, 0), rng.uniform(-38, -12), along)
        radius = (1.4 + 4.6 * share**0.8) * rng.uniform(0.65, 1)
        if share * 8 >= index:
            c.solid(c.oval(x, y + share * along * 0.4, radius, radius * 0.75), MIST, 0, 1)
    c.outline(tone=-2)
    c.erase(textures.dither(c) < np.clip((share - 0.55) / 0.45, 0, 1) * 0.8)
    return c.fade(0.9 - share * 0.3)

def whirl(c, x, y, rx, ry, phase, colours, mask=None):
    """A turning vortex with a dark eye."""
    u, v = (c.x - x) / rx, (c.y - y) / ry
    radius = np.hypot(u, v)
    arms = np.sin(np.arctan2(v, u) * 3 + radius * 8 + phase * math.tau)
    level = radius * 0.95 + arms * 0.2 + (textures.dither(c) - 0.5) * 0.08
    mask = radius < 1 if mask is None else mask
    c.fill(mask, INK, -1)
    for colour, limit in zip(colours, (0.42, 0.7, 0.93, 1.1)):
        c.fill(mask & (level > limit) & (radius < 1.25), colour)
    return c


def gate(colours):
    def frame(size, phase):
        return whirl(Canvas(36, 52), 0, 24, 14 * size**2, 23 * size, phase, colours)

    opening = [frame(size, size) for size in (0.35, 0.55, 0.75, 0.9)]
    return {"open": opening, "idle": [frame(1, phase) for phase in phases(6)], "close": opening[::-1]}


def oil():
    c = Canvas(36, 6)
    c.solid(c.oval(-4, 0, 12, 3) | c.oval(8, 0, 8, 2), INK, 1)
    c.fill(c.rect(-8, 1, 5, 1), "7a6aa0")
    return c


def build():
    bursts = {
        "Splash": splash,
        "Sparkle": sparkle,
        "Hit": hit,
        "Slash": slash,
        "Breath": breath,
        "Leaves": leaves,
        "Dust": lambda share: puffs(Canvas(32, 20), share, "b9a688", 9, 3.4, 1).fade(0.8),
        "Smoke": lambda share: puffs(Canvas(48, 40), share, SMOKE, 15, 7, 9, 10),
        "Goo": lambda share: spray(puffs(Canvas(36, 30), share, GLOAM, 9, 5, 6), share, WITCHFIRE, 14, 18, 8),
    }
    for name, draw in bursts.items():
        save(f"Effects/{name}", {"play": [draw(share) for share in progress(6)]})
    for name, draw in {
        "Explosion": explosion,
        "Transform": transform,
        "Shockwave": shockwave,
        "Sunbeam": sunbeam,
    }.items():
        save(f"Effects/{name}", {"play": [draw(share) for share in progress(8)]})
    for name, colours in {"Fire": FIRE, "OilFire": OIL_FIRE, "GhostFire": GHOST_FIRE, "Poison": WITCH_FIRE}.items():
        save(f"Effects/{name}", {"play": [fire_patch(colours, phase) for phase in phases(8)]})
    save("Effects/BreathPuff", {"play": [breath_puff(share) for share in progress(6)]})
    rallying = [inspire(share) for share in progress(8)]
    save("Effects/Inspire", {side: [frame[side] for frame in rallying] for side in ("back", "front")})
    save("Effects/Oil", oil())
    save("Effects/Rift", gate(GHOST_FIRE))
    save("Effects/HeimdalPortal", gate(RAINBOW))
