"""Turns a folder of gettext catalogues into an HII package list and a C++ header of string ids.

In en-US.po an entry's context names its constant, and a comment "#. id: 0x12" fixes its id. Entries without one are
numbered after the highest fixed id, and each language's name, the same text in every package, after those.

A --number is a constant of the header; a --formatted string is stored already formatted with such numbers, since
formatting it in the firmware would rewrite it in every language at every boot.
"""

import argparse
import re
from pathlib import Path

from firmware import catalogue, hii, tool

LANGUAGE_NAME = "LanguageName"
# The table of the ids that hold each language's name in every package, in the order of the language list.
LANGUAGE_NAMES = "LanguageNames"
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
    names = {LANGUAGE_NAME, LANGUAGE_NAMES}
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


def name_ids(strings):
    """The ids after all of `strings` that hold the languages' names, one for each language in the list's order."""
    first = max(strings) + 1
    if first + len(catalogue.LANGUAGES) - 1 > LAST_ID:
        raise tool.InputError(catalogue.LANGUAGE_LIST, None, "the languages' names leave the range of string ids")
    return list(range(first, first + len(catalogue.LANGUAGES)))


def cpp_text(text):
    return 'u"' + "".join(c if " " <= c <= "~" and c not in '"\\?' else f"\\u{ord(c):04X}" for c in text) + '"'


def parse_numbers(settings):
    """NAME=VALUE settings as a name-to-number map."""
    numbers = {}
    for setting in settings:
        name, _, value = setting.partition("=")
        if (not re.fullmatch(r"[A-Z][A-Za-z0-9]*", name) or not re.fullmatch(r"0x[0-9A-Fa-f]+|\d+", value) or
                int(value, 0) > 0xFFFF):
            raise tool.InputError("--number", None, f'"{setting}" is not NAME=NUMBER of 16 bits')
        numbers[name] = int(value, 0)
    return numbers


def formatting(strings, settings, numbers):
    """STRING=NAME,NAME... settings as a map of string ids to the numbers that format them."""
    ids = {name: string_id for string_id, (name, _) in strings.items()}
    formats = {}
    for setting in settings:
        string, _, names = setting.partition("=")
        if string not in ids or not all(name in numbers for name in names.split(",")):
            raise tool.InputError("--formatted", None, f'"{setting}" names no string, or a number that is not given')
        formats[ids[string]] = [numbers[name] for name in names.split(",")]
    return formats


def header(strings, names, numbers=None):
    constants = "".join(f"constexpr uint16_t kStr{name} = 0x{string_id:04X};\n"
                        for string_id, (name, _) in sorted(strings.items()))
    constants += "".join(f"constexpr uint16_t k{name} = 0x{value:X};\n" for name, value in (numbers or {}).items())
    ids = ", ".join(f"0x{string_id:04X}" for string_id in names)
    texts = ", ".join(cpp_text(text) for text in catalogue.LANGUAGES.values())
    count = len(names)
    return (f"// Generated from en-US.po and {catalogue.LANGUAGE_LIST.name} by make_strings.py.\n#pragma once\n\n"
            f"#include <array>\n#include <cstdint>\n\n{constants}\n"
            f"// Each language's name in every language, in the order of kLanguageTags, and the names themselves.\n"
            f"inline constexpr std::array<uint16_t, {count}> kStr{LANGUAGE_NAMES} = {{{ids}}};\n"
            f"inline constexpr std::array<const char16_t*, {count}> k{LANGUAGE_NAMES} = {{{texts}}};\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("folder", type=Path)
    parser.add_argument("--guid", required=True, help="the package list's GUID")
    parser.add_argument("--packages", required=True)
    parser.add_argument("--header", required=True)
    parser.add_argument("--languages", required=True, help="a C++ header of the language list")
    parser.add_argument("--number", action="append", default=[], metavar="NAME=VALUE")
    parser.add_argument("--formatted", action="append", default=[], metavar="STRING=NAME[,NAME...]")
    args = parser.parse_args()
    strings = number_entries(args.folder / f"{catalogue.ENGLISH}.po")
    names = name_ids(strings)
    numbers = parse_numbers(args.number)
    packages = catalogue.string_packages(strings, args.folder, names, formatting(strings, args.formatted, numbers))
    tool.write_if_changed(args.packages, hii.package_list(args.guid, packages))
    tool.write_if_changed(args.header, header(strings, names, numbers))
    tool.write_if_changed(args.languages, catalogue.header())


if __name__ == "__main__":
    tool.run(main)
