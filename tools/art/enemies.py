"""What comes out of the portals: soot-blue creatures of root and bog, lit from within by witchfire."""
import random
from dataclasses import replace

import beast
import figure
import textures
from beast import Body, Stance
from canvas import Canvas, between, curve, grow, joint, phases, plus, polar, progress, wave
from effects import spray
from palette import DARK_IRON, GLOAM, INK, IRON, OUTFIT, SKIN, WITCHFIRE
from sheets import save

HIDE = "524f78"
BONE = "cfc6ae"
RUST = "9a5a38"

TROLL_HEAD = "b....b.... .b..b..... .bcCCC.... xcccccC... .xceecceC. .xcccccCCC ..xkokok.. ...xxcc..."
POT_HELM = "...jiI.... ..jiiII... .jiiiiII.. .jiiiiiI.. .jkeekkeI. jjiiiiiiII ..xkokok.. ...xxcc..."
MASKS = (
    "..jiI.. .jiiII. jiiiiII jkkikkI jjiiiiI",
    "b.....b bb.B.BB .bbBBB. .kkbkk. .bbBBB. .b.b.b.",
    ".vwwW.. vwwwwW. vkkwkk. vwwwwW. .vkkw.. ..vw...",
    "...n... ..nnN.. .nnnNN. nkknkkN nnnnnNN",
)


def dissolve(frame, share, size):
    """Crumbles a frame into soot and sparks."""
    c = frame.copy()
    grain = textures.noise(c, 3, 3, 1) * 0.6 + (1 - c.y / (size * 4)).clip(0, 1) * 0.4
    c.fill(c.painted & (grain < share * 0.8 + 0.14), WITCHFIRE, -1)
    c.erase(grain < share * 0.8 + 0.06)
    return spray(c, share, GLOAM, size * 2, size * 3, 10)


def death(frame, size):
    return [dissolve(frame, 0.2 + share * 0.8, size) for share in progress(5)]


def troll(pose, head=TROLL_HEAD, rags=None):
    """A hunched imp with twig horns and long arms, moved by a person's pose at a smaller size."""
    c, hide = Canvas(48, 36), SKIN if rags else HIDE
    hip = (pose.hip[0] - 1.5, pose.hip[1] * 0.76)
    shoulder = plus(hip, 2 + pose.lean * 0.7, 5)

    def limbs(side, tone):
        foot = (pose.feet[side][0] * 1.1 - 1.5, pose.feet[side][1] * 0.8 + 0.6)
        c.fill(c.tube([hip, joint(hip, foot, 3.7, 1), foot, plus(foot, 1.5, 0)], 1.4, 0.75), hide, tone)
        hand = plus(shoulder, pose.hands[side][0] * 1.1 + 1, pose.hands[side][1])
        arm = c.tube([shoulder, joint(shoulder, hand, 4.2, -1), hand], 1.2, 0.8)
        c.darken(grow(arm), side)
        c.fill(arm, hide, tone + side * 2)
        c.fill(c.line(hand, plus(hand, 1, -1)), BONE, tone)

    limbs(0, -1.6)
    c.fill(c.line(*curve([hip, plus(hip, -4, -1), plus(hip, -7, 2 + pose.wind * 2)], 2)), hide, -1)
    for share in (0.2, 0.55, 0.9):
        root = plus(between(hip, shoulder, share), -2, 1)
        c.fill(c.limb(root, polar(root, 140, 3.6), 1.2, 0.5), GLOAM, -1)
    c.solid(c.limb(plus(hip, 0, 0.6), plus(shoulder, -0.5, -0.5), 2, 2.9), rags or hide)
    c.fill(c.dot(*between(hip, shoulder, 0.4)), WITCHFIRE, -1)
    limbs(1, 0)
    c.grid(shoulder[0] - 2, shoulder[1] - 1, head, c=hide, C=(hide, 1), x=(hide, -1), b=BONE)
    return c.outline(INK)


def troll_strips(**dress):
    poses = {name: figure.STRIPS[name] for name in ("idle", "walk", "run", "attack", "jump", "stunned")}
    poses["carry"] = [replace(pose, hands=((3, 6), (-1, 6))) for pose in poses["run"]]
    strips = {name: [troll(pose, **dress) for pose in frames] for name, frames in poses.items()}
    return {**strips, "die": death(strips["idle"][0], 5)}


def embers(c, rig):
    for x in (-3, 0, 3):
        c.fill(c.line(rig.place(x, 1), rig.place(x - 1, -1.5)), WITCHFIRE, -1)


def ram_horns(c, rig):
    at = rig.on_head
    c.solid(c.limb(at(1, 3), at(7, 1.5), 3.4, 2.4), BONE, -1, shadow=1)
    coil = [polar(at(-2, 1), rig.head_angle + 60 + turn * 34, 7 - turn * 0.45) for turn in range(11)]
    c.solid(c.tube(coil, 2.8, 1), BONE, -1 * ((c.column + c.row) % 3 == 0), shadow=1)
    c.fill(c.oval(*at(4.5, -0.5), 1.2), WITCHFIRE)


STEALER = Body(
    HIDE,
    height=10,
    length=5.5,
    chest=3,
    rump=2.6,
    neck=5,
    neck_angle=15,
    neck_girth=1.6,
    skull=2.6,
    muzzle=5.5,
    muzzle_girth=0.8,
    head_angle=-10,
    ear=7,
    leg=0.75,
    tail=16,
    tail_girth=1,
    tail_angle=140,
    hoof=BONE,
    nose=BONE,
    eye=WITCHFIRE,
    behind=(beast.bristles(GLOAM),),
    features=(embers,),
)
CRUSHER = Body(
    HIDE,
    height=16,
    length=8,
    chest=11,
    rump=7,
    neck=9,
    neck_angle=-14,
    neck_girth=6,
    skull=5.5,
    muzzle=6,
    muzzle_girth=3.4,
    head_angle=-40,
    ear=0,
    leg=2.3,
    tail=7,
    tail_girth=1.2,
    hoof=BONE,
    eye=WITCHFIRE,
    texture=beast.shaggy,
    behind=(beast.bristles(BONE),),
    features=(embers, ram_horns),
)


def beast_strips(body, size):
    down = beast.dying(4)
    gaits = {
        "idle": beast.standing(4),
        "walk": beast.walking(8),
        "run": beast.galloping(8),
        "attack": beast.lunging(6),
        "carry": [replace(stance, nod=25) for stance in beast.galloping(8)],
        "jump": beast.leaping(),
        "stunned": [replace(down[-1], head=20 + 8 * wave(phase)) for phase in phases(4)],
        "getUp": down[2::-1] + [Stance()],
    }
    strips = {name: [beast.draw(body, stance) for stance in stances] for name, stances in gaits.items()}
    return {**strips, "die": death(strips["idle"][0], size)}


def boss_mask(c, x, y):
    plate = c.solid(c.oval(x, y + 1, 7, 7) | c.block(x + 1, y - 6, 10, 6), DARK_IRON, 1, 2)
    c.fill(plate & (textures.smooth((c.x - x) / 3 + 9, (c.y - y) / 3 + 9) > 0.72), RUST)
    c.grid(x - 3, y - 5, "kkkk.kkk keek.kee ........ ........ .k.k.k.k .k.k.k.k")
    return c


def gauntlet(c, x, y, tone=0):
    c.solid(c.oval(x, y, 6.4, 6), DARK_IRON, tone + 1 - (c.row - round(y)) % 4 // 3, 2)
    for angle in (-60, -10, 40):
        c.fill(c.limb(polar((x, y), angle, 5), polar((x, y), angle, 9), 1.4, 0.5), IRON, tone + 1)
    return c


def boss(armoured, lean=0.0, bob=0.0, feet=((7, 0), (-7, 0)), hands=((20, 9), (9, 7)), jaw=0.0):
    """A walking mound with a dead thicket on its back and a furnace in its chest."""
    c, rng = Canvas(110, 90), random.Random(3)
    hip, shoulder = (-4, 19 + bob), (3 + lean, 39 + bob - abs(lean) * 0.4)

    def leg(side, tone):
        foot = plus(feet[side], -3, 3)
        c.solid(
            c.tube([hip, joint(hip, foot, 9, 1), foot], 6.5, 3.6) | c.oval(foot[0] + 2, foot[1] - 1, 6, 3),
            HIDE,
            tone,
            2,
        )

    def arm(side, tone):
        root, hand = plus(shoulder, 3 - side * 7, 0), hands[side]
        c.solid(c.tube([root, joint(root, hand, 17.5, -1), hand], 6, 3.8), HIDE, tone, 2, shadow=2)
        if armoured:
            gauntlet(c, *hand, tone)
            return
        c.solid(c.oval(*hand, 5.6, 5.2), HIDE, tone, 2, shadow=1)
        for claw in (-3, 0, 3):
            c.fill(c.limb(plus(hand, claw, -3), plus(hand, claw + 1.5, -7), 1.2, 0.5), BONE, tone)

    arm(0, -2)
    leg(0, -2)
    for angle in range(75, 200, 21):
        root = polar(plus(shoulder, -4, 0), angle, 11)
        tip = polar(root, angle + rng.uniform(-15, 15), rng.uniform(8, 14))
        c.fill(c.limb(root, tip, 2, 0.6) | c.line(between(root, tip, 0.5), polar(tip, angle - 80, 4)), BONE, -2)
    leg(1, -1)
    body = c.limb(plus(hip, 0, 4), plus(shoulder, -3, -1), 10.5, 14)
    c.solid(body, HIDE, textures.smooth((c.x - shoulder[0]) / 3 + 40, (c.y - shoulder[1]) / 5 + 40) * 1.6 - 1, 4)
    for rib in range(4):
        start = plus(between(hip, shoulder, 0.15 + rib * 0.16), 5, 0)
        c.fill(c.line(start, plus(start, 3, -1), plus(start, 5, 0)), WITCHFIRE, -1 + rib % 2)
    x, y = plus(shoulder, 13, 1)
    c.solid(c.oval(x + 1, y - 5 - jaw * 4, 6, 3), HIDE, -1, shadow=1)
    c.fill(c.oval(x + 2, y - 3 - jaw * 2, 4.5, 1 + jaw * 3), WITCHFIRE, -1)
    c.solid(c.oval(x, y + 2, 7, 5.5), HIDE, 0, 2, shadow=1)
    c.grid(x - 2, y - 4, "kkkk.kkk .eek.ee. ........ ........ ........ .b.b.b.b .b...b..", b=BONE)
    if armoured:
        boss_mask(c, x, y + 2)
    arm(1, 0)
    return c.outline(INK)


def boss_strips(armoured):
    def swing(*keys):
        return [boss(armoured, lean, hands=(plus(hand, 7, 2), hand)) for lean, hand in keys]

    walk = [
        boss(
            armoured,
            2,
            abs(wave(phase)) * 2 - 1,
            (figure.step(phase + 0.5, 8, 4), figure.step(phase, 8, 4)),
            ((17 + 6 * wave(phase + 0.25), 10), (8 - 7 * wave(phase + 0.25), 9)),
        )
        for phase in phases(8)
    ]
    return {
        "idle": [boss(armoured, 0, bob) for bob in (0, -1, -2, -1)],
        "walk": walk,
        "attack": swing((-1, (22, 30)), (-4, (16, 62)), (-6, (2, 70)), (9, (32, 7)), (9, (31, 6)), (3, (19, 10))),
        "throw": swing((7, (22, 6)), (0, (-8, 18)), (-6, (-20, 60)), (4, (20, 66)), (8, (35, 40)), (3, (20, 15))),
        "puke": [
            boss(armoured, lean, jaw=jaw) for lean, jaw in ((-3, 0), (-5, 0.4), (5, 1), (8, 1.3), (7, 1), (2, 0.3))
        ],
        "stunned": [boss(armoured, 7 + wave(phase) * 2, -6, jaw=0.5) for phase in phases(4)],
        "die": death(boss(armoured, 6, -5, jaw=1), 15),
    }


def squid(phase, reach=0.0):
    """A lantern of hide on ragged moth's wings, trailing feelers."""
    c = Canvas.centred(72, 64)
    beat = wave(phase)
    for side in (-1, 1):
        wrist = (side * 14, 9 + beat * 9)
        tips = [
            (side * x, y + beat * lift)
            for x, y, lift in ((29, 6, 15), (22, 1, 9), (21, -4, 7), (14, -1, 3), (10, -5, 1))
        ]
        c.solid(c.poly((side * 4, 6), wrist, *tips, (side * 4, -1)), GLOAM, side * 0.6)
        c.fill(c.line((side * 4, 6), wrist, tips[0]) | c.line(tips[2], wrist, tips[4]), HIDE, 1)
    for index in range(5):
        x, length = index * 2.6 - 5.2, 15 + index % 2 * 4 + reach * 8
        path = [
            (x * (1 + share * (0.5 + reach)) + wave(phase - share + index * 0.2) * 2.4 * share, -4 - share * length)
            for share in progress(6)
        ]
        c.fill(c.tube(path, 1.5, 0.5), HIDE, -(index % 2))
        c.fill(c.dot(*path[-1]), WITCHFIRE)
    c.solid(c.oval(0, 3, 8.5, 8.5) | c.poly((-6, 8), (5, 9), (-5, 18)), HIDE, depth=3, shadow=1)
    c.fill(c.oval(2, 2, 4.6, 3.6), WITCHFIRE, c.oval(3, 3, 2) * 2)
    c.fill(c.rect(2, -1, 1, 6), INK)
    return c.outline(INK)


def fragment(seed):
    c, rng = Canvas.centred(8, 8), random.Random(seed)
    c.solid(
        c.poly(*(polar((0, 0), corner * 72, rng.uniform(1.5, 3.6)) for corner in range(5))),
        (HIDE, GLOAM, BONE)[seed % 3],
    )
    return c


def build():
    save("Enemies/Troll", troll_strips())
    save("Enemies/TrollTough", troll_strips(head=POT_HELM))
    save("Enemies/TrollPeasant", troll_strips(rags=OUTFIT))
    save(
        "Enemies/Mask",
        {
            "v": [
                Canvas.centred(10, 10).grid(-4, -3, rows, b=BONE, B=(BONE, 1), n=RUST, N=(RUST, 1)).outline()
                for rows in MASKS
            ]
        },
    )
    save("Enemies/Stealer", beast_strips(STEALER, 6))
    save("Enemies/Crusher", beast_strips(CRUSHER, 10))
    save("Enemies/Boss", boss_strips(False))
    save("Enemies/BossArmoured", boss_strips(True))
    save("Enemies/BossMask", boss_mask(Canvas.centred(18, 18), 0, 0).outline())
    save("Enemies/BossGauntlet", gauntlet(Canvas.centred(22, 22), 0, 0).outline())
    save(
        "Enemies/Squid",
        {
            "fly": [squid(phase) for phase in phases(6)],
            "grab": [squid(phase, 1) for phase in phases(4)],
            "die": death(squid(0.75), 7),
        },
    )
    save("Enemies/Debris", {"v": [fragment(seed) for seed in range(6)]})
