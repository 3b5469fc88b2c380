"""Materials and throats: the raw sounds that effects and ambience are mixed from."""
import numpy as np

from instruments import pitch
from synth import RATE, band, clock, contour, cycles, decay, mix, modes, noise, scatter, sine, swell, uniform

AH, OH, OO, EH, EE = (800, 1250), (500, 850), (330, 720), (580, 1850), (320, 2400)


def burst(seconds, low, high, attack=0.001):
    return noise(seconds, low, high) * decay(seconds, attack)


def thud(frequency=90, seconds=0.22):
    body = sine(cycles(frequency * (1 + np.exp(-clock(seconds) * 45)))) * decay(seconds)
    return mix(body, burst(seconds * 0.6, frequency, frequency * 7) * 0.8)


def knock(frequency=380, seconds=0.13):
    return mix(
        modes(frequency, seconds, ((1, 1, 1), (1.63, 0.6, 0.7), (2.71, 0.45, 0.45), (4.3, 0.2, 0.3))),
        burst(0.025, 700, 4000) * 0.9,
    )


def clink(frequency=2600, seconds=0.35):
    return (
        mix(
            modes(
                frequency,
                seconds,
                ((1, 1, 1), (1.007, 0.4, 0.9), (1.72, 0.45, 0.6), (2.33, 0.3, 0.4), (3.9, 0.12, 0.2)),
            ),
            burst(0.008, 3000, 9000) * 0.6,
        )
        * 0.6
    )


def clang(frequency=620, seconds=0.6):
    return (
        mix(
            modes(
                frequency,
                seconds,
                ((1, 0.7, 0.8), (1.47, 0.6, 1), (2.09, 0.6, 0.7), (2.76, 0.5, 0.5), (4.2, 0.35, 0.4), (5.8, 0.2, 0.2)),
            ),
            burst(0.03, 1000, 7000),
        )
        * 0.6
    )


def pebble():
    return mix(knock(uniform(700, 1900), 0.04) * 0.4, burst(0.05, 500, 3500) * 0.7)


def rubble(seconds, count=30):
    return mix(
        thud(60, seconds * 0.6),
        burst(seconds, 50, 420, 0.02),
        scatter(seconds, count, pebble, 1) * 0.7,
        scatter(seconds * 0.6, count // 5, lambda: thud(uniform(80, 170)), 0.6) * 0.7,
    )


def sweep(seconds, *centres):
    """Noise whose colour glides through the given frequencies."""
    place = contour(seconds, *np.log2(centres))
    bands = np.arange(np.floor(place.min()), place.max() + 1, 0.5)
    return sum(noise(seconds, 2**at * 0.8, 2**at * 1.25) * np.exp(-(((place - at) * 2.2) ** 2)) for at in bands)


def whoosh(seconds=0.25, low=500, high=2200):
    return sweep(seconds, low, high, low * 1.3) * swell(seconds, seconds * 0.5, seconds * 0.5)


def rustle(seconds, count=30):
    return scatter(seconds, count, lambda: burst(uniform(0.03, 0.1), 1500, uniform(3000, 7000), 0.01), 0.4)


def glide(seconds, *frequencies):
    return sine(cycles(contour(seconds, *frequencies)))


def bubble(frequency=600):
    return glide(0.07, frequency, frequency * 1.9) * decay(0.07, 0.003)


def splash(seconds=0.5):
    return mix(
        bubble(330) * 1.2,
        burst(seconds, 700, 5000, 0.015) * 0.6,
        scatter(seconds, 9, lambda: bubble(uniform(500, 1600)), 0.7) * 0.5,
    )


def squelch(seconds=0.35):
    return mix(
        thud(110, 0.16),
        burst(seconds, 300, 1700, 0.01) * 0.7,
        scatter(seconds, 8, lambda: bubble(uniform(160, 560)), 0.6) * 0.8,
    )


def creak(seconds, *rates):
    """Wood under strain: a train of slips through the wood's own resonance."""
    slips = np.diff(np.floor(cycles(contour(seconds, *rates) * (1 + noise(seconds, 2, 30) * 0.4))), prepend=0)
    return np.convolve(slips, knock(430, 0.025))[: len(slips)] * swell(seconds, seconds * 0.3, seconds * 0.3) * 0.4


def twang(frequency=150, seconds=0.25):
    return mix(modes(frequency, seconds, [(n, 1 / n, 1 / n**0.5) for n in range(1, 9)]) * 0.6, burst(0.02, 900, 4000))


def voice(seconds, pitches, vowels, rough=0.0, tremble=(0, 0), size=1.0, breath=0.08):
    """A throat. The pitch and the vowel glide through their values; a larger `size` deepens the vowels."""
    time = clock(seconds)
    frequency = contour(seconds, *pitches) * (
        1 + tremble[1] * sine(time * tremble[0]) + noise(seconds, 10, 90) * (0.015 + rough * 0.2)
    )
    first, second = (contour(seconds, *(vowel[index] / size for vowel in (*vowels, vowels[-1]))) for index in (0, 1))
    turns, sound = cycles(frequency), np.zeros(len(time))
    for n in range(1, min(int(5000 / min(pitches)), 48) + 1):
        partial = frequency * n
        weight = 1 / (1 + ((partial - first) / 140) ** 2) + 0.6 / (1 + ((partial - second) / 200) ** 2) + 0.05
        sound += sine(turns * n) * weight / n**0.6 * (partial < RATE * 0.4)
    sound *= 1 + rough * 2 * noise(seconds, 20, 70) + tremble[1] * 4 * sine(time * tremble[0])
    return (sound / sound.std() * 0.3 + noise(seconds, 600 / size, 3000 / size) * breath) * swell(
        seconds, min(0.04, seconds / 5), seconds * 0.45
    )


def run(instrument, notes, gap, seconds=0.3):
    """Notes one after another."""
    return mix(*((index * gap, instrument(pitch(note), seconds)) for index, note in enumerate(notes.split())))


def repeat(count, gap, make):
    return mix(*((index * gap * uniform(0.96, 1.04), make()) for index in range(count)))


def hoof(frequency):
    return mix(
        thud(frequency * 0.3, 0.1) * 0.8, knock(frequency, 0.06) * 0.55, (0.012, burst(0.07, 900, 3200, 0.006) * 0.3)
    )


def crackle(seconds):
    pops = scatter(
        seconds, round(seconds * 13), lambda: burst(uniform(0.004, 0.02), 900, 6500) * uniform(0.3, 1) ** 3 * 2.4
    )
    return mix(noise(seconds, 60, 330) * 0.3, noise(seconds, 1500, 5000) * 0.03, pops)


def blast(seconds):
    return band(
        np.tanh(mix(thud(48, seconds * 0.7) * 2, burst(seconds, 40, 600) * 2.5, burst(seconds * 0.3, 400, 4000))),
        25,
        6000,
    )


def thunder(seconds, crack):
    rolls = scatter(seconds * 0.6, 14, lambda: burst(uniform(1, seconds * 0.5), 35, uniform(160, 420), 0.08), 0.8)
    return mix(rolls, scatter(0.3, 12, lambda: burst(0.25, 300, 5000), 1) * crack)


def birdsong(frequency=3000):
    """One bird's phrase: a figure repeated a few times, sometimes ending in a trill."""
    shape, length = [frequency * uniform(0.75, 1.3) for _ in range(3)], uniform(0.07, 0.17)
    count = int(uniform(2, 6))
    notes = [
        (
            index * length * 1.5,
            glide(length, *(value * (1 - index * 0.02) for value in shape)) * swell(length, length / 3, length / 2),
        )
        for index in range(count)
    ]
    trill = [
        (count * length * 1.5 + index * 0.05, glide(0.04, frequency * 1.4, frequency) * swell(0.04, 0.01, 0.02) * 0.6)
        for index in range(int(uniform(-6, 9)))
    ]
    return mix(*notes, *trill)


def crow():
    return repeat(2, 0.4, lambda: voice(0.28, (480, 540, 420), (AH, EH), 0.5, size=0.8))


def howl():
    return voice(2.4, (300, 470, 490, 480, 440, 330), (OO, OH, OO), tremble=(5, 0.006), breath=0.02)
