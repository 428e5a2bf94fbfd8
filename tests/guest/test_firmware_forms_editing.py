"""Editing the stock firmware's network forms as a person does: typing a name, going back by the pointer."""

import re

from tools.guest.firmware_forms import add_network_card, open_firmware_page
from tools.guest.guest import same_pixels
from tools.guest.setup_screens import FORM_AREA, enter_setup, save_and_reset, wait_for_page

INITIATOR_NAME = "iqn.2026-12.vorn"
# The iSCSI driver keeps the name in a variable of its own.
INITIATOR_NAME_VARIABLE = "I_NAME"
# The value field of the page's first setting, below the back row, and the back row's arrow.
FIRST_VALUE_FIELD = (512, 155, 812, 190)
BACK_ARROW = (32, 136)


def test_an_initiator_name_with_dashes_is_shown_whole_and_kept_by_a_save(guest):
    add_network_card(guest)
    enter_setup(guest)
    open_firmware_page(guest, "iSCSI Configuration")
    guest.press("down")
    guest.type_text(INITIATOR_NAME + "\n")
    typed = guest.wait_for_still_screen(FORM_AREA)

    save_and_reset(guest)
    assert guest.variables.get(INITIATOR_NAME_VARIABLE) == INITIATOR_NAME.encode() + b"\0"
    enter_setup(guest)
    open_firmware_page(guest, "iSCSI Configuration")
    # With the focus on the field, as it was after the name was typed.
    opened = guest.screenshot()
    guest.press("down")
    guest.wait_for_change(opened, FIRST_VALUE_FIELD)
    read_back = guest.wait_for_still_screen(FORM_AREA)
    assert same_pixels(typed.crop(FIRST_VALUE_FIELD), read_back.crop(FIRST_VALUE_FIELD))
    assert not re.search(rf"Text: cut .*{re.escape(INITIATOR_NAME)}", guest.log)


def test_by_keyboard_enter_opens_the_empty_name_without_an_error_and_the_name_typed_then_is_kept(guest):
    add_network_card(guest)
    enter_setup(guest)
    open_firmware_page(guest, "iSCSI Configuration")
    guest.press("down", "ret")
    guest.wait_for_still_screen(FORM_AREA)
    guest.type_text(INITIATOR_NAME + "\n")
    guest.wait_for_still_screen(FORM_AREA)
    assert "Setup: dialog ERROR" not in guest.log

    save_and_reset(guest)
    assert guest.variables.get(INITIATOR_NAME_VARIABLE) == INITIATOR_NAME.encode() + b"\0"


def test_a_click_on_the_back_arrow_goes_back(guest):
    add_network_card(guest)
    enter_setup(guest)
    open_firmware_page(guest, "iSCSI Configuration")
    guest.click(*BACK_ARROW)
    wait_for_page(guest, "Advanced")
