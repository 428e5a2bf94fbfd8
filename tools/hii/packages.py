"""HII packages and package lists."""

import struct
from typing import NamedTuple
from uuid import UUID

from translations import LANGUAGES, Catalogue

PACKAGE_FORMS = 0x02
PACKAGE_STRINGS = 0x04
PACKAGE_END = 0xDF
PACKAGE_HEADER_SIZE = 4

LANGUAGE_NAME_ID = 1
LAST_STRING_ID = 0xFFFE

_BLOCK_END = 0x00
_BLOCK_UCS2 = 0x14
_BLOCK_SKIP = 0x21


class HiiString(NamedTuple):
    english: str
    context: str = ""


def package(kind: int, body: bytes) -> bytes:
    return struct.pack("<I", kind << 24 | PACKAGE_HEADER_SIZE + len(body)) + body


def package_list(guid: UUID, packages: list[bytes]) -> bytes:
    body = b"".join(packages) + package(PACKAGE_END, b"")
    return guid.bytes_le + struct.pack("<I", 20 + len(body)) + body


def string_package(language: str, texts: dict[int, str]) -> bytes:
    blocks = bytearray()
    next_id = 1
    for string_id, text in sorted(texts.items()):
        if string_id > next_id:
            blocks += struct.pack("<BH", _BLOCK_SKIP, string_id - next_id)
        blocks += bytes([_BLOCK_UCS2]) + text.encode("utf-16-le") + b"\0\0"
        next_id = string_id + 1
    blocks.append(_BLOCK_END)

    header = struct.Struct(f"<II32xH{len(language) + 1}s")
    header_size = PACKAGE_HEADER_SIZE + header.size
    return package(PACKAGE_STRINGS, header.pack(header_size, header_size, LANGUAGE_NAME_ID, language.encode()) + blocks)


def string_packages(strings: dict[int, HiiString], catalogues: dict[str, Catalogue]) -> list[bytes]:
    """One package for each catalogue. Every package has every string, in English where it has no translation."""
    packages = []
    for language, catalogue in catalogues.items():
        texts = {
            string_id: catalogue.get((string.context, string.english), string.english)
            for string_id, string in strings.items()
        }
        texts[LANGUAGE_NAME_ID] = LANGUAGES[language]
        packages.append(string_package(language, texts))
    return packages
