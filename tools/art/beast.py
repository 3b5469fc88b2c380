"""Four-legged animals: a `Body` gives the proportions and a `Stance` one moment of a gait."""
import math
from dataclasses import dataclass, replace
from typing import Callable, Optional

import textures
from canvas import Canvas, between, curve, joint, phases, plus, polar, turned, wave
from palette import INK


@dataclass(frozen=True)
class Body:
    coat: str
    height: float = 17  # of the spine's middle
    length: float = 8  # from the middle to each pair of legs
    chest: float = 5.3
    rump: float = 5.1
    neck: float = 12
    neck_angle: float = 56
    neck_girth: float = 2.4
    skull: float = 3
    muzzle: float = 7.2
    muzzle_girth: float = 1.8
    head_angle: float = -44
    ear: float = 2.8
    leg: float = 1.05
    tail: float = 13
    tail_girth: float = 2.2
    tail_angle: float = 245
    hair: Optional[str] = None  # of the tail
    mane: Optional[str] = None
    socks: Optional[str] = None
    hoof: Optional[str] = "3a3030"
    nose: Optional[str] = None
    belly: Optional[str] = None
    eye: str = INK
    texture: Optional[Callable] = None
    extra_legs: bool = False
    behind: tuple = ()  # functions of (canvas, rig), painted before the body
    features: tuple = ()  # and after it


@dataclass(frozen=True)
class Stance:
    feet: tuple = ((2.5, 0), (2.5, 0), (-2.5, 0), (-1.5, 0))  # far hind, far fore, near hind, near fore
    rise: float = 0
    pitch: float = 0
    rear: float = 0  # degrees, about the hips
    nod: float = 0
    graze: float = 0
    head: float = 0
    jaw: float = 0
    wind: float = 0
    phase: float = 0
    wing: Optional[float] = None
    lying: float = 0


class Rig:
    """The joints of a body in a stance."""

    def __init__(self, body, stance):
        self.body, self.stance = body, stance
        self.scale = body.height / 17
        self.hips, self.shoulders = self.place(-body.length, 0), self.place(body.length, 0)
        self.withers = self.place(body.length + body.chest * 0.2, body.chest * 0.2)
        reach = min((self.withers[1] - body.muzzle - 1) / body.neck, 0.9)
        angle = body.neck_angle + stance.nod + stance.rear * 0.6
        self.neck_angle = angle + (-math.degrees(math.asin(max(reach, 0))) - angle) * stance.graze
        self.skull = polar(self.withers, self.neck_angle, body.neck)
        angle = body.head_angle + stance.head + stance.rear * 0.8
        self.head_angle = angle + (-72 - angle) * stance.graze

    def place(self, x, y):
        """A point fixed to the trunk, given from its middle."""
        body, stance = self.body, self.stance
        height = body.height + (body.chest * 0.9 - body.height) * stance.lying + stance.rise * self.scale
        point = plus(turned((x, y), stance.pitch), 0, height)
        return turned(point, stance.rear, (-body.length, height))

    def on_head(self, forward, up):
        return polar(polar(self.skull, self.head_angle, forward), self.head_angle + 90, up)


def _leg(c, rig, index, tone, offset=0):
    body, stance = rig.body, rig.stance
    fore = index % 2 == 1
    root = plus(rig.shoulders if fore else rig.hips, offset, -body.chest * 0.3)
    dx, dy = stance.feet[(index + 2 * bool(offset)) % 4]
    foot = ((body.length if fore else -body.length) + offset + dx * rig.scale, dy * rig.scale + body.leg * 0.8)
    if fore and stance.rear > 8:
        foot = plus(root, (5 + dx) * rig.scale, (dy - 7) * rig.scale)
    bone = (body.height - body.chest * 0.3 - body.leg * 0.8) * (0.503 if fore else 0.525)
    knee = joint(root, foot, bone, 1 if fore else -1)
    knee = (knee[0], max(knee[1], body.leg))
    thigh = body.chest * 0.46 if fore else body.rump * 0.68
    shank = c.tube([knee, foot], body.leg)
    c.solid(c.limb(root, knee, thigh, body.leg * 1.15) | shank, body.coat, tone)
    if body.socks:
        c.fill(c.tube([between(knee, foot, 0.45), foot], body.leg), body.socks, tone)
    paw = c.limb(foot, plus(foot, 0.4 * body.leg, 0), body.leg * 1.05)
    c.fill(paw, body.hoof or body.socks or body.coat, tone)


def _tail(c, rig):
    body, stance = rig.body, rig.stance
    if not body.tail:
        return
    root = rig.place(-body.length - body.rump * 0.8, body.rump * 0.5)
    angle = body.tail_angle + (182 - body.tail_angle) * stance.wind
    middle = polar(root, (angle + 150) / 2 + 5 * wave(stance.phase), body.tail * 0.35)
    late = polar(middle, angle + 10 * wave(stance.phase - 0.15), body.tail * 0.35)
    path = curve([root, middle, late, polar(late, angle + 22 * wave(stance.phase - 0.3), body.tail * 0.35)], 3)
    mask = c.tube(path[:5], body.tail_girth * 0.6, body.tail_girth) | c.tube(path[4:], body.tail_girth, 0.6)
    c.solid(mask, body.hair or body.coat, textures.fur(c) * (body.tail_girth > 1.5))


def _mane(c, rig):
    body, stance = rig.body, rig.stance
    mask = c.limb(rig.on_head(0, body.skull), rig.on_head(2, body.skull - 0.4), 1)
    for lock in range(9):
        share = lock / 8
        girth = body.chest * 0.72 + (body.neck_girth - body.chest * 0.72) * share
        root = polar(between(rig.withers, rig.skull, share), rig.neck_angle + 90, girth - 0.6)
        angle = 215 - stance.wind * 55 + 22 * wave(stance.phase + share * 1.5) * (0.3 + stance.wind)
        mask |= c.limb(root, polar(root, angle, (3.2 + lock % 2) * rig.scale), 1.4 * rig.scale, 0.6)
    c.solid(mask, body.mane, textures.fur(c, 3), shadow=1)


def _head(c, rig):
    body, at = rig.body, rig.on_head
    for back, tone in ((0.2, -1), (-0.45, 0)) if body.ear else ():
        root = at(body.skull * back - 0.5, body.skull * 0.7)
        c.fill(
            c.limb(root, polar(root, rig.head_angle * 0.4 + 112, body.ear), min(body.ear / 2.6, 1.5) + 0.2, 0.5),
            body.coat,
            tone,
        )
    if rig.stance.jaw:
        c.fill(
            c.limb(
                at(0, -1),
                polar(rig.skull, rig.head_angle - 34 * rig.stance.jaw, body.muzzle),
                body.muzzle_girth * 0.8,
                0.8,
            ),
            body.coat,
            -1,
        )
    head = c.limb(rig.skull, at(body.muzzle, 0), body.skull, body.muzzle_girth)
    c.solid(head, body.coat, shadow=1)
    if body.nose:
        c.fill(head & c.oval(*at(body.muzzle + body.muzzle_girth * 0.6, 0), body.muzzle_girth * 1.2), body.nose)
    c.fill(c.dot(*at(body.skull * 0.45, body.skull * 0.25)), body.eye)


def draw(body, stance, size=(96, 72)):
    c, rig = Canvas(*size), Rig(body, stance)
    for feature in body.behind:
        feature(c, rig)
    offsets = (0, 1) if body.extra_legs else (0,)
    for index in (0, 1):
        for extra in offsets:
            _leg(c, rig, index, -2, extra * (4 - 8 * index))
    _tail(c, rig)
    for index in (2, 3):
        for extra in offsets:
            _leg(c, rig, index, -extra, extra * (4 - 8 * (index % 2)))
    barrel = c.limb(
        rig.place(-body.length * 0.6, -body.rump * 0.05),
        rig.place(body.length * 0.7, -body.chest * 0.12),
        body.rump * 0.88,
        body.chest * 0.95,
    )
    trunk = barrel | c.oval(*rig.hips, body.rump) | c.oval(*rig.shoulders, body.chest)
    trunk |= c.limb(rig.withers, rig.skull, body.chest * 0.76, body.neck_girth)
    c.solid(trunk, body.coat, body.texture(c, rig) if body.texture else 0, 2 if body.chest > 4 else 1)
    if body.belly:
        c.fill(trunk & (c.y < rig.place(0, -body.chest * 0.55)[1]), body.belly, -1)
    for centre, radius in ((rig.hips, body.rump), (rig.shoulders, body.chest * 0.75)) if body.chest > 4 else ():
        muscle = c.oval(centre[0], centre[1] - radius * 0.35, radius * 0.8, radius) & trunk & (c.y < centre[1])
        c.fill(muscle, body.coat)
        c.darken(muscle & ~c.oval(centre[0] + 1, centre[1] - radius * 0.35, radius * 0.8, radius * 1.2))
    _head(c, rig)
    if body.mane:
        _mane(c, rig)
    for feature in body.features:
        if not hasattr(feature, "is_fine"):
            feature(c, rig)
    c.outline()
    for feature in body.features:
        if hasattr(feature, "is_fine"):
            feature(c, rig)
    return c


def fine(feature):
    """Marks a feature as too thin to take an outline."""
    feature.is_fine = True
    return feature


def footfall(phase, stride, lift, planted):
    """A foot slides back along the ground for the `planted` share of a cycle, then swings forward."""
    phase %= 1
    if phase < planted:
        return stride * (1 - 2 * phase / planted), 0
    swing = (phase - planted) / (1 - planted)
    return -stride * math.cos(swing * math.pi) * 1.1, lift * math.sin(swing * math.pi) ** 0.8


def standing(count):
    return [Stance(nod=2.5 * wave(phase), phase=phase) for phase in phases(count)]


def walking(count):
    return [
        Stance(
            tuple(footfall(phase + offset, 4.6, 3, 0.6) for offset in (0.5, 0.25, 0, 0.75)),
            nod=-6 + 4 * wave(phase * 2),
            wind=0.2,
            phase=phase,
        )
        for phase in phases(count)
    ]


def galloping(count):
    return [
        Stance(
            tuple(footfall(phase + offset, 7.5, 6.5, 0.34) for offset in (0, 0.62, 0.88, 0.5)),
            rise=round(wave(phase + 0.4) * 0.9),
            pitch=5 * wave(phase + 0.17),
            nod=-17 + 7 * wave(phase + 0.2),
            head=10,
            wind=1,
            phase=phase,
        )
        for phase in phases(count)
    ]


def grazing(count):
    return [
        Stance(graze=1 - 0.04 * (frame % 2), pitch=-4, jaw=0.3 * (frame % 2), phase=frame / count)
        for frame in range(count)
    ]


def dying(count):
    return [
        Stance(feet=((-4, 0), (6, 0), (-6, 0), (5, 0)), lying=share, graze=share * 0.55, head=20)
        for share in ((frame + 1) / count for frame in range(count))
    ]


def leaping():
    stretched = Stance(((-7, 4), (8, 7), (-8, 3), (7, 5)), pitch=7, nod=-12, head=10, wind=1)
    return [stretched, replace(stretched, feet=((-5, 6), (6, 2), (-6, 5), (5, 1)), pitch=-5, phase=0.5)]


def lunging(count):
    keys = [(6, 10, 0), (12, 20, 0.3), (14, 24, 0.6), (-26, 26, 1), (-22, 22, 1), (-8, 8, 0.3)]
    return [Stance(nod=nod, head=head, jaw=jaw, wind=0.5) for nod, head, jaw in (keys if count == 6 else keys[1:5])]


def shaggy(c, rig):
    return (textures.scramble(c.column // 2, c.row - round(rig.hips[1]), 4) < 0.16) * -1


def dappled(c, rig):
    return (textures.scramble(c.column, c.row - round(rig.hips[1]), 2) < 0.09) * 2 * (c.x < rig.shoulders[0])


def antlers(colour, size):
    @fine
    def paint(c, rig):
        for offset, tone in ((3, -2), (-1, 0)):
            root, tilt = plus(rig.on_head(0, rig.body.skull), offset, 0), (rig.head_angle + 30) * 0.7
            beam = curve(
                [root] + [plus(root, *turned((x * size, y * size), tilt)) for x, y in ((-3, 4), (-5, 8), (-3, 13))], 3
            )
            mask = c.line(*beam)
            for point in beam[2:8:2]:
                mask |= c.line(point, polar(point, 40 + tilt, 3.6 * size))
            c.fill(mask, colour, tone)

    return paint


def tusks(c, rig):
    body = rig.body
    c.fill(
        c.tube(
            [rig.on_head(body.muzzle - 2, -1.4), rig.on_head(body.muzzle, 0.6), rig.on_head(body.muzzle - 0.5, 4)],
            1,
            0.5,
        ),
        "f1ead8",
    )


def bristles(colour):
    def paint(c, rig):
        body, mask = rig.body, c.nowhere
        for x in range(-round(body.length) - 2, round(body.length) + 6, 2):
            girth = body.rump + (body.chest - body.rump) * (x / body.length + 1) / 2
            mask |= c.limb(rig.place(x, girth - 2), rig.place(x - 2, girth + 1.5 + x % 3 * 0.6), 1.3, 0.5)
        c.solid(mask, colour)

    return paint
