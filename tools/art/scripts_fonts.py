"""Lettering for the scripts that the game's own font does not draw: taken from the freely licensed Unifont pixel font
of the Debian package fonts-unifont (see content/Fonts/Unifont-LICENSE.txt), cut down to what each font is for and
turned into TrueType outlines. Each is crisp at 16 pixels."""
from pathlib import Path

from fontTools import subset
from fontTools.pens.cu2quPen import Cu2QuPen
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import TTFont, newTable

SOURCE = Path("/usr/share/fonts/opentype/unifont/unifont.otf")
FONTS = Path(__file__).resolve().parents[2] / "content" / "Fonts"
NATIVE_SIZE = 16
IDEOGRAPHS = (0x4E00, 0x9FFF)
HANGUL = (0xAC00, 0xD7A3)
LATIN = [(0x20, 0x7E), (0xA0, 0xFF), (0x2000, 0x206F), (0x20A0, 0x20BF), (0x2100, 0x214F)]
WIDE = [(0x3000, 0x303F), (0xFF00, 0xFFEF)]


def _range(first, last):
    return set(range(first, last + 1))


def _in_codec(codec, first, last):
    """The characters of a range that a national standard's double-byte encoding holds."""
    held = set()
    for code in range(first, last + 1):
        try:
            if len(chr(code).encode(codec)) == 2:
                held.add(code)
        except UnicodeEncodeError:
            pass
    return held


def _big5_common():
    return {code for code in _in_codec("big5", *IDEOGRAPHS) if chr(code).encode("big5") < b"\xc6\x7f"}


def _latin():
    return set().union(*(_range(*span) for span in LATIN))


def coverage():
    """Each font's characters: European scripts, Chinese and Japanese, and Korean."""
    wide = _latin().union(*(_range(*span) for span in WIDE))
    return {
        "stgotic": _latin() | _range(0x100, 0x24F) | _range(0x370, 0x3FF) | _range(0x400, 0x52F),
        "Zpix": wide
        | _range(0x3040, 0x30FF)
        | _range(0x31F0, 0x31FF)
        | _in_codec("gb2312", *IDEOGRAPHS)
        | _in_codec("shift_jis", *IDEOGRAPHS)
        | _big5_common(),
        "YDIWebDotum": wide | _range(0x1100, 0x11FF) | _range(0x3130, 0x318F) | _in_codec("euc_kr", *HANGUL),
    }


def _subset(codes):
    font = TTFont(SOURCE, recalcTimestamp=False)
    options = subset.Options()
    options.layout_features, options.name_IDs, options.notdef_outline = [], ["*"], True
    options.prune_unicode_ranges = False
    cutter = subset.Subsetter(options)
    cutter.populate(unicodes=sorted(codes))
    cutter.subset(font)
    return font


def _as_truetype(font):
    """The same pixel outlines as TrueType contours; a pixel font's straight edges stay straight."""
    shapes = font.getGlyphSet()
    glyf = newTable("glyf")
    glyf.glyphOrder, glyf.glyphs = font.getGlyphOrder(), {}
    for name in glyf.glyphOrder:
        pen = TTGlyphPen(None)
        shapes[name].draw(Cu2QuPen(pen, 1.0, reverse_direction=True))
        glyf.glyphs[name] = pen.glyph()
    font["glyf"], font["loca"] = glyf, newTable("loca")
    del font["CFF "]
    maxp = font["maxp"]
    maxp.tableVersion = 0x00010000
    for field in (
        "maxPoints maxContours maxCompositePoints maxCompositeContours maxTwilightPoints maxStorage maxFunctionDefs "
        "maxInstructionDefs maxStackElements maxSizeOfInstructions maxComponentElements maxComponentDepth"
    ).split():
        setattr(maxp, field, 0)
    maxp.maxZones = 1
    font["head"].glyphDataFormat = 0
    font["post"].formatType = 3.0
    font.sfntVersion = "\x00\x01\x00\x00"
    return font


def _named(font, family):
    names = font["name"]
    for record in list(names.names):
        if record.nameID in (1, 3, 4, 6, 16, 17):
            names.removeNames(nameID=record.nameID)
    for name_id, text in ((1, family), (4, family), (6, family), (3, f"{family} for Hearthward")):
        names.setName(text, name_id, 3, 1, 0x409)
        names.setName(text, name_id, 1, 0, 0)
    return font


def build():
    if not SOURCE.exists():
        raise SystemExit(f"{SOURCE} is missing: run tools/install-packages art")
    for family, codes in coverage().items():
        font = _named(_as_truetype(_subset(codes)), family)
        font.save(FONTS / f"{family}.ttf")
        (FONTS / f"{family}.yaml").write_text(f"type: Font\nnativeSize: {NATIVE_SIZE}\n")
