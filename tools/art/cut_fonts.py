"""Cuts the GUI's fonts out of one large TrueType font, and checks that the strings have glyphs in them."""

import argparse
import io
import sys
from pathlib import Path

from fontTools import subset
from fontTools.ttLib import TTFont

sys.path.append(str(Path(__file__).resolve().parents[1] / "hii"))
from source_text import SourceError, numbered_lines, run_compiler


def block(first: int, last: int) -> set[int]:
    return set(range(first, last + 1))


def double_byte_characters(encoding: str, first_lead: int, last_lead: int) -> set[int]:
    """The characters in some rows of a national character set."""
    pairs = (bytes([lead, trail]) for lead in range(first_lead, last_lead + 1) for trail in range(0x40, 0xFF))
    return {ord(character) for pair in pairs for character in pair.decode(encoding, "ignore") if ord(character) > 0xFF}


def cuts() -> dict[str, set[int]]:
    """Whole character sets rather than just our own strings, because other drivers' forms and file names show too."""
    latin = block(0x20, 0x17F) | block(0x2010, 0x2026) | block(0x2190, 0x2193)
    greek_and_cyrillic = block(0x370, 0x4FF)
    symbols = block(0x2000, 0x22FF) | block(0x25A0, 0x27BF)
    han = (
        double_byte_characters("gb2312", 0xB0, 0xF7)
        | double_byte_characters("big5", 0xA4, 0xC6)
        | double_byte_characters("euc_jp", 0xB0, 0xCF)
    )
    return {
        "builtin": latin,
        "western": latin | greek_and_cyrillic | symbols,
        "han": han | block(0x3000, 0x312F) | block(0xFF00, 0xFFEF),
        "hangul": double_byte_characters("euc_kr", 0xB0, 0xC8) | block(0x3131, 0x318E),
    }


# The source font sets the curly quotes in a full em, as Chinese text wants them, which leaves a wide gap beside each
# one in Western text. They get the side bearings of the straight quote instead.
CURLY_QUOTES = (0x2018, 0x2019, 0x201C, 0x201D)
STRAIGHT_QUOTE = 0x27


def narrow_curly_quotes(font: TTFont) -> None:
    cmap, glyphs, metrics = font.getBestCmap(), font["glyf"], font["hmtx"]
    if STRAIGHT_QUOTE not in cmap:
        return
    straight = glyphs[cmap[STRAIGHT_QUOTE]]
    bearing = (metrics[cmap[STRAIGHT_QUOTE]][0] - (straight.xMax - straight.xMin)) // 2
    for name in {cmap[code] for code in CURLY_QUOTES if code in cmap}:
        glyph = glyphs[name]
        if glyph.isComposite() or glyph.numberOfContours <= 0:
            continue
        glyph.coordinates.translate((bearing - glyph.xMin, 0))
        glyph.recalcBounds(glyphs)
        metrics[name] = (glyph.xMax + bearing, bearing)


def cut(source: Path, name: str, output: Path) -> None:
    # Only the Western letters carry useful hints. Text is drawn glyph by glyph, so no layout tables are needed.
    options = subset.Options(font_number=0, hinting=name in ("builtin", "western"), notdef_outline=True)
    options.drop_tables += ["GPOS", "GSUB", "GDEF", "FFTM", "kern", "vhea", "vmtx"]
    options.name_IDs = ["*"]  # the copyright and licence notices stay with the font
    font = subset.load_font(str(source), options)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=cuts()[name])
    subsetter.subset(font)
    narrow_curly_quotes(font)
    data = io.BytesIO()
    subset.save_font(font, data, options)
    output.parent.mkdir(parents=True, exist_ok=True)
    if output.suffix == ".inc":  # the body of an array
        output.write_text("".join(f"{byte},\n" for byte in data.getvalue()))
    else:
        output.write_bytes(data.getvalue())


def check(fonts: list[Path], texts: list[Path]) -> None:
    covered = set().union(*(TTFont(font, lazy=True).getBestCmap() for font in fonts))
    for text in texts:
        for position, line in numbered_lines(text):
            for character in line:
                if ord(character) > 0x7F and ord(character) not in covered and not line.startswith("#"):
                    raise SourceError(position, f"no font has a glyph for {character} (U+{ord(character):04X})")


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__)
    commands = parser.add_subparsers(dest="command", required=True)
    cut_parser = commands.add_parser("cut")
    cut_parser.add_argument("source", type=Path)
    cut_parser.add_argument("name", choices=["builtin", "western", "han", "hangul"])
    cut_parser.add_argument("output", type=Path)
    check_parser = commands.add_parser("check")
    check_parser.add_argument("--fonts", type=Path, nargs="+", required=True)
    check_parser.add_argument("--texts", type=Path, nargs="*", required=True)
    arguments = parser.parse_args()

    if arguments.command == "cut":
        cut(arguments.source, arguments.name, arguments.output)
    else:
        check(arguments.fonts, arguments.texts)


if __name__ == "__main__":
    run_compiler(main)
