"""Reads what the packer needs from a linked 64-bit ELF file."""

import re
import struct
import subprocess
from pathlib import Path
from typing import NamedTuple

R_X86_64_NONE = 0
R_X86_64_RELATIVE = 8
SHT_NOBITS = 8
SHF_ALLOC = 0x2

IMAGE_SECTIONS = {".text", ".rodata", ".data", ".bss"}
LINKER_SECTIONS = {".rela.dyn", ".dynamic", ".dynsym", ".dynstr", ".gnu.hash", ".hash"}


class ImageError(Exception):
    """The input cannot become part of a firmware image."""


class Section(NamedTuple):
    address: int
    size: int
    contents: bytes


class Elf:
    def __init__(self, path: Path):
        data = path.read_bytes()
        if data[:5] != b"\x7fELF\x02":
            raise ImageError(f"{path} is not a 64-bit ELF file")
        self.path = path
        self.entry, _, table = struct.unpack_from("<3Q", data, 24)
        entry_size, count, names_index = struct.unpack_from("<3H", data, 58)
        headers = [struct.unpack_from("<2I4Q", data, table + index * entry_size) for index in range(count)]
        names = data[headers[names_index][4]:]

        self.sections: dict[str, Section] = {}
        for name_offset, kind, flags, address, offset, size in headers:
            if flags & SHF_ALLOC and size:
                name = names[name_offset:names.index(0, name_offset)].decode()
                self.sections[name] = Section(address, size, b"" if kind == SHT_NOBITS else data[offset:offset + size])

    def relocations(self) -> dict[int, int]:
        """The address of each pointer in the image, and the address that it points to."""
        table = self.sections.get(".rela.dyn")
        pointers = {}
        for address, kind, target in struct.iter_unpack("<2Qq", table.contents if table else b""):
            if kind == R_X86_64_RELATIVE:
                pointers[address] = target
            elif kind != R_X86_64_NONE:
                raise ImageError(f"{self.path} needs a symbol at run time (relocation at {address:#x})")
        return pointers

    def refuse_what_needs_an_operating_system(self) -> None:
        if strays := self.sections.keys() - IMAGE_SECTIONS - LINKER_SECTIONS:
            raise ImageError(f"{self.path} has sections that firmware cannot load: {', '.join(sorted(strays))}")
        listing = subprocess.run(["llvm-objdump", "--disassemble", "--demangle", "--no-show-raw-insn", self.path],
                                 check=True, capture_output=True, text=True).stdout
        routine, offenders = "", set()
        for match in re.finditer(r"^[0-9a-f]+ <(.*)>:$|%fs:|\tsyscall\b", listing, re.MULTILINE):
            if match[1]:
                routine = match[1]
            else:
                offenders.add(routine)
        if offenders:
            raise ImageError(f"{self.path}: thread-local access or a system call in {', '.join(sorted(offenders))}")
