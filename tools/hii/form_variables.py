"""Variables: where questions keep their values, and how their bytes are laid out."""

from dataclasses import dataclass, field
from uuid import UUID

from form_syntax import Line
from ifr import Code, Op, to_bytes

WIDTHS = {"u8": 1, "u16": 2, "u32": 4, "u64": 8}
MAX_NAME_LENGTH = 39

_ATTRIBUTES = {"non_volatile": 1, "boot_service": 2, "runtime": 4}


@dataclass(eq=False)
class Field:
    variable: "Variable"
    name: str
    line: Line
    width: int
    count: int = 1
    is_text: bool = False
    offset: int | None = None
    initial: bytes = b""

    @property
    def size(self) -> int:
        return self.width * self.count


@dataclass(eq=False)
class Variable:
    identifier: str
    name: str
    line: Line
    guid: UUID | None = None
    storage: str = "efi"
    attributes: int = sum(_ATTRIBUTES.values())
    index: int | None = None
    varstore_id: int | None = None
    size: int | None = None
    never_written: bool = False
    read_from_cache: bool = False
    fields: dict[str, Field] = field(default_factory=dict)

    def lay_out(self) -> None:
        """Gives every field without a fixed offset the first gap that holds it."""
        taken: dict[int, Field] = {}
        for each in sorted(self.fields.values(), key=lambda each: each.offset is None):
            if each.offset is None:
                each.offset = 0
                while clash := next((taken[byte] for byte in _span(each) if byte in taken), None):
                    each.offset = clash.offset + clash.size
            for byte in _span(each):
                if byte in taken:
                    raise each.line.error(f"{each.name} overlaps {taken[byte].name} at byte {byte} of {self.name}")
                taken[byte] = each
            if each.offset + each.size > (self.size or 0xFFFF):
                raise each.line.error(f"{each.name} does not fit into {self.name}")
        self.size = self.size or max(taken, default=-1) + 1

    def initial_value(self) -> bytes:
        value = bytearray(self.size)
        for each in self.fields.values():
            value[each.offset : each.offset + len(each.initial)] = each.initial
        return bytes(value)

    def varstore(self) -> Op:
        name = self.name.encode() + b"\0"
        if self.storage == "name_value":
            return Op(Code.VARSTORE_NAME_VALUE, "H16s", self.varstore_id, self.guid)
        if self.storage == "buffer":
            return Op(Code.VARSTORE, f"16sHH{len(name)}s", self.guid, self.varstore_id, self.size, name)
        return Op(Code.VARSTORE_EFI, f"H16sIH{len(name)}s", self.varstore_id, self.guid, self.attributes, self.size, name)


def _span(each: Field) -> range:
    return range(each.offset, each.offset + each.size)


def _read_field(variable: Variable, line: Line, type_name: str) -> None:
    each = Field(variable, line.take("name"), line, WIDTHS.get(type_name, 2), is_text=type_name == "char16")
    if each.name in variable.fields:
        raise line.error(f"{variable.identifier} already has a field {each.name}")
    if line.accept("["):
        each.count = line.number(low=1)
        line.expect("]")
    if line.accept("at"):
        each.offset = line.number()
    if line.accept("="):
        values = line.listed(lambda: line.number(high=256**each.width - 1))
        if len(values) > each.count:
            raise line.error(f"{each.name} has room for {each.count} values only")
        each.initial = b"".join(to_bytes(value, each.width) for value in values)
    variable.fields[each.name] = each


def read_variable(head: Line) -> Variable:
    identifier = head.take("name")
    variable = Variable(identifier, head.take("text") if head.at("text") else identifier, head)
    for line, keyword in head.clauses():
        match keyword:
            case "guid":
                variable.guid = line.take("guid")
            case "efi" | "buffer" | "name_value":
                variable.storage = keyword
            case "attributes":
                variable.attributes = sum(_ATTRIBUTES[name] for name in set(line.listed(lambda: line.expect(*_ATTRIBUTES))))
            case "index":
                variable.index = line.number(high=255)
            case "id":
                variable.varstore_id = line.number(low=1)
            case "size":
                variable.size = line.number(low=1)
            case "never_written":
                variable.never_written = True
            case "read_from_cache":
                variable.read_from_cache = True
            case "u8" | "u16" | "u32" | "u64" | "char16":
                _read_field(variable, line, keyword)
            case _:
                raise line.error(f"a variable has no {keyword}")
    if variable.guid is None:
        raise head.error(f"variable {identifier} needs a guid")
    if len(variable.name) > MAX_NAME_LENGTH or not variable.name.isascii():
        raise head.error(f"a variable's name is at most {MAX_NAME_LENGTH} ASCII characters")
    return variable
