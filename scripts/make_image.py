"""Turns an ELF file linked with cmake/image.ld into a PE32+ UEFI image, refusing what firmware cannot run."""

import argparse
import re
import struct
import subprocess
import tempfile
from pathlib import Path

from firmware import elf, pe, tool

SUBSYSTEMS = {"driver": pe.SUBSYSTEM_BOOT_SERVICE_DRIVER, "application": pe.SUBSYSTEM_APPLICATION}
# Each PE section, and the ELF sections that it is made of.
LAYOUT = [(".text", pe.CODE, [".text", ".plt"]), (".rdata", pe.READ_ONLY_DATA, [".rdata"]),
          (".data", pe.WRITABLE_DATA, [".data", ".bss"])]


def check_sections(program):
    placed = [name for _, _, names in LAYOUT for name in names]
    for section in program.sections:
        if section.flags & elf.SHF_TLS:
            raise ValueError("firmware has no thread-local storage")
        if section.flags & elf.SHF_WRITE and section.flags & elf.SHF_EXECINSTR:
            raise ValueError(f"section {section.name} is both writable and executable")
        if section.kind in (elf.SHT_PROGBITS, elf.SHT_NOBITS, elf.SHT_INIT_ARRAY) and section.name not in placed:
            raise ValueError(f"section {section.name} has no place in the image")


def check_instructions(path):
    listing = subprocess.run(["llvm-objdump-19", "-d", "--no-show-raw-insn", "--no-leading-addr", path], check=True,
                             capture_output=True).stdout
    for forbidden in (b"\tsyscall", b"%fs:"):
        position = listing.find(forbidden)
        if position >= 0:
            function = re.findall(rb"^<(.*)>:$", listing[:position], re.MULTILINE)[-1]
            raise ValueError(f"{function.decode()} uses {forbidden.decode().strip()}, which needs an operating system")


def load(program, allow_undefined):
    """Returns the memory image as it is at address 0, and the addresses of its pointers."""
    memory = bytearray(max(section.address + section.size for section in program.sections))
    for section in program.sections:
        memory[section.address:section.address + len(section.data)] = section.data
    fixups = []
    for address, kind, addend in program.relocations():
        if kind == elf.R_X86_64_RELATIVE:
            struct.pack_into("<q", memory, address, addend)
            fixups.append(address)
        elif not allow_undefined:
            raise ValueError(f"the relocation at {address:#x} has type {kind}, which needs a dynamic linker")
    return memory, fixups


def convert(program, subsystem, package_list, allow_undefined):
    check_sections(program)
    memory, fixups = load(program, allow_undefined)
    sections = []
    for name, flags, names in LAYOUT:
        if parts := [section for section in program.sections if section.name in names]:
            start, end = parts[0].address, parts[-1].address + parts[-1].size
            # The loader zero-fills what the file leaves out.
            sections.append(pe.Section(name, flags, start, end - start, bytes(memory[start:end]).rstrip(b"\0")))
    if package_list:
        sections.append(pe.hii_resource_section(sections[-1].end, package_list))
    sections.append(pe.relocation_section(sections[-1].end, fixups))
    return pe.image(sections, program.entry, subsystem)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("kind", choices=SUBSYSTEMS)
    parser.add_argument("input", type=Path)
    parser.add_argument("output", type=Path)
    parser.add_argument("--hii", type=Path, help='a package list to carry as the "HII" resource')
    parser.add_argument("--allow-undefined", action="store_true", help="leave pointers to undefined symbols null")
    parser.add_argument("--sign", nargs=2, type=Path, metavar=("KEY", "CERTIFICATE"),
                        help="an Authenticode signature by this key, for firmware that verifies what it loads")
    parser.add_argument("--passphrase", default="", help="of the signing key, when it is encrypted")
    args = parser.parse_args()
    try:
        image = convert(elf.Elf(args.input.read_bytes()), SUBSYSTEMS[args.kind], args.hii and args.hii.read_bytes(),
                        args.allow_undefined)
        check_instructions(args.input)
    except ValueError as error:
        raise tool.InputError(args.input, None, error) from None
    if args.sign:
        image = sign(image, *args.sign, args.passphrase)
    tool.write_if_changed(args.output, image)


def sign(image, key, certificate, passphrase):
    with tempfile.TemporaryDirectory() as folder:
        plain_key, unsigned, signed = (Path(folder) / name for name in ("key.pem", "unsigned.efi", "signed.efi"))
        # The signing tool would ask a terminal for the passphrase.
        for command, stdin in ((["openssl", "pkey", "-in", key, "-passin", "stdin", "-out", plain_key], passphrase),
                               (["sbsign", "--key", plain_key, "--cert", certificate, "--output", signed, unsigned],
                                "")):
            unsigned.write_bytes(image)
            result = subprocess.run(command, input=stdin, capture_output=True, text=True)
            if result.returncode != 0:
                raise tool.InputError(key, None, f"cannot sign: {result.stderr.strip()}")
        return signed.read_bytes()


if __name__ == "__main__":
    tool.run(main)
