import contextlib
import re
import shutil
import signal

import pytest

from emulator import FIRMWARE_DIR
from emulator.machine import Machine

FAILURES_DIR = FIRMWARE_DIR.parent / "failures"
# Five times the slowest test on a loaded host. Every wait of the harness is bounded, so a test that runs this long is
# stuck in the host (a process that does not end, a call that does not return), not in the firmware.
STUCK_SECONDS = 300


class StuckTest(Exception):
    pass


@contextlib.contextmanager
def watchdog():
    def give_up(*_):
        raise StuckTest(f"still running after {STUCK_SECONDS} s")

    previous = signal.signal(signal.SIGALRM, give_up)
    signal.alarm(STUCK_SECONDS)
    try:
        yield
    finally:
        signal.alarm(0)
        signal.signal(signal.SIGALRM, previous)


@pytest.hookimpl(hookwrapper=True)
def pytest_runtest_setup(item):
    with watchdog():
        yield


@pytest.hookimpl(hookwrapper=True)
def pytest_runtest_call(item):
    with watchdog():
        yield


@pytest.hookimpl(hookwrapper=True)
def pytest_runtest_teardown(item):
    with watchdog():
        yield


@pytest.fixture
def board(tmp_path):
    """A new board with empty NVRAM, still switched off."""
    with Machine(tmp_path / "board") as machine:
        yield machine
    shutil.rmtree(machine.folder)


@pytest.hookimpl(hookwrapper=True)
def pytest_runtest_makereport(item):
    """A failing test leaves its screen and its serial log behind."""
    report = (yield).get_result()
    machine = item.funcargs.get("board")
    if report.failed and machine and (machine.folder / "serial.log").exists():
        folder = FAILURES_DIR / re.sub(r"\W+", "_", item.name)
        folder.mkdir(parents=True, exist_ok=True)
        shutil.copy(machine.folder / "serial.log", folder)
        if machine.is_on:
            machine.screen().save(folder / "screen.png")
        report.sections.append(("screen and serial log", str(folder)))
