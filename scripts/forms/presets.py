"""The variables that the board creates: each as its GUID, attributes, size, terminated UTF-16 name and value."""

import struct

from firmware.encoding import guid, uint24, utf16z

from .variables import ATTRIBUTES

_DEFAULT_STORES = "4599D26F-1A11-49B8-B91F-858745CFF824"
_NVAR_HEADER_SIZE = 10
_NVAR_NO_NEWER_COPY = 0xFFFFFF
_NVAR_VARIABLE_WITH_ASCII_NAME = 0x82


def _nvar_store(values):
    """`values` holds (variable, bytes) pairs. The GUID table ends the store, its first entry last."""
    guids = list(dict.fromkeys(variable.guid for variable, _ in values))
    records = b""
    for variable, value in values:
        body = bytes([guids.index(variable.guid)]) + variable.name.encode() + b"\0" + value
        records += b"NVAR" + struct.pack("<H", _NVAR_HEADER_SIZE + len(body)) + uint24(_NVAR_NO_NEWER_COPY)
        records += bytes([_NVAR_VARIABLE_WITH_ASCII_NAME]) + body
    return records + b"\xFF" * _NVAR_HEADER_SIZE + b"".join(map(guid, reversed(guids)))


def _preset(name, vendor, attributes, value):
    return guid(vendor) + struct.pack("<II", attributes, len(value)) + utf16z(name) + value


def build(variables):
    presets = [variable for variable in variables if variable.preset]
    settings = [variable for variable in presets if variable.attributes & ATTRIBUTES["nv"]]
    stores = {"StdDefaults": [(variable, variable.standard) for variable in settings],
              "MfgDefaults": [(variable, variable.manufacturing) for variable in settings]}
    # The stores are volatile: written anew at each start, they always belong to the firmware that runs.
    return b"".join([*(_preset(v.name, v.guid, v.attributes, v.standard) for v in presets),
                     *(_preset(name, _DEFAULT_STORES, ATTRIBUTES["bs"], _nvar_store(values))
                       for name, values in stores.items())])
