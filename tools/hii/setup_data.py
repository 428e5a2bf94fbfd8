"""Builds the driver's setup data from the formsets that are built in. core/setup_data/records.h has the layouts."""

import struct
from dataclasses import dataclass, field
from uuid import UUID

import ifr
from form_model import Description, Formset, SpecialGuid
from form_variables import Field, Variable
from ifr import Code, Op
from setup_controls import CONTROL_TYPE_REF, Control, FormWalk

DYNAMIC_PAGES_GUID = UUID("D1E7A4C3-58B0-4E96-8F2A-3C6B19D0E754")

# Below this index the engine gives every variable a meaning or a treatment of its own.
FIRST_BOARD_VARIABLE = 31
# The engine takes these for UEFI variables whatever their varstore says, so they are given out on request only.
_DIRECT_VARIABLES = range(47, 55)

_HEADER = struct.Struct("<20x16s4x7I")
_SCREEN_STRINGS = struct.pack("<8xHH", 3, 4)
_ALIGNMENT = 8

# The engine makes a package of its own for the top page: a FORM_SET, then one REF for each top-level page.
_TOP_PAGE_FIRST_REF = 27
_TOP_PAGE_REF_SIZE = 15

_PAGE_NOT_IN_MENU = 0x01
_PAGE_MODAL = 0x10
_PAGE_STANDARD_MAP = 0x40

_VARIABLE_NEVER_WRITTEN = 0x02
_VARIABLE_READ_FROM_CACHE = 0x04
_VARIABLE_STORAGE_FLAGS = {"buffer": 0, "efi": 0x1000, "name_value": 0x2000}
_VARIABLE_RECORD = struct.Struct("<16s80sIIIH10xH6x")
_UNUSED_VARIABLE = _VARIABLE_RECORD.pack(b"", b"", 0, 0, _VARIABLE_NEVER_WRITTEN | _VARIABLE_READ_FROM_CACHE, 0, 0)


@dataclass
class _Page:
    page_id: int
    formset_index: int = 0
    form_id: int = 0
    title: int = 0
    parent: int = 0
    flags: int = 0
    controls: list[Control] = field(default_factory=list)


class _VariableTable:
    """One record for each variable, and for each name of a name/value variable."""

    def __init__(self, description: Description):
        self._records: dict[int, bytes] = {}
        self._indexes: dict[Variable | Field, int] = {}
        built_in = {each for formset in description.formsets if formset.built_in for each in formset.variables}
        used = {each for formset in description.formsets for each in formset.variables}
        for variable in sorted(description.variables.values(), key=lambda each: each.index is None):
            if variable.storage == "name_value":
                continue
            if variable.index is not None or variable in built_in or variable not in used:
                self._add(variable, variable.index, _variable_record(variable, variable.name, 0, variable.size))

    def _add(self, key: Variable | Field, index: int | None, record: bytes) -> None:
        if index is None:
            index = FIRST_BOARD_VARIABLE
            while index in self._records or index in _DIRECT_VARIABLES:
                index += 1
        self._indexes[key] = index
        self._records[index] = record

    def index_of(self, storage: Field, formset: Formset) -> int:
        if storage.variable.storage != "name_value":
            return self._indexes[storage.variable]
        if storage not in self._indexes:
            name_id = formset.strings.add(storage.name)
            self._add(storage, None, _variable_record(storage.variable, storage.name, name_id, storage.size))
        return self._indexes[storage]

    def records(self) -> list[bytes]:
        return [self._records.get(index, _UNUSED_VARIABLE) for index in range(max(self._records, default=-1) + 1)]


def _variable_record(variable: Variable, name: str, name_id: int, size: int) -> bytes:
    flags = _VARIABLE_STORAGE_FLAGS[variable.storage]
    flags |= _VARIABLE_NEVER_WRITTEN if variable.never_written else 0
    flags |= _VARIABLE_READ_FROM_CACHE if variable.read_from_cache else 0
    encoded_name = name.encode("utf-16-le")
    return _VARIABLE_RECORD.pack(
        variable.guid.bytes_le, encoded_name, variable.attributes, variable.varstore_id, flags, name_id, size
    )


def _forms_with_conditions(ops: list[Op], conditions: list[Op]):
    for op in ops:
        if op.code in (Code.FORM, Code.FORM_MAP):
            yield op, conditions
        elif op.code in ifr.CONDITIONS.values():
            yield from _forms_with_conditions(op.scope, conditions + [op])


def _link_parents(pages: list[_Page]) -> None:
    """A page belongs to the last page that leads to it, or else to the formset's first page."""
    root = pages[0]
    by_id = {page.page_id: page for page in pages}
    for page in pages[1:]:
        page.parent = root.page_id
    for page in pages:
        for control in page.controls:
            target = by_id.get(control.target_page, root)
            if target is not root and target is not page:
                target.parent = page.page_id
    for page in pages[1:]:
        ancestors = set()
        ancestor = page
        while ancestor is not root and ancestor.page_id not in ancestors:
            ancestors.add(ancestor.page_id)
            ancestor = by_id[ancestor.parent]
        if ancestor is not root:
            page.parent = root.page_id


def _formset_pages(formset: Formset, formset_index: int, first_page_id: int, variables: _VariableTable) -> list[_Page]:
    forms = list(_forms_with_conditions(formset.opcode.scope, []))
    page_ids = {op.origin.form_id: page_id for page_id, (op, _) in enumerate(forms, first_page_id)}
    pages = []
    for op, conditions in forms:
        form = op.origin
        walk = FormWalk(page_ids[form.form_id], op, page_ids, lambda storage: variables.index_of(storage, formset))
        walk.walk(op.scope, conditions)
        flags = _PAGE_NOT_IN_MENU if form.hidden else 0
        flags |= _PAGE_MODAL if any(each.code == Code.MODAL_TAG for each in op.descendants()) else 0
        flags |= _PAGE_STANDARD_MAP if form.standard_map else 0
        pages.append(_Page(page_ids[form.form_id], formset_index, form.form_id, form.title, 0, flags, walk.controls))
    _link_parents(pages)
    return pages


def _append(image: bytearray, data: bytes) -> int:
    image += bytes(-len(image) % _ALIGNMENT)
    image += data
    return len(image) - len(data)


def _offset_list(offsets: list[int]) -> bytes:
    return struct.pack(f"<I{len(offsets)}I", len(offsets), *offsets)


def _record_table(records: list[bytes]) -> bytes:
    """A count, the offsets of the records from the table's start, then the records back to back."""
    first = -(-4 * (len(records) + 1) // _ALIGNMENT) * _ALIGNMENT
    offsets = [first + index * len(record) for index, record in enumerate(records)]
    return _offset_list(offsets).ljust(first, b"\0") + b"".join(records)


def _special_record(special: SpecialGuid) -> bytes:
    paths = special.paths.encode("utf-16-le")
    return struct.pack("<16s80sB3xI", special.guid.bytes_le, paths, special.flags, special.type)


def _formset_id_record(guid: UUID, formset_class: int, subclass: int) -> bytes:
    return struct.pack("<16sHH", guid.bytes_le, formset_class, subclass)


def build_setup_data(description: Description) -> bytes:
    formsets = [formset for formset in description.formsets if formset.built_in]
    variables = _VariableTable(description)
    pages = [_Page(0)]
    for position, formset in enumerate(formsets):
        ref_offset = _TOP_PAGE_FIRST_REF + _TOP_PAGE_REF_SIZE * position
        pages[0].controls.append(Control(CONTROL_TYPE_REF, 0, ref_offset, target_page=len(pages)))
        pages += _formset_pages(formset, position + 1, len(pages), variables)

    image = bytearray(_HEADER.size)
    control_area = bytearray()
    page_offsets = []
    for page in pages:
        head = struct.pack("<8xHH2xHHHI4x", page.formset_index, page.form_id, page.title, page.page_id, page.parent, page.flags)
        control_offsets = [_append(control_area, control.encode()) for control in page.controls]
        page_offsets.append(_append(image, head + _offset_list(control_offsets)))

    identities = [(DYNAMIC_PAGES_GUID, 0, 0)] + [(each.guid, each.formset_class, each.subclass) for each in formsets]
    tables = [
        _SCREEN_STRINGS,
        _offset_list(page_offsets),
        control_area or Control(0, 0).encode(),
        _record_table(variables.records()),
        b"".join(struct.pack("<I4x", len(formset.package)) for formset in formsets),
        _record_table([_special_record(special) for special in description.specials]),
        _record_table([_formset_id_record(*identity) for identity in identities]),
    ]
    offsets = [_append(image, table) for table in tables]
    _HEADER.pack_into(image, 0, DYNAMIC_PAGES_GUID.bytes_le, *offsets)
    return bytes(image)
