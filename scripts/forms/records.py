"""The pages and controls of the setup database, as the engine's parser would make them from the same IFR."""

from dataclasses import dataclass, field
from enum import IntEnum, IntFlag


class ControlType(IntEnum):
    SUBMENU = 1
    TEXT = 3
    DATE = 4
    TIME = 5
    ONE_OF = 6
    SUBTITLE = 8
    INCONSISTENT_IF = 9
    CHECKBOX = 10
    NUMERIC = 11
    PASSWORD = 13
    ORDERED_LIST = 15
    STRING = 19
    NO_SUBMIT_IF = 22
    ACTION = 27
    RESET_BUTTON = 28
    RULE = 29
    CHECKBOX_MARKED = 31


class ControlFlag(IntFlag):
    VISIBLE = 0x01
    GRAY_FOR_USER = 0x04
    HIDDEN_FOR_USER = 0x06
    RESET_REQUIRED = 0x08
    READ_ONLY = 0x10
    INTERACTIVE = 0x20
    REFRESH_BY_EVENT = 0x10000


PAGE_MODAL = 0x10
NO_PAGE = 0xFFFF


@dataclass
class Control:
    type: ControlType
    opcode: int  # offsets in the form package; 0 for none
    condition: int
    prompt: int = 0
    help: int = 0
    question_id: int = 0
    variable: int = 0
    destination: int = NO_PAGE
    flags: int = ControlFlag.VISIBLE
    refresh: int = 0
    defaults: tuple = ()  # the standard and the manufacturing value


@dataclass
class Page:
    id: int
    form_id: int
    title: int = 0
    parent: int = 0
    flags: int = 0
    controls: list = field(default_factory=list)
