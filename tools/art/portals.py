"""The gates of the night, grown from thorn roots, and the things that guard the cave."""
import random

import numpy as np

import textures
from canvas import Canvas, curve, phases, plus, polar, progress, wave
from effects import WITCH_FIRE, puffs, whirl
from enemies import BONE, HIDE, death
from nature import boulder
from palette import GLOAM, INK, WITCHFIRE
from sheets import save

BASALT = "57536a"
ROOT = "43384e"


def thorn_root(c, rng, points, radius, tone=0, colour=ROOT):
    path = curve(points, 4)
    mask = c.tube(path, radius, 0.7)
    for index, point in enumerate(path[2:-1:2]):
        girth = radius * (1 - (2 + index * 2) / len(path))
        mask |= c.limb(point, polar(point, rng.uniform(0, 360), girth + rng.uniform(3, 5)), 1.4, 0.5)
    c.solid(mask, colour, tone + textures.mottle(c, 2, 7, 1, 0.2), 2, shadow=2)


def root_arch(c, size, glow):
    """Two bundles of roots that lean together and cross like horns."""
    rng = random.Random(4)
    for side in (-1, 1):
        for points, radius, tone in (
            (((25, -2), (27, 18), (22, 40), (27, 58)), 4, -1),
            (((16, -2), (20, 20), (14, 43), (-2, 56), (-11, 68)), 6, 0),
            (((32, -2), (22, 6), (17, 22), (9, 44), (1, 47)), 3, 1),
        ):
            thorn_root(
                c, rng, [(side * x * size + rng.uniform(-1, 1), y * size) for x, y in points], radius * size, tone
            )
        for x, y in ((19, 14), (20, 27), (14, 42)):
            c.fill(c.oval(side * x * size, y * size, 1.2, 1.8), WITCHFIRE, glow)
        for x, radius in ((27, 5), (18, 3.5)):
            boulder(c, side * x * size, 1, radius * 1.2, radius, BASALT, x + side)
    c.grid(-4, 50 * size, "b......B bb.bB.BB .bbbBBB. .eebBee. .bbbBBB. ..bkkB.. ..b.bB..", b=BONE, B=(BONE, 1))


def cliff(c):
    skyline = (
        np.interp(c.x, (-62, -48, -40, -22, 10, 50, 130, 200, 240, 258), (0, 20, 70, 108, 128, 150, 164, 150, 90, -9))
        + textures.ridge(c, 7, 2) // 0.25 * 3
    )
    rock = (c.y < skyline) & (c.x > -62)
    c.solid(rock, BASALT, textures.crag(c, 11, 26, 2) - (c.y < 50 * textures.noise(c, 20, 30, 1)), 3)
    rng = random.Random(2)
    for x in (35, 62, 88, 112):
        thorn_root(c, rng, [(x, -2), (x + 8, 30), (x - 6, 62), (x + rng.uniform(-15, 15), rng.uniform(85, 125))], 4)


def piers(c):
    rng = random.Random(5)
    for side in (-1, 1):
        thorn_root(c, rng, [(side * 30, -2), (side * 43, 12), (side * 38, 28), (side * 45, 40)], 4, -1, HIDE)
        for x in (34, 44):
            boulder(c, side * x, 2, 7, 6, BASALT, x)


def tentacle(c, curl, phase, reach=46):
    """`curl` 1 is reared back and -1 lashed out flat."""
    path, point, angle = [], (0, -2), 78 + curl * 20
    for share in progress(12):
        path.append(point)
        angle += (curl * 9 - 3 if curl < 0 else -curl * 20 * (share - 0.35) - 4) + 9 * wave(phase - share)
        point = polar(point, angle, reach / 11)
    thorn_root(c, random.Random(1), path[::2] + path[-1:], 4.5, 0, HIDE)
    for point in path[2:10:2]:
        c.fill(c.dot(*plus(point, 1, 0)), WITCHFIRE)
    return c


LASH = ((0.8, 0), (1.2, 0.1), (1.4, 0.2), (-1.3, 0.5), (-1.1, 0.6), (0, 0.8))


def portal_strips(canvas, size, backdrop=None):
    scenery = canvas.blank()
    if backdrop:
        backdrop(scenery)
    arches = {}
    for glow in (-2, -1, 1):
        arches[glow] = canvas.blank()
        root_arch(arches[glow], size, glow)

    def frame(phase, colours, glow):
        c = scenery.copy()
        whirl(c, 0, 22 * size, 15 * size, 25 * size, phase, colours, c.arch(0, 0, 36 * size, 50 * size))
        return c.stamp(arches[glow])

    def collapse(share):
        c = scenery.copy()
        c.fill(c.arch(0, 0, 34 * size, 46 * size) & c.painted, INK)
        c.stamp(arches[-2].warped(c.x + np.sin(c.y / 5) * share * 2, c.y * (1 + share * 3)))
        for x in (-17, 14, -5, 5):
            boulder(c, x * size, 1, 7, 1 + 7 * share, BASALT, x + 20)
        return puffs(c, share, "6a6478", 30 * size, 9, count=12) if 0 < share < 1 else c

    dormant = (INK, "2c2a44", "*1f4a40", "*2a6a48")
    return {
        "closed": [frame(phase, dormant, -2 + (phase == 0.5)) for phase in phases(4)],
        "open": [frame(phase, WITCH_FIRE, 1) for phase in phases(6)],
        "attack": [tentacle(frame(phase, WITCH_FIRE, 1), curl, phase) for curl, phase in LASH],
        "crumble": [collapse(share) for share in progress(6)],
        "ruin": collapse(1),
        "passable": [frame(phase, ("*2c2050", "*503888", "*8060c0", "*c0a0f0"), -1) for phase in phases(4)],
    }


def hive(width, height, phase, gape, alive=True):
    """A breathing mound of eggs and roots with a maw at its foot."""
    c, rng = Canvas(width + 30, height + 24), random.Random(width)
    swell = 1 + 0.025 * wave(phase) if alive else 0.55
    for share in np.linspace(-0.36, 0.36, 5):
        x = share * width
        thorn_root(
            c,
            rng,
            [(x, 0), (x * 1.1, height * 0.5 * swell), (x * 0.8 + 5, height * (1.1 - abs(share)) * swell)],
            width / 20,
            -1,
        )
    mound = c.y < height * swell * 0.85 * (1 - np.abs(c.x / (width / 2)) ** 1.7) + textures.ridge(c, 6, 1) * 4 - 3
    c.solid(mound, HIDE, textures.crag(c, 8, 7, 3).clip(-1, 1) - 1, 3)
    for _ in range(width // 7):
        x, y, radius = (
            rng.uniform(-0.33, 0.33) * width,
            rng.uniform(0.1, 0.6) * height,
            rng.uniform(1.6, 2 + width / 50),
        )
        if mound[int(y + radius * 2), int(x) + c.pivot[0]]:
            c.solid(c.oval(x, y, radius + 1), GLOAM, -1)
            c.solid(c.oval(x, y, radius), WITCHFIRE if alive else BASALT, -2 + (wave(phase + x / 20) > 0))
    maw = c.arch(0, 0, width * (0.24 + gape * 0.1), height * (0.26 + gape * 0.16))
    c.fill(maw, INK, -1)
    c.fill(c.oval(0, 0, width * 0.1 * gape + 0.1, height * 0.2 * gape + 0.1), WITCHFIRE, -1)
    c.fill(maw & ~np.roll(maw, -4, 0) & (c.column % 3 == 0) & (c.y > 3), BONE)
    return c


def thorn_wall(phase, curl=None):
    c, rng = Canvas(120, 110), random.Random(8)
    for index, x in enumerate((-12, 11, -5, 5, 0)):
        sway = 2.5 * wave(phase + index * 0.3)
        thorn_root(
            c, rng, [(x, -2), (-x * 0.7, 28), (x + sway, 56), (-x + sway * 2, 80 + index * 5)], 7, index // 2 - 1, HIDE
        )
    for x, y in ((2, 24), (-4, 44), (3, 60)):
        c.fill(c.oval(x, y, 3, 2), WITCHFIRE)
        c.fill(c.rect(x, y - 2, 1, 4), INK)
    return c if curl is None else tentacle(c, curl, phase, 54)


def build():
    save("Enemies/Portal", portal_strips(Canvas(120, 84), 1))
    save("Enemies/PortalDock", portal_strips(Canvas(120, 84), 1, piers))
    save("Enemies/PortalCliff", portal_strips(Canvas(330, 180, (70, 0)), 1.3, cliff))
    save(
        "Enemies/Tentacle",
        {
            "idle": [tentacle(Canvas(110, 60), 0.6, phase) for phase in phases(6)],
            "attack": [tentacle(Canvas(110, 60), curl, phase) for curl, phase in LASH],
        },
    )
    save(
        "Enemies/GreedWall",
        {
            "idle": [thorn_wall(phase) for phase in phases(4)],
            "attack": [thorn_wall(phase, curl) for curl, phase in LASH],
            "die": death(thorn_wall(0), 22),
        },
    )
    for name, size in {"BossHill": (136, 112), "Nest": (54, 42), "CaveMouth": (84, 76)}.items():
        save(
            f"Enemies/{name}",
            {
                "idle": [hive(*size, phase, 0.2) for phase in phases(4)],
                "spawn": [hive(*size, gape / 2, gape) for gape in (0.4, 0.8, 1, 0.6)],
                "dead": hive(*size, 0, 0, alive=False),
            },
        )
