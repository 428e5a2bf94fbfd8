"""Each language, chosen in the simple mode as a user would, on the screens of both modes and in a dialog.

The driver logs a "Text: …" line for each character that no font has and each text that its view cuts or clips, so
the log tells whether a screen shows every text whole. The screenshots are kept under build/guest-tests/languages/
for a person to look at.
"""

import re

import pytest
from PIL import Image

from tools.guest.guest import Guest, GuestError, same_pixels
from tools.guest.machine import PROJECT_FOLDER
from tools.guest.setup_screens import BAND_COLOR, FORM_AREA, ON_BAND, enter_setup
from tools.guest.variable_store import KEPT_VARIABLE_GUID

# In the order of the board's language list.
LANGUAGES = ["en-US", "fr-FR", "zh-cht", "chs", "ja-JP", "de-DE", "es-ES", "ru-RU", "ko-KR"]
PICTURES = PROJECT_FOLDER / "build" / "guest-tests" / "languages"

# The simple mode at 1024 x 768: the language button in its header, the rows of the list that it opens, and a part of
# the screen that neither clocks nor live readings touch.
LANGUAGE_BUTTON = (240, 56)
FIRST_LANGUAGE_ROW, LANGUAGE_ROW_PITCH = (300, 80), 22
SIMPLE_STILL_AREA = (720, 320, 1010, 640)
LANGUAGE_LIST_AREA = (0, 60, 460, 280)
# The tabs and the rows of the advanced mode, which are in the language alone.
TAB_BAR = (0, 80, 837, 108)
# The first tab. Were the tabs wider than their bar, the bar would scroll to show the last one, and this would change.
FIRST_TAB = (0, 80, 100, 108)
# Ample for the highlight to move, under any load.
SCROLL_PATIENCE = 20.0
TEXT_FAULT = re.compile(r"^Text: .*$", re.MULTILINE)
PAGE = re.compile(r"Setup: page (.*)\n")


def language_row(place: int) -> tuple[int, int]:
    return FIRST_LANGUAGE_ROW[0], FIRST_LANGUAGE_ROW[1] + place * LANGUAGE_ROW_PITCH


def wait_for_any_dialog(guest: Guest):
    guest.wait_for_log("Setup: dialog ")
    return guest.wait_for_screen(lambda screen: screen.getpixel(ON_BAND) == BAND_COLOR, "a dialog")


def wait_for_any_page(guest: Guest) -> str:
    return guest.wait_for_log(PAGE.pattern)[1]


def screen_showing(guest: Guest, area, part: Image.Image) -> Image.Image | None:
    screen = guest.screenshot()
    return screen if same_pixels(screen.crop(area), part) else None


def next_tab(guest: Guest) -> tuple[str, Image.Image]:
    """Its title, and the screen once the tabs have come to rest: the log comes before the paint."""
    before = guest.wait_for_still_screen(TAB_BAR)
    guest.press("right")
    title = wait_for_any_page(guest)
    guest.wait_for_change(before, TAB_BAR)
    return title, guest.wait_for_still_screen(TAB_BAR)


@pytest.mark.parametrize("language", LANGUAGES)
def test_a_language_chosen_in_the_simple_mode_shows_whole_and_survives_a_reset(guest, language):
    guest.add_disk().install_boot_menu()
    PICTURES.mkdir(parents=True, exist_ok=True)

    def keep(screen, what: str) -> None:
        screen.save(PICTURES / f"{language}-{what}.png")

    advanced = enter_setup(guest)
    guest.press("f7")
    guest.wait_for_change(advanced, SIMPLE_STILL_AREA)
    simple = guest.wait_for_still_screen(SIMPLE_STILL_AREA)
    guest.click(*LANGUAGE_BUTTON)
    guest.wait_for_change(simple, LANGUAGE_LIST_AREA)
    keep(guest.wait_for_still_screen(LANGUAGE_LIST_AREA), "language-list")
    guest.click(*language_row(LANGUAGES.index(language)))
    guest.move_pointer(*SIMPLE_STILL_AREA[:2])
    simple = guest.wait_for_still_screen(SIMPLE_STILL_AREA, seconds=1.0)
    keep(simple, "simple-mode")

    guest.press("f7")
    guest.wait_for_change(simple, SIMPLE_STILL_AREA)
    keep(guest.wait_for_still_screen(FORM_AREA), "main")
    # From Main, left reaches the first tab and then the last, which shows the first tab as it was unless the bar
    # scrolled; right goes back.
    main_tabs = guest.wait_for_still_screen(TAB_BAR)
    first_tab = main_tabs.crop(FIRST_TAB)
    guest.press("left")
    wait_for_any_page(guest)
    guest.wait_for_change(main_tabs, FIRST_TAB)
    guest.press("left")
    wait_for_any_page(guest)
    try:
        last_tab = guest.wait_until(lambda: screen_showing(guest, FIRST_TAB, first_tab), "the first tab as it was",
                                    patience=SCROLL_PATIENCE)
    except GuestError:
        keep(guest.screenshot(), "last-tab")
        raise AssertionError("the tabs are wider than their bar: it scrolls to show the last one") from None
    keep(last_tab, "last-tab")
    guest.press("right")
    wait_for_any_page(guest)
    guest.wait_for_change(last_tab, FIRST_TAB)
    guest.press("right")
    wait_for_any_page(guest)
    guest.wait_until(lambda: screen_showing(guest, TAB_BAR, main_tabs.crop(TAB_BAR)), "the Main tab again")
    tuning_title, tabs = next_tab(guest)
    keep(tabs, "tuning")
    # The Advanced tab, then its second row: the CPU's page.
    guest.press("right")
    wait_for_any_page(guest)
    guest.press("down", "ret")
    wait_for_any_page(guest)
    keep(guest.wait_for_still_screen(FORM_AREA), "form-page")
    guest.press("f1")
    keep(wait_for_any_dialog(guest), "help-dialog")
    guest.press("esc")

    guest.press("f10")
    keep(wait_for_any_dialog(guest), "save-dialog")
    guest.press("ret")
    guest.wait_for_log("Board: powered on")

    enter_setup(guest)
    title, after_reset = next_tab(guest)
    keep(after_reset, "after-reset")
    assert title == tuning_title
    assert same_pixels(after_reset.crop(TAB_BAR), tabs.crop(TAB_BAR)), "the tabs differ"
    assert guest.variables.get("PlatformLang", KEPT_VARIABLE_GUID) in ((b"en-US\0", None) if language == "en-US"
                                                                      else (f"{language}\0".encode(),))
    faults = TEXT_FAULT.findall(guest.log)
    assert not faults, f"{language}: {len(faults)} texts do not show whole:\n" + "\n".join(faults)
