#include "engine/forms/ifr_value.h"

namespace {

// Far beyond any real expression; it bounds what a hostile one can allocate.
constexpr size_t kMaxOperands = 256;
constexpr size_t kMaxTextLength = 0x2000;

constexpr UINT64 kShiftMask = 63;

// Multiplication and division take only the low half of their right operand.
UINT64 LowHalf(UINT64 number) {
    return static_cast<UINT32>(number);
}

template <typename Test>
EFI_STATUS Compare(OperandStack& stack, Test test) {
    IFR_VALUE left, right;
    if (const EFI_STATUS status = stack.Pop(left, right); EFI_ERROR(status)) {
        return status;
    }
    const std::optional<int> order = CompareValues(left, right);
    if (!order || !(right.IsUnsigned() || right.IsBoolean() || right.IsString())) {
        return EFI_INVALID_PARAMETER;
    }
    return stack.Push(IFR_VALUE::Boolean(test(*order)));
}

template <typename Operation>
EFI_STATUS Calculate(OperandStack& stack, Operation operation) {
    IFR_VALUE left, right;
    if (const EFI_STATUS status = stack.Pop(left, right); EFI_ERROR(status)) {
        return status;
    }
    if (!left.IsScalar() || !right.IsScalar()) {
        return EFI_INVALID_PARAMETER;
    }
    const std::optional<UINT64> result = operation(left.Number, right.Number);
    return result ? stack.Push(IFR_VALUE::Unsigned(*result)) : EFI_INVALID_PARAMETER;
}

}  // namespace

std::optional<IFR_VALUE> ReadConstant(const IfrOpcode& opcode) {
    switch (opcode.Code()) {
    case EFI_IFR_UINT8_OP:
        return IFR_VALUE::Unsigned(opcode.Operand<UINT8>(), EFI_IFR_TYPE_NUM_SIZE_8);
    case EFI_IFR_UINT16_OP:
        return IFR_VALUE::Unsigned(opcode.Operand<UINT16>(), EFI_IFR_TYPE_NUM_SIZE_16);
    case EFI_IFR_UINT32_OP:
        return IFR_VALUE::Unsigned(opcode.Operand<UINT32>(), EFI_IFR_TYPE_NUM_SIZE_32);
    case EFI_IFR_UINT64_OP:
        return IFR_VALUE::Unsigned(opcode.Operand<UINT64>());
    default:
        return std::nullopt;
    }
}

std::optional<int> CompareValues(const IFR_VALUE& left, const IFR_VALUE& right) {
    if (left.IsScalar() && right.IsScalar()) {
        // The sign of the difference, so that all ones counts as -1.
        const auto difference = static_cast<INT64>(left.Number - right.Number);
        return (difference > 0) - (difference < 0);
    }
    if (left.Text && right.Text) {
        return left.Text->compare(*right.Text);
    }
    return std::nullopt;
}

EFI_STATUS OperandStack::Push(IFR_VALUE value) {
    if (values_.size() >= kMaxOperands || (value.Text && value.Text->size() > kMaxTextLength)) {
        return EFI_OUT_OF_RESOURCES;
    }
    values_.push_back(std::move(value));
    return EFI_SUCCESS;
}

std::optional<EFI_STATUS> ApplyNumberOperator(const IfrOpcode& opcode, OperandStack& stack) {
    if (std::optional<IFR_VALUE> constant = ReadConstant(opcode)) {
        return stack.Push(std::move(*constant));
    }
    switch (opcode.Code()) {
    case EFI_IFR_EQUAL_OP:
        return Compare(stack, [](int order) { return order == 0; });
    case EFI_IFR_NOT_EQUAL_OP:
        return Compare(stack, [](int order) { return order != 0; });
    case EFI_IFR_GREATER_THAN_OP:
        return Compare(stack, [](int order) { return order > 0; });
    case EFI_IFR_GREATER_EQUAL_OP:
        return Compare(stack, [](int order) { return order >= 0; });
    case EFI_IFR_LESS_THAN_OP:
        return Compare(stack, [](int order) { return order < 0; });
    case EFI_IFR_LESS_EQUAL_OP:
        return Compare(stack, [](int order) { return order <= 0; });
    case EFI_IFR_BITWISE_AND_OP:
        return Calculate(stack, [](UINT64 a, UINT64 b) { return a & b; });
    case EFI_IFR_BITWISE_OR_OP:
        return Calculate(stack, [](UINT64 a, UINT64 b) { return a | b; });
    case EFI_IFR_SHIFT_LEFT_OP:
        return Calculate(stack, [](UINT64 a, UINT64 b) { return a << (b & kShiftMask); });
    case EFI_IFR_SHIFT_RIGHT_OP:
        return Calculate(stack, [](UINT64 a, UINT64 b) { return a >> (b & kShiftMask); });
    case EFI_IFR_ADD_OP:
        return Calculate(stack, [](UINT64 a, UINT64 b) { return a + b; });
    case EFI_IFR_SUBTRACT_OP:
        return Calculate(stack, [](UINT64 a, UINT64 b) { return a - b; });
    case EFI_IFR_MULTIPLY_OP:
        return Calculate(stack, [](UINT64 a, UINT64 b) { return a * LowHalf(b); });
    // A divisor whose low half is 0 has no quotient: the expression fails, and its condition counts as false.
    case EFI_IFR_DIVIDE_OP:
        return Calculate(
            stack, [](UINT64 a, UINT64 b) { return LowHalf(b) != 0 ? std::optional(a / LowHalf(b)) : std::nullopt; });
    case EFI_IFR_MODULO_OP:
        return Calculate(
            stack, [](UINT64 a, UINT64 b) { return LowHalf(b) != 0 ? std::optional(a % LowHalf(b)) : std::nullopt; });
    default:
        return std::nullopt;
    }
}
