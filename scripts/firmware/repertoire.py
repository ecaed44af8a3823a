"""The characters that the fonts must hold."""

import unicodedata
from dataclasses import dataclass
from pathlib import Path

from . import catalogue
from .tool import InputError

_RANGES = [
    (0x0020, 0x007E),  # ASCII
    (0x00A0, 0x017F),  # Latin-1 and Latin Extended-A
    (0x0400, 0x045F),  # Cyrillic
    (0x2010, 0x2027),  # dashes, quotation marks, bullet, ellipsis
    (0x2190, 0x2195),  # arrows
]
# Other drivers' forms, boot options and file names can bring any of these.
ALPHABETS = "".join(chr(code) for first, last in _RANGES for code in range(first, last + 1))

# One character has one shape, so the first language here that uses it decides.
_HAN_LANGUAGES = ["chs", "zh-cht", "ja-JP", "ko-KR"]


@dataclass(frozen=True)
class Use:
    """Where a character is first used."""

    path: Path
    line: int
    language: str

    def missing(self, character, font):
        return InputError(self.path, self.line, f"{font} has no U+{ord(character):04X} {character}")


def _is_drawn(character):
    return unicodedata.category(character) not in ("Cc", "Cn")


def find_uses(folders=()):
    """Maps every character of the catalogues in `folders`, and of the languages' names, to its first use."""
    paths = sorted(path for folder in folders for path in Path(folder).rglob("*.po"))
    ranks = {language: rank for rank, language in enumerate(_HAN_LANGUAGES)}
    uses = {}
    for path in sorted(paths, key=lambda path: ranks.get(path.stem, len(ranks))):
        for entry in catalogue.read(path):
            for character in filter(_is_drawn, entry.msgid + entry.msgstr):
                uses.setdefault(character, Use(path, entry.linenum, path.stem))
    for language, name in catalogue.LANGUAGES.items():
        for character in name:
            uses.setdefault(character, Use(Path(catalogue.__file__), 0, language))
    return uses
