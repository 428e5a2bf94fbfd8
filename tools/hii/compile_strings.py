#!/usr/bin/python3
"""Compiles the driver's strings into its HII package list and a header of ids for each topic.

A line of a .strings file is `ID NAME "English text"`. Translations are keyed by NAME (as msgctxt) and the English
text. String 1 is always the language's own name.
"""

import argparse
import re
from pathlib import Path
from typing import NamedTuple
from uuid import UUID

from packages import LANGUAGE_NAME_ID, LAST_STRING_ID, HiiString, package_list, string_packages
from source_text import QUOTED, Position, SourceError, numbered_lines, run_compiler, unquote, write_if_changed
from translations import format_template, read_catalogues

DRIVER_PACKAGE_LIST_GUID = UUID("6C1D5E0A-93B7-4F28-A4D1-7E52C80B36F9")

_DEFINITION = re.compile(rf"(0x[0-9A-Fa-f]+|[1-9]\d*|0)\s+([A-Za-z_]\w*)\s+({QUOTED})\s*(?:#.*)?")


class Definition(NamedTuple):
    id: int
    name: str
    text: str
    position: Position


def read_definitions(path: Path) -> list[Definition]:
    definitions = []
    for position, line in numbered_lines(path):
        if not line or line.startswith("#"):
            continue
        match = _DEFINITION.fullmatch(line)
        if not match:
            raise SourceError(position, 'expected ID NAME "text"')
        string_id = int(match[1], 0)
        if not 1 <= string_id <= LAST_STRING_ID:
            raise SourceError(position, f"string ids run from 1 to {LAST_STRING_ID}")
        definitions.append(Definition(string_id, match[2], unquote(match[3], position), position))
    return definitions


def refuse_duplicates(definitions: list[Definition]) -> None:
    seen: dict[str, Position] = {}
    for definition in definitions:
        for key in (f"id {definition.id}", f"name {definition.name}"):
            if key in seen:
                raise SourceError(definition.position, f"string {key} is already defined at {seen[key]}")
            seen[key] = definition.position


def format_header(source: Path, definitions: list[Definition]) -> str:
    lines = [f"// Generated from {source.name}.", "#pragma once", "", '#include "platform/uefi/types.h"', ""]
    lines += [f"inline constexpr EFI_STRING_ID {definition.name} = {definition.id};" for definition in definitions]
    return "\n".join(lines) + "\n"


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--strings", type=Path, required=True, help="folder of .strings files")
    parser.add_argument("--translations", type=Path, help="folder of LANGUAGE.po files")
    parser.add_argument("--out", type=Path, required=True, help="folder of generated files")
    options = parser.parse_args()

    topics = {path: read_definitions(path) for path in sorted(options.strings.glob("*.strings"))}
    definitions = [definition for topic in topics.values() for definition in topic]
    refuse_duplicates(definitions)
    strings = {each.id: HiiString(each.text, each.name) for each in definitions if each.id != LANGUAGE_NAME_ID}
    packages = string_packages(strings, read_catalogues(options.translations))

    for path, topic in topics.items():
        write_if_changed(options.out / "resources" / "strings" / f"{path.stem}.h", format_header(path, topic))
    write_if_changed(options.out / "driver_strings.hii", package_list(DRIVER_PACKAGE_LIST_GUID, packages))
    template = format_template((string.context, string.english) for string in strings.values())
    write_if_changed(options.out / "driver_strings.pot", template)


if __name__ == "__main__":
    run_compiler(main)
