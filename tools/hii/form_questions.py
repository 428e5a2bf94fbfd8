"""Compiles questions: what they have in common first, then one class for each kind."""

import struct
from dataclasses import dataclass, replace

import ifr
from form_expressions import read_expression
from form_model import Scope, Statement
from form_syntax import Line
from form_variables import WIDTHS, Field
from ifr import Code, Op, ValueType

_FLAGS = {
    "read_only": ifr.QUESTION_READ_ONLY,
    "callback": ifr.QUESTION_CALLBACK,
    "reset_required": ifr.QUESTION_RESET_REQUIRED,
}
_USER_ACCESS = {"grayed": 2, "hidden": 3}
_LOWEST, _HIGHEST = -(2**63), 2**64 - 1


def read_raw_opcode(line: Line) -> Op:
    """`opcode CODE, BYTE, ...`, where a GUID stands for its sixteen bytes."""
    code, *body = b"".join(
        line.listed(lambda: line.take("guid").bytes_le if line.at("guid") else bytes([line.number(high=0xFF)]))
    )
    if 2 + len(body) > ifr.MAX_OPCODE_SIZE:
        raise line.error("the opcode is too long")
    return Op(code, f"{len(body)}s", bytes(body))


class Question:
    code: Code

    def __init__(self, head: Line, scope: Scope):
        self.head = head
        self.scope = scope
        self.strings = scope.formset.strings
        self.statement = Statement(head)
        self.subject: str | None = None
        self.prompt = 0
        self.help = self.strings.add("")
        self.flags = 0
        self.offset: int | None = None
        self.defaults: dict[int, object] = {}
        self.nested: list[Op] = []

    def compile(self) -> Op:
        self.read_head()
        for line, keyword in self.head.clauses():
            self.read_clause(line, keyword)
        layout, *values = self.own_fields()
        storage = self.statement.storage
        op = Op(
            self.code,
            "HHHHHB" + layout,
            self.prompt,
            self.help,
            lambda: self.statement.question_id,
            (lambda: storage.variable.varstore_id) if storage else 0,
            self.scope.varstore_info(storage) if storage else 0xFFFF,
            self.flags,
            *values,
            scope=self.default_opcodes() + self.nested,
        )
        op.origin = self.statement
        if storage and ifr.STANDARD_DEFAULT_ID in self.defaults and self.code != Code.STRING:
            storage.initial = self.encode_value(self.defaults[ifr.STANDARD_DEFAULT_ID])[1]
        self._register()
        return op

    def read_head(self) -> None:
        self.subject = self.head.take("name") if self.head.at("name") else None
        self.prompt = self.strings.read(self.head)

    def read_clause(self, line: Line, keyword: str) -> None:
        match keyword:
            case "help":
                self.help = self.strings.read(line)
            case "id":
                self.statement.question_id = line.number(low=1)
            case "name":
                self.statement.name = line.take("name")
            case "at":
                self.offset = line.number()
            case "read_only" | "callback" | "reset_required":
                self.flags |= _FLAGS[keyword]
            case "for_user":
                self.statement.user_access = _USER_ACCESS[line.expect(*_USER_ACCESS)]
            case "default":
                value = self.read_value(line)
                self.defaults[line.number() if line.accept("store") else ifr.STANDARD_DEFAULT_ID] = value
            case "manufacturing":
                self.defaults[ifr.MANUFACTURING_DEFAULT_ID] = self.read_value(line)
            case _:
                self.nested += self._read_nested_opcodes(line, keyword)

    def _read_nested_opcodes(self, line: Line, keyword: str) -> list[Op]:
        match keyword:
            case "inconsistent_if" | "no_submit_if":
                condition = read_expression(line, self.scope)
                return [Op(ifr.CHECKS[keyword], "H", self.strings.read(line), scope=condition)]
            case "computed_default":
                value = Op(Code.VALUE, scope=read_expression(line, self.scope))
                return [Op(Code.DEFAULT, "HB", ifr.STANDARD_DEFAULT_ID, ValueType.OTHER, scope=[value])]
            case "value":
                return [Op(Code.VALUE, scope=read_expression(line, self.scope))]
            case "read" | "write":
                return [Op(Code[keyword.upper()]), *read_expression(line, self.scope)]
            case "refresh":
                return [Op(Code.REFRESH, "B", line.number(1, 0xFF))]
            case "refresh_id":
                return [Op(Code.REFRESH_ID, "16s", line.take("guid"))]
            case "varstore_device":
                return [Op(Code.VARSTORE_DEVICE, "H", self.strings.read(line))]
            case "locked":
                return [Op(Code.LOCKED)]
            case "opcode":
                return [read_raw_opcode(line)]
        raise line.error(f"this kind of question has no {keyword}")

    def own_fields(self) -> tuple:
        """Binds the storage, and gives the layout and the values of the fields behind the question header."""
        raise NotImplementedError

    def read_value(self, line: Line):
        raise line.error("this kind of question has no default")

    def encode_value(self, value) -> tuple[ValueType, bytes]:
        raise NotImplementedError

    def default_opcodes(self, in_flags: tuple[int, ...] = ()) -> list[Op]:
        ops = []
        for default_id, value in self.defaults.items():
            if default_id not in in_flags:
                value_type, data = self.encode_value(value)
                ops.append(Op(Code.DEFAULT, f"HB{len(data)}s", default_id, value_type, data))
                if ops[-1].size > ifr.MAX_OPCODE_SIZE:
                    raise self.head.error("the default is too long for one opcode")
        return ops

    def declared_field(self) -> Field | None:
        variable_name, _, field_name = (self.subject or "").partition(".")
        if not field_name:
            return None
        return self.scope.description.find_variable(variable_name, self.head).fields.get(field_name)

    def bind(self, width: int, count: int = 1, is_text: bool = False) -> None:
        """A field that its variable does not declare comes into being with the first question stored in it."""
        variable_name, _, field_name = (self.subject or "").partition(".")
        if not field_name:
            return
        storage = self.declared_field()
        if not storage:
            variable = self.scope.description.find_variable(variable_name, self.head)
            storage = variable.fields[field_name] = Field(variable, field_name, self.head, width, count, is_text, self.offset)
        if width * count > storage.size or self.offset not in (None, storage.offset):
            raise self.head.error(f"the question does not match {self.subject} as declared at {storage.line.position}")
        self.statement.storage = storage

    def _register(self) -> None:
        formset = self.scope.formset
        name = self.statement.name = self.statement.name or self.subject
        if name in formset.named_questions:
            raise self.head.error(f"{name} is already asked at {formset.named_questions[name].line.position}")
        if name:
            formset.named_questions[name] = self.statement
        formset.questions.append(self.statement)


class IntegerQuestion(Question):
    width: int | None = None

    def read_clause(self, line: Line, keyword: str) -> None:
        if keyword in WIDTHS:
            self.width = WIDTHS[keyword]
        else:
            super().read_clause(line, keyword)

    def settle_width(self, low: int, high: int) -> None:
        declared = self.declared_field()
        needed = ifr.width_of(low, high)
        self.width = self.width or (declared.width if declared else needed)
        if needed > self.width:
            raise self.head.error(f"the values do not fit into {self.width} bytes")

    def range_fields(self, flags: int, *limits: int) -> tuple:
        encoded = b"".join(ifr.to_bytes(limit, self.width) for limit in limits)
        return f"B{len(encoded)}s", flags | ifr.INTEGER_TYPES[self.width], encoded

    def read_value(self, line: Line):
        return line.number(_LOWEST, _HIGHEST)

    def encode_value(self, value) -> tuple[ValueType, bytes]:
        return ifr.INTEGER_TYPES[self.width], ifr.to_bytes(value, self.width)


class Numeric(IntegerQuestion):
    code = Code.NUMERIC
    _DISPLAY = {"signed": 0x00, "decimal": 0x10, "hex": 0x20}
    display = "decimal"
    limits: tuple[int, int] | None = None
    step = 1

    def read_clause(self, line: Line, keyword: str) -> None:
        match keyword:
            case "range":
                low = line.number(_LOWEST, _HIGHEST)
                line.expect("..")
                self.limits = low, line.number(low, _HIGHEST)
            case "step":
                self.step = line.number(high=_HIGHEST)
            case "signed" | "decimal" | "hex":
                self.display = keyword
            case _:
                super().read_clause(line, keyword)

    def own_fields(self) -> tuple:
        self.settle_width(*self.limits or (0, 0))
        low, high = self.limits or (0, 256**self.width - 1)
        if any(not low <= value <= high for value in self.defaults.values()):
            raise self.head.error("a default lies outside the range")
        self.bind(self.width)
        return self.range_fields(self._DISPLAY["signed" if low < 0 else self.display], low, high, self.step)


@dataclass
class Option:
    value: int
    text: int
    condition: Op | None = None  # the SUPPRESS_IF that it stands in


class ListQuestion(IntegerQuestion):
    """A question with options."""

    def __init__(self, head: Line, scope: Scope):
        super().__init__(head, scope)
        self.options: list[Option] = []

    def read_clause(self, line: Line, keyword: str, condition: Op | None = None) -> None:
        if keyword == "options":
            line.listed(lambda: self._read_options(line, condition))
        elif keyword == "suppress_if" and line is not self.head:
            condition = Op(Code.SUPPRESS_IF, scope=read_expression(line, self.scope))
            for child in line.take_children():
                self.read_clause(child, child.expect("options"), condition)
                child.finish_leaf()
        else:
            super().read_clause(line, keyword)

    def _read_options(self, line: Line, condition: Op | None) -> None:
        if line.at("name"):
            name = line.take("name")
            if name not in self.scope.description.choices:
                raise line.error(f"there are no choices named {name}")
            choices = replace(self.scope.description.choices[name])
            choices.listed(lambda: self._read_options(choices, condition))
            choices.finish_leaf()
            return
        following = self.options[-1].value + 1 if self.options else 0
        value = line.number(high=_HIGHEST) if line.at("number") else following
        if not line.accept(".."):
            self.options.append(Option(value, self.strings.read(line), condition))
            return
        last = line.number(value, value + 0xFFFF)
        step = line.number(low=1) if line.accept("by") else 1
        places = line.number(high=9) if line.accept("decimals") else 0
        pattern = line.take("text") if line.at("text") else "{}"
        for each in range(value, last + 1, step):
            text = pattern.replace("{}", f"{each / 10**places:.{places}f}")
            self.options.append(Option(each, self.strings.add(text), condition))

    def read_value(self, line: Line):
        """An option's value or its text."""
        wanted = line.take("text") if line.at("text") else line.number(high=_HIGHEST)
        for option in self.options:
            if wanted in (option.value, self.strings.strings[option.text].english):
                return option.value
        raise line.error(f"{wanted} is none of the options so far")

    def settle_options(self) -> list[int]:
        values = [option.value for option in self.options]
        if not values or len(set(values)) != len(values):
            raise self.head.error("the question needs options, each with a value of its own")
        self.settle_width(0, max(values))
        return values

    def option_opcodes(self, flags_by_default_id: dict[int, int]) -> list[Op]:
        ops: list[Op] = []
        for option in self.options:
            value_type, data = IntegerQuestion.encode_value(self, option.value)
            flags = sum(flag for key, flag in flags_by_default_id.items() if self.defaults.get(key) == option.value)
            op = Op(Code.ONE_OF_OPTION, f"HBB{self.width}s", option.text, flags | value_type, value_type, data)
            if option.condition and option.condition not in ops:
                ops.append(option.condition)
            (option.condition.scope if option.condition else ops).append(op)
        return ops


class OneOf(ListQuestion):
    code = Code.ONE_OF
    _OPTION_FLAGS = {
        ifr.STANDARD_DEFAULT_ID: ifr.OPTION_DEFAULT,
        ifr.MANUFACTURING_DEFAULT_ID: ifr.OPTION_DEFAULT_MANUFACTURING,
    }

    def own_fields(self) -> tuple:
        values = self.settle_options()
        self.bind(self.width)
        return self.range_fields(0x10, min(values), max(values), 0)

    def default_opcodes(self, in_flags: tuple[int, ...] = ()) -> list[Op]:
        return self.option_opcodes(self._OPTION_FLAGS) + super().default_opcodes(tuple(self._OPTION_FLAGS))


class OrderedList(ListQuestion):
    code = Code.ORDERED_LIST
    slots: int | None = None

    def read_clause(self, line: Line, keyword: str, condition: Op | None = None) -> None:
        if keyword == "slots":
            self.slots = line.number(1, 0xFF)
        else:
            super().read_clause(line, keyword, condition)

    def own_fields(self) -> tuple:
        self.slots = self.slots or min(len(self.options), 0xFF)
        self.settle_options()
        if any(len(order) > self.slots for order in self.defaults.values()):
            raise self.head.error("a default has more entries than the list has slots")
        self.bind(self.width, self.slots)
        return "BB", self.slots, 0

    def read_value(self, line: Line):
        return line.listed(lambda: ListQuestion.read_value(self, line))

    def encode_value(self, value) -> tuple[ValueType, bytes]:
        return ValueType.BUFFER, b"".join(ifr.to_bytes(each, self.width) for each in value)

    def default_opcodes(self, in_flags: tuple[int, ...] = ()) -> list[Op]:
        return self.option_opcodes({}) + super().default_opcodes()


class Checkbox(Question):
    code = Code.CHECKBOX
    _DEFAULT_FLAGS = {
        ifr.STANDARD_DEFAULT_ID: ifr.CHECKBOX_DEFAULT,
        ifr.MANUFACTURING_DEFAULT_ID: ifr.CHECKBOX_DEFAULT_MANUFACTURING,
    }

    def own_fields(self) -> tuple:
        self.bind(1)
        return "B", sum(flag for key, flag in self._DEFAULT_FLAGS.items() if self.defaults.get(key))

    def read_value(self, line: Line):
        return int(line.expect("on", "off") == "on")

    def encode_value(self, value) -> tuple[ValueType, bytes]:
        return ValueType.BOOLEAN, bytes([value])

    def default_opcodes(self, in_flags: tuple[int, ...] = ()) -> list[Op]:
        # A flag cannot tell "off" from "no default", so that one takes an opcode.
        return super().default_opcodes(tuple(key for key in self._DEFAULT_FLAGS if self.defaults.get(key)))


class String(Question):
    code = Code.STRING
    longest = 0xFF
    lengths: tuple[int, int] | None = None

    def read_clause(self, line: Line, keyword: str) -> None:
        if keyword == "length":
            shortest = line.number(high=self.longest)
            line.expect("..")
            self.lengths = shortest, line.number(max(shortest, 1), self.longest)
        else:
            super().read_clause(line, keyword)

    def own_fields(self) -> tuple:
        if not self.lengths:
            raise self.head.error("the question needs a length")
        self.bind(2, self.lengths[1], is_text=True)
        return ("BBB", *self.lengths, 0) if self.code == Code.STRING else ("HH", *self.lengths)


class Password(String):
    code = Code.PASSWORD
    longest = 0x7FFF


class Date(Question):
    code = Code.DATE
    value_type, value_layout, limits = ValueType.DATE, struct.Struct("<HBB"), (9999, 12, 31)
    source = "variable"

    def read_clause(self, line: Line, keyword: str) -> None:
        if keyword in ifr.DATE_TIME_STORAGE:
            self.source = keyword
        else:
            super().read_clause(line, keyword)

    def own_fields(self) -> tuple:
        self.bind(1, self.value_layout.size)
        return "B", ifr.DATE_TIME_STORAGE[self.source]

    def read_value(self, line: Line):
        value = line.listed(line.number)
        if len(value) != len(self.limits) or any(part > limit for part, limit in zip(value, self.limits)):
            raise line.error(f"expected three numbers, at most {self.limits}")
        return value

    def encode_value(self, value) -> tuple[ValueType, bytes]:
        return self.value_type, self.value_layout.pack(*value)


class Time(Date):
    code = Code.TIME
    value_type, value_layout, limits = ValueType.TIME, struct.Struct("<BBB"), (23, 59, 59)


class Action(Question):
    code = Code.ACTION
    config: int | None = None

    def read_clause(self, line: Line, keyword: str) -> None:
        if keyword == "config":
            self.config = self.strings.read(line)
        else:
            super().read_clause(line, keyword)

    def own_fields(self) -> tuple:
        self.bind(1)
        return ("",) if self.config is None else ("H", self.config)


class Goto(Question):
    """A REF, as long as its most remote target asks for: form, question, formset or device."""

    code = Code.REF
    _TARGET_LAYOUTS = ("H", "H", "16s", "H")
    _STORED_TARGET = struct.Struct("<HH16sH")

    def read_head(self) -> None:
        head, formset = self.head, self.scope.formset
        self.target: list = [0, 0, ifr.NO_GUID, 0]
        self.target_parts = 1
        self.stored = False
        if head.at("number"):
            self.target[0] = head.number()
            self.prompt = self.strings.read(head)
            return
        name = self.scope.form.name if head.accept("this") else head.take("name")
        self.target[0] = lambda: formset.find_form(name, head).form_id
        self.prompt = self.strings.read(head) if head.at("text") else lambda: formset.find_form(name, head).title

    def _set_target(self, part: int, value) -> None:
        self.target[part] = value
        self.target_parts = max(self.target_parts, part + 1)

    def read_clause(self, line: Line, keyword: str) -> None:
        match keyword:
            case "question" if line.at("number"):
                self._set_target(1, line.number())
            case "question":
                name = line.take("name")
                self._set_target(1, lambda: self.scope.formset.find_question(name, line).question_id)
            case "formset":
                self._set_target(2, line.take("guid"))
            case "device":
                self._set_target(3, self.strings.read(line))
            case "stored":
                self.stored = True
                self.subject = line.take("name")
            case _:
                super().read_clause(line, keyword)

    def own_fields(self) -> tuple:
        if self.stored:
            self.bind(1, self._STORED_TARGET.size)
            return ("",)
        return ("".join(self._TARGET_LAYOUTS[: self.target_parts]), *self.target[: self.target_parts])

    def default_opcodes(self, in_flags: tuple[int, ...] = ()) -> list[Op]:
        if not self.stored:
            return []
        form, question, guid, device = self.target
        return [Op(Code.DEFAULT, "HBHH16sH", ifr.STANDARD_DEFAULT_ID, ValueType.REF, question, form, guid, device)]


QUESTION_KINDS = {
    "oneof": OneOf,
    "numeric": Numeric,
    "checkbox": Checkbox,
    "string": String,
    "password": Password,
    "ordered_list": OrderedList,
    "date": Date,
    "time": Time,
    "action": Action,
    "goto": Goto,
}
