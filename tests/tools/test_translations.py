"""Every language carries every text in its own words, and the build refuses a translation that would show wrongly."""

import re
import subprocess
import sys
from pathlib import Path

import pytest

from tools.guest.machine import FIRMWARE_BUILD, PROJECT_FOLDER

sys.path.append(str(PROJECT_FOLDER / "tools" / "hii"))
from source_text import SourceError  # noqa: E402
from translations import LANGUAGES, SOURCE_LANGUAGE, read_catalogue  # noqa: E402

GENERATED = FIRMWARE_BUILD / "generated"
CATALOGUES = {
    "driver": (GENERATED / "driver_strings.pot", PROJECT_FOLDER / "resources" / "translations"),
    "board": (GENERATED / "board" / "forms" / "board_forms.pot", PROJECT_FOLDER / "board" / "forms" / "translations"),
}
TRANSLATED = [language for language in LANGUAGES if language != SOURCE_LANGUAGE]

# The words that a translation may keep as the English has them, with the reason. Acronyms and names in capitals,
# anything with a digit in it, and signs need no entry.
KEPT_WORDS = {
    "PPPoE": "protocol",
    "WyxFlash Vorn": "brand",
    "Tcl Trcdrd Trcdwr Trp Tras Trc TrrdS TrrdL Tfaw TwtrS TwtrL Twr Trfc Tcwl Trtp TrdrdScl TwrwrScl Trdwr Twrrd "
    "TwrwrSc TwrwrSd TwrwrDd TrdrdSc TrdrdSd TrdrdDd Tcke Command Rate": "timing names",
    "Audio Fibre Channel Resizable Tid": "standard names",
    "Gen": "PCIe term",
    "MHz": "unit",
    "Ctrl Esc": "key caps",
    "English": "its own name",
}
KEPT_WORDS_IN = {
    "fr-FR": {"Auto Minute Module Normal Optimal Ratio Standard Turbo Version": "French words", "s": "unit"},
    "de-DE": {"Administrator Auto Boot Interrupt Mainboard Minute Monitor Normal Optimal Secure Setup Standard Start "
              "Tuning Turbo Version": "German words", "s": "unit"},
    "es-ES": {"Auto Manual Monitor No Normal Turbo": "Spanish words", "s": "unit"},
    "zh-cht": {"Shell": "used in Chinese"},
    "chs": {"Shell": "used in Chinese"},
}
_NOT_WORDS = re.compile(r"%%|%[-+0 ,]*(?:\d+|\*)?(?:\.(?:\d+|\*))?[lLh]*[a-zA-Z]|\x1b\[[0-9;]*m|[\r\n]")


def template_keys(template: Path, folder: Path) -> set[tuple[str, str]]:
    """The (context, English) pairs of a template, read as a catalogue whose every text translates to itself."""
    text = template.read_text(encoding="utf-8")
    filled = folder / "filled.po"
    entries, english = [], None
    for line in text.splitlines():
        if line.startswith("msgid "):
            english = line[len("msgid "):]
        if line.startswith('msgstr ""') and english not in (None, '""'):
            line = "msgstr " + english
        entries.append(line)
    filled.write_text("\n".join(entries) + "\n", encoding="utf-8")
    return set(read_catalogue(filled))


@pytest.mark.parametrize("part", CATALOGUES)
@pytest.mark.parametrize("language", TRANSLATED)
def test_every_text_is_translated(tmp_path, part, language):
    template, folder = CATALOGUES[part]
    wanted = template_keys(template, tmp_path)
    catalogue = read_catalogue(folder / f"{language}.po")
    missing = sorted(wanted - set(catalogue))
    assert not missing, f"{language} lacks {len(missing)} of {len(wanted)} texts, the first: {missing[:3]}"
    stale = sorted(set(catalogue) - wanted)
    assert not stale, f"{language} translates texts that are gone: {stale[:3]}"


def write_catalogue(path: Path, english: str, translated: str) -> Path:
    path.write_text(f'msgid ""\nmsgstr ""\n\nmsgctxt "STRING_X"\nmsgid "{english}"\nmsgstr "{translated}"\n',
                    encoding="utf-8")
    return path


@pytest.mark.parametrize("english, translated", [
    ("%d of %d", "%d sur"),
    ("%s: %d", "%d : %s"),
    ("100%%", "100 %"),
])
def test_changed_format_directives_are_refused(tmp_path, english, translated):
    with pytest.raises(SourceError, match="format directives"):
        read_catalogue(write_catalogue(tmp_path / "fr-FR.po", english, translated))


def test_a_text_without_glyphs_is_refused(tmp_path):
    fonts = sorted((GENERATED / "firmware_files").glob("*.ttf"))
    catalogue = write_catalogue(tmp_path / "ja-JP.po", "Exit", "\U0001F600 \u2E80")
    result = subprocess.run([sys.executable, "-B", PROJECT_FOLDER / "tools" / "art" / "cut_fonts.py", "check",
                             "--fonts", *fonts, "--texts", catalogue], text=True, capture_output=True)
    assert result.returncode != 0
    assert "no font has a glyph for" in result.stdout + result.stderr


def kept_words(language: str) -> set[str]:
    lists = [KEPT_WORDS, KEPT_WORDS_IN.get(language, {})]
    return {word for kept in lists for words in kept for word in words.split()}


def left_in_english(english: str, kept: set[str]) -> list[str]:
    """The words of a text that are neither acronyms, figures nor among the words kept in the language."""
    words = re.findall(r"\w+", _NOT_WORDS.sub(" ", english))
    return [word for word in words if not (word.isupper() or any(c.isdigit() for c in word) or word in kept)]


@pytest.mark.parametrize("language", TRANSLATED)
def test_no_text_is_left_in_english(language):
    kept = kept_words(language)
    untranslated = [f"{part}: {english!r} ({', '.join(words)})"
                    for part, (_, folder) in CATALOGUES.items()
                    for (_, english), translated in read_catalogue(folder / f"{language}.po").items()
                    if translated == english and (words := left_in_english(english, kept))]
    assert not untranslated, f"{language} leaves {len(untranslated)} texts in English:\n" + "\n".join(untranslated)


def test_a_text_left_in_english_is_found():
    assert left_in_english("Spread Spectrum", kept_words("de-DE")) == ["Spread", "Spectrum"]
    assert left_in_english("%d MB at 2T, Tcl %r\r\n", kept_words("ko-KR")) == ["at"]
    assert not left_in_english("Auto", kept_words("fr-FR"))
    assert left_in_english("Auto", kept_words("ja-JP")) == ["Auto"]
