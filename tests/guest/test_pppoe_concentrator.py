"""The Internet update over PPPoE through a concentrator that we did not write: Debian's pppoe-server and pppd, with a
name server and a web server behind them, in a guest of their own."""

import re

import pytest

from tests.guest.test_internet_update import (FIRST_BUTTON, IMAGE_NAME, INDEX_PATH, archive, flashed, index,
                                              open_network_dialog, open_updater, sample_image, turn_network_stack_on)
from tests.guest.test_pppoe import connect_by_pppoe
from tools.guest.concentrator import Concentrator
from tools.guest.pppoe_peer import free_port
from tools.guest.setup_screens import wait_for_dialog

ACCOUNT = "vorn-user"
PASSWORD = "s3cret-Pw"


@pytest.mark.parametrize("authentication", ["pap", "chap"])
def test_the_update_is_downloaded_and_flashed_through_a_real_concentrator(guest, authentication):
    image = sample_image()
    concentrator = Concentrator(guest.folder, authentication, (free_port(), free_port()))
    concentrator.publish(INDEX_PATH, index("3701", "3901"))
    concentrator.publish("/updates/k770/K770_3901.zip", archive(IMAGE_NAME, image))
    guest.extra_arguments += concentrator.guest_arguments()
    guest.add_stick()
    turn_network_stack_on(guest)
    concentrator.start()
    try:
        open_updater(guest)
        open_network_dialog(guest)
        connect_by_pppoe(guest, ACCOUNT, PASSWORD)
        guest.wait_for_log("Internet update: download page", patience=120)
        guest.click(*FIRST_BUTTON)
        wait_for_dialog(guest, "Do you really want to update BIOS?")
        guest.press("ret")
        guest.wait_for_log(re.escape(flashed(image)), patience=120)
    finally:
        concentrator.stop()

    # The concentrator's link has no address of its own: the servers are reached only inside the session.
    log = concentrator.log
    granted = {"pap": [f"PAP peer authentication succeeded for {ACCOUNT}"],
               "chap": ['rcvd [CHAP Response', f'name = "{ACCOUNT}"]', "sent [CHAP Success"]}[authentication]
    assert all(line in log for line in granted), log[-3000:]
    assert "remote IP address 10.64.0.2" in log
    assert re.findall(r"Web server: GET (\S+)", log) == [INDEX_PATH, "/updates/k770/K770_3901.zip"]
    assert PASSWORD not in guest.log
    guest.power_off()
    assert guest.stick.read(IMAGE_NAME) == image
