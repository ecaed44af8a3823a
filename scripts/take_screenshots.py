"""Takes the README's pictures from the virtual board."""

import argparse
import tempfile
import time
from pathlib import Path

from emulator import FIRMWARE_DIR
from emulator.machine import Machine
from emulator.os_loader import system_disk_files

TABS = (0, 80, 840, 112)
OUT_OF_THE_WAY = (1023, 767)
ANIMATION_SECONDS = 2


def tour(board):
    """Yields the name of each picture when its screen has been reached."""
    board.wait_for_boot_flow()
    board.press("delete")
    board.wait_for_text("Hardware Monitor")
    board.click_text("Advanced", TABS)
    board.wait_for_text("Trusted Computing")
    board.press("left")
    yield "advanced_mode"

    board.press("f6")
    board.wait_for_text("Full Speed")
    yield "fan_control"

    board.press("esc")
    board.wait_for_text("Hardware Monitor")
    board.press("f7")
    board.wait_for_text("Boot Priority")
    yield "vexo_mode"

    board.press("f7")
    board.click_text("Tool", TABS)
    time.sleep(ANIMATION_SECONDS)
    board.click_text("VEXO Flash Utility")
    board.wait_for_text("Please select the BIOS update method.")
    board.press("enter", "enter")
    board.wait_for_text_gone("Please select the BIOS update method.")
    board.press("enter")
    board.wait_for_text("update.CAP")
    yield "firmware_update"


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("folder", type=Path)
    folder = parser.parse_args().folder
    folder.mkdir(parents=True, exist_ok=True)

    with tempfile.TemporaryDirectory() as scratch, Machine(Path(scratch)) as board:
        board.add_usb_stick({"update.CAP": (FIRMWARE_DIR / "update.CAP").read_bytes()})
        board.add_sata_disk(system_disk_files(), port=0, model="System SSD", label="SYSTEM", active=True)
        board.add_sata_disk(port=1, model="Data HDD", label="DATA", active=True)
        board.power_on()
        for name in tour(board):
            board.move(*OUT_OF_THE_WAY)
            time.sleep(ANIMATION_SECONDS)
            board.screen().save(folder / f"{name}.png")


if __name__ == "__main__":
    main()
