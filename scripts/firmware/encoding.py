"""Basic UEFI data types as bytes."""

import uuid


def guid(text):
    return uuid.UUID(text).bytes_le


def utf16z(text):
    return text.encode("utf-16-le") + b"\0\0"


def uint24(value):
    return value.to_bytes(3, "little")


def align_up(value, alignment):
    return value + -value % alignment


def pad(data, alignment, fill=b"\0"):
    return data.ljust(align_up(len(data), alignment), fill)
