"""The bytes of setup variables that C++ code reads or writes by their place, read from the header that declares them.

An entry is `inline constexpr SETUP_BYTES kName{u"Variable", offset, width};`, with an optional comment
`// held by: Name, Other` after it that names the questions and fields (or "initial") allowed over those bytes. An
indented comment line right below continues the comment, as clang-format wraps it.
"""

import re
from dataclasses import dataclass
from pathlib import Path

from firmware.tool import InputError

INITIAL = "initial"
_ENTRY = re.compile(r'^inline constexpr SETUP_BYTES\s+(\w+)\{\s*u"(\w+)",\s*(\w+),\s*(\w+)\s*\};[ \t]*(?://(.*))?', re.MULTILINE)
_CONTINUED = re.compile(r"[ \t]+//(.*)")
_HELD_BY = re.compile(r"held by:(.*)")


@dataclass
class Entry:
    path: Path
    line: int
    name: str
    variable: str
    offset: int
    width: int
    holders: frozenset

    @property
    def end(self):
        return self.offset + self.width

    def where(self):
        return f"{self.path.name}:{self.line} ({self.name})"

    def error(self, message):
        return InputError(self.path, self.line, message)


def read(path):
    path = Path(path)
    text = path.read_text(encoding="utf-8")
    entries = []
    for match in _ENTRY.finditer(text):
        line = text.count("\n", 0, match.start()) + 1
        comment = match[5] or ""
        following = text[match.end():].split("\n")[1:]
        for continued in map(_CONTINUED.fullmatch, following):
            if not continued:
                break
            comment += " " + continued[1]
        held_by = _HELD_BY.search(comment)
        holders = frozenset(name.strip() for name in held_by[1].split(",")) if held_by else frozenset()
        try:
            offset, width = int(match[3], 0), int(match[4], 0)
        except ValueError:
            raise InputError(path, line, "the offset and the width must be numbers") from None
        entries.append(Entry(path, line, match[1], match[2], offset, width, holders))
    if len(re.findall(r"^inline constexpr SETUP_BYTES", text, re.MULTILINE)) != len(entries):
        raise InputError(path, None, "an entry does not have the form that the file's head gives")
    return entries
