"""From power-on to a loader, on real firmware."""

import re
import struct
import subprocess
from pathlib import Path
from uuid import UUID

import pytest

from tools.guest.disks import REMOVABLE_LOADER, Disk
from tools.guest.guest import guest_program
from tools.guest.variable_store import ALL_ACCESS, GLOBAL_VARIABLE_GUID

BOOT_MENU = "Reboot Into Firmware Interface"
SETUP_ENTERED = "Progress code 03050007"
LOGO_AREA = (307, 140, 716, 447)
HINT_AREA = (316, 689, 708, 708)
BOX_MIDDLE = (380, 340)
SECOND_BUTTON = (528, 412)
UPDATE_REQUEST_GUID = UUID("96569704-FCF8-4D11-9972-95C0E1FF65B7")
BOOT_FLOW_GUID = UUID("EF152FB4-7B2F-427D-BDB4-7E0A05826E64")
BOARD_BOOT_MODE_GUID = UUID("C4B1E6A8-3F57-4D92-8A0C-71D59E2B46F3")
# Runtime access and time-based authenticated writes: a variable that an operating system may create for itself, and
# that the firmware lets nobody write or delete without its signature.
AUTHENTICATED = 0x27


def node(kind: int, subtype: int, data: bytes = b"") -> bytes:
    return struct.pack("<BBH", kind, subtype, 4 + len(data)) + data


def utf16(text: str) -> bytes:
    return f"{text}\0".encode("utf-16-le")


def store_options(guest, *options: tuple[str, bytes]) -> None:
    """Numbers them from 0x10, in this order."""
    numbers = range(0x10, 0x10 + len(options))
    for number, (description, nodes) in zip(numbers, options):
        path = nodes + node(0x7F, 0xFF)
        guest.variables.set(f"Boot{number:04X}", GLOBAL_VARIABLE_GUID,
                            struct.pack("<IH", 1, len(path)) + utf16(description) + path)
    guest.variables.set("BootOrder", GLOBAL_VARIABLE_GUID, struct.pack(f"<{len(numbers)}H", *numbers))


def add_stick_with_serial(guest, serial: str, port: int) -> Disk:
    stick = Disk.create(guest.folder / f"{serial}.img", "STICK")
    guest.extra_arguments += ["-drive", f"if=none,id=stick{port},format=raw,file={stick.image}",
                              "-device", f"usb-storage,port={port},drive=stick{port},serial={serial}"]
    return stick


def probe_report(guest) -> list[tuple[str, bytes]]:
    report = guest.wait_for_log("(?s)Probe: BootCurrent.*?Probe: done")[0]
    return [(name, bytes.fromhex(value)) for name, value in re.findall(r"Probe: (\w+) = (\w*);", report)]


def disassemble(table: bytes, folder: Path) -> str:
    (folder / "table.dat").write_bytes(table)
    messages = subprocess.run(["iasl", "-d", "table.dat"], cwd=folder, check=True, text=True,
                              stdout=subprocess.PIPE, stderr=subprocess.STDOUT).stdout
    return messages + (folder / "table.dsl").read_text()


def test_logo_then_a_real_loader_from_a_gpt_disk_which_can_send_the_user_to_setup(guest):
    guest.add_disk().install_boot_menu()
    guest.power_on()
    screen = guest.wait_for_screen(lambda screen: screen.size == (1024, 768) and screen.crop(HINT_AREA).getbbox(),
                                   "the logo and its hint")
    assert screen.crop(LOGO_AREA).getbbox()
    guest.wait_for_log('Booting Boot0000 "UEFI OS"')
    guest.wait_for_log(BOOT_MENU)

    guest.press_until_log("ret", "Board: powered on")
    guest.wait_for_log(SETUP_ENTERED)
    assert guest.log.count("Booting Boot") == 1


def test_tab_shows_the_messages_and_a_real_loader_starts_from_a_stick(guest):
    guest.add_stick().install_boot_menu()
    guest.power_on()
    guest.press_until_log("tab", "Drive: +QEMU USB HARDDRIVE")
    guest.wait_for_log(r'Booting Boot0000 "UEFI: QEMU USB HARDDRIVE \(66MB\) "')
    guest.wait_for_log(BOOT_MENU)


def test_f8_offers_the_boot_devices_and_boots_the_chosen_one(guest):
    guest.add_disk().install_boot_menu()
    guest.power_on()
    guest.press_until_log("f8", "Setup: dialog Please select boot device:")
    guest.wait_for_still_screen()
    guest.press("ret")
    # Entering the menu counts as entering setup, which names the drive behind the option.
    guest.wait_for_log(r'Booting Boot0000 "UEFI OS \(VORN SSD 64M\)"')
    guest.wait_for_log(BOOT_MENU)


def test_loader_on_nvme_gets_one_sound_logo_table_and_its_settings_survive_a_reset(guest):
    disk = Disk.create(guest.folder / "nvme.img", "SYSTEM", gpt=True)
    disk.write(REMOVABLE_LOADER, guest_program("loader_probe_app"))
    guest.extra_arguments += ["-drive", f"if=none,id=nvme,format=raw,file={disk.image}",
                              "-device", "nvme,drive=nvme,serial=1"]
    guest.power_on()
    report = probe_report(guest)
    tables = [value for name, value in report if name == "BGRT"]
    assert len(tables) == 1
    listing = disassemble(tables[0], guest.folder)
    assert not re.search("Incorrect|Invalid|Warning|Error", listing), listing
    assert re.search(f"Image OffsetX : {LOGO_AREA[0]:08X}", listing)
    assert dict(report)["Timeout"] == b"\3\0"
    assert dict(report)["PlatformLangCodes"].count(b";") == 8
    # One form browser, ours, on the handle of our other protocols.
    assert dict(report)["FormBrowsers"] == b"\1\1\1\1"

    guest.wait_for_log("Board: legacy boot, priority 0")
    guest.wait_for_log(SETUP_ENTERED)
    guest.reset()
    report = dict(probe_report(guest))
    assert (report["Timeout"], report["PlatformLang"]) == (b"\1\0", b"de-DE\0")


def test_options_that_an_operating_system_made(guest):
    disk = guest.add_disk()
    disk.write("os.efi", guest_program("loader_probe_app"))
    first_partition = disk.image.read_bytes()[1024:1152]
    start, last = struct.unpack_from("<QQ", first_partition, 32)
    partition = node(4, 1, struct.pack("<IQQ", 1, start, last - start + 1) + first_partition[16:32] + b"\2\2")
    sata_port = (node(2, 1, struct.pack("<II", 0x0A0341D0, 0)) + node(1, 1, b"\x02\x1F")
                 + node(3, 18, struct.pack("<3H", 0, 0xFFFF, 0)))
    add_stick_with_serial(guest, "1111", port=4).write(REMOVABLE_LOADER, guest_program("loader_probe_app"))
    add_stick_with_serial(guest, "2222", port=3).install_boot_menu()
    emulated_stick = struct.pack("<3H", 0, 0x46F4, 0x0001)
    store_options(guest,
                  ("Missing", partition + node(4, 4, utf16(r"\missing.efi"))),
                  ("Short", partition + node(4, 4, utf16(r"\os.efi"))),
                  ("Full", sata_port + partition + node(4, 4, utf16(r"\os.efi"))),
                  ("First stick", node(3, 16, emulated_stick + utf16("1111"))),
                  ("Second stick", node(3, 16, emulated_stick + utf16("2222"))))
    guest.power_on()

    guest.wait_for_log('"Missing"\nProgress code 03051001\nError code 03051002\n')
    for number, name in enumerate(("Short", r"Full \(66MB\) ", "First stick"), start=0x11):
        guest.wait_for_log(f'Booting Boot{number:04X} "{name}"')
        assert dict(probe_report(guest))["BootCurrent"] == struct.pack("<H", number)
    guest.wait_for_log('Booting Boot0014 "Second stick"')
    guest.wait_for_log(BOOT_MENU)
    assert guest.log.count("Booting Boot") == 5


def test_a_loader_asks_the_user_through_the_post_boxes(guest):
    blue, red, highlight = (0, 0, 152), (152, 0, 0), (0, 0, 0)

    def shows(point: tuple[int, int], color: tuple[int, int, int]):
        return lambda screen: screen.convert("RGB").getpixel(point) == color

    guest.add_boot_program("post_boxes_app")
    guest.power_on()
    guest.wait_for_screen(shows(BOX_MIDDLE, blue), "the question")
    guest.press("right")
    guest.wait_for_screen(shows(SECOND_BUTTON, highlight), "the second button chosen")
    guest.press("ret")
    guest.wait_for_log("Boxes: question Success, answer 1")
    guest.wait_for_screen(shows(BOX_MIDDLE, red), "the notice")
    guest.press("ret")
    guest.wait_for_log("Boxes: notice Success, answer 0")


@pytest.mark.parametrize("name, guid, value, attributes, logged", [
    ("EnterWyxUpdate", UPDATE_REQUEST_GUID, b"\1", AUTHENTICATED,
     "Updater: the update request cannot be cleared: Security Violation; it is left alone"),
    ("BootFlow", BOOT_FLOW_GUID, struct.pack("<I", 7), ALL_ACCESS, "Post: a BootFlow stored with attributes 7 is deleted"),
    ("BootFlow", BOOT_FLOW_GUID, struct.pack("<I", 4), ALL_ACCESS, "Post: a BootFlow stored with attributes 7 is deleted"),
    ("OsIndications", GLOBAL_VARIABLE_GUID, struct.pack("<Q", 1), AUTHENTICATED,
     "Post: the request for setup in OsIndications cannot be cleared: Security Violation; it is left alone"),
    ("BoardBootMode", BOARD_BOOT_MODE_GUID, struct.pack("<I", 0x12), AUTHENTICATED,
     "Board: the boot mode 12 cannot be cleared: Write Protected; it is left alone"),
], ids=["update request", "hand-over flow", "setup flow", "boot to firmware", "board's flash-update mode"])
def test_a_request_for_one_start_that_the_firmware_keeps_holds_no_start(guest, name, guid, value, attributes, logged):
    """Planted as an operating system, an older firmware or damage leaves them: the disk boots without a key, DEL
    opens setup and not the updater, and the log says what was deleted or left alone."""
    guest.add_boot_program("loader_probe_app")
    guest.variables.set(name, guid, value, attributes=attributes)
    guest.power_on()
    for start, key in enumerate([None, "delete", None]):
        guest.wait_for_log("Board: powered on")
        if key:
            guest.press_until_log(key, "Setup: started")
            guest.wait_for_log("Setup: ready")
        else:
            guest.wait_for_log("Probe: done")
        log = guest.log[guest.log.rindex("Board: powered on"):]
        assert "Updater: open" not in log
        if not key:
            assert "Setup: started" not in log[:log.index("Probe: done")]
        if start == 0:
            assert logged in log
        guest.reset()
    assert (guest.variables.find(name, guid) is not None) == (attributes == AUTHENTICATED)
