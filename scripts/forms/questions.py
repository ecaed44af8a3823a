"""Compiles the statements that have a value or an action."""

import struct
from contextlib import contextmanager

from firmware.encoding import guid

from . import ifr, strings
from .ifr import Op
from .records import Control, ControlFlag, ControlType
from .source import unquote

_QUESTION_FLAGS = {
    "readonly": (0x01, ControlFlag.READ_ONLY),
    "interactive": (0x04, ControlFlag.INTERACTIVE),
    "reset": (0x10, ControlFlag.RESET_REQUIRED),
}
_ACCESS = {"all": 0, "gray": ControlFlag.GRAY_FOR_USER, "hidden": ControlFlag.HIDDEN_FOR_USER}
_DISPLAY = {"signed": 0x00, "decimal": 0x10, "hex": 0x20}
_CHECKS = {"inconsistent": (Op.INCONSISTENT_IF, ControlType.INCONSISTENT_IF),
           "nosubmit": (Op.NO_SUBMIT_IF, ControlType.NO_SUBMIT_IF)}
_CHECKBOX_MARKER = "7FDE1BF0-D936-4E50-AEF6-56A16D461CB6"
_REAL_TIME_CLOCK = 0x10
_REFRESH_TICKS_PER_SECOND = 5
_OPTION_LINES = ("options", "range", "suppress")


class Question:
    """One question while it is written. There is a method for each keyword in KEYWORDS."""

    KEYWORDS = ("oneof", "checkbox", "numeric", "field", "string", "password", "orderedlist", "date", "time", "action",
                "goto", "link")

    def __init__(self, formset, page, statement, words, condition):
        self._formset = formset
        self._writer = formset.writer
        self._page = page
        self._statement = statement
        self._words = words
        self._place = None
        self._control = Control(None, 0, condition, question_id=formset.question_id(statement))
        words.setting("name")
        words.setting("id")

    def _take_prompt(self):
        self._control.prompt = self._formset.strings.add(self._statement, self._words.take("a prompt"))
        self._control.help = self._formset.help(self._statement, required=True)

    def _take_place(self, width):
        self._place = self._formset.variables.place(self._statement, self._words.take("a place such as Setup[12]"))
        self._place.variable.check_range(self._statement, self._place.offset, width)
        if not self._words.flag("shared"):
            self._place.variable.claim(self._statement, self._place.offset, width,
                                       self._formset.question_name(self._statement))
        self._control.variable = self._place.variable.index

    def _take_width(self):
        return self._words.choice("width", {str(width): width for width in ifr.NUMBER_TYPES}, "1")

    def _encode(self, value, width):
        try:
            return value.to_bytes(width, "little", signed=value < 0)
        except OverflowError:
            raise self._statement.error(f"{value} does not fit {width} byte(s)") from None

    @contextmanager
    def _opcode(self, op, control_type, layout="", *values, tail=b"", holds=()):
        control = self._control
        control.type = control_type
        control.opcode = self._writer.offset
        control.flags |= self._words.choice("access", _ACCESS, "all")
        question_flags = 0
        for name, (question_flag, control_flag) in _QUESTION_FLAGS.items():
            if self._words.flag(name) or control.flags & control_flag:
                question_flags |= question_flag
                control.flags |= control_flag
        self._page.controls.append(control)
        storage = (self._place.variable.varstore_id, self._place.offset) if self._place else (0, ifr.NO_OFFSET)
        with self._writer.scope(op, "HHHHHB" + layout, control.prompt, control.help, control.question_id, *storage,
                                question_flags, *values, tail=tail):
            yield
            self._write_refresh()
            for child in self._statement.children:
                if child.keyword in _CHECKS:
                    self._write_check(child)
                elif child.keyword not in ("help", *holds):
                    raise child.error(f"{self._statement.keyword} cannot hold {child.keyword}")

    def _write_refresh(self):
        if seconds := self._words.number("refresh", 0):
            self._writer.emit(Op.REFRESH, "B", seconds)
            self._control.refresh = min(seconds * _REFRESH_TICKS_PER_SECOND, 0xFF)
        if group := self._words.setting("refresh_on"):
            self._writer.emit(Op.REFRESH_ID, "16s", guid(self._formset.parse_guid(self._statement, group)))
            self._control.flags |= ControlFlag.REFRESH_BY_EVENT

    def _write_check(self, check):
        op, control_type = _CHECKS[check.keyword]
        self._page.controls.append(Control(control_type, 0, self._writer.offset))
        with self._writer.scope(op, "H", self._formset.help(check, required=True, keyword="message")):
            self._formset.expression(check, check.rest)

    def _write_defaults(self, value_type, standard, manufacturing=None):
        self._control.defaults = (standard, standard if manufacturing is None else manufacturing)
        for store, value in zip((ifr.STANDARD_DEFAULTS, ifr.MANUFACTURING_DEFAULTS), self._control.defaults):
            self._writer.emit(Op.DEFAULT, "HB", store, value_type, tail=value)
        self._place.variable.set_default(self._statement, self._place.offset, *self._control.defaults)

    def _write_number_defaults(self, width, allowed, fallback, value_type=None):
        """`allowed` turns what the source says into a number, or None when the question cannot take it."""
        if self._words.flag("nodefault"):
            return
        values = []
        for setting in ("default", "mfg"):
            word = self._words.setting(setting)
            values.append(allowed(unquote(word)) if word else values[0] if values else fallback)
            if values[-1] is None:
                raise self._statement.error(f"the question cannot take {word}")
        self._write_defaults(value_type or ifr.NUMBER_TYPES[width], *(self._encode(value, width) for value in values))

    def _options_of(self, line, next_value):
        with line.arguments() as words:
            if line.keyword == "range":
                first, last = words.take_number("a first value"), words.take_number("a last value")
                pattern, scale = unquote(words.take_if('"') or "{:.0f}"), words.number("scale", 1)
                values = range(first, last + 1, words.number("step", 1))
                return [(f'"{pattern.format(value / scale)}"', value) for value in values]
            options = []
            for word in words.take_all():
                text, _, value = word.rpartition("=") if "=" in word.rpartition('"')[2] else (word, "", "")
                options.append((text, line.number(value) if value else next_value))
                next_value = options[-1][1] + 1
            return options

    def _write_options(self, owner, width, values):
        """Adds to `values`, which maps each option's text to its value."""
        for line in owner.children:
            if line.keyword == "suppress":
                with self._writer.scope(Op.SUPPRESS_IF):
                    self._formset.expression(line, line.rest)
                    self._write_options(line, width, values)
            elif line.keyword in _OPTION_LINES:
                for word, value in self._options_of(line, next(reversed(values.values()), -1) + 1):
                    if value in values.values():
                        raise line.error(f"two options have the value {value}")
                    values[strings.split(line, word)[0]] = value
                    self._writer.emit(Op.ONE_OF_OPTION, "HBB", self._formset.strings.add(line, word), 0,
                                      ifr.NUMBER_TYPES[width], tail=self._encode(value, width))
        if not values:
            raise owner.error("there are no options")
        return values

    def oneof(self):
        self._take_prompt()
        width = self._take_width()
        self._take_place(width)
        limits = b"".join(self._encode(limit, width) for limit in (0, 256**width - 1, 0))
        with self._opcode(Op.ONE_OF, ControlType.ONE_OF, "B", ifr.NUMBER_TYPES[width] | _DISPLAY["decimal"],
                          tail=limits, holds=_OPTION_LINES):
            values = self._write_options(self._statement, width, {})
            self._write_number_defaults(width, values.get, next(iter(values.values())))

    def checkbox(self):
        self._take_prompt()
        self._take_place(1)
        marked = self._words.flag("marked")
        with self._opcode(Op.CHECKBOX, ControlType.CHECKBOX_MARKED if marked else ControlType.CHECKBOX, "B", 0):
            if marked:
                self._writer.emit(Op.GUID, "16s", guid(_CHECKBOX_MARKER))
            self._write_number_defaults(1, {"off": 0, "on": 1}.get, 0, ifr.TYPE_BOOLEAN)

    @contextmanager
    def _numeric_opcode(self, width, *limits):
        flags = ifr.NUMBER_TYPES[width] | self._words.choice("display", _DISPLAY, "decimal")
        with self._opcode(Op.NUMERIC, ControlType.NUMERIC, "B", flags,
                          tail=b"".join(self._encode(limit, width) for limit in limits)):
            yield

    def numeric(self):
        self._take_prompt()
        width = self._take_width()
        self._take_place(width)
        low, high = self._words.number("min", 0), self._words.number("max")

        def allowed(word):
            return value if low <= (value := self._statement.number(word)) <= high else None

        with self._numeric_opcode(width, low, high, self._words.number("step", 1)):
            self._write_number_defaults(width, allowed, low)

    def field(self):
        """A value that is never shown. Without a default it is interactive, so that its driver can keep it from being
        reset with the others."""
        self._words.take("a name")
        width = self._take_width()
        self._take_place(width)
        default = self._words.number("default", None)
        if default is None:
            self._control.flags |= ControlFlag.INTERACTIVE
            self._formset.kept_fields.append(self._control.question_id)
        self._control.condition = self._control.condition or self._writer.offset
        with self._writer.scope(Op.SUPPRESS_IF):
            self._writer.emit(Op.TRUE)
            with self._numeric_opcode(width, 0, 256**width - 1, 0):
                if default is not None:
                    self._write_defaults(ifr.NUMBER_TYPES[width], self._encode(default, width))

    def _text_question(self, op, control_type, layout, *flags):
        self._take_prompt()
        low, high = self._words.number("min", 0), self._words.number("max")
        self._take_place(high * 2)
        with self._opcode(op, control_type, layout, low, high, *flags):
            pass

    def string(self):
        self._text_question(Op.STRING, ControlType.STRING, "BBB", 0)

    def password(self):
        self._text_question(Op.PASSWORD, ControlType.PASSWORD, "HH")

    def orderedlist(self):
        self._take_prompt()
        width, count = self._take_width(), self._words.number("count")
        self._take_place(width * count)
        with self._opcode(Op.ORDERED_LIST, ControlType.ORDERED_LIST, "BB", count, 0, holds=_OPTION_LINES):
            order = [*self._write_options(self._statement, width, {}).values(), *[0] * count][:count]
            self._write_defaults(ifr.TYPE_BUFFER, b"".join(self._encode(value, width) for value in order))

    def _clock_question(self, op, control_type, value_type, layout, separator):
        self._take_prompt()
        if self._words.flag("clock"):
            self._control.refresh = _REFRESH_TICKS_PER_SECOND
            with self._opcode(op, control_type, "B", _REAL_TIME_CLOCK):
                return
        self._take_place(struct.calcsize(layout))
        with self._opcode(op, control_type, "B", 0):
            if default := self._words.setting("default"):
                self._write_defaults(value_type, struct.pack(layout, *map(int, default.split(separator))))

    def date(self):
        self._clock_question(Op.DATE, ControlType.DATE, ifr.TYPE_DATE, "<HBB", "-")

    def time(self):
        self._clock_question(Op.TIME, ControlType.TIME, ifr.TYPE_TIME, "<BBB", ":")

    def action(self):
        self._take_prompt()
        self._control.flags |= ControlFlag.INTERACTIVE
        with self._opcode(Op.ACTION, ControlType.ACTION, "H", 0):
            pass

    def _reference(self, target):
        self._control.destination = target.id
        if target is not self._page and target.id != 1:
            target.parent = self._page.id
        with self._opcode(Op.REF, ControlType.SUBMENU, "H", target.form_id):
            pass

    def goto(self):
        target = self._formset.page(self._statement, self._words.take("a form's name"))
        prompt = self._words.take_if('"')
        self._control.prompt = self._formset.strings.add(self._statement, prompt) if prompt else target.title
        self._control.help = self._formset.help(self._statement, required=True)
        self._reference(target)

    def link(self):
        """An entry that goes nowhere: its condition says what it does."""
        self._take_prompt()
        self._reference(self._page)
