"""Compiles infix expressions into IFR's postfix opcodes."""

from form_model import Scope
from form_syntax import Line
from ifr import INTEGER_FORMATS, INTEGER_TYPES, MAX_OPCODE_SIZE, Code, Op, width_of

# From the loosest binding to the tightest; `and`, `or` and `not` bind more loosely still.
_BINARY_LEVELS = [
    {
        "==": Code.EQUAL,
        "!=": Code.NOT_EQUAL,
        "<": Code.LESS_THAN,
        "<=": Code.LESS_EQUAL,
        ">": Code.GREATER_THAN,
        ">=": Code.GREATER_EQUAL,
    },
    {"|": Code.BITWISE_OR},
    {"&": Code.BITWISE_AND},
    {"<<": Code.SHIFT_LEFT, ">>": Code.SHIFT_RIGHT},
    {"+": Code.ADD, "-": Code.SUBTRACT},
    {"*": Code.MULTIPLY, "/": Code.DIVIDE, "%": Code.MODULO},
]

_WORDS = {word: Code[word.upper()] for word in "true false zero one ones undefined version this dup".split()}

# The opcode, its number of operands, and whether a last argument goes into the opcode as a byte.
_FUNCTIONS = {
    "to_lower": (Code.TO_LOWER, 1, False),
    "to_upper": (Code.TO_UPPER, 1, False),
    "to_uint": (Code.TO_UINT, 1, False),
    "to_boolean": (Code.TO_BOOLEAN, 1, False),
    "to_string": (Code.TO_STRING, 1, True),
    "length": (Code.LENGTH, 1, False),
    "question": (Code.QUESTION_REF2, 1, False),
    "string": (Code.STRING_REF2, 1, False),
    "match": (Code.MATCH, 2, False),
    "catenate": (Code.CATENATE, 2, False),
    "conditional": (Code.CONDITIONAL, 3, False),
    "mid": (Code.MID, 3, False),
    "token": (Code.TOKEN, 3, False),
    "find": (Code.FIND, 3, True),
    "span": (Code.SPAN, 3, True),
}

_CONSTANTS = {1: Code.UINT8, 2: Code.UINT16, 4: Code.UINT32, 8: Code.UINT64}


def read_expression(line: Line, scope: Scope) -> list[Op]:
    """An expression of several opcodes is held together by a scope on its first."""
    first, *rest = _Parser(line, scope).disjunction()
    if rest:
        first.scope = rest
    return [first]


class _Parser:
    def __init__(self, line: Line, scope: Scope):
        self.line = line
        self.scope = scope

    def disjunction(self) -> list[Op]:
        ops = self._conjunction()
        while self.line.accept("or"):
            ops += self._conjunction() + [Op(Code.OR)]
        return ops

    def _conjunction(self) -> list[Op]:
        ops = self._negation()
        while self.line.accept("and"):
            ops += self._negation() + [Op(Code.AND)]
        return ops

    def _negation(self) -> list[Op]:
        if self.line.accept("not"):
            return self._negation() + [Op(Code.NOT)]
        ops = self._binary(0)
        return self._value_list(ops) if self.line.accept("in") else ops

    def _value_list(self, subject: list[Op]) -> list[Op]:
        if [op.code for op in subject] != [Code.QUESTION_REF1]:
            raise self.line.error("only a question can stand before `in`")
        self.line.expect("(")
        values = self.line.listed(self.line.number)
        self.line.expect(")")
        op = Op(Code.EQ_ID_VAL_LIST, f"HH{len(values)}H", lambda: subject[0].values[0], len(values), *values)
        if op.size > MAX_OPCODE_SIZE:
            raise self.line.error("the list is too long for one opcode")
        return [op]

    def _binary(self, level: int) -> list[Op]:
        if level == len(_BINARY_LEVELS):
            return self._operand()
        ops = self._binary(level + 1)
        while sign := self.line.accept(*_BINARY_LEVELS[level]):
            right = self._binary(level + 1)
            ops = _short_comparison(ops, sign, right) or ops + right + [Op(_BINARY_LEVELS[level][sign])]
        return ops

    def _operand(self) -> list[Op]:
        line = self.line
        if line.accept("~"):
            return self._operand() + [Op(Code.BITWISE_NOT)]
        if line.accept("("):
            ops = self.disjunction()
            line.expect(")")
            return ops
        if line.at("number"):
            value = line.take("number")
            if value >= 2**64:
                raise line.error(f"{value} has more than 64 bits")
            width = width_of(0, value)
            return [Op(_CONSTANTS[width], INTEGER_FORMATS[width], value)]
        if line.at("text"):
            return [Op(Code.STRING_REF1, "H", self.scope.formset.strings.read(line))]
        name = line.take("name")
        if name in _WORDS:
            return [Op(_WORDS[name])]
        if line.accept("("):
            ops = self._call(name)
            line.expect(")")
            return ops
        return [Op(Code.QUESTION_REF1, "H", lambda: self.scope.formset.find_question(name, line).question_id)]

    def _call(self, name: str) -> list[Op]:
        match name:
            case "get":
                return [self._storage_access(Code.GET)]
            case "set":
                store = self._storage_access(Code.SET)
                self.line.expect(",")
                return self.disjunction() + [store]
            case "map":
                return self._map()
            case "rule":
                return self._rule_reference()
            case "question_of":
                return self._foreign_question()
        if name not in _FUNCTIONS:
            raise self.line.error(f"there is no function {name}")
        code, operand_count, has_format = _FUNCTIONS[name]
        ops = self.disjunction()
        for _ in range(operand_count - 1):
            self.line.expect(",")
            ops += self.disjunction()
        if not has_format:
            return ops + [Op(code)]
        self.line.expect(",")
        return ops + [Op(code, "B", self.line.number(high=0xFF))]

    def _storage_access(self, code: Code) -> Op:
        variable_name, _, field_name = self.line.take("name").partition(".")
        variable = self.scope.description.find_variable(variable_name, self.line)
        if field_name not in variable.fields:
            raise self.line.error(f"{variable_name} has no field {field_name} so far")
        storage = variable.fields[field_name]
        info = self.scope.varstore_info(storage)
        return Op(code, "HHB", lambda: variable.varstore_id, info, INTEGER_TYPES[storage.width])

    def _map(self) -> list[Op]:
        ops = self.disjunction()
        pairs = []
        while self.line.accept(","):
            pairs += read_expression(self.line, self.scope)
            self.line.expect(":")
            pairs += read_expression(self.line, self.scope)
        return ops + [Op(Code.MAP, scope=pairs)]

    def _rule_reference(self) -> list[Op]:
        name = self.line.take("name")
        if name not in self.scope.formset.rules:
            raise self.line.error(f"there is no rule {name} so far")
        return [Op(Code.RULE_REF, "B", self.scope.formset.rules[name])]

    def _foreign_question(self) -> list[Op]:
        ops = self.disjunction()
        self.line.expect(",")
        if self.line.at("text"):
            return ops + [Op(Code.QUESTION_REF3, "H", self.scope.formset.strings.read(self.line))]
        return ops + [Op(Code.QUESTION_REF3, "H16s", 0, self.line.take("guid"))]


def _short_comparison(left: list[Op], sign: str, right: list[Op]) -> list[Op] | None:
    """IFR's own opcodes for comparing a question. Only these can mark a control as special."""
    if sign not in ("==", "!=") or len(left) != 1 or len(right) != 1 or left[0].code != Code.QUESTION_REF1:
        return None
    codes = {Code.UINT8: Code.EQ_ID_VAL, Code.UINT16: Code.EQ_ID_VAL, Code.QUESTION_REF1: Code.EQ_ID_ID}
    if right[0].code not in codes:
        return None
    comparison = Op(codes[right[0].code], "HH", lambda: left[0].values[0], lambda: right[0].values[0])
    return [comparison] if sign == "==" else [comparison, Op(Code.NOT)]
