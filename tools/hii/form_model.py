"""What a form source describes: formsets with their strings, forms and statements, and the setup data's tables."""

import itertools
from dataclasses import dataclass, field
from uuid import UUID

from form_syntax import Line
from form_variables import Field, Variable
from ifr import Op
from packages import LANGUAGE_NAME_ID, LAST_STRING_ID, HiiString


def pinned_string_ids(lines: list[Line]):
    for line in lines:
        for sign, label in itertools.pairwise(line.tokens):
            label = line.constants.get(label.value, label) if label.kind == "name" else label
            if sign == ("sign", "@") and label.kind == "number":
                yield label.value
        yield from pinned_string_ids(line.children)


class StringTable:
    """Equal texts share an id, except those given an id or a name of their own with @."""

    def __init__(self, source: list[Line]):
        self.strings: dict[int, HiiString] = {}
        self.names: dict[str, int] = {}
        self._shared: dict[str, int] = {}
        pinned = set(pinned_string_ids(source))
        self._free_ids = (each for each in itertools.count(LANGUAGE_NAME_ID + 1) if each not in pinned)

    def add(self, text: str) -> int:
        if text not in self._shared:
            self._shared[text] = next(self._free_ids)
            self.strings[self._shared[text]] = HiiString(text)
        return self._shared[text]

    def read(self, line: Line) -> int:
        text = line.take("text")
        if not line.accept("@"):
            return self.add(text)
        if line.at("name"):
            name = line.take("name")
            if name in self.names:
                raise line.error(f"there is already a string named {name}")
            string_id = self.names[name] = next(self._free_ids)
        else:
            string_id = line.number(LANGUAGE_NAME_ID + 1, LAST_STRING_ID)
            if string_id in self.strings:
                raise line.error(f"string id {string_id} is already in use")
        self.strings[string_id] = HiiString(text)
        return string_id


@dataclass(eq=False)
class Statement:
    """Anything that becomes a control: a question, a text, a subtitle or a reset button."""

    line: Line
    name: str | None = None
    question_id: int | None = None
    storage: Field | None = None
    user_access: int = 0


@dataclass(eq=False)
class Form:
    name: str
    form_id: int
    title: int
    line: Line
    hidden: bool = False
    standard_map: bool = False


@dataclass(eq=False)
class Formset:
    name: str
    line: Line
    strings: StringTable
    guid: UUID | None = None
    formset_class: int = 0
    subclass: int = 0
    built_in: bool = True
    forms: dict[str, Form] = field(default_factory=dict)
    questions: list[Statement] = field(default_factory=list)
    named_questions: dict[str, Statement] = field(default_factory=dict)
    rules: dict[str, int] = field(default_factory=dict)
    variables: set[Variable] = field(default_factory=set)
    opcode: Op | None = None
    package: bytes = b""  # empty for one that comes after another in that one's package
    host: "Formset | None" = None

    def find_question(self, name: str, line: Line) -> Statement:
        """By its name, which for a stored question is Variable.Field, or by the field alone when that is clear."""
        if name in self.named_questions:
            return self.named_questions[name]
        found = [question for key, question in self.named_questions.items() if key.endswith("." + name)]
        if len(found) != 1:
            raise line.error(f"{name} names {len(found) or 'no'} questions of formset {self.name}")
        return found[0]

    def find_form(self, name: str, line: Line) -> Form:
        if name not in self.forms:
            raise line.error(f"formset {self.name} has no form {name}")
        return self.forms[name]


@dataclass
class SpecialGuid:
    guid: UUID
    flags: int = 0
    type: int = 0
    paths: str = ""


@dataclass
class Description:
    variables: dict[str, Variable] = field(default_factory=dict)
    choices: dict[str, Line] = field(default_factory=dict)
    formsets: list[Formset] = field(default_factory=list)
    specials: list[SpecialGuid] = field(default_factory=list)

    def find_variable(self, name: str, line: Line) -> Variable:
        if name not in self.variables:
            raise line.error(f"there is no variable {name}")
        return self.variables[name]


@dataclass
class Scope:
    """Where a line stands."""

    description: Description
    formset: Formset
    form: Form | None = None

    def varstore_info(self, storage: Field):
        """How a question or expression addresses its field: by offset, or in a name/value store by name."""
        self.formset.variables.add(storage.variable)
        if storage.variable.storage == "name_value":
            return self.formset.strings.add(storage.name)
        return lambda: storage.offset
