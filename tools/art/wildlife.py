"""Game, pets, birds and fish."""
from dataclasses import replace

import beast
from beast import Body, Stance
from canvas import Canvas, phases, wave
from palette import BLUE, INK, LINEN, RED, WHITE, WOOD
from sheets import save

DEER = Body(
    "b07c48",
    height=13.5,
    length=5.5,
    chest=3.7,
    rump=3.8,
    neck=8.5,
    neck_angle=66,
    neck_girth=1.5,
    skull=2.1,
    muzzle=4,
    muzzle_girth=1,
    head_angle=-16,
    ear=3.8,
    leg=0.72,
    tail=3,
    tail_girth=1.2,
    tail_angle=140,
    hair=WHITE,
    belly="e2d0ae",
    nose=INK,
    texture=beast.dappled,
)
BOAR = Body(
    "5a4640",
    height=11,
    length=6.5,
    chest=7.6,
    rump=6,
    neck=5,
    neck_angle=-12,
    neck_girth=5,
    skull=4.8,
    muzzle=7,
    muzzle_girth=2,
    head_angle=-22,
    ear=4,
    leg=1.3,
    tail=5,
    tail_girth=0.9,
    nose="b08070",
    eye="*f06038",
    texture=beast.shaggy,
    behind=(beast.bristles("352a2e"),),
    features=(beast.tusks,),
)
DOG = Body(
    "c08a4c",
    height=6.5,
    length=3.2,
    chest=2.5,
    rump=2.2,
    neck=3.6,
    neck_angle=50,
    neck_girth=1.6,
    skull=2.2,
    muzzle=3.4,
    muzzle_girth=1,
    head_angle=-8,
    ear=2.4,
    leg=0.75,
    tail=6,
    tail_girth=1,
    tail_angle=110,
    hoof=WHITE,
    belly=WHITE,
    nose=INK,
)
PETS = {
    "Dog": DOG,
    "WolfPup": replace(DOG, coat="8a909c", tail_angle=200, tail_girth=1.4, ear=3),
    "Cat": replace(
        DOG,
        coat="57525e",
        height=5,
        length=2.6,
        chest=1.9,
        rump=2,
        neck=2.6,
        muzzle=1,
        nose=None,
        tail=8,
        tail_girth=0.75,
        tail_angle=85,
        eye="*d8e860",
    ),
    "Piglet": replace(
        DOG,
        coat="a87c58",
        height=4.6,
        length=2.2,
        chest=3,
        rump=2.8,
        neck=2,
        neck_angle=5,
        head_angle=-20,
        tail=2,
        nose="d8a090",
        belly=None,
        hoof=INK,
        texture=lambda c, _: c.row % 2,
    ),
    "Fox": replace(DOG, coat="d0682c", height=5.6, ear=3, tail=9, tail_girth=1.9, tail_angle=200, hoof=INK),
}


def panniers(c, rig):
    c.solid(c.oval(*rig.place(-1, 7), 6, 3), LINEN, -1, 2)
    c.solid(c.oval(*rig.place(-3, 1), 4, 4.6), WOOD, 1 - c.row % 2, shadow=1)
    c.solid(c.oval(*rig.place(3, 2), 2.8, 3.6), BLUE, shadow=1)
    c.solid(c.limb(rig.place(-6, 11), rig.place(3, 11), 1.6), RED)


MULE = Body(
    "8b7d72",
    height=12.5,
    length=6,
    chest=4.5,
    rump=4.5,
    neck=7.5,
    neck_angle=38,
    skull=2.7,
    muzzle=5.4,
    ear=5.5,
    leg=0.95,
    tail=8,
    tail_girth=1.2,
    mane="463c3c",
    hair="463c3c",
    nose="d8d0c4",
)

GAITS = {
    "idle": beast.standing(4),
    "walk": beast.walking(8),
    "run": beast.galloping(8),
    "eat": beast.grazing(4),
    "die": beast.dying(4),
}
_SITTING = Stance(((3, 0), (0, 0), (2, 0), (-2, 0)), rise=-5, pitch=32, nod=8)
TRICKS = {
    "sit": [replace(_SITTING, phase=phase) for phase in phases(4)],
    "bark": [Stance(nod=-12 * jaw, head=14 * jaw, jaw=jaw, phase=jaw / 2) for jaw in (0, 1, 0.2, 1)],
    "howl": [replace(_SITTING, head=head, jaw=head / 70) for head in (25, 55, 62, 55)],
    "sleep": [replace(beast.dying(1)[0], rise=rise) for rise in (0, 1)],
    "jump": beast.leaping(),
    "attack": beast.lunging(4),
}

# Small animals are pixel grids: sitting, twitching, stretched in a leap and with the head down.
RABBIT = (
    "....c.C. ....c.C. ....xcC. ..ccckCC .xccccC. oxcccc.. .xxcxc..",
    "...c..C. ....c.C. ....xcC. ..ccckCC .xccccC. oxcccc.. .xxcxc..",
    "....cC.... .....xcC.. o.cccckCC. .xcccccC.. xxx...xc.. x......c..",
    "..ccC.c.. .xccccxC. oxcccckC. .xxcxccCC",
)
SQUIRREL = (
    ".cC..... xccC..C. xc...cCC xc..cckC .xc.cco. ..xccco. ..xxcx..",
    "..cC.... .xcC..C. xc...cCC xc..cckC .xc.cco. ..xccco. ..xxcx..",
    "xcC.....C. .xcc.ccckC ...xccco.. ...x...x..",
    "xcC..... xcc..... .xc.ccC. ..xcccck ..xx.xcC",
)
RAT = (
    "....ccC.C. R..xcccckC .RRxxcxcc.",
    "....ccC.C. ...xcccckC RRRxxcxcc.",
    "...cccCC.. RRxcccckC. ..x....x..",
    "....ccC... R..xccccC. .RRxxcxckC",
)
PHEASANT = (
    "......bb. ......bkg x.....oo. .x.cccCC. ..xxccC.. ....y....",
    ".......bb. .......bkg x.....oo.. .x.cccCC.. ..xxccC... ....y.....",
    "...C...... ...cC..bb. xx.cccobkg ..xxccC... ...y.y....",
    "x........ .x.ccC... ..xxccCo. ....y..bb ....y..bg",
)
CRITTERS = {
    "Rabbit": (RABBIT, "a88c6c"),
    "RabbitWinter": (RABBIT, "e4e8ee"),
    "Squirrel": (SQUIRREL, "bc5c2c"),
    "Rat": (RAT, "77707a"),
    "Pheasant": (PHEASANT, "b06a34"),
}
BIRD = {
    "sit": "...cC. ..cckg xccbb. ..y...",
    "peck": "x..... .xcc.. ..cbck ..y..g",
    "up": ".C.... .cC... .xcckg x.bb..",
    "level": "...... ...... xCCckg ..bb..",
    "down": "...... xccckg .xcb.. .x....",
}
BIRDS = {"Bird": ("8a6848", "e07840"), "Crow": ("34323f", "34323f"), "Gull": ("c8d0d8", WHITE)}


def _small(rows, colour, accent="2c6a58", y=0):
    return Canvas(16, 16).grid(-4, y, rows, c=colour, C=(colour, 1), x=(colour, -1), b=accent)


def critter(grids, colour):
    sit, twitch, leap, nibble = grids

    def frames(*keys):
        return [_small(rows, colour, y=y).outline() for rows, y in keys]

    def hop(height):
        return frames((sit, 0), (leap, 1), (leap, height), (leap, height), (leap, 1), (nibble, 0))

    return {
        "idle": frames((sit, 0), (sit, 0), (twitch, 0), (sit, 0)),
        "walk": hop(2),
        "run": hop(4),
        "eat": frames((nibble, 0), (nibble, 0), (sit, 0), (nibble, 0)),
        "die": frames((leap, 3), (leap, 1), (nibble, -1)),
    }


def fish(phase):
    c = Canvas.centred(12, 8)
    flick = wave(phase) * 1.2
    c.solid(c.oval(1, 0, 3.6, 1.8) | c.poly((-2, 0), (-5, 2 + flick), (-5, -2 + flick)), "8fb0bc")
    c.fill(c.dot(3, 0), INK)
    return c.outline()


def firefly(phase):
    c = Canvas.centred(4, 4)
    c.fill(c.oval(0.5, 0.5, 0.9 + 0.3 * wave(phase)), "*e4f478", wave(phase))
    return c


def animate(body, gaits):
    return {strip: [beast.draw(body, stance, (64, 48)) for stance in stances] for strip, stances in gaits.items()}


def build():
    save("Wildlife/Deer", animate(DEER, GAITS))
    save(
        "Wildlife/Stag",
        animate(replace(DEER, coat="96653c", texture=None, features=(beast.antlers("e2d3b0", 0.75),)), GAITS),
    )
    roar = [Stance(nod=25, head=head, jaw=1) for head in (15, 35, 42, 35)]
    save("Wildlife/Boar", animate(BOAR, {**GAITS, "roar": roar, "attack": beast.lunging(4)}))
    for name, body in PETS.items():
        save(f"Wildlife/{name}", animate(body, {**GAITS, **TRICKS}))
    loaded = animate(replace(MULE, features=(panniers,)), {"loaded": GAITS["idle"], "loadedWalk": GAITS["walk"]})
    save("Wildlife/Mule", {**animate(MULE, GAITS), **loaded})
    for name, (grids, colour) in CRITTERS.items():
        save(f"Wildlife/{name}", critter(grids, colour))
    flights = {"idle": ("sit", "sit"), "peck": ("sit", "peck", "sit", "peck"), "fly": ("up", "level", "down", "level")}
    for name, colours in BIRDS.items():
        save(
            f"Wildlife/{name}",
            {strip: [_small(BIRD[key], *colours) for key in keys] for strip, keys in flights.items()},
        )
    save("Wildlife/Fish", [fish(phase) for phase in phases(4)])
    save("Wildlife/Firefly", [firefly(phase) for phase in phases(4)])
    wings = ("T.T TkT ...", "... TkT ...", "... TkT T.T", "... TkT ...")
    save("Wildlife/Butterfly", [Canvas.centred(4, 4).grid(-2, -2, rows) for rows in wings])
