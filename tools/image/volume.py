"""Firmware file sections, files and volumes."""

import struct
from pathlib import Path
from uuid import UUID

from tools.image.elf import ImageError
from tools.image.pe import PAGE_SIZE, pad

FILE_TYPES = {"raw": 0x01, "freeform": 0x02, "driver": 0x07, "application": 0x09, "volume": 0x0B, "pad": 0xF0}
FILE_HEADER_SIZE = 24
FILE_WITHOUT_CHECKSUM = 0xAA
FILE_STATE_VALID = 0xF8
LARGEST_SIZE = 0xFFFFFE

SECTION_PE32 = 0x10
SECTION_DEPENDENCIES = 0x13
SECTION_NAME = 0x15
SECTION_FREEFORM = 0x18
SECTION_RAW = 0x19
SETUP_DATA_SECTION_GUID = UUID("FE612B72-203C-47B1-8560-A66D946EB371")

DEPENDENCY_PUSH, DEPENDENCY_AND, DEPENDENCY_END = b"\x02", b"\x03", b"\x08"
# Database, string, font and configuration routing.
HII_PROTOCOLS = [UUID("EF9FC172-A1B2-4693-B327-6D32FC416042"), UUID("0FD96974-23AA-4CDC-B9CB-98D17750322A"),
                 UUID("E9CA4775-8657-47FC-97E7-7ED65A084324"), UUID("587E72D7-CC50-4F79-8209-CA291FC1A10F")]

FILE_SYSTEM_2_GUID = UUID("8C8CE578-8A3D-4F1C-9935-896185C32DD3")
VOLUME_HEADER_SIZE = 72
VOLUME_REVISION = 2
# Readable, memory-mapped, erased to 0xFF, aligned to 8 bytes.
VOLUME_ATTRIBUTES = 0x00030C06
ERASED = b"\xFF"
TOP_FILE_GUID = UUID("1BA0062E-C779-4582-8566-336AE8F78F09")
TOP_FILE_SIZE = 48
PAD_FILE_GUID = UUID(bytes=ERASED * 16)


def size_field(size: int) -> bytes:
    if size > LARGEST_SIZE:
        raise ImageError(f"{size} bytes do not fit into a firmware file")
    return size.to_bytes(3, "little")


def make_section(kind: int, contents: bytes) -> bytes:
    return size_field(4 + len(contents)) + bytes([kind]) + contents


def make_file(guid: UUID, kind: str, sections: list[bytes]) -> bytes:
    body = b"".join(pad(section, 4) for section in sections[:-1]) + sections[-1]
    fields = bytes([FILE_TYPES[kind], 0]) + size_field(FILE_HEADER_SIZE + len(body))
    checksum = -sum(guid.bytes_le + fields) & 0xFF
    return guid.bytes_le + bytes([checksum, FILE_WITHOUT_CHECKSUM]) + fields + bytes([FILE_STATE_VALID]) + body


def make_program_file(guid: UUID, kind: str, name: str, image: bytes, setup_data: bytes = b"") -> bytes:
    sections = []
    if kind == "driver":
        pushes = b"".join(DEPENDENCY_PUSH + protocol.bytes_le for protocol in HII_PROTOCOLS)
        sections.append(make_section(SECTION_DEPENDENCIES,
                                     pushes + DEPENDENCY_AND * (len(HII_PROTOCOLS) - 1) + DEPENDENCY_END))
    sections.append(make_section(SECTION_PE32, image))
    if setup_data:
        sections.append(make_section(SECTION_FREEFORM, SETUP_DATA_SECTION_GUID.bytes_le + setup_data))
    sections.append(make_section(SECTION_NAME, f"{name}\0".encode("utf-16-le")))
    return make_file(guid, kind, sections)


def make_raw_files(folder: Path) -> list[bytes]:
    """A file with one raw section for each file of the folder; their names are their GUIDs."""
    return [make_file(UUID(path.stem), "freeform", [make_section(SECTION_RAW, path.read_bytes())])
            for path in sorted(folder.iterdir())]


def closing_files(used: int) -> bytes:
    """Fills the last page and ends in a top file, by which flash tools find the end of an image. It holds no code."""
    top = make_file(TOP_FILE_GUID, "raw", [ERASED * TOP_FILE_SIZE])
    gap = -(used + FILE_HEADER_SIZE + len(top)) % PAGE_SIZE
    return make_file(PAD_FILE_GUID, "pad", [ERASED * gap]) + top


def make_volume(files: list[bytes]) -> bytes:
    guids = [UUID(bytes_le=file[:16]) for file in files]
    if twice := {guid for guid in guids if guids.count(guid) > 1}:
        raise ImageError(f"the volume would hold file {twice.pop()} twice")
    body = b"".join(pad(file, 8, ERASED) for file in files)
    body += closing_files(VOLUME_HEADER_SIZE + len(body))
    size = VOLUME_HEADER_SIZE + len(body)

    def header(checksum: int) -> bytes:
        return struct.pack("<16x16sQ4sI2H3xB2I8x", FILE_SYSTEM_2_GUID.bytes_le, size, b"_FVH", VOLUME_ATTRIBUTES,
                           VOLUME_HEADER_SIZE, checksum, VOLUME_REVISION, size // PAGE_SIZE, PAGE_SIZE)

    return header(-sum(word for word, in struct.iter_unpack("<H", header(0))) & 0xFFFF) + body
