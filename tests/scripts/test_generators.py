"""Bad input stops the build and says where."""

import struct
import subprocess

import lz4.block
import pytest

import check_layers
import make_console_font
import make_fonts
import make_image
import make_strings
import pack_volume
from firmware import catalogue, elf, hii, repertoire
from firmware.tool import InputError

HEADER = 'msgid ""\nmsgstr "Content-Type: text/plain; charset=UTF-8\\n"\n\n'


def entry(name, text, translation="", string_id=None):
    comment = f"#. id: {string_id}\n" if string_id else ""
    return f'{comment}msgctxt "{name}"\nmsgid "{text}"\nmsgstr "{translation}"\n\n'


def write_catalogue(folder, language, *entries):
    path = folder / f"{language}.po"
    path.write_text(HEADER + "".join(entries))
    return path


def test_strings_keep_fixed_ids_and_fall_back_to_english(tmp_path):
    english = write_catalogue(tmp_path, "en-US", entry("Free", "Yes"), entry("Fixed", "%d MB", string_id="0x10"))
    write_catalogue(tmp_path, "fr-FR", entry("Fixed", "%d MB", "%d Mo"), entry("Free", "Outdated", "Non"))
    strings = make_strings.number_entries(english)
    header = make_strings.header(strings, make_strings.name_ids(strings))
    assert "kStrFixed = 0x0010;\nconstexpr uint16_t kStrFree = 0x0011;" in header
    french = catalogue.string_packages(strings, tmp_path)[1]
    assert french == hii.string_package("fr-FR", {1: "Français", 0x10: "%d Mo", 0x11: "Yes"})
    assert b"\x21" + struct.pack("<H", 0x10 - 2) + b"\x14%\0d\0" in french


def test_a_formatted_string_is_stored_filled_in_in_every_language(tmp_path):
    english = write_catalogue(tmp_path, "en-US", entry("Line", "Version %x.%02x (C) %04x"), entry("Size", "%s MB"))
    write_catalogue(tmp_path, "fr-FR", entry("Line", "Version %x.%02x (C) %04x", "Révision %x.%02x (C) %04x"))
    strings = make_strings.number_entries(english)
    numbers = make_strings.parse_numbers(["Major=0x2", "Minor=0x7", "Year=0x2019"])
    formats = make_strings.formatting(strings, ["Line=Major,Minor,Year"], numbers)
    english_package, french_package = catalogue.string_packages(strings, tmp_path, numbers=formats)[:2]
    assert english_package == hii.string_package("en-US", {1: "English", 2: "Version 2.07 (C) 2019", 3: "%s MB"})
    assert french_package == hii.string_package("fr-FR", {1: "Français", 2: "Révision 2.07 (C) 2019", 3: "%s MB"})
    assert "constexpr uint16_t kMinor = 0x7;\n" in make_strings.header(strings, [], numbers)

    for setting, message in [("Size=Major", "Size: .* does not take 1 numbers"),
                             ("Line=Major,Minor", "Line: .* does not take 2 numbers")]:
        with pytest.raises(InputError, match=message):
            catalogue.string_packages(strings, tmp_path, numbers=make_strings.formatting(strings, [setting], numbers))
    for settings, message in [(["Line=Major,Day"], "names no string"), (["Other=Major"], "names no string")]:
        with pytest.raises(InputError, match=message):
            make_strings.formatting(strings, settings, numbers)
    for setting in ["Major=two", "Major=0x10000", "major=1"]:
        with pytest.raises(InputError, match="is not NAME=NUMBER"):
            make_strings.parse_numbers([setting])


# The same texts as the firmware's own formatting test: hexadecimal digits are capitals, and %X pads with zeros.
@pytest.mark.parametrize("text, numbers, filled", [
    ("%x.%02x.%04x %4X", [2, 0x17, 0xAB, 0xC], "2.17.00AB 000C"),
    ("[%5d][%-5d][%05d][%+d]", [42, 42, 42, 42], "[   42][42   ][00042][+42]"),
    ("%-4X|%.3u|%lx|100%%", [0xB, 7, 0xBEEF], "B   |007|BEEF|100%"),
])
def test_numbers_are_filled_in_as_the_firmware_fills_them(text, numbers, filled):
    assert catalogue.format_numbers(text, numbers) == filled
    # A conversion that is not written out here would take a number in the firmware.
    with pytest.raises(ValueError, match="does not take"):
        catalogue.format_numbers(text + " % d", numbers)


@pytest.mark.parametrize("english, french, message", [
    ([entry("A", "a"), entry("A", "b")], [], r"en-US.po:8: error: the name A is already taken"),
    ([entry("A", "a", string_id=5), entry("B", "b", string_id="0x5")], [], r"en-US.po:9: error: id 0x5 already"),
    ([entry("A", "a", string_id="0xFFFF")], [], r"en-US.po:4: error: .* is not a string id"),
    ([entry("two words", "a")], [], r"en-US.po:4: error: .*CamelCase"),
    (["nonsense\n"], [], r"en-US.po:4: error: Syntax error"),
    ([entry("A", "%s of %d")], [entry("A", "%s of %d", "%d de %s")], r"fr-FR.po:4: error: .*format conversions"),
])
def test_a_bad_catalogue_is_reported_with_file_and_line(tmp_path, english, french, message):
    write_catalogue(tmp_path, "fr-FR", *french)
    with pytest.raises(InputError, match=message):
        catalogue.string_packages(make_strings.number_entries(write_catalogue(tmp_path, "en-US", *english)), tmp_path)


def test_a_character_that_a_font_lacks_is_reported_with_file_and_line(tmp_path):
    write_catalogue(tmp_path, "ja-JP", entry("A", "a", "あ"), entry("B", "b", "\uf8f0"))
    uses = repertoire.find_uses([tmp_path])
    with pytest.raises(InputError, match=r"ja-JP.po:8: error: the setup's font has no U\+F8F0"):
        make_fonts.collect_glyphs(make_fonts.BOARD_FONTS[0], uses)
    with pytest.raises(InputError, match=r"ja-JP.po:8: error: the console font has no U\+F8F0"):
        make_console_font.collect_glyphs(make_console_font.read_bitmaps(make_console_font.UNIFONT), uses)


@pytest.mark.parametrize("code, message", [
    ("syscall", "ImageEntry uses syscall"),
    ("mov %fs:0, %rax", "ImageEntry uses %fs:"),
    ('.section .patched, "awx"\nret', "both writable and executable"),
    ('.section .tbss, "awT", @nobits\n.zero 8', "thread-local"),
])
def test_code_that_firmware_cannot_run_is_refused(tmp_path, code, message):
    (tmp_path / "image.s").write_text(f".globl ImageEntry\nImageEntry:\nnop\n{code}\n")
    subprocess.run(["clang-19", "-fuse-ld=lld", "-nostdlib", "-static-pie", f"-T{check_layers.ROOT}/cmake/image.ld",
                    "image.s", "-o", "image.elf"], cwd=tmp_path, check=True)
    with pytest.raises(ValueError, match=message):
        make_image.check_sections(elf.Elf((tmp_path / "image.elf").read_bytes()))
        make_image.check_instructions(tmp_path / "image.elf")


def test_an_include_of_a_higher_layer_is_reported(tmp_path):
    (tmp_path / "CMakeLists.txt").write_text("set(LAYERS low high)")
    for layer, includes in {"low": ["low", "high", "board"], "high": ["low"]}.items():
        (tmp_path / "src" / layer).mkdir(parents=True)
        (tmp_path / "src" / layer / "a.h").write_text("".join(f'#include "{name}/a.h"\n' for name in includes))
    assert list(check_layers.violations(tmp_path)) == [
        "src/low/a.h:2: error: low/ may not include high/", "src/low/a.h:3: error: low/ may not include board/"]


def test_each_language_is_named_by_the_one_list(tmp_path):
    english = write_catalogue(tmp_path, "en-US", entry(catalogue.OWN_NAME, "English", string_id="0x20"))
    packages = catalogue.string_packages(make_strings.number_entries(english), tmp_path)
    for package, (language, name) in zip(packages, catalogue.LANGUAGES.items(), strict=True):
        assert package == hii.string_package(language, {1: name, 0x20: name})
    assert f'kLanguageCodes[] = "{";".join(catalogue.LANGUAGES)}";' in catalogue.header()

    # Each name also lies, the same in every package, under an id of its own after all the others.
    strings = make_strings.number_entries(english)
    names = make_strings.name_ids(strings)
    assert names == list(range(0x21, 0x21 + len(catalogue.LANGUAGES)))
    every = dict(zip(names, catalogue.LANGUAGES.values()))
    packages = catalogue.string_packages(strings, tmp_path, names)
    for package, (language, name) in zip(packages, catalogue.LANGUAGES.items(), strict=True):
        assert package == hii.string_package(language, {1: name, 0x20: name} | every)
    header = make_strings.header(strings, names)
    assert f"std::array<uint16_t, {len(names)}> kStrLanguageNames = {{0x0021, 0x0022, " in header
    assert 'kLanguageNames = {u"English", u"Fran\\u00E7ais", ' in header
    write_catalogue(tmp_path, "de-DE", entry(catalogue.OWN_NAME, "English", "Deutsch"))
    with pytest.raises(InputError, match=r"de-DE.po: error: OwnLanguageName comes from languages.txt"):
        catalogue.string_packages(make_strings.number_entries(english), tmp_path)


@pytest.mark.parametrize("text, message", [
    ("en-US English\nfr-FR\n", r"list.txt:2: error: a line holds a language tag"),
    ("en-US English\nen-US English\n", r"list.txt:2: error: en-US is listed twice"),
    ("fr-FR Français\n", r"list.txt: error: the list starts with en-US"),
])
def test_a_bad_language_list_is_reported_with_its_line(tmp_path, text, message):
    (tmp_path / "list.txt").write_text(text)
    with pytest.raises(InputError, match=message):
        catalogue.read_languages(tmp_path / "list.txt")


def test_a_tag_that_platform_lang_cannot_hold_stops_the_build():
    longest = max(map(len, catalogue.LANGUAGES))
    catalogue.check_tags_fit(longest + 1, "PlatformLang")
    with pytest.raises(InputError, match=r"languages.txt:\d+: error: .* does not fit PlatformLang, which holds"):
        catalogue.check_tags_fit(longest, "PlatformLang")


def test_a_packed_volume_unpacks_to_itself_without_short_matches():
    # Short repeats, which would cost more to unpack than they save, and long ones.
    volume = bytes(range(256)) * 40 + b"abcdefg" * 300 + bytes(5000) + bytes(range(7, 250)) * 3 + b"xyzxyz" + b"end"
    packed = pack_volume.pack(volume)
    assert struct.unpack_from("<Q", packed)[0] == len(volume)
    block = packed[8:]
    assert len(block) < len(volume) // 4
    assert lz4.block.decompress(block, uncompressed_size=len(volume)) == volume
    found = pack_volume.sequences(block)
    assert found and all(length >= pack_volume.MIN_MATCH for _, _, length in found[:-1])
    assert found[-1][2] == 0
