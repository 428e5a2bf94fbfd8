"""The stock firmware's own forms, which a network card brings, as setup shows them in its advanced mode.

    guest.extra_arguments += NETWORK_CARD
    enter_setup(guest)
    open_tab(guest, "Advanced")
    open_firmware_page(guest, "iSCSI Configuration")
"""

from tools.guest.guest import Guest
from tools.guest.setup_screens import FORM_AREA, wait_for_page

NETWORK_CARD = ["-netdev", "user,id=lan,restrict=on", "-device", "e1000e,netdev=lan"]
# The firmware's formsets follow the board's pages at the end of the Advanced tab; this bounds the search.
MOST_FIRMWARE_PAGES = 20
NEXT_PAGE = r"Setup: page (.+)\n"


def open_firmware_page(guest: Guest, title: str) -> None:
    """From the Advanced tab, follows its links from the last one upwards until one opens the page `title`."""
    for distance in range(MOST_FIRMWARE_PAGES):
        guest.press("end", *["up"] * distance, "ret")
        if guest.wait_for_log(NEXT_PAGE)[1] == title:
            guest.wait_for_still_screen(FORM_AREA)
            return
        guest.press("esc")
        wait_for_page(guest, "Advanced")
    raise AssertionError(f"no link of the Advanced tab opens {title}")
