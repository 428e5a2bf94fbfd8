#!/usr/bin/python3
"""Compiles a form source. For --out GEN/NAME it writes:

GEN/NAME.h       the variables' layouts and defaults, and the ids of forms, questions and named strings
GEN/NAME_data.h  a package list for each formset, and the setup data
GEN/NAME.pot     the texts, for translators
GEN/NAME.d       the files that were read, for the build
"""

import argparse
from pathlib import Path

from form_compiler import compile_description
from form_headers import format_data_header, format_names_header
from form_syntax import SourceReader
from packages import package_list, string_packages
from setup_data import build_setup_data
from source_text import run_compiler, write_if_changed
from translations import SOURCE_LANGUAGE, format_template, read_catalogues


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("source", type=Path)
    parser.add_argument("--out", type=Path, required=True, help="path of the generated files, without a suffix")
    parser.add_argument("--namespace", required=True, help="C++ namespace of the generated headers")
    parser.add_argument("--include", type=Path, action="append", default=[], help="a folder to search for includes")
    parser.add_argument("--translations", type=Path, help="folder of LANGUAGE.po files; without it, English only")
    parser.add_argument("--setup-data", type=Path, help="also write the setup data to this file")
    options = parser.parse_args()

    reader = SourceReader(options.include)
    description = compile_description(reader.read(options.source))
    catalogues = read_catalogues(options.translations) if options.translations else {SOURCE_LANGUAGE: {}}
    arrays = {"SetupData": build_setup_data(description)}
    for formset in (each for each in description.formsets if each.host is None):
        packages = [formset.package, *string_packages(formset.strings.strings, catalogues)]
        arrays[f"{formset.name}_PackageList"] = package_list(formset.guid, packages)
    texts = [("", each.english) for formset in description.formsets for each in formset.strings.strings.values()]

    out, source_name = options.out, options.source.name
    write_if_changed(Path(f"{out}.h"), format_names_header(source_name, options.namespace, description))
    write_if_changed(Path(f"{out}_data.h"), format_data_header(source_name, options.namespace, arrays))
    write_if_changed(Path(f"{out}.pot"), format_template(text for text in texts if any(map(str.isalpha, text[1]))))
    write_if_changed(Path(f"{out}.d"), f"{out}.h: {' '.join(str(path.resolve()) for path in reader.files)}\n")
    if options.setup_data:
        write_if_changed(options.setup_data, arrays["SetupData"])


if __name__ == "__main__":
    run_compiler(main)
