"""The variable table, and the default contents of each variable."""

import re
import uuid
from dataclasses import dataclass

from firmware.encoding import guid

from . import ifr, owned
from .source import unquote

ATTRIBUTES = {"nv": 1, "bs": 2, "rt": 4}
NEVER_WRITTEN = 0x02
IN_MEMORY = 0x04
EFI_VARSTORE = 0x1000
MAX_NAME_LENGTH = 39

# The engine does not count a write to most of the variables below this as a change of the user's.
_FIRST_FREE_INDEX = 31
# The engine takes a variable for NVRAM by its index up to here, so other drivers' variables must come after it.
_LAST_FIXED_INDEX = 54
_LIST_KINDS = {"boot_options": 1, "exit_actions": 2, "formsets": 3, "languages": 5, "legacy_groups": 7,
               "drive_password": 8, "dynamic_pages": 14, "health_drivers": 16, "health_controllers": 17,
               "driver_options": 18}
_BY_KIND, _LAUNCH_FILE, _LAUNCH_PATHS, _NOTIFY_DRIVER = 1, 2, 4, 8
_PLACE = re.compile(r"(\w+)\[(.+)\]")


@dataclass
class Special:
    """What a control stands for when its condition tests the variable."""
    name: str
    actions: int
    kind: int = 0


@dataclass
class Place:
    variable: "Variable"
    offset: int


def parse_guid(statement, word, aliases):
    try:
        return str(uuid.UUID(aliases.get(word, word))).upper()
    except ValueError:
        raise statement.error(f"{word} is not a GUID") from None


def _checked_name(statement, name):
    if len(name) > MAX_NAME_LENGTH or not name.isascii():
        raise statement.error(f"a record holds at most {MAX_NAME_LENGTH} ASCII characters")
    return name


class Variable:
    def __init__(self, statement, aliases):
        with statement.arguments() as words:
            self.name = _checked_name(statement, words.take("a name"))
            self.guid = parse_guid(statement, words.take("a GUID"), aliases)
            self.size = words.number("size", 0)
            self.index = words.number("index", None)
            self.varstore_id = words.number("id", None)
            self.attributes = self._attributes(statement, words.setting("attributes", "nv+bs+rt"))
            self.preset = words.flag("preset")
            self.flags = 0 if words.flag("buffer") else EFI_VARSTORE
            self.flags |= NEVER_WRITTEN if words.flag("readonly") else 0
            self.flags |= IN_MEMORY | NEVER_WRITTEN if words.flag("memory") else 0
        self.standard = bytearray(self.size)
        self.manufacturing = bytearray(self.size)
        self.special = None
        self._owners = {}  # by byte: (statement, question name)
        self._initial = {}  # by byte: statement
        for child in statement.children:
            self._read_detail(child)

    @staticmethod
    def _attributes(statement, names):
        if not set(names.split("+")) <= set(ATTRIBUTES):
            raise statement.error("attributes are nv, bs and rt, joined by +")
        return sum(ATTRIBUTES[name] for name in set(names.split("+")))

    def _read_detail(self, statement):
        with statement.arguments() as words:
            if statement.keyword == "initial":
                offset = words.take_number("an offset")
                values = [statement.number(word) for word in words.take_all()]
                if not all(0 <= value <= 0xFF for value in values):
                    raise statement.error("initial values are bytes")
                self.set_default(statement, offset, bytes(values), bytes(values))
                self._initial.update(dict.fromkeys(range(offset, offset + len(values)), statement))
            elif statement.keyword == "list":
                actions = _BY_KIND | (_NOTIFY_DRIVER if words.flag("notify") else 0)
                kind = words.choice("of", _LIST_KINDS, None)
                self.special = Special("PlatformLangCodes" if kind == _LIST_KINDS["languages"] else self.name,
                                       actions, kind)
            elif statement.keyword == "launch":
                paths = _checked_name(statement, "|".join(map(unquote, words.take_all())))
                self.special = Special(paths, _LAUNCH_FILE | (_LAUNCH_PATHS if paths else 0))
            else:
                raise statement.error(f"a variable cannot hold {statement.keyword}")

    def check_range(self, statement, offset, width):
        if offset < 0 or offset + width > self.size:
            raise statement.error(f"bytes {offset} to {offset + width - 1} lie outside {self.name}")

    def claim(self, statement, offset, width, name=None):
        """Two questions must not edit the same byte by accident."""
        for byte in range(offset, offset + width):
            owner, _ = self._owners.setdefault(byte, (statement, name))
            if owner is not statement:
                raise statement.error(f"{self.name}[{byte}] belongs to {owner.path.name}:{owner.line}")

    def check_owned(self, entries):
        """Code reads and writes these bytes by their place: only the statements that an entry names may lie there,
        and those must still lie there."""
        entries = [entry for entry in entries if entry.variable == self.name]
        for entry in entries:
            if entry.offset + entry.width > self.size:
                raise entry.error(f"{self.name} holds {self.size} bytes")
            held = {name for byte in range(entry.offset, entry.end) for name in self._holders(byte)}
            for name in sorted(entry.holders - held):
                raise entry.error(f"{name} does not lie on {self.name}[{entry.offset}] to [{entry.end - 1}]")
        for byte in range(self.size):
            owners = [entry for entry in entries if entry.offset <= byte < entry.end]
            for name in self._holders(byte):
                if any(name not in entry.holders for entry in owners):
                    statement = self._initial[byte] if name == owned.INITIAL else self._owners[byte][0]
                    owner = next(entry for entry in owners if name not in entry.holders)
                    raise statement.error(f"{self.name}[{byte}] is owned by code: {owner.where()}")

    def free_ranges(self, entries):
        """(first, last) of each run of bytes that neither a statement nor code uses."""
        used = set(self._owners) | set(self._initial)
        used.update(byte for entry in entries if entry.variable == self.name for byte in range(entry.offset, entry.end))
        free = [byte for byte in range(self.size) if byte not in used]
        runs = []
        for byte in free:
            if runs and runs[-1][1] == byte - 1:
                runs[-1][1] = byte
            else:
                runs.append([byte, byte])
        return [tuple(run) for run in runs]

    def _holders(self, byte):
        if byte in self._owners:
            yield self._owners[byte][1] or f"{self._owners[byte][0].path.name}:{self._owners[byte][0].line}"
        if byte in self._initial:
            yield owned.INITIAL

    def set_default(self, statement, offset, standard, manufacturing):
        self.check_range(statement, offset, len(standard))
        self.standard[offset:offset + len(standard)] = standard
        self.manufacturing[offset:offset + len(manufacturing)] = manufacturing

    def declare(self, writer):
        name = self.name.encode() + b"\0"
        if self.flags & EFI_VARSTORE:
            writer.emit(ifr.Op.VARSTORE_EFI, "H16sIH", self.varstore_id, guid(self.guid), self.attributes, self.size,
                        tail=name)
        else:
            writer.emit(ifr.Op.VARSTORE, "16sHH", guid(self.guid), self.varstore_id, self.size, tail=name)


class Variables:
    def __init__(self, statements, aliases):
        self._by_name = {}
        self._by_index = {}
        declared = [(statement, Variable(statement, aliases)) for statement in statements]
        for statement, variable in sorted(declared, key=lambda pair: pair[1].index is None):
            self._add(statement, variable)

    def _add(self, statement, variable):
        if variable.index is None:
            variable.index = next(i for i in range(_FIRST_FREE_INDEX, 0xFFFF) if i not in self._by_index)
        if variable.name in self._by_name or variable.index in self._by_index:
            raise statement.error("another variable has this name or index")
        for other in self:
            if variable.special and other.special and variable.guid == other.guid:
                raise statement.error(f"lists are told apart by GUID, and {other.name} has the same")
        variable.varstore_id = variable.varstore_id or variable.index + 1
        self._by_name[variable.name] = self._by_index[variable.index] = variable

    def __iter__(self):
        return (self._by_index[index] for index in sorted(self._by_index))

    def table(self):
        """By index, with None in the gaps."""
        return [self._by_index.get(index) for index in range(max([_LAST_FIXED_INDEX, *self._by_index]) + 1)]

    def place(self, statement, word):
        match = _PLACE.fullmatch(word)
        if not match or match[1] not in self._by_name:
            raise statement.error(f"{word} is not a place in a variable, such as Setup[12]")
        return Place(self._by_name[match[1]], statement.number(match[2]))
