"""The launcher on its own, as someone who only has that file would start it."""

from tools.guest.disks import REMOVABLE_LOADER


def test_launcher_that_is_booted_again_returns_and_the_next_device_boots(guest):
    guest.add_disk().write(REMOVABLE_LOADER, guest.launcher.read_bytes())
    guest.add_stick().install_boot_menu()
    guest.power_on()
    guest.wait_for_log("Reboot Into Firmware Interface")
    assert guest.log.count("Booting Boot") == 2
    assert guest.log.count("Board: powered on") == 1
