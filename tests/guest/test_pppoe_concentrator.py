"""The update network through a PPPoE concentrator that we did not write: Debian's pppoe-server and pppd."""

import pytest

from tests.guest.test_pppoe import NETWORK_STACK
from tools.guest.concentrator import Concentrator
from tools.guest.pppoe_peer import free_port


@pytest.mark.parametrize("authentication", ["pap", "chap"])
def test_the_update_server_is_reached_through_a_real_concentrator(guest, authentication):
    concentrator = Concentrator(guest.folder, authentication, (free_port(), free_port()))
    concentrator.start()
    try:
        guest.variables.set(*NETWORK_STACK, bytes([1, 1, 0, 0, 1, 0, 0, 0]))
        guest.extra_arguments += concentrator.guest_arguments()
        guest.add_boot_program("pppoe_connect_app")
        guest.power_on()
        match = guest.wait_for_log(r"PppoeProbe: connected = ([^\r\n]*)", patience=120)
        guest.wait_for_log("PppoeProbe: done")
    finally:
        concentrator.stop()
    log = concentrator.log
    assert match[1] == "Success", log[-3000:]
    assert "remote IP address 10.64.0.2" in log
    assert "s3cret-Pw" not in guest.log
