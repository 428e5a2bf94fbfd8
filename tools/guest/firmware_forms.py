"""The stock firmware's own network forms, as setup shows them with a network card in the machine.

    add_network_card(guest)
    enter_setup(guest)
    open_firmware_page(guest, "IPv4 Network Configuration")
    switch_is_on(guest.screenshot(), row=0)
"""

import re

from PIL import Image

from tools.guest.guest import Guest, GuestError
from tools.guest.setup_screens import FORM_AREA, open_tab, wait_for_page

# A network card brings the firmware's network forms and the card's option ROM; it reaches nothing.
NETWORK_CARD = ["-netdev", "user,id=lan,restrict=on", "-device", "e1000e,netdev=lan"]
# More rows than the Advanced page holds; the firmware's formsets are its last ones.
MOST_ROWS = 30
PAGE_OPENED = re.compile(r"Setup: page (.+)\n")

# The statements of a sub-page at 1024 x 768, below its back row.
FIRST_ROW_Y, ROW_PITCH = 172, 36
PROMPT_COLUMN = (52, 300)
VALUE_BOX = (514, 810)
# The two halves of a switch, each of which shows its teal fill while it is the chosen one.
SWITCH_ON_X, SWITCH_OFF_X = 524, 610
INK = 150


def add_network_card(guest: Guest) -> None:
    guest.extra_arguments += NETWORK_CARD


def open_firmware_page(guest: Guest, title: str, shown: str = "Main") -> None:
    """From the tab `shown`, opens the row of the Advanced page that leads to the page `title`, trying its rows from
    the last one up."""
    open_tab(guest, "Advanced", shown)
    for rows_up in range(MOST_ROWS):
        guest.press("end", *["up"] * rows_up, "ret")
        opened = guest.wait_for_log(PAGE_OPENED.pattern)[1]
        if opened == title:
            guest.wait_for_still_screen(FORM_AREA)
            return
        if opened != "Advanced":
            guest.press("esc")
            wait_for_page(guest, "Advanced")
    raise GuestError(f"no row of the Advanced page leads to {title}")


def row_y(row: int) -> int:
    return FIRST_ROW_Y + row * ROW_PITCH


def has_ink(screen: Image.Image, columns: tuple[int, int], row: int) -> bool:
    """Whether light text is drawn in these columns of the row."""
    area = screen.crop((columns[0], row_y(row) - 8, columns[1], row_y(row) + 8)).convert("L")
    return area.getextrema()[1] > INK


def shown_rows(screen: Image.Image) -> int:
    """How many statements the page shows, counting from its first one."""
    count = 0
    while row_y(count) < FORM_AREA[3] and has_ink(screen, PROMPT_COLUMN, count):
        count += 1
    return count


def switch_is_on(screen: Image.Image, row: int) -> bool:
    green = [screen.getpixel((x, row_y(row) - 7))[1] for x in (SWITCH_ON_X, SWITCH_OFF_X)]
    return green[0] > green[1]
