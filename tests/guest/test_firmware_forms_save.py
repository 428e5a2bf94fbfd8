"""What the firmware's own drivers hold across saves."""

import re
import struct

from tools.guest.firmware_forms import NETWORK_CARD
from tools.guest.setup_screens import FORM_AREA, enter_setup, open_tab, save_and_reset, wait_for_setup
from tools.guest.variable_store import GLOBAL_VARIABLE_GUID

WRITTEN_THROUGH_DRIVER = re.compile(r"Setup: varstore (\w+) written through its driver")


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
    guest.extra_arguments = NETWORK_CARD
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

