"""The stock firmware's network forms, whose drivers answer callbacks and draw on the screen in their own way."""

import re

from PIL import Image, ImageChops

from tools.guest.firmware_forms import (VALUE_BOX, add_network_card, has_ink, open_firmware_page, row_y,
                                        shown_rows, switch_is_on)
from tools.guest.setup_screens import FORM_AREA, enter_setup, save_and_reset, wait_for_dialog

# The rows of the IPv4 page: the switch, then with it On the DHCP switch and four addresses, then its save.
CONFIGURED, DHCP, FIRST_ADDRESS = 0, 1, 2
STATIC_ADDRESSES = ["10.0.2.15", "255.255.255.0", "10.0.2.2", "10.0.2.3"]
ROWS_WHEN_OFF = 2
ROWS_WHEN_ON = 3 + len(STATIC_ADDRESSES)
# A name that is not in IQN form, which the iSCSI driver refuses with a box of the text console.
INVALID_INITIATOR_NAME = "vorn"
INVALID_NAME_BOX = "Invalid iSCSI Name!"


def test_the_ipv4_switch_shows_its_rows_and_a_static_address_outlasts_a_reset(guest):
    add_network_card(guest)
    enter_setup(guest)
    open_firmware_page(guest, "IPv4 Network Configuration")
    page = guest.screenshot()
    assert not switch_is_on(page, CONFIGURED)
    assert shown_rows(page) == ROWS_WHEN_OFF

    # The driver does not handle CHANGING for its switch, and takes the change on CHANGED.
    guest.press("down", "ret")
    page = guest.wait_for_screen(lambda screen: shown_rows(screen) == ROWS_WHEN_ON, "the DHCP and address rows")
    assert switch_is_on(page, CONFIGURED)
    assert not switch_is_on(page, DHCP)
    # Without a valid address the driver refuses the save, so the test gives it one.
    guest.press("down")
    for address in STATIC_ADDRESSES:
        guest.press("down")
        guest.type_text(address + "\n")
    # The page's own save is an action that the driver handles on CHANGED alone, by asking to submit and leave.
    guest.press("down", "ret")
    wait_for_dialog(guest, "Save & Exit Setup")
    guest.press("esc")
    guest.wait_for_still_screen(FORM_AREA)
    save_and_reset(guest)

    enter_setup(guest)
    open_firmware_page(guest, "IPv4 Network Configuration")
    page = guest.screenshot()
    assert switch_is_on(page, CONFIGURED)
    assert shown_rows(page) == ROWS_WHEN_ON
    assert all(has_ink(page, VALUE_BOX, FIRST_ADDRESS + row) for row in range(len(STATIC_ADDRESSES)))


def lies_within(inner: tuple[int, int, int, int], outer: tuple[int, int, int, int]) -> bool:
    return outer[0] <= inner[0] and outer[1] <= inner[1] and inner[2] <= outer[2] and inner[3] <= outer[3]


def changed_area(before: Image.Image, after: Image.Image) -> tuple[int, int, int, int] | None:
    """Where the form area differs, in screen pixels."""
    box = ImageChops.difference(before.crop(FORM_AREA), after.crop(FORM_AREA)).getbbox()
    return box and (box[0] + FORM_AREA[0], box[1] + FORM_AREA[1], box[2] + FORM_AREA[0], box[3] + FORM_AREA[1])


def test_the_box_that_the_iscsi_driver_draws_in_its_callback_leaves_no_trace(guest):
    add_network_card(guest)
    enter_setup(guest)
    open_firmware_page(guest, "iSCSI Configuration")
    guest.press("down")
    before = guest.wait_for_still_screen(FORM_AREA)
    name_field = (VALUE_BOX[0], row_y(0) - 14, VALUE_BOX[1], row_y(0) + 15)

    guest.type_text(INVALID_INITIATOR_NAME + "\n")
    # The text console copies what it draws to the serial line.
    guest.wait_for_log(re.escape(INVALID_NAME_BOX))
    drawn = changed_area(before, guest.wait_for_still_screen(FORM_AREA))
    assert drawn and not lies_within(drawn, name_field), "the driver's box is not on the screen"

    guest.press("ret")
    guest.wait_for_log(r"Setup: driver refused action \w+ of question \d+")
    left = changed_area(before, guest.wait_for_still_screen(FORM_AREA))
    assert left is None or lies_within(left, name_field), f"the driver's box stays on the page, at {left}"
