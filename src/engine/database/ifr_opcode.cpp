#include "engine/database/ifr_opcode.h"

IfrOpcode IfrOpcode::Copy(ByteSpan ifr, size_t offset) {
    IfrOpcode start;
    start.run_ = MakeRef<Storage>();
    start.run_->Ifr = PoolBuffer::CopyOf(ifr);
    return start.At(offset);
}

IfrOpcode IfrOpcode::Last() const {
    if (!OpensScope()) {
        return *this;
    }
    const ByteSpan run = Run();
    size_t offset = offset_;
    for (size_t depth = 1; depth > 0;) {
        offset += LengthAt(run, offset);
        if (!HoldsOpcode(run, offset)) {
            return {};
        }
        if (run[offset] == EFI_IFR_END_OP) {
            --depth;
        } else if (OpensScopeAt(run, offset)) {
            ++depth;
        }
    }
    return At(offset);
}

IfrOpcode IfrOpcode::FindInScope(EFI_IFR_OPCODE code) const {
    for (const IfrOpcode& opcode : Scope()) {
        if (opcode.Code() == code) {
            return opcode;
        }
    }
    return {};
}

IfrOpcode::ScopeRange::ScopeRange(const IfrOpcode& owner) {
    if (owner.OpensScope()) {
        current_ = owner;
        ++*this;
    }
}

IfrOpcode::ScopeRange& IfrOpcode::ScopeRange::operator++() {
    if (!current_) {
        return *this;
    }
    const ByteSpan run = current_.Run();
    const size_t offset = current_.offset_;
    if (run[offset] != EFI_IFR_END_OP && OpensScopeAt(run, offset)) {
        ++depth_;
    }
    const size_t next = offset + LengthAt(run, offset);
    // The scope ends with the run or with the end opcode that closes the opcode it started from.
    if (!HoldsOpcode(run, next) || (run[next] == EFI_IFR_END_OP && --depth_ == 0)) {
        current_ = {};
    } else {
        current_.offset_ = next;
    }
    return *this;
}

bool IsQuestionOpcode(EFI_IFR_OPCODE code) {
    switch (code) {
    case EFI_IFR_ONE_OF_OP:
    case EFI_IFR_CHECKBOX_OP:
    case EFI_IFR_NUMERIC_OP:
    case EFI_IFR_PASSWORD_OP:
    case EFI_IFR_ACTION_OP:
    case EFI_IFR_REF_OP:
    case EFI_IFR_DATE_OP:
    case EFI_IFR_TIME_OP:
    case EFI_IFR_STRING_OP:
    case EFI_IFR_ORDERED_LIST_OP:
        return true;
    default:
        return false;
    }
}

bool IsVisibilityCondition(EFI_IFR_OPCODE code) {
    return code == EFI_IFR_SUPPRESS_IF_OP || code == EFI_IFR_GRAY_OUT_IF_OP || code == EFI_IFR_DISABLE_IF_OP;
}

bool IsValidityCheck(EFI_IFR_OPCODE code) {
    return code == EFI_IFR_INCONSISTENT_IF_OP || code == EFI_IFR_NO_SUBMIT_IF_OP;
}
