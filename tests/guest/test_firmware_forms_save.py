"""What the firmware's own drivers hold, across saves and while setup runs."""

import re
import struct
from uuid import UUID

from tools.guest.firmware_forms import add_network_card, open_firmware_page
from tools.guest.setup_screens import (FORM_AREA, enter_setup, open_tab, save_and_reset, wait_for_dialog, wait_for_page,
                                      wait_for_setup)
from tools.guest.variable_store import GLOBAL_VARIABLE_GUID

WRITTEN_THROUGH_DRIVER = re.compile(r"Setup: varstore (\w+) written through its driver")
IP4_PAGE = "IPv4 Network Configuration"
IP4_READ = re.compile(r"Setup: varstore IP4_CONFIG2_IFR_NVDATA read through its driver, CRC (\w+)\n")
# The IPv4 driver's own record of the card's settings, with the policy DHCP, as the driver itself stores it after its
# "Configured" and "Enable DHCP" are switched On and saved.
IP4_SETTINGS = ("525400123456", UUID("5B446ED1-E30B-4FAA-871A-3654ECA36080"),
                bytes.fromhex("395001001000afaf040000000100000001000000"))
NON_VOLATILE_BOOT_SERVICE = 3
# Where the value of the page's second row stands: "Enable DHCP", which only "Configured" On shows, has a switch there.
SECOND_ROW_VALUE = (512, 196, 624, 222)


def boot_options(guest) -> list[str]:
    """The descriptions of the load options in the boot order."""
    order = guest.variables.get("BootOrder", GLOBAL_VARIABLE_GUID) or b""
    options = []
    for number in struct.unpack(f"<{len(order) // 2}H", order):
        option = guest.variables.get(f"Boot{number:04X}", GLOBAL_VARIABLE_GUID) or b""
        options.append(option[6:].decode("utf-16-le", errors="replace").split("\0")[0])
    return options


def boot_page(guest):
    open_tab(guest, "Boot")
    return guest.wait_for_still_screen(FORM_AREA).crop(FORM_AREA)


# The network boot driver takes each write of its varstore as a new configuration and adds a boot option for it.
def test_two_saves_without_a_change_leave_the_boot_pages_options_as_they_were(guest):
    add_network_card(guest)
    enter_setup(guest)
    options = boot_options(guest)
    page = boot_page(guest)
    page.save(guest.folder / "boot-before.png")
    saves_start = len(guest.log)
    for _ in range(2):
        save_and_reset(guest)
        guest.press_until_log("delete", "Setup: started")
        wait_for_setup(guest)
    after = boot_page(guest)
    after.save(guest.folder / "boot-after.png")
    assert boot_options(guest) == options
    assert after.tobytes() == page.tobytes(), "the Boot page shows other options"
    assert WRITTEN_THROUGH_DRIVER.findall(guest.log[saves_start:]) == [], "an unchanged varstore was handed back"


# With a DHCP policy stored, the IPv4 driver answers "Configured" Off until it has settled, some seconds into setup.
def test_a_page_of_a_run_time_formset_shows_what_its_driver_holds_when_it_opens(guest):
    add_network_card(guest)
    name, vendor, value = IP4_SETTINGS
    guest.variables.set(name, vendor, value, NON_VOLATILE_BOOT_SERVICE)
    enter_setup(guest)
    at_start = IP4_READ.findall(guest.log)[-1]
    open_firmware_page(guest, IP4_PAGE)
    guest.wait_for_still_screen(FORM_AREA).save(guest.folder / "ipv4-first.png")

    def opened_with_other_values() -> bool:
        guest.press("esc")
        wait_for_page(guest, "Advanced")
        open_firmware_page(guest, IP4_PAGE, shown="Advanced")
        return IP4_READ.findall(guest.log)[-1] != at_start

    guest.wait_until(opened_with_other_values, "the IPv4 driver to answer with its stored settings")
    screen = guest.wait_for_still_screen(FORM_AREA)
    screen.save(guest.folder / "ipv4-settled.png")
    darkest, brightest = zip(*screen.crop(SECOND_ROW_VALUE).getextrema())
    assert darkest != brightest, "the switch \"Enable DHCP\" is not shown"


PLATFORM_PAGE = "OVMF Platform Configuration"
# The platform form's driver answers for a varstore of another name than its form's, so it refuses every read and write.
SAVE_ERROR = "Save error"
STREAM_PREFETCHER = 22


def test_a_refused_commit_of_the_platform_form_is_reported_and_its_discard_leaves_the_save_to_the_rest(guest):
    enter_setup(guest)
    open_tab(guest, "Advanced")
    guest.press("home", "down", "ret")
    wait_for_page(guest, "CPU Configuration")
    # The last two rows are the prefetchers.
    guest.press("end", "up", "ret", "esc")
    wait_for_page(guest, "Advanced")
    open_firmware_page(guest, PLATFORM_PAGE, shown="Advanced")
    # The resolution, then the next one of its options.
    guest.press("down", "ret", "down", "ret")
    guest.wait_for_still_screen(FORM_AREA)

    guest.press("down", "ret")
    wait_for_dialog(guest, SAVE_ERROR).save(guest.folder / "refused-commit.png")
    guest.press("ret")
    guest.wait_for_still_screen(FORM_AREA).save(guest.folder / "after-refusal.png")
    discarded = len(guest.log)
    guest.press("down", "ret")
    wait_for_page(guest, "Advanced")

    guest.press("f10")
    wait_for_dialog(guest, "Save & reset").save(guest.folder / "review.png")
    guest.press("ret")
    guest.wait_for_log("Board: powered on")
    assert f"Setup: dialog {SAVE_ERROR}" not in guest.log[discarded:]
    assert guest.variables.get("Setup")[STREAM_PREFETCHER] == 0
