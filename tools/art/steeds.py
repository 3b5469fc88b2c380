"""The monarch's mounts. All carry their rider at one height and move to one set of strips."""
from dataclasses import replace

import beast
import gear
import textures
from beast import Body, Rig, Stance
from canvas import Canvas, between, phases, plus, polar, wave
from palette import (
    DARK_IRON,
    EMBER,
    GOLD,
    INK,
    IRON,
    LEATHER,
    MOSS,
    OUTFIT,
    RED,
    SPIRIT,
    STONE,
    STRAW,
    WHITE,
    WITCHFIRE,
    WOOD,
)
from sheets import save

SEAT_HEIGHT = 22

STANCES = {
    "idle": beast.standing(6),
    "walk": beast.walking(8),
    "run": beast.galloping(8),
    "eat": beast.grazing(6),
    "rear": [
        Stance(((3, 0), (paw, 3), (0, 0), (-paw, 0)), rear=rear, jaw=rear / 40, wind=0.4, phase=rear / 60)
        for rear, paw in ((10, 0), (24, 1), (34, 3), (36, -2), (26, 2), (10, 0))
    ],
    "tired": [
        Stance(nod=-42 + 4 * wave(phase), head=-8, jaw=0.5 + 0.4 * wave(phase), phase=phase) for phase in phases(4)
    ],
    "attack": beast.lunging(6),
    "jump": beast.leaping(),
    "fly": [replace(beast.leaping()[0], wing=wave(phase), phase=phase) for phase in phases(6)],
}


def saddle(c, rig):
    at, top = rig.place, SEAT_HEIGHT - rig.body.height
    cloth = c.poly(at(-6, top), at(4.5, top), at(4.5, top - 8), at(-7, top - 8))
    c.solid(cloth, GOLD, shadow=1)
    c.fill(c.poly(at(-5, top), at(3.5, top), at(3.5, top - 7), at(-6, top - 7)), OUTFIT, -1)
    c.solid(c.tube([at(-5, top + 1.4), at(-3, top - 0.6), at(2, top - 0.6), at(4, top + 1)], 1.2), LEATHER)


@beast.fine
def bridle(c, rig):
    body, at = rig.body, rig.on_head
    bit = at(body.muzzle - 1.5, -body.muzzle_girth + 0.5)
    c.fill(c.line(at(body.muzzle - 1.5, body.muzzle_girth), bit), LEATHER, -2)
    hand = rig.place(5, SEAT_HEIGHT - body.height + 4)
    c.fill(c.line(bit, plus(between(bit, hand, 0.5), 0, -2), hand), LEATHER, -2)
    c.fill(c.dot(*bit), GOLD, 1)


def blaze(c, rig):
    c.fill(c.line(rig.on_head(2, 2.2), rig.on_head(6, 1.4)), WHITE)


def barding(c, rig):
    at = rig.place
    skirt = c.poly(at(-13, 4), at(-5, 6), at(11, 4), at(14, -1), at(13, -8), at(-14.5, -8))
    c.solid(skirt, OUTFIT, -1 * (c.column % 5 == 0))
    c.fill(skirt & c.limb(at(-15, -7.5), at(14, -7.5), 1), GOLD)
    c.solid(c.limb(rig.on_head(0, 1.8), rig.on_head(5.5, 1), 1.6, 1.1), IRON, 1)


def horn(c, rig):
    c.fill(c.limb(rig.on_head(2, 2.5), rig.on_head(3.5, 11), 1.1, 0.5), "*fff0b8")


def bare_ribs(c, rig):
    for x in (-11, -9, 7, 9, 11):
        c.fill(c.line(rig.place(x, 2), rig.place(x - 0.5, -3)), "c8c4b4")


def fins(c, rig):
    for x in (-11, -8, 8, 11):
        c.fill(c.line(rig.place(x, -3), rig.place(x - 1 - rig.stance.wind * 3, -9 - x % 3)), MOSS)


def wing(colour, far):
    def paint(c, rig):
        beat = rig.stance.wing
        root = rig.place(7 + far * 3, 2)
        if beat is None and far:
            return
        for feather in range(6):
            angle = 188 + feather * 5 if beat is None else 165 - beat * 62 + feather * 11
            length = (21 if beat is None else 27) - feather * 2
            c.solid(c.limb(root, polar(root, angle, length), 2.8, 1.1), colour, -far - feather % 2)

    return paint


def beak(c, rig):
    at, body = rig.on_head, rig.body
    c.solid(c.limb(rig.withers, rig.skull, 4.6, 3.4) | c.oval(*rig.skull, 3.8), WHITE, textures.fur(c), 2)
    c.solid(c.tube([at(3, 0), at(body.muzzle + 2, 0), at(body.muzzle + 3, -2.5)], 2.1, 0.7), GOLD)
    c.fill(c.dot(*at(1.6, 1)), INK)


def shell(c, rig):
    x, y = rig.place(-3, -3)
    dome = c.oval(x, y, 17, 11) & (c.y > y - 2)
    c.solid(dome, "2f7a70", -1 * (c.column % 6 == 0), 3)
    c.lighten(c.oval(x + 7, y + 7, 3, 1), 2)
    c.solid(c.tube([rig.on_head(3, 0), rig.on_head(9, 3), rig.on_head(10, 11)], 2.4, 0.8), "2f7a70", -1)


def runes(c, rig):
    c.solid(c.limb(rig.place(-13, 5), rig.place(-7, 6), 1.4) | c.limb(rig.place(7, 7), rig.place(12, 7), 1.4), MOSS)
    for x in (-11, 10):
        c.fill(c.line(rig.place(x, 2), rig.place(x + 2, 0), rig.place(x, -1), rig.place(x + 1, -3)), SPIRIT)


def stony(c, _):
    return textures.crag(c, 6, 5, 1).clip(-1, 1)


def scaly(c, _):
    return textures.shingles(c, 3, 2).clip(-1, 0)


TACK = (saddle, bridle)
HORSE = Body("9c6238", mane="3d2c28", hair="3d2c28", socks=WHITE, nose="5a4038", features=(blaze,) + TACK)
STAG = Body(
    "a87544",
    chest=5.1,
    rump=5,
    neck=11,
    neck_angle=64,
    neck_girth=2.2,
    skull=2.6,
    muzzle=5,
    muzzle_girth=1.3,
    head_angle=-20,
    leg=0.9,
    tail=4,
    tail_girth=1.4,
    tail_angle=150,
    hair=WHITE,
    belly="dcc8a4",
    nose=INK,
    features=(saddle, beast.antlers("e2d3b0", 1.1)),
)
REINDEER = replace(STAG, coat="86715e", mane="ddd6c6", neck_angle=45, neck_girth=2.8, leg=1.1, socks="ddd6c6")
WOLF = Body(
    "7d838f",
    mane="5a6070",
    chest=6.4,
    rump=5,
    neck=8,
    neck_angle=28,
    neck_girth=4,
    skull=3.9,
    muzzle=7,
    muzzle_girth=1.5,
    head_angle=-12,
    ear=5,
    leg=1.4,
    tail=15,
    tail_girth=3,
    tail_angle=220,
    hoof=None,
    belly="d0d0cc",
    nose=INK,
    eye="*ffd860",
    texture=beast.shaggy,
    features=(saddle,),
)
BEAR = Body(
    "6b4a34",
    height=14,
    length=8.5,
    chest=8.6,
    rump=8,
    neck=9,
    neck_angle=8,
    neck_girth=5,
    skull=4.6,
    muzzle=6,
    muzzle_girth=2.2,
    head_angle=-14,
    ear=2.6,
    leg=2.5,
    tail=0,
    hoof=None,
    nose="b8966c",
    texture=beast.shaggy,
    features=(saddle,),
)


def horse(coat, mane, **changes):
    return replace(HORSE, **{"coat": coat, "mane": mane, "hair": mane, "socks": None, "features": TACK, **changes})


def griffin(coat, feathers):
    return replace(
        WOLF,
        coat=coat,
        mane=None,
        ear=3,
        neck=10,
        neck_angle=55,
        muzzle=4,
        tail_girth=1.2,
        belly=None,
        texture=None,
        socks=GOLD,
        behind=(wing(feathers, 1),),
        features=(beak, saddle, wing(feathers, 0)),
    )


STEEDS = {
    "Horse": horse("ddd5c6", "66585a", socks="8a8080", nose="9a8884"),
    "HorseP2": HORSE,
    "HorseStamina": horse("c9a064", "f0e4c4", leg=1.4, socks="f0e4c4", chest=5.8, rump=5.7),
    "HorseBurst": horse("a44c2c", "e09a4c", features=(blaze,) + TACK),
    "HorseFast": horse("45414e", "221e28", chest=5, rump=4.8, socks=WHITE, eye="d8d0c0"),
    "Warhorse": horse("56463e", "2a2226", leg=1.35, socks=WHITE, features=(barding,) + TACK),
    "WarhorseP2": horse("d6d0c4", "8c8480", leg=1.35, features=(barding,) + TACK),
    "Unicorn": horse("ebe6ee", "d29ad8", hoof=GOLD, nose="d8b4c4", features=(saddle, horn)),
    "Spookyhorse": horse("3c4048", WITCHFIRE, eye=WITCHFIRE, features=(bare_ribs,) + TACK),
    "Hollowmane": horse("38303c", EMBER, eye=EMBER, hoof=EMBER),
    "Sleipnir": horse("9aa6b6", "e8eef4", extra_legs=True, eye=SPIRIT, length=9),
    "DayNight": horse("3a4478", "*ffd878", texture=beast.dappled, hoof=GOLD, eye=SPIRIT),
    "Kelpie": horse("3f8586", "2c5a44", eye=SPIRIT, tail=17, features=(fins, saddle)),
    "KelpieP2": horse("7fb0c8", "d8f0f4", tail=17, features=(fins, saddle)),
    "Stag": STAG,
    "StagP2": replace(STAG, coat="ddd6c8", features=(saddle, beast.antlers(GOLD, 1.1))),
    "Reindeer": replace(REINDEER, nose="*f04838"),
    "ReindeerFrost": REINDEER,
    "ReindeerFrostP2": replace(REINDEER, coat="bfb9b0"),
    "Bear": BEAR,
    "Wolf": WOLF,
    "WolfP2": replace(WOLF, coat="4a4650", mane="302c38", belly="8a8690"),
    "Griffin": griffin("c49a56", "8a5c3c"),
    "GriffinP2": griffin("7c8090", "d4d8e0"),
    "Lizard": Body(
        "5f9a48",
        height=14.5,
        length=9,
        chest=6.4,
        rump=6.4,
        neck=9,
        neck_angle=25,
        neck_girth=3.2,
        skull=3.6,
        muzzle=8,
        muzzle_girth=2,
        head_angle=-6,
        ear=0,
        leg=1.6,
        tail=25,
        tail_girth=3.4,
        tail_angle=215,
        hoof=STRAW,
        belly=STRAW,
        eye=EMBER,
        texture=scaly,
        behind=(beast.bristles(RED),),
        features=(saddle,),
    ),
    "Beetle": replace(
        BEAR,
        coat="3a3c50",
        leg=1,
        chest=5,
        rump=5,
        ear=0,
        muzzle=3,
        nose=None,
        extra_legs=True,
        eye=WITCHFIRE,
        neck=8,
        neck_angle=-8,
        texture=None,
        features=(shell, saddle),
    ),
    "Golem": replace(
        BEAR,
        coat=STONE,
        leg=3,
        ear=0,
        muzzle=3,
        muzzle_girth=3.6,
        nose=None,
        eye=SPIRIT,
        texture=stony,
        features=(runes, saddle),
    ),
    "Gullinbursti": replace(
        BEAR,
        coat="c8922e",
        leg=1.4,
        rump=7,
        muzzle=8,
        head_angle=-28,
        ear=4,
        tail=6,
        tail_girth=1,
        hoof=INK,
        nose="a06048",
        behind=(beast.bristles("*ffe078"),),
        features=(beast.tusks, saddle),
    ),
}

CART_CAT = Body(
    "8e8a90",
    height=9,
    length=4.5,
    chest=3.3,
    rump=3.3,
    neck=4,
    neck_angle=40,
    neck_girth=2.4,
    skull=3,
    muzzle=1.8,
    muzzle_girth=1.7,
    head_angle=-10,
    ear=3.2,
    leg=1,
    tail=9,
    tail_girth=1.3,
    tail_angle=110,
    hoof=WHITE,
    texture=beast.shaggy,
)


def seat(stance):
    """How far the saddle is from its place of rest."""
    return plus(Rig(HORSE, stance).place(0, SEAT_HEIGHT - HORSE.height), 0, -SEAT_HEIGHT)


def cat_cart(stance):
    c = Canvas(96, 72)
    x, y = seat(stance)
    c.fill(c.line((6, 10), (26, 11)), WOOD, 1)
    tub = c.poly((x - 12, y + 26), (x - 7, y + 21), (x + 6, y + 20), (x + 11, y + 24), (9, 8), (-10, 8))
    c.solid(tub, WOOD, textures.planks(c, 3, False), 2)
    c.solid(tub & (abs(c.y - y - 17) < 1.6), OUTFIT)
    gear.wheel(c, -1, 7, 7, stance.phase * 2 * (stance.wind > 0), DARK_IRON)
    c.outline()
    c.stamp(beast.draw(replace(CART_CAT, coat="c98a4a"), replace(stance, phase=stance.phase + 0.4)), 29, 0)
    return c.stamp(beast.draw(CART_CAT, stance), 22, 0)


def frame(name, stance):
    return cat_cart(stance) if name == "CatCart" else beast.draw(STEEDS[name], stance)


def build():
    for name in (*STEEDS, "CatCart"):
        save(
            f"Steeds/{name}", {strip: [frame(name, stance) for stance in stances] for strip, stances in STANCES.items()}
        )
