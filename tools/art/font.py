"""The game's lettering. glyphs.txt holds each character's rows from the top of a capital down."""
import unicodedata
from pathlib import Path

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen

FONTS = Path(__file__).resolve().parents[2] / "content" / "Fonts"
UNITS_PER_PIXEL = 128
EM, ASCENT, DESCENT, CAP_HEIGHT, SPACE = 10, 9, 2, 7, 3
CEDILLA = "\u0327"
ACCENTS = {
    "\u0300": ((-1, 1), (0, 0)),
    "\u0301": ((1, 1), (0, 0)),
    "\u0302": ((-1, 0), (0, 1), (1, 0)),
    "\u0303": ((-1, 0), (0, 1), (1, 0), (2, 1)),
    "\u030a": ((0, 0), (0, 1), (1, 0), (1, 1)),
}
DIAERESIS = "\u0308"


def width(pixels):
    return max((x for x, _ in pixels), default=SPACE - 2) + 1


def _accented(pixels, mark):
    middle, top = (width(pixels) - 1) // 2, max(y for _, y in pixels) + 2
    if mark == CEDILLA:
        return pixels | {(middle + 1, -1), (middle, -2)}
    dots = {(0, top), (max(width(pixels) - 1, 2), top)}
    marked = pixels | (dots if mark == DIAERESIS else {(middle + x, top + y) for x, y in ACCENTS[mark]})
    left = min(x for x, _ in marked)
    return {(x - left, y) for x, y in marked}


def glyphs():
    """Each character's pixels, with y = 0 on the baseline."""
    table = {" ": set(), "\u00a0": set()}
    for line in Path(__file__).with_name("glyphs.txt").read_text(encoding="utf-8").splitlines():
        character, *rows = line.split()
        table[character] = {
            (x, CAP_HEIGHT - 1 - down) for down, row in enumerate(rows) for x, cell in enumerate(row) if cell == "#"
        }
    for character in map(chr, range(0xC0, 0x100)):
        base, *marks = unicodedata.normalize("NFD", character)
        if marks:
            table[character] = _accented(table["ı" if base == "i" else base], marks[0])
    return table


def emboldened(pixels):
    """Thickens strokes to the right without closing gaps."""
    return pixels | {(x + 1, y) for x, y in pixels if (x + 2, y) not in pixels}


def lettering(c, text, x, y):
    """The mask of a short text centred on x, with its baseline at y."""
    table, mask = glyphs(), c.nowhere
    x -= (sum(width(table[character]) + 1 for character in text) - 1) / 2
    for character in text:
        for dx, dy in table[character]:
            mask |= c.dot(x + dx, y + dy)
        x += width(table[character]) + 1
    return mask


def _outline(pixels):
    pen = TTGlyphPen(None)
    for x, y in sorted(pixels):
        if (x - 1, y) in pixels:
            continue
        end = x
        while (end, y) in pixels:
            end += 1
        corners = [(u * UNITS_PER_PIXEL, v * UNITS_PER_PIXEL) for u, v in ((x, y), (x, y + 1), (end, y + 1), (end, y))]
        pen.moveTo(corners[0])
        for corner in corners[1:]:
            pen.lineTo(corner)
        pen.closePath()
    return pen.glyph()


def write(name, table):
    shapes = {".notdef": table["?"], **{f"uni{ord(character):04X}": pixels for character, pixels in table.items()}}
    font = FontBuilder(EM * UNITS_PER_PIXEL, isTTF=True)
    font.setupGlyphOrder(list(shapes))
    font.setupCharacterMap({ord(character): f"uni{ord(character):04X}" for character in table})
    font.setupGlyf({glyph: _outline(pixels) for glyph, pixels in shapes.items()})
    font.setupHorizontalMetrics(
        {
            glyph: (
                (width(pixels) + 1 + (not pixels)) * UNITS_PER_PIXEL,
                min((x for x, _ in pixels), default=0) * UNITS_PER_PIXEL,
            )
            for glyph, pixels in shapes.items()
        }
    )
    font.setupHorizontalHeader(ascent=ASCENT * UNITS_PER_PIXEL, descent=-DESCENT * UNITS_PER_PIXEL)
    font.setupNameTable({"familyName": name, "styleName": "Regular"})
    font.setupOS2(usWinAscent=ASCENT * UNITS_PER_PIXEL, usWinDescent=DESCENT * UNITS_PER_PIXEL)
    font.setupPost()
    font.updateHead(created=0x7C25B080, modified=0x7C25B080)  # a fixed date keeps the file the same from run to run
    font.font.recalcTimestamp = False
    font.save(FONTS / f"{name}.ttf")


def build():
    import scripts_fonts

    scripts_fonts.build()
    table = glyphs()
    write("Dominion", table)
    write("DominionMenu", {character: emboldened(pixels) for character, pixels in table.items()})
