"""Reads form sources into a tree of lines. README.md describes the language."""

import re
from dataclasses import dataclass, field
from pathlib import Path
from typing import NamedTuple
from uuid import UUID

from source_text import QUOTED, Position, SourceError, numbered_lines, unquote

_TOKEN = re.compile(
    rf"""\s*(?:
      (?P<comment>\#.*)
    | (?P<guid>[0-9A-Fa-f]{{8}}(?:-[0-9A-Fa-f]{{4}}){{3}}-[0-9A-Fa-f]{{12}})
    | (?P<number>0x[0-9A-Fa-f]+|\d+)
    | (?P<name>[A-Za-z_]\w*(?:\.[A-Za-z_]\w*)?)
    | (?P<text>{QUOTED})
    | (?P<sign>\.\.|[=!<>]=|<<|>>|[-+*/%&|~<>=(),:@\[\]])
    )""",
    re.VERBOSE,
)


class Token(NamedTuple):
    kind: str
    value: str | int | UUID


@dataclass
class Line:
    """A statement with the lines indented below it, and a cursor over its tokens."""

    position: Position
    source: str
    children: list["Line"] = field(default_factory=list)
    tokens: list[Token] = field(default_factory=list)
    constants: dict[str, Token] = field(default_factory=dict)
    index: int = 0

    def error(self, message: str) -> SourceError:
        return SourceError(self.position, message)

    def peek(self, ahead: int = 0) -> Token:
        """The next token, with the name of a constant replaced by its value."""
        if self.index + ahead >= len(self.tokens):
            return Token("end", "the end of the line")
        token = self.tokens[self.index + ahead]
        return self.constants.get(token.value, token) if token.kind == "name" else token

    def at(self, *kinds: str) -> bool:
        return self.peek().kind in kinds

    def accept(self, *words: str) -> str | None:
        """Steps over the next token when it is one of these keywords or signs."""
        token = self.peek()
        if token.kind in ("name", "sign") and token.value in words:
            self.index += 1
            return token.value
        return None

    def expect(self, *words: str) -> str:
        word = self.accept(*words)
        if not word:
            raise self.error(f"expected {' or '.join(words)}, not {self.peek().value}")
        return word

    def take(self, kind: str):
        token = self.peek()
        if token.kind != kind:
            raise self.error(f"expected a {kind}, not {token.value}")
        self.index += 1
        return token.value

    def number(self, low: int = 0, high: int = 0xFFFF) -> int:
        """A number, or a sum of numbers."""
        value = -self.take("number") if self.accept("-") else self.take("number")
        while self.accept("+"):
            value += self.take("number")
        if not low <= value <= high:
            raise self.error(f"{value} is not between {low} and {high}")
        return value

    def listed(self, read) -> list:
        items = [read()]
        while self.accept(","):
            items.append(read())
        return items

    def finish(self) -> None:
        if not self.at("end"):
            raise self.error(f"unexpected {self.peek().value}")

    def finish_leaf(self) -> None:
        self.finish()
        if self.children:
            raise self.children[0].error("nothing can be nested here")

    def clauses(self):
        """Yields a line and a keyword for each clause, on the rest of this line and then on those below it.

        The caller reads the clause's arguments. One that reads the lines nested in a clause takes them away.
        """
        for line in [self, *self.children]:
            while not line.at("end"):
                yield line, line.take("name")
            if line is not self:
                line.finish_leaf()

    def take_children(self) -> list["Line"]:
        children, self.children = self.children, []
        return children


def _tokenize(source: str, position: Position) -> list[Token]:
    tokens: list[Token] = []
    offset = 0
    while offset < len(source):
        match = _TOKEN.match(source, offset)
        if not match:
            raise SourceError(position, f"cannot read {source[offset:].strip()}")
        offset = match.end()
        kind = match.lastgroup
        word = match[kind]
        if kind == "text" and tokens and tokens[-1].kind == "text" and match[0].startswith("\n"):
            tokens[-1] = Token(kind, tokens[-1].value + unquote(word, position))
        elif kind == "text":
            tokens.append(Token(kind, unquote(word, position)))
        elif kind == "number":
            tokens.append(Token(kind, int(word, 16 if word.startswith("0x") else 10)))
        elif kind != "comment":
            tokens.append(Token(kind, UUID(word) if kind == "guid" else word))
    return tokens


def _read_tree(path: Path) -> list[Line]:
    root = Line(Position(path, 0), "")
    open_lines = [(-1, root)]
    raw_lines = path.read_bytes().split(b"\n")
    for position, source in numbered_lines(path):
        if not source or source.startswith("#"):
            continue
        previous = open_lines[-1][1]
        if previous is not root and (source.startswith('"') or previous.source.endswith((",", " and", " or"))):
            previous.source += "\n" + source
            continue
        raw = raw_lines[position.line - 1]
        indent = len(raw) - len(raw.lstrip(b" "))
        closed_indent = indent
        while open_lines[-1][0] >= indent:
            closed_indent = open_lines.pop()[0]
        if closed_indent != indent or raw[indent:].startswith(b"\t"):
            raise SourceError(position, "the indentation matches no line above")
        line = Line(position, source)
        open_lines[-1][1].children.append(line)
        open_lines.append((indent, line))
    return root.children


class SourceReader:
    """Resolves includes, constants and templates, so that the compiler sees plain statements only."""

    _MAX_NESTING = 20

    def __init__(self, include_folders: list[Path]):
        self.files: list[Path] = []
        self._include_folders = include_folders
        self._constants: dict[str, Token] = {}
        self._templates: dict[str, tuple[list[str], list[Line]]] = {}
        self._nesting = 0

    def read(self, path: Path) -> list[Line]:
        self.files.append(path)
        return self._expand(_read_tree(path), {})

    def _expand(self, raw_lines: list[Line], arguments: dict[str, str]) -> list[Line]:
        lines = []
        for raw in raw_lines:
            source = re.sub(r"\$\{(\w+)\}", lambda match: self._argument(raw, arguments, match[1]), raw.source)
            line = Line(raw.position, source, raw.children, _tokenize(source, raw.position), self._constants)
            directive = line.accept("const", "template", "include", "use")
            if directive == "const":
                self._define_constant(line)
            elif directive == "template":
                self._define_template(line)
            elif directive:
                lines += self._insert(line, self._include if directive == "include" else self._use)
            else:
                line.children = self._expand(raw.children, arguments)
                lines.append(line)
        return lines

    @staticmethod
    def _argument(line: Line, arguments: dict[str, str], name: str) -> str:
        if name not in arguments:
            raise line.error(f"{name} is not a parameter of the template")
        return arguments[name]

    def _define_constant(self, line: Line) -> None:
        if line.tokens[1:] and line.tokens[1].value in self._constants:
            raise line.error(f"{line.tokens[1].value} is already defined")
        name = line.take("name")
        line.expect("=")
        if line.at("guid"):
            self._constants[name] = Token("guid", line.take("guid"))
        else:
            self._constants[name] = Token("number", line.number(high=2**64 - 1))
        line.finish_leaf()

    def _define_template(self, line: Line) -> None:
        name = line.take("name")
        if name in self._templates:
            raise line.error(f"template {name} is already defined")
        parameters = [] if line.at("end") else line.listed(lambda: line.take("name"))
        line.finish()
        self._templates[name] = (parameters, line.children)

    def _insert(self, line: Line, read) -> list[Line]:
        if self._nesting == self._MAX_NESTING:
            raise line.error("includes or templates contain themselves")
        self._nesting += 1
        lines = read(line)
        self._nesting -= 1
        return lines

    def _include(self, line: Line) -> list[Line]:
        name = line.take("text")
        line.finish_leaf()
        for folder in [line.position.path.parent, *self._include_folders]:
            if (folder / name).is_file():
                return self.read(folder / name)
        raise line.error(f"cannot find {name}")

    def _use(self, line: Line) -> list[Line]:
        name = line.take("name")
        if name not in self._templates:
            raise line.error(f"there is no template {name}")
        parameters, body = self._templates[name]
        values = [] if line.at("end") else line.listed(lambda: str(line.take(line.peek().kind)))
        line.finish_leaf()
        if len(values) != len(parameters):
            raise line.error(f"template {name} takes {len(parameters)} arguments")
        return self._expand(body, dict(zip(parameters, values)))
