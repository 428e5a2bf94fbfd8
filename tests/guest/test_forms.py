"""The forms of drivers that we did not write, in setup on real firmware."""

import re

from tools.guest.setup_screens import TABS, enter_setup, open_tab, save_and_reset, wait_for_setup

READ_THROUGH_DRIVER = re.compile(r"Setup: varstore (\w+) read through its driver, CRC (\w+)\n")
WRITTEN_THROUGH_DRIVER = re.compile(r"Setup: varstore (\w+) written through its driver, CRC (\w+): (.*)\n")
PAGE_OPENED = re.compile(r"Setup: page (.+)\n")
# The secure boot driver hands over the time of day among its values (the date and time it would give a revocation),
# so what it holds follows the clock from one start to the next.
FOLLOWS_THE_CLOCK = {"SECUREBOOT_CONFIGURATION"}


def test_the_firmwares_own_forms_are_run_time_pages_whose_values_a_save_keeps(guest):
    enter_setup(guest)
    read = dict(READ_THROUGH_DRIVER.findall(guest.log))
    assert read, "no varstore of the firmware's was read through its driver"

    # The last row of the advanced page leads to the last formset that setup found at run time.
    open_tab(guest, "Advanced")
    pages_before = len(PAGE_OPENED.findall(guest.log))
    guest.press("end", "ret")
    guest.wait_until(lambda: len(PAGE_OPENED.findall(guest.log)) > pages_before, "a page of the firmware's")
    assert PAGE_OPENED.findall(guest.log)[-1] not in TABS

    save_and_reset(guest)
    guest.press_until_log("delete", "Setup: started")
    wait_for_setup(guest)
    saving = guest.log[guest.log.index("Setup: dialog Save & reset"):]
    assert WRITTEN_THROUGH_DRIVER.findall(saving) == [], "the save handed back values that nobody changed"
    # After the reset each driver holds what it held before.
    after = dict(READ_THROUGH_DRIVER.findall(saving))
    assert after.keys() == read.keys()
    assert {name: crc for name, crc in after.items() if name not in FOLLOWS_THE_CLOCK} == {
        name: crc for name, crc in read.items() if name not in FOLLOWS_THE_CLOCK
    }
