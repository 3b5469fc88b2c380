"""A person on foot: a `Look` says what they wear, a `Pose` how they stand, and `STRIPS` how they move."""
from dataclasses import dataclass, replace
from typing import Callable, Optional

import gear
import textures
from canvas import Canvas, between, joint, phases, plus, polar, progress, wave
from palette import DARK_WOOD, GOLD, LAMP, LEATHER, LINEN, OUTFIT, SKIN, WHITE

LEG_BONE = 4.6
ARM_BONE = 3.5


@dataclass(frozen=True)
class Look:
    head: str  # a pixel grid facing right, with the neck under its fifth column
    hair: str = "5c3a26"
    cloth: str = LINEN  # the letters c, C and x of the head
    tunic: str = OUTFIT
    sleeves: Optional[str] = None
    legs: str = "7a6a58"
    boots: str = DARK_WOOD
    belt: Optional[str] = LEATHER
    hem: float = 2  # how far below the hip the tunic hangs
    girth: float = 2.9
    stoop: float = 0
    apron: Optional[str] = None
    cape: Optional[str] = None
    mantle: Optional[str] = None
    pack: Optional[Callable] = None
    tool: Optional[Callable] = None
    rest: float = 70  # the angle at which the tool is carried
    shield: Optional[Callable] = None
    skin: str = SKIN


@dataclass(frozen=True)
class Pose:
    hip: tuple = (0, 9)
    lean: float = 0
    feet: tuple = ((2, 0), (-2, 0))  # far, near
    hands: tuple = ((3, -6), (-1, -6.5))  # far, near; from the shoulder
    angle: Optional[float] = None  # of the tool, when it is in use
    tool: Optional[Callable] = None  # in place of the look's own
    empty_handed: bool = False
    guard: bool = False
    wind: float = 0
    extra: Optional[Callable] = None  # paints (canvas, shoulder, hand) on top
    fall: float = 0


def paint_head(c, look, neck):
    c.grid(
        neck[0] - 4.4,
        neck[1],
        look.head,
        h=look.hair,
        H=(look.hair, 1),
        n=(look.hair, -1),
        c=look.cloth,
        C=(look.cloth, 1),
        x=(look.cloth, -1),
        s=look.skin,
        S=(look.skin, 1),
        z=(look.skin, -1),
    )


def paint_arm(c, look, shoulder, hand, tone):
    elbow = joint(shoulder, hand, ARM_BONE, -1)
    c.solid(
        c.limb(shoulder, elbow, 1.4, 1.15) | c.limb(elbow, hand, 1.05),
        look.sleeves or look.tunic,
        tone,
        shadow=tone == 0,
    )
    c.fill(c.oval(*hand, 1.15), look.skin, tone)


def paint_leg(c, look, hip, foot, tone):
    ankle = plus(foot, 0, 1)
    knee = joint(hip, ankle, LEG_BONE - 0.5, 1)
    c.fill(c.limb(hip, knee, 1.6, 1.25) | c.limb(knee, ankle, 1.1), look.legs, tone)
    c.solid(c.limb(between(knee, ankle, 0.6), ankle, 1.15) | c.limb(ankle, plus(ankle, 1.6, -0.2), 1), look.boots, tone)


def paint_torso(c, look, hip, shoulder, swing=0.0):
    flare = look.girth + 0.3 + look.hem * 0.16
    hem = max(hip[1] - look.hem, 1)
    skirt = c.poly(
        plus(hip, -look.girth, 1),
        plus(hip, look.girth, 1),
        (hip[0] + flare + swing / 2, hem),
        (hip[0] - flare - swing, hem),
    )
    body = c.limb(plus(hip, 0, 1.5), plus(shoulder, 0, -1.2), look.girth) | skirt
    c.pillar(body, look.tunic)
    if look.apron:
        c.solid(
            body & (c.x > hip[0] + (c.y - hip[1]) * (shoulder[0] - hip[0]) / 7) & (c.y < shoulder[1] - 1), look.apron
        )
    if look.belt:
        c.fill(body & (c.row == int(hip[1]) + 1), look.belt, -1)
        c.fill(c.dot(hip[0] + 1.5, hip[1] + 1), GOLD)


def paint_mantle(c, look, shoulder):
    if look.mantle:
        c.solid(
            c.oval(shoulder[0] - 0.4, shoulder[1] + 0.2, look.girth + 1.1, 2.2), look.mantle, textures.fur(c), shadow=1
        )


def draw(look, pose):
    c = Canvas(76, 56)
    hip = pose.hip
    shoulder = plus(hip, pose.lean + look.stoop, 7 - abs(pose.lean + look.stoop) * 0.3)
    far_hand, hand = (plus(shoulder, *offset) for offset in pose.hands)
    tool = None if pose.empty_handed else pose.tool or look.tool
    if tool and pose.angle is None:
        hand = plus(shoulder, 4.5 + pose.hands[1][0] * 0.15, -4.5)
    if look.cape:
        tail = plus(hip, -4 - pose.wind * 5, -5 + pose.wind * 5)
        c.solid(
            c.poly(plus(shoulder, 0, 1.5), plus(shoulder, -3.5, 0.5), plus(tail, -2, 0), plus(hip, 0, -4)),
            look.cape,
            -1,
        )
    if look.pack:
        look.pack(c, shoulder)
    paint_arm(c, look, plus(shoulder, 1, 0), far_hand, -1)
    paint_leg(c, look, plus(hip, 0.7, 0), pose.feet[0], -1)
    paint_leg(c, look, plus(hip, -0.7, 0), pose.feet[1], 0)
    paint_torso(c, look, hip, shoulder, abs(pose.feet[0][0] - pose.feet[1][0]) * look.hem / 45)
    paint_mantle(c, look, shoulder)
    neck = plus(shoulder, 0.4 + (pose.lean + look.stoop) * 0.3, 1)
    paint_head(c, look, neck)
    if tool:
        tool(c, hand, look.rest - pose.lean * 5 if pose.angle is None else pose.angle)
    paint_arm(c, look, plus(shoulder, -1, -0.5), hand, 0)
    if hand[1] > neck[1] + 1:
        paint_head(c, look, neck)  # a raised arm must not hide the face
    shield = gear.round_shield if pose.guard and not look.shield else look.shield
    if shield:
        shield(c, *(plus(shoulder, 5, -3) if pose.guard else plus(shoulder, -2, -5)))
    if pose.fall:
        c = c.blank().stamp(c.rotated(pose.fall, 0, 1), pose.fall / 12, pose.fall / 45)
    c.outline()
    if pose.extra:
        pose.extra(c, shoulder, hand)
    return c


def step(phase, stride, lift):
    """Where a foot is: planted and sliding back for half the cycle, then swung forward."""
    return stride * wave(phase + 0.25), lift * max(-wave(phase), 0)


def walking(phase):
    swing = wave(phase + 0.25) * 3
    return Pose(
        hip=(0, 8.6 + 0.5 * abs(wave(phase))),
        lean=0.4,
        feet=(step(phase + 0.5, 4, 2), step(phase, 4, 2)),
        hands=((1 + swing, -6), (-swing, -6)),
        wind=0.25 + 0.1 * wave(phase * 2),
    )


def running(phase):
    swing = wave(phase + 0.25) * 4
    hop = max(wave(phase * 2 - 0.6), 0) * 1.2
    feet = tuple(plus(step(phase + offset, 5.5, 4), -0.8, hop) for offset in (0.5, 0))
    return Pose(
        hip=(0, 8.2 + hop),
        lean=2,
        feet=feet,
        hands=((1.5 + swing, -3.8), (0.5 - swing, -4)),
        wind=0.8 + 0.2 * wave(phase * 2),
    )


def _swing(*keys, **common):
    """A movement of the tool arm: each key is (lean, hand, angle)."""
    return [
        Pose(
            hip=(lean * 0.4, 9 - abs(lean) * 0.25),
            lean=lean,
            feet=((4, 0), (-3, 0)),
            angle=angle,
            hands=(plus(hand, 0, -1), hand),
            **common
        )
        for lean, hand, angle in keys
    ]


def _stars(phase):
    def paint(c, shoulder, _):
        for offset in (0, 0.5):
            x, y = plus(shoulder, 5 * wave(phase / 2 + offset), 12 + 1.5 * wave(phase / 2 + offset + 0.25))
            c.fill(c.oval(round(x) + 0.5, round(y) + 0.5, 1.05), LAMP)

    return paint


def _fishing_line(angle, dip):
    def paint(c, _, hand):
        tip = polar(polar(hand, angle, 17), angle - 90, 2)
        c.fill(c.line(tip, (tip[0] + 1, dip)), WHITE, -1)
        c.grid(tip[0], dip, "o r")

    return paint


def _archery(pull, raised):
    def tool(c, grip, angle):
        gear.bow(c, plus(grip, 2.6 + (pull or 0), (pull or 0) * 0.3), angle, pull)

    reach = 6.5 - 2.6 - (pull or 0)
    return Pose(
        lean=-0.6 * raised,
        feet=((3, 0), (-3, 0)),
        tool=tool,
        angle=22 * raised - 8,
        hands=((6.5, -3 + raised * 4), (reach, -3.4 + raised * 3)),
    )


def _both_hands(pose, x, y, **changes):
    return replace(pose, hands=((x + 1, y), (x, y)), empty_handed=True, **changes)


_SEATED = Pose(hip=(-1, 2.5), lean=1, feet=((6, 0), (5, 0)), hands=((5, -3), (4, -3.5)), empty_handed=True)
_CROUCHED = Pose(hip=(-1, 6), lean=2.5, feet=((3, 0), (-3, 0)))
_OVERHEAD = (
    (0, (5, 1), 80),
    (-1, (1, 7), 125),
    (-1.5, (-2, 7), 150),
    (2.5, (6, -2), -5),
    (2.5, (5, -4), -20),
    (1, (4, -3), 45),
)
THRUST = _swing(
    (0, (2, -4), 6), (-1, (-1, -4), 4), (-1.5, (-3, -4), 3), (3, (7, -3), 0), (2.5, (6, -3), 0), (1, (3, -4), 4)
)
MOW = _swing(
    (0.5, (2, -3), 40),
    (-0.5, (0, -2), 62),
    (1, (2, -3), 25),
    (2.5, (5, -4), -4),
    (2.5, (3, -5), -10),
    (1.5, (1, -5), 4),
)

STRIPS = {
    "idle": [Pose(hip=(0, 9 - dip), wind=dip * 0.2) for dip in (0, 0, 0.7, 0.7)],
    "walk": [walking(phase) for phase in phases(8)],
    "run": [running(phase) for phase in phases(8)],
    "flee": [
        replace(
            running(phase), lean=0.5, hands=((5, 4 + wave(phase) * 2), (-5, 4 - wave(phase) * 2)), empty_handed=True
        )
        for phase in phases(8)
    ],
    "stunned": [replace(_SEATED, lean=wave(phase) - 0.5, extra=_stars(phase)) for phase in phases(4)],
    "carried": [Pose(feet=((kick, 1), (-kick, 2)), hands=((4, 6), (-4, 6)), empty_handed=True) for kick in (3, -2)],
    "sit": [_SEATED, replace(_SEATED, lean=1.8)],
    "cheer": [
        Pose(
            hip=(0, 9 + hop), feet=((2, max(hop, 0)), (-2, max(hop, 0))), hands=((5, 4 + hop), (-5, 4 + hop)), angle=110
        )
        for hop in (-1, 1, 2, 1)
    ],
    "work": _swing(*_OVERHEAD),
    "push": [_both_hands(walking(phase), 5.5, -1, lean=3.5) for phase in phases(8)],
    "carry": [_both_hands(walking(phase), 4.5, -3) for phase in phases(8)],
    "attack": _swing(*_OVERHEAD),
    "ready": _swing((0.5, (4, -3), 55), (1, (4, -3), 50)),
    "die": [Pose(lean=-1, hands=((5, 1), (3, -2)), empty_handed=True, fall=fall) for fall in (5, 25, 60, 90, 90)],
    "eat": [replace(_SEATED, hands=((4, -3), (4, y))) for y in (-3, 0, 1, 0)],
    "give": [
        Pose(lean=share * 1.5, hands=((3, -6), (2 + share * 5, -5 + share * 4)), empty_handed=True)
        for share in progress(4)
    ],
    "ride": [
        Pose(hip=(0, 2), lean=lean, feet=((3, -4), (2, -4)), hands=((5, -3), (4, -3)), empty_handed=True)
        for lean in (0.5, 1.2)
    ],
    "chop": _swing(
        (0, (2, -2), 110),
        (-1, (-2, -1), 150),
        (-1.5, (-3, 0), 165),
        (2, (6, -3), 12),
        (2, (6, -3), 10),
        (1, (4, -3), 60),
        tool=gear.axe,
    ),
    "crank": [_both_hands(Pose(lean=2 + wave(phase + 0.25)), *polar((4, -4), -phase * 360, 2)) for phase in phases(6)],
    "throw": _swing(*_OVERHEAD, empty_handed=True),
    "block": [replace(_CROUCHED, hip=(-1, y), lean=1.5, guard=True) for y in (8, 7.3)],
    "blockWalk": [replace(walking(phase), lean=1.5, guard=True) for phase in phases(8)],
    "forage": [
        replace(_CROUCHED, hands=((6, -3 - reach), (5, -3 + reach)), empty_handed=True) for reach in (0, 2, 0, -2)
    ],
    "draw": [_archery(pull, raised) for pull, raised in ((0, 0), (1, 0.5), (2.5, 1), (4, 1))],
    "aim": [_archery(4, 1)],
    "shoot": [_archery(None, raised) for raised in (1, 0.8, 0.2)],
    "swap": [Pose(hands=((3, -5), hand), empty_handed=True) for hand in ((2, -2), (-4, 3), (3, -3))],
    "charge": [replace(running(phase), hands=((4, -3), (5, -3)), angle=12) for phase in phases(8)],
    "fish": [
        Pose(hands=((4, -4), (4, -5)), tool=gear.rod, angle=angle, extra=_fishing_line(angle, dip))
        for angle, dip in ((35, 0), (35, 1), (32, 0), (32, 0))
    ],
    "catch": [
        Pose(lean=-1, hands=((4, -2), (4, -3)), tool=gear.rod, angle=angle, extra=_fishing_line(angle, dip))
        for angle, dip in ((25, 0), (45, 4), (65, 12), (75, 16))
    ],
    "hide": [replace(_CROUCHED, hip=(-2, y), lean=4, empty_handed=True) for y in (3.5, 3)],
    "rage": _swing((-1, (5, 3), 80), (-2, (5, 5), 95), (-1.5, (6, 4), 75), (-2, (5, 5), 95)),
    "jump": [
        Pose(hip=(0, 10), lean=lean, feet=((4, 4), (-4, 2)), hands=((1, 5), (0, 5)), angle=150, wind=1)
        for lean in (-1, 0)
    ],
    "land": [replace(_CROUCHED, hip=(0, y), hands=((6, -3), (5, -3)), angle=-12) for y in (5, 5.5, 7.5)],
}
