// The typed values of IFR expressions, and the stack that they are worked on.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/database/records.h"

// A string carries its text; Number holds its string id once it has one. A string made while evaluating gets its id
// only when it leaves the evaluator, so that the steps in between add nothing to the HII database.
struct IFR_VALUE {
    UINT8 Type = EFI_IFR_TYPE_UNDEFINED;
    UINT64 Number = 0;
    std::optional<std::u16string> Text;  // of a string that exists

    static IFR_VALUE Unsigned(UINT64 number, UINT8 type = EFI_IFR_TYPE_NUM_SIZE_64) { return {type, number, {}}; }
    static IFR_VALUE Boolean(bool truth) { return {EFI_IFR_TYPE_BOOLEAN, truth, {}}; }
    static IFR_VALUE String(std::optional<std::u16string> text, EFI_STRING_ID id = 0) {
        return {EFI_IFR_TYPE_STRING, id, std::move(text)};
    }

    bool IsUnsigned() const { return Type <= EFI_IFR_TYPE_NUM_SIZE_64; }
    bool IsScalar() const { return Type <= EFI_IFR_TYPE_DATE; }
    bool IsBoolean() const { return Type == EFI_IFR_TYPE_BOOLEAN; }
    bool IsString() const { return Type == EFI_IFR_TYPE_STRING; }
    bool IsUndefined() const { return Type == EFI_IFR_TYPE_UNDEFINED; }
    bool IsTrue() const { return static_cast<UINT8>(Number) != 0; }
};

// The value of a UINT8, UINT16, UINT32 or UINT64 opcode.
std::optional<IFR_VALUE> ReadConstant(const IfrOpcode& opcode);

// Negative, 0 or positive; nothing when the two cannot be compared.
std::optional<int> CompareValues(const IFR_VALUE& left, const IFR_VALUE& right);

class OperandStack {
public:
    EFI_STATUS Push(IFR_VALUE value);

    // Fills its arguments in the order in which they were pushed. EFI_ACCESS_DENIED when there are too few.
    template <typename... Values>
    EFI_STATUS Pop(Values&... values) {
        if (values_.size() < sizeof...(values)) {
            return EFI_ACCESS_DENIED;
        }
        const size_t remaining = values_.size() - sizeof...(values);
        size_t index = remaining;
        ((values = std::move(values_[index++])), ...);
        values_.resize(remaining);
        return EFI_SUCCESS;
    }

    bool empty() const { return values_.empty(); }

private:
    std::vector<IFR_VALUE> values_;
};

// Each carries out the opcode on the stack, or gives nothing when the opcode is not one of its own.
std::optional<EFI_STATUS> ApplyNumberOperator(const IfrOpcode& opcode, OperandStack& stack);
std::optional<EFI_STATUS> ApplyStringOperator(const IfrOpcode& opcode, OperandStack& stack);
