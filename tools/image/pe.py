"""Turns an ELF file that was linked with platform/image/image.ld into a PE32+ image."""

import itertools
import struct
from typing import NamedTuple

from tools.image.elf import Elf, ImageError

PAGE_SIZE = 0x1000
FILE_ALIGNMENT = 0x200
HEADERS_SIZE = 0x400
PE_HEADER_OFFSET = 0x40

SUBSYSTEMS = {"application": 10, "driver": 11}
MACHINE_X86_64 = 0x8664
EXECUTABLE_AND_LARGE_ADDRESS_AWARE = 0x0022
PE32_PLUS = 0x20B
RELOCATABLE_AND_NX_COMPATIBLE = 0x0140

CODE = 0x60000020
READ_ONLY_DATA = 0x40000040
WRITABLE_DATA = 0xC0000040
DISCARDABLE_DATA = 0x42000040

DIRECTORY_COUNT = 16
DIRECTORY_OF_SECTION = {".rsrc": 2, ".reloc": 5}
RELOCATION_64_BIT = 10 << 12
RESOURCE_INDIRECT = 0x80000000


class Section(NamedTuple):
    name: str
    address: int
    size: int
    contents: bytes
    flags: int


def align(value: int, alignment: int) -> int:
    return -(-value // alignment) * alignment


def pad(data: bytes, alignment: int, filler: bytes = b"\0") -> bytes:
    return data.ljust(align(len(data), alignment), filler)


def program_sections(elf: Elf, pointers: dict[int, int]) -> list[Section]:
    sections = []
    unplaced = set(pointers)
    for name, source, flags in ((".text", ".text", CODE), (".rdata", ".rodata", READ_ONLY_DATA),
                                (".data", ".data", WRITABLE_DATA)):
        address, size, contents = elf.sections[source]
        contents = bytearray(contents)
        for pointer in [each for each in unplaced if address <= each < address + size]:
            struct.pack_into("<q", contents, pointer - address, pointers[pointer])
            unplaced.remove(pointer)
        if source == ".data" and (zeros := elf.sections.get(".bss")):
            size = zeros.address + zeros.size - address
        sections.append(Section(name, address, size, bytes(contents), flags))
    if unplaced:
        raise ImageError(f"{elf.path} has a relocation outside its sections")
    return sections


def relocation_table(pointers: dict[int, int]) -> bytes:
    table = b""
    for page, addresses in itertools.groupby(sorted(pointers), lambda address: address & -PAGE_SIZE):
        entries = pad(b"".join(struct.pack("<H", RELOCATION_64_BIT | each - page) for each in addresses), 4)
        table += struct.pack("<2I", page, 8 + len(entries)) + entries
    # Without any block the image would count as one that cannot be moved.
    return table or struct.pack("<3I", PAGE_SIZE, 12, 0)


def hii_resource(packages: bytes, address: int) -> bytes:
    """A resource tree with one leaf: type "HII", name 1, language 0."""
    def directory(entry: int, target: int) -> bytes:
        named = 1 if entry & RESOURCE_INDIRECT else 0
        return struct.pack("<12x2H2I", named, 1 - named, entry, target)

    names, languages, leaf, type_name, contents = 24, 48, 72, 88, 96
    return (directory(RESOURCE_INDIRECT | type_name, RESOURCE_INDIRECT | names)
            + directory(1, RESOURCE_INDIRECT | languages)
            + directory(0, leaf)
            + struct.pack("<2I8x", address + contents, len(packages))
            + struct.pack("<H", 3) + "HII".encode("utf-16-le")
            + packages)


def next_address(sections: list[Section]) -> int:
    return align(sections[-1].address + sections[-1].size, PAGE_SIZE)


def optional_header(sections: list[Section], entry: int, kind: str) -> bytes:
    directories = [(0, 0)] * DIRECTORY_COUNT
    for section in sections:
        if section.name in DIRECTORY_OF_SECTION:
            directories[DIRECTORY_OF_SECTION[section.name]] = (section.address, section.size)
    code, *data = (align(len(section.contents), FILE_ALIGNMENT) for section in sections)
    return (struct.pack("<H2x2I4x2I8x2I16x2I4x2H36xI", PE32_PLUS, code, sum(data), entry, sections[0].address,
                        PAGE_SIZE, FILE_ALIGNMENT, next_address(sections), HEADERS_SIZE, SUBSYSTEMS[kind],
                        RELOCATABLE_AND_NX_COMPATIBLE, DIRECTORY_COUNT)
            + b"".join(struct.pack("<2I", *directory) for directory in directories))


def make_pe(elf: Elf, kind: str, *, hii: bytes = b"", volume: bytes = b"") -> bytes:
    pointers = elf.relocations()
    sections = program_sections(elf, pointers)

    def append(name: str, contents: bytes, flags: int) -> None:
        sections.append(Section(name, next_address(sections), len(contents), contents, flags))

    # The linker script promises the volume at the first page behind the program.
    if volume:
        append(".volume", volume, READ_ONLY_DATA)
    if hii:
        append(".rsrc", hii_resource(hii, next_address(sections)), READ_ONLY_DATA)
    append(".reloc", relocation_table(pointers), DISCARDABLE_DATA)

    optional = optional_header(sections, elf.entry, kind)
    headers = struct.pack("<2s58xI4s2H12x2H", b"MZ", PE_HEADER_OFFSET, b"PE", MACHINE_X86_64, len(sections),
                          len(optional), EXECUTABLE_AND_LARGE_ADDRESS_AWARE) + optional
    body = b""
    for section in sections:
        contents = pad(section.contents, FILE_ALIGNMENT)
        headers += struct.pack("<8s4I12xI", section.name.encode(), section.size, section.address, len(contents),
                               HEADERS_SIZE + len(body), section.flags)
        body += contents
    return pad(headers, HEADERS_SIZE) + body
