"""The stock firmware's own forms, which setup lists at the end of the Advanced page.

    guest = Guest(folder, extra_arguments=NETWORK_CARD)
    enter_setup(guest)
    open_firmware_page(guest, "IPv4 Network Configuration")
"""

import re

from tools.guest.guest import Guest, GuestError
from tools.guest.setup_screens import open_tab, wait_for_page

# A network card brings the firmware's network forms and the card's option ROM; it reaches nothing.
NETWORK_CARD = ["-netdev", "user,id=lan,restrict=on", "-device", "e1000e,netdev=lan"]
PAGE_OPENED = re.compile(r"Setup: page (.+)\n")
# More rows than the Advanced page holds.
MOST_ROWS = 30


def open_firmware_page(guest: Guest, title: str, shown: str = "Main") -> None:
    """Opens the row of the Advanced page that leads to the page `title`, counting up from its last row."""
    open_tab(guest, "Advanced", shown)
    for rows_up in range(MOST_ROWS):
        guest.press("end", *["up"] * rows_up, "ret")
        opened = guest.wait_for_log(PAGE_OPENED.pattern)[1]
        if opened == title:
            return
        if opened != "Advanced":
            guest.press("esc")
            wait_for_page(guest, "Advanced")
    raise GuestError(f"no row of the Advanced page leads to {title}")
