"""The harness's view of the emulator's NVRAM file."""

import pytest

from emulator import nvram

GUID = "0D2C4B7A-1E36-4F58-9A0B-7C6D5E4F3A21"


def test_set_replaces_deletes_and_refuses_to_overrun_the_store(tmp_path):
    store = nvram.Nvram(tmp_path / "vars.fd")
    store.set("First", GUID, b"one")
    store.set("First", GUID, b"two")
    store.set("Second", GUID.lower(), b"\x00" * 8)
    assert store.get("First", GUID) == b"two"
    assert store.get("Second") == b"\x00" * 8
    store.set("Second", GUID, b"")
    assert store.get("Second", GUID) is None

    before = store.path.read_bytes()
    with pytest.raises(ValueError, match="no room for Large"):
        store.set("Large", GUID, bytes(len(before)))
    assert store.path.read_bytes() == before
