"""The update network over PPPoE on real firmware: the setup driver negotiates the session with a scripted
concentrator, and the firmware's own UDP and TCP reach the update server through the board's wrapped card."""

import struct
import uuid

import pytest

from tests.guest.test_internet_update import open_network_dialog, open_updater, turn_network_stack_on, wait_for_status
from tools.guest.pppoe_peer import (AC_COOKIE, ARP, CLIENT_ADDRESS, CHAP, DISCOVERY, IPV4, PADI, PADR, PADT, PAP,
                                    SERVER_ADDRESS, SESSION, PppoePeer)

NETWORK_STACK = ("NetworkStackVar", uuid.UUID("D1405D16-7AFC-4695-BB12-41459D3695A2"))
FIRST_PADI = bytes.fromhex("ffffffffffff525400123456 8863 1109000000100101000442494f530103000401000000".replace(" ", ""))


def tags_of(frame: bytes) -> dict[int, bytes]:
    length = struct.unpack_from(">H", frame, 18)[0]
    tags, offset = {}, 20
    while offset + 4 <= 20 + length:
        kind, size = struct.unpack_from(">HH", frame, offset)
        tags[kind] = frame[offset + 4:offset + 4 + size]
        offset += 4 + size
    return tags


# At 1024 x 768, in the network settings dialog.
PPPOE_BUTTON = (415, 362)
OK_BUTTON = (759, 536)


def connect_by_pppoe(guest, account: str, password: str) -> None:
    """From the network settings dialog: the PPPoE button acts on its second click."""
    guest.click(*PPPOE_BUTTON)
    guest.click(*PPPOE_BUTTON)
    guest.wait_for_log("Internet update: PPPoE account page")
    guest.wait_for_still_screen()
    # Enter takes each text.
    guest.type_text(account)
    guest.press("ret", "down")
    guest.type_text(password)
    guest.press("ret")
    guest.click(*OK_BUTTON)


def connect(guest, peer: PppoePeer) -> str:
    """Runs the connection program against the peer and gives the status that it logged."""
    guest.variables.set(*NETWORK_STACK, bytes([1, 1, 0, 0, 1, 0, 0, 0]))
    guest.extra_arguments += peer.emulator_arguments()
    guest.add_boot_program("pppoe_connect_app")
    peer.start()
    try:
        guest.power_on()
        match = guest.wait_for_log(r"PppoeProbe: connected = ([^\r\n]*)", patience=120)
        guest.wait_for_log("PppoeProbe: done")
    finally:
        peer.stop()
    return match[1]


@pytest.mark.parametrize("authentication", ["pap", "chap"])
def test_the_update_server_is_reached_inside_the_pppoe_session(guest, authentication):
    peer = PppoePeer(authentication=authentication)
    assert connect(guest, peer) == "Success"
    assert peer.sent(DISCOVERY, PADI)[0][:len(FIRST_PADI)] == FIRST_PADI
    assert tags_of(peer.sent(DISCOVERY, PADR)[0])[AC_COOKIE] == bytes.fromhex("c00c1e5501")
    assert peer.authenticated
    assert len(peer.ppp_sent(PAP if authentication == "pap" else CHAP, 1 if authentication == "pap" else 2)) == 1

    # The lookup and the connection came inside the session, from the address of the IPCP Nak.
    protocols = [(datagram[9], datagram[12:16], datagram[16:20]) for datagram in peer.datagrams]
    assert (17, CLIENT_ADDRESS, bytes([10, 64, 0, 53])) in protocols
    assert (6, CLIENT_ADDRESS, SERVER_ADDRESS) in protocols
    assert not peer.sent(IPV4) and not peer.sent(ARP)
    assert peer.sent(DISCOVERY, PADT)

    log = guest.log
    assert "s3cret-Pw" not in log
    for hex_format in ("{:02x} ", "{:02X} ", "{:02x}", "{:02X}"):
        assert "".join(hex_format.format(byte) for byte in b"s3cr") not in log


def test_a_silent_concentrator_sees_six_padis_half_a_second_apart_and_the_update_page_says_so(guest):
    peer = PppoePeer(silent=True)
    guest.extra_arguments += peer.emulator_arguments()
    turn_network_stack_on(guest)
    peer.start()
    try:
        open_updater(guest)
        open_network_dialog(guest)
        connect_by_pppoe(guest, "vorn-user", "s3cret-Pw")
        wait_for_status(guest, "Connection Failed.")
    finally:
        peer.stop()
    times = [seen.time for seen in peer.frames if seen.ether_type == DISCOVERY and seen.frame[15] == PADI]
    assert len(times) == 6
    assert all(0.3 < later - earlier < 0.8 for earlier, later in zip(times, times[1:]))
    assert not peer.sent(IPV4) and not peer.sent(ARP)


@pytest.mark.parametrize("authentication", ["pap", "chap"])
def test_a_wrong_password_fails_and_ends_the_session(guest, authentication):
    peer = PppoePeer(authentication=authentication, password=b"another-one")
    assert connect(guest, peer) == "Invalid Parameter"
    assert peer.sent(DISCOVERY, PADT)
    assert not peer.datagrams
