"""Takes the pictures that the README shows, in a fresh emulated board: `make screenshots`.

It visits the POST screen, the simple mode, pages of the advanced mode, the review of a change and the fan tool, and
writes a PNG of each into docs/screenshots/. The guest's files are kept in build/screenshots/ until the next run.
"""

import shutil
import sys

from PIL import Image

from tools.guest.guest import Guest, GuestError
from tools.guest.machine import FIRMWARE_BUILD, PROJECT_FOLDER
from tools.guest.setup_screens import FORM_AREA, open_tab, wait_for_dialog, wait_for_page

PICTURES = PROJECT_FOLDER / "docs" / "screenshots"
GUEST_FOLDER = PROJECT_FOLDER / "build" / "screenshots"
SCREEN_SIZE = (1024, 768)
# The hint below the logo, which the POST screen draws once the logo stands.
POST_HINT_AREA = (316, 689, 708, 708)
# The bottom right corner, where the pointer is drawn off the screen and hovers over nothing.
POINTER_PARK = (SCREEN_SIZE[0] - 1, SCREEN_SIZE[1] - 1)
# Parts of the screens that clocks, fans and live readings leave alone.
SIMPLE_STILL_AREA = (720, 320, 1010, 640)
FAN_CURVE_AREA = (380, 240, 720, 560)


def save(screen: Image.Image, name: str) -> None:
    path = PICTURES / f"{name}.png"
    screen.save(path, optimize=True)
    print(f"  {path.relative_to(PROJECT_FOLDER)}", flush=True)


def take_pictures(guest: Guest) -> None:
    guest.power_on()
    save(guest.wait_for_screen(lambda screen: screen.size == SCREEN_SIZE and screen.crop(POST_HINT_AREA).getbbox(),
                               "the logo and its hint"), "post")
    guest.press_until_log("delete", "Setup: started")
    wait_for_page(guest, "Main")
    guest.wait_for_log("Setup: ready")
    guest.move_pointer(*POINTER_PARK)
    advanced = guest.wait_for_still_screen(FORM_AREA)
    save(advanced, "advanced-main")

    guest.press("f7")
    guest.wait_for_change(advanced, SIMPLE_STILL_AREA)
    save(guest.wait_for_still_screen(SIMPLE_STILL_AREA, seconds=1.0), "simple-mode")
    guest.press("f7")
    guest.wait_for_still_screen(FORM_AREA)

    open_tab(guest, "Advanced")
    guest.press("down", "ret")
    wait_for_page(guest, "CPU Configuration")
    # The stream prefetcher, the last row but one, is switched off for the review to show a change.
    guest.press("end", "up", "ret")
    save(guest.wait_for_still_screen(FORM_AREA), "advanced-cpu")
    guest.press("f10")
    save(wait_for_dialog(guest, "Save & reset"), "save-review")
    guest.press("esc")
    guest.press("esc")
    wait_for_page(guest, "Advanced")
    open_tab(guest, "Monitor", shown="Advanced")
    save(guest.wait_for_still_screen(FORM_AREA[:2] + (FORM_AREA[2], FORM_AREA[1] + 40)), "advanced-monitor")

    before = guest.screenshot()
    guest.press("f6")
    guest.wait_for_change(before, FAN_CURVE_AREA)
    save(guest.wait_for_still_screen(FAN_CURVE_AREA), "fan-control")


def main() -> None:
    if not (FIRMWARE_BUILD / "launcher.efi").exists():
        sys.exit("error: there is no image yet; `make screenshots` builds it first")
    shutil.rmtree(GUEST_FOLDER, ignore_errors=True)
    PICTURES.mkdir(parents=True, exist_ok=True)
    guest = Guest(GUEST_FOLDER)
    guest.add_disk().install_boot_menu()
    print(f"Taking the pictures in an emulated board (its log: {guest.log_file.relative_to(PROJECT_FOLDER)}):",
          flush=True)
    try:
        take_pictures(guest)
    except GuestError as error:
        sys.exit(f"error: {error}; the guest's log is {guest.log_file}")
    finally:
        guest.power_off()


if __name__ == "__main__":
    main()
