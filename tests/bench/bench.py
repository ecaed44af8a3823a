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
POWER_ON_BOOTS = 7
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


ENTRY_LINE = r"entry: (\d+) us after power-on"
LAUNCHER_LINE = r"board: entered at (\d+) us after power-on, log from (\d+) us"
# Where each stage of power-on ends, in the order of a boot with time-out 0.
POWER_ON_STAGES = [
    ("the launcher: connecting devices", "board: devices connected"),
    ("the launcher: board variables and boot options", "board: boot options refreshed"),
    ("the launcher: reading the flash chip, unpacking the built-in volume", "board: dispatching the"),
    ("loading board_modules.efi and installing the board's modules", "board: modules installed"),
    ("loading setup.efi", "setup: driver entered"),
    ("driver: strings, engine, variable cache", "setup: engine loaded"),
    ("driver: POST screen and logo", "setup: driver ready"),
    ("the launcher: POST messages", "board: running the boot flow"),
    ("boot flow: boot options, languages, versions", "setup: boot manager ready"),
    ("boot flow: the POST wait", "setup: POST wait over"),
    ("boot flow: to ReadyToBoot", "progress code 03051001"),
    ("ReadyToBoot to StartImage", "board: starting an image"),
]
DRIVER_START_UP = ("board: dispatching the", "board: running the boot flow")


def breakdown_row(work, milliseconds):
    """A row that shows where the time of a measured row went, with no target of its own."""
    return work, f"{milliseconds:.1f} ms", "", None


def milliseconds_to_loader(board):
    """Powers on and returns the board's own time, in ms since power-on, at which the loader started."""
    board.power_on()
    entry = board.wait_for_serial(ENTRY_LINE, interval=0.01)
    board.power_off()
    return int(entry[1]) / 1000


def timeline(board):
    """The board's time, in ms since power-on, at which the launcher started and each stage of the last boot ended."""
    log = board.serial()
    started, log_start = (int(number) / 1000 for number in re.search(LAUNCHER_LINE, log).groups())
    ends = {"launcher": started}
    for _, line in POWER_ON_STAGES:
        (seconds,) = board.board_times(re.escape(line))
        ends[line] = log_start + seconds * 1000
    return ends


def boots_to_loader(*subjects):
    """For each (with our firmware, kernel or None) subject, per boot: (host seconds, board ms to the loader, the
    board's timeline or None). The subjects boot in turn, so that a drift of the host's speed reaches each alike."""
    with contextlib.ExitStack() as stack:
        boards = []
        for with_our_firmware, kernel in subjects:
            board = stack.enter_context(new_board())
            if kernel:
                board.qemu_arguments += ["-kernel", str(kernel)]
            else:
                board.add_sata_disk({"EFI/BOOT/BOOTX64.EFI": built_test_image("loader_app")})
            board.nvram.set("Timeout", nvram.GLOBAL, struct.pack("<H", 0))
            board.has_launcher = with_our_firmware
            board.learn_letterings()
            boards.append(board)
        boots = [[] for _ in boards]
        # The first boot makes the boot options and the board's variables.
        for _ in range(1 + POWER_ON_BOOTS):
            for board, record in zip(boards, boots):
                start = time.monotonic()
                loader = milliseconds_to_loader(board)
                record.append((time.monotonic() - start, loader, timeline(board) if board.has_launcher else None))
        return [record[1:] for record in boots]


def power_on():
    ours, stock, small = boots_to_loader((True, None), (False, None),
                                         (False, FIRMWARE_DIR / "test_drivers/loader_app.efi"))
    host = median(boot[0] for boot in ours) / median(boot[0] for boot in stock)
    ours_ms, stock_ms = median(boot[1] for boot in ours), median(boot[1] for boot in stock)
    yield ("power-on to the loader, time-out 0", f"{ours_ms / 1000:.2f} s against {stock_ms / 1000:.2f} s by the "
           f"board's clock, {ours_ms / stock_ms:.3f} x ({host:.3f} x by the host's)", "1.05 x",
           ours_ms <= 1.05 * stock_ms)

    def stage(begin, end):
        return median(boot[2][end] - boot[2][begin] for boot in ours)

    start_up = stage(*DRIVER_START_UP)
    yield "the driver's start-up: dispatch to the boot flow", f"{start_up:.0f} ms", "120 ms", start_up <= 120
    small_ms = median(boot[1] for boot in small)
    rows = [("the stock firmware until it starts a small image", small_ms),
            (f"loading board.efi ({(FIRMWARE_DIR / 'board.efi').stat().st_size / MIB:.1f} MiB), against a small image",
             # Each of our boots against the small image's boot beside it, which met the same load of the host.
             median(boot[2]["launcher"] - beside[1] for boot, beside in zip(ours, small)))]
    begin = "launcher"
    for name, end in POWER_ON_STAGES:
        rows.append((name, stage(begin, end)))
        begin = end
    rows.append(("StartImage to the loader", median(boot[1] - boot[2][begin] for boot in ours)))
    for name, milliseconds in rows:
        yield breakdown_row(f"· {name}", milliseconds)


def enter_setup_each_boot(board, boots, measure=lambda milliseconds: milliseconds):
    """With a driver of one form of ROWS_A_FORM questions: the measure of each of `boots` entries into setup, taken
    from the milliseconds to its last large frame before the next boot."""
    board.add_test_driver("frame_probe", formset(board, ROWS_A_FORM))
    entries = []
    for _ in range(boots):
        board.power_off()
        entries.append(measure(open_setup(board)))
    return entries


def point_at_benchmark_form(board):
    """From setup's first page to the link of the driver's form on the Advanced page, at rest."""
    board.click_text("Advanced", TABS)
    board.wait_for_text("Trusted Computing", ROWS)
    board.press("end")
    time.sleep(REST_SECONDS)
    board.click_text("Benchmark", ROWS)
    board.wait_for_text("Advanced\\Benchmark", ROWS)


def drawing():
    """Each boot enters setup and opens the form of many rows once, its first opening since power-on; the idle page,
    the repaint and the focus are measured in the last boot."""
    with new_board() as board:
        board.add_test_driver("frame_probe", formset(board, ROWS_A_FORM))
        entries, openings = [], []
        for boot in range(BOOTS):
            board.power_off()
            entries.append(open_setup(board))
            if boot == BOOTS - 1:
                start = len(board.serial())
                time.sleep(5)
                idle = [pixels for _, pixels in frames_in(board.serial()[start:])]
                repaint = median(first_frame_after(board, "f1") and first_frame_after(board, "esc") for _ in range(5))
            point_at_benchmark_form(board)
            openings.append(first_frame_after(board, "enter"))
            board.wait_for_text("Setting 1", ROWS)
        yield "setup key to the first complete frame", f"{median(entries):.0f} ms", "300 ms", median(entries) <= 300
        yield ("idle page, 5 s", f"{len(idle)} frames of at most {max(idle, default=0)} pixels",
               "the clock and the sensors", max(idle, default=0) < SCREEN_PIXELS // 10)
        move = median(first_frame_after(board, key) for key in ["down"] * 5 + ["up"] * 5)
        yield ("moving the focus", f"{move:.1f} ms; a full repaint {repaint:.1f} ms", "3.9 ms, a quarter of a repaint",
               move <= min(3.9, repaint / 4))
        opening = median(openings)
        yield f"opening a page of {ROWS_A_FORM} rows", f"{opening:.0f} ms", "50 ms", opening <= 50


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
        yield breakdown_row(f"{subject}: {name}", median(sample[number] for sample in samples))


def setup_breakdown():
    with new_board() as board:
        entries = enter_setup_each_boot(board, BREAKDOWN_ENTRIES,
                                        lambda milliseconds: stage_milliseconds(board, ENTRY_STAGES, milliseconds))
        yield from breakdown_rows("setup entry", ENTRY_STAGES, entries)

        point_at_benchmark_form(board)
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
        board.wait_for_serial(r"\*RomSize = [1-9]", timeout=600)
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
        yield "peak pool in setup", f"{peak / MIB:.1f} MiB", "13.2 MiB", peak <= 13.2 * MIB
        yield "pool growth over 200 page switches", f"{after - before} bytes", "none", after <= before


def sizes():
    for name, size, limit in [("setup.efi", (FIRMWARE_DIR / "setup.efi").stat().st_size, 3.01),
                              ("the whole volume", len(built_volume()), 5.39)]:
        yield name, f"{size / MIB:.2f} MiB", f"{limit} MiB", size <= limit * MIB


def main(names):
    """Exits with 1 when a target was missed."""
    missed = False
    print("| work | measured | target | |\n|---|---|---|---|")
    for benchmark in (power_on, drawing, setup_breakdown, scaling, downloading, memory, sizes):
        if not names or benchmark.__name__ in names:
            for work, measured, target, is_met in benchmark():
                verdict = "" if is_met is None else "met" if is_met else "MISSED"
                missed |= is_met is False
                print(f"| {work} | {measured} | {target} | {verdict} |", flush=True)
    return 1 if missed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
