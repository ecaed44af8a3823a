"""Compiles conditions, written in Python's expression syntax, into reverse Polish IFR."""

import ast
import struct

from .ifr import Op

_OPERATORS = {
    ast.And: Op.AND, ast.Or: Op.OR, ast.Eq: Op.EQUAL, ast.NotEq: Op.NOT_EQUAL, ast.Gt: Op.GREATER_THAN,
    ast.GtE: Op.GREATER_EQUAL, ast.Lt: Op.LESS_THAN, ast.LtE: Op.LESS_EQUAL, ast.BitAnd: Op.BITWISE_AND,
    ast.BitOr: Op.BITWISE_OR, ast.Add: Op.ADD, ast.Sub: Op.SUBTRACT, ast.Mult: Op.MULTIPLY,
}


class _Compiler:
    def __init__(self, statement, questions, rules):
        self._statement = statement
        self._questions = questions
        self._rules = rules

    def _question(self, name):
        if name not in self._questions:
            raise self._statement.error(f"no question is named {name}")
        return self._questions[name]

    def _question_test(self, name, operator, right):
        """The compact opcodes, which are also the only tests that mark a special control."""
        match operator, right:
            case ast.Eq() | ast.NotEq(), ast.Constant(value=int(value)) if value <= 0xFFFF:
                test = (Op.EQ_ID_VAL, struct.pack("<HH", self._question(name), value))
            case ast.In() | ast.NotIn(), ast.Tuple(elts=items):
                values = [ast.literal_eval(item) for item in items]
                operands = struct.pack(f"<HH{len(values)}H", self._question(name), len(values), *values)
                test = (Op.EQ_ID_VAL_LIST, operands)
            case _:
                return None
        return [test, (Op.NOT, b"")] if isinstance(operator, (ast.NotEq, ast.NotIn)) else [test]

    def _apply(self, operator, first, *others):
        if type(operator) not in _OPERATORS:
            raise self._statement.error(f"IFR has no operator for {type(operator).__name__}")
        opcodes = self.compile(first)
        for operand in others:
            opcodes += [*self.compile(operand), (_OPERATORS[type(operator)], b"")]
        return opcodes

    def compile(self, node):
        match node:
            case ast.Constant(value=bool(value)):
                return [(Op.TRUE if value else Op.FALSE, b"")]
            case ast.Constant(value=int(value)):
                return [(Op.UINT64, struct.pack("<Q", value))]
            case ast.Name(id="this"):
                return [(Op.THIS, b"")]
            case ast.Name(id=name) if name in self._rules:
                return [(Op.RULE_REF, bytes([self._rules[name]]))]
            case ast.Name(id=name):
                return [(Op.QUESTION_REF1, struct.pack("<H", self._question(name)))]
            case ast.UnaryOp(op=ast.Not(), operand=operand):
                return [*self.compile(operand), (Op.NOT, b"")]
            case ast.BoolOp(op=operator, values=operands):
                return self._apply(operator, *operands)
            case ast.BinOp(left=left, op=operator, right=right):
                return self._apply(operator, left, right)
            case ast.Compare(left=left, ops=[operator], comparators=[right]):
                named = isinstance(left, ast.Name) and left.id != "this" and left.id not in self._rules
                return (named and self._question_test(left.id, operator, right)) or self._apply(operator, left, right)
        raise self._statement.error(f"{ast.unparse(node)} cannot be expressed in IFR")


def emit(writer, statement, text, questions, rules):
    """`questions` and `rules` map names to ids."""
    try:
        tree = ast.parse(text, mode="eval").body
    except SyntaxError:
        raise statement.error(f'"{text}" is not an expression') from None
    (first, operands), *others = _Compiler(statement, questions, rules).compile(tree)
    # An expression of several opcodes is one scope, opened by its first.
    writer.emit(first, tail=operands, scope=bool(others))
    for op, operands in others:
        writer.emit(op, tail=operands)
    if others:
        writer.emit(Op.END)
