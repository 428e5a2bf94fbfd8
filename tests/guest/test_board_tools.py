"""The board tools on real firmware, with a FAT stick whose files are read back with mtools."""

import io
import re
import struct

from PIL import Image

from tools.guest.guest import same_pixels
from tools.guest.setup_screens import FORM_AREA, enter_setup, open_tab, wait_for_dialog, wait_for_page
from tools.guest.variable_store import GLOBAL_VARIABLE_GUID

FAN_DIALOG = (104, 56, 920, 720)
FAN_TITLE = (104, 56, 920, 120)
MANUAL_CURVE, APPLY, CLOSE_FAN_PAGE = (697, 592), (686, 681), (826, 681)
# The second point of the CPU fan's manual curve: 45 degrees, 70 per cent.
CURVE_POINT = (558, 328)
BOOT_ROWS = [(864, 402), (864, 451)]
# The fans, the graphs and the readings of the simple mode never rest; this part does.
BOOT_PRIORITY_AREA = (720, 320, 1010, 640)
# A screenshot is a bitmap of 32-bit pixels.
SCREENSHOT_SIZE = 54 + 1024 * 768 * 4
# The values of System Date and System Time on the Main page, which the clock moves on between two pictures.
CLOCK_VALUES = (500, 450, 837, 518)


def boot_order(guest) -> list[int]:
    value = guest.variables.get("BootOrder", GLOBAL_VARIABLE_GUID)
    return list(struct.unpack(f"<{len(value) // 2}H", value))


def without_clock(screen: Image.Image) -> Image.Image:
    screen = screen.copy()
    screen.paste((0, 0, 0), CLOCK_VALUES)
    return screen.crop(FORM_AREA)


def test_fan_point_screenshot_and_dragged_boot_order_reach_the_stick_and_the_flash(guest):
    guest.add_disk().install_boot_menu()
    stick = guest.add_stick()
    screen = enter_setup(guest)
    fans_before = guest.variables.get("Aeolo")

    guest.press("f6")
    screen = guest.wait_for_change(screen, FAN_DIALOG)
    guest.click(*MANUAL_CURVE)
    screen = guest.wait_for_change(screen, FAN_DIALOG)
    guest.drag(CURVE_POINT, (CURVE_POINT[0], CURVE_POINT[1] - 50))
    screen = guest.wait_for_change(screen, FAN_DIALOG)
    guest.click(*APPLY)
    guest.click(*CLOSE_FAN_PAGE)
    # Under load the page may not have begun to close within the half second that a still screen waits.
    guest.wait_for_change(screen, FAN_TITLE)
    before = guest.wait_for_still_screen(FORM_AREA)

    guest.press("f12")
    wait_for_dialog(guest, "Please select the USB flash drive")
    guest.press("ret")
    guest.wait_for_log("Setup: dialog ")

    guest.press("ret")
    advanced = guest.wait_for_still_screen(FORM_AREA)
    guest.press("f7")
    guest.wait_for_change(advanced, BOOT_PRIORITY_AREA)
    simple = guest.wait_for_still_screen(BOOT_PRIORITY_AREA)
    order = boot_order(guest)
    guest.drag(BOOT_ROWS[1], BOOT_ROWS[0])
    guest.wait_for_change(simple, BOOT_PRIORITY_AREA)
    guest.press("f10")
    wait_for_dialog(guest, "Save & reset")
    guest.press("ret")
    guest.wait_for_log("Board: powered on")
    guest.wait_for_log("Board: handing over")

    assert boot_order(guest)[:2] == order[1::-1]
    assert guest.variables.get("Aeolo") != fans_before
    pictures = [path for path in stick.paths() if path.upper().endswith(".BMP")]
    assert len(pictures) == 1 and len(pictures[0]) == len("YYMMDDhhmmss.BMP"), stick.paths()
    picture = stick.read(pictures[0])
    assert len(picture) == SCREENSHOT_SIZE
    with Image.open(io.BytesIO(picture)) as shot:
        assert same_pixels(without_clock(shot.convert("RGB")), without_clock(before))


def test_profile_and_settings_text_are_saved_on_the_stick_and_the_profile_loads(guest):
    stick = guest.add_stick()
    enter_setup(guest)
    open_tab(guest, "Tool")
    guest.press("down", "ret")
    wait_for_page(guest, "Settings Profile")
    profiles = guest.wait_for_still_screen(FORM_AREA)
    # The focus starts on the way back.
    guest.press("down", "ret")
    profiles = guest.wait_for_change(profiles)
    for chord, name in (("f2", "old"), ("ctrl-f2", "a")):
        guest.press(chord)
        guest.wait_for_change(profiles)
        guest.type_text(f"{name}\n")
        wait_for_dialog(guest, "BIOS settings saved successfully!")
        guest.press("ret")
        profiles = guest.wait_for_still_screen()
    # The focus has stayed on the profile saved first, and Enter loads it: a question, then the notice.
    guest.press("ret")
    wait_for_dialog(guest, "VORN Settings Profile")
    guest.press("ret")
    wait_for_dialog(guest, "VORN Settings Profile")
    guest.press("ret")
    guest.wait_for_still_screen()
    guest.power_off()

    names = {path.upper(): path for path in stick.paths()}
    assert {"OLD.CMO", "A_SETTING.TXT"} <= names.keys(), names
    assert len(stick.read(names["OLD.CMO"])) > 0
    text = stick.read(names["A_SETTING.TXT"])
    assert text[:2] == b"\xff\xfe"
    lines = text[2:].decode("utf-16-le").split("\r\n")
    assert re.fullmatch(r"\[\d{4}/\d\d/\d\d \d\d:\d\d:\d\d\]", lines[0])
    assert "Overclock Tuner [Auto]" in lines
