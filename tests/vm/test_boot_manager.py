"""Boot options, their order, hot keys and passwords, up to the start of a loader."""

import re
import struct
import zlib

import pytest

from emulator import nvram, os_loader
from emulator.disk import DISK_SIGNATURE
from emulator.machine import built_test_image

ENGINE_VARIABLE = ("QORVYNSetup", "C811FA38-42C8-4579-A9BB-60E94EDDFB34")
WAIT_FOR_EVER = 0xFFFF
SETUP_OPENS = r"progress code 03050007"
LOADER_STARTS = r"loader: started as Boot(\w+)"


def node(kind, sub_kind, data):
    return struct.pack("<BBH", kind, sub_kind, 4 + len(data)) + data


def add_option(board, number, name, file, active=True, data=b""):
    """An option that names a file on the first partition of the board's one disk, in the short form."""
    partition = node(4, 1, struct.pack("<I16xI12xBB", 1, DISK_SIGNATURE, 1, 1))
    path = partition + node(4, 4, f"\\{file}\0".encode("utf-16-le")) + node(0x7F, 0xFF, b"")
    option = struct.pack("<IH", active, len(path)) + f"{name}\0".encode("utf-16-le") + path + data
    board.nvram.set(f"Boot{number:04X}", nvram.GLOBAL, option)
    return option


def set_numbers(board, name, *numbers):
    board.nvram.set(name, nvram.GLOBAL, struct.pack(f"<{len(numbers)}H", *numbers))


def numbers(board, name):
    data = board.nvram.get(name) or b""
    return list(struct.unpack(f"<{len(data) // 2}H", data))


def set_passwords(board, user, administrator):
    fields = [password.upper().encode("utf-16-le") for password in (user, administrator)]
    board.nvram.set(*ENGINE_VARIABLE, struct.pack("<40s40sB", *fields, 0), nvram.NON_VOLATILE_BOOT_ONLY)


@pytest.fixture
def loaders(board):
    """A board with a disk of two loaders: echo.efi returns, stay.efi keeps the machine."""
    files = {"echo.efi": built_test_image("echo_app"), "stay.efi": built_test_image("loader_app")}
    board.add_sata_disk(files, port=2, model="Test Disk")
    board.add_test_driver("boot_watch")
    set_numbers(board, "Timeout", 0)
    return board


def test_a_real_loader_starts_and_can_ask_for_setup(board):
    board.add_sata_disk(os_loader.system_disk_files())
    set_numbers(board, "Timeout", 1)
    board.power_on()
    board.wait_for_text(os_loader.FIRMWARE_ENTRY)
    board.press("enter")
    board.wait_for_serial(SETUP_OPENS)
    assert board.resets() == 1


def test_options_are_tried_in_their_normalised_order(loaders):
    add_option(loaders, 1, "Returns", "echo.efi", data=b"quiet splash")
    add_option(loaders, 2, "Inactive", "stay.efi", active=False)
    add_option(loaders, 3, "Missing", "missing.efi")
    loaders.nvram.set("Boot0004", nvram.GLOBAL, b"\1\0\0\0\xff\xffX\0")
    add_option(loaders, 5, "Stays", "stay.efi")
    set_numbers(loaders, "BootOrder", 2, 7, 4, 1)
    loaders.power_on()
    loaders.wait_for_serial(LOADER_STARTS)

    log = re.findall(r"^(?:watch: \w+ current=\w+|echo: .*\S|loader: .*\S|\w+ code 0305100\w)", loaders.serial(), re.M)
    assert [re.sub(r" code 0305", " ", line) for line in log] == [
        "watch: ready current=1", "progress 1001", "watch: before current=1", "echo: quiet splash",
        "watch: after current=1",
        "watch: ready current=3", "progress 1001", "error 1002",
        "watch: ready current=5", "progress 1001", "watch: before current=5", "loader: started as Boot0005",
    ]
    assert numbers(loaders, "BootOrder") == [1, 3, 5, 2]
    assert loaders.nvram.get("DriverOrder") is None


def test_a_hot_key_boots_its_option_until_the_option_changes(loaders):
    add_option(loaders, 1, "First", "stay.efi")
    crc = zlib.crc32(add_option(loaders, 3, "Hot", "stay.efi"))
    loaders.nvram.set("Key0000", nvram.GLOBAL, struct.pack("<IIHHH", 0x40000200, crc, 3, 0, ord("b")))
    set_numbers(loaders, "Timeout", WAIT_FOR_EVER)
    loaders.power_on()
    loaders.wait_for_boot_flow()
    loaders.press("ctrl+delete")
    loaders.wait_until(lambda: loaders.press("ctrl+b") or "loader:" in loaders.serial(), "the hot key to count")
    assert loaders.wait_for_serial(LOADER_STARTS)[1] == "0003"

    loaders.power_off()
    add_option(loaders, 3, "Changed", "stay.efi")
    loaders.power_on()
    loaders.wait_for_boot_flow()
    loaders.press("ctrl+b")
    loaders.wait_until(lambda: loaders.press(".") or re.search(SETUP_OPENS, loaders.serial()), "setup to open")
    assert "loader:" not in loaders.serial()


def test_the_user_password_boots_but_does_not_open_setup(loaders):
    add_option(loaders, 1, "System", "stay.efi")
    set_passwords(loaders, "user", "admin")
    set_numbers(loaders, "Timeout", WAIT_FOR_EVER)
    loaders.power_on()
    loaders.wait_for_text("Enter Password")
    loaders.press(*["x", "escape"] * 3, *"user\n")
    loaders.wait_for_serial("watch: password .* access=1")
    loaders.wait_for_boot_flow()
    loaders.press("delete")
    loaders.wait_for_serial(LOADER_STARTS)
    assert not re.search(SETUP_OPENS, loaders.serial())


def test_three_wrong_passwords_stop_the_board_until_it_is_reset(loaders):
    add_option(loaders, 1, "System", "stay.efi")
    set_passwords(loaders, "user", "admin")
    loaders.power_on()
    loaders.wait_for_text("Enter Password")
    for _ in range(2):
        loaders.type("x\n")
        loaders.wait_for_text("Invalid Password")
        loaders.press("enter")
        loaders.wait_for_text_gone("Invalid Password")
    loaders.type("x\n")
    loaders.wait_for_serial(r"error code 03051001")
    loaders.wait_for_text("Invalid Password")
    loaders.type("\nadmin\n")

    loaders.press("ctrl+alt+delete")
    loaders.wait_until(loaders.resets, "the reset")
    assert "loader:" not in loaders.serial()
    loaders.wait_for_serial(r"progress code 03051006")
    loaders.wait_for_text("Enter Password")
    loaders.type("admin\n")
    loaders.wait_for_serial("watch: password .* access=0")
    loaders.wait_for_serial(LOADER_STARTS)


def test_each_disk_of_a_legacy_group_gets_its_turn(board):
    board.add_sata_disk(port=0, model="First", active=True)
    board.add_sata_disk(port=1, model="Second", active=True)
    board.nvram.set("LegacyDevOrder", "A56074DB-65FE-45F7-BD21-2D2BDD8E9652", struct.pack("<I3H", 2, 6, 1, 0))
    set_numbers(board, "Timeout", 0)
    board.power_on()
    board.wait_for_serial("legacy boot from P2: Second")
    board.wait_for_serial("legacy boot from P1: First")
    board.wait_for_serial(SETUP_OPENS)


def open_boot_page(board):
    """With the options Alpha, Beta and Gamma, in this order."""
    for number, name in enumerate(["Alpha", "Beta", "Gamma"], 1):
        add_option(board, number, name, "stay.efi")
    board.nvram.set("OsIndications", nvram.GLOBAL, struct.pack("<Q", 1))
    board.power_on()
    board.wait_for_text("BIOS Information")
    board.press(*["right"] * 4)
    board.wait_for_text("Alpha (P3: Test Disk)")


def delete_option(board, position):
    board.click_text("Boot Option #3")
    board.press("down", "enter")
    board.click_text("Select one to delete")
    board.wait_for_text("Gamma (P3: Test Disk)")
    board.press(*["down"] * position, "enter")
    board.wait_for_text("Boot Option Deleted Successfully")
    board.press("enter")
    board.wait_for_text_gone("Boot Option Deleted Successfully")


def save_and_reset(board):
    board.press("f10")
    board.wait_for_text("Save configuration and reset?")
    board.press("enter")


def test_a_disabled_option_is_stored_inactive_and_last(loaders):
    open_boot_page(loaders)
    loaders.click_text("Alpha (P3: Test Disk)")
    loaders.press(*["down"] * 3, "enter")
    loaders.wait_for_text_gone("Alpha (P3: Test Disk)")
    save_and_reset(loaders)
    assert loaders.wait_for_serial(LOADER_STARTS)[1] == "0002"
    assert numbers(loaders, "BootOrder") == [2, 3, 1]
    assert loaders.nvram.get("Boot0001")[0] == 0


def test_a_deleted_option_is_gone_once_saved(loaders):
    open_boot_page(loaders)
    delete_option(loaders, 2)
    save_and_reset(loaders)
    loaders.wait_for_serial(LOADER_STARTS)
    assert numbers(loaders, "BootOrder") == [1, 3]
    assert loaders.nvram.get("Boot0002") is None


def test_a_deleted_option_still_boots_when_the_changes_are_discarded(loaders):
    open_boot_page(loaders)
    delete_option(loaders, 1)
    loaders.press("escape")
    loaders.wait_for_text("Boot Option Priorities")
    loaders.press("right", "right")
    loaders.click_text("Discard Changes & Exit")
    loaders.wait_for_text("Quit without saving?")
    loaders.press("enter")
    assert loaders.wait_for_serial(LOADER_STARTS)[1] == "0001"


def test_the_shell_starts_from_setup_and_returns_to_it(loaders):
    open_boot_page(loaders)
    loaders.press("right", "right")
    loaders.wait_for_text("Leave Setup")
    loaders.press("end", "enter")
    loaders.wait_for_text("Shell>")
    loaders.type("exit\n")
    loaders.wait_for_text("Launch EFI Shell")
