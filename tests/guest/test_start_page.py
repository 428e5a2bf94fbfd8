"""The start page on real firmware: Esc on a top page of the advanced mode leads there, and its tiles go back into
setup and on to the boot."""

from tools.guest.guest import same_pixels
from tools.guest.machine import PROJECT_FOLDER
from tools.guest.setup_screens import enter_setup, wait_for_dialog, wait_for_page

BOOT_MENU = "Reboot Into Firmware Interface"
# The five tiles, side by side, and the tabs of the advanced mode.
TILE_ROW = (90, 105, 934, 613)
TAB_BAR = (0, 80, 837, 108)
PICTURE = PROJECT_FOLDER / "build" / "guest-tests" / "start-page.png"


def esc_to_the_start_page(guest):
    guest.press("esc")
    wait_for_dialog(guest, "Exit Without Saving")
    guest.press("ret")
    wait_for_page(guest, "Start")
    return guest.wait_for_still_screen(TILE_ROW)


def test_esc_leads_to_the_start_page_whose_tiles_go_back_into_setup_and_on_to_the_boot(guest):
    guest.add_disk().install_boot_menu()
    advanced = enter_setup(guest)
    start = esc_to_the_start_page(guest)
    PICTURE.parent.mkdir(parents=True, exist_ok=True)
    start.save(PICTURE)
    assert not same_pixels(start.crop(TILE_ROW), advanced.crop(TILE_ROW)), "the advanced mode is still shown"
    assert "Setup: ended" not in guest.log

    # The first tile has the focus.
    guest.press("ret")
    guest.wait_for_screen(lambda screen: same_pixels(screen.crop(TAB_BAR), advanced.crop(TAB_BAR)),
                          "the advanced mode again")
    esc_to_the_start_page(guest)
    guest.press("right", "ret")
    guest.wait_for_log("Setup: ended: Success")
    guest.wait_for_log('Booting Boot0000 "UEFI OS')
    guest.wait_for_log(BOOT_MENU)
