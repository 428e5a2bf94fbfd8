"""The C++ headers through which a driver or a test uses compiled forms."""

import re
import zlib

from form_model import Description, Formset
from form_variables import Variable


def _constant(*words: str) -> str:
    """UPPER_SNAKE from CamelCase words."""
    spaced = re.sub(r"(?<=[a-z0-9])(?=[A-Z])|(?<=[A-Z])(?=[A-Z][a-z])", "_", "_".join(words))
    return spaced.replace(".", "_").upper()


def _byte_array(name: str, data: bytes) -> str:
    rows = (",".join(map(str, data[start : start + 32])) for start in range(0, len(data), 32))
    return f"constexpr uint8_t {name}[] = {{\n" + ",\n".join(rows) + "};"


def _header(source_name: str, namespace: str, lines: list[str]) -> str:
    head = [f"// Generated from {source_name}.", "#pragma once", "", "#include <cstdint>", ""]
    head += ['#include "platform/uefi/types.h"', "", f"namespace {namespace} {{", ""]
    return "\n".join(head + lines + [f"}} // namespace {namespace}", ""])


def _variable_struct(variable: Variable) -> list[str]:
    fields = sorted(variable.fields.values(), key=lambda each: each.offset)
    layout = zlib.crc32(repr([(each.name, each.offset, each.size) for each in fields]).encode())
    lines = [
        f"struct [[gnu::packed]] {variable.identifier}Variable {{",
        f'    static constexpr EFI_GUID GUID = "{str(variable.guid).upper()}"_guid;',
        f'    static constexpr char16_t NAME[] = u"{variable.name}";',
        f"    static constexpr uint32_t ATTRIBUTES = {variable.attributes};",
        f"    static constexpr uint32_t LAYOUT = 0x{layout:08X}; // changes when a field does",
    ]
    if variable.size:
        lines.append("    static " + _byte_array("DEFAULTS", variable.initial_value()))
    end = 0
    for each in fields:
        if each.offset > end:
            lines.append(f"    uint8_t Unused{end}[{each.offset - end}];")
        element = "char16_t" if each.is_text else f"uint{8 * each.width}_t"
        lines.append(f"    {element} {each.name}{f'[{each.count}]' if each.count > 1 else ''};")
        end = each.offset + each.size
    if variable.size > end:
        lines.append(f"    uint8_t Unused{end}[{variable.size - end}];")
    return lines + ["};", ""]


def _formset_struct(formset: Formset) -> list[str]:
    ids = [(_constant("Form", name), form.form_id) for name, form in formset.forms.items()]
    ids += [(_constant("Question", name), each.question_id) for name, each in formset.named_questions.items()]
    ids += [(_constant("String", name), string_id) for name, string_id in formset.strings.names.items()]
    return [
        f"struct {formset.name}Formset {{",
        f'    static constexpr EFI_GUID GUID = "{str(formset.guid).upper()}"_guid;',
        *(f"    static constexpr uint16_t {name} = {value};" for name, value in ids),
        "};",
        "",
    ]


def format_names_header(source_name: str, namespace: str, description: Description) -> str:
    """The layout and defaults of each variable, and the ids of each formset."""
    lines = [line for variable in description.variables.values() for line in _variable_struct(variable)]
    lines += [line for formset in description.formsets for line in _formset_struct(formset)]
    return _header(source_name, namespace, lines)


def format_data_header(source_name: str, namespace: str, arrays: dict[str, bytes]) -> str:
    lines = [f"alignas(8) inline {_byte_array(_constant(name), data)}\n" for name, data in arrays.items()]
    return _header(source_name, namespace, lines)
