"""Every sound effect, as a level in decibels and a recipe. Musical ones are in D, like the title's tune."""
import numpy as np

import synth
from foley import (
    AH,
    EE,
    EH,
    OH,
    OO,
    birdsong,
    blast,
    burst,
    clang,
    clink,
    crackle,
    creak,
    crow,
    glide,
    hoof,
    howl,
    knock,
    pebble,
    repeat,
    rubble,
    run,
    rustle,
    splash,
    squelch,
    sweep,
    thud,
    thunder,
    twang,
    voice,
    whoosh,
)
from instruments import bell, celesta, choir, drum, harp, horn, lute, pitch, strings
from synth import clock, decay, drift, mix, noise, reverberate, scatter, sine, swell, uniform

FAINT, QUIET, PLAIN, LOUD, HUGE = -33, -27, -22, -18, -15
LOOP_SECONDS = 4


def hall(sound, seconds=1.8):
    return reverberate(sound, seconds, 0.4)


def jingle(seconds, count):
    return scatter(seconds, count, lambda: clink(uniform(2000, 3800), 0.2), 0.5)


def chime(notes, gap=0.07):
    return hall(run(celesta, notes, gap), 1.2)


def hum(*notes):
    """A steady chord that shimmers, with a whole number of waves to the loop."""
    return sum(
        sine(clock(LOOP_SECONDS) * round(pitch(note) * LOOP_SECONDS) / LOOP_SECONDS) * (0.2 + drift(LOOP_SECONDS, 0.8))
        for note in notes
    )


def gibber(count):
    return repeat(
        count, 0.1, lambda: voice(0.09, (uniform(300, 520), uniform(260, 460)), (EH, (AH, EE)[int(uniform(0, 2))]), 0.6)
    )


def roar(seconds, low):
    return mix(
        voice(seconds, (low, low * 1.5, low * 1.35, low * 0.8), (OH, AH, OH), 0.9, size=1.5, breath=0.3),
        burst(seconds, 40, 200, 0.1) * 0.5,
    )


def puff(seconds=0.3):
    return sweep(seconds, 1500, 700, 400) * decay(seconds, 0.02)


def ignition():
    return mix(sweep(0.9, 200, 900, 500, 300) * decay(0.9, 0.12) * 2, crackle(0.9)[: len(clock(0.9))] * decay(0.9, 0.1))


def wingbeat():
    return whoosh(0.2, 160, 520)


def splinter():
    return mix(knock(170, 0.25), scatter(0.16, 7, lambda: knock(uniform(400, 1100), 0.05), 1) * 0.5)


COINS = {
    "Drop": (PLAIN - 2, lambda: mix(clink(pitch("d7"), 0.3), (0.035, clink(pitch("a7"), 0.2) * 0.4))),
    "Bounce": (QUIET, lambda: mix(clink(2500, 0.14), thud(220, 0.05) * 0.3, (0.09, clink(2560, 0.1) * 0.35))),
    "Pickup": (PLAIN, lambda: mix(clink(pitch("a6"), 0.2), (0.06, clink(pitch("d7"), 0.5)))),
    "Slot": (PLAIN, lambda: mix(clink(pitch("d6"), 0.4), knock(590, 0.06) * 0.4)),
    "Paid": (PLAIN, lambda: mix(jingle(0.22, 7) * 0.6, run(harp, "d5 a5 d6", 0.06))),
    "Bag": (QUIET, lambda: mix(jingle(0.07, 3), thud(180, 0.07) * 0.3)),
    "BagOpen": (FAINT, lambda: mix(burst(0.18, 300, 1800, 0.04), jingle(0.15, 2) * 0.3)),
    "Splash": (QUIET, lambda: splash(0.4)),
    "GemDrop": (PLAIN, lambda: chime("e6 b6", 0.04)),
    "GemPickup": (PLAIN, lambda: chime("a5 d6 f#6 a6", 0.05)),
    "GemLoop": (FAINT - 6, lambda: hum("a5", "e6", "a6")),
    "Chest": (
        PLAIN,
        lambda: mix(
            knock(300),
            (0.05, creak(0.45, 45, 110, 70)),
            (0.45, jingle(0.6, 16)),
            (0.45, run(harp, "d5 f#5 a5 d6", 0.07)),
        ),
    ),
}
MONARCH = {
    "Hoof1": (FAINT + 1, lambda: hoof(420)),
    "Hoof2": (FAINT + 1, lambda: hoof(500)),
    "Hoof3": (FAINT + 1, lambda: hoof(360)),
    "Paw": (FAINT, lambda: mix(thud(110, 0.1), burst(0.09, 600, 2400, 0.01) * 0.3)),
    "Gallop": (QUIET, lambda: mix(hoof(400) * 0.7, (0.085, hoof(480) * 0.8), (0.18, hoof(350)))),
    "Neigh": (
        PLAIN - 1,
        lambda: hall(
            voice(1.15, (620, 1150, 1020, 800, 600, 420, 260), (EE, EH, AH, OH), 0.25, (11, 0.09), breath=0.16), 0.9
        ),
    ),
    "Snort": (QUIET - 2, lambda: burst(0.5, 250, 1700, 0.04) * (1 + 0.8 * sine(clock(0.5) * 31))),
    "Pant": (QUIET - 2, lambda: mix(whoosh(0.3, 700, 1300) * 0.5, (0.32, puff(0.5) * 1.6))),
    "Graze": (FAINT, lambda: repeat(4, 0.27, lambda: mix(rustle(0.08, 6), thud(150, 0.07) * 0.3))),
    "Fed": (QUIET, lambda: chime("d5 a5 e6")),
    "Mount": (PLAIN, lambda: mix(burst(0.2, 250, 1500, 0.04), (0.14, thud(120)), (0.16, jingle(0.2, 4) * 0.3))),
    "Growl": (PLAIN, lambda: roar(0.9, 85)),
    "Screech": (PLAIN - 2, lambda: hall(voice(0.8, (1500, 2100, 1800, 1300), (EE, EH), 0.3, size=0.7))),
    "Wings": (QUIET, lambda: repeat(2, 0.28, wingbeat)),
    "Spit": (PLAIN, lambda: mix(squelch(0.15) * 0.5, ignition())),
    "CrownDrop": (
        LOUD,
        lambda: hall(mix(clang(1180, 0.9), (0.22, clang(1200, 0.6) * 0.5), (0.36, clang(1190, 0.5) * 0.25))),
    ),
    "CrownLost": (HUGE, lambda: hall(mix(bell(pitch("d3"), 6), drum(50, 2), run(choir, "d3 a3 eb4", 0, 2.2) * 0.5), 3)),
    "CrownPickup": (
        LOUD,
        lambda: hall(mix(run(harp, "d4 a4 d5 f#5 a5 d6", 0.06), run(choir, "d4 a4 f#5", 0, 0.9) * 0.4)),
    ),
    "CrownLoop": (FAINT, lambda: hum("d5", "a5", "eb6")),
    "Hurt": (LOUD, lambda: mix(thud(85, 0.3), jingle(0.25, 5) * 0.5)),
    # The stag bells as its rider rallies the people, over a rising call of the horn; and it grunts, with a bright
    # pluck, when it can rally them again.
    "Rally": (
        LOUD,
        lambda: hall(
            mix(
                voice(1.1, (240, 520, 760, 700, 430, 260), (OH, AH, EH, AH, OH), 0.45, (7, 0.04), 1.3, 0.22) * 0.8,
                (0.12, run(horn, "d4 a4 d5", 0.16, 0.22)),
                (0.44, horn(pitch("d5"), 0.9) * 0.6),
                (0.44, run(harp, "a5 d6 f#6 a6", 0.05) * 0.5),
            ),
            2,
        ),
    ),
    "RallyReady": (
        QUIET,
        lambda: mix(
            voice(0.3, (210, 260, 200), (OH, AH), 0.35, size=1.4, breath=0.3) * 0.7, (0.1, chime("d6 a6", 0.09))
        ),
    ),
}
CITIZENS = {
    "Recruit": (PLAIN, lambda: hall(run(lute, "a4 d5 f#5", 0.08), 1)),
    "Promote": (PLAIN, lambda: hall(mix(knock(420) * 0.5, run(lute, "d4 a4 d5 e5 a5", 0.055)), 1)),
    "Hammer": (QUIET, lambda: mix(knock(520, 0.11), clang(1900, 0.09) * 0.25)),
    "Chop": (QUIET + 2, lambda: reverberate(mix(knock(270, 0.15), burst(0.06, 1200, 5000)), 0.7, 0.2)),
    "TreeFall": (
        LOUD,
        lambda: mix(
            creak(1.1, 22, 45, 95), (0.6, rustle(1.2, 70) * 0.5), (1.15, splinter()), (1.2, thud(58, 0.7) * 1.5)
        ),
    ),
    "Scythe": (FAINT + 2, lambda: mix(whoosh(0.24, 1500, 4200), (0.1, rustle(0.15, 8) * 0.6))),
    "Forage": (FAINT, lambda: rustle(0.7)),
    "Fishing": (QUIET - 2, lambda: mix(whoosh(0.2, 1200, 3000) * 0.5, (0.3, splash(0.25)))),
    "Scared": (QUIET, lambda: voice(0.24, (270, 400, 330), (AH, AH), 0.1, breath=0.2)),
    "Step": (FAINT - 5, lambda: mix(thud(160, 0.05) * 0.6, burst(0.07, 700, 3000, 0.006))),
    "Eat": (FAINT, lambda: repeat(3, 0.2, lambda: rustle(0.05, 5))),
}
COMBAT = {
    "BowDraw": (FAINT - 3, lambda: creak(0.3, 70, 170)),
    "BowShoot": (QUIET, lambda: mix(twang(165, 0.18), whoosh(0.2, 1800, 3800) * 0.5)),
    "ArrowHit": (QUIET + 2, lambda: mix(thud(170, 0.1), burst(0.04, 1000, 4000))),
    "ArrowGround": (FAINT, lambda: mix(knock(300, 0.05), twang(95, 0.14) * 0.4)),
    "FireArrow": (QUIET, lambda: mix(twang(165, 0.18), ignition() * 0.6)),
    "Slash": (PLAIN - 1, lambda: mix(whoosh(0.18, 900, 3800), (0.09, clang(2100, 0.3) * 0.2))),
    "Thrust": (PLAIN - 2, lambda: mix(whoosh(0.14, 500, 1800), (0.1, thud(150, 0.1) * 0.6))),
    "Block": (PLAIN, lambda: mix(knock(210), clang(760, 0.3) * 0.7)),
    "Hit": (PLAIN, lambda: mix(thud(125, 0.16), burst(0.06, 600, 3000) * 0.8)),
    "Throw": (QUIET, whoosh),
    "Smoke": (PLAIN, lambda: mix(thud(140, 0.1), burst(0.8, 900, 5000, 0.02))),
    "Rage": (PLAIN, lambda: voice(0.75, (130, 200, 190, 140), (OH, AH, AH), 0.55, breath=0.25)),
    "Land": (LOUD, lambda: rubble(0.5, 10)),
    "Horn": (LOUD, lambda: hall(mix(horn(pitch("d3"), 0.5), (0.5, horn(pitch("a3"), 1.4))), 2.6)),
    "Charge": (
        LOUD,
        lambda: hall(
            mix(
                run(horn, "a3 d4 a3", 0.17, 0.13), (0.51, run(horn, "d4 a4", 0, 0.9) * 0.7), repeat(4, 0.17, drum) * 0.5
            )
        ),
    ),
    "Ignite": (PLAIN, ignition),
    "Explosion": (HUGE, lambda: hall(mix(blast(2.4), (0.2, rubble(2) * 0.4)))),
    "Boulder": (LOUD, lambda: rubble(0.8, 16)),
}
BUILDINGS = {
    "Start": (PLAIN - 2, lambda: repeat(4, 0.09, lambda: knock(uniform(240, 460)))),
    "Complete": (PLAIN, lambda: hall(mix(thud(100) * 0.8, (0.08, run(lute, "d4 f#4 a4 d5", 0.08))), 1.2)),
    "CastleUpgrade": (
        LOUD,
        lambda: hall(
            mix(
                rubble(0.8, 10) * 0.4,
                run(horn, "d4 f#4 a4", 0.2, 0.18),
                (0.6, run(horn, "d4 a4 d5", 0, 1.1) * 0.6),
                (0.6, drum()),
            )
        ),
    ),
    "Popup": (FAINT, lambda: mix(knock(230), rustle(0.12, 5) * 0.4)),
    "WallHit": (PLAIN - 1, splinter),
    "Collapse": (LOUD + 1, lambda: mix(splinter(), (0.1, rubble(1.6, 45)))),
    "Door": (QUIET, lambda: mix(creak(0.4, 60, 130, 90), (0.4, knock(160, 0.2)))),
    "Crank": (QUIET - 2, lambda: mix(repeat(5, 0.11, lambda: knock(820, 0.04)), creak(0.55, 30, 50) * 0.6)),
    "Catapult": (LOUD, lambda: mix(twang(62, 0.5), whoosh(0.4, 200, 900), (0.16, knock(130, 0.35) * 1.3))),
    "Ballista": (LOUD - 2, lambda: mix(twang(88, 0.45), knock(220), whoosh(0.35, 900, 2600) * 0.6)),
    "Roll": (
        QUIET - 2,
        lambda: mix(
            noise(0.9, 60, 300) * swell(0.9, 0.1, 0.2),
            scatter(0.8, 7, lambda: knock(uniform(140, 240))) * 0.4,
            creak(0.6, 35, 55) * 0.4,
        ),
    ),
    "Shatter": (PLAIN, lambda: mix(scatter(0.25, 12, lambda: clink(uniform(1400, 4200), 0.09), 1), splash(0.3) * 0.6)),
    "Trap": (PLAIN, lambda: mix(clang(480, 0.2), knock(300), (0.04, knock(700, 0.05)))),
    "Bell": (LOUD, lambda: hall(mix(bell(pitch("d5")), (0.55, bell(pitch("d5")) * 0.8)))),
    "PartPlace": (PLAIN, lambda: mix(knock(180, 0.22), (0.1, knock(260) * 0.5))),
    "BoatLaunch": (
        LOUD,
        lambda: mix(creak(1.5, 18, 40, 28), noise(1.6, 50, 260) * swell(1.6, 0.6, 0.4), (1.3, splash(1.8) * 1.6)),
    ),
    "Sail": (PLAIN, lambda: mix(repeat(3, 0.17, wingbeat), (0.5, thud(75, 0.4)), (0.6, creak(1.2, 25, 48, 30)))),
    "Forge": (PLAIN - 2, lambda: hall(mix(clang(1050, 0.8), (0.3, clang(1060, 0.3) * 0.3)), 1)),
    "Statue": (
        LOUD,
        lambda: hall(mix(run(choir, "d3 a3 d4 f#4 a4", 0.1, 1.7), (0.4, run(celesta, "a5 d6 e6 a6", 0.14) * 0.6)), 3),
    ),
    "StoneMove": (
        PLAIN,
        lambda: mix(noise(0.9, 70, 650) * swell(0.9, 0.1, 0.15) * (0.5 + drift(0.9, 14)), (0.8, thud(80, 0.3))),
    ),
    "Banner": (QUIET, lambda: repeat(3, 0.1, lambda: whoosh(0.12, 300, 1000))),
    "FireLoop": (FAINT, lambda: crackle(LOOP_SECONDS)),
    "Kindle": (LOUD, lambda: hall(mix(ignition(), (0.3, run(harp, "d3 a3 d4 e4 a4 d5", 0.11) * 0.6)))),
}
ENEMIES = {
    "Chatter1": (QUIET, lambda: gibber(4)),
    "Chatter2": (QUIET, lambda: gibber(6)),
    "Attack": (QUIET + 2, lambda: mix(voice(0.22, (260, 420, 240), (EH, AH), 0.9, breath=0.4), whoosh(0.16) * 0.4)),
    "Hit": (QUIET + 2, lambda: mix(squelch(0.12), voice(0.12, (520, 380), (EE, EH), 0.6))),
    "Die": (
        PLAIN - 1,
        lambda: mix(voice(0.36, (560, 440, 170), (EE, AH, OO), 0.7), squelch(0.2) * 0.6, (0.1, puff(0.5))),
    ),
    # Its cry goes up with the flames, which flare and die down to embers.
    "FireDie": (
        PLAIN - 1,
        lambda: mix(
            voice(0.5, (600, 720, 380, 150), (EE, AH, OO), 0.8, breath=0.4),
            sweep(0.8, 300, 1100, 400) * decay(0.8, 0.25) * 0.8,
            crackle(1.1)[: len(clock(1.1))] * decay(1.1, 0.35),
        ),
    ),
    "Steal": (
        PLAIN,
        lambda: mix(
            jingle(0.1, 2) * 0.5,
            *((index * 0.1, voice(0.08, (640 - index * 45, 560 - index * 45), (EE, EH), 0.4)) for index in range(5)),
        ),
    ),
    "Spawn": (PLAIN - 3, lambda: mix(whoosh(0.45, 150, 700), (0.2, squelch() * 0.6))),
    "PortalLoop": (
        QUIET - 2,
        lambda: hum("d2", "eb2", "a2", "ab3") * 0.25 + noise(LOOP_SECONDS, 120, 600) * drift(LOOP_SECONDS, 0.6),
    ),
    "PortalOpen": (
        LOUD,
        lambda: hall(mix(sweep(2, 90, 200, 900, 300) * swell(2, 1.2, 0.7), run(choir, "d2 ab2 eb3", 0.2, 1.4)), 2.5),
    ),
    "PortalHit": (PLAIN, lambda: mix(splinter(), glide(0.35, 190, 90) * decay(0.35) * 0.6)),
    "PortalCollapse": (HUGE, lambda: hall(mix(blast(1.6) * 0.7, rubble(2.6, 60), roar(2, 70) * 0.9), 2.5)),
    "Tentacle": (PLAIN, lambda: mix(whoosh(0.3, 250, 1200), (0.24, squelch()))),
    "BossRoar": (LOUD + 1, lambda: hall(roar(1.7, 62))),
    "BossStep": (PLAIN - 3, lambda: mix(thud(52, 0.45), scatter(0.2, 3, pebble, 1) * 0.2)),
    "BossBash": (LOUD + 1, lambda: mix(blast(0.6), rubble(0.8, 14) * 0.7)),
    "Puke": (PLAIN, lambda: mix(voice(0.8, (95, 120, 60), (OO, AH, OH), 1, (16, 0.12), 1.4), (0.35, squelch(0.7)))),
    "SquidCry": (PLAIN, lambda: hall(voice(1, (700, 1050, 900, 520), (OO, EE, OH), 0.3, (17, 0.06)))),
    "Flap": (QUIET - 2, wingbeat),
    "StealerCry": (PLAIN, lambda: hall(voice(0.55, (800, 1400, 1250, 700), (EH, EE), 0.8, breath=0.5), 1)),
    "CrusherCharge": (LOUD, lambda: mix(roar(0.9, 100), repeat(7, 0.14, lambda: thud(70)) * 0.6)),
    "Rumble": (LOUD - 2, lambda: mix(noise(3.5, 30, 170) * swell(3.5, 0.6, 1.6), scatter(3, 22, pebble) * 0.12)),
    "Swirl": (LOUD - 2, lambda: hall(sweep(2, 200, 1400, 400, 2600, 300) * swell(2, 0.8, 0.8))),
    "Wave": (
        PLAIN,
        lambda: hall(mix(repeat(3, 0.42, lambda: drum(58, 1)), (0.3, run(horn, "d2 eb3", 0.1, 1.6) * 0.5)), 3),
    ),
}
WILDLIFE = {
    "Bark": (
        PLAIN - 2,
        lambda: reverberate(
            repeat(2, 0.24, lambda: voice(0.14, (330, 480, 280), (OH, AH, OO), 0.45, breath=0.3)), 0.7, 0.2
        ),
    ),
    "Howl": (PLAIN - 3, lambda: hall(howl(), 2.5)),
    "Whimper": (QUIET, lambda: repeat(3, 0.26, lambda: voice(0.2, (950, 1150, 800), (EE, OO)))),
    "Meow": (QUIET, lambda: voice(0.6, (560, 760, 720, 520), (EE, EH, AH, OO), size=0.7, breath=0.02)),
    "Boar": (PLAIN, lambda: repeat(3, 0.2, lambda: voice(0.17, (85, 120, 70), (OH, OO), 1, breath=0.4))),
    "Squeal": (PLAIN - 3, lambda: voice(0.45, (900, 1500, 1350, 1000), (EH, EE), 0.4)),
    "Deer": (QUIET, lambda: voice(0.3, (480, 560, 400), (EH, AH), 0.2, (20, 0.03))),
    "Rabbit": (FAINT + 2, lambda: mix(glide(0.09, 1900, 2600, 1700) * swell(0.09, 0.02, 0.04), rustle(0.1, 4) * 0.5)),
    "Chirp": (FAINT, birdsong),
    "Flutter": (QUIET - 2, lambda: scatter(0.7, 22, lambda: whoosh(0.06, 500, 1600), 0.6)),
    "Crow": (QUIET, lambda: hall(crow(), 1.2)),
    "Mule": (
        PLAIN - 3,
        lambda: repeat(
            2, 0.62, lambda: mix(voice(0.25, (720, 820), (EE, EE), 0.4), (0.24, voice(0.36, (250, 210), (AH, OH), 0.5)))
        ),
    ),
    "Rustle": (QUIET - 2, lambda: rustle(0.5)),
}
POWERS = {
    "Activate": (LOUD - 2, lambda: mix(whoosh(0.6, 400, 3000) * 0.7, (0.2, chime("d5 a5 d6 e6 a6", 0.05)))),
    "Deactivate": (PLAIN - 2, lambda: chime("a5 e5 d5 a4")),
    "Ready": (QUIET, lambda: chime("a5 d6", 0.12)),
    "Ice": (
        PLAIN,
        lambda: hall(
            mix(
                scatter(0.4, 20, lambda: clink(uniform(2400, 5200), 0.14), 0.6),
                burst(0.4, 2500, 8000, 0.05),
                thud(120) * 0.5,
            ),
            1,
        ),
    ),
    "Bats": (
        PLAIN - 2,
        lambda: mix(
            scatter(1.1, 34, lambda: whoosh(0.07, 400, 1400)),
            scatter(1, 9, lambda: glide(0.04, 5200, 3800) * decay(0.04)) * 0.4,
        ),
    ),
    "Transform": (PLAIN, lambda: hall(mix(puff(0.7) * 2, run(celesta, "d5 e5 f#5 g#5 bb5 c6", 0.05) * 0.6))),
    "Teleport": (
        PLAIN,
        lambda: hall(mix(whoosh(0.7, 300, 4000), glide(0.7, 220, 330, 1320) * swell(0.7, 0.4, 0.25) * 0.25)),
    ),
    "Summon": (LOUD - 2, lambda: hall(mix(run(choir, "d3 a3 f4 e5", 0.12, 1.2), drum(55, 1.2) * 0.7), 2.6)),
    "Rune": (PLAIN - 2, lambda: mix(burst(0.3, 90, 700, 0.05), (0.2, chime("e5")))),
    "Solved": (
        LOUD,
        lambda: hall(
            mix(run(harp, "d4 e4 f#4 a4 b4 d5 e5 f#5 a5 d6", 0.07), (0.5, run(choir, "d4 a4 f#5", 0, 1.6) * 0.6)), 2.6
        ),
    ),
    "Failed": (PLAIN, lambda: hall(mix(thud(70, 0.5), run(lute, "eb3 d3", 0.25)))),
    "GlowLoop": (FAINT, lambda: hum("d4", "a4", "e5", "a5")),
    "GhostAppear": (
        QUIET,
        lambda: hall(mix(run(choir, "a4 e5", 0.15, 0.5), run(celesta, "a5 b5 e6", 0.13) * 0.4), 2.5),
    ),
    "GhostVanish": (QUIET - 2, lambda: hall(mix(whoosh(0.9, 1200, 3000) * 0.3, run(celesta, "e6 b5 a5", 0.13)), 2.5)),
}
INTERFACE = {
    "Move": (FAINT + 2, lambda: knock(880, 0.05)),
    "Select": (PLAIN - 3, lambda: mix(knock(660, 0.05) * 0.4, run(lute, "a4 d5", 0.05))),
    "Back": (QUIET, lambda: run(lute, "d5 a4", 0.05)),
    "Open": (QUIET, lambda: mix(whoosh(0.25, 700, 2400) * 0.6, run(harp, "d4 a4 e5", 0.05))),
    "Close": (QUIET, lambda: mix(whoosh(0.25, 600, 1500) * 0.6, run(harp, "e5 a4 d4", 0.05))),
    "Page": (QUIET - 2, lambda: mix(whoosh(0.22, 1400, 4000), rustle(0.15, 5) * 0.4)),
    "Unveil": (PLAIN, lambda: hall(mix(whoosh(1.2, 400, 1800) * 0.5, run(harp, "d4 e4 g4 a4 c5 d5 e5 a5", 0.09)))),
    "RankUp": (
        LOUD,
        lambda: hall(
            mix(
                run(horn, "a3 d4 f#4", 0.15, 0.13),
                (0.45, run(horn, "d4 a4", 0, 0.9) * 0.7),
                (0.45, chime("d6 f#6 a6") * 0.5),
            )
        ),
    ),
    "Joined": (PLAIN, lambda: chime("d5 f#5 a5", 0.11)),
    "Left": (PLAIN, lambda: chime("a5 f5 d5", 0.11)),
    "Dawn": (
        PLAIN,
        lambda: hall(
            mix(
                run(harp, "d4 a4 d5 e5 f#5 a5", 0.16),
                run(strings, "d3 a3 f#4", 0.1, 1.8) * 0.4,
                (0.96, celesta(pitch("d6")) * 0.6),
            ),
            2.6,
        ),
    ),
    "Victory": (
        LOUD,
        lambda: hall(
            mix(
                run(horn, "d4 a4 g4 a4", 0.24, 0.22),
                (0.96, run(horn, "d4 f#4 a4 d5", 0, 1.8) * 0.5),
                (0.96, drum()),
                (0.96, bell(pitch("d5")) * 0.4),
            ),
            2.6,
        ),
    ),
    "Defeat": (
        LOUD - 2,
        lambda: hall(
            mix(run(horn, "a3 g3 f3 e3", 0.5, 0.48), (2, run(strings, "d2 d3 f3 a3", 0, 2) * 0.6), (2, drum(52, 1.5))),
            3,
        ),
    ),
    "Title": (
        LOUD - 2,
        lambda: hall(mix(run(harp, "d3 a3 d4 f4 a4 d5 e5 a5", 0.1), run(choir, "d3 a3 f4", 0, 2.2) * 0.5), 3),
    ),
}
WEATHER = {
    "Thunder1": (LOUD, lambda: thunder(6, 0.12)),
    "Thunder2": (LOUD - 2, lambda: thunder(7, 0)),
    "Strike": (HUGE, lambda: thunder(3.5, 1.2)),
}
GROUPS = {
    "Coins": COINS,
    "Monarch": MONARCH,
    "Citizens": CITIZENS,
    "Combat": COMBAT,
    "Buildings": BUILDINGS,
    "Enemies": ENEMIES,
    "Wildlife": WILDLIFE,
    "Powers": POWERS,
    "UI": INTERFACE,
    "Weather": WEATHER,
}


def trimmed(sound):
    """Drops the inaudible tail and closes the end without a click."""
    sound = sound[: np.nonzero(np.abs(sound) > np.abs(sound).max() * 0.004)[0][-1] + 1]
    return sound * swell(len(sound) / synth.RATE, 0.0003, 0.012)


def build():
    for group, effects in GROUPS.items():
        for name, (level, recipe) in effects.items():
            path = f"Sounds/{group}/{name}"
            synth.reseed(path)
            if name.endswith("Loop"):
                synth.write(
                    path, synth.looped(recipe(), LOOP_SECONDS), level, quality=8
                )  # coarser coding clicks at the seam
            else:
                synth.write(path, trimmed(recipe()), level)
