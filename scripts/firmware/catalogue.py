"""Gettext catalogues, one for each language, as the source of HII string packages."""

import re
from pathlib import Path

import polib

from . import hii
from .tool import InputError

ENGLISH = "en-US"
# The one list of the languages: everything else that names them is made from it.
LANGUAGE_LIST = Path(__file__).resolve().parents[2] / "src/driver/strings/languages.txt"
# The string that holds each language's own name in the driver's packages.
OWN_NAME = "OwnLanguageName"


def read_languages(path=LANGUAGE_LIST):
    """Maps each tag to (own name, line), in the list's order."""
    languages = {}
    for number, line in enumerate(Path(path).read_text(encoding="utf-8").splitlines(), 1):
        if not line.strip() or line.startswith("#"):
            continue
        tag, _, name = line.partition(" ")
        if not re.fullmatch(r"[A-Za-z]{2,3}(-[A-Za-z0-9]+)*", tag) or not name.strip():
            raise InputError(path, number, "a line holds a language tag and, after a blank, its own name")
        if tag in languages:
            raise InputError(path, number, f"{tag} is listed twice")
        languages[tag] = (name.strip(), number)
    if next(iter(languages), None) != ENGLISH:
        raise InputError(path, None, f"the list starts with {ENGLISH}, the language of the sources")
    return languages


def check_tags_fit(size, holder):
    """A tag is stored with its ending zero in a variable of `size` bytes."""
    for tag, (_, line) in read_languages().items():
        if len(tag) + 1 > size:
            raise InputError(LANGUAGE_LIST, line, f"{tag} does not fit {holder}, which holds {size} bytes")


LANGUAGES = {tag: name for tag, (name, _) in read_languages().items()}

_CONVERSION = re.compile(r"%%|%[-+0-9.*]*l*([acdgpruxXsS])")


def read(path):
    """Returns the catalogue's live entries; each has its line in `linenum`."""
    try:
        entries = [entry for entry in polib.pofile(str(path), encoding="utf-8") if not entry.obsolete]
    except (OSError, UnicodeDecodeError) as error:
        line = re.search(r"\(line (\d+)\)", str(error))
        raise InputError(path, line and line[1], error) from None
    for entry in entries:
        if any(ord(character) > 0xFFFF for character in entry.msgid + entry.msgstr):
            raise InputError(path, entry.linenum, "HII strings cannot hold characters beyond U+FFFF")
    return entries


def _conversions(text):
    return [kind for kind in _CONVERSION.findall(text) if kind]


def read_translations(path):
    """Maps (context, English text) to the translation. A missing catalogue is an empty one."""
    translations = {}
    for entry in read(path) if Path(path).exists() else []:
        key = (entry.msgctxt, entry.msgid)
        if key in translations:
            raise InputError(path, entry.linenum, f'"{entry.msgid}" is translated twice')
        if entry.translated():
            if _conversions(entry.msgstr) != _conversions(entry.msgid):
                raise InputError(path, entry.linenum, "the translation's format conversions differ from the English")
            translations[key] = entry.msgstr
    return translations


_NUMBER = re.compile(r"%(?:%|([-+0]*)([0-9]*)(?:\.([0-9]*))?l*([duxX]))")
_MOST_WIDTH = 1024


def _filled(match, number):
    flags, width, precision, kind = match.groups()
    if kind is None:
        return "%"
    width = min(int(width or 0), _MOST_WIDTH)
    # Hexadecimal digits are capitals in either case, and %X pads with zeros as if it had the 0 flag.
    digits = f"{number:X}" if kind in "xX" else str(number)
    sign = "+" if "+" in flags and kind == "d" else ""
    least = min(int(precision or 0), _MOST_WIDTH)
    if ("0" in flags or kind == "X") and "-" not in flags and width:
        least = max(least, width - len(sign))
    text = sign + digits.rjust(least, "0")
    return text.ljust(width) if "-" in flags else text.rjust(width)


def format_numbers(text, numbers):
    """The text with its conversions filled in by `numbers`, as the firmware's own formatting would fill them."""
    kinds = _conversions(text)
    conversions = [match for match in _NUMBER.finditer(text) if match[4]]
    if len(kinds) != len(numbers) or len(conversions) != len(kinds) or "%" in _NUMBER.sub("", text):
        raise ValueError(f'"{text}" does not take {len(numbers)} numbers')
    values = iter(numbers)
    return _NUMBER.sub(lambda match: _filled(match, next(values) if match[4] else None), text)


def string_packages(strings, folder, name_ids=(), numbers=None):
    """One package for each language, translated by `folder`/<language>.po and English where that has no entry.

    `strings` maps string ids to (context or None, English text). The language's name is added here, and is the text
    of the string whose context is OWN_NAME. `name_ids`, if given, holds an id for each language in the list's order,
    under which every package holds that language's name untranslated. `numbers` maps string ids to the numbers that
    their text is formatted with in every language.
    """
    if name_ids and len(name_ids) != len(LANGUAGES):
        raise ValueError(f"{len(name_ids)} ids for the names of {len(LANGUAGES)} languages")
    names = dict(zip(name_ids, LANGUAGES.values()))
    packages = []
    own_names = [string_id for string_id, (context, _) in strings.items() if context == OWN_NAME]
    for language, name in LANGUAGES.items():
        path = Path(folder) / f"{language}.po"
        translations = {} if language == ENGLISH else read_translations(path)
        if any(context == OWN_NAME for context, _ in translations):
            raise InputError(path, None, f"{OWN_NAME} comes from {LANGUAGE_LIST.name}; drop its entry")
        texts = {string_id: translations.get(key, key[1]) for string_id, key in strings.items()}
        for string_id, values in (numbers or {}).items():
            try:
                texts[string_id] = format_numbers(texts[string_id], values)
            except ValueError as error:
                raise InputError(path, None, f"{strings[string_id][0]}: {error}") from None
        texts |= dict.fromkeys([hii.LANGUAGE_NAME_ID, *own_names], name)
        packages.append(hii.string_package(language, texts | names))
    return packages


def header(languages=None):
    """C++ constants for the list: the codes as "PlatformLangCodes" holds them, and the tags one by one."""
    tags = list(languages or LANGUAGES)
    quoted = ", ".join(f'"{tag}"' for tag in tags)
    return (f"// Generated from {LANGUAGE_LIST.name}.\n#pragma once\n\n#include <array>\n\n"
            f'inline constexpr char kLanguageCodes[] = "{";".join(tags)}";\n'
            f"inline constexpr std::array<const char*, {len(tags)}> kLanguageTags = {{{quoted}}};\n")
