#include "platform/file.h"

#include "platform/services.h"

namespace {

std::optional<FileInfo> ParseInfo(ByteSpan record) {
    const std::optional<EFI_FILE_INFO> info = Load<EFI_FILE_INFO>(record);
    if (!info) {
        return std::nullopt;
    }
    return FileInfo{LoadString16(Tail(record, sizeof(*info))), info->FileSize, info->Attribute, info->ModificationTime};
}

}  // namespace

EFI_STATUS File::OpenRoot(EFI_HANDLE volume, File& root) {
    auto* file_system = HandleProtocol<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>(volume);
    EFI_FILE_PROTOCOL* opened = nullptr;
    const EFI_STATUS status = file_system ? file_system->OpenVolume(file_system, &opened) : EFI_UNSUPPORTED;
    root = File(EFI_ERROR(status) ? nullptr : opened);
    return status;
}

EFI_STATUS File::Open(const std::u16string& path, UINT64 mode, File& file, UINT64 attributes) const {
    EFI_FILE_PROTOCOL* opened = nullptr;
    const EFI_STATUS status = file_->Open(get(), &opened, path.c_str(), mode, attributes);
    file = File(EFI_ERROR(status) ? nullptr : opened);
    return status;
}

EFI_STATUS File::Read(MutableByteSpan buffer) const {
    UINTN size = buffer.size();
    const EFI_STATUS status = buffer.empty() ? EFI_SUCCESS : file_->Read(get(), &size, buffer.data());
    return !EFI_ERROR(status) && size != buffer.size() ? EFI_END_OF_FILE : status;
}

EFI_STATUS File::Write(ByteSpan data) const {
    UINTN size = data.size();
    const EFI_STATUS status = data.empty() ? EFI_SUCCESS : file_->Write(get(), &size, data.data());
    return !EFI_ERROR(status) && size != data.size() ? EFI_VOLUME_FULL : status;
}

EFI_STATUS File::Resize(UINT64 size) const {
    PoolBuffer record;
    if (const EFI_STATUS status = ReadInfoRecord(record); EFI_ERROR(status)) {
        return status;
    }
    record.As<EFI_FILE_INFO>()->FileSize = size;
    return file_->SetInfo(get(), &EFI_FILE_INFO::kGuid, record.size(), record.data());
}

EFI_STATUS File::Rename(std::u16string_view name) const {
    PoolBuffer record;
    if (const EFI_STATUS status = ReadInfoRecord(record); EFI_ERROR(status)) {
        return status;
    }
    EFI_FILE_INFO info = *record.As<EFI_FILE_INFO>();
    info.Size = sizeof(info) + (name.size() + 1) * sizeof(CHAR16);
    const Bytes renamed = ByteWriter().Write(info).String16(name).Take();
    return file_->SetInfo(get(), &EFI_FILE_INFO::kGuid, renamed.size(), renamed.data());
}

EFI_STATUS File::Delete() {
    EFI_FILE_PROTOCOL* file = file_.release();
    const EFI_STATUS status = file->Delete(file);
    return status == EFI_WARN_DELETE_FAILURE ? EFI_ACCESS_DENIED : status;
}

std::optional<FileInfo> File::Info() const {
    PoolBuffer record;
    return EFI_ERROR(ReadInfoRecord(record)) ? std::nullopt : ParseInfo(record);
}

std::optional<FileInfo> File::NextEntry() const {
    // Never an empty buffer: a read of no bytes could be taken for the end of the folder.
    PoolBuffer record = PoolBuffer::Allocate(sizeof(EFI_FILE_INFO));
    QueryIntoBuffer(record, [&](UINTN* size, void* buffer) { return file_->Read(get(), size, buffer); });
    return ParseInfo(record);
}

EFI_STATUS File::ReadInfoRecord(PoolBuffer& record) const {
    const EFI_STATUS status = QueryIntoBuffer(
        record, [&](UINTN* size, void* buffer) { return file_->GetInfo(get(), &EFI_FILE_INFO::kGuid, size, buffer); });
    return !EFI_ERROR(status) && record.size() < sizeof(EFI_FILE_INFO) ? EFI_VOLUME_CORRUPTED : status;
}
