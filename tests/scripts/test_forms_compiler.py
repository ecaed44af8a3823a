"""What the forms compiler refuses, and what it promises not to change. The host tests read its output."""

import pytest

from firmware.tool import InputError
from forms import source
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
