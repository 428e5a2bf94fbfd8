"""Every page of the advanced mode with its sub-pages, the help, the updater and its dialogs, in each language.

A text that no longer fits its view, or a character that no font has, is logged as a "Text: …" line when it is drawn;
each row is drawn as the focus walks down its page, with its help beside it. The last screen of each page is kept
under build/guest-tests/language-pages/ for a person to look at.
"""

import re

import pytest

from tools.guest.guest import Guest, GuestError
from tools.guest.machine import PROJECT_FOLDER
from tools.guest.setup_screens import FORM_AREA, enter_setup
from tools.guest.variable_store import KEPT_VARIABLE_GUID

LANGUAGES = ["fr-FR", "zh-cht", "chs", "ja-JP", "de-DE", "es-ES", "ru-RU", "ko-KR"]
PICTURES = PROJECT_FOLDER / "build" / "guest-tests" / "language-pages"
# The top pages after Main, in the order of their tabs, and how many of their first rows open a page of their own.
TABS_AFTER_MAIN = {"tuning": 0, "advanced": 10, "monitor": 0, "boot": 4, "tool": 0, "exit": 0}
MOST_ROWS = 24
TEXT_FAULT = re.compile(r"^Text: .*$", re.MULTILINE)
PAGE = re.compile(r"Setup: page (.*)\n")
# Long enough for a page to open under load, short enough that a row which opens none costs little.
OPENING_PATIENCE = 4.0


def walk_down(guest: Guest, name: str, language: str) -> None:
    """Focuses each row in turn, so that every row and its help is drawn."""
    for _ in range(MOST_ROWS):
        guest.press("down")
        guest.wait_for_still_screen(FORM_AREA, seconds=0.2)
    guest.screenshot().save(PICTURES / f"{language}-{name}.png")


def open_row(guest: Guest, row: int) -> str | None:
    """The title of the page that the row opens, or None when it opens none (nothing is left open then)."""
    guest.press("home", *["down"] * row, "ret")
    try:
        return guest.wait_for_log(PAGE.pattern, patience=OPENING_PATIENCE)[1]
    except GuestError:
        return None


def visit_the_updater(guest: Guest, language: str) -> None:
    """From the Tool page: the updater's method dialog, the updater's page, then the question whether to leave it."""
    guest.press("home", "ret")
    guest.wait_for_log("Updater: open")
    guest.wait_for_log("Setup: dialog ")
    guest.wait_for_still_screen().save(PICTURES / f"{language}-updater-method.png")
    guest.press("esc")
    page = guest.wait_for_still_screen()
    page.save(PICTURES / f"{language}-updater.png")
    guest.press("esc")
    guest.wait_for_log("Setup: dialog ")
    guest.wait_for_change(page)
    guest.wait_for_still_screen().save(PICTURES / f"{language}-updater-leave.png")


@pytest.mark.parametrize("language", LANGUAGES)
def test_every_page_shows_its_texts_whole(guest, language):
    PICTURES.mkdir(parents=True, exist_ok=True)
    guest.variables.set("PlatformLang", KEPT_VARIABLE_GUID, f"{language}\0".encode())
    enter_setup(guest)
    walk_down(guest, "main", language)
    guest.press("f1")
    guest.wait_for_log("Setup: dialog ")
    guest.wait_for_still_screen().save(PICTURES / f"{language}-help.png")
    guest.press("esc")

    for tab, goto_rows in TABS_AFTER_MAIN.items():
        guest.press("right")
        top = guest.wait_for_log(PAGE.pattern)[1]
        walk_down(guest, tab, language)
        for row in range(goto_rows):
            if (title := open_row(guest, row)) in (None, top):
                continue
            walk_down(guest, f"{tab}-{row}", language)
            guest.press("esc")
            guest.wait_for_log(PAGE.pattern)

    guest.press("left")
    guest.wait_for_log(PAGE.pattern)
    visit_the_updater(guest, language)

    faults = TEXT_FAULT.findall(guest.log)
    assert not faults, f"{language}: {len(faults)} texts do not show whole:\n" + "\n".join(faults)
