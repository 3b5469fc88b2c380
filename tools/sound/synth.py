"""The building blocks of every sound. A sound is an array of samples at `RATE`."""
import subprocess
import zlib
from pathlib import Path

import numpy as np

RATE = 32000
CONTENT = Path(__file__).resolve().parents[2] / "content"
CEILING = 0.8  # leaves room for the encoder's overshoot

_chance = np.random.default_rng(0)


def reseed(name):
    """Makes what follows depend on the name alone, so that one sound can change without the others."""
    global _chance
    _chance = np.random.default_rng(zlib.crc32(name.encode()))


def uniform(low, high):
    return _chance.uniform(low, high)


def clock(seconds):
    return np.arange(round(seconds * RATE)) / RATE


def contour(seconds, *values):
    """A line through evenly spaced values."""
    time = clock(seconds)
    return np.interp(time, np.linspace(0, seconds, len(values)), values)


def decay(seconds, attack=0.002):
    """Rises at once and has died away at the end."""
    time = clock(seconds)
    return np.minimum(time / attack, 1) * np.exp(-time * 6 / seconds) * np.minimum((seconds - time) * 8 / seconds, 1)


def swell(seconds, attack, release):
    time = clock(seconds)
    return np.sin(np.minimum(np.minimum(time / attack, (seconds - time) / release), 1) * np.pi / 2) ** 2


def cycles(frequency):
    """The phase, in turns, of a pitch that changes."""
    return np.cumsum(frequency) / RATE


def sine(turns):
    return np.sin(2 * np.pi * turns)


def band(sound, low, high):
    """Keeps the frequencies between `low` and `high`. The end wraps round to the start, so loops stay loops."""
    frequency = np.fft.rfftfreq(len(sound), 1 / RATE) + 1e-6
    gain = 1 / np.sqrt((1 + (low / frequency) ** 4) * (1 + (frequency / high) ** 4))
    return np.fft.irfft(np.fft.rfft(sound) * gain, len(sound))


def noise(seconds, low, high):
    sound = band(_chance.normal(size=round(seconds * RATE)), low, high)
    return sound / (sound.std() * 3)


def drift(seconds, speed):
    """A smooth wandering between 0 and 1 that loops."""
    time = clock(seconds) / seconds
    turns = max(round(speed * seconds), 1)
    wander = sum(sine(time * round(turns * ratio + 0.5) + uniform(0, 1)) / (1 + ratio) for ratio in (0.4, 1, 1.7, 2.9))
    return (wander - wander.min()) / np.ptp(wander)


def mix(*parts):
    """Adds sounds; a part may be (start in seconds, sound)."""
    placed = [(round(part[0] * RATE), part[1]) if isinstance(part, tuple) else (0, part) for part in parts]
    total = np.zeros(max(start + len(sound) for start, sound in placed))
    for start, sound in placed:
        total[start : start + len(sound)] += sound
    return total


def scatter(seconds, count, make, fading=0.0):
    """Many small sounds at random times; with `fading` they thin out and grow quieter."""
    times = [uniform(0, 1) ** (1 + fading) for _ in range(count)]
    return mix(*((time * seconds, make() * uniform(0.4, 1) * (1 - time) ** fading) for time in times))


def looped(sound, seconds):
    """Folds whatever rings on past the end back over the start."""
    length = round(seconds * RATE)
    return np.pad(sound, (0, -len(sound) % length)).reshape(-1, length).sum(axis=0)


def modes(frequency, seconds, partials, attack=0.001):
    """A struck thing. Each partial is (ratio, level, share of the time that it rings)."""
    return mix(
        *(
            sine(clock(seconds * ring) * frequency * ratio) * decay(seconds * ring, attack) * level
            for ratio, level, ring in partials
            if frequency * ratio < RATE * 0.45
        )
    )


def reverberate(sound, seconds, wet):
    """Sets a sound in a space whose highs die sooner than its lows."""
    response = mix(
        (0.02, noise(seconds, 120, 1800) * decay(seconds, 0.02)),
        (0.015, noise(seconds / 2, 1800, 6000) * decay(seconds / 2, 0.01) * 0.7),
    )
    response /= np.sqrt((response**2).sum())
    length = len(sound) + len(response)
    size = 1 << length.bit_length()
    return mix(sound, np.fft.irfft(np.fft.rfft(sound, size) * np.fft.rfft(response, size))[:length] * wet)


def loudness(sound, window):
    """The level of the loudest stretch, discounting the bass as the ear does."""
    power = np.cumsum(np.pad(band(sound, 130, 12000) ** 2, (1, round(window * RATE))))
    span = round(window * RATE)
    return np.sqrt((power[span:] - power[:-span]).max() / span)


def write(path, channels, decibels, window=0.15, quality=3):
    """Brings a sound to its level, rounds off any peak above the ceiling, and encodes it."""
    sound = np.atleast_2d(channels)
    sound = sound * 10 ** (decibels / 20) / loudness(sound.mean(axis=0), window)
    knee = CEILING / 2
    sound = np.where(
        np.abs(sound) < knee, sound, np.sign(sound) * (knee + knee * np.tanh((np.abs(sound) - knee) / knee))
    )
    target = CONTENT / f"{path}.ogg"
    target.parent.mkdir(parents=True, exist_ok=True)
    subprocess.run(
        [
            "oggenc",
            "--quiet",
            "--raw",
            f"--raw-chan={len(sound)}",
            f"--raw-rate={RATE}",
            f"--quality={quality}",
            "--serial=1",
            f"--output={target}",
            "-",
        ],
        input=(sound.T * 32767).astype("<i2").tobytes(),
        check=True,
    )
