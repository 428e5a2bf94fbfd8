"""The non-volatile variables in the guest's flash file."""

import struct
from collections.abc import Iterator
from pathlib import Path
from typing import NamedTuple
from uuid import UUID

GLOBAL_VARIABLE_GUID = UUID("8BE4DF61-93CA-11D2-AA0D-00E098032B8C")
SETUP_VARIABLE_GUID = UUID("EC87D643-EBA4-4BB5-A1E5-3F3E36B20DA9")
# The stock firmware resets "Timeout" and "PlatformLang" at every start; the board restores them from under this GUID.
KEPT_VARIABLE_GUID = UUID("7D41C6A9-20B5-4E3F-8C97-5A1E64F0D2B8")
ALL_ACCESS = 7

VOLUME_HEADER_LENGTH_OFFSET = 48
STORE_HEADER_SIZE = 28
RECORD_HEADER = struct.Struct("<HBxI28x2I16s")
RECORD_MARK = 0x55AA
STATE_OFFSET = 2
STATE_ADDED = 0x3F
STATE_BEING_REPLACED = 0x3E
STATE_DELETED = 0x3C


class Record(NamedTuple):
    offset: int
    end: int
    state: int
    name: str
    guid: UUID
    attributes: int
    value: bytes


def first_record_offset(flash: bytes) -> int:
    return struct.unpack_from("<H", flash, VOLUME_HEADER_LENGTH_OFFSET)[0] + STORE_HEADER_SIZE


def records(flash: bytes) -> Iterator[Record]:
    offset = first_record_offset(flash)
    while True:
        mark, state, attributes, name_size, value_size, guid = RECORD_HEADER.unpack_from(flash, offset)
        if mark != RECORD_MARK:
            return
        name_start = offset + RECORD_HEADER.size
        value_start = name_start + name_size
        end = (value_start + value_size + 3) & ~3
        if end > len(flash) - RECORD_HEADER.size:
            return
        name = flash[name_start:value_start].decode("utf-16-le", errors="replace").rstrip("\0")
        yield Record(offset, end, state, name, UUID(bytes_le=guid), attributes,
                     flash[value_start:value_start + value_size])
        offset = end


class VariableStore:
    """Can be read at any time, and written while the guest is off."""

    def __init__(self, flash: Path):
        self.flash = flash

    def find(self, name: str, guid: UUID | None = None) -> Record | None:
        matches = [record for record in records(self.flash.read_bytes())
                   if record.state in (STATE_ADDED, STATE_BEING_REPLACED)
                   and record.name == name and guid in (None, record.guid)]
        return matches[-1] if matches else None

    def get(self, name: str, guid: UUID | None = None) -> bytes | None:
        record = self.find(name, guid)
        return record.value if record else None

    def set(self, name: str, guid: UUID, value: bytes, attributes: int = ALL_ACCESS) -> None:
        flash = bytearray(self.flash.read_bytes())
        if old := self.find(name, guid):
            flash[old.offset + STATE_OFFSET] = STATE_DELETED
        end = max((record.end for record in records(bytes(flash))), default=first_record_offset(flash))
        encoded_name = f"{name}\0".encode("utf-16-le")
        record = (RECORD_HEADER.pack(RECORD_MARK, STATE_ADDED, attributes, len(encoded_name), len(value), guid.bytes_le)
                  + encoded_name + value)
        flash[end:end + len(record)] = record
        self.flash.write_bytes(flash)

    def patch(self, name: str, offset: int, replacement: bytes) -> None:
        """Changes some bytes of a variable that exists."""
        old = self.find(name)
        if old is None:
            raise KeyError(name)
        self.set(name, old.guid, old.value[:offset] + replacement + old.value[offset + len(replacement):],
                 old.attributes)
