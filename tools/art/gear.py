"""Tools and weapons. Each is drawn from the hand that grips it, pointing along an angle."""
from canvas import curve, polar
from palette import DARK_IRON, GOLD, INK, IRON, LINEN, OUTFIT, PALE_WOOD, RED, STRAW, TRIM, WHITE, WOOD


def _placer(grip, angle):
    """Turns (along the tool, ahead of it) into a place on the canvas."""
    return lambda along, ahead=0: polar(polar(grip, angle, along), angle - 90, ahead)


def _shaft(c, grip, angle, back, length, colour=PALE_WOOD):
    at = _placer(grip, angle)
    c.fill(c.line(at(-back), at(length)), colour)
    return at


def hammer(c, grip, angle):
    at = _shaft(c, grip, angle, 2, 7)
    c.solid(c.poly(at(5, -2.6), at(8.6, -2.6), at(8.6, 3), at(5, 3)), IRON)


def axe(c, grip, angle, size=1.0):
    at = _shaft(c, grip, angle, 2, 9 * size)
    c.solid(c.poly(at(6 * size, -1), at(8.5 * size, -1), at(10 * size, 4.4 * size), at(4 * size, 4.4 * size)), IRON, 1)


def great_axe(c, grip, angle):
    axe(c, grip, angle, 1.3)
    at = _placer(grip, angle)
    c.solid(c.poly(at(8), at(11), at(13, -5), at(5.5, -5)), IRON)


def scythe(c, grip, angle):
    at = _shaft(c, grip, angle, 6, 13)
    c.solid(c.tube(curve([at(13), at(13.5, 4), at(11, 9)], 3), 1.2, 0.5), IRON, 1)


def pitchfork(c, grip, angle):
    at = _shaft(c, grip, angle, 8, 10)
    c.fill(c.line(at(14, -2), at(10, -2), at(10, 2), at(14, 2)) | c.line(at(10), at(14)), IRON, 1)


def pike(c, grip, angle, length=21):
    at = _shaft(c, grip, angle, 9, length - 4)
    c.solid(c.limb(at(length - 4), at(length + 1), 1.5, 0.5), IRON, 1)
    c.fill(c.oval(*at(length - 6), 1.1), RED, 1)


def sword(c, grip, angle, length=11):
    at = _shaft(c, grip, angle, 2, 2, WOOD)
    c.solid(c.limb(at(2), at(length), 1.1, 0.7), IRON, 2)
    c.fill(c.line(at(2, -2), at(2, 2)), GOLD)


def knife(c, grip, angle):
    at = _placer(grip, angle)
    c.fill(c.line(at(1), at(6)), IRON, 3)


def katana(c, grip, angle):
    at = _shaft(c, grip, angle, 2, 2, RED)
    c.fill(c.line(at(3), at(8), at(13, -1.4)), IRON, 3)
    c.fill(c.dot(*at(2)), GOLD)


def club(c, grip, angle):
    at = _placer(grip, angle)
    c.solid(c.limb(at(-1), at(8), 0.7, 1.7), WOOD)


def staff(c, grip, angle):
    at = _shaft(c, grip, angle, 10, 11, WOOD)
    c.fill(c.line(at(11), at(13, 1), at(12, 3), at(10, 3)), WOOD, 1)


def peel(c, grip, angle):
    at = _shaft(c, grip, angle, 6, 9)
    c.solid(c.limb(at(9), at(12), 2), STRAW)


def rod(c, grip, angle):
    at = _placer(grip, angle)
    tip = at(17, 2)
    c.fill(c.line(at(-2), at(10), tip), STRAW)
    return tip


def bow(c, grip, angle, pull=None):
    """`angle` is the way it shoots. With `pull` an arrow lies on the string."""
    at = _placer(grip, angle)
    ends = at(-2.6, -7), at(-2.6, 7)
    if pull is not None:
        c.fill(c.line(ends[0], at(-2.6 - pull), ends[1]), LINEN, -1)
        c.fill(c.line(at(-2.6 - pull), at(8 - pull)), WHITE)
    c.fill(c.line(*curve([ends[0], at(0, -3.5), at(0.6), at(0, 3.5), ends[1]], 2)), PALE_WOOD, 1)


def kite_shield(c, x, y):
    c.grid(x - 3, y - 5, "IIIIIII iaAcAAI iaacaAI icccccI iqacaaI iqacaai .iqcai. .iqcai. ..ici.. ...i...", c=TRIM)


def round_shield(c, x, y):
    c.solid(c.oval(x, y, 4.8), DARK_IRON, 1)
    c.fill(c.oval(x, y, 3.8), OUTFIT)
    c.fill(c.oval(x, y, 3.8) & ((c.x > x) == (c.y > y)), TRIM)
    c.solid(c.oval(x, y, 1.3), IRON, 1)


def wheel(c, x, y, radius, turn=0.0, colour=WOOD):
    for spoke in range(3):
        angle = spoke * 60 - turn * 60
        c.fill(c.line(polar((x, y), angle, radius - 1), polar((x, y), angle + 180, radius - 1)), colour, 1)
    c.solid(c.ring(x, y, radius, 1.7), colour, -1)
    c.fill(c.oval(x, y, 1.3), INK, 3)
