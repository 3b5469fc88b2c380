"""The nine rulers in the saddle, on foot and as portraits, and what they wear on their heads."""
from dataclasses import replace

import numpy as np

import figure
import textures
from beast import Stance
from canvas import Canvas, phases, plus, turned, wave
from citizens import BEARD, FACE, GINGER, GREY_HAIR
from figure import Look, Pose
from palette import BLUE, DARK_IRON, FLESH, GOLD, ICE, INK, IRON, LAMP, LINEN, OUTFIT, PLUM, RED, SKIN, WHITE
from sheets import save
from steeds import STANCES, seat

LONG_HAIR = "..hHHH.. .hhhhHH. nhhhsSh. nhhsskS. nhhsssSS nhnzss.."
ROYAL = Look("", cape=OUTFIT, mantle=WHITE, belt=GOLD, legs="4a4258", boots="3a2c2c", hem=2)
RULERS = {
    "King": replace(
        ROYAL, head="..hHHH.. .hhhhHH. .hhsskS. .nhsssSS .nhhhhH. ..nhhh..", hair="6e4428", girth=3.3, tunic="3c5488"
    ),
    "Queen": replace(ROYAL, head=LONG_HAIR, hair="3a2830", girth=2.6, hem=6, sleeves=LINEN),
    "Prince": replace(
        ROYAL, head="..hHHH.. .hhhhHH. .hhhsSh." + FACE, hair="d2a24a", mantle=GOLD, tunic=IRON, girth=2.7
    ),
    "Princess": replace(ROYAL, head=LONG_HAIR, hair=GINGER, mantle=None, tunic=WHITE, girth=2.5, hem=6),
    "Hooded": replace(
        ROYAL, head="..qaaA.. .qaaaaA. qqaakkkA qqakklk. qqaakkk. .qqaaz..", mantle=OUTFIT, tunic="4a4258"
    ),
    "Kageru": replace(
        ROYAL, head="h.hHHH.. hrhhhHH. hhhssSS. hhzsskS. .jrrrrRR ..jrrr..", hair="26222e", tunic=DARK_IRON, mantle=RED
    ),
    "Osric": replace(ROYAL, head="..sSSS.. .hzssSS." + BEARD, hair=GREY_HAIR, tunic=BLUE, mantle=GOLD, hem=6),
    "Varkon": replace(
        ROYAL, head="..hhHH.. .hhhhhH. rhhoooh. rhOooro. rrOooooo rrrOOo..", hair="26222e", tunic="3a2c44", mantle=RED
    ),
    "Ysolde": replace(ROYAL, head=LONG_HAIR, hair="dfe8f4", tunic=ICE, girth=2.5, hem=6),
}
HEADWEAR = {"Crown": "l.l.l g.g.G ygrgG", "CrownCursed": "e.e.e j.j.i jjeii", "SantaHat": "orR... ..rrR. .rrrrR OOoooo"}
SPECIAL = [
    (Stance(phase=phase), hand) for phase, hand in zip(phases(6), ((5, -2), (6, 2), (5, 6), (5, 7), (5, 6), (6, 0)))
]


def _rider_canvas():
    return Canvas(56, 48, (28, 14))


def _spine(stance):
    """The rider's hip and shoulder, which follow the saddle and lean into a gallop."""
    hip = plus(np.round(seat(stance)), -0.5, 1.5)
    lean = stance.wind * 2 * (stance.rear == 0) - stance.rear / 30
    return hip, plus(hip, round(lean), 7)


def rider(look, stance, hand=(5.5, -4)):
    c = _rider_canvas()
    hip, shoulder = _spine(stance)
    wind, phase = stance.wind, stance.phase
    hem = [
        plus(hip, -11 - wind * 5, -2 + wind * (7 + 2 * wave(phase))),
        plus(hip, -8 - wind * 3, -5 + wind * (5 + 2 * wave(phase - 0.25))),
        plus(hip, -3, -3 + wind * 3),
    ]
    crest = plus(shoulder, -6 - wind * 2, -3 + wind * (2.5 + wave(phase + 0.3)))
    cape = c.poly(plus(shoulder, 0, 1.5), plus(shoulder, -3, 1), crest, *hem, hip)
    c.solid(cape, look.cape, -1 * c.line(plus(shoulder, -3, -2), hem[1]))
    c.fill(cape & c.tube(hem, 1.1), look.mantle or GOLD)
    if look.head is LONG_HAIR:
        c.solid(
            c.tube(
                [
                    plus(shoulder, -2, 4),
                    plus(shoulder, -4 - wind * 2, 1 + wind * 3),
                    plus(shoulder, -5 - wind * 5, -3 + wind * (6 + wave(phase))),
                ],
                2,
                0.9,
            ),
            look.hair,
        )
    knee, ankle = (plus(hip, *turned(offset, stance.rear)) for offset in ((4, -3), (2.5, -8)))
    c.solid(c.limb(hip, knee, 2, 1.5), look.legs)
    c.solid(c.limb(knee, ankle, 1.4, 1.1) | c.limb(ankle, plus(ankle, 2, -0.3), 1), look.boots)
    if look.hem > 4:
        c.solid(
            c.poly(plus(hip, -3, 1), plus(hip, 3, 1), plus(knee, 2, 0), plus(ankle, 1, 2), plus(hip, -4, -5)),
            look.tunic,
        )
    _seated_torso(c, look, hip, shoulder)
    figure.paint_mantle(c, look, shoulder)
    figure.paint_head(c, look, plus(shoulder, 0.9, 1))
    figure.paint_arm(c, look, plus(shoulder, -0.5, -1), plus(shoulder, *hand), 0)
    c.outline()
    if hand[1] > 4:
        c.fill(c.oval(*plus(shoulder, hand[0] + 1, hand[1] + 3), hand[1] - 4.5), LAMP, 2)
    return c


def _seated_torso(c, look, hip, shoulder):
    body = c.pillar(c.limb(plus(hip, 0, 1), plus(shoulder, 0, -1.2), look.girth), look.tunic)
    c.fill(body & (c.row == int(hip[1]) + 1), look.belt)


HEAD_HEIGHT = 20  # where a figure wears its headwear, in pixels above its feet


def headwear(name, stance):
    """What a rider wears on the head, in frames that follow the head, pinned where the figure holds it."""
    shoulder = _spine(stance)[1]
    c = Canvas(56, 48, (28, 14 + HEAD_HEIGHT))
    return c.grid(
        round(shoulder[0] - 3.5) + 2 - (name == "SantaHat"),
        round(shoulder[1] + 1) + 5 - HEAD_HEIGHT,
        HEADWEAR[name],
    )


def in_own_colours(c, outfit=RED):
    return c.recolour(OUTFIT, outfit).recolour(SKIN, FLESH)


OUTFITS = dict(zip(RULERS, (RED, PLUM, BLUE, "3f8a6a", "4c5a48", "8c2c2c", "34487c", "6c1c30", "4c84b8")))


def standing(name):
    c = figure.draw(replace(RULERS[name], hem=RULERS[name].hem + 2), Pose(wind=0.2))
    return in_own_colours(c.grid(-2, 22, HEADWEAR["Crown"]), OUTFITS[name])


def portrait(name):
    c, look, outfit = Canvas.centred(40, 40), RULERS[name], OUTFITS[name]
    skin = "d8d4dc" if name == "Varkon" else FLESH
    hair = outfit if name == "Hooded" else look.hair
    strands = textures.mottle(c, 1.4, 8, 2, 0.2)
    if look.head is LONG_HAIR or name == "Hooded":
        c.solid(c.oval(0, -3, 11.5, 16), hair, strands - 1, 2)
    if name == "Varkon":
        c.solid(c.poly((-15, 4), (0, -10), (15, 4), (9, -14), (-9, -14)), RED, -1)
    c.solid(c.oval(0, -22, 18, 12), outfit, depth=3)
    c.fill(c.block(0, -13, 7, 7), skin, -1)
    c.solid(
        c.oval(0, -12, 14, 5) & ~c.oval(0, -8, 5, 6),
        outfit if look.mantle in (None, OUTFIT) else look.mantle,
        textures.fur(c),
    )
    c.solid(c.oval(0, 4, 9.5, 9), hair, strands, 2)
    face = c.solid(c.oval(0.5, 0, 7, 9) & (c.y < 7.5 - np.abs(c.x - 2) * 0.55), skin, depth=2)
    c.grid(
        -4,
        -6,
        "nnn...nnn ......... oko...oko ......... .....z... ....zz... ......... ...zrrz.. .........",
        n=(look.hair, -1),
        z=(skin, -1),
        k=RED if name == "Varkon" else INK,
        r=(RED, 0),
    )
    if name in ("King", "Osric"):
        c.solid(c.oval(0.5, -6, 7.5, 7) & (c.y < -3 + np.abs(c.x) * 0.3) & ~c.rect(-1, -6, 4, 1), hair, strands)
    if name == "Kageru":
        c.solid(face & (c.y < -2), RED, -1 * (c.column % 3 == 0))
    if name == "Hooded":
        c.fill(face, INK)
        c.grid(-3, 0, "ll...ll")
    c.grid(-7, 9, "G......G......G g..G..ggG..G..G gg.gg.ggG.gG.GG yggggggggggggGG ygggrgggrgggrgG yyyyyyyyygggggg")
    return c.outline()


def bats(phase):
    c = Canvas(56, 48)
    for index in range(11):
        x = textures.scramble(index, 0) * 34 - 20 + 3 * wave(phase + index * 0.3)
        y = textures.scramble(index, 1) * 26 + 10 + 2 * wave(phase + index * 0.45)
        rows = ("c.....c cc.c.cc .ccrcc. ...c...", "...c... .ccrcc. cc.c.cc c.....c")[(index + round(phase * 6)) % 2]
        c.grid(x, y, rows, c="3a2c44", r="*f04838")
    return c


def build():
    for name, look in RULERS.items():
        strips = {strip: [rider(look, stance) for stance in stances] for strip, stances in STANCES.items()}
        save(
            f"Rulers/{name}", {**strips, "special": [rider(look, stance, hand) for stance, hand in SPECIAL]}, trim=True
        )
    for name in HEADWEAR:
        strips = {**STANCES, "special": [stance for stance, _ in SPECIAL]}
        save(
            f"Rulers/{name}",
            {strip: [headwear(name, stance) for stance in stances] for strip, stances in strips.items()},
            trim=True,
        )
    save("Rulers/Standing", {name: standing(name) for name in RULERS})
    save("Rulers/Portraits", {name: portrait(name) for name in RULERS})
    save("Rulers/Bats", {"fly": [bats(phase) for phase in phases(6)]})
