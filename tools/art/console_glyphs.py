"""Renders the text console's glyphs for the characters of the translations into an HII simple font package list.

The stock console draws every character through the HII font services, and its own font has Western letters only. So
the board adds a wide 16 x 19 glyph for each CJK character that a translation uses, and a narrow 8 x 19 one for each
letter of the other scripts that the console lacks.
"""

import argparse
import struct
import sys
import unicodedata
import uuid
from pathlib import Path

from PIL import Image, ImageDraw, ImageFont

sys.path.append(str(Path(__file__).resolve().parents[1] / "hii"))
from source_text import numbered_lines, run_compiler

GLYPH_HEIGHT = 19
NARROW_WIDTH = 8
WIDE_WIDTH = 16
# The console's Western letters stand on this row and rise about twelve rows above it; an ideograph's em square
# reaches about one eighth of its height below the baseline, so it fills rows 1 to 16.
BASELINE_ROW = 15
WIDE_PIXEL_SIZE = 16
NARROW_PIXEL_SIZE = 13
# Of 255; lower keeps more of a letter's thin strokes.
NARROW_COVERAGE = 80

WIDE_BLOCKS = (
    (0x1100, 0x11FF),  # Hangul jamo
    (0x2E80, 0x303F),  # CJK radicals and punctuation
    (0x3040, 0x30FF),  # kana
    (0x3130, 0x318F),  # Hangul compatibility jamo
    (0x31F0, 0x31FF),  # katakana extensions
    (0x3400, 0x4DBF),  # Han, extension A
    (0x4E00, 0x9FFF),  # Han
    (0xAC00, 0xD7A3),  # Hangul syllables
    (0xF900, 0xFAFF),  # Han compatibility
    (0xFF00, 0xFFEF),  # fullwidth forms, whose halfwidth ones are not wide
)
# What the stock console's font lacks of the Western and Cyrillic scripts; it has ASCII and the Latin-1 supplement.
NARROW_BLOCKS = (
    (0x0100, 0x017F),  # Latin Extended-A
    (0x0400, 0x04FF),  # Cyrillic
    (0x2010, 0x2027),  # dashes, quotes and the ellipsis
)

PACKAGE_LIST_GUID = uuid.UUID("2F7A4C1E-93B5-4D68-A0E1-5C3B7D9E8F14")
PACKAGE_LIST_HEADER_SIZE = 20  # the GUID and the length
SIMPLE_FONTS_TYPE = 0x07
END_TYPE = 0xDF
PACKAGE_HEADER = struct.Struct("<I")  # the length in the low 24 bits, the type in the high 8
SIMPLE_FONT_HEADER = struct.Struct("<IHH")
GLYPH_WIDE = 0x02
WIDE_PADDING = 3


def in_blocks(character: str, blocks) -> bool:
    return any(first <= ord(character) <= last for first, last in blocks)


def is_wide(character: str) -> bool:
    return in_blocks(character, WIDE_BLOCKS) and unicodedata.east_asian_width(character) in ("W", "F")


def used_characters(texts: list[Path]) -> set[str]:
    return {character for text in texts for _, line in numbered_lines(text) if not line.startswith("#")
            for character in line if ord(character) > 0x7F}


class Renderer:
    def __init__(self, source: Path):
        self.wide_font = ImageFont.truetype(str(source), WIDE_PIXEL_SIZE, index=0)
        self.narrow_font = ImageFont.truetype(str(source), NARROW_PIXEL_SIZE, index=0)

    def cell(self, character: str) -> Image.Image:
        """Black and white: the console paints each bit in the text colour or the background. The ideographs come out
        best as the rasteriser draws them without smoothing; the thin strokes of the narrow letters would break up
        that way, so they are drawn smooth and every pixel that is a little covered is kept."""
        wide = is_wide(character)
        width, font = (WIDE_WIDTH, self.wide_font) if wide else (NARROW_WIDTH, self.narrow_font)
        cell = Image.new("L", (width, GLYPH_HEIGHT), 0)
        draw = ImageDraw.Draw(cell)
        if wide:
            draw.fontmode = "1"
        left, _, right, _ = font.getbbox(character, anchor="ls")
        draw.text(((width - (right - left)) // 2 - left, BASELINE_ROW), character, fill=255, font=font, anchor="ls")
        return cell.point(lambda value: 255 if value >= NARROW_COVERAGE else 0).convert("1")

    def glyph(self, character: str) -> bytes:
        """Each row of eight pixels is a byte whose highest bit is the leftmost pixel; a wide glyph has its left
        half's rows first."""
        cell = self.cell(character)
        halves = [bytes(sum(1 << (7 - bit) for bit in range(8) if cell.getpixel((first + bit, row)))
                        for row in range(GLYPH_HEIGHT)) for first in range(0, cell.width, NARROW_WIDTH)]
        if len(halves) == 1:
            return struct.pack("<HB", ord(character), 0) + halves[0]
        return struct.pack("<HB", ord(character), GLYPH_WIDE) + b"".join(halves) + bytes(WIDE_PADDING)


def shown_characters(characters: set[str]) -> list[str]:
    """The narrow glyphs first, as the package has them."""
    return sorted((c for c in characters if is_wide(c) or in_blocks(c, NARROW_BLOCKS)), key=lambda c: (is_wide(c), c))


def package_list(renderer: Renderer, characters: list[str]) -> bytes:
    wide_count = sum(map(is_wide, characters))
    glyphs = b"".join(map(renderer.glyph, characters))
    length = SIMPLE_FONT_HEADER.size + len(glyphs)  # a few megabytes at most, as the text is UCS-2
    package = SIMPLE_FONT_HEADER.pack(length | SIMPLE_FONTS_TYPE << 24, len(characters) - wide_count, wide_count)
    body = package + glyphs + PACKAGE_HEADER.pack(PACKAGE_HEADER.size | END_TYPE << 24)
    return PACKAGE_LIST_GUID.bytes_le + struct.pack("<I", PACKAGE_LIST_HEADER_SIZE + len(body)) + body


def preview(renderer: Renderer, characters: list[str], output: Path) -> None:
    """The glyphs as the console shows them, white on black and magnified, to look at."""
    per_row, spacing, zoom = 40, 2, 3
    rows = len(characters) // per_row + 1
    sheet = Image.new("1", (per_row * (WIDE_WIDTH + spacing), rows * (GLYPH_HEIGHT + spacing)))
    for index, character in enumerate(characters):
        position = (index % per_row * (WIDE_WIDTH + spacing), index // per_row * (GLYPH_HEIGHT + spacing))
        sheet.paste(renderer.cell(character), position)
    sheet.resize((sheet.width * zoom, sheet.height * zoom), Image.NEAREST).save(output)


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("source", type=Path, help="the TrueType font to render from")
    parser.add_argument("output", type=Path, help="the package list")
    parser.add_argument("--texts", type=Path, nargs="*", required=True, help="the translations")
    parser.add_argument("--preview", type=Path, help="also draw the glyphs into this PNG")
    arguments = parser.parse_args()

    renderer = Renderer(arguments.source)
    characters = shown_characters(used_characters(arguments.texts))
    arguments.output.parent.mkdir(parents=True, exist_ok=True)
    arguments.output.write_bytes(package_list(renderer, characters))
    if arguments.preview:
        preview(renderer, characters, arguments.preview)


if __name__ == "__main__":
    run_compiler(main)
