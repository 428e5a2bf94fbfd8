"""The passwords on real firmware, as a user sets them and meets them again."""

from tools.guest.guest import Guest
from tools.guest.setup_screens import enter_setup, save_and_reset, wait_for_page

SECURITY_ROW = (79, 566)
PROMPT_SHOWN = "Progress code 03051006"
SETUP_READY = "Setup: ready"
# The text-mode box, in the middle of the screen: white on blue, framed, and its field blue on grey.
PROMPT_AREA = (312, 300, 712, 470)
BOX_COLORS = {(0, 0, 152), (255, 255, 255), (152, 152, 152)}


def test_administrator_password_set_in_setup_is_asked_after_the_reset(guest: Guest):
    enter_setup(guest)
    guest.click(*SECURITY_ROW)
    wait_for_page(guest, "Security")
    guest.press("down", "ret")
    guest.wait_for_log("Setup: dialog Enter Password")
    guest.type_text("abc\nABC\n\n")
    save_and_reset(guest)

    guest.press_until_log("delete", PROMPT_SHOWN)
    box = guest.wait_for_still_screen(PROMPT_AREA)
    assert BOX_COLORS <= {color for _, color in box.crop(PROMPT_AREA).getcolors(4096)}
    guest.type_text("abd\n")
    # The serial console mirrors the text screen: stars, never the letters.
    guest.wait_for_log(r"\*\*\*.*Invalid Password")
    assert guest.log.count(SETUP_READY) == 1
    assert "abd" not in guest.log
    guest.type_text("\nabc\n")
    guest.wait_for_log(SETUP_READY)
