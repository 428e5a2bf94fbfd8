"""IFR opcodes as a tree, and their encoding."""

import struct
from enum import IntEnum
from uuid import UUID

from packages import PACKAGE_FORMS, PACKAGE_HEADER_SIZE, package

# In opcode order, from 0x01.
Code = IntEnum(
    "Code",
    """FORM SUBTITLE TEXT IMAGE ONE_OF CHECKBOX NUMERIC PASSWORD ONE_OF_OPTION SUPPRESS_IF LOCKED ACTION RESET_BUTTON
    FORM_SET REF NO_SUBMIT_IF INCONSISTENT_IF EQ_ID_VAL EQ_ID_ID EQ_ID_VAL_LIST AND OR NOT RULE GRAY_OUT_IF DATE TIME
    STRING REFRESH DISABLE_IF ANIMATION TO_LOWER TO_UPPER MAP ORDERED_LIST VARSTORE VARSTORE_NAME_VALUE VARSTORE_EFI
    VARSTORE_DEVICE VERSION END MATCH GET SET READ WRITE EQUAL NOT_EQUAL GREATER_THAN GREATER_EQUAL LESS_THAN
    LESS_EQUAL BITWISE_AND BITWISE_OR BITWISE_NOT SHIFT_LEFT SHIFT_RIGHT ADD SUBTRACT MULTIPLY DIVIDE MODULO RULE_REF
    QUESTION_REF1 QUESTION_REF2 UINT8 UINT16 UINT32 UINT64 TRUE FALSE TO_UINT TO_STRING TO_BOOLEAN MID FIND TOKEN
    STRING_REF1 STRING_REF2 CONDITIONAL QUESTION_REF3 ZERO ONE ONES UNDEFINED LENGTH DUP THIS SPAN VALUE DEFAULT
    DEFAULTSTORE FORM_MAP CATENATE GUID SECURITY MODAL_TAG REFRESH_ID WARNING_IF""",
)

# The types of IFR values; the first four are also the size bits of ONE_OF and NUMERIC.
ValueType = IntEnum("ValueType", "U8 U16 U32 U64 BOOLEAN TIME DATE STRING OTHER UNDEFINED ACTION BUFFER REF", start=0)
INTEGER_TYPES = {1: ValueType.U8, 2: ValueType.U16, 4: ValueType.U32, 8: ValueType.U64}
INTEGER_FORMATS = {1: "B", 2: "H", 4: "I", 8: "Q"}

QUESTION_READ_ONLY = 0x01
QUESTION_CALLBACK = 0x04
QUESTION_RESET_REQUIRED = 0x10

OPTION_DEFAULT = 0x10
OPTION_DEFAULT_MANUFACTURING = 0x20
CHECKBOX_DEFAULT = 0x01
CHECKBOX_DEFAULT_MANUFACTURING = 0x02

STANDARD_DEFAULT_ID = 0
MANUFACTURING_DEFAULT_ID = 0x20  # the id under which the engine looks for it

DATE_TIME_STORAGE = {"variable": 0x00, "clock": 0x10, "wakeup": 0x20}

NO_GUID = UUID(int=0)
PLATFORM_SETUP_CLASS_GUID = UUID("93039971-8545-4B04-B45E-32EB8326040E")
STANDARD_FORM_GUID = UUID("3BD2F4EC-E524-46E4-A9D8-510117425562")
EXTENDED_OPCODE_GUID = UUID("0F0B1735-87A0-4193-B266-538C38AF48CE")
EXTENDED_CLASS = 3
EXTENDED_SUBCLASS = 4

CONDITIONS = {"suppress_if": Code.SUPPRESS_IF, "gray_out_if": Code.GRAY_OUT_IF, "disable_if": Code.DISABLE_IF}
CHECKS = {"inconsistent_if": Code.INCONSISTENT_IF, "no_submit_if": Code.NO_SUBMIT_IF}

MAX_OPCODE_SIZE = 0x7F
_SCOPE_BIT = 0x80


class Op:
    """One opcode. A value may be a function, for ids and offsets that are known only when all has been read."""

    def __init__(self, code: int, layout: str = "", *values, scope: list["Op"] | None = None):
        self.code = code
        self.scope = scope
        self.offset = 0  # from the start of the package, once encoded
        self.origin = None  # the Statement or Form that the opcode was made from
        self._layout = struct.Struct("<" + layout)
        self._values = values

    @property
    def size(self) -> int:
        return 2 + self._layout.size

    @property
    def values(self) -> list:
        return [value() if callable(value) else value for value in self._values]

    @property
    def body(self) -> bytes:
        return self._layout.pack(*(value.bytes_le if isinstance(value, UUID) else value for value in self.values))

    def descendants(self):
        for child in self.scope or []:
            yield child
            yield from child.descendants()

    def encode_into(self, output: bytearray) -> None:
        self.offset = PACKAGE_HEADER_SIZE + len(output)
        output += bytes([self.code, self.size | (0 if self.scope is None else _SCOPE_BIT)]) + self.body
        if self.scope is not None:
            for child in [*self.scope, Op(Code.END)]:
                child.encode_into(output)


def forms_package(formsets: list[Op]) -> bytes:
    body = bytearray()
    for formset in formsets:
        formset.encode_into(body)
    return package(PACKAGE_FORMS, bytes(body))


def width_of(low: int, high: int) -> int:
    """The fewest bytes that hold a range, in two's complement when it has negative numbers."""
    bits = max(high.bit_length(), (-low - 1).bit_length()) + 1 if low < 0 else high.bit_length()
    return next((width for width in INTEGER_TYPES if bits <= 8 * width), 8)


def to_bytes(value: int, width: int) -> bytes:
    return (value % (1 << 8 * width)).to_bytes(width, "little")
