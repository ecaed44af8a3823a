"""Turns a folder of gettext catalogues into an HII package list and a C++ header of string ids.

In en-US.po an entry's context names its constant, and a comment "#. id: 0x12" fixes its id. Entries without one are
numbered after the highest fixed id.
"""

import argparse
import re
from pathlib import Path

from firmware import catalogue, hii, tool

LANGUAGE_NAME = "LanguageName"
LAST_ID = 0xFFFE


def fixed_id(path, entry):
    match = re.search(r"^id:\s*(.*)$", entry.comment, re.MULTILINE)
    if not match:
        return None
    if not re.fullmatch(r"0x[0-9A-Fa-f]+|[1-9]\d*", match[1]) or not 0 < int(match[1], 0) <= LAST_ID:
        raise tool.InputError(path, entry.linenum, f'"{match[1]}" is not a string id')
    return int(match[1], 0)


def number_entries(path):
    """Maps string ids to (name, English text)."""
    strings = {hii.LANGUAGE_NAME_ID: (LANGUAGE_NAME, catalogue.LANGUAGES[catalogue.ENGLISH])}
    names = {LANGUAGE_NAME}
    unnumbered = []
    for entry in catalogue.read(path):
        name = entry.msgctxt or ""
        if not re.fullmatch(r"[A-Z0-9][A-Za-z0-9]*", name):
            raise tool.InputError(path, entry.linenum, "the entry needs a CamelCase name as its msgctxt")
        if name in names:
            raise tool.InputError(path, entry.linenum, f"the name {name} is already taken")
        names.add(name)
        string_id = fixed_id(path, entry)
        if string_id in strings:
            raise tool.InputError(path, entry.linenum, f"id {string_id:#x} already belongs to {strings[string_id][0]}")
        if string_id:
            strings[string_id] = (name, entry.msgid)
        else:
            unnumbered.append((name, entry.msgid))
    return strings | dict(enumerate(unnumbered, max(strings) + 1))


def header(strings):
    constants = "".join(f"constexpr uint16_t kStr{name} = 0x{string_id:04X};\n"
                        for string_id, (name, _) in sorted(strings.items()))
    return f"// Generated from en-US.po by make_strings.py.\n#pragma once\n\n#include <cstdint>\n\n{constants}"


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("folder", type=Path)
    parser.add_argument("--guid", required=True, help="the package list's GUID")
    parser.add_argument("--packages", required=True)
    parser.add_argument("--header", required=True)
    parser.add_argument("--languages", required=True, help="a C++ header of the language list")
    args = parser.parse_args()
    strings = number_entries(args.folder / f"{catalogue.ENGLISH}.po")
    tool.write_if_changed(args.packages, hii.package_list(args.guid, catalogue.string_packages(strings, args.folder)))
    tool.write_if_changed(args.header, header(strings))
    tool.write_if_changed(args.languages, catalogue.header())


if __name__ == "__main__":
    tool.run(main)
