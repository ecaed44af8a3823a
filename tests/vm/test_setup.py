"""The graphical setup's main road: press Del, change a setting, save, and find it there after the reset."""

import calendar
import datetime
import re
import struct
import time

from emulator import nvram
from emulator.machine import built_test_image

FAST_BOOT = 560
ADMINISTRATOR_PASSWORD = slice(40, 80)
TABS = (0, 80, 840, 112)
ROWS = (0, 112, 840, 578)
DIALOG = (0, 229, 1024, 680)
BUTTONS = (180, 530, 840, 574)
FIFTH_MENU_ROW = (0, 432, 1024, 456)
# Longer than a main-loop pass and an animation.
REST_SECONDS = 0.8
NO_CHANGES = "You have not made any changes to the BIOS settings."


def enter_setup(board):
    board.wait_for_boot_flow()
    board.press("delete")
    board.wait_for_text("Hardware Monitor")


def open_page(board, tab, *links):
    board.click_text(tab, TABS)
    for link in links:
        click_row(board, link)


def click_row(board, text):
    """Pages slide in and scroll, so the row has to be at rest first."""
    def at_rest():
        box = board.screen().find(text, ROWS)
        time.sleep(0.2)
        return box and box.left < 48 and box == board.screen().find(text, ROWS)

    board.wait_until(at_rest, f'the row "{text}"')
    board.click_text(text, ROWS)


def open_driver_page(board, title):
    board.click_text("Advanced", TABS)
    board.wait_for_text("Trusted Computing", ROWS)
    board.press("end")
    click_row(board, title)
    board.wait_for_text(f"Advanced\\{title}", ROWS)


def save_and_reset(board, *lines):
    """`lines` are changes that the dialog must list."""
    resets = board.resets()
    board.press("f10")
    board.wait_for_text("Save configuration and reset?", DIALOG)
    for line in lines:
        board.wait_for_text(line, DIALOG)
    board.press("enter")
    board.wait_until(lambda: board.resets() > resets, "the reset")


def test_a_change_is_listed_saved_and_remembered(board):
    board.power_on()
    enter_setup(board)
    board.wait_for_text("Version 2.17.1246. Copyright (C) 2019")
    # Drivers of the stock firmware change their forms while setup loads, and those are parsed again once it runs; none
    # of them shows on the start page, which is built once.
    board.wait_for_serial(r"setup: first frame shown\n[\s\S]*\nFormset ")
    time.sleep(REST_SECONDS)
    assert board.serial().count("page: opening") == 1
    board.press("f1")
    board.wait_for_text("General Help", DIALOG)
    assert board.screen().pixel(10, 400) == (0x2B, 0x2C, 0x2D)
    board.press("esc", "f10")
    board.wait_for_text(NO_CHANGES, DIALOG)

    board.press("esc", "right", "right", "right", "right", "enter", "down", "enter", "down", "down", "down", "7", "enter")
    lines = ["Fast Boot [Disabled]->[Enabled]", "Boot Delay (s) [10]->[7]"]
    board.press("f10")
    for line in lines:
        board.wait_for_text(line, DIALOG)
    assert board.nvram.get("Setup")[FAST_BOOT] == 0
    board.press("enter")

    enter_setup(board)
    assert board.resets() == 1
    assert board.nvram.get("Setup")[FAST_BOOT] == 1
    stamp, *logged = board.nvram.get("BiosEventLog").decode("utf-16-le").split("\0")
    assert re.fullmatch(r"\[\d{4}/\d\d/\d\d \d\d:\d\d:\d\d\]", stamp)
    assert logged == [*lines, ""]
    board.click_text("Last Modified")
    board.wait_for_text(lines[0], DIALOG)


def test_the_mouse_alone_does_it(board):
    board.power_on()
    enter_setup(board)
    open_page(board, "Boot", "Fast Boot")
    board.click_text("Disabled", ROWS)
    board.click_text("Enabled", ROWS)
    board.wait_for_text("Normal Boot", ROWS)
    open_page(board, "Exit", "Save Changes & Reset")
    board.click_text("Ok", DIALOG)
    board.wait_for_boot_flow()
    assert board.nvram.get("Setup")[FAST_BOOT] == 1


def test_the_pointer_steps_a_date_and_sets_it(board):
    """Only Enter opens the date's pop-up; its arrows and Set are the pointer's."""
    board.power_on()
    enter_setup(board)
    open_page(board, "Main")
    today = datetime.date.today()
    month = today.month % 12 + 1
    day = min(today.day, calendar.monthrange(today.year, month)[1])
    click_row(board, "System Date")
    board.press("enter")
    set_box = board.wait_for_text("Set", ROWS)
    # Set's caption stands 30 in from the pop-up's left edge and three rows under its top, the arrows' row; the month's
    # up arrow is the middle one of three columns, 52 wide with 40 between them.
    board.click(set_box.left - 30 + 52 + 40 + 26, set_box.top - 66)
    board.click(*set_box.centre)
    board.wait_for_text(f"{month:02d}/{day:02d}/{today.year}", ROWS)
    board.wait_for_text_gone("Cancel", ROWS)


def test_a_password_is_set_and_cleared(board):
    def fill(*fields):
        board.wait_for_text("Confirm New Password", DIALOG)
        for text in fields:
            board.press(*text, "enter")
        board.press("enter")

    board.power_on()
    enter_setup(board)
    board.press("end", "enter", "enter")
    fill("abc", "abd")
    board.wait_for_text("Invalid Password", DIALOG)
    board.press("enter")
    fill("abc", "abc")
    save_and_reset(board)
    assert any(board.nvram.get("QORVYNSetup")[ADMINISTRATOR_PASSWORD])

    board.wait_for_boot_flow()
    board.press("delete")
    board.wait_for_text("Enter Password")
    board.press(*"abc", "enter")
    board.wait_for_text("Hardware Monitor")
    board.press("end", "enter", "enter")
    fill("abd", "", "")
    board.wait_for_text("Invalid Current Password. Retry?", DIALOG)
    board.press("enter")
    fill("ABC", "", "")
    board.wait_for_text("Clear Old Password. Continue?", DIALOG)
    board.press("enter")
    save_and_reset(board)
    assert not any(board.nvram.get("QORVYNSetup")[ADMINISTRATOR_PASSWORD])


def test_the_boot_menu_boots_the_chosen_row_or_the_first(board):
    for port in range(4):
        board.add_sata_disk({"EFI/BOOT/BOOTX64.EFI": built_test_image("loader_app")}, port=port, model=f"Disk{port}")
    board.power_on()
    started = []
    for keys in (["down", "enter"], ["down", "esc"]):
        board.wait_for_boot_flow()
        board.press("f8")
        board.wait_for_text("Please select boot device:", DIALOG)
        board.wait_for_text("Enter Setup", FIFTH_MENU_ROW)
        board.press(*keys)
        started.append(int(board.wait_for_serial(r"loader: started as Boot(\w+)")[1], 16))
        board.reset()
    first, second = struct.unpack_from("<2H", board.nvram.get("BootOrder", nvram.GLOBAL))
    assert started == [second, first]


def test_another_driver_s_questions_and_popups(board):
    board.add_test_driver("sample_forms")
    board.power_on()
    enter_setup(board)
    open_driver_page(board, "Sample Device")
    board.wait_for_text("18446744073709551615", ROWS)

    board.press("enter")
    board.wait_for_text("Option 9", ROWS)
    assert not board.screen().find("Option 10", ROWS)
    board.press("down", "down", "enter", "enter", "down", "esc", "enter", "enter")
    board.press("down", *"20000000000001", "enter", "down", "down", "+")
    board.wait_for_serial(r"sample: refused\.")

    board.press("down", "enter")
    assert 480 < board.wait_for_text("Ok", BUTTONS).left < 610
    assert not board.screen().find("Cancel", BUTTONS)
    board.press("enter", "down", "enter")
    board.click_text("No", BUTTONS)
    board.wait_for_serial(r"(?s)answer 0\..*answer 1\.")
    board.press("down", "enter")
    board.wait_for_text("Progress: 99%", DIALOG)
    board.press("enter")
    board.wait_for_text_gone("Progress: 99%", DIALOG)

    save_and_reset(board, "Mode [Option 0]->[Option 2]", "Key [0]->[20000000000001]")
    assert struct.unpack("<xBB5xQQ", board.nvram.get("Sample")) == (2, 0, 0x20000000000001, 2**64 - 1)


def test_the_stock_firmware_s_pages_open_and_a_change_there_survives_a_reset(board):
    titles = ["Secure Boot Configuration", "RAM Disk Configuration", "Tls Auth Configuration", "iSCSI Configuration",
              "VLAN Configuration", "IPv4 Network Configuration", "IPv6 Network Configuration", "HTTP Boot Configuration"]
    name = "iqn.2019-04.example"
    board.add_network()
    board.power_on()
    enter_setup(board)
    open_driver_page(board, titles[0])
    for title in titles[1:]:
        board.press("esc")
        click_row(board, title)
        board.wait_for_text(f"Advanced\\{title}", ROWS)

    board.press("esc")
    click_row(board, "iSCSI Configuration")
    board.wait_for_text("iSCSI Initiator Name", ROWS)
    board.press(*name, "enter")
    save_and_reset(board)
    assert board.nvram.get("I_NAME") == name.encode() + b"\0"

    enter_setup(board)
    open_driver_page(board, "iSCSI Configuration")
    # Away from the box, whose caret would touch the name's last letter.
    board.press("down")
    board.wait_for_text(name, ROWS)


def test_the_faq_panel_shows_its_code_each_time_the_pointer_is_over_its_button(board):
    quiet_zone = (845, 483)
    board.power_on()
    enter_setup(board)
    assert board.screen().pixel(*quiet_zone)[:3] != (255, 255, 255)
    for _ in range(2):
        board.move(*board.wait_until(lambda: board.screen().find("Search on FAQ"), "the FAQ button").centre)
        board.wait_for_text("Search for more answers")
        board.wait_until(lambda: board.screen().pixel(*quiet_zone)[:3] == (255, 255, 255), "the FAQ code")
        board.move(500, 300)
        board.wait_for_text_gone("Search for more answers")
