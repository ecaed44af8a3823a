"""The languages of setup, of which the stock firmware offers two and can draw neither Cyrillic nor Asian letters."""

import struct

import make_console_font
from emulator import lettering, nvram
from test_setup import DIALOG, ROWS, TABS, click_row, enter_setup


def stored_language(board):
    return board.nvram.get("PlatformLang", nvram.GLOBAL).rstrip(b"\0").decode()


def wait_for_console_text(board, text):
    """The harness knows only the stock font, so it is first shown how the text should look."""
    bitmaps = make_console_font.read_bitmaps(make_console_font.UNIFONT)
    rows = {character: zip(*make_console_font.cells(bitmaps[character])) for character in text}
    glyphs = {character: "".join(f"{byte:08b}" for row in rows[character] for byte in row) for character in rows}
    board.letterings.append(lettering.ConsoleLettering(glyphs))
    board.wait_for_text(text)


def test_a_language_is_stored_at_once_and_undone_by_leaving_without_saving(board):
    board.power_on()
    enter_setup(board)
    click_row(board, "System Language")
    board.click_text("English", ROWS)
    board.click_text("Français")
    board.wait_until(lambda: stored_language(board) == "fr-FR", "the new language")
    board.wait_for_text("Langue du système", ROWS)
    board.wait_for_text("MHz", ROWS)

    board.press("esc")
    board.wait_for_text("Quitter sans enregistrer", DIALOG)
    board.press("enter")
    board.wait_until(lambda: stored_language(board) == "en-US", "the old language")


def test_japanese_outlasts_the_power_and_reaches_the_text_popups(board):
    board.nvram.set("QORVYNSetup", "C811FA38-42C8-4579-A9BB-60E94EDDFB34",
                    struct.pack("<40x40sx", "PW".encode("utf-16-le")), nvram.NON_VOLATILE_BOOT_ONLY)
    board.power_on()
    board.wait_for_boot_flow()
    board.press("delete")
    board.wait_for_text("Enter Password")
    board.type("pw\n")
    click_row(board, "System Language")
    board.click_text("English", ROWS)
    board.click_text("日本語")
    board.wait_for_text("システム言語", ROWS)
    board.power_off()

    board.power_on()
    board.wait_for_boot_flow()
    board.press("delete")
    wait_for_console_text(board, "パスワードを入力")
    board.type("pw\n")
    board.wait_for_text("チューニング", TABS)
