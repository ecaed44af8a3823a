"""Writes IFR opcodes."""

import struct
from contextlib import contextmanager
from enum import IntEnum

from firmware import hii

Op = IntEnum("Op", dict(
    FORM=0x01, SUBTITLE=0x02, TEXT=0x03, ONE_OF=0x05, CHECKBOX=0x06, NUMERIC=0x07, PASSWORD=0x08, ONE_OF_OPTION=0x09,
    SUPPRESS_IF=0x0A, ACTION=0x0C, RESET_BUTTON=0x0D, FORM_SET=0x0E, REF=0x0F, NO_SUBMIT_IF=0x10, INCONSISTENT_IF=0x11,
    EQ_ID_VAL=0x12, EQ_ID_ID=0x13, EQ_ID_VAL_LIST=0x14, AND=0x15, OR=0x16, NOT=0x17, RULE=0x18, GRAY_OUT_IF=0x19,
    DATE=0x1A, TIME=0x1B, STRING=0x1C, REFRESH=0x1D, DISABLE_IF=0x1E, ORDERED_LIST=0x23, VARSTORE=0x24,
    VARSTORE_EFI=0x26, END=0x29, EQUAL=0x2F, NOT_EQUAL=0x30, GREATER_THAN=0x31, GREATER_EQUAL=0x32, LESS_THAN=0x33,
    LESS_EQUAL=0x34, BITWISE_AND=0x35, BITWISE_OR=0x36, ADD=0x3A, SUBTRACT=0x3B, MULTIPLY=0x3C, RULE_REF=0x3F,
    QUESTION_REF1=0x40, UINT64=0x45, TRUE=0x46, FALSE=0x47, THIS=0x58, DEFAULT=0x5B, DEFAULTSTORE=0x5C, GUID=0x5F,
    MODAL_TAG=0x61, REFRESH_ID=0x62))

TYPE_BOOLEAN = 4
TYPE_TIME = 5
TYPE_DATE = 6
TYPE_BUFFER = 11
NUMBER_TYPES = {1: 0, 2: 1, 4: 2, 8: 3}  # by width

STANDARD_DEFAULTS = 0
# The setup engine takes a question's manufacturing default from the DEFAULTs of this store.
MANUFACTURING_DEFAULTS = 0x20
NO_OFFSET = 0xFFFF

_HEADER_SIZE = 2
_PACKAGE_HEADER_SIZE = 4
_OPENS_SCOPE = 0x80


class Writer:
    def __init__(self):
        self._body = bytearray()

    @property
    def offset(self):
        """Where in the form package the next opcode will lie."""
        return _PACKAGE_HEADER_SIZE + len(self._body)

    def emit(self, op, layout="", *values, tail=b"", scope=False):
        operands = struct.pack("<" + layout, *values) + tail
        length = _HEADER_SIZE + len(operands)
        if length >= _OPENS_SCOPE:
            raise OverflowError(f"the {op.name} opcode is too long")
        self._body += bytes([op, length | (_OPENS_SCOPE if scope else 0)]) + operands

    @contextmanager
    def scope(self, op, layout="", *values, tail=b""):
        self.emit(op, layout, *values, tail=tail, scope=True)
        yield
        self.emit(Op.END)

    def package(self):
        return hii.package(hii.PACKAGE_FORMS, bytes(self._body))
