"""Lays out the setup database; src/engine/database/precompiled_database.cpp reads it."""

import itertools
import struct

from firmware.encoding import guid, pad

from . import ifr
from .records import ControlType, Page
from .variables import IN_MEMORY, NEVER_WRITTEN

_HEADER = struct.Struct("<20x16s4x7I4x")
_TITLE_IDS = struct.Struct("<8x3H2x")
_PAGE = struct.Struct("<8xHH2xHHHI4xI")
_CONTROL = struct.Struct("<8xIH2xB3xHHH2xIHHH2xQqHHH2x")
_VARIABLE = struct.Struct("<16s80sIII12xH6x")
_GUID_INFO = struct.Struct("<16sHH")
_ALIGNMENT = 8
_FIRST_STATEMENT_KEY = 0x8000


def _offset_list(records, base=0):
    start = len(pad(bytes(4 + 4 * len(records)), _ALIGNMENT))
    offsets = itertools.accumulate((len(record) for record in records[:-1]), initial=base + start) if records else []
    return pad(pad(struct.pack(f"<{len(records) + 1}I", len(records), *offsets), _ALIGNMENT) + b"".join(records),
               _ALIGNMENT)


def _keys(page):
    """As AssignQuestionKeys: a question's own id, and the next free key for any other control."""
    ids = [control.question_id if control.type != ControlType.RULE else 0 for control in page.controls]
    spare = (key for key in itertools.count(_FIRST_STATEMENT_KEY) if key not in ids)
    return [question_id or next(spare) for question_id in ids]


def _control(control, page, key):
    standard, manufacturing = control.defaults or (b"", b"")
    stores = zip((ifr.STANDARD_DEFAULTS, ifr.MANUFACTURING_DEFAULTS), control.defaults)
    condition = control.condition and control.condition - control.opcode
    record = _CONTROL.pack(control.variable, control.question_id, len(control.defaults), control.type, page.id,
                           control.destination, control.flags | control.refresh << 8, control.help, control.type, key,
                           control.opcode, condition, len(standard), len(standard), control.prompt)
    entries = b"".join(struct.pack("<H", store) + value for store, value in stores)
    return pad(record + manufacturing + standard + entries, _ALIGNMENT)


def _pages_and_controls(formset):
    pages, controls = [], bytearray()
    for page in [Page(0, 0), *formset.pages.values()]:
        offsets = []
        for control, key in zip(page.controls, _keys(page)):
            offsets.append(len(controls))
            controls += _control(control, page, key)
        header = _PAGE.pack(min(page.id, 1), page.form_id, page.title, page.id, page.parent, page.flags, len(offsets))
        pages.append(pad(header + struct.pack(f"<{len(offsets)}I", *offsets), _ALIGNMENT))
    return pages, bytes(controls)


def _variable(variable):
    if not variable:
        return _VARIABLE.pack(b"", b"", 0, 0, IN_MEMORY | NEVER_WRITTEN, 0)
    return _VARIABLE.pack(guid(variable.guid), variable.name.encode("utf-16-le"), variable.attributes,
                          variable.varstore_id, variable.flags, variable.size)


def _condition_variable(variable):
    special = variable.special
    return _VARIABLE.pack(guid(variable.guid), special.name.encode("utf-16-le"), special.actions, special.kind, 0, 0)


def build(formset):
    pages, controls = _pages_and_controls(formset)
    parts = [
        _TITLE_IDS.pack(0, 0, 0),
        _offset_list(pages, base=_HEADER.size + _TITLE_IDS.size),  # page offsets count from the database's start
        controls,
        _offset_list([_variable(variable) for variable in formset.variables.table()]),
        struct.pack("<I4x", len(formset.package)),
        _offset_list([_condition_variable(variable) for variable in formset.variables if variable.special]),
        _offset_list([_GUID_INFO.pack(b"", 0, 0), _GUID_INFO.pack(guid(formset.guid), *formset.classes)]),
    ]
    offsets = itertools.accumulate((len(part) for part in parts[:-1]), initial=_HEADER.size)
    return _HEADER.pack(guid(formset.guid), *offsets) + b"".join(parts)
