"""Setup on real firmware: from DEL through the pages to settings that are still there after the reset."""

import re

from tools.guest.setup_screens import FORM_AREA, TABS, enter_setup, open_tab, wait_for_dialog, wait_for_page

ADVANCED_PAGES = ["Trusted Computing", "CPU Configuration", "Graphics Configuration", "SATA Configuration",
                  "Onboard Devices Configuration", "PCI Express Configuration", "Power Management",
                  "USB Configuration", "Network Stack Configuration"]
# Where the settings of the test lie in their variables.
TUNING_MODE, BASE_CLOCK = 0, 2
STREAM_PREFETCHER = 22
OWNER_NAME = slice(0x120, 0x120 + 2 * 20)
MANUAL = 1

TAB_CENTERS = {"Advanced": (346, 93), "Tuning": (248, 93), "Exit": (657, 93)}
FIRST_ROW_CENTER, ROW_PITCH = (100, 136), 36
DROPPED_LIST = (514, 158, 810, 230)
REVIEW_OK = (562, 610)
STOCK_ROWS = (52, 160, 400, 290)
SECURITY_ROW, OWNER_FIELD = (79, 565), (660, 392)
# The keys of the on-screen keyboard, as it first opens below the field.
SOFT_KEYS = {"shift": (252, 698), "a": (304, 660), "d": (383, 660), "enter": (762, 660)}
SOFT_KEYBOARD_AREA = (210, 520, 814, 762)
FAQ_BUTTON, IN_FAQ_POPUP = (960, 727), (720, 690)


def row_center(row: int) -> tuple[int, int]:
    """Of the rows of a page that has neither separators nor subtitles."""
    return FIRST_ROW_CENTER[0], FIRST_ROW_CENTER[1] + row * ROW_PITCH


def owner_name(guest) -> str:
    return guest.variables.get("Setup")[OWNER_NAME].decode("utf-16-le").rstrip("\0")


def show_page(guest, title: str) -> None:
    """Until it has come to rest: a click while it slides in is lost."""
    wait_for_page(guest, title)
    guest.wait_for_still_screen(FORM_AREA)


def test_keyboard_alone_browses_changes_reviews_and_saves(guest):
    enter_setup(guest)
    for tab in TABS[2:]:
        guest.press("right")
        wait_for_page(guest, tab)
    open_tab(guest, "Advanced", shown="Exit")
    for place, title in enumerate(ADVANCED_PAGES):
        guest.press(*(["down"] if place else []), "ret")
        wait_for_page(guest, title)
        guest.press("esc")
        wait_for_page(guest, "Advanced")

    guest.press("home", "down", "ret")
    wait_for_page(guest, "CPU Configuration")
    # The last two rows are the prefetchers.
    guest.press("end", "up", "ret", "esc")
    wait_for_page(guest, "Advanced")
    open_tab(guest, "Tuning", shown="Advanced")
    guest.press("ret", "down", "ret", "down")
    guest.type_text("105\n")
    open_tab(guest, "Main", shown="Tuning")
    guest.press("end", "ret")
    wait_for_page(guest, "Security")
    guest.press("end")
    guest.type_text("Front Desk 2\n")

    guest.press("f10")
    review = wait_for_dialog(guest, "Save & reset")
    review.save(guest.folder / "review.png")
    guest.press("ret")
    guest.wait_for_log("Board: powered on")
    guest.wait_for_log("Board: handing over")
    tuning = guest.variables.get("TuningSettings")
    assert (tuning[TUNING_MODE], tuning[BASE_CLOCK]) == (MANUAL, 105)
    assert guest.variables.get("Setup")[STREAM_PREFETCHER] == 0
    assert owner_name(guest) == "Front Desk 2"
    stamp, *changes = guest.variables.get("BiosEventLog").decode("utf-16-le").split("\0")[:-1]
    assert re.fullmatch(r"\[\d{4}/\d\d/\d\d \d\d:\d\d:\d\d\]", stamp)
    assert changes == ["System Owner []->[Front Desk 2]", "Overclock Tuner [Auto]->[Manual]",
                       "Base Clock (MHz) [100]->[105]", "Stream Prefetcher [Enabled]->[Disabled]"]


def shows_faq_popup(screen) -> bool:
    """The pop-up is nearly white; the page below it is dark."""
    return min(screen.getpixel(IN_FAQ_POPUP)) > 0x80


def test_esc_over_the_faq_popup_closes_only_the_popup(guest):
    enter_setup(guest)
    guest.move_pointer(*FAQ_BUTTON)
    guest.wait_for_screen(shows_faq_popup, "the FAQ pop-up")
    guest.press("esc")
    guest.wait_for_screen(lambda screen: not shows_faq_popup(screen), "the FAQ pop-up to close")
    guest.wait_for_still_screen(FORM_AREA)
    assert "Setup: dialog" not in guest.log

    guest.press("esc")
    wait_for_dialog(guest, "Exit Without Saving")


def test_pointer_alone_opens_sub_pages_changes_three_settings_and_saves(guest):
    screen = enter_setup(guest)
    assert screen.size == (1024, 768)
    guest.click(*SECURITY_ROW)
    show_page(guest, "Security")
    before = guest.screenshot()
    guest.click(*OWNER_FIELD)
    guest.wait_for_change(before, SOFT_KEYBOARD_AREA)
    for key in ("shift", "a", "d", "a", "enter"):
        guest.click(*SOFT_KEYS[key])

    guest.click(*TAB_CENTERS["Advanced"])
    show_page(guest, "Advanced")
    guest.click(*row_center(1))
    show_page(guest, "CPU Configuration")
    before = guest.screenshot()
    guest.click(596, row_center(9)[1])
    guest.wait_for_change(before, FORM_AREA)

    guest.click(*TAB_CENTERS["Tuning"])
    show_page(guest, "Tuning")
    before = guest.screenshot()
    guest.click(660, row_center(0)[1])
    guest.wait_for_change(before, DROPPED_LIST)
    guest.click(546, 188)
    guest.click(*TAB_CENTERS["Exit"])
    show_page(guest, "Exit")
    guest.click(*row_center(1))
    wait_for_dialog(guest, "Save & reset")
    guest.click(*REVIEW_OK)
    guest.wait_for_log("Board: powered on")
    guest.wait_for_log("Board: handing over")
    assert guest.variables.get("TuningSettings")[TUNING_MODE] == MANUAL
    assert guest.variables.get("Setup")[STREAM_PREFETCHER] == 0
    assert owner_name(guest) == "Ada"


def test_a_form_of_the_stock_firmware_opens_and_f8_boots_the_chosen_entry(guest):
    guest.add_disk().install_boot_menu()
    enter_setup(guest)
    open_tab(guest, "Advanced")
    # The stock firmware's formsets follow the board's pages.
    guest.press("end", "ret")
    title = guest.wait_for_log(r"Setup: page (.+)\n")[1]
    assert title not in ADVANCED_PAGES
    rows = guest.wait_for_still_screen(FORM_AREA).crop(STOCK_ROWS)
    assert len(rows.getcolors(1 << 16)) > 2, "the rows below the title show text"

    guest.reset()
    guest.press_until_log("f8", "Setup: dialog ")
    # The second entry, so that the choice and not the boot order decides. It is the disk's legacy group, which the
    # machine cannot start, and so the boot goes on with the first.
    guest.press("down", "ret")
    guest.wait_for_log('Booting Boot0001 "Hard Drive"\n')
    guest.wait_for_log('Booting Boot0000 "UEFI OS')
    guest.wait_for_log("Reboot Into Firmware Interface")


def test_the_boot_override_rows_boot_their_device_now_and_leave_the_order_alone(guest):
    guest.add_disk().install_boot_menu()
    enter_setup(guest)
    order = guest.variables.get("BootOrder")
    open_tab(guest, "Boot")
    # The last rows of the page are the boot override's: the disk's UEFI loader, then its legacy group.
    guest.press("end", "up", "ret")
    guest.wait_for_log('Booting Boot0000 "UEFI OS')
    guest.wait_for_log("Reboot Into Firmware Interface")
    assert guest.variables.get("BootOrder") == order
