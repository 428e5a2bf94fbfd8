"""The flash updater on real firmware: an update from a USB stick, and the files that it refuses."""

import random
import re
import struct
import time
import zlib
from uuid import UUID

from tools.guest.machine import FIRMWARE_BUILD
from tools.guest.setup_screens import BAND_COLOR, ON_BAND, enter_setup, open_tab, wait_for_dialog, wait_for_page
from tools.guest.variable_store import ALL_ACCESS
from tools.image.update_image import FIRMWARE_OFFSET, make_update_image

SAMPLE = FIRMWARE_BUILD / "sample_update.cap"
FLASH_DRIVER = FIRMWARE_BUILD / "board" / "FlashDriver.efi"
# The progress bar of the updater's page, at 1024 x 768.
BAR_AREA = (34, 658, 830, 678)
BAR_ROW = 668
RESET_DELAY = 5.0
UPDATE_REQUEST_GUID = UUID("96569704-FCF8-4D11-9972-95C0E1FF65B7")
# The board starts once in the boot mode that this variable names.
BOARD_BOOT_MODE_GUID = UUID("C4B1E6A8-3F57-4D92-8A0C-71D59E2B46F3")
BOOT_IN_RECOVERY_MODE = 0x20
# Where to click, at 1024 x 768.
TOOL_TAB = (595, 93)
UPDATER_ROW = (114, 136)
VIA_STORAGE = (380, 375)
NEXT = (725, 476)
SECOND_DRIVE = (132, 280)
FIRST_FOLDER_ROW = (600, 259)
AWAY_FROM_THE_LIST = (900, 700)


def is_orange(pixel: tuple[int, int, int]) -> bool:
    """The colour of the written part."""
    red, green, blue = pixel
    return red > 200 and 60 < green < 180 and blue < 100


def filled_share(screen) -> float:
    left, _, right, _ = BAR_AREA
    filled = sum(is_orange(screen.getpixel((x, BAR_ROW))) for x in range(left, right))
    return filled / (right - left)


def open_updater_on_the_stick(guest) -> None:
    enter_setup(guest)
    open_tab(guest, "Tool")
    guest.press("ret")
    guest.wait_for_log("Updater: open")
    wait_for_dialog(guest, "WYX Update")
    # The first press chooses the storage, the second goes there.
    guest.press("ret", "ret")
    guest.press("down", "ret")
    guest.wait_for_log(r"Updater: folder fs1:\\ lists 3 entries")


def read_file_in_row(guest, moves: list[str]) -> None:
    """Goes to the file and answers yes to the notice about the encrypted disks and to reading the file."""
    guest.press(*moves, "ret")
    wait_for_dialog(guest, "Important Notice!!!")
    guest.press("ret")
    wait_for_dialog(guest, "WyxFlash")
    guest.press("ret")


def test_an_image_from_a_stick_is_written_and_the_guest_resets_by_itself_after_bad_ones_are_refused(guest):
    sample = SAMPLE.read_bytes()
    other_board = make_update_image(FLASH_DRIVER.read_bytes(), "KESTREL B350", "3901", "06/14/2018")
    stick = guest.add_stick()
    stick.write("SAMPLE.CAP", sample)
    stick.write("RANDOM.CAP", random.Random(7).randbytes(len(sample)))
    stick.write("OTHER.CAP", other_board)
    open_updater_on_the_stick(guest)

    read_file_in_row(guest, ["down"])
    guest.wait_for_log("Updater: Selected file is not a UEFI BIOS!")
    guest.press("ret")
    read_file_in_row(guest, ["down"])
    guest.wait_for_log("Updater: Selected file is not a proper BIOS!")
    guest.press("ret")
    assert "Flash driver: started" not in guest.log, "the driver of a refused image ran"

    read_file_in_row(guest, ["up", "up"])
    guest.wait_for_log("Flash driver: started")
    guest.wait_for_log("Updater: offers VORN K770-MAXI version 3901 of 06/14/2018")
    wait_for_dialog(guest, "Do you really want to update BIOS?")
    guest.press("ret")

    shares = []
    guest.wait_until(lambda: shares.append(filled_share(guest.screenshot())) or "Flash part: holds" in guest.log,
                     "the write")
    assert any(0 < share < 0.9 for share in shares), f"the bar did not advance: {shares}"
    written = guest.wait_for_log(r"Flash part: holds (\d+) bytes with CRC-32 ([0-9A-F]{8})")
    assert int(written[1]) == len(sample) - FIRMWARE_OFFSET
    assert int(written[2], 16) == zlib.crc32(sample[FIRMWARE_OFFSET:])

    guest.wait_for_log("Updater: written; resetting")
    written_at = time.monotonic()
    guest.wait_until(lambda: guest.reset_count() > 0, "the reset")
    assert RESET_DELAY - 1 < time.monotonic() - written_at < 3 * RESET_DELAY
    assert re.search(r"Setup: dialog \n", guest.log), "the success box was not shown"


def open_stick_by_pointer(guest) -> None:
    """By pointer alone, from the Tool tab to the top folder of a stick that holds a folder and a file."""
    stick = guest.add_stick()
    stick.write("IMAGES/OLD.CAP", b"old")
    stick.write("SAMPLE.CAP", b"new")
    enter_setup(guest)
    guest.click(*TOOL_TAB)
    wait_for_page(guest, "Tool")
    guest.wait_for_still_screen()
    guest.click(*UPDATER_ROW)
    guest.wait_for_log("Updater: open")
    wait_for_dialog(guest, "WYX Update")
    guest.click(*VIA_STORAGE)
    guest.click(*NEXT)
    guest.wait_for_screen(lambda screen: screen.getpixel(ON_BAND) != BAND_COLOR, "the method dialog to close")
    guest.click(*SECOND_DRIVE)
    guest.wait_for_log(r"Updater: folder fs1:\\ lists 2 entries")
    guest.wait_for_still_screen()


def test_by_pointer_alone_next_leads_to_the_stick_and_a_double_click_opens_a_folder_once(guest):
    open_stick_by_pointer(guest)
    # The first click opens the folder; the second would land on its ".." and go back up.
    guest.double_click(*FIRST_FOLDER_ROW)
    guest.wait_for_log(r"Updater: folder fs1:\\IMAGES\\ lists 2 entries")
    guest.wait_for_still_screen(seconds=1.5)
    folders = re.findall(r"Updater: folder (\S+) lists", guest.log)
    assert folders[-1] == "fs1:\\IMAGES\\", f"the folders listed: {folders}"


def test_two_single_clicks_on_one_spot_go_into_a_folder_and_back_up_by_its_first_row(guest):
    open_stick_by_pointer(guest)
    guest.click(*FIRST_FOLDER_ROW)
    guest.wait_for_log(r"Updater: folder fs1:\\IMAGES\\ lists 2 entries")
    guest.move_pointer(*AWAY_FROM_THE_LIST)
    guest.wait_for_still_screen(seconds=1.5)
    # The move back is drawn as the pointer comes over the row, just before the click: a click that came that soon after
    # a drawing is still no second click of the first one.
    guest.click(*FIRST_FOLDER_ROW)
    guest.wait_until(lambda: len(re.findall(r"Updater: folder fs1:\\ lists", guest.log)) == 2, "the way back up")
    guest.wait_for_still_screen()
    folders = re.findall(r"Updater: folder (\S+) lists", guest.log)
    assert folders[-2:] == ["fs1:\\IMAGES\\", "fs1:\\"], f"the folders listed: {folders}"


def request_was_cleared(guest) -> bool:
    """The request that an operating system wrote, which it can store only with runtime access, holds 0 now and keeps
    its attributes."""
    record = guest.variables.find("EnterWyxUpdate", UPDATE_REQUEST_GUID)
    return "the update request stays set" not in guest.log and (record.attributes, record.value) == (ALL_ACCESS, b"\0")


def test_in_the_recovery_mode_the_updater_runs_and_clears_the_request_of_the_operating_system(guest):
    guest.variables.set("EnterWyxUpdate", UPDATE_REQUEST_GUID, b"\1", attributes=ALL_ACCESS)
    guest.variables.set("BoardBootMode", BOARD_BOOT_MODE_GUID, struct.pack("<I", BOOT_IN_RECOVERY_MODE))
    guest.power_on()
    guest.wait_for_log("Updater: open")
    guest.wait_for_log("Setup: ready")
    assert request_was_cleared(guest)
    guest.press("esc")
    wait_for_dialog(guest, "WyxFlash")
    assert "Setup: ended" not in guest.log


def test_a_request_that_an_operating_system_wrote_opens_the_updater_once(guest):
    guest.add_boot_program("loader_probe_app")
    guest.variables.set("EnterWyxUpdate", UPDATE_REQUEST_GUID, b"\1", attributes=ALL_ACCESS)
    guest.power_on()
    guest.wait_for_log("Updater: open")
    wait_for_dialog(guest, "WYX Update")
    guest.wait_for_log("Setup: ready")
    assert request_was_cleared(guest)

    guest.reset()
    guest.wait_for_log("Board: powered on")
    guest.wait_for_log("Probe: done")
    assert "Updater: open" not in guest.log[guest.log.rindex("Board: powered on"):]
