"""The Internet update on real firmware and its network stack, against a name server and a web server that we did not
write, on a network of the test's own."""

import io
import re
import zipfile
import zlib

import pytest

from tools.guest.guest import Guest
from tools.guest.machine import FIRMWARE_BUILD
from tools.guest.setup_screens import enter_setup, open_tab, wait_for_dialog
from tools.guest.update_network import BUILT_IN_RESOLVER, SILENT_NAME_SERVER, UpdateNetwork
from tools.guest.variable_store import SETUP_VARIABLE_GUID

NETWORK_STACK_NAME = "NetworkStackVar"
NETWORK_ROM_POLICY = 431
UEFI_FIRST = 6
INDEX_PATH = "/updates/private/VORN-K770-MAXI.idx"
IMAGE_NAME = "K770MAXI.CAP"
FIRMWARE_OFFSET = 2048

# At 1024 x 768: the updater's method page and Internet button, and the network settings dialog.
VIA_INTERNET = (669, 375)
INTERNET_BUTTON = (937, 87)
DHCP_BUTTON = (265, 362)
FIXED_IP_BUTTON = (565, 362)
FIRST_BUTTON = (609, 536)
SECOND_BUTTON = (759, 536)


def entry(version: str, path: str) -> str:
    return f"<version> {version}\r\n<release-date> 14/06/2018\r\n<path> {path}\r\n"


def index(*versions: str) -> bytes:
    return "".join(entry(version, f"/updates/k770/K770_{version}.zip") for version in versions).encode()


def archive(name: str, contents: bytes) -> bytes:
    """Made as the zip tool makes them: one deflated entry."""
    data = io.BytesIO()
    with zipfile.ZipFile(data, "w", zipfile.ZIP_DEFLATED) as file:
        file.writestr(name, contents)
    return data.getvalue()


def with_wrong_crc(zipped: bytes) -> bytes:
    damaged = bytearray(zipped)
    damaged[14] ^= 0xFF
    return bytes(damaged)


def sample_image() -> bytes:
    return (FIRMWARE_BUILD / "sample_update.cap").read_bytes()


def flashed(image: bytes) -> str:
    firmware = image[FIRMWARE_OFFSET:]
    return f"Flash part: holds {len(firmware)} bytes with CRC-32 {zlib.crc32(firmware):08X}"


def network_stack_on(guest: Guest) -> bool:
    stack = guest.variables.get(NETWORK_STACK_NAME)
    setup = guest.variables.get("Setup", SETUP_VARIABLE_GUID)
    return stack[0] == 1 and setup[NETWORK_ROM_POLICY] == UEFI_FIRST


def turn_network_stack_on(guest: Guest) -> None:
    """The board makes its settings at the first power-on."""
    guest.power_on()
    guest.wait_for_log("Board: handing over")
    guest.power_off()
    guest.variables.patch(NETWORK_STACK_NAME, 0, b"\x01")
    guest.variables.patch("Setup", NETWORK_ROM_POLICY, bytes([UEFI_FIRST]))


def open_updater(guest: Guest) -> None:
    enter_setup(guest)
    open_tab(guest, "Tool")
    guest.press("ret")
    guest.wait_for_log("Updater: open")
    guest.wait_for_still_screen()


def open_network_dialog(guest: Guest, button: tuple[int, int] = VIA_INTERNET) -> None:
    """From the update method page, which acts on a second click, or from the updater's Internet button."""
    guest.click(*button)
    if button == VIA_INTERNET:
        guest.click(*button)
    wait_for_dialog(guest, "Network Connection")


def wait_for_status(guest: Guest, text: str) -> None:
    guest.wait_for_log(f"Internet update: {re.escape(text)}", patience=120)
    guest.wait_for_log("Internet update: status page")


@pytest.fixture
def network(guest: Guest, request: pytest.FixtureRequest):
    options = getattr(request, "param", {})
    with UpdateNetwork(guest.folder / "network", **options) as network:
        network.attach(guest)
        guest.add_stick()
        yield network


@pytest.mark.parametrize("network", [{"aliased": True}], indirect=True)
def test_yes_turns_the_stack_on_and_dhcp_fetches_flashes_and_keeps_the_newest_file(guest, network):
    image = sample_image()
    network.publish(INDEX_PATH, index("3701", "3901", "3803"))
    network.publish("/updates/k770/K770_3901.zip", archive(IMAGE_NAME, image))

    open_updater(guest)
    guest.click(*VIA_INTERNET)
    guest.click(*VIA_INTERNET)
    wait_for_dialog(guest, "WYX Update")
    assert not network_stack_on(guest)
    guest.press("ret")
    # The machine comes back into the updater by itself.
    guest.wait_for_log("Board: powered on")
    guest.wait_for_log("Updater: open", patience=120)
    assert network_stack_on(guest)
    guest.wait_until(lambda: guest.variables.get("EnterWyxUpdate") == b"\x00", "the request to be cleared")
    guest.wait_for_still_screen()

    open_network_dialog(guest)
    guest.click(*DHCP_BUTTON)
    guest.click(*DHCP_BUTTON)
    guest.wait_for_log("Internet update: download page", patience=120)
    assert network.leases()
    assert network.queries() == ["update-private.vorn.example"]
    guest.click(*FIRST_BUTTON)
    wait_for_dialog(guest, "Do you really want to update BIOS?")
    guest.press("ret")
    guest.wait_for_log(re.escape(flashed(image)), patience=120)
    resets = guest.reset_count()
    guest.wait_until(lambda: guest.reset_count() > resets, "the reset after the update", patience=60)

    requests = network.requests()
    assert [line for _, line, _ in requests] == [f"GET {INDEX_PATH} HTTP/1.1",
                                                 "GET /updates/k770/K770_3901.zip HTTP/1.1"]
    assert {connection for connection, _, _ in requests} == {requests[0][0]}
    assert {headers for _, _, headers in requests} == {"*/*|gzip, deflate|update-private.vorn.example|Keep-Alive"}
    guest.power_off()
    assert guest.stick.read(IMAGE_NAME) == image


def test_an_equal_version_is_up_to_date_and_a_wrong_crc_is_not_found(guest, network):
    image = sample_image()
    network.publish(INDEX_PATH, index("3701", "3803"))
    turn_network_stack_on(guest)
    open_updater(guest)
    open_network_dialog(guest)
    guest.click(*DHCP_BUTTON)
    guest.click(*DHCP_BUTTON)
    wait_for_status(guest, ":) BIOS version is already up to date!")
    guest.click(*SECOND_BUTTON)

    # The connection stays, so the index is read again as soon as the dialog opens.
    network.publish(INDEX_PATH, index("3701", "3901"))
    network.publish("/updates/k770/K770_3901.zip", with_wrong_crc(archive(IMAGE_NAME, image)))
    open_network_dialog(guest, INTERNET_BUTTON)
    guest.wait_for_log("Internet update: download page", patience=120)
    guest.click(*FIRST_BUTTON)
    wait_for_status(guest, "File not found!")
    assert "Flash part: writing" not in guest.log
    assert "Do you really want to update BIOS?" not in guest.log
    assert len({connection for connection, _, _ in network.requests()}) == 1
    guest.power_off()
    assert IMAGE_NAME not in guest.stick.paths()


FIXED_SETTINGS = {"address": "192.0.2.60", "mask": "255.255.255.0", "gateway": "192.0.2.1",
                  "name server": SILENT_NAME_SERVER}
# No host on the link has this address.
ABSENT_NAME_SERVER = "192.0.2.8"


def connect_with_fixed_address(guest: Guest, settings: dict[str, str]) -> None:
    guest.click(*FIXED_IP_BUTTON)
    guest.click(*FIXED_IP_BUTTON)
    guest.wait_for_log("Internet update: fixed address page")
    for address in settings.values():
        for octet in address.split("."):
            guest.type_text(octet)
            guest.press("right")
    guest.click(*SECOND_BUTTON)


@pytest.mark.parametrize("name_server", [SILENT_NAME_SERVER, ABSENT_NAME_SERVER])
def test_a_fixed_address_reaches_the_server_behind_its_gateway_when_its_name_server_fails(guest, network, name_server):
    image = sample_image()
    network.publish(INDEX_PATH, index("3901"))
    network.publish("/updates/k770/K770_3901.zip", archive(IMAGE_NAME, image))
    turn_network_stack_on(guest)
    open_updater(guest)
    open_network_dialog(guest)
    connect_with_fixed_address(guest, FIXED_SETTINGS | {"name server": name_server})
    guest.wait_for_log("Internet update: download page", patience=120)
    assert not network.leases()
    assert network.unanswered(SILENT_NAME_SERVER) == (name_server == SILENT_NAME_SERVER)
    assert network.queries() == ["update-private.vorn.example"]
    guest.click(*FIRST_BUTTON)
    wait_for_dialog(guest, "Do you really want to update BIOS?")
    guest.press("ret")
    guest.wait_for_log(re.escape(flashed(image)), patience=120)
    guest.power_off()
    assert guest.stick.read(IMAGE_NAME) == image


@pytest.mark.parametrize("network", [{"silent_resolver": True}], indirect=True)
def test_a_silent_name_server_is_followed_by_two_questions_to_the_built_in_resolver(guest, network):
    turn_network_stack_on(guest)
    open_updater(guest)
    open_network_dialog(guest)
    connect_with_fixed_address(guest, FIXED_SETTINGS)
    wait_for_status(guest, "Connection Failed.")
    assert network.unanswered(SILENT_NAME_SERVER) == 1
    assert network.unanswered(BUILT_IN_RESOLVER) == 2
    assert not network.requests()
