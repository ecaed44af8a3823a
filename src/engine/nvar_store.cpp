#include "engine/nvar_store.h"

#include "platform/text.h"

namespace {

struct PACKED NVAR_RECORD {
    UINT32 Signature;
    UINT16 Size;       // Of the whole record.
    UINT32 Next : 24;  // From this record to its next, newer copy.
    UINT32 Flags : 8;
};
static_assert(sizeof(NVAR_RECORD) == 10);

constexpr UINT32 kNoNextCopy = 0xFFFFFF;
constexpr UINT16 kErasedSize = 0xFFFF;

constexpr UINT8 kFlagAsciiName = 0x02;
constexpr UINT8 kFlagInlineGuid = 0x04;
constexpr UINT8 kFlagDataOnly = 0x08;
constexpr UINT8 kFlagExtendedHeader = 0x10;
constexpr UINT8 kFlagInUse = 0x80;
constexpr UINT8 kErasedFlags = 0xFF;
constexpr UINT8 kExtendedFlagChecksum = 0x01;

// A record that has passed every check.
struct Record {
    UINT32 Next = kNoNextCopy;
    bool HeadsVariable = false;
    EFI_GUID Guid{};
    std::u16string Name;
    size_t NameSize = 0;  // In bytes, with the terminator, as stored.
    ByteSpan Data;
};

// The header at `offset`, unless the records end there.
std::optional<NVAR_RECORD> LoadHeader(ByteSpan store, size_t offset) {
    const std::optional<NVAR_RECORD> header = Load<NVAR_RECORD>(store, offset);
    if (!header || header->Size == kErasedSize || header->Size <= sizeof(NVAR_RECORD) ||
        !Fits(store.size(), offset, header->Size)) {
        return std::nullopt;
    }
    return header;
}

// The extended header ends the record: its flags come first and its own size last.
std::optional<ByteSpan> StripExtendedHeader(const NVAR_RECORD& header, ByteSpan body) {
    if ((header.Flags & kFlagExtendedHeader) == 0) {
        return body;
    }
    const size_t size = Load<UINT16>(body, body.size() - sizeof(UINT16)).value_or(0);
    if (size < sizeof(UINT16) || size > body.size()) {
        return std::nullopt;
    }
    if ((header.Flags & kFlagInUse) != 0 && (body.last(size).front() & kExtendedFlagChecksum) != 0) {
        // The link to the next copy is written later, so the sum leaves it out.
        const UINT16 record_size = header.Size;
        if (static_cast<UINT8>(Sum8(BytesOf(record_size)) + header.Flags + Sum8(body)) != 0) {
            return std::nullopt;
        }
    }
    return body.first(body.size() - size);
}

std::optional<EFI_GUID> LoadTableGuid(ByteSpan store, UINT8 index) {
    const size_t from_end = (index + size_t{1}) * sizeof(EFI_GUID);
    return from_end <= store.size() ? Load<EFI_GUID>(store, store.size() - from_end) : std::nullopt;
}

struct CheckedRecord {
    NVAR_RECORD Header;
    ByteSpan Body;  // From the GUID on, without the extended header.
};

std::optional<CheckedRecord> CheckRecord(ByteSpan store, size_t offset) {
    const std::optional<NVAR_RECORD> header = LoadHeader(store, offset);
    if (!header || header->Signature != Signature("NVAR") || header->Flags == kErasedFlags) {
        return std::nullopt;
    }
    if (header->Next != kNoNextCopy && (header->Next < header->Size || offset + header->Next >= store.size())) {
        return std::nullopt;
    }
    const std::optional<ByteSpan> body =
        StripExtendedHeader(*header, store.subspan(offset, header->Size).subspan(sizeof(NVAR_RECORD)));
    if (!body) {
        return std::nullopt;
    }
    return CheckedRecord{*header, *body};
}

std::optional<Record> LoadRecord(ByteSpan store, size_t offset) {
    const std::optional<CheckedRecord> checked = CheckRecord(store, offset);
    if (!checked) {
        return std::nullopt;
    }
    const NVAR_RECORD& header = checked->Header;
    Record record{.Next = header.Next};
    ByteReader reader(checked->Body);
    if ((header.Flags & kFlagDataOnly) == 0) {
        const std::optional<EFI_GUID> guid =
            (header.Flags & kFlagInlineGuid) != 0 ? reader.Read<EFI_GUID>() : LoadTableGuid(store, reader.U8());
        const bool ascii = (header.Flags & kFlagAsciiName) != 0;
        record.Name = ascii ? Widen(reader.String8()) : reader.String16();
        if (!guid || !reader.ok()) {
            return std::nullopt;
        }
        record.NameSize = (record.Name.size() + 1) * (ascii ? 1 : sizeof(CHAR16));
        record.Guid = *guid;
        record.HeadsVariable = (header.Flags & kFlagInUse) != 0;
    }
    record.Data = reader.rest();
    return record;
}

// A later copy that is not data-only repeats the variable's name, so its data starts where a name of the head's
// length would end.
std::optional<ByteSpan> LoadCopyData(ByteSpan store, size_t offset, size_t name_size, UINT32& next) {
    const std::optional<CheckedRecord> checked = CheckRecord(store, offset);
    if (!checked) {
        return std::nullopt;
    }
    const UINT8 flags = checked->Header.Flags;
    const size_t data_offset =
        (flags & kFlagDataOnly) != 0 ? 0 : ((flags & kFlagInlineGuid) != 0 ? sizeof(EFI_GUID) : 1) + name_size;
    if (data_offset > checked->Body.size()) {
        return std::nullopt;  // Its data would start beyond its end.
    }
    next = checked->Header.Next;
    return checked->Body.subspan(data_offset);
}

// Every link leads forward, so the chain ends.
ByteSpan GetNewestData(ByteSpan store, size_t offset, const Record& head) {
    ByteSpan data = head.Data;
    for (UINT32 next = head.Next; next != kNoNextCopy;) {
        offset += next;
        const std::optional<ByteSpan> copy = LoadCopyData(store, offset, head.NameSize, next);
        if (!copy) {
            break;
        }
        data = *copy;
    }
    return data;
}

}  // namespace

NvarIndex::NvarIndex(ByteSpan store) {
    for (size_t offset = 0; const std::optional<NVAR_RECORD> header = LoadHeader(store, offset);
         offset += header->Size) {
        std::optional<Record> record = LoadRecord(store, offset);
        if (record && record->HeadsVariable) {
            const ByteSpan data = GetNewestData(store, offset, *record);
            variables_.push_back({record->Guid, std::move(record->Name), data});
        }
    }
}

std::optional<ByteSpan> NvarIndex::Find(std::u16string_view name, const EFI_GUID& guid) const {
    const auto found = std::ranges::find_if(
        variables_, [&](const Variable& variable) { return variable.Guid == guid && variable.Name == name; });
    return found != variables_.end() ? std::optional(found->Data) : std::nullopt;
}

std::optional<ByteSpan> NvarGetVariable(ByteSpan store, std::u16string_view name, const EFI_GUID& guid) {
    return NvarIndex(store).Find(name, guid);
}
