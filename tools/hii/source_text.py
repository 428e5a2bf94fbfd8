"""What the compilers share about their input: positions, errors, quoted text, and writing their output."""

import re
import sys
from pathlib import Path
from typing import Callable, NamedTuple


class Position(NamedTuple):
    path: Path
    line: int

    def __str__(self) -> str:
        return f"{self.path}:{self.line}"


class SourceError(Exception):
    """A mistake in a source file, reported in the form that editors can jump to."""

    def __init__(self, position: Position, message: str):
        super().__init__(f"{position}: error: {message}")


QUOTED = r'"(?:[^"\\\n]|\\.)*"'

_ESCAPES = {"n": "\n", "r": "\r", "t": "\t", "e": "\x1b", '"': '"', "\\": "\\"}


def unquote(quoted: str, position: Position) -> str:
    """The text of a quoted string. Firmware strings are UCS-2, so anything beyond that is refused."""

    def replace(match: re.Match) -> str:
        escape = match[1]
        if len(escape) > 1:
            return chr(int(escape[1:], 16))
        if escape not in _ESCAPES:
            raise SourceError(position, f"unknown escape \\{escape}")
        return _ESCAPES[escape]

    text = re.sub(r"\\(u[0-9A-Fa-f]{4}|.)", replace, quoted[1:-1])
    for character in text:
        if not 0 < ord(character) <= 0xFFFF or 0xD800 <= ord(character) <= 0xDFFF:
            raise SourceError(position, f"U+{ord(character):04X} cannot stand in a firmware string")
    return text


def quote(text: str) -> str:
    """The reverse of unquote."""
    letters = {value: "\\" + letter for letter, value in _ESCAPES.items()}
    return '"' + "".join(letters.get(character, character) for character in text) + '"'


def numbered_lines(path: Path):
    """Yields the position and the stripped text of each line."""
    for number, raw in enumerate(path.read_bytes().split(b"\n"), 1):
        try:
            yield Position(path, number), raw.decode("utf-8").strip()
        except UnicodeDecodeError:
            raise SourceError(Position(path, number), "the line is not UTF-8") from None


def write_if_changed(path: Path, content: bytes | str) -> None:
    """Leaves an unchanged file alone, so that what includes it is not rebuilt."""
    data = content.encode("utf-8") if isinstance(content, str) else content
    if not path.exists() or path.read_bytes() != data:
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(data)


def run_compiler(main: Callable[[], None]) -> None:
    try:
        main()
    except (SourceError, OSError) as error:
        sys.exit(str(error))
