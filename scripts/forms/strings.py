"""The formset's HII strings and their translations."""

import re

import polib
from firmware import catalogue, hii

from .source import unquote

_TEXT = re.compile(r'(".*"|[^"@]+)(?:@(\w+))?')
_FIXED_ID = re.compile(r'"@(0x[0-9A-Fa-f]+)')


def split(statement, word):
    """The text of `"text"`, `"text"@0x123` or `"text"@Name`, and what follows the @."""
    match = _TEXT.fullmatch(word)
    if not match:
        raise statement.error(f"{word} is not a text")
    return unquote(match[1]), match[2]


def _highest_fixed_id(statement):
    own = [int(digits, 16) for digits in _FIXED_ID.findall(statement.text)]
    return max([hii.LANGUAGE_NAME_ID, *own, *map(_highest_fixed_id, statement.children)])


class Strings:
    def __init__(self, source):
        self.named = {}  # the strings that the board sets at run time
        self._texts = {}
        self._shared = {}
        self._places = {}
        self._last_id = _highest_fixed_id(source)

    def _next_id(self):
        self._last_id += 1
        return self._last_id

    def add(self, statement, word):
        text, tag = split(statement, word)
        if not tag:
            return self.add_text(statement, text)
        if not tag.startswith("0x"):
            string_id = self.named.setdefault(tag, self.named.get(tag) or self._next_id())
        else:
            string_id = statement.number(tag)
            self._places.setdefault(text, statement)
        if self._texts.setdefault(string_id, text) != text:
            raise statement.error(f'string {tag} is already "{self._texts[string_id]}"')
        return string_id

    def set_run_time_text(self, name, text):
        """What the board knows when it is built need not be written at each opening of setup."""
        self._texts[self.named[name]] = text

    def add_text(self, statement, text):
        if text not in self._shared:
            self._shared[text] = self._next_id()
            self._texts[self._shared[text]] = text
            self._places.setdefault(text, statement)
        return self._shared[text]

    def packages(self, folder):
        """Only the English package holds what is not translated. Every look-up falls back on it, and so the board
        need not set a run-time string in each language."""
        for language, name in catalogue.LANGUAGES.items():
            texts = self._texts
            if language != catalogue.ENGLISH:
                translations = catalogue.read_translations(folder / f"{language}.po")
                run_time = set(self.named.values())
                texts = {string_id: translations[None, text] for string_id, text in texts.items()
                         if (None, text) in translations and string_id not in run_time}
            # The HII database adds strings only to a list whose packages all end at the same id.
            yield hii.string_package(language, texts | {hii.LANGUAGE_NAME_ID: name, self._last_id + 1: ""})

    def template(self):
        entries = polib.POFile(wrapwidth=120)
        entries.metadata = {"Content-Type": "text/plain; charset=UTF-8"}
        for text, place in self._places.items():
            if re.search(r"[A-Za-z][a-z]", text) and not re.fullmatch(r"[\d.]+ ?\w{1,4}", text):
                entries.append(polib.POEntry(msgid=text, occurrences=[(place.path.name, place.line)]))
        return str(entries)
