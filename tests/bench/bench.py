"""Prints the benchmark table. It runs in the emulator without KVM, so the host should be otherwise idle."""

import contextlib
import io
import random
import re
import struct
import subprocess
import sys
import tempfile
import time
import zipfile
from pathlib import Path
from statistics import median

from emulator import FIRMWARE_DIR, nvram
from emulator.machine import Machine, built_test_image, built_volume
from firmware import volume
from network_lab import INDEX_PATH, NetworkLab
from test_network_update import ARCHIVE_PATH, open_connection_type, server_files
from test_setup import ROWS, TABS, enter_setup

MIB = 1 << 20
SCREEN_PIXELS = 1024 * 768
FORMSET_SECTION = "7D1B9C44-52E8-4A07-B6F3-0C98A2E51D6F"
ROWS_A_FORM = 60
BOOTS = 3
# Longer than any animation.
REST_SECONDS = 0.8


@contextlib.contextmanager
def new_board():
    with tempfile.TemporaryDirectory() as folder, Machine(folder) as board:
        yield board


def formset(board, questions):
    """A driver's formset of that many one-ofs, ROWS_A_FORM to a form, as a section for frame_probe."""
    forms = [range(first, min(first + ROWS_A_FORM, questions)) for first in range(0, questions, ROWS_A_FORM)]
    lines = [f'formset {FORMSET_SECTION} "Benchmark"', '    help "Many settings."',
             f"variable Values {FORMSET_SECTION} size={questions}", 'form 1 Root "Benchmark"']
    for number in range(len(forms)):
        lines += [f"    goto Page{number}", '        help "More settings."']
    for number, rows in enumerate(forms):
        lines.append(f'form {number + 2} Page{number} "Page {number}"')
        for row in rows:
            lines += [f'    oneof "Setting {row}" Values[{row}]', '        help "A setting."', "        options Off On"]
    source = board.folder / "bench.forms"
    source.write_text("\n".join(lines) + "\n")
    compiler = Path(__file__).resolve().parents[2] / "scripts/compile_forms.py"
    subprocess.run([sys.executable, compiler, source, "bench"], cwd=board.folder, check=True)
    return volume.subtype_section(FORMSET_SECTION, (board.folder / "bench.hii").read_bytes())


def frames_in(log):
    """(milliseconds since the last key, pixels) for each frame."""
    return [(int(us) / 1000, int(pixels)) for us, pixels in re.findall(r"frame (\d+) us (\d+) pixels", log)]


def frames_after(board, key, least_pixels=1):
    def frames():
        log = board.serial()[start:].partition("probe: key")[2]
        return [frame for frame in frames_in(log) if frame[1] >= least_pixels]

    start = len(board.serial())
    board.press(key)
    board.wait_until(frames, f"a frame after {key}")
    time.sleep(REST_SECONDS)
    return frames()


def first_frame_after(board, key):
    return frames_after(board, key)[0][0]


def open_setup(board):
    """Returns the milliseconds from the key to the last large frame."""
    board.power_on()
    board.wait_for_boot_flow()
    milliseconds = frames_after(board, "delete", SCREEN_PIXELS // 2)[-1][0]
    board.wait_for_text("Hardware Monitor")
    return milliseconds


def seconds_to_loader(with_our_firmware):
    with new_board() as board:
        board.add_sata_disk({"EFI/BOOT/BOOTX64.EFI": built_test_image("loader_app")})
        board.nvram.set("Timeout", nvram.GLOBAL, struct.pack("<H", 0))
        board.has_launcher = with_our_firmware
        board.learn_letterings()
        times = []
        # The first boot makes the boot options and the board's variables.
        for _ in range(1 + BOOTS):
            start = time.monotonic()
            board.power_on()
            board.wait_for_serial("The test loader is running|loader: started", interval=0.01)
            times.append(time.monotonic() - start)
            board.power_off()
        return median(times[1:])


def power_on():
    ours, stock = seconds_to_loader(True), seconds_to_loader(False)
    yield ("power-on to the loader, time-out 0", f"{ours:.2f} s against {stock:.2f} s, {ours / stock:.2f} x",
           "1.15 x", ours <= 1.15 * stock)


def drawing():
    with new_board() as board:
        board.add_test_driver("frame_probe", formset(board, ROWS_A_FORM))
        entries = []
        for _ in range(BOOTS):
            board.power_off()
            entries.append(open_setup(board))
        yield "setup key to the first complete frame", f"{median(entries):.0f} ms", "1 s", median(entries) <= 1000

        start = len(board.serial())
        time.sleep(5)
        idle = [pixels for _, pixels in frames_in(board.serial()[start:])]
        yield ("idle page, 5 s", f"{len(idle)} frames of at most {max(idle, default=0)} pixels",
               "the clock and the sensors", max(idle, default=0) < SCREEN_PIXELS // 10)

        repaint = median(first_frame_after(board, "f1") and first_frame_after(board, "esc") for _ in range(5))
        board.click_text("Advanced", TABS)
        board.wait_for_text("Trusted Computing", ROWS)
        board.press("end")
        time.sleep(REST_SECONDS)
        board.click_text("Benchmark", ROWS)
        board.wait_for_text("Advanced\\Benchmark", ROWS)
        opening = first_frame_after(board, "enter")
        board.wait_for_text("Setting 1", ROWS)
        move = median(first_frame_after(board, key) for key in ["down"] * 5 + ["up"] * 5)
        yield ("moving the focus", f"{move:.1f} ms; a full repaint {repaint:.1f} ms", "16 ms, a quarter of a repaint",
               move <= min(16, repaint / 4))
        yield f"opening a page of {ROWS_A_FORM} rows", f"{opening:.0f} ms", "100 ms", opening <= 100


# Each stage ends with a line that the driver writes once an entry or an opening, with the board's own time.
ENTRY_STAGES = [
    ("the boot flow hands over", "setup: entered"),
    ("opening the screen", "setup: screen open"),
    ("loading the fonts", "setup: fonts ready"),
    ("loading the engine's setup data", "setup: engine loaded"),
    ("building the pages", "setup: pages built"),
    ("building the start page", "setup: start page built"),
    ("laying out the first frame", "setup: first frame laid out"),
    ("painting it, glyphs included", "setup: first frame painted"),
    ("copying it to the screen", "setup: first frame shown"),
]
PAGE_STAGES = [
    ("the key reaches the page", "page: opening"),
    ("building the rows", "page: rows built"),
    ("putting the page up and focusing", "page: shown"),
    ("laying out the first frame", "page: first frame laid out"),
    ("painting it, glyphs included", "page: first frame painted"),
    ("copying it to the screen", "page: first frame shown"),
]
BREAKDOWN_ENTRIES = 5


def stage_milliseconds(board, stages, complete_ms):
    """Milliseconds of each stage of the last key's work, and of the frames after the first until the complete one
    (`complete_ms` after the key, by the probe)."""
    start = board.board_times("probe: key")
    start = [time for time in start if time <= board.board_times(stages[0][1])[-1]][-1]
    ends = []
    for _, line in stages:
        ends.append(min(time for time in board.board_times(re.escape(line)) if time >= (ends or [start])[-1]))
    steps = [(end - begin) * 1000 for begin, end in zip([start] + ends, ends)]
    return steps + [max(complete_ms - (ends[-1] - start) * 1000, 0)]


def breakdown_rows(subject, stages, samples):
    names = [name for name, _ in stages] + ["later frames, to the complete one"]
    for number, name in enumerate(names):
        yield f"{subject}: {name}", f"{median(sample[number] for sample in samples):.1f} ms", "", None


def setup_breakdown():
    with new_board() as board:
        board.add_test_driver("frame_probe", formset(board, ROWS_A_FORM))
        entries = []
        for _ in range(BREAKDOWN_ENTRIES):
            board.power_off()
            entries.append(stage_milliseconds(board, ENTRY_STAGES, open_setup(board)))
        yield from breakdown_rows("setup entry", ENTRY_STAGES, entries)

        board.click_text("Advanced", TABS)
        board.wait_for_text("Trusted Computing", ROWS)
        board.press("end")
        time.sleep(REST_SECONDS)
        board.click_text("Benchmark", ROWS)
        board.wait_for_text("Advanced\\Benchmark", ROWS)
        time.sleep(REST_SECONDS)
        openings = []
        for _ in range(BREAKDOWN_ENTRIES):
            opening = first_frame_after(board, "enter")
            board.wait_for_text("Setting 1", ROWS)
            openings.append(stage_milliseconds(board, PAGE_STAGES, opening))
            shown = len(board.board_times("page: first frame shown"))
            board.press("esc")
            board.wait_until(lambda: len(board.board_times("page: first frame shown")) > shown, "the page behind")
            time.sleep(REST_SECONDS)
        yield from breakdown_rows(f"opening a page of {ROWS_A_FORM} rows", PAGE_STAGES, openings)


def milliseconds_to_load_and_search(questions):
    with new_board() as board:
        board.add_test_driver("frame_probe", formset(board, questions))
        loading = open_setup(board)
        searching = first_frame_after(board, "f9")
        board.type(f"ting {questions - 1}")
        time.sleep(REST_SECONDS)
        searching += frames_after(board, "enter")[0][0]
        # The search walks the board's own pages and their links, not the other drivers' formsets that Advanced
        # lists, so it ends in the no-match box: what scales is loading them.
        board.wait_for_text("Not Found")
        return loading + searching


def scaling():
    few, many = milliseconds_to_load_and_search(500), milliseconds_to_load_and_search(5000)
    yield ("loading and searching 5,000 questions against 500", f"{many:.0f} ms against {few:.0f} ms, {many / few:.1f} x",
           "12 x", many <= 12 * few)


def seconds_to_download(size):
    archive = io.BytesIO()
    with zipfile.ZipFile(archive, "w", zipfile.ZIP_DEFLATED, compresslevel=0) as packer:
        packer.writestr("noise.CAP", random.randbytes(size))
    with new_board() as board, contextlib.closing(NetworkLab(board)) as lab:
        lab.start_name_server(dhcp=True)
        lab.start_web_server({INDEX_PATH: server_files()[INDEX_PATH], ARCHIVE_PATH: archive.getvalue()})
        open_connection_type(board, "DHCP")
        board.wait_for_text("file.zip")
        board.press("enter")
        start = time.monotonic()
        board.wait_for_serial("Download: unpacked", timeout=600)
        return time.monotonic() - start


def downloading():
    small, large = seconds_to_download(4 * MIB), seconds_to_download(16 * MIB)
    yield ("downloading 16 MiB against 4 MiB", f"{large:.1f} s against {small:.1f} s, {large / small:.1f} x", "5 x",
           large <= 5 * small)


def memory():
    def settled_pool():
        """Pool in use once three readings a second apart agree, and the peak so far."""
        def agreeing():
            time.sleep(1)
            readings = re.findall(r"pool (\d+) peak (\d+)", board.serial())[-3:]
            return len(readings) == 3 and len({in_use for in_use, _ in readings}) == 1 and readings[-1]

        in_use, peak = board.wait_until(agreeing, "the pool to settle")
        return int(in_use), int(peak)

    def pool_after_switching(pairs):
        for key in ["right", "left"] * pairs:
            board.press(key)
            time.sleep(0.1)
        return settled_pool()

    with new_board() as board:
        board.add_test_driver("pool_probe")
        board.power_on()
        enter_setup(board)
        # The first showings fill caches that later ones use, such as the pages' strings and the drawing library's
        # glyph cache, whose budget is fixed.
        before, _ = pool_after_switching(50)
        after, peak = pool_after_switching(100)
        yield "peak pool in setup", f"{peak / MIB:.1f} MiB", "64 MiB", peak <= 64 * MIB
        yield "pool growth over 200 page switches", f"{after - before} bytes", "none", after <= before


def sizes():
    for name, size, limit in [("setup.efi", (FIRMWARE_DIR / "setup.efi").stat().st_size, 4),
                              ("the whole volume", len(built_volume()), 8)]:
        yield name, f"{size / MIB:.2f} MiB", f"{limit} MiB", size <= limit * MIB


def main(names):
    print("| work | measured | target | |\n|---|---|---|---|")
    for benchmark in (power_on, drawing, setup_breakdown, scaling, downloading, memory, sizes):
        if not names or benchmark.__name__ in names:
            for work, measured, target, is_met in benchmark():
                verdict = "" if is_met is None else "met" if is_met else "MISSED"
                print(f"| {work} | {measured} | {target} | {verdict} |", flush=True)


if __name__ == "__main__":
    main(sys.argv[1:])
