"""Writes the function order that the images are linked in: the functions in the order in which they first run
during a power-on and one setup entry, so that the code of start-up and of entry lies on few pages, and a caller
mostly beside its callee. The emulator pays for every page that code runs on and for every jump between pages.

Run it by hand after larger code changes, with a built tree: scripts/order_functions.py. A name that has gone
since costs nothing but its place; new functions land after the listed ones.
"""

import argparse
import bisect
import re
import subprocess
import sys
import tempfile
from pathlib import Path

ROOT = Path(__file__).resolve().parents[1]
sys.path.insert(0, str(ROOT / "scripts"))

from emulator import FIRMWARE_DIR  # noqa: E402
from emulator.machine import Machine  # noqa: E402

IMAGES = ["setup", "board_modules"]
ORDER_DIR = ROOT / "cmake/order"
PAGE = 0x1000


def functions(elf):
    """(start, size, mangled name) of each function in the ELF, by start; its addresses are the image's RVAs."""
    listing = subprocess.run(["llvm-nm-19", "--defined-only", "--print-size", str(elf)], check=True,
                             capture_output=True, text=True).stdout
    found = []
    for line in listing.splitlines():
        fields = line.split(None, 3)
        if len(fields) == 4 and fields[2] in "tTwW":
            found.append((int(fields[0], 16), int(fields[1], 16), fields[3]))
    return sorted(found)


def image_entry(elf):
    header = subprocess.run(["llvm-readelf-19", "--file-header", str(elf)], check=True, capture_output=True,
                            text=True).stdout
    return int(re.search(r"Entry point address:\s+0x([0-9a-f]+)", header)[1], 16)


def load_base(blocks, symbols, entry):
    """The address the image ran at: of the page-aligned bases at which some block is the entry point, the one at
    which the most blocks begin exactly where a function does."""
    starts = {start for start, _, _ in symbols}
    candidates = {block - entry for block in blocks if (block - entry) % PAGE == 0 and block >= entry}
    scored = [(sum(1 for block in blocks if block - base in starts), base) for base in candidates]
    if not scored:
        return None
    hits, base = max(scored)
    return base if hits >= 10 else None


def first_run_order(blocks, symbols, base):
    """Function names in the order in which a block of theirs was first translated. Functions folded into one
    address are all named, as the linker keeps only one of them."""
    starts = [start for start, _, _ in symbols]
    by_start = {}
    for start, size, name in symbols:
        by_start.setdefault(start, []).append((size, name))
    order, seen = [], set()
    for block in blocks:
        offset = block - base
        index = bisect.bisect_right(starts, offset) - 1
        if index < 0:
            continue
        start, size, _ = symbols[index]
        if offset >= start + max(size, 1) or start in seen:
            continue
        seen.add(start)
        order += [name for _, name in by_start[start]]
    return order


def translated_blocks(log_file):
    """Where each block that the emulator translated begins, in the order of translation: the first address after
    each "IN:" heading of its instruction log."""
    blocks, heading = [], False
    with open(log_file, errors="replace") as log:
        for line in log:
            if line.startswith("IN:"):
                heading = True
            elif heading and line.startswith("0x"):
                blocks.append(int(line[2:line.index(":")], 16))
                heading = False
    return blocks


def record_blocks(log_file):
    """Powers the board on, enters setup and waits for its first page; returns the translated blocks' addresses."""
    with tempfile.TemporaryDirectory() as folder, Machine(folder) as board:
        board.qemu_arguments += ["-d", "in_asm", "-D", str(log_file)]
        board.power_on()
        board.wait_for_boot_flow()
        board.press("delete")
        board.wait_for_serial(r"setup: first frame shown")
        board.wait_for_text("Hardware Monitor")
        board.power_off()
    return translated_blocks(log_file)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--log", help="an instruction log of an earlier run to read instead of a new run")
    arguments = parser.parse_args()
    with tempfile.TemporaryDirectory() as scratch:
        log_file = Path(arguments.log or Path(scratch) / "in_asm.log").resolve()
        if arguments.log:
            blocks = translated_blocks(log_file)
        else:
            blocks = record_blocks(log_file)
    ORDER_DIR.mkdir(exist_ok=True)
    for image in IMAGES:
        elf = FIRMWARE_DIR / f"{image}.elf"
        symbols = functions(elf)
        base = load_base(blocks, symbols, image_entry(elf))
        if base is None:
            sys.exit(f"{image}.elf did not run in the recorded boot, or is not the build that ran")
        order = first_run_order(blocks, symbols, base)
        (ORDER_DIR / f"{image}.txt").write_text("".join(name + "\n" for name in order))
        print(f"{image}: {len(order)} functions at {base:#x}")


if __name__ == "__main__":
    main()
