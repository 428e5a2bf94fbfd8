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


# The advanced mode at 1024 x 768, its Main page focused on "System Language" as setup starts: that row's value, the
# switch of the processor page's "Stream Prefetcher", the column of the Monitor page's readings and the side panel.
LANGUAGE_VALUE = (514, 416, 810, 444)
PREFETCHER_SWITCH = (512, 446, 624, 476)
SENSOR_READINGS = (514, 123, 810, 440)
# Two readings of the Monitor page, which read alike only while neither has come: "N/A".
BOARD_TEMPERATURE, CPU_FAN_SPEED = (514, 159, 810, 187), (514, 195, 810, 223)
SIDE_PANEL = (844, 110, 1024, 610)
# The start page's footer is light; that of the advanced mode dark.
ON_START_PAGE_FOOTER, START_PAGE_FOOTER = (300, 740), (197, 206, 214)
# The readings are asked for every three seconds and the side panel's every second.
READING_PATIENCE = 10.0


def choose_language(guest: Guest, steps: int) -> Image.Image:
    """From the Main page's language row, `steps` rows down its list; the row once it shows the choice."""
    before = guest.wait_for_still_screen(LANGUAGE_VALUE)
    guest.press("ret", *["down"] * steps, "ret")
    guest.wait_for_change(before, LANGUAGE_VALUE)
    return guest.wait_for_still_screen(LANGUAGE_VALUE)


def open_page(guest: Guest, key: str) -> str:
    """Its title, once the page that the key opens is painted and at rest: the log comes before the paint."""
    before = guest.wait_for_still_screen(FORM_AREA)
    guest.press(key)
    title = wait_for_any_page(guest)
    guest.wait_for_change(before, FORM_AREA)
    guest.wait_for_still_screen(FORM_AREA)
    return title


def prefetcher_switch(guest: Guest) -> Image.Image:
    """From Main to the processor page, the second row of the Advanced tab, and back to Main."""
    for _ in range(2):
        guest.press("right")
        wait_for_any_page(guest)
    guest.press("down")
    assert re.match(r"(Configuration du CPU|CPU \?\?)$", open_page(guest, "ret"))
    switch = guest.screenshot()
    guest.press("esc")
    wait_for_any_page(guest)
    for _ in range(2):
        guest.press("left")
        wait_for_any_page(guest)
    return switch


def save_leave_and_enter_again(guest: Guest) -> Image.Image:
    """Saves on the Exit page, leaves for the start page without saving more, and goes back in; the Main page then."""
    for _ in range(2):
        guest.press("left")
        wait_for_any_page(guest)
    guest.press("home", *["down"] * 5, "ret")
    wait_for_any_dialog(guest)
    guest.press("ret")
    guest.press("esc")
    wait_for_any_dialog(guest)
    guest.press("ret")
    wait_for_any_page(guest)
    guest.wait_for_screen(lambda screen: screen.getpixel(ON_START_PAGE_FOOTER) == START_PAGE_FOOTER, "the start page")
    guest.press(*["left"] * 5, "ret")
    wait_for_any_page(guest)
    guest.wait_for_screen(lambda screen: screen.getpixel(ON_START_PAGE_FOOTER) != START_PAGE_FOOTER, "setup")
    return guest.wait_for_still_screen(FORM_AREA)


def changes_within(guest: Guest, area, seconds: float) -> bool:
    first = guest.screenshot()
    try:
        guest.wait_until(lambda: not same_pixels(guest.screenshot().crop(area), first.crop(area)), "a change",
                         patience=seconds)
    except GuestError:
        return False
    return True


def test_after_french_simplified_chinese_shows_its_own_switches_language_and_live_readings(guest):
    PICTURES.mkdir(parents=True, exist_ok=True)
    enter_setup(guest)
    french = choose_language(guest, 1)
    french_switch = prefetcher_switch(guest)
    again = save_leave_and_enter_again(guest)
    again.save(PICTURES / "fr-FR-main-after-entry.png")
    assert same_pixels(again.crop(LANGUAGE_VALUE), french.crop(LANGUAGE_VALUE)), "System Language does not read Français"

    chinese = choose_language(guest, 2)
    chinese_switch = prefetcher_switch(guest)
    french_switch.save(PICTURES / "fr-FR-cpu.png")
    chinese_switch.save(PICTURES / "chs-cpu.png")
    assert not same_pixels(chinese_switch.crop(PREFETCHER_SWITCH), french_switch.crop(PREFETCHER_SWITCH)), \
        "the switch still reads Oui / Non"

    for _ in range(2):
        guest.press("right")
        wait_for_any_page(guest)
    open_page(guest, "right")
    monitor = guest.screenshot()
    assert not same_pixels(monitor.crop(BOARD_TEMPERATURE), monitor.crop(CPU_FAN_SPEED)), "the readings are N/A"
    for _ in range(3):
        assert changes_within(guest, SIDE_PANEL, READING_PATIENCE), "the side panel stands still"
        assert changes_within(guest, SENSOR_READINGS, READING_PATIENCE), "the Monitor page's readings stand still"
    guest.screenshot().save(PICTURES / "chs-monitor.png")
    for _ in range(3):
        guest.press("left")
        wait_for_any_page(guest)

    again = save_leave_and_enter_again(guest)
    again.save(PICTURES / "chs-main-after-entry.png")
    assert same_pixels(again.crop(LANGUAGE_VALUE), chinese.crop(LANGUAGE_VALUE)), "System Language does not read 简体中文"
