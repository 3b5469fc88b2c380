"""The band. Each instrument is a function of a frequency and a length in seconds."""
import numpy as np

from synth import RATE, clock, contour, cycles, decay, mix, modes, noise, sine, swell, uniform

_STEPS = {"c": 0, "d": 2, "e": 4, "f": 5, "g": 7, "a": 9, "b": 11}
_TABLE = np.arange(2048) / 2048


def semitone(name):
    """The step above C of a name such as "f#" or "Bb"."""
    return _STEPS[name[0].lower()] + name[1:].count("#") - name[1:].count("b")


def hertz(key):
    return 440 * 2 ** ((key - 69) / 12)


def pitch(note):
    """The frequency of a note such as "a4"."""
    return hertz(semitone(note[:-1]) + 12 * (int(note[-1]) + 1))


def _plucked(frequency, ring, place, slope, damping, stiffness=0.0):
    partials = [
        (n * np.sqrt(1 + stiffness * n * n), abs(np.sin(n * np.pi * place)) / n**slope, 1 / (1 + damping * (n - 1)))
        for n in range(1, 15)
    ]
    return modes(frequency, ring * (260 / frequency) ** 0.35, partials, 0.003)


def harp(frequency, _seconds=0):
    return _plucked(frequency, 3.6, 0.3, 1.8, 0.45) * 0.9


def lute(frequency, _seconds=0):
    return mix(_plucked(frequency, 2.2, 0.17, 1.25, 0.3), noise(0.03, 150, 900) * decay(0.03) * 0.1) * 0.8


def zither(frequency, _seconds=0):
    return mix(_plucked(frequency, 2.6, 0.11, 1.0, 0.33), _plucked(frequency * 1.002, 2, 0.2, 1.4, 0.5) * 0.4) * 0.65


def piano(frequency, seconds):
    ring = min(seconds + 3, 5.5)
    return mix(*(_plucked(frequency * detune, ring, 0.14, 1.75, 0.35, 0.0003) for detune in (0.9993, 1.0007)))


def celesta(frequency, _seconds=0):
    return modes(frequency, 2.8, ((1, 0.7, 1), (2, 0.12, 0.5), (4.01, 0.12, 0.2), (6.8, 0.03, 0.08)), 0.002)


def bell(frequency, seconds=4.0):
    return (
        modes(
            frequency,
            max(seconds, 3),
            (
                (0.5, 0.35, 1),
                (1, 0.6, 0.8),
                (1.003, 0.3, 0.8),
                (1.19, 0.3, 0.55),
                (1.5, 0.16, 0.4),
                (2, 0.4, 0.4),
                (2.66, 0.14, 0.2),
                (4.07, 0.1, 0.1),
            ),
        )
        * 0.6
    )


def _sustained(frequency, seconds, spectrum, vibrato, scoop=0.0):
    """A held tone whose harmonics are `spectrum(number, frequency)`, with a vibrato that sets in gently."""
    time = clock(seconds)
    table = sum(
        spectrum(n, n * frequency) * sine(_TABLE * n + n * n * 0.07)
        for n in range(1, min(int(RATE * 0.3 / frequency), 40) + 1)
    )
    bend = vibrato * sine(time * uniform(4.7, 5.5) + uniform(0, 1)) * np.clip(time * 2 - 0.3, 0, 1) - scoop * np.exp(
        -time * 22
    )
    return np.interp((cycles(frequency * (1 + bend)) + uniform(0, 1)) % 1, _TABLE, table / table.std() * 0.4, period=1)


def _resonance(frequency, *peaks):
    return sum(level / (1 + ((frequency - centre) / width) ** 2) for centre, width, level in peaks)


def flute(frequency, seconds, breath=0.07, scoop=0.008):
    length = seconds + 0.12
    tone = _sustained(frequency, length, lambda n, _: (1, 0.28, 0.16, 0.04, 0.02, 0)[min(n - 1, 5)], 0.0045, scoop)
    air = noise(length, frequency, frequency * 4) * breath * (1 + 3 * np.exp(-clock(length) * 25))
    return (tone + air) * swell(length, 0.05, 0.16) * contour(length, 0.9, 1, 0.75)


def reed_flute(frequency, seconds):
    return flute(frequency, seconds, 0.15, 0.04)


def fiddle(frequency, seconds):
    def body(n, partial):
        return (
            0.15 + _resonance(partial, (290, 110, 1), (520, 160, 0.9), (1150, 350, 0.5), (2500, 500, 0.35))
        ) / n**1.15

    length = seconds + 0.2
    tone = _sustained(frequency, length, body, 0.006, 0.006) + noise(length, 1200, 3500) * 0.02
    return tone * swell(length, 0.11, 0.25) * contour(length, 0.75, 1, 0.7) * 0.9


def horn(frequency, seconds):
    length = seconds + 0.18
    shape = swell(length, 0.08, 0.22) * contour(length, 0.9, 1, 0.8)
    return _sustained(frequency, length, lambda n, partial: np.exp(-partial / 620) / n**0.3, 0.002, 0.02) * shape


def _ensemble(frequency, seconds, spectrum):
    length = seconds + 0.9
    voices = sum(_sustained(frequency * detune, length, spectrum, 0.003) for detune in (0.9965, 1, 1.004))
    return voices * swell(length, min(0.7, length / 2), 1.0) * 0.5


def strings(frequency, seconds):
    return _ensemble(frequency, seconds, lambda n, partial: np.exp(-partial / 1900) / n)


def choir(frequency, seconds):
    return _ensemble(
        frequency,
        seconds,
        lambda n, partial: _resonance(partial, (380, 160, 1), (820, 130, 0.6), (2700, 220, 0.1)) / n**0.5,
    )


def bass(frequency, seconds):
    return modes(frequency, min(seconds + 1.6, 4), ((1, 0.9, 1), (2, 0.45, 0.7), (3, 0.2, 0.45), (4, 0.08, 0.3)), 0.012)


def drum(frequency=78, seconds=0.7):
    skin = sine(cycles(frequency * (1 + 0.7 * np.exp(-clock(seconds) * 32)))) * decay(seconds)
    return mix(
        skin, modes(frequency * 2.3, 0.25, ((1, 0.3, 1), (1.5, 0.2, 0.6))), noise(0.07, 200, 1600) * decay(0.07) * 0.4
    )


def tap():
    return drum(190, 0.2) * 0.45


def shaker():
    return noise(0.11, 4500, 9000) * decay(0.11, 0.015) * 0.3
