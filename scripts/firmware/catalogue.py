"""Gettext catalogues, one for each language, as the source of HII string packages."""

import re
from pathlib import Path

import polib

from . import hii
from .tool import InputError

ENGLISH = "en-US"
LANGUAGES = {
    ENGLISH: "English",
    "fr-FR": "Français",
    "zh-cht": "繁體中文",
    "chs": "简体中文",
    "ja-JP": "日本語",
    "de-DE": "Deutsch",
    "es-ES": "Español",
    "ru-RU": "Русский",
    "ko-KR": "한국어",
}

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


def string_packages(strings, folder):
    """One package for each language, translated by `folder`/<language>.po and English where that has no entry.

    `strings` maps string ids to (context or None, English text). The language's name is added here.
    """
    packages = []
    for language, name in LANGUAGES.items():
        translations = {} if language == ENGLISH else read_translations(Path(folder) / f"{language}.po")
        texts = {string_id: translations.get(key, key[1]) for string_id, key in strings.items()}
        packages.append(hii.string_package(language, texts | {hii.LANGUAGE_NAME_ID: name}))
    return packages
