"""What the forms compiler refuses, and what it promises not to change. The host tests read its output."""

from pathlib import Path

import pytest

from firmware.tool import InputError
from forms import owned, source
from forms.formset import FormSet

HEAD = """formset 7E57F0A5-0000-4000-8000-000000000001 "Test"
variable Data 7E57F0A5-0000-4000-8000-000000000002 size=4
form 1 First "First"
    checkbox "One" Data[0] name=One
        help "Help"
"""
HELP = '\n        help "Help"'


def compile_text(folder, text):
    (folder / "test.forms").write_text(text)
    return FormSet(source.read(folder / "test.forms"))


@pytest.mark.parametrize("line, message", [
    ('checkbox "Two" Data[0]' + HELP, r"Data\[0\] belongs to test.forms:4"),
    ('numeric "Two" Data[3] width=2 max=9' + HELP, "lie outside Data"),
    ('numeric "Two" Data[1] max=9 default=10' + HELP, "cannot take 10"),
    ('numeric "Two" Data[1] max=256' + HELP, "does not fit"),
    ('checkbox "Two" Data[1] defualt=on' + HELP, "does not take defualt"),
    ('checkbox "Two" Data[1]', "needs a help line"),
    ('oneof "Two" Data[1]' + HELP, "no options"),
    ("suppress Two == 1", "no question is named Two"),
    ("suppress One ** 2", "no operator"),
    ("goto Nowhere" + HELP, "no form is named Nowhere"),
    ('text "Open', "not closed"),
])
def test_a_mistake_is_reported_at_its_line(tmp_path, line, message):
    with pytest.raises(InputError, match=rf"test.forms:6: .*{message}"):
        compile_text(tmp_path, f"{HEAD}    {line}\n")


def test_a_question_keeps_its_id_when_another_is_inserted(tmp_path):
    before = compile_text(tmp_path, HEAD).question_names["One"]
    inserted = HEAD.replace("    checkbox", f'    checkbox "Zero" Data[1]{HELP}\n    checkbox')
    assert compile_text(tmp_path, inserted).question_names["One"] == before


def test_a_language_holds_only_what_is_translated(tmp_path):
    (tmp_path / "fr-FR.po").write_text('msgid "One"\nmsgstr "Un"\n\nmsgid "N/A"\nmsgstr "Aucun"\n')
    formset = compile_text(tmp_path, HEAD + '    text "Speed" "N/A"@Speed\n')
    french = list(formset.strings.packages(tmp_path))[1]
    assert ["Un"] == [text for text in ("Un", "One", "Speed", "Aucun") if text.encode("utf-16-le") in french]


def test_a_run_time_text_known_when_building_is_english_only(tmp_path):
    (tmp_path / "fr-FR.po").write_text('msgid "N/A"\nmsgstr "Aucun"\n')
    formset = compile_text(tmp_path, HEAD + '    text "Model" "N/A"@Model\n    text "Speed" "N/A"@Speed\n')
    formset.strings.set_run_time_text("Model", "Board 7")
    english, french = list(formset.strings.packages(tmp_path))[:2]
    assert "Board 7".encode("utf-16-le") in english and "N/A".encode("utf-16-le") in english
    assert "Board 7".encode("utf-16-le") not in french


OWNED = """struct SETUP_BYTES;
inline constexpr SETUP_BYTES kCodeAlone{u"Data", 2, 1};
inline constexpr SETUP_BYTES kShared{u"Data", 0, 1};  // held by: One
"""


def compile_owned(folder, text, header=OWNED):
    (folder / "owned.h").write_text(header)
    (folder / "test.forms").write_text(text)
    return FormSet(source.read(folder / "test.forms"), owned.read(folder / "owned.h"))


@pytest.mark.parametrize("line, message", [
    ('checkbox "Two" Data[2]' + HELP, r"test.forms:6: .*Data\[2\] is owned by code: owned.h:2 \(kCodeAlone\)"),
    ("field Hidden Data[2]", r"test.forms:6: .*Data\[2\] is owned by code"),
    ('numeric "Two" Data[1] width=2 max=9' + HELP, r"test.forms:6: .*Data\[2\] is owned by code"),
])
def test_nothing_in_the_forms_lies_over_a_byte_that_code_owns(tmp_path, line, message):
    with pytest.raises(InputError, match=message):
        compile_owned(tmp_path, f"{HEAD}    {line}\n")


def test_a_question_on_a_field_byte_is_refused(tmp_path):
    with pytest.raises(InputError, match=r"test.forms:7: .*Data\[3\] belongs to test.forms:6"):
        compile_text(tmp_path, f'{HEAD}    field Hidden Data[3]\n    checkbox "Two" Data[3]{HELP}\n')


def test_the_question_that_shares_an_owned_byte_must_stay_there(tmp_path):
    compile_owned(tmp_path, HEAD)
    moved = HEAD.replace("Data[0] name=One", "Data[1] name=One")
    with pytest.raises(InputError, match=r"owned.h:3: .*One does not lie on Data\[0\]"):
        compile_owned(tmp_path, moved)


def test_initial_bytes_over_an_owned_byte_need_its_leave(tmp_path):
    text = HEAD.replace("size=4\n", "size=4\n    initial 2 7\n")
    with pytest.raises(InputError, match=r"test.forms:3: .*Data\[2\] is owned by code"):
        compile_owned(tmp_path, text)
    compile_owned(tmp_path, text, OWNED.replace('{u"Data", 2, 1};', '{u"Data", 2, 1};  // held by: initial'))


def test_the_free_bytes_are_those_that_neither_forms_nor_code_use(tmp_path):
    formset = compile_owned(tmp_path, HEAD)
    data = next(variable for variable in formset.variables if variable.name == "Data")
    assert data.free_ranges(owned.read(tmp_path / "owned.h")) == [(1, 1), (3, 3)]


def test_the_board_forms_keep_clear_of_the_bytes_that_code_owns():
    """The real table against the real forms, as the build compiles them."""
    repository = Path(__file__).resolve().parents[2]
    table = owned.read(repository / "src/platform/setup_bytes.h")
    formset = FormSet(source.read(repository / "board/forms/board.forms"), table)
    setup = next(variable for variable in formset.variables if variable.name == "Setup")
    assert all(last < 625 or first > 626 for first, last in setup.free_ranges(table))
