#pragma once

#include <algorithm>
#include <cstring>

#include "platform/bytes.h"
#include "platform/pool.h"
#include "platform/ref_ptr.h"
#include "platform/uefi/ifr.h"

// One opcode inside an immutable run of IFR, which it keeps alive: an opcode stays readable after its form package
// was replaced. Nothing can be read beyond the opcode's own length, and no walk leaves the run.
class IfrOpcode {
public:
    // The null opcode: false, of code EFI_IFR_INVALID_OP, with every field 0.
    IfrOpcode() = default;

    // The opcode at `offset` of a copy of `ifr`; null when there is none or memory is short.
    static IfrOpcode Copy(ByteSpan ifr, size_t offset = 0);

    // A free-standing opcode made of one of the EFI_IFR_ records, whose header is filled in here.
    template <typename Record>
    static IfrOpcode Make(EFI_IFR_OPCODE code, const Record& record, UINT8 length = sizeof(Record)) {
        UINT8 bytes[sizeof(Record)];
        std::memcpy(bytes, &record, sizeof(Record));
        bytes[0] = code;
        bytes[1] = length;
        return Copy(ByteSpan(bytes, length));
    }

    explicit operator bool() const { return static_cast<bool>(run_); }
    bool operator==(const IfrOpcode& other) const { return run_.get() == other.run_.get() && offset_ == other.offset_; }

    // A non-null opcode always lies whole inside its run (At and the walks check that before they move), so these
    // read its header straight from the run: every walk asks them at each step.
    EFI_IFR_OPCODE Code() const { return run_ ? static_cast<EFI_IFR_OPCODE>(Bytes()[0]) : EFI_IFR_INVALID_OP; }
    size_t Length() const { return run_ ? Bytes()[1] & kLengthBits : 0; }
    bool OpensScope() const { return run_ && (Bytes()[1] & kScopeBit) != 0; }

    // The opcode's own bytes, header included.
    ByteSpan Data() const { return run_ ? ByteSpan(Bytes(), Bytes()[1] & kLengthBits) : ByteSpan(); }

    // The value at a byte offset of the opcode. Bytes that the opcode is too short to hold read as 0.
    template <typename T>
    T Read(size_t offset) const {
        T value{};
        const size_t length = Length();
        if (offset < length) {
            std::memcpy(&value, Bytes() + offset, std::min(sizeof(T), length - offset));
        }
        return value;
    }

    template <typename Record>
    Record As() const {
        return Read<Record>(0);
    }

    // The only operand of the opcodes that have one.
    template <typename T>
    T Operand() const {
        return Read<T>(sizeof(EFI_IFR_OP_HEADER));
    }

    // The opcode that follows, which is the first of the scope when this one opens one.
    IfrOpcode Next() const { return At(offset_ + Length()); }

    // The END of this opcode's scope, or the opcode itself when it opens none.
    IfrOpcode Last() const;

    // The opcode that follows this one's whole scope.
    IfrOpcode NextSibling() const { return Last().Next(); }

    // The first opcode with that code at any depth of this one's scope.
    IfrOpcode FindInScope(EFI_IFR_OPCODE code) const;

    // Every opcode in this one's scope at any depth, ENDs of inner scopes included: for (op : question.Scope()).
    class ScopeRange;
    ScopeRange Scope() const;

    // The run that holds the opcode, the opcode's place in it, and another opcode of the same run.
    ByteSpan Run() const { return run_ ? ByteSpan(run_->Ifr.span()) : ByteSpan(); }
    size_t Offset() const { return offset_; }
    IfrOpcode At(size_t offset) const {
        if (!HoldsOpcode(Run(), offset)) {
            return {};
        }
        IfrOpcode opcode = *this;
        opcode.offset_ = offset;
        return opcode;
    }

private:
    // Only for a non-null opcode.
    const UINT8* Bytes() const { return run_->Ifr.data() + offset_; }

    // Every walk steps through these, so they work on offsets: an opcode made at each step would take and give back
    // a reference to the run each time.
    static bool HoldsHeader(ByteSpan run, size_t offset) {
        return offset <= run.size() && run.size() - offset >= sizeof(EFI_IFR_OP_HEADER);
    }
    static size_t LengthAt(ByteSpan run, size_t offset) { return run[offset + 1] & kLengthBits; }
    static bool OpensScopeAt(ByteSpan run, size_t offset) { return (run[offset + 1] & kScopeBit) != 0; }
    static bool HoldsOpcode(ByteSpan run, size_t offset) {
        if (!HoldsHeader(run, offset)) {
            return false;
        }
        const size_t length = LengthAt(run, offset);
        return length >= sizeof(EFI_IFR_OP_HEADER) && length <= run.size() - offset;
    }
    static constexpr UINT8 kLengthBits = 0x7F;
    static constexpr UINT8 kScopeBit = 0x80;

    struct Storage : RefCounted {
        PoolBuffer Ifr;
    };

    RefPtr<Storage> run_;
    size_t offset_ = 0;
};

class IfrOpcode::ScopeRange {
public:
    struct End {};

    explicit ScopeRange(const IfrOpcode& owner);

    ScopeRange begin() const { return *this; }
    End end() const { return {}; }
    bool operator==(End) const { return !current_; }
    const IfrOpcode& operator*() const { return current_; }
    ScopeRange& operator++();

private:
    IfrOpcode current_;
    size_t depth_ = 0;
};

inline IfrOpcode::ScopeRange IfrOpcode::Scope() const {
    return ScopeRange(*this);
}

// The opcodes that start with an EFI_IFR_QUESTION.
bool IsQuestionOpcode(EFI_IFR_OPCODE code);

// SUPPRESS_IF, GRAY_OUT_IF and DISABLE_IF.
bool IsVisibilityCondition(EFI_IFR_OPCODE code);

// INCONSISTENT_IF and NO_SUBMIT_IF.
bool IsValidityCheck(EFI_IFR_OPCODE code);
