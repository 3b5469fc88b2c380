"""Performs the scores."""
import re
from functools import lru_cache

import numpy as np

import instruments
import synth
from instruments import hertz, semitone
from scores import PIECES

LEVEL = -19
RING_OUT = 7
QUALITIES = {"": (0, 4, 7), "m": (0, 3, 7), "sus": (0, 5, 7)}
DRUMS = {"O": instruments.drum, "t": instruments.tap, "s": instruments.shaker}


def parse_bar(text, beats):
    """A bar as its chord (root and intervals) and its notes (beat, key, length)."""
    name, notes = text.split(":")
    root, quality = re.fullmatch(r"([A-G][#b]?)(m|sus|)", name.strip()).groups()
    melody, beat = [], 0.0
    for word in notes.split():
        note, _, length = word.partition("/")
        if note != "-":
            melody.append((beat, semitone(note[:-1]) + 12 * (int(note[-1]) + 1), float(length or 1)))
        beat += float(length or 1)
    if beat != beats:
        raise ValueError(f"the bar '{text.strip()}' has {beat} beats, not {beats}")
    return (semitone(root), QUALITIES[quality]), melody


def within(step, lowest):
    """The key of a step in the octave that begins at `lowest`."""
    return lowest + (step - lowest) % 12


@lru_cache(maxsize=512)
def _note(instrument, key, seconds):
    return instrument(hertz(key), seconds)


class Performance:
    """A stereo recording that players add to, each a little off the beat as people are."""

    def __init__(self, piece, bars):
        self.piece, self.beat = piece, 60 / piece.tempo
        self.tape = np.zeros((2, round((bars * piece.beats * self.beat + RING_OUT * 2) * synth.RATE)))

    def record(self, sound, beat, level, pan):
        start = round((beat * self.beat + synth.uniform(0.02, 0.034)) * synth.RATE)
        gains = np.sqrt([[(1 - pan) / 2], [(1 + pan) / 2]]) * level * synth.uniform(0.86, 1)
        self.tape[:, start : start + len(sound)] += sound * gains

    def play(self, instrument, key, beat, length, level, pan=0.0):
        self.record(_note(instrument, key, length * self.beat), beat, level, pan)

    def accompany(self, verse, chord, start):
        root, (_, third, fifth) = chord
        spread = [within(root, 45) + interval for interval in (0, fifth, 12, 12 + third, 12 + fifth, 24)]
        for index, step in enumerate(self.piece.figure):
            if step != ".":
                self.play(
                    self.piece.accompanist,
                    spread[int(step)],
                    start + index / 2,
                    1,
                    0.3 if index else 0.38,
                    int(step) * 0.13 - 0.5,
                )
        if verse.pad:
            self.play(instruments.bass, within(root, 36), start, self.piece.beats, 0.36)
            for pan, interval in zip((-0.6, 0.1, 0.6), chord[1]):
                self.play(verse.pad, within(root + interval, 54), start, self.piece.beats, 0.17, pan)
        for index, stroke in enumerate(verse.drums):
            if stroke != ".":
                self.record(DRUMS[stroke](), start + index / 2, 0.42 if index == 0 else 0.3, 0.2)

    def sing(self, verse, chord, melody, start, phrasing):
        tones = {(chord[0] + interval) % 12 for interval in chord[1]}
        for beat, key, length in melody if verse.lead else ():
            key += verse.octave * 12
            self.play(verse.lead, key, start + beat, length, 0.6 * phrasing * (1 if beat % 1 == 0 else 0.85), 0.12)
            if verse.second and (length >= 1.5 or beat == 0):
                below = next(key - drop for drop in range(3, 15) if (key - drop) % 12 in tones)
                self.play(verse.second, below, start + beat, length, 0.27 * phrasing, 0.45)

    def close(self, chord, start):
        """A last rolled chord."""
        for index, interval in enumerate((0, chord[1][2], 12, 12 + chord[1][1], 24)):
            self.play(
                self.piece.accompanist,
                within(chord[0], 45) + interval,
                start + index * 0.22,
                4,
                0.34,
                index * 0.2 - 0.4,
            )
        self.play(instruments.bass, within(chord[0], 36), start, 4, 0.36)


def perform(piece):
    bars = [
        (verse, index, *parse_bar(text, piece.beats))
        for verse in piece.verses
        for index, text in enumerate(verse.theme.split("|")[: verse.bars])
    ]
    performance = Performance(piece, len(bars))
    for number, (verse, index, chord, melody) in enumerate(bars):
        performance.accompany(verse, chord, number * piece.beats)
        performance.sing(
            verse, chord, melody, number * piece.beats, 0.85 + 0.15 * np.sin((index % 8 + 0.5) / 8 * np.pi)
        )
    performance.close(bars[0][2], len(bars) * piece.beats)
    seconds = len(bars) * piece.beats * performance.beat + RING_OUT - 1
    fade = synth.swell(seconds, 0.01, 3)
    return np.array([synth.reverberate(channel, 3.2, 0.5)[: len(fade)] * fade for channel in performance.tape])


def build():
    for name, piece in PIECES.items():
        synth.reseed(name)
        _note.cache_clear()
        synth.write(f"Music/{name}", perform(piece), LEVEL, window=6)
