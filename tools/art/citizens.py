"""The people of the realm. A hat and a tool tell each profession apart, even as a shadow at night."""
from dataclasses import replace

import numpy as np

import figure
import gear
from biomes import ASH, BAMBOO, FROST
from canvas import Canvas, phases, plus, progress, wave
from figure import Look, Pose
from palette import (
    BLUE,
    BRONZE,
    DARK_IRON,
    FUR,
    GEM,
    GOLD,
    GREEN,
    IRON,
    LEATHER,
    LINEN,
    OUTFIT,
    PLUM,
    RED,
    SKIN,
    SPIRIT,
    STRAW,
    TRIM,
    WHITE,
    WOOD,
)
from sheets import save

GREY_HAIR = "c9c4bc"
GINGER = "b85c2c"

FACE = " .hzsskS. .nzsssSS ..zzss.."
BEARD = " .hzsskS. .nhsssSS ..nhhhH. ...nhh.."
BARE = "..hHHH.. .hhhhHH. .hhhsSh." + FACE
SHAGGY = ".h.hH.H. .hhhhHH. nhhhhsh. nhhsskS. nnhsssSS .nnhhhh. ...nh..."
BANDANA = "..cCCC.. xcccccC. xhhssSS." + FACE
STRAW_HAT = "...tTT.... ..utttT... ..rrrrr... uuttttttTT .hhzzzz..." + FACE
HOOD = "xx....... .xccCC... .xcccCC.. .xcczzcC. .xczskS.. .xczssSS. xxxczsc.."
FEATHERED = "rR....... .rR...... ..rcCC... .xcccCCC. xxxcccccC" + FACE
KETTLE_HAT = "...iII... ..jiiII.. .jjiiiI.. jjiiiiiII .hzzzzz.." + FACE
NASAL_HELM = "...iI... ..iiII.. .jiiiII. .jjjjji. .jisski. .jisssS. ..jjss.."
GREAT_HELM = ".aAA.... qaaaA... q..aa... .jiiIII. .jiiiII. .jikkkk. .jiiikI. .jiiiiI. ..jjii.."
MORION = "...aA.... ..jiII... ..jiiII.. j.jiiiI.I .jjiiiii." + FACE
MASKED = "...xcC.. ..xcccC. aaaaaaA. a.xsskS. q.xcccC. ..xxcc.."
CONICAL = "....T..... ...ttT.... .uutttTT.. uuuuttttTT .hhzzzz..." + FACE
WOLF_PELT = "..C..C... .xcccCC.. xxcckcCCk xxcczzoo. xxzsskS.. xxhsssSS. x.nhhhH.. ...nhh..."
WINGED = "o......o Oo.gG.oo .OiiIIo. .jiiiII. .gggggG." + BEARD
TOQUE = ".OoooO.. OOooooo. .OOooo.. .OOooo.. .hhssSS." + FACE
TALL_HAT = "..xcC... ..xcC... ..xcC... ..ggG... xxxcccC." + BEARD
TURBAN = "..xcCC.. .xcCccC. xcCccrC. .xxcccC." + BEARD
POINTED = "xc....... .xcC..... ..xcC.... ..xccC... xxxccccCC" + BEARD
BALD = "..sSSS.. .zsssSS. .hzsssS." + BEARD
TOPKNOT = "..hH.... ..rr.... ..hhHH.. .hhhhHH. .hhssSS." + FACE
FUR_CAP = "...aA... ..qaaA.. .OoooOo. .OOOooo." + BEARD
KABUTO = "..g...G. ..gjiG.. .jjigII. jjjjiiI. jjzsskS. j.rrrrR. ..rrrr.."
COWL = "..xcC... .xcccC.. xxccccC. xxczzzC. xxczskS. xxOOooo. .xxOOo.."


def quiver(c, shoulder):
    c.solid(c.limb(plus(shoulder, -3, -5), plus(shoulder, -5, 1), 1.4), LEATHER)
    c.grid(*plus(shoulder, -7, 2), "o.o .oo")


def bundle(c, shoulder):
    c.solid(c.oval(*plus(shoulder, -5, -2), 3.6, 4.5), LINEN, -1, 2)
    c.solid(c.limb(plus(shoulder, -8, 3), plus(shoulder, -3, 3), 1.6), RED)


def horn_pack(c, shoulder):
    c.solid(c.tube([plus(shoulder, -2, -6), plus(shoulder, -6, -3), plus(shoulder, -7, 4)], 0.8, 2.4), BRONZE, 1)


def wheel_pack(c, shoulder):
    gear.wheel(c, *plus(shoulder, -4, -1), 5)


ARCHERY = ("draw", "aim", "shoot", "swap", "block", "blockWalk")
SWORDPLAY = ("block", "blockWalk", "charge")
ANGLING = ("fish", "catch", "throw", "hide", "charge")
FRENZY = ("rage", "jump", "land", "charge")
TOWN = ("eat", "give")
COMMON = (
    "idle",
    "walk",
    "run",
    "flee",
    "stunned",
    "carried",
    "sit",
    "cheer",
    "work",
    "push",
    "carry",
    "attack",
    "ready",
    "die",
)

HERMIT = Look(BALD, hair=GREY_HAIR, hem=7, stoop=1.5, belt=STRAW, tool=gear.staff, rest=92)
ARCHER = Look(HOOD, cloth="4f7a3a", mantle="4f7a3a", pack=quiver, tool=gear.bow, rest=-8)
KNIGHT = Look(
    GREAT_HELM,
    sleeves=IRON,
    legs=IRON,
    boots=DARK_IRON,
    girth=3.4,
    hem=4,
    cape=OUTFIT,
    mantle=IRON,
    tool=gear.sword,
    shield=gear.kite_shield,
)

PEOPLE = {
    "Beggar": (Look(SHAGGY, hair="6a5a4c", tunic="7d7466", legs=SKIN, boots=SKIN, belt=None, stoop=2, girth=2.6), TOWN),
    "Peasant": (Look(BARE, sleeves=LINEN), TOWN),
    "WarriorPeasant": (Look(FUR_CAP, hair="c99a4a", mantle=FUR, tool=gear.club), TOWN),
    "Baker": (Look(TOQUE, apron=WHITE, girth=3.7, hem=5, tool=gear.peel, rest=85), TOWN),
    "StableKeeper": (Look(FEATHERED, cloth=LEATHER, apron=LEATHER, tool=gear.pitchfork, rest=88), TOWN),
    "Banker": (Look(TALL_HAT, hair=GREY_HAIR, cloth=PLUM, tunic=PLUM, mantle=WHITE, belt=GOLD, hem=7, girth=3.6), TOWN),
    "Merchant": (Look(TURBAN, cloth=WHITE, tunic="2f7f86", belt=RED, hem=6, girth=3.4, pack=bundle), TOWN),
    "GemGuard": (Look(POINTED, hair=GREY_HAIR, cloth=BLUE, tunic=BLUE, belt=GEM, hem=7), TOWN),
    "Collector": (Look(HOOD, cloth=FUR, tunic=FUR, pack=bundle), TOWN),
    "Shopkeeper": (Look(BALD, apron=LINEN, girth=3.4, hem=5), TOWN),
    "HermitHorse": (replace(HERMIT, head=STRAW_HAT, tunic=GREEN, tool=gear.pitchfork), ("ride",)),
    "HermitHorn": (replace(HERMIT, head=POINTED, cloth=RED, tunic=RED, pack=horn_pack), ("ride",)),
    "HermitBallista": (replace(HERMIT, tunic=BLUE, pack=wheel_pack), ("ride",)),
    "HermitBaker": (replace(HERMIT, head=TOQUE, tunic=STRAW, apron=WHITE, tool=gear.peel), ("ride",)),
    "HermitKnight": (replace(HERMIT, head=WINGED, tunic=PLUM, mantle=IRON), ("ride",)),
    "Worker": (
        Look(BANDANA, cloth="d9822e", apron=LEATHER, sleeves=SKIN, girth=3.1, hem=2, tool=gear.hammer, rest=62),
        ("chop", "crank", "throw", "block", "blockWalk"),
    ),
    "Farmer": (Look(STRAW_HAT, hair=GINGER, sleeves=LINEN, hem=3, tool=gear.scythe, rest=92), ("forage",)),
    "Archer": (ARCHER, ARCHERY),
    "Soldier": (replace(ARCHER, head=KETTLE_HAT, mantle=TRIM, sleeves=DARK_IRON), ARCHERY),
    "Squire": (
        Look(NASAL_HELM, sleeves=LEATHER, mantle=DARK_IRON, tool=gear.sword, shield=gear.kite_shield),
        SWORDPLAY,
    ),
    "Knight": (KNIGHT, SWORDPLAY),
    "Pikeman": (Look(MORION, apron=IRON, tool=gear.pike, rest=90), ANGLING),
    "Ninja": (
        Look(
            MASKED,
            cloth="3c4260",
            tunic="3c4260",
            legs="3c4260",
            belt=OUTFIT,
            girth=2.6,
            hem=2,
            tool=gear.katana,
            rest=-25,
        ),
        ANGLING,
    ),
    "Fisher": (Look(CONICAL, legs=SKIN, boots=WOOD, tool=gear.rod, rest=115), ANGLING),
    "Berserker": (
        Look(WOLF_PELT, hair=GINGER, cloth=FUR, tunic=SKIN, legs=OUTFIT, cape=FUR, hem=0, girth=3.5, tool=gear.axe),
        FRENZY,
    ),
    "BerserkerLeader": (
        Look(WINGED, hair=GINGER, sleeves=SKIN, cape=FUR, mantle=WHITE, girth=3.9, tool=gear.great_axe, rest=80),
        FRENZY,
    ),
}
SPECTRES = {"GhostArcher": "Soldier", "GhostLeader": "BerserkerLeader"}

# What people wear abroad.
COSTUMES = {
    BAMBOO: {
        "Peasant": dict(head=TOPKNOT, hair="2e2830", hem=5),
        "Farmer": dict(head=CONICAL, hair="2e2830"),
        "Worker": dict(cloth=WHITE, hair="2e2830"),
        "Squire": dict(head=TOPKNOT, hair="2e2830", tool=gear.katana),
        "Knight": dict(head=KABUTO, sleeves=DARK_IRON, legs=DARK_IRON, mantle=RED, tool=gear.katana),
    },
    ASH: {
        "Peasant": dict(head=COWL, cloth="6d6268", hem=5),
        "Archer": dict(head=COWL, cloth="4a4256", mantle="4a4256"),
        "Knight": dict(sleeves=DARK_IRON, legs=DARK_IRON, mantle=DARK_IRON),
    },
    FROST: {
        "Peasant": dict(head=FUR_CAP, hair="c99a4a", mantle=FUR),
        "Worker": dict(sleeves=OUTFIT, mantle=FUR),
        "Archer": dict(cloth="8a97a0", mantle=WHITE),
        "Squire": dict(tool=gear.axe, shield=gear.round_shield),
        "Knight": dict(head=WINGED, hair="c99a4a", mantle=FUR, tool=gear.axe, shield=gear.round_shield),
    },
}


def poses(look, strip):
    """A strip's poses, suited to the tool in hand."""
    if look.tool is gear.pike and strip in ("attack", "ready"):
        return figure.THRUST if strip == "attack" else figure.THRUST[:2]
    if look.tool is gear.scythe and strip == "work":
        return figure.MOW
    if look.tool is gear.bow and strip in ("attack", "ready", "block", "blockWalk", "work"):
        return [replace(pose, tool=gear.knife) for pose in figure.STRIPS[strip]]
    return figure.STRIPS[strip]


def strips(look, extras):
    return {strip: [figure.draw(look, pose) for pose in poses(look, strip)] for strip in COMMON + extras}


def spectral(frame, opacity=1.0):
    """The frame in the cold light of the dead."""
    brightness = np.array(frame.image().convert("L"))[::-1]
    tones = frame.blank()
    tones.fill(frame.painted, SPIRIT, brightness / 40 - 3.9)
    return tones.fade(opacity)


def guide(phase, hand=(2, -5), opacity=0.85):
    """The ghost of an earlier monarch, who trails off into mist and carries a lantern."""
    look = Look(
        "G.G.G... gggGG... .hhhhHH. .hhhsSh." + BEARD,
        hair=WHITE,
        tunic=LINEN,
        mantle=WHITE,
        cape=LINEN,
        hem=8,
        legs=LINEN,
        boots=LINEN,
    )
    body = spectral(figure.draw(look, Pose(hip=(0, 11), hands=((3, -5), hand), wind=0.4 + 0.2 * wave(phase))))
    body = body.warped(body.x + ((11 - body.y).clip(0) / 4) ** 2 * (0.8 + 0.3 * wave(phase)), body.y)
    body.fade((body.y / 12).clip(0, 1))
    body.grid(hand[0] - 1, 12 + hand[1], ".y. ylG lll yyy")
    return Canvas(76, 56).stamp(body, 0, 2 + wave(phase) * 1.4).fade(opacity)


def guide_strips():
    appear = [guide(share, opacity=0.1 + share * 0.75) for share in progress(6)]
    return {
        "idle": [guide(phase) for phase in phases(6)],
        "walk": [guide(phase, (5, -3)) for phase in phases(6)],
        "point": [guide(phase, (8, 0)) for phase in phases(4)],
        "beckon": [guide(phase, (6 + wave(phase) * 2, 1 - wave(phase) * 2)) for phase in phases(6)],
        "appear": appear,
        "vanish": appear[::-1],
    }


def build():
    for name, (look, extras) in PEOPLE.items():
        save(f"Citizens/{name}", strips(look, extras))
    for name, living in SPECTRES.items():
        extras = ARCHERY if name == "GhostArcher" else SWORDPLAY
        save(
            f"Citizens/{name}",
            {
                strip: [spectral(frame) for frame in frames]
                for strip, frames in strips(PEOPLE[living][0], extras).items()
            },
        )
    for biome, costumes in COSTUMES.items():
        for name, changes in costumes.items():
            look, extras = PEOPLE[name]
            save(biome.variant(f"Citizens/{name}"), strips(replace(look, **changes), extras))
    save("Citizens/Ghost", guide_strips())
