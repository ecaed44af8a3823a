"""Reads forms source into a tree of statements, with includes and macros expanded."""

import re
import string
from dataclasses import dataclass, field
from pathlib import Path

from firmware.tool import InputError

_QUOTED = r'"(?:[^"\\]|\\.)*"'
_WORD = re.compile(rf'(?:{_QUOTED}|[^\s"])+')
_SETTING = re.compile(r"([a-z_]+)=(.+)")
_REQUIRED = object()


def unquote(word):
    return re.sub(r"\\(.)", r"\1", word[1:-1]) if word.startswith('"') else word


@dataclass
class Statement:
    path: Path
    line: int
    text: str
    children: list = field(default_factory=list)

    @property
    def keyword(self):
        return self.text.split()[0]

    @property
    def rest(self):
        return self.text[len(self.keyword):].strip()

    def error(self, message):
        return InputError(self.path, self.line, message)

    def number(self, word):
        """A number, or a sum of them so that macros can add to a base."""
        try:
            return sum(int(term, 0) for term in word.split("+"))
        except ValueError:
            raise self.error(f'"{word}" is not a number') from None

    def arguments(self):
        return Arguments(self)

    def all(self, keyword):
        return [child for child in self.children if child.keyword == keyword]


class Arguments:
    """A statement's words. As a context manager it refuses those that nobody took."""

    def __init__(self, statement):
        self._statement = statement
        self._words = []
        self._settings = {}
        for word in _WORD.findall(statement.rest):
            if setting := _SETTING.fullmatch(word):
                self._settings[setting[1]] = setting[2]
            else:
                self._words.append(word)

    def __enter__(self):
        return self

    def __exit__(self, kind, *_):
        if not kind and (left := self._words + list(self._settings)):
            raise self._statement.error(f"{self._statement.keyword} does not take {left[0]}")

    def take(self, what):
        if not self._words:
            raise self._statement.error(f"{self._statement.keyword} needs {what}")
        return self._words.pop(0)

    def take_number(self, what):
        return self._statement.number(self.take(what))

    def take_if(self, pattern):
        return self._words.pop(0) if self._words and re.match(pattern, self._words[0]) else None

    def take_all(self):
        words, self._words = self._words, []
        return words

    def flag(self, name):
        present = name in self._words
        if present:
            self._words.remove(name)
        return present

    def setting(self, name, default=None):
        return self._settings.pop(name, default)

    def number(self, name, default=_REQUIRED):
        if name in self._settings:
            return self._statement.number(self._settings.pop(name))
        if default is _REQUIRED:
            raise self._statement.error(f"{self._statement.keyword} needs {name}=")
        return default

    def choice(self, name, choices, default):
        word = self.setting(name, default)
        if word not in choices:
            raise self._statement.error(f"{name} is one of {', '.join(choices)}")
        return choices[word]


def _parse(path):
    top = []
    levels = [(0, top)]
    for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        text = line.strip()
        if not text or text.startswith("#"):
            continue
        statement = Statement(path, number, text)
        if '"' in re.sub(_QUOTED, "", text):
            raise statement.error("a text is not closed")
        indent = len(line) - len(line.lstrip())
        if indent > levels[-1][0] and levels[-1][1]:
            levels.append((indent, levels[-1][1][-1].children))
        while indent < levels[-1][0]:
            levels.pop()
        if indent != levels[-1][0]:
            raise statement.error("the indentation matches no line above")
        levels[-1][1].append(statement)
    return top


def _substitute(statement, values):
    text = string.Template(statement.text).safe_substitute(values)
    return Statement(statement.path, statement.line, text, [_substitute(child, values) for child in statement.children])


def _expand(statements, macros):
    for statement in statements:
        words = _WORD.findall(statement.rest)
        if statement.keyword == "include":
            path = statement.path.parent / statement.rest
            if not path.is_file():
                raise statement.error(f"{path} does not exist")
            yield from _expand(_parse(path), macros)
        elif statement.keyword == "define" and words:
            macros[words[0]] = (words[1:], statement.children)
        elif statement.keyword == "use":
            parameters, body = macros.get(words[0] if words else "", (None, None))
            if parameters is None or len(parameters) != len(words) - 1:
                raise statement.error("no macro has this name and number of arguments")
            values = dict(zip(parameters, map(unquote, words[1:])))
            yield from _expand([_substitute(line, values) for line in body], macros)
        else:
            statement.children = list(_expand(statement.children, macros))
            yield statement


def read(path):
    """The file's top-level statements, under one that stands for the file."""
    return Statement(path, 1, "source", list(_expand(_parse(path), {})))
