"""The emulated PC: its parts, its power switch, and what a person in front of it can do and see."""

import contextlib
import json
import os
import re
import subprocess
import tempfile
import time
import uuid
from pathlib import Path

from firmware import volume

from . import FIRMWARE_DIR, lettering, nvram
from .disk import FatDisk
from .keyboard import key_codes
from .nvram import Nvram
from .qmp import Qmp
from .screen import Screen

STOCK_FIRMWARE = "/usr/share/OVMF/OVMF_CODE_4M.fd"
# Its secure-boot build, which needs SMM, for the variables of nvram.SECURE_BOOT_TEMPLATE.
SECURE_BOOT_FIRMWARE = "/usr/share/OVMF/OVMF_CODE_4M.snakeoil.fd"
FLASH_SIZE = 32 << 20
FLASH_PCI_SLOT = "0x1d"  # FlashChip::kPciDevice
DESIGN_RESOLUTION = (1024, 768)
BOOT_FLOW_LINE = "board: running the boot flow"
# Generous, because a loaded host slows the board down. A wait that succeeds does not take this long.
TIMEOUT = 60
# A wait counts the emulator's own processor time as well: on a host with more work than cores the emulator gets a
# share of one, and the board's minute takes several. It never waits longer than this many times its timeout.
_STARVED_FACTOR = 3

_TABLET_RANGE = 0x7FFF
# The pointer is polled, so a button has to stay in each state for a while to be seen.
_BUTTON_SECONDS = 0.12
# How long an emulator that was asked to quit may take before it is killed.
_STOP_SECONDS = 20


class Machine:
    """A board whose NVRAM, flash chip and disks are files in `folder`. Fit its hardware first, then power it on."""

    def __init__(self, folder, secure_boot=False):
        """With `secure_boot`, the stock firmware verifies every image it loads against the test keys it enrols."""
        self.folder = Path(folder).resolve()
        self.folder.mkdir(parents=True, exist_ok=True)
        self.secure_boot = secure_boot
        self.nvram = Nvram(self.folder / "nvram.fd", nvram.SECURE_BOOT_TEMPLATE if secure_boot else nvram.TEMPLATE)
        self.flash = self.folder / "flash.img"
        if not self.flash.exists():
            self.write_flash(b"")
        self.resolution = DESIGN_RESOLUTION
        self.has_pointer = True
        self.has_launcher = True
        self.qemu_arguments = []
        self.run_under = []  # A command that starts the emulator, such as one that enters a network namespace.
        self.letterings = []
        self._disks = 0
        self._test_files = []
        self._process = None
        self._qmp = None
        self._serial_seen = 0

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.power_off()

    # Hardware

    def write_flash(self, image):
        with self.flash.open("wb") as chip:
            chip.write(image)
            chip.truncate(FLASH_SIZE)

    def add_usb_stick(self, files=None, **disk_options):
        return self.add_disk("usb-storage,removable=on", files, **disk_options)

    def add_sata_disk(self, files=None, port=0, model="SATA SSD", **disk_options):
        return self.add_disk(f"ide-hd,bus=ide.{port},model={model}", files, **disk_options)

    def add_nvme_disk(self, files=None, **disk_options):
        return self.add_disk(f"nvme,serial=NVME{self._disks}", files, **disk_options)

    def add_disk(self, device, files=None, **disk_options):
        """Returns the FatDisk behind a new QEMU device; `files` maps paths on it to their bytes."""
        name = f"disk{self._disks}"
        self._disks += 1
        disk = FatDisk(self.folder / f"{name}.img", **disk_options)
        for path, data in (files or {}).items():
            disk.write(path, data)
        self.qemu_arguments += ["-drive", f"if=none,id={name},format=raw,file={disk.path.name}",
                                "-device", f"{device},drive={name}"]
        return disk

    def add_network(self, netdev="user,restrict=on"):
        name = f"net{len(self.qemu_arguments)}"
        self.qemu_arguments += ["-netdev", f"{netdev},id={name}", "-device", f"virtio-net-pci,netdev={name},romfile="]
        return name

    def add_test_driver(self, name, *sections):
        """Adds tests/vm/drivers/<name>.cpp to the volume. It runs after the board's modules and before setup.efi."""
        image = volume.section(volume.SECTION_PE32, built_test_image(name))
        body = volume.join_sections([volume.depex_section([]), image, *sections])
        self.add_firmware_file(volume.file(str(uuid.uuid5(uuid.NAMESPACE_OID, name)), volume.FILE_DRIVER, body))

    def add_firmware_file(self, file):
        """Flashes the built volume with one more file, which replaces any of the same name."""
        self._test_files.append(file)
        files = volume.files_of(built_volume()) + self._test_files
        self.write_flash(volume.volume({item[:16]: item for item in files}.values()))

    # Power

    def command(self):
        """QEMU's command line without a display. It is to be run in `folder`."""
        width, height = self.resolution
        firmware = [
            "-M", "q35,smm=on", "-global", "driver=cfi.pflash01,property=secure,value=on",
            "-drive", f"if=pflash,format=raw,readonly=on,file={SECURE_BOOT_FIRMWARE}",
        ] if self.secure_boot else [
            "-M", "q35", "-drive", f"if=pflash,format=raw,readonly=on,file={STOCK_FIRMWARE}",
        ]
        return [
            "qemu-system-x86_64", "-nodefaults", "-m", "512", "-rtc", "base=localtime", *firmware,
            "-drive", f"if=pflash,format=raw,file={self.nvram.path.name}",
            "-drive", f"if=none,id=flash,format=raw,cache=unsafe,file={self.flash.name}",
            "-device", f"virtio-blk-pci,drive=flash,addr={FLASH_PCI_SLOT}",
            "-device", f"VGA,xres={width},yres={height}",
            "-device", "qemu-xhci", *(["-device", "usb-tablet"] if self.has_pointer else []),
            "-serial", "file:serial.log", "-qmp", "unix:qmp.sock,server=on,wait=off", "-pidfile", "qemu.pid",
            *(["-kernel", str(FIRMWARE_DIR / "board.efi")] if self.has_launcher else []), *self.qemu_arguments,
        ]

    def power_on(self, lifetime=900):
        """QEMU ends by itself after `lifetime` seconds, should nobody be left to switch it off."""
        self.learn_letterings()
        self._start(lifetime)

    def _start(self, lifetime):
        (self.folder / "serial.log").write_bytes(b"")
        (self.folder / "qemu.pid").unlink(missing_ok=True)
        self._serial_seen = 0
        with (self.folder / "qemu.log").open("w") as log:
            self._process = subprocess.Popen(
                [*self.run_under, "timeout", str(lifetime), *self.command(), "-display", "none"],
                cwd=self.folder, stdin=subprocess.DEVNULL, stdout=log, stderr=log)
        self.wait_until(self.connect, "the emulator to start")

    def connect(self):
        """Takes control of the emulator that runs in `folder`; False when there is none."""
        with contextlib.suppress(FileNotFoundError, ConnectionError):
            self._qmp = Qmp(self.folder / "qmp.sock")
        return self.is_on

    @property
    def is_on(self):
        return self._qmp is not None and not (self._process and self._process.poll() is not None)

    def power_off(self):
        if self._qmp:
            with contextlib.suppress(OSError):
                self._qmp.execute("quit")
            self._qmp.close()
        if self._process:
            self._process.terminate()
            try:
                self._process.wait(timeout=_STOP_SECONDS)
            except subprocess.TimeoutExpired:
                self._process.kill()
                self._process.wait()
        self._qmp = self._process = None

    def reset(self):
        self._qmp.execute("system_reset")

    def pause(self):
        self._qmp.execute("stop")

    def resume(self):
        self._qmp.execute("cont")

    def resets(self):
        """How often the board has been reset since it was powered on."""
        self._qmp.execute("query-status")
        return self._qmp.events.count("RESET")

    def monitor(self, command_line):
        return self._qmp.monitor(command_line)

    # Keyboard and pointer

    def press(self, *keys):
        """Presses and releases each key (see keyboard.py), and waits until the firmware has taken it."""
        for key in keys:
            codes = key_codes(key)
            strokes = [(code, True) for code in codes] + [(code, False) for code in reversed(codes)]
            self._send(*[("key", {"down": down, "key": {"type": "qcode", "data": code}}) for code, down in strokes])
            self.wait_until(self._keyboard_is_drained, f"the firmware to read the key {key}", interval=0.01)

    def type(self, text):
        self.press(*text)

    def _keyboard_is_drained(self):
        output_buffer_full = 0x01
        return not int(self.monitor("i /b 0x64").split("=")[1], 16) & output_buffer_full

    def move(self, x, y):
        """Points at a pixel of the screen."""
        size = self.screen().image.size
        self._send(*[("abs", {"axis": axis, "value": int((position + 0.5) * _TABLET_RANGE / extent)})
                     for axis, position, extent in zip("xy", (x, y), size)])
        time.sleep(_BUTTON_SECONDS)

    def button(self, down, button="left"):
        self._send(("btn", {"button": button, "down": down}))
        time.sleep(_BUTTON_SECONDS)

    def click(self, x, y, button="left", count=1):
        """`button` may also be "right", "wheel-up" or "wheel-down"."""
        self.move(x, y)
        for _ in range(count):
            self.button(True, button)
            self.button(False, button)

    def drag(self, start, end):
        self.move(*start)
        self.button(True)
        self.move(*end)
        self.button(False)

    def click_text(self, text, area=None, timeout=TIMEOUT, at_rest=False, **click_options):
        """Clicks the text's lower right corner, from where the pointer does not hide it. Where pages slide or lists
        scroll, `at_rest` first waits until the text stays where it is."""
        if at_rest:
            def resting():
                box = self.screen().find(text, area)
                time.sleep(0.2)
                return box and box == self.screen().find(text, area) and box

            box = self.wait_until(resting, f'"{text}" at rest on the screen', timeout=timeout)
        else:
            box = self.wait_for_text(text, area, timeout=timeout)
        self.click(max(box.right - 6, box.left), box.bottom - 1, **click_options)

    def _send(self, *events):
        self._qmp.execute("input-send-event", events=[{"type": kind, "data": data} for kind, data in events])

    # Screen and serial port

    def learn_letterings(self):
        """Prepares for finding text in the console's font and in the board's fonts, at the sizes in use."""
        if not self.letterings:
            sizes = lettering.font_sizes()
            # Setup scales its texts where it runs in another mode than its own, which most displays have.
            scales = {1, self.resolution[1] / DESIGN_RESOLUTION[1]}
            self.letterings += [lettering.OutlineLettering(font, int(size * scale)) for scale in sorted(scales)
                                for font in lettering.fonts_in(built_volume()) for size in sizes]
            self.letterings.append(lettering.ConsoleLettering(self._console_glyphs()))

    @staticmethod
    def _console_glyphs():
        """The stock firmware's own font, which a test driver reads off the screen once."""
        cache = FIRMWARE_DIR / "console_font.json"
        if not cache.exists():
            with tempfile.TemporaryDirectory(dir=FIRMWARE_DIR) as folder, Machine(folder) as machine:
                machine.add_test_driver("console_font")
                machine._start(TIMEOUT)
                machine.wait_for_serial("glyphs done")
                glyphs = {chr(int(code)): bits for code, bits in re.findall(r"glyph (\d+) ([01]+)", machine.serial())}
                (machine.folder / cache.name).write_text(json.dumps(glyphs))
                (machine.folder / cache.name).replace(cache)
        return json.loads(cache.read_text())

    def screen(self):
        self._qmp.execute("screendump", filename="screen.ppm")
        return Screen(self.folder / "screen.ppm", self.letterings)

    def _serial_log(self):
        log = self.folder / "serial.log"
        return log.read_text(errors="replace") if log.exists() else ""

    def serial(self):
        """What the board wrote to its serial port, without the time stamps of its lines."""
        return _TIME_STAMP.sub("", self._serial_log())

    def board_times(self, pattern):
        """The board's own time, in seconds since its serial log started, of each line that matches `pattern`.

        Times such as a timer's run from these, not from when the host got round to seeing the effect. The log
        starts again at each reset."""
        return [float(seconds) for seconds, line in _TIMED_LINE.findall(self._serial_log()) if re.search(pattern, line)]

    def wait_until(self, condition, what, timeout=TIMEOUT, interval=0.1):
        """Returns the first true result of `condition()`."""
        started, ran_before = time.monotonic(), self._emulator_seconds()
        while not (result := condition()):
            if self._process and self._process.poll() is not None:
                raise RuntimeError(f"the emulator ended while waiting for {what}:\n"
                                   + (self.folder / "qemu.log").read_text())
            if crash := re.search(r"^(abort: |!!!! X64 Exception).*", self.serial(), re.MULTILINE):
                raise RuntimeError(f"the firmware crashed while waiting for {what}: {crash[0]}")
            waited = time.monotonic() - started
            ran = self._emulator_seconds()
            starved = ran is not None and ran_before is not None and ran - ran_before < timeout
            if waited > timeout and not (starved and waited < _STARVED_FACTOR * timeout):
                raise TimeoutError(f"gave up waiting for {what}")
            time.sleep(interval)
        return result

    def _emulator_seconds(self):
        """The processor time that the running emulator has had, or None while there is none."""
        with contextlib.suppress(OSError, ValueError):
            pid = int((self.folder / "qemu.pid").read_text())
            fields = Path(f"/proc/{pid}/stat").read_text().rpartition(")")[2].split()
            # utime and stime, the 14th and 15th fields, counted after the command's name.
            return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")
        return None

    def wait_for_serial(self, pattern, **wait_options):
        """Returns the match of a regular expression in what was written after the previous call's match."""
        match = self.wait_until(lambda: re.compile(pattern).search(self.serial(), self._serial_seen),
                                f'"{pattern}" on the serial port', **wait_options)
        self._serial_seen = match.end()
        return match

    def wait_for_boot_flow(self):
        """Waits for the next start of the power-on sequence: from here on, hot keys count."""
        self.wait_for_serial(BOOT_FLOW_LINE)

    def wait_for_text(self, text, area=None, **wait_options):
        """Returns the Box in which the screen shows `text`."""
        return self.wait_until(lambda: self.screen().find(text, area), f'"{text}" on the screen', **wait_options)

    def wait_for_text_gone(self, text, area=None, **wait_options):
        self.wait_until(lambda: not self.screen().find(text, area), f'"{text}" to leave the screen', **wait_options)


_TIME_STAMP = re.compile(r"^\[ *(\d+\.\d{6})\] ", re.MULTILINE)
_TIMED_LINE = re.compile(r"^\[ *(\d+\.\d{6})\] (.*)$", re.MULTILINE)


def built_volume():
    return (FIRMWARE_DIR / "generated/board.fv").read_bytes()


def built_test_image(name):
    """The PE image of tests/vm/drivers/<name>.cpp; an application when the name ends in _app."""
    return (FIRMWARE_DIR / "test_drivers" / f"{name}.efi").read_bytes()
