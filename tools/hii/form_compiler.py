"""Compiles the lines of a form source into a Description with encoded forms packages."""

import itertools

import ifr
from form_expressions import read_expression
from form_model import Description, Form, Formset, Scope, SpecialGuid, Statement, StringTable, pinned_string_ids
from form_questions import QUESTION_KINDS, read_raw_opcode
from form_syntax import Line
from form_variables import MAX_NAME_LENGTH, read_variable
from ifr import Code, Op

_SPECIAL_HAS_TYPE = 0x01
_SPECIAL_LAUNCH_FILE = 0x02
_SPECIAL_LAUNCH_PATHS = 0x04
_SPECIAL_NOTIFY_OWNER = 0x08
_SPECIAL_TYPES = {
    "boot_option": 1,
    "action": 2,
    "owner_entry": 3,
    "language": 5,
    "legacy_group": 7,
    "drive_security": 8,
    "page_link": 14,
    "health_driver": 16,
    "health_controller": 17,
    "driver_option": 18,
}


def compile_description(lines: list[Line]) -> Description:
    description = Description()
    for line in lines:
        keyword = line.expect("variable", "choices", "special", "formset")
        if keyword == "variable":
            variable = read_variable(line)
            _define(description.variables, variable.identifier, variable, line)
        elif keyword == "choices":
            _define(description.choices, line.take("name"), line, line)
        elif keyword == "special":
            description.specials.append(_read_special(line, description))
        else:
            description.formsets.append(_read_formset(line, description))

    variables = list(description.variables.values())
    _assign_ids(variables, "varstore_id")
    _refuse_duplicates(variables, "index")
    _refuse_duplicates(description.formsets, "name")
    for variable in variables:
        variable.lay_out()
    for formset in description.formsets:
        _refuse_duplicates(list(formset.forms.values()), "form_id")
        _insert_varstores(formset, [variable.varstore() for variable in variables if variable in formset.variables])
    for formset in description.formsets:
        if formset.host is None:
            # The owner's callback tells the questions of its formsets apart by their ids alone.
            group = [formset, *(each for each in description.formsets if each.host is formset)]
            _assign_ids([question for each in group for question in each.questions], "question_id")
            formset.package = ifr.forms_package([each.opcode for each in group])
    return description


def _define(table: dict, name: str, value, line: Line) -> None:
    if name in table:
        raise line.error(f"{name} is already defined")
    table[name] = value


def _refuse_duplicates(items: list, attribute: str) -> set:
    owners = {}
    for item in items:
        value = getattr(item, attribute)
        if value in owners:
            what = attribute.replace("_", " ")
            raise item.line.error(f"{what} {value} is already used at {owners[value].line.position}")
        if value is not None:
            owners[value] = item
    return set(owners)


def _assign_ids(items: list, attribute: str) -> None:
    taken = _refuse_duplicates(items, attribute)
    free = (each for each in itertools.count(1) if each not in taken)
    for item in items:
        if getattr(item, attribute) is None:
            setattr(item, attribute, next(free))


def _insert_varstores(formset: Formset, varstores: list[Op]) -> None:
    scope = formset.opcode.scope
    first = next((index for index, op in enumerate(scope) if op.code != Code.GUID), len(scope))
    scope[first:first] = varstores


def _read_special(head: Line, description: Description) -> SpecialGuid:
    special = SpecialGuid(description.find_variable(head.take("name"), head).guid)
    for line, keyword in head.clauses():
        if keyword in _SPECIAL_TYPES:
            special.flags |= _SPECIAL_HAS_TYPE
            special.type = _SPECIAL_TYPES[keyword]
        elif keyword == "launch_file":
            special.flags |= _SPECIAL_LAUNCH_FILE
        elif keyword == "launch_paths":
            special.flags |= _SPECIAL_LAUNCH_PATHS
            special.paths = "|".join(line.listed(lambda: line.take("text")))
            if len(special.paths) > MAX_NAME_LENGTH:
                raise line.error(f"the paths together are longer than {MAX_NAME_LENGTH} characters")
        elif keyword == "notify_owner":
            special.flags |= _SPECIAL_NOTIFY_OWNER
        else:
            raise line.error(f"there is no special control {keyword}")
    return special


def _read_formset(head: Line, description: Description) -> Formset:
    name = head.take("name")
    host = _read_host(head, description) if head.accept("after") else None
    formset = Formset(name, head, host.strings if host else StringTable([head]), host=host)
    title = formset.strings.read(head)
    help_text = formset.strings.add("")
    class_guids = [ifr.PLATFORM_SETUP_CLASS_GUID]
    head.finish()
    scope = Scope(description, formset)
    content: list[Op] = []
    for line in head.children:
        match line.accept("guid", "help", "class", "class_guid", "not_built_in", "default_store"):
            case "guid":
                formset.guid = line.take("guid")
            case "help":
                help_text = formset.strings.read(line)
            case "class":
                formset.formset_class = line.number()
                formset.subclass = line.number() if line.accept("subclass") else 0
            case "class_guid":
                class_guids = line.listed(lambda: line.take("guid"))[:3]
            case "not_built_in":
                formset.built_in = False
            case "default_store":
                store_id = line.number()
                content.append(Op(Code.DEFAULTSTORE, "HH", formset.strings.read(line), store_id))
            case _:
                content.append(_read_formset_item(line, scope))
                continue
        line.finish_leaf()
    if formset.guid is None or not formset.forms:
        raise head.error(f"formset {name} needs a guid and a form")
    if host is not None:
        formset.built_in = False

    identity = [
        Op(Code.GUID, "16sBH", ifr.EXTENDED_OPCODE_GUID, ifr.EXTENDED_CLASS, formset.formset_class),
        Op(Code.GUID, "16sBH", ifr.EXTENDED_OPCODE_GUID, ifr.EXTENDED_SUBCLASS, formset.subclass),
    ]
    layout = "16sHHB" + "16s" * len(class_guids)
    fields = [formset.guid, title, help_text, len(class_guids), *class_guids]
    formset.opcode = Op(Code.FORM_SET, layout, *fields, scope=identity + content)
    return formset


def _read_host(head: Line, description: Description) -> Formset:
    """The formset whose forms package and texts a formset written `after` it shares."""
    host_name = head.take("name")
    host = next((each for each in description.formsets if each.name == host_name and each.host is None), None)
    if host is None:
        raise head.error(f"{host_name} is not a formset above with a package of its own")
    if any(pinned_string_ids([head])):
        raise head.error("the texts of a formset after another cannot fix their ids")
    return host


def _read_condition(keyword: str, line: Line, scope: Scope, read_item) -> Op:
    condition = read_expression(line, scope)
    line.finish()
    if not line.children:
        raise line.error("nothing stands under this condition")
    return Op(ifr.CONDITIONS[keyword], scope=condition + [read_item(child, scope) for child in line.children])


def _read_formset_item(line: Line, scope: Scope) -> Op:
    keyword = line.expect("form", *ifr.CONDITIONS)
    return _read_form(line, scope) if keyword == "form" else _read_condition(keyword, line, scope, _read_formset_item)


def _read_form(head: Line, outer: Scope) -> Op:
    formset = outer.formset
    form = Form(head.take("name"), head.number(low=1), formset.strings.read(head), head)
    _define(formset.forms, form.name, form, head)
    method = None
    while keyword := head.accept("hidden", "map"):
        if keyword == "hidden":
            form.hidden = True
        else:
            method = head.take("guid") if head.at("guid") else ifr.STANDARD_FORM_GUID
    head.finish()
    form.standard_map = method == ifr.STANDARD_FORM_GUID

    scope = Scope(outer.description, formset, form)
    content = [_read_form_item(line, scope) for line in head.children]
    if method:
        op = Op(Code.FORM_MAP, "HH16s", form.form_id, form.title, method, scope=content)
    else:
        op = Op(Code.FORM, "HH", form.form_id, form.title, scope=content)
    op.origin = form
    return op


def _read_form_item(line: Line, scope: Scope) -> Op:
    keyword = line.take("name")
    if keyword in QUESTION_KINDS:
        return QUESTION_KINDS[keyword](line, scope).compile()
    if keyword in ifr.CONDITIONS:
        return _read_condition(keyword, line, scope, _read_form_item)
    if keyword in ("subtitle", "text", "reset_button"):
        op = _read_subtitle(line, scope) if keyword == "subtitle" else _read_labelled(keyword, line, scope)
        op.origin = Statement(line)
        return op

    match keyword:
        case "rule":
            rules = scope.formset.rules
            name = line.take("name")
            line.expect("=")
            op = Op(Code.RULE, "B", len(rules), scope=read_expression(line, scope))
            _define(rules, name, len(rules), line)
        case "modal":
            op = Op(Code.MODAL_TAG)
        case "locked":
            op = Op(Code.LOCKED)
        case "opcode":
            op = read_raw_opcode(line)
        case _:
            raise line.error(f"a form has no {keyword}")
    line.finish_leaf()
    return op


# Every statement gets a scope, even an empty one: the engine tells the controls of a page apart, for the user's
# favourites, by the number of opcodes in the scopes before them.
def _read_subtitle(line: Line, scope: Scope) -> Op:
    prompt = scope.formset.strings.read(line)
    line.finish()
    return Op(Code.SUBTITLE, "HHB", prompt, 0, 0, scope=[_read_form_item(child, scope) for child in line.children])


def _read_labelled(kind: str, head: Line, scope: Scope) -> Op:
    """A TEXT with its second text, or a RESET_BUTTON with its default store."""
    strings = scope.formset.strings
    prompt = strings.read(head)
    help_text = strings.add("")
    last_field = strings.add("") if kind == "text" else ifr.STANDARD_DEFAULT_ID
    for line, keyword in head.clauses():
        match kind, keyword:
            case _, "help":
                help_text = strings.read(line)
            case "text", "value":
                last_field = strings.read(line)
            case "reset_button", "store":
                last_field = line.number()
            case _:
                raise line.error(f"a {kind} has no {keyword}")
    return Op(Code[kind.upper()], "HHH", prompt, help_text, last_field, scope=[])
