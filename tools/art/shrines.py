"""Statues, shrines and the standing stones of the gods' puzzles."""
from dataclasses import replace

import numpy as np

import figure
import textures
from architecture import Builder
from biomes import OAK
from canvas import Canvas, phases, polar, progress, shrink, top_edge, wave
from citizens import HERMIT, PEOPLE, POINTED
from effects import GHOST_FIRE, WITCH_FIRE, flame, twinkle, whirl
from figure import Pose
from fortifications import battered
from nature import boulder, ivy
from palette import DARK_IRON, DARK_STONE, GEM, GOLD, ICE, INK, IRON, LAMP, MOSS, PALE_STONE, SPIRIT, STONE, WITCHFIRE
from sheets import save

RUNES = (
    "c...c .c.c. ..c.. ..c.. ..c.. ..c.. ..c..",
    "cc... c.c.. c..c. c.c.. cc... c.c.. c..c.",
    "..c.. .ccc. c.c.c ..c.. ..c.. ..c.. ..c..",
    "..c.. .c.c. c...c .c.c. ..c.. .c.c. c...c",
    "c.... c..c. c.cc. cc.c. c..c. ...c. ...c.",
    "c...c cc.cc c.c.c cc.cc c...c c...c c...c",
)


def doubled(small):
    """Twice the size, with the stair-steps of slanted edges smoothed."""
    c = Canvas(small.width * 2, small.height * 2)
    for x in (0, 1):
        for y in (0, 1):
            beside = np.roll(small.ink, 1 - 2 * x, 1)
            corner = (beside == np.roll(small.ink, 1 - 2 * y, 0)) & (beside != np.roll(small.ink, 2 * x - 1, 1))
            c.ink[y::2, x::2] = np.where(corner, beside, small.ink)
            c.tone[y::2, x::2] = np.where(corner, np.roll(small.tone, 1 - 2 * x, 1), small.tone)
    return c


def carved(look, pose):
    """A figure in stone, twice life size."""
    model = doubled(figure.draw(look, pose))
    brightness = np.array(model.image().convert("L"))[::-1]
    c = model.blank()
    body = shrink(model.painted)
    seams = (np.roll(model.ink, -1, 0) != model.ink) | (np.roll(model.ink, -1, 1) != model.ink)
    c.pillar(body, PALE_STONE, ((brightness - 150) / 90).clip(-1, 0.4) - (seams & shrink(shrink(body))))
    c.darken(body & model.coloured(INK), 2)
    return c


def plinth(c, width, height, colour=STONE):
    c.solid(c.block(0, 0, width, height), colour, textures.masonry(c, 9, 5).clip(-1, 0), 2)
    c.solid(c.block(0, 0, width + 6, 3), colour)
    c.solid(c.block(0, height - 2, width + 4, 3), colour, shadow=2)


def statue(look, pose):
    c = Canvas(90, 100).stamp(carved(look, pose), -1, 14)
    plinth(c, 24, 14)
    c.outline(tone=-3)
    locked = c.copy()
    locked.darken(locked.painted)
    ivy(locked, c.painted & (c.y < 34), MOSS, 2, 0.3)
    c.grid(-2, 4, ".cc. cCCc cCCc .cc.", c=(GEM, -1), C=GEM)

    def active(phase):
        lit = c.copy()
        lit.fill(top_edge(shrink(c.painted)) & (c.y > 16), LAMP)
        lit.grid(-2, 4, ".ll. llll llll .ll.")
        for index in range(4):
            twinkle(lit, (-17, 15, -11, 19)[index], 18 + (phase + index * 0.3) % 1 * 44, index % 2, LAMP)
        return lit

    return {
        "locked": locked,
        "idle": c,
        "active": [active(phase) for phase in phases(4)],
        "broken": battered(c, OAK, 0.75, 2),
    }


def hourglass(days):
    c = Canvas.centred(16, 24)
    glass = (np.abs(c.x) < 1 + np.sqrt(np.abs(c.y)) * 1.6) & (np.abs(c.y) < 9)
    c.fill(glass, ICE, -2)
    c.fill(shrink(glass) & (((c.y > 0) & (c.y < days)) | (c.y < -days * 0.8)), LAMP)
    c.solid(
        c.block(0, 9, 14, 2) | c.block(0, -11, 14, 2) | c.block(-6.5, -9, 1, 18) | c.block(6.5, -9, 1, 18), GOLD, -1
    )
    return c


def shrine(roofed):
    b = Builder(OAK, 64, 72)
    c = b.c
    c.fill(c.arch(0, 8, 28, 38), DARK_STONE, textures.masonry(c) - 2)
    for side in (-1, 1):
        c.pillar(c.block(side * 16, 6, 5, 34), PALE_STONE)
        c.solid(c.block(side * 16, 38, 8, 3), PALE_STONE, shadow=1)
        b.lantern(side * 23, 28)
    if roofed:
        b.spire(0, 42, 48, 18, colour="6a4a8c")
    else:
        c.solid(c.ring(0, 40, 19, 6) & (c.y > 40), PALE_STONE, textures.masonry(c, 5, 4).clip(-1, 0))
        plinth(c, 8, 18, PALE_STONE)
    plinth(c, 36, 8)
    return b.done()


def teleporter(phase=None):
    c = Canvas(60, 62)
    if phase is not None:
        whirl(c, 0, 27, 17, 19, phase, GHOST_FIRE)
    angle = np.degrees(np.arctan2(c.y - 27, c.x))
    c.solid(c.oval(0, 27, 22, 25) & ~c.oval(0, 27, 16, 19), STONE, -1 * (angle % 30 < 3), 2)
    for turn in range(15, 360, 60):
        x, y = polar((0, 0), turn, 1)
        c.fill(c.oval(x * 19, 27 + y * 22, 1.3), DARK_STONE if phase is None else SPIRIT)
    plinth(c, 34, 6)
    return c.outline(tone=-3)


def teleport_rings():
    ring, hole = Canvas.centred(40, 40), Canvas.centred(40, 40)
    ring.fill(ring.ring(0, 0, 19) & (np.degrees(np.arctan2(ring.y, ring.x)) % 60 < 44), SPIRIT, 1)
    hole.fill(hole.oval(0, 0, 18), SPIRIT, -1)
    hole.fill(hole.oval(0, 0, 16), INK)
    return {"swirl": whirl(Canvas.centred(40, 40), 0, 0, 18, 18, 0, GHOST_FIRE), "ring": ring, "hole": hole}


def steed_shrine(kind, glow):
    """`glow` rises as the steed is called; None is a spent shrine."""
    c = Canvas(90, 70)
    if kind == "Cave":
        for x, y, rx, ry in ((0, 18, 30, 32), (-26, 6, 13, 16), (27, 5, 12, 14)):
            boulder(c, x, y, rx, ry, OAK.rock, x + 40, MOSS)
        c.tone += textures.crag(c, 11, 9).clip(-1, 0)
        c.fill(c.arch(0, 0, 28, 32), INK)
    elif kind == "Grave":
        c.solid(c.arch(0, 0, 20, 34), DARK_STONE, textures.crag(c, 12, 14).clip(-1, 0) + 1, 2)
        for x in (-22, 20):
            c.solid(c.block(x, 0, 3, 18) | c.block(x, 11, 11, 3), DARK_STONE)
        c.solid(c.oval(0, 0, 26, 5), OAK.soil, textures.mottle(c, 2))
    else:
        for x, height, width in ((-24, 22, 5), (24, 26, 5), (0, 44, 10)):
            c.pillar(
                np.abs(c.x - x) < width - c.y / 18 - (c.y / height) ** 14 * width,
                STONE,
                textures.mottle(c, 4, 7).clip(-1, 0),
            )
        ivy(c, c.painted & (c.y < 16), MOSS, 3, 0.45)
    c.outline(tone=-3)
    mark = ".cc...cc. cc.....cc cc.....cc cc.....cc .cc...cc. ..ccccc.." if kind != "Cave" else "cc...cc"
    if glow is not None or kind != "Cave":
        c.grid(
            -4,
            20,
            mark,
            c=(DARK_STONE, -1) if glow is None else (WITCHFIRE if kind == "Grave" else SPIRIT, round(glow * 4) - 1),
        )
    for index in range(round((glow or 0) * 7)):
        twinkle(c, index * 13 % 40 - 20, 8 + index * 4 + glow * 14, 1, SPIRIT)
    return c


def cage(ajar):
    b = Builder(OAK, 60, 76)
    c = b.c
    dome = c.arch(0, 8, 26, 42)
    bars = dome & ((c.column % 5 == 2) | ~shrink(dome) | (c.row == 36))
    bars &= ~(shrink(dome) & (np.abs(c.x) < 11) & (c.y < 8 + ajar * 27))
    c.fill(bars, DARK_IRON, 1 + (c.x > 3))
    c.fill(c.ring(0, 53, 3.5), IRON)
    plinth(c, 28, 8, DARK_STONE)
    return c if ajar else c.grid(-2, 20, ".ii. i..i gggG gkgG yggg")


def standing_stone(kind, glow=None, phase=0.0):
    c = Canvas(70, 70)
    colour = {"HelPillar": WITCHFIRE, "HeimdallPillar": LAMP, "LokiStones": WITCHFIRE}.get(kind, SPIRIT)
    light = (DARK_STONE, -1) if glow is None else (colour, glow + round(wave(phase) * 0.7))
    if kind == "ThorPillar":
        c.solid(c.poly((-9, 0), (9, 0), (8, 36), (2, 44), (-7, 39)), STONE, textures.crag(c, 12, 15).clip(-1, 0), 2)
        c.fill(c.block(0, 22, 11, 13), DARK_STONE, -2)
    elif kind == "PuzzleStatue":
        c.stamp(carved(replace(PEOPLE["BerserkerLeader"][0], tool=None), Pose(hands=((5, 3), (4, -3)))), 0, 12)
        plinth(c, 22, 12)
    elif kind == "LokiStones":
        for side in (-1, 1):
            c.solid(c.tube([(side * 17, 0), (side * 22, 16), (side * 19, 32), (side * 10, 42)], 5, 1), DARK_STONE, 1, 2)
        plinth(c, 30, 4, DARK_STONE)
    else:
        height = {"Pedestal": 14, "HelPillar": 26, "HeimdallPillar": 34}[kind]
        plinth(c, 10, height, DARK_STONE if kind == "HelPillar" else PALE_STONE)
    c.outline(tone=-3)
    c.grid(-3, 1 if kind == "LokiStones" else 5, "c.c.c. .c.c.c", c=light)
    if glow is not None and kind == "HelPillar":
        flame(c, 0, 27, 5, 14, phase, WITCH_FIRE)
    if kind == "HeimdallPillar":
        c.grid(-3, 36, "..cc.. .cccc. cccccc .cccc. ..cc..", c=light)
    return c


def build():
    salute = Pose(feet=((4, 0), (-3, 0)), hands=((3, -5), (7, -2)), angle=80)
    deities = {"Archer": figure.STRIPS["aim"][0], "Worker": salute, "Knight": salute, "Farmer": Pose(), "Pike": Pose()}
    for name, pose in deities.items():
        save(f"Buildings/Statue{name}", statue(PEOPLE["Pikeman" if name == "Pike" else name][0], pose))
    save("Buildings/StatueTime", statue(replace(HERMIT, head=POINTED, stoop=0), Pose()))
    save(
        "Buildings/Hourglass",
        {
            "days": [hourglass(days + 1) for days in range(8)],
            "sand": Canvas.centred(16, 24).grid(0, -7, "l l . l l . l"),
        },
    )
    save("Buildings/ShrineRuler", shrine(True))
    save("Buildings/ShrineItem", shrine(False))
    save("Buildings/Teleporter", {"idle": teleporter(), "active": [teleporter(phase) for phase in phases(6)]})
    save("Effects/TeleportRing", teleport_rings())
    for kind in ("Shrine", "Grave", "Cave"):
        save(
            f"Buildings/Steed{kind}",
            {
                "idle": steed_shrine(kind, 0),
                "open": [steed_shrine(kind, share) for share in progress(4)],
                "spent": steed_shrine(kind, None),
            },
        )
    save("Buildings/Cage", {"closed": cage(0), "open": [cage(0.25 + share * 0.75) for share in progress(4)]})
    for kind in ("ThorPillar", "HeimdallPillar", "HelPillar", "PuzzleStatue", "LokiStones", "Pedestal"):
        save(
            f"Objects/{kind}",
            {
                "idle": standing_stone(kind),
                "active": [standing_stone(kind, -1, phase) for phase in phases(4)],
                "solved": [standing_stone(kind, 1, phase) for phase in phases(4)],
            },
        )
    save("Objects/Runes", {"v": [Canvas.centred(8, 10).grid(-3, -4, rune, c=SPIRIT) for rune in RUNES]})
