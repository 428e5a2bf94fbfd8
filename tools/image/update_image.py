"""Update images for the reference board: the header of board/flash/update_image.h, and the contents of a flash part."""

import lzma
import struct
import zlib
from uuid import UUID

from tools.image.pe import pad
from tools.image.volume import ERASED, make_file, make_program_file, make_section, make_volume

CAPSULE_GUID = UUID("4A3CA68B-7723-48FB-803D-578CC1FEC44D")
FLASH_DRIVER_FILE_GUID = UUID("97AF1D95-203C-42DE-8D6B-D13EB7E5A55A")
NESTED_VOLUME_FILE_GUID = UUID("5B7C0E93-A4D1-4F68-92B5-E80C3D617A2F")
FIRMWARE_OFFSET = 2048
PART_SIZE = 1 << 20

SECTION_COMPRESSION = 0x01
SECTION_VOLUME = 0x17
COMPRESSION_LZMA = 2
LZMA_PROPERTIES_SIZE = 5


def compress(data: bytes) -> bytes:
    """In firmware an LZMA header always gives the size."""
    packed = lzma.compress(data, lzma.FORMAT_ALONE)
    size = struct.pack("<Q", len(data))
    return packed[:LZMA_PROPERTIES_SIZE] + size + packed[LZMA_PROPERTIES_SIZE + len(size):]


def make_compressed_section(sections: bytes) -> bytes:
    return make_section(SECTION_COMPRESSION, struct.pack("<IB", len(sections), COMPRESSION_LZMA) + compress(sections))


def make_firmware(flash_driver: bytes) -> bytes:
    inner = make_volume([make_program_file(FLASH_DRIVER_FILE_GUID, "driver", "FlashDriver", flash_driver)])
    nest = make_file(NESTED_VOLUME_FILE_GUID, "volume", [make_compressed_section(make_section(SECTION_VOLUME, inner))])
    return pad(make_volume([nest]), PART_SIZE, ERASED)


def make_update_image(flash_driver: bytes, model: str, version: str, date: str) -> bytes:
    firmware = make_firmware(flash_driver)
    header = struct.pack("<16s3IH2x", CAPSULE_GUID.bytes_le, FIRMWARE_OFFSET, 0, FIRMWARE_OFFSET + len(firmware),
                         FIRMWARE_OFFSET)
    description = struct.pack("<32s4s12s", model.encode(), version.encode(), date.encode())
    checked = description.ljust(FIRMWARE_OFFSET - len(header) - 4, b"\0") + firmware
    return header + struct.pack("<I", zlib.crc32(checked)) + checked
