"""Setup as a test uses it. The driver logs the title of each page and dialog that it opens.

    enter_setup(guest)
    open_tab(guest, "Advanced")
    guest.press("down", "ret")
    wait_for_page(guest, "CPU Configuration")
    save_and_reset(guest)
"""

import re

from PIL import Image

from tools.guest.guest import Guest

TABS = ["Favorites", "Main", "Tuning", "Advanced", "Monitor", "Boot", "Tool", "Exit"]
# The rows of the advanced mode, at 1024 x 768.
FORM_AREA = (0, 111, 837, 577)
BAND_COLOR = (0x2B, 0x2C, 0x2D)
ON_BAND = (10, 300)


def wait_for_page(guest: Guest, title: str) -> None:
    guest.wait_for_log(f"Setup: page {re.escape(title)}\n")


def wait_for_dialog(guest: Guest, title: str) -> Image.Image:
    guest.wait_for_log(f"Setup: dialog {re.escape(title)}\n")
    return guest.wait_for_screen(lambda screen: screen.getpixel(ON_BAND) == BAND_COLOR, f"the dialog {title}")


def wait_for_setup(guest: Guest) -> Image.Image:
    """Until the first screen is painted, in either mode."""
    guest.wait_for_log("Setup: ready")
    return guest.screenshot()


def enter_setup(guest: Guest) -> Image.Image:
    """Powers on if need be, and taps DEL."""
    if not guest.is_on:
        guest.power_on()
    guest.wait_for_log("Board: handing over")
    guest.press_until_log("delete", "Setup: started")
    return wait_for_setup(guest)


def open_tab(guest: Guest, title: str, shown: str = "Main") -> None:
    """Goes from the tab `shown` to another with the arrow keys."""
    distance = TABS.index(title) - TABS.index(shown)
    for _ in range(abs(distance)):
        guest.press("right" if distance > 0 else "left")
        guest.wait_for_log("Setup: page ")


def save_and_reset(guest: Guest) -> None:
    guest.press("f10")
    wait_for_dialog(guest, "Save & reset")
    guest.press("ret")
    guest.wait_for_log("Board: powered on")
