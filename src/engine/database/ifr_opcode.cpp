#include "engine/database/ifr_opcode.h"

IfrOpcode IfrOpcode::Copy(ByteSpan ifr, size_t offset) {
    IfrOpcode start;
    start.run_ = MakeRef<Storage>();
    start.run_->Ifr = PoolBuffer::CopyOf(ifr);
    return start.At(offset);
}

ByteSpan IfrOpcode::Run() const {
    return run_ ? run_->Ifr.span() : ByteSpan();
}

IfrOpcode IfrOpcode::At(size_t offset) const {
    const auto header = Load<EFI_IFR_OP_HEADER>(Run(), offset);
    if (!header || header->Length < sizeof(EFI_IFR_OP_HEADER) || !Fits(Run().size(), offset, header->Length)) {
        return {};
    }
    IfrOpcode opcode = *this;
    opcode.offset_ = offset;
    return opcode;
}

ByteSpan IfrOpcode::Data() const {
    const auto header = Load<EFI_IFR_OP_HEADER>(Run(), offset_);
    return header ? Run().subspan(offset_, header->Length) : ByteSpan();
}

IfrOpcode IfrOpcode::Next() const {
    return At(offset_ + Length());
}

IfrOpcode IfrOpcode::Last() const {
    IfrOpcode last = *this;
    for (size_t depth = OpensScope() ? 1 : 0; last && depth > 0;) {
        last = last.Next();
        if (last.Code() == EFI_IFR_END_OP) {
            --depth;
        } else if (last.OpensScope()) {
            ++depth;
        }
    }
    return last;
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
    if (current_.Code() != EFI_IFR_END_OP && current_.OpensScope()) {
        ++depth_;
    }
    current_ = current_.Next();
    if (current_.Code() == EFI_IFR_END_OP && --depth_ == 0) {
        current_ = {};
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
