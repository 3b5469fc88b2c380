"""The tunes.

A theme is a list of bars, each "chord: notes". A note is a name and an octave with an optional length in beats
after a slash ("f#4/1.5"); "-" is a rest. A verse says who plays a theme, and how.
"""
from dataclasses import dataclass
from typing import Callable, Optional

from instruments import bell, celesta, choir, fiddle, flute, harp, horn, lute, piano, reed_flute, strings, zither


@dataclass(frozen=True)
class Verse:
    theme: str
    lead: Optional[Callable] = None
    octave: int = 0
    pad: Optional[Callable] = None
    second: Optional[Callable] = None  # follows the tune's long notes from below
    drums: str = ""  # half beats: O drum, t tap, s shaker
    bars: Optional[int] = None


@dataclass(frozen=True)
class Piece:
    tempo: int
    beats: int
    accompanist: Callable
    figure: str  # half beats: the step of the chord to pluck, or "."
    verses: tuple


HEARTH = """
    Dm: d4 a4/1.5 g4/.5 | F: a4 c5 d5 | C: e5/1.5 d5/.5 c5 | Am: a4/3 |
    Bb: f4 bb4/1.5 c5/.5 | F: d5 c5 a4 | Gm: g4/1.5 a4/.5 f4 | C: e4/3 |
    Dm: d4 a4/1.5 g4/.5 | F: a4 c5 d5 | C: e5/1.5 f5/.5 g5 | Bb: f5/2 d5 |
    F: c5/1.5 d5/.5 a4 | Gm: bb4 a4 g4 | Am: e4/1.5 g4/.5 e4 | Dm: d4/3"""
HEARTH_HIGH = """
    Bb: f5/2 e5/.5 d5/.5 | F: c5/2 a4 | Gm: bb4 d5 g5 | Dm: f5/2 d5 |
    Bb: d5 f5/1.5 g5/.5 | F: a5/1.5 g5/.5 f5 | C: g5 e5 c5 | Asus: e5/3"""
RIDE = """
    G: g4 b4/.5 c5/.5 d5/1.5 b4/.5 | C: e5 d5/.5 c5/.5 g4/2 | Em: b4 e5/.5 f#5/.5 g5 e5 | D: f#5/1.5 e5/.5 d5/2 |
    C: e5 g5 e5/.5 d5/.5 c5 | G: d5/1.5 b4/.5 g4 b4 | Am: c5 b4/.5 a4/.5 e4 f#4 | G: g4/3 -"""
RIDE_HIGH = """
    Em: g5/1.5 f#5/.5 e5 b4 | C: c5 e5 g5/2 | G: d5/1.5 e5/.5 d5 b4 | D: a4/3 d5 |
    Em: e5 g5 b5/1.5 a5/.5 | C: g5 e5 c5 e5 | Am: a5/1.5 g5/.5 e5 c5 | D: d5/3 -"""
DEW = """
    C: e5/1.5 g5/.5 e5 d5 | Am: c5/2 a4 c5 | F: f5/1.5 e5/.5 c5 a4 | G: d5/3 - |
    C: e5/1.5 g5/.5 c6 b5 | Am: a5/2 e5 g5 | F: f5 e5/.5 d5/.5 a4 b4 | C: c5/3 -"""
DEW_LOW = """
    F: a4 c5 f5/2 | Em: g5 e5 b4/2 | Dm: a4 d5 f5 e5/.5 d5/.5 | Am: e5/3 - |
    F: c5 f5 a5/1.5 g5/.5 | C: g5 e5 c5/2 | Dm: d5 f5 e5 c5 | G: d5/3 -"""
JIG = """
    D: a4/.5 d5/.5 e5/.5 f#5 d5/.5 | G: g5 f#5/.5 e5/.5 d5/.5 b4/.5 |
    D: a4 d5/.5 f#5/.5 e5/.5 d5/.5 | A: e5/1.5 a4/1.5 |
    D: a4/.5 d5/.5 e5/.5 f#5 a5/.5 | G: b5 a5/.5 g5/.5 f#5/.5 e5/.5 |
    C: g5 e5/.5 c5/.5 d5/.5 e5/.5 | D: d5/2.5 -/.5"""
JIG_TURN = """
    Bm: f#5 b4/.5 d5 f#5/.5 | G: g5/.5 f#5/.5 g5/.5 d5/1.5 | D: f#5 a4/.5 d5 f#5/.5 | A: e5/.5 d5/.5 c#5/.5 a4/1.5 |
    G: b4/.5 d5/.5 g5/.5 b5 g5/.5 | D: a5 f#5/.5 d5 f#5/.5 | Em: g5/.5 f#5/.5 e5/.5 b4 d5/.5 | A: c#5/1.5 e5/1.5"""
EMBERS = """
    F: a4/2 c5 | Am: e5/1.5 d5/.5 c5 | Bb: d5/2 f4 | F: a4/3 |
    Gm: bb4 d5 f5 | Dm: f5/1.5 e5/.5 d5 | C: c5 g4 bb4 | F: a4/3"""
EMBERS_LOW = """
    Dm: f4 a4 d5 | Am: c5/2 e4 | Bb: f4 bb4 c5/.5 d5/.5 | F: c5/3 |
    Gm: d5/1.5 c5/.5 bb4 | Dm: a4 f4 d4 | Bb: f4/1.5 g4/.5 bb4 | C: g4/3"""
WATCH = """
    Am: e5/2 a4 b4 | F: c5/3 a4 | Dm: f5/1.5 e5/.5 d5 a4 | Em: b4/3 - |
    Am: c5 e5 a5/2 | F: a5 g5 f5 c5 | Esus: e5/2 b4/2 | Am: a4/3 -"""
SIEGE = """
    Dm: d4/1.5 d4/.5 f4 d4 | Eb: eb4/3 bb3 | Dm: d4/1.5 f4/.5 a4 f4 | Cm: g4/2 eb4/2 |
    Bb: f4/1.5 f4/.5 bb4 a4 | Gm: g4/2 bb4 d5 | A: c#5/1.5 bb4/.5 a4 e4 | Dm: d4/3 -"""
SIEGE_HIGH = """
    Gm: d5/3 bb4 | Dm: a4/2 f5/2 | Eb: g5/1.5 f5/.5 eb5 bb4 | Dm: d5/4 |
    Gm: g5/2 d5 bb4 | Bb: f5/2 d5/2 | A: e5 c#5 a4 c#5 | A: e5/3 -"""
SNOWFALL = """
    Bm: f#5 b5 f#5 | G: g5/2 d5 | D: f#5/1.5 e5/.5 d5 | A: c#5/3 |
    Em: b4 e5 g5 | Bm: f#5/2 d5 | F#m: c#5/1.5 d5/.5 a4 | Bm: b4/3"""
SNOWFALL_TURN = """
    G: b4 d5 b5 | D: a5/2 f#5 | Em: g5/1.5 f#5/.5 e5 | Bm: d5/3 |
    G: d5 g5 a5/.5 b5/.5 | D: a5 f#5 d5 | Em: e5/2 g5 | F#m: f#5/3"""
SAILS = """
    A: e4/.5 a4 c#5 e5/.5 | G: d5/1.5 b4 g4/.5 | D: a4 d5/.5 f#5 e5/.5 | A: e5/3 |
    F#m: f#5 e5/.5 c#5 a4/.5 | D: d5 e5/.5 f#5/1.5 | G: g5 d5/.5 b4 d5/.5 | A: a4/3"""
SAILS_HIGH = """
    D: f#5/1.5 a5/1.5 | A: e5 c#5/.5 a4/1.5 | Bm: b4/.5 d5 f#5 e5/.5 | F#m: c#5/3 |
    G: d5/1.5 g5/1.5 | D: a5 f#5/.5 d5/1.5 | Bm: f#5 e5/.5 d5 b4/.5 | E: e5/3"""
DEPTHS = """
    Cm: g3/2 c4 eb4 | Db: db4/3 ab3 | Cm: c4 eb4 g4/2 | Fm: f4/2 c4/2 |
    Ab: eb4/2 ab4 g4 | Fm: f4/3 ab4 | G: g4/2 d4 b3 | Cm: c4/3 -"""
GROVE = """
    Esus: e5/1.5 g5/.5 a5 b5 | Am: a5/2 e5/2 | Gsus: g5 e5/.5 d5/.5 e5 g5 | Em: e5/3 - |
    C: g4 a4/.5 b4/.5 e5/2 | Dsus: d5/1.5 e5/.5 a4/2 | Asus: b4 d5/.5 b4/.5 a4 g4 | Em: e4/3 -"""
GROVE_TURN = """
    G: b4/.5 d5/.5 g5/2 a5 | Dsus: a5/1.5 g5/.5 d5/2 | C: e5 g5 a5/.5 g5/.5 e5 | G: d5/3 - |
    Am: a4 e5 a5/1.5 b5/.5 | Em: g5 e5 b4/2 | C: e5/1.5 d5/.5 g4 a4 | Bsus: b4/3 -"""
CINDERS = """
    Gm: g4/2 bb4 | D: a4/1.5 f#4/.5 d4 | Eb: eb4 g4 bb4 | Bb: d5/3 |
    Cm: eb5/1.5 d5/.5 c5 | Gm: bb4 g4 d4 | D: f#4/1.5 g4/.5 a4 | Gm: g4/3"""
CINDERS_TURN = """
    Eb: g5/2 f5/.5 eb5/.5 | Bb: d5/2 bb4 | Cm: c5 eb5 g5 | D: f#5/3 |
    Gm: g5 d5 bb4 | Ab: c5/1.5 eb5/.5 ab4 | Cm: g4 c5 bb4 | D: a4/3"""
FJORD = """
    Em: e4 b4/1.5 a4/.5 b4 | D: d5 a4/.5 g4/.5 f#4 d4 | G: g4 b4 d5/1.5 e5/.5 | A: c#5/2 a4/2 |
    Em: e5/1.5 d5/.5 b4 g4 | G: b4/.5 a4/.5 g4 d4 g4 | D: f#4 a4 f#4/.5 e4/.5 d4 | Em: e4/3 -"""
FJORD_HIGH = """
    C: g5/2 e5 c5 | G: d5/1.5 e5/.5 b4/2 | D: a4 d5 f#5 a5 | Em: g5/1.5 f#5/.5 e5/2 |
    C: e5 g5 e5 c5 | G: b4 d5 g5/2 | A: e5/1.5 c#5/.5 a4 c#5 | Bm: b4/3 -"""
HEARTH_BRIGHT = """
    D: d4 a4/1.5 g4/.5 | D: a4 d5 f#5 | A: e5/1.5 d5/.5 c#5 | F#m: a4/3 |
    G: g4 b4/1.5 c#5/.5 | D: d5 f#5 a4 | Em: g4/1.5 a4/.5 b4 | A: a4/3 |
    D: d4 a4/1.5 g4/.5 | Bm: b4 d5 f#5 | A: e5/1.5 f#5/.5 a5 | G: g5/2 d5 |
    D: f#5/1.5 e5/.5 d5 | Em: b4 e5 g5 | A: e5/1.5 f#5/.5 e5 | D: d5/3"""


def _song(verse, turn, first, second, drums="", pad=strings):
    """The usual shape: a few bars alone, the verse twice, the turn, and the verse in full."""
    return (
        Verse(verse, bars=2),
        Verse(verse, first),
        Verse(verse, second, pad=pad, drums=drums),
        Verse(turn, first, pad=pad, second=second, drums=drums),
        Verse(verse, second, pad=pad, second=first, drums=drums),
    )


PIECES = {
    "Title": Piece(
        96,
        3,
        harp,
        "012432",
        (
            Verse(HEARTH, pad=strings, bars=4),
            Verse(HEARTH, flute, 1, strings),
            Verse(HEARTH_HIGH, fiddle, 0, choir, horn),
            Verse(HEARTH, horn, 0, strings, fiddle, "O...t."),
        ),
    ),
    "Intro": Piece(
        84,
        3,
        harp,
        "0.2.4.",
        (Verse(HEARTH, piano, 1), Verse(HEARTH_HIGH, flute, 0, strings), Verse(HEARTH, fiddle, 0, strings, piano)),
    ),
    "Morning": Piece(88, 4, harp, "01234321", _song(DEW, DEW_LOW, piano, flute)),
    "Meadow": Piece(
        132,
        3,
        lute,
        "0231.3",
        _song(JIG, JIG_TURN, flute, fiddle, "O.st.s") + _song(JIG, JIG_TURN, zither, flute, "O.st.s")[3:],
    ),
    "Evening": Piece(78, 3, lute, "0.2324", _song(EMBERS, EMBERS_LOW, piano, fiddle)),
    "Night": Piece(
        68,
        4,
        harp,
        "0.1.3.2.",
        (
            Verse(WATCH, pad=choir, bars=2),
            Verse(WATCH, celesta, 0, choir),
            Verse(WATCH, fiddle, -1, strings, drums="O..O...."),
        ),
    ),
    "RedMoon": Piece(
        112,
        4,
        zither,
        "00100120",
        (
            Verse(SIEGE, pad=choir, drums="O..O..O.", bars=4),
            Verse(SIEGE, horn, 0, strings, drums="O..O..Ot"),
            Verse(SIEGE_HIGH, fiddle, 0, choir, horn, "O.tO.tOt"),
            Verse(SIEGE, horn, 0, choir, bell, "OstOstOt"),
            Verse(SIEGE_HIGH, horn, -1, strings, drums="O..O..O."),
        ),
    ),
    "Winter": Piece(80, 3, harp, "0.3.2.", _song(SNOWFALL, SNOWFALL_TURN, celesta, piano, pad=choir)),
    "Voyage": Piece(100, 3, harp, "013532", _song(SAILS, SAILS_HIGH, fiddle, flute, "O..t.s")),
    "Cave": Piece(
        72,
        4,
        piano,
        "0...1..3",
        (
            Verse(DEPTHS, pad=choir, drums="OO......", bars=2),
            Verse(DEPTHS, fiddle, 0, choir, drums="OO......"),
            Verse(DEPTHS, celesta, 1, strings, horn, "OO..OO.."),
        ),
    ),
    "Bamboo": Piece(84, 4, zither, "0.13.43.", _song(GROVE, GROVE_TURN, reed_flute, zither, "O.....t.")),
    "Ashfields": Piece(76, 3, piano, "0.2.3.", _song(CINDERS, CINDERS_TURN, fiddle, celesta, pad=choir)),
    "Frostreach": Piece(92, 4, lute, "0.110.13", _song(FJORD, FJORD_HIGH, fiddle, horn, "O..tO.t.", choir)),
    "Victory": Piece(
        108,
        3,
        harp,
        "012345",
        (
            Verse(HEARTH_BRIGHT, horn, 0, strings, drums="O...tt"),
            Verse(SAILS_HIGH, flute, 0, strings, horn),
            Verse(HEARTH_BRIGHT, fiddle, 0, choir, horn, "O.tsts"),
        ),
    ),
    "Lament": Piece(66, 3, piano, "0...2.", (Verse(HEARTH, fiddle, 0, choir), Verse(HEARTH_HIGH, piano, 0, strings))),
    "Ride": Piece(104, 4, lute, "02132313", _song(RIDE, RIDE_HIGH, flute, fiddle, "O.s.t.ss")),
}
