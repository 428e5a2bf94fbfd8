"""The passwords on real firmware, as a user sets them and meets them again."""

import pytest
from PIL import Image

from tools.guest.guest import Guest, same_pixels
from tools.guest.setup_screens import enter_setup, save_and_reset, wait_for_page
from tools.guest.variable_store import KEPT_VARIABLE_GUID

SECURITY_ROW = (79, 566)
PROMPT_SHOWN = "Progress code 03051006"
SETUP_READY = "Setup: ready"
# The text-mode box, in the middle of the screen: white on blue, framed, and its field blue on grey.
PROMPT_AREA = (312, 300, 712, 470)
BOX_COLORS = {(0, 0, 152), (255, 255, 255), (152, 152, 152)}
# The box's title, in its top frame line.
TITLE_AREA = (424, 334, 552, 356)
WHITE = (255, 255, 255)
TEXT_PIXELS_IN_A_ROW = 8
TEXT_ROWS = 5  # a line of lower-case letters crosses about seven
SIGN_ON_HINT = "Press DEL or F2 to enter setup"
TYPE_AGAIN = "Type the password again"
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
    # The box asks again, and what is typed then is the next try, whole.
    guest.wait_for_log(TYPE_AGAIN)
    guest.type_text("abc\n")
    guest.wait_for_log(SETUP_READY)


def text_rows(screen: Image.Image, area: tuple[int, int, int, int]) -> int:
    """How many pixel rows of the area are crossed by text: a frame line makes one, its corner none."""
    crop = screen.crop(area)
    return sum(sum(crop.getpixel((x, y)) == WHITE for x in range(crop.width)) >= TEXT_PIXELS_IN_A_ROW
               for y in range(crop.height))


# The stock console's font has neither CJK nor Cyrillic glyphs; without the board's the title would stay blank.
@pytest.mark.parametrize("language", ["ja-JP", "ru-RU"])
def test_the_power_on_password_box_draws_its_title_in_another_script(guest: Guest, language: str):
    enter_setup(guest)
    guest.click(*SECURITY_ROW)
    wait_for_page(guest, "Security")
    guest.press("down", "ret")
    guest.wait_for_log("Setup: dialog Enter Password")
    guest.type_text("abc\nabc\n\n")
    save_and_reset(guest)
    guest.press_until_log("delete", PROMPT_SHOWN)
    english = guest.wait_for_still_screen(PROMPT_AREA)
    guest.power_off()

    guest.variables.set("PlatformLang", KEPT_VARIABLE_GUID, language.encode() + b"\0")
    guest.power_on()
    guest.press_until_log("delete", PROMPT_SHOWN)
    translated = guest.wait_for_still_screen(PROMPT_AREA)
    assert text_rows(translated, TITLE_AREA) >= TEXT_ROWS
    assert not same_pixels(translated.crop(TITLE_AREA), english.crop(TITLE_AREA))
