// Writes IFR by hand, for what the forms compiler would never produce: other drivers' habits, and malformed input.
#pragma once

#include "platform/bytes.h"
#include "platform/uefi/ifr.h"

struct Ifr {
    Bytes bytes;

    friend Ifr operator+(Ifr first, const Ifr& second) {
        first.bytes.insert(first.bytes.end(), second.bytes.begin(), second.bytes.end());
        return first;
    }

    // This opcode with `body` as its scope.
    Ifr operator[](const Ifr& body) const {
        Ifr scope = *this + body + Ifr{{EFI_IFR_END_OP, 2}};
        scope.bytes[1] |= 0x80;
        return scope;
    }
};

namespace ifr {

inline constexpr UINT16 kBufferId = 1;

// Each operand is written as wide as its type.
template <typename... Operands>
Ifr Op(EFI_IFR_OPCODE code, const Operands&... operands) {
    ByteWriter writer;
    writer.U8(code).U8(2 + (0 + ... + sizeof(operands)));
    (writer.Write(operands), ...);
    return {writer.Take()};
}

struct Place {
    UINT16 id;
    UINT16 offset = kNoVarOffset;
    UINT8 flags = 0;
    UINT16 varstore = kBufferId;
};

template <typename... Operands>
Ifr Question(EFI_IFR_OPCODE code, Place place, const Operands&... operands) {
    return Op(code, UINT16{0}, UINT16{0}, place.id, place.varstore, place.offset, place.flags, operands...);
}

inline Ifr Byte(Place place) {
    return Question(EFI_IFR_NUMERIC_OP, place, EFI_IFR_TYPE_NUM_SIZE_8, UINT8{0}, UINT8{0xFF}, UINT8{1});
}

inline Ifr String(Place place, UINT8 max_size) {
    return Question(EFI_IFR_STRING_OP, place, UINT8{0}, max_size, UINT8{0});
}

inline Ifr Link(UINT16 question_id, UINT16 form_id) {
    return Question(EFI_IFR_REF_OP, {.id = question_id, .varstore = 0}, form_id);
}

template <typename Value>
Ifr Option(Value value, UINT8 flags = 0) {
    return Op(EFI_IFR_ONE_OF_OPTION_OP, UINT16{0}, flags, UINT8{sizeof(value) == 1 ? 0 : 1}, value);
}

inline Ifr Form(UINT16 form_id, const Ifr& body) {
    return Op(EFI_IFR_FORM_OP, form_id, UINT16{0})[body];
}

inline Ifr Is(UINT16 question_id, UINT16 value) {
    return Op(EFI_IFR_EQ_ID_VAL_OP, question_id, value);
}

inline Ifr Number(UINT64 value) {
    return Op(EFI_IFR_UINT64_OP, value);
}

inline Ifr Text(UINT16 string_id) {
    return Op(EFI_IFR_STRING_REF1_OP, string_id);
}

}  // namespace ifr
