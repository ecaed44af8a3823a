"""Compiles a source tree into IFR, and notes the pages and controls that the IFR holds."""

import struct
import zlib

from firmware.encoding import guid

from . import expressions, ifr
from .ifr import Op
from .questions import Question
from .records import PAGE_MODAL, Control, ControlType, Page
from .source import unquote
from .strings import Strings
from .variables import Variables, parse_guid

_PLATFORM_SETUP = "93039971-8545-4B04-B45E-32EB8326040E"
_CLASS_EXTENSION = "0F0B1735-87A0-4193-B266-538C38AF48CE"
_EXTENSION_CLASS, _EXTENSION_SUBCLASS = 3, 4
_CONDITIONS = {"suppress": Op.SUPPRESS_IF, "grayout": Op.GRAY_OUT_IF, "disable": Op.DISABLE_IF}
_STORES = {"standard": ifr.STANDARD_DEFAULTS, "manufacturing": ifr.MANUFACTURING_DEFAULTS}
_SEPARATOR = ":--:"
_ASSIGNED_IDS = range(0x4000, 0x8000)


class FormSet:
    def __init__(self, source, owned_bytes=()):
        for statement in source.children:
            if statement.keyword not in ("formset", "guid", "variable", "form"):
                raise statement.error(f"{statement.keyword} cannot stand outside a form")
        if len(source.all("formset")) != 1:
            raise source.error("there must be one formset statement")
        self._aliases = dict(self._read_alias(statement) for statement in source.all("guid"))
        self.writer = ifr.Writer()
        self.strings = Strings(source)
        self.variables = Variables(source.all("variable"), self._aliases)
        self.pages = {}  # by name, in order
        self.question_names = {}
        self.kept_fields = []
        self._question_ids = {}  # by the identity of the statement
        self._question_names = {}  # by the identity of the statement
        self._taken_ids = set()
        self._rules = {}
        for form in source.all("form"):
            self._declare_form(form)
        self._write(source)
        for variable in self.variables:
            variable.check_owned(owned_bytes)
        self.package = self.writer.package()

    @staticmethod
    def _read_alias(statement):
        with statement.arguments() as words:
            return words.take("a name"), words.take("a GUID")

    def parse_guid(self, statement, word):
        return parse_guid(statement, word, self._aliases)

    def page(self, statement, name):
        if name not in self.pages:
            raise statement.error(f"no form is named {name}")
        return self.pages[name]

    def question_id(self, statement):
        return self._question_ids[id(statement)]

    def question_name(self, statement):
        return self._question_names[id(statement)]

    def help(self, statement, required=False, keyword="help"):
        lines = statement.all(keyword)
        if required and not lines:
            raise statement.error(f"{statement.keyword} needs a {keyword} line")
        return self.strings.add_text(statement, " ".join(unquote(line.rest) for line in lines))

    def expression(self, statement, text):
        expressions.emit(self.writer, statement, text, self.question_names, self._rules)

    def _declare_form(self, form):
        with form.arguments() as words:
            page = Page(len(self.pages) + 1, words.take_number("a form id"))
            name = words.take("a name")
            page.title = self.strings.add(form, words.take("a title"))
            page.flags = PAGE_MODAL if words.flag("modal") else 0
        if name in self.pages or any(other.form_id == page.form_id for other in self.pages.values()):
            raise form.error("another form has this name or id")
        self.pages[name] = page
        self._declare_questions(form, page)

    def _declare_questions(self, owner, page):
        """Conditions may name questions that come later. An id is a hash of the form and the question's first word:
        stored favourites hold it, and so it must survive the insertion of other questions."""
        for statement in owner.children:
            if statement.keyword in _CONDITIONS:
                self._declare_questions(statement, page)
            elif statement.keyword in Question.KEYWORDS:
                words = statement.arguments()
                first = words.take("a prompt")
                seed = zlib.crc32(f"{page.form_id} {first}".encode())
                candidates = (_ASSIGNED_IDS[(seed + i) % len(_ASSIGNED_IDS)] for i in range(len(_ASSIGNED_IDS)))
                question_id = words.number("id", None) or next(i for i in candidates if i not in self._taken_ids)
                name = first if statement.keyword == "field" else words.setting("name")
                if question_id in self._taken_ids or name in self.question_names:
                    raise statement.error("another question has this name or id")
                self._taken_ids.add(question_id)
                self._question_ids[id(statement)] = question_id
                self._question_names[id(statement)] = name
                if name:
                    self.question_names[name] = question_id

    def _write(self, source):
        statement, = source.all("formset")
        with statement.arguments() as words:
            self.guid = self.parse_guid(statement, words.take("a GUID"))
            title = self.strings.add(statement, words.take("a title"))
            self.classes = (words.number("class", 0), words.number("subclass", 0))
            purpose = self.parse_guid(statement, words.setting("purpose", _PLATFORM_SETUP))
        class_guids = [guid(purpose)]
        with self.writer.scope(Op.FORM_SET, "16sHHB", guid(self.guid), title, self.help(statement), len(class_guids),
                               tail=b"".join(class_guids)):
            for extension, value in zip((_EXTENSION_CLASS, _EXTENSION_SUBCLASS), self.classes):
                self.writer.emit(Op.GUID, "16sBH", guid(_CLASS_EXTENSION), extension, value)
            for store in _STORES.values():
                self.writer.emit(Op.DEFAULTSTORE, "HH", 0, store)
            for variable in self.variables:
                if variable.size:
                    variable.declare(self.writer)
            for form, page in zip(source.all("form"), self.pages.values()):
                self._write_form(form, page)

    def _write_form(self, form, page):
        self._rules = {}
        with self.writer.scope(Op.FORM, "HH", page.form_id, page.title):
            if page.flags & PAGE_MODAL:
                self.writer.emit(Op.MODAL_TAG)
            self._write_body(form, page, 0)

    def _write_body(self, owner, page, condition):
        """`condition` is the offset of the outermost condition that is open."""
        for statement in owner.children:
            try:
                self._write_statement(statement, page, condition)
            except (struct.error, OverflowError, ValueError) as error:
                raise statement.error(f"a value is out of range: {error}") from None

    def _write_statement(self, statement, page, condition):
        keyword = statement.keyword
        if keyword in _CONDITIONS:
            condition = condition or self.writer.offset
            with self.writer.scope(_CONDITIONS[keyword]):
                self.expression(statement, statement.rest)
                self._write_body(statement, page, condition)
        elif keyword == "rule":
            self._write_rule(statement, page)
        else:
            with statement.arguments() as words:
                if keyword in Question.KEYWORDS:
                    getattr(Question(self, page, statement, words, condition), keyword)()
                else:
                    page.controls.append(self._write_plain(statement, words, condition))

    def _write_rule(self, statement, page):
        name, _, expression = statement.rest.partition(" ")
        control = Control(ControlType.RULE, self.writer.offset, 0, question_id=len(self._rules))
        with self.writer.scope(Op.RULE, "B", control.question_id):
            control.condition = self.writer.offset
            self.expression(statement, expression)
        self._rules[name] = control.question_id
        page.controls.append(control)

    def _write_plain(self, statement, words, condition):
        keyword = statement.keyword
        if keyword not in ("subtitle", "text", "separator", "resetbutton"):
            raise statement.error(f"a form cannot hold {keyword}")
        if len(statement.all("help")) != len(statement.children):
            raise statement.error(f"{keyword} can hold only help")
        prompt = self.strings.add(statement, _SEPARATOR if keyword == "separator" else words.take("a text"))
        control = Control(ControlType.TEXT, self.writer.offset, condition, prompt, self.help(statement))
        if keyword == "subtitle":
            control.type, control.help = ControlType.SUBTITLE, 0
            self.writer.emit(Op.SUBTITLE, "HHB", prompt, 0, 0)
        elif keyword == "resetbutton":
            control.type = ControlType.RESET_BUTTON
            self.writer.emit(Op.RESET_BUTTON, "HHH", prompt, control.help, words.choice("store", _STORES, "standard"))
        else:
            value = self.strings.add(statement, words.take_if('"') or '""')
            self.writer.emit(Op.TEXT, "HHH", prompt, control.help, value)
        return control
