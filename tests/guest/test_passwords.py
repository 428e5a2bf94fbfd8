"""The passwords on real firmware, as a user sets them and meets them again."""

from PIL import Image

from tools.guest.guest import Guest
from tools.guest.setup_screens import enter_setup, save_and_reset, wait_for_page

SECURITY_ROW = (79, 566)
PROMPT_SHOWN = "Progress code 03051006"
SETUP_READY = "Setup: ready"
# The text-mode box, in the middle of the screen: white on blue, framed, and its field blue on grey.
PROMPT_AREA = (312, 300, 712, 470)
BOX_COLORS = {(0, 0, 152), (255, 255, 255), (152, 152, 152)}
SIGN_ON_HINT = "Press DEL or F2 to enter setup"
# The sign-on shows the keys in yellow, through colour escapes in its text.
KEY_COLOR = (255, 255, 0)


def colors_of(screen: Image.Image) -> set[tuple[int, int, int]]:
    return {color for _, color in screen.getcolors(screen.width * screen.height)}


def test_administrator_password_set_in_setup_is_asked_after_the_reset(guest: Guest):
    enter_setup(guest)
    guest.click(*SECURITY_ROW)
    wait_for_page(guest, "Security")
    guest.press("down", "ret")
    guest.wait_for_log("Setup: dialog Enter Password")
    guest.type_text("abc\nABC\n\n")
    save_and_reset(guest)

    guest.press_until_log("tab", SIGN_ON_HINT)
    guest.wait_for_screen(lambda screen: KEY_COLOR in colors_of(screen), "the keys in their colour")
    guest.press_until_log("delete", PROMPT_SHOWN)
    box = guest.wait_for_still_screen(PROMPT_AREA)
    assert BOX_COLORS <= colors_of(box.crop(PROMPT_AREA))
    guest.type_text("abd\n")
    # The serial console mirrors the text screen: stars, never the letters.
    guest.wait_for_log(r"\*\*\*.*Invalid Password")
    assert guest.log.count(SETUP_READY) == 1
    assert "abd" not in guest.log
    guest.type_text("\nabc\n")
    guest.wait_for_log(SETUP_READY)
