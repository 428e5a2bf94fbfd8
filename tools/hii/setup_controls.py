"""Turns the opcodes of a form into control records, as the engine's own parser would at run time."""

import struct
from dataclasses import dataclass, field
from typing import Callable

import ifr
from form_variables import Field
from ifr import Code, Op, ValueType

CONTROL_TYPE_REF = 1
NO_PAGE = 0xFFFF

_CONTROL_TYPES = {
    Code.LOCKED: 0,
    Code.MODAL_TAG: 0,
    Code.REF: CONTROL_TYPE_REF,
    Code.TEXT: 3,
    Code.DATE: 4,
    Code.TIME: 5,
    Code.ONE_OF: 6,
    Code.SUBTITLE: 8,
    Code.INCONSISTENT_IF: 9,
    Code.CHECKBOX: 10,
    Code.NUMERIC: 11,
    Code.PASSWORD: 13,
    Code.ORDERED_LIST: 15,
    Code.STRING: 19,
    Code.NO_SUBMIT_IF: 22,
    Code.ACTION: 27,
    Code.RESET_BUTTON: 28,
    Code.RULE: 29,
}

_FLAG_VISIBLE = 0x01
_FLAG_READ_ONLY = 0x10
_FLAG_DEFAULT_EXPRESSION = 0x40
_FLAG_REFRESH_ID = 0x10000
_FLAG_VALUE_EXPRESSIONS = 0x20000
_QUESTION_FLAGS = {ifr.QUESTION_RESET_REQUIRED: 0x08, ifr.QUESTION_READ_ONLY: 0x10, ifr.QUESTION_CALLBACK: 0x20}
_USER_ACCESS_SHIFT = 1
_REFRESH_SHIFT = 8
_TICKS_PER_SECOND = 5
_SELF_REFRESHING_ACTION = 11  # an ACTION suppressed on this value is refreshed at every tick

_SIZE_BITS = 0x03
_CONSTANTS = (Code.UINT8, Code.UINT16, Code.UINT32, Code.UINT64)
_RECORD = struct.Struct("<QIHHBxHHHH2xIH2xH2xQqHHH2x")


@dataclass
class Control:
    type: int
    page_id: int
    opcode_offset: int = 0
    condition_offset: int = 0
    variable_index: int = 0
    question_id: int = 0
    device_path: int = 0
    target_question: int = 0
    target_page: int = NO_PAGE
    flags: int = _FLAG_VISIBLE
    prompt: int = 0
    help: int = 0
    skipped_opcodes: int = 0
    width: int = 0
    defaults: dict[int, bytes] = field(default_factory=dict)
    extra_defaults: list[tuple[int, bytes]] = field(default_factory=list)

    def encode(self) -> bytes:
        def fit(value: bytes) -> bytes:
            return value.ljust(self.width, b"\0")[: self.width]

        record = _RECORD.pack(
            *(0, self.variable_index, self.question_id, self.device_path, len(self.extra_defaults)),
            *(self.target_question, self.type, self.page_id, self.target_page, self.flags, self.help),
            *(self.skipped_opcodes, self.opcode_offset, self.condition_offset, self.width, self.width, self.prompt),
        )
        record += fit(self.defaults.get(ifr.MANUFACTURING_DEFAULT_ID, b""))
        record += fit(self.defaults.get(ifr.STANDARD_DEFAULT_ID, b""))
        for default_id, value in self.extra_defaults:
            pair = struct.pack("<H", default_id) + fit(value)
            record += pair if self.width in ifr.INTEGER_TYPES else bytes(len(pair))
        return record


class FormWalk:
    def __init__(self, page_id: int, form: Op, page_ids: dict[int, int], variable_index: Callable[[Field], int]):
        self.controls: list[Control] = []
        self._page_id = page_id
        self._form = form
        self._page_ids = page_ids
        self._variable_index = variable_index
        self._skipped_opcodes = 0
        self._locked = False

    def walk(self, ops: list[Op], conditions: list[Op]) -> None:
        for op in ops:
            if op.code in ifr.CONDITIONS.values():
                self.walk(op.scope, conditions + [op])
            elif op.code in _CONTROL_TYPES:
                self._add_statement(op, conditions)

    def _add_statement(self, op: Op, conditions: list[Op]) -> None:
        self._locked |= op.code == Code.LOCKED
        control = Control(_CONTROL_TYPES[op.code], self._page_id, op.offset, skipped_opcodes=self._skipped_opcodes)
        self.controls.append(control)
        if conditions:
            control.condition_offset = conditions[0].offset - op.offset
        if self._locked:
            control.flags |= _FLAG_READ_ONLY

        if op.code == Code.RULE:
            control.question_id = op.values[0]
        elif op.origin:
            control.prompt, control.help = op.values[:2]
            if op.origin.question_id:
                self._describe_question(control, op, conditions)

        if op.code == Code.SUBTITLE and op.scope:
            self.walk(op.scope, conditions)
        elif op.scope is not None:
            self._skipped_opcodes += 1 + sum(1 if each.scope is None else 2 for each in op.descendants())
            self._add_checks(op)

    def _add_checks(self, question: Op) -> None:
        """The parser goes through the checks once for each kind that the question has."""
        checks = [op for op in question.scope if op.code in ifr.CHECKS.values()]
        for _ in {check.code for check in checks}:
            for check in checks:
                self.controls.append(Control(_CONTROL_TYPES[check.code], self._page_id, condition_offset=check.offset))

    def _describe_question(self, control: Control, op: Op, conditions: list[Op]) -> None:
        statement = op.origin
        question_flags, *own_fields = op.values[5:]
        control.question_id = statement.question_id
        control.flags |= statement.user_access << _USER_ACCESS_SHIFT
        control.flags |= sum(flag for bit, flag in _QUESTION_FLAGS.items() if question_flags & bit)
        if op.code == Code.REF:
            control.target_page = self._page_ids.get(own_fields[0] if own_fields else 0, 0)
            control.target_question = own_fields[1] if len(own_fields) > 1 else 0
        elif statement.storage:
            control.variable_index = self._variable_index(statement.storage)

        refresh_ticks = _implied_refresh_ticks(op, own_fields, conditions)
        for nested in op.descendants():
            match nested.code:
                case Code.LOCKED:
                    control.flags |= _FLAG_READ_ONLY
                case Code.REFRESH:
                    refresh_ticks = min(nested.values[0] * _TICKS_PER_SECOND, 0xFF)
                case Code.REFRESH_ID:
                    control.flags |= _FLAG_REFRESH_ID
                case Code.VARSTORE_DEVICE:
                    control.device_path = nested.values[0]
                case Code.MAP | Code.READ | Code.WRITE if self._form.origin.standard_map:
                    control.flags |= _FLAG_VALUE_EXPRESSIONS
        control.flags |= refresh_ticks << _REFRESH_SHIFT
        _collect_defaults(control, op, own_fields)


def _implied_refresh_ticks(op: Op, own_fields: list, conditions: list[Op]) -> int:
    if op.code in (Code.DATE, Code.TIME) and own_fields[0] == ifr.DATE_TIME_STORAGE["clock"]:
        return _TICKS_PER_SECOND
    if op.code == Code.ACTION and conditions and conditions[0].code == Code.SUPPRESS_IF:
        innermost = [each for each in conditions if each.code == Code.SUPPRESS_IF][-1]
        comparison = next((each for each in innermost.descendants() if each.code == Code.EQ_ID_VAL), None)
        return int(comparison is not None and comparison.values[1] == _SELF_REFRESHING_ACTION)
    return 0


def _collect_defaults(control: Control, question: Op, own_fields: list) -> None:
    def take(default_id: int, value: bytes) -> None:
        control.defaults[default_id] = value
        control.width = max(control.width, len(value))

    if question.code == Code.CHECKBOX:
        if own_fields[0] & ifr.CHECKBOX_DEFAULT:
            take(ifr.STANDARD_DEFAULT_ID, b"\1")
        if own_fields[0] & ifr.CHECKBOX_DEFAULT_MANUFACTURING:
            take(ifr.MANUFACTURING_DEFAULT_ID, b"\1")
    for op in question.descendants():
        if op.code == Code.ONE_OF_OPTION:
            _, flags, _, value = op.values
            if flags & ifr.OPTION_DEFAULT:
                take(ifr.STANDARD_DEFAULT_ID, value)
            if flags & ifr.OPTION_DEFAULT_MANUFACTURING:
                take(ifr.MANUFACTURING_DEFAULT_ID, value)
        elif op.code == Code.DEFAULT:
            default_id, value = op.values[0], _constant_default(op)
            control.extra_defaults.append((default_id, value))
            if not value:
                control.flags |= _FLAG_DEFAULT_EXPRESSION
                continue
            take(default_id, value)
            if question.code in (Code.ONE_OF, Code.NUMERIC):
                control.width = 1 << (own_fields[0] & _SIZE_BITS)


def _constant_default(default: Op) -> bytes:
    """The value of a DEFAULT; empty when only an expression can tell."""
    if default.values[1] != ValueType.OTHER:
        return default.body[3:]
    expression = default.scope[0].scope[0]
    return expression.body if expression.code in _CONSTANTS and expression.scope is None else b""
