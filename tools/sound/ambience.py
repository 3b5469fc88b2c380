"""The sounds of places, as seamless loops."""
import synth
from foley import (
    AH,
    EH,
    OH,
    birdsong,
    bubble,
    burst,
    clang,
    crackle,
    creak,
    crow,
    glide,
    howl,
    knock,
    owl,
    repeat,
    voice,
)
from instruments import celesta, pitch
from synth import band, clock, drift, mix, noise, reverberate, scatter, sine, swell, uniform

SECONDS = 32


def bed(low, high, speed, floor=0.3):
    """Noise that rises and falls."""
    return noise(SECONDS, low, high) * (floor + (1 - floor) * drift(SECONDS, speed) ** 2)


def far(count, make, space=1.8):
    """Calls from a distance."""
    return reverberate(scatter(SECONDS, count, make), space, 0.6)


def wind():
    return bed(90, 420, 0.1) + bed(420, 700, 0.13, 0.05) * 0.5 + bed(800, 1100, 0.16, 0) * 0.16


def crickets(frequency, chirps):
    time = clock(SECONDS)
    return (
        sine(time * frequency)
        * sine(time * 30).clip(0) ** 2
        * sine(time * chirps / SECONDS).clip(0) ** 2
        * drift(SECONDS, 0.1)
    )


def frog():
    return repeat(2, 0.2, lambda: voice(0.13, (110, 140), (OH, EH), 0.3, (38, 0.2)))


def birds(count):
    return far(count, lambda: birdsong(uniform(2100, 4200)) * uniform(0.2, 1))


def water(count):
    return scatter(SECONDS, count, lambda: bubble(uniform(350, 1500)) * uniform(0.1, 0.5))


def surf():
    def breaker():
        return mix(noise(6, 120, 900) * swell(6, 2, 3.8), (1.6, noise(5, 1200, 5000) * swell(5, 0.7, 4.2) * 0.35))

    return mix(bed(70, 380, 0.1) * 0.4, *((index * SECONDS / 5, breaker() * uniform(0.6, 1)) for index in range(5)))


def town():
    def talk():
        level = uniform(110, 240)
        return repeat(
            int(uniform(2, 6)),
            0.17,
            lambda: voice(0.15, (level * uniform(0.9, 1.2), level), (OH, (AH, EH)[int(uniform(0, 2))])),
        )

    return mix(
        band(far(34, talk, 1), 150, 900),
        far(7, lambda: repeat(3, 0.45, lambda: knock(480))) * 0.14,
        far(3, lambda: repeat(2, 0.4, lambda: clang(1100))) * 0.08,
        crackle(SECONDS) * 0.12,
    )


def wind_chime():
    return celesta(pitch(("e5", "g5", "a5", "b5", "d6")[int(uniform(0, 5))]))


def ice_groan():
    return glide(1.6, 620, 210, 120, 90) * swell(1.6, 0.05, 1.4)


PLACES = {
    "Wind": (-30, wind),
    "ForestWind": (
        -32,
        lambda: mix(
            bed(1300, 5000, 0.14, 0.15) * 0.6, bed(150, 600, 0.1), far(4, lambda: creak(1.2, 20, 42, 26)) * 0.2
        ),
    ),
    "Rain": (
        -27,
        lambda: mix(
            bed(900, 7000, 0.1, 0.8),
            bed(120, 700, 0.1, 0.7) * 0.5,
            scatter(SECONDS, 1100, lambda: burst(0.012, 1200, 6000)) * 1.3,
            water(160) * 0.5,
        ),
    ),
    "River": (-35, lambda: mix(bed(250, 1500, 0.5, 0.5) * 0.4, water(900))),
    "Shore": (-28, surf),
    "Waterfall": (-26, lambda: mix(bed(90, 1100, 0.4, 0.85), bed(1100, 5000, 0.7, 0.8) * 0.4, water(400) * 0.5)),
    "Cave": (-30, lambda: mix(bed(45, 190, 0.08), far(26, lambda: bubble(uniform(700, 1700)), 3.5) * 0.6)),
    "Town": (-35, town),
    "Winter": (-31, lambda: wind() + bed(1250, 1400, 0.2, 0) * 0.25 + bed(3000, 7000, 0.15, 0.1) * 0.1),
    "OakAndBirchDay": (-33, lambda: mix(birds(26), wind() * 0.14)),
    "OakAndBirchNight": (
        -36,
        lambda: mix(
            crickets(4200, 70) * 0.3, crickets(3700, 53) * 0.2, far(2, owl) * 0.4, far(5, frog) * 0.25, wind() * 0.14
        ),
    ),
    "BambooDay": (
        -33,
        lambda: mix(
            birds(14),
            far(14, lambda: knock(uniform(400, 800), 0.2)) * 0.25,
            far(7, wind_chime) * 0.25,
            bed(1800, 5000, 0.14, 0.1) * 0.12,
        ),
    ),
    "BambooNight": (
        -35,
        lambda: mix(crickets(4700, 96) * 0.25, far(24, frog) * 0.5, far(4, wind_chime) * 0.15, water(200) * 0.2),
    ),
    "AshfieldsDay": (-34, lambda: mix(far(4, crow) * 0.6, wind() * 0.5, far(4, lambda: creak(1.4, 18, 36, 22)) * 0.3)),
    "AshfieldsNight": (-34, lambda: mix(bed(40, 150, 0.1), crackle(SECONDS) * 0.15, far(2, owl) * 0.2, wind() * 0.3)),
    "FrostreachDay": (-34, lambda: mix(birds(6) * 0.6, far(2, crow) * 0.3, wind() * 0.55)),
    "FrostreachNight": (-34, lambda: mix(far(2, howl, 3.5) * 0.45, far(3, ice_groan, 3) * 0.1, wind() * 0.5)),
}


def build():
    for name, (level, recipe) in PLACES.items():
        synth.reseed(name)
        synth.write(f"Sounds/Ambience/{name}", synth.looped(recipe(), SECONDS), level, window=3, quality=2)
