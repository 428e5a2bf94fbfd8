"""Translations, kept as one gettext file for each language."""

import re
from dataclasses import dataclass
from pathlib import Path
from typing import Iterable

from source_text import QUOTED, Position, SourceError, numbered_lines, quote, unquote

# The codes under which the string packages are published, with each language's own name.
LANGUAGES = {
    "en-US": "English",
    "fr-FR": "Français",
    "zh-cht": "繁體中文",
    "chs": "简体中文",
    "ja-JP": "日本語",
    "de-DE": "Deutsch",
    "es-ES": "Español",
    "ru-RU": "Русский",
    "ko-KR": "한국어",
}
SOURCE_LANGUAGE = "en-US"

_FIELD = re.compile(rf"(msgctxt|msgid|msgstr)?\s*({QUOTED})")
_DIRECTIVE = re.compile(r"%%|%[-+0,]*(?:\d+|\*)?(?:\.(?:\d+|\*))?[lL]*[acdgiprsSuxX]")

# A translation applies to one English text in one context. When the English changes it no longer does.
Catalogue = dict[tuple[str, str], str]


@dataclass
class _Entry:
    position: Position
    fuzzy: bool
    fields: dict[str, str]


def _read_entries(path: Path) -> list[_Entry]:
    entries: list[_Entry] = []
    field = None
    fuzzy = False
    for position, line in numbered_lines(path):
        if not line or line.startswith("#"):
            fuzzy |= line.startswith("#,") and "fuzzy" in line
            continue
        match = _FIELD.fullmatch(line)
        if not match or not (match[1] or field):
            raise SourceError(position, "expected msgctxt, msgid or msgstr with a quoted text")
        if match[1]:
            field = match[1]
            if not entries or "msgstr" in entries[-1].fields or field in entries[-1].fields:
                entries.append(_Entry(position, fuzzy, {}))
                fuzzy = False
            entries[-1].fields[field] = ""
        entries[-1].fields[field] += unquote(match[2], position)
    return entries


def read_catalogue(path: Path) -> Catalogue:
    catalogue: Catalogue = {}
    for entry in _read_entries(path):
        if "msgid" not in entry.fields or "msgstr" not in entry.fields:
            raise SourceError(entry.position, "an entry needs both msgid and msgstr")
        english, translated = entry.fields["msgid"], entry.fields["msgstr"]
        if not english or not translated or entry.fuzzy:
            continue
        key = (entry.fields.get("msgctxt", ""), english)
        if key in catalogue:
            raise SourceError(entry.position, f"{key[0] or quote(english)} is translated twice")
        wanted, found = _DIRECTIVE.findall(english), _DIRECTIVE.findall(translated)
        if wanted != found:
            raise SourceError(entry.position, f"the translation has the format directives {found}, not {wanted}")
        catalogue[key] = translated
    return catalogue


def read_catalogues(directory: Path | None) -> dict[str, Catalogue]:
    """A catalogue for every language; it is empty where the directory has no file."""
    catalogues: dict[str, Catalogue] = {language: {} for language in LANGUAGES}
    for path in sorted(directory.glob("*.po")) if directory else []:
        if path.stem not in LANGUAGES:
            raise SourceError(Position(path, 1), f"{path.stem} is none of the languages {', '.join(LANGUAGES)}")
        catalogues[path.stem] = read_catalogue(path)
    return catalogues


def format_template(texts: Iterable[tuple[str, str]]) -> str:
    """An empty catalogue of (context, English) pairs, from which a translator starts."""
    entries = ['msgid ""\nmsgstr "Content-Type: text/plain; charset=UTF-8\\n"\n']
    for context, english in dict.fromkeys(texts):
        if english.strip():
            context_line = f"msgctxt {quote(context)}\n" if context else ""
            entries.append(f'{context_line}msgid {quote(english)}\nmsgstr ""\n')
    return "\n".join(entries)
