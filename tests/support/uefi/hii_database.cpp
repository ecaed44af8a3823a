#include "tests/support/uefi/hii_database.h"

#include <algorithm>

#include "platform/device_path.h"
#include "platform/text.h"
#include "tests/support/uefi/binding.h"

namespace {

constexpr size_t kStringInfoOffsetField = 8;
constexpr size_t kLanguageField = 46;

enum StringBlock : UINT8 { kEnd = 0x00, kString = 0x14, kDuplicate = 0x20, kSkip2 = 0x21, kSkip1 = 0x22 };

UINT8 TypeOf(ByteSpan package) {
    return Load<EFI_HII_PACKAGE_HEADER>(package)->Type;
}

Bytes MakePackage(UINT8 type, ByteSpan content) {
    const auto length = static_cast<UINT32>(sizeof(EFI_HII_PACKAGE_HEADER) + content.size());
    return ByteWriter().Write(EFI_HII_PACKAGE_HEADER{length, type}).Append(content).Take();
}

std::vector<Bytes> SplitPackages(const EFI_HII_PACKAGE_LIST_HEADER* header) {
    std::vector<Bytes> packages;
    ByteReader reader(Tail({reinterpret_cast<const UINT8*>(header), header->PackageLength}, sizeof(*header)));
    while (const auto package = Load<EFI_HII_PACKAGE_HEADER>(reader.rest())) {
        if (package->Type == EFI_HII_PACKAGE_END || package->Length < sizeof(*package) ||
            package->Length > reader.remaining()) {
            break;
        }
        packages.push_back(ToBytes(reader.Take(package->Length)));
    }
    return packages;
}

}  // namespace

void FakeHiiDatabase::PackageList::LoadStrings(ByteSpan package) {
    Language& language = languages.emplace_back(Language{LoadString8(Tail(package, kLanguageField))});
    ByteReader blocks(Tail(package, Load<UINT32>(package, kStringInfoOffsetField).value_or(0)));
    EFI_STRING_ID id = 0;
    for (UINT8 block = blocks.U8(); block != kEnd; block = blocks.U8()) {
        if (block == kString) {
            language.strings[++id] = blocks.String16();
        } else if (block == kDuplicate) {
            language.strings[++id] = language.strings[blocks.U16()];
        } else if (block == kSkip1 || block == kSkip2) {
            id += block == kSkip1 ? blocks.U8() : blocks.U16();
        } else {
            Violation("a string package has a block that the fake HII database does not know");
        }
    }
    last_string_id = std::max(last_string_id, id);
}

FakeHiiDatabase::Language* FakeHiiDatabase::PackageList::Find(std::string_view code) {
    for (Language& language : languages) {
        for (std::string_view known : Split(language.codes, ';')) {
            if (EqualsIgnoreCase(known, code)) {
                return &language;
            }
        }
    }
    return nullptr;
}

FakeHiiDatabase::FakeHiiDatabase() : EFI_HII_DATABASE_PROTOCOL{}, EFI_HII_STRING_PROTOCOL{} {
    BIND_METHOD(EFI_HII_DATABASE_PROTOCOL, NewPackageList);
    BIND_METHOD(EFI_HII_DATABASE_PROTOCOL, RemovePackageList);
    BIND_METHOD(EFI_HII_DATABASE_PROTOCOL, UpdatePackageList);
    BIND_METHOD(EFI_HII_DATABASE_PROTOCOL, ListPackageLists);
    BIND_METHOD(EFI_HII_DATABASE_PROTOCOL, ExportPackageLists);
    BIND_METHOD(EFI_HII_DATABASE_PROTOCOL, RegisterPackageNotify);
    BIND_METHOD(EFI_HII_DATABASE_PROTOCOL, UnregisterPackageNotify);
    BIND_METHOD(EFI_HII_DATABASE_PROTOCOL, GetPackageListHandle);
    BIND_METHOD(EFI_HII_STRING_PROTOCOL, NewString);
    BIND_METHOD(EFI_HII_STRING_PROTOCOL, GetString);
    BIND_METHOD(EFI_HII_STRING_PROTOCOL, SetString);
    BIND_METHOD(EFI_HII_STRING_PROTOCOL, GetLanguages);
}

EFI_HII_HANDLE FakeHiiDatabase::Add(ByteSpan package_list, EFI_HANDLE driver) {
    EFI_HII_HANDLE handle = nullptr;
    NewPackageList(reinterpret_cast<const EFI_HII_PACKAGE_LIST_HEADER*>(package_list.data()), driver, &handle);
    return handle;
}

EFI_HII_HANDLE FakeHiiDatabase::AddStrings(const std::vector<std::u16string>& texts) {
    EFI_HII_HANDLE handle = reinterpret_cast<EFI_HII_HANDLE>(++last_id_);
    PackageList& list = lists_[handle];
    Language& english = list.languages.emplace_back(Language{"en-US"});
    for (const std::u16string& text : texts) {
        english.strings[++list.last_string_id] = text;
    }
    return handle;
}

std::u16string FakeHiiDatabase::Text(EFI_HII_HANDLE handle, EFI_STRING_ID id, std::string_view code) {
    const Language* language = lists_.at(handle).Find(code);
    return language && language->strings.contains(id) ? language->strings.at(id) : u"";
}

FakeHiiDatabase::PackageList* FakeHiiDatabase::Find(EFI_HII_HANDLE handle) {
    const auto found = lists_.find(handle);
    return found == lists_.end() ? nullptr : &found->second;
}

void FakeHiiDatabase::Notify(EFI_HII_HANDLE handle, const Bytes& package, EFI_HII_DATABASE_NOTIFY_TYPE type) {
    for (const Watch& watch : std::list(watches_)) {
        if (watch.type == type && watch.package_type == TypeOf(package)) {
            watch.notify(watch.package_type, nullptr, reinterpret_cast<const EFI_HII_PACKAGE_HEADER*>(package.data()),
                         handle, type);
        }
    }
}

void FakeHiiDatabase::AddPackages(EFI_HII_HANDLE handle, const std::vector<Bytes>& packages,
                                  EFI_HII_DATABASE_NOTIFY_TYPE type) {
    for (const Bytes& package : packages) {
        PackageList& list = lists_.at(handle);
        list.packages.push_back(package);
        if (TypeOf(package) == EFI_HII_PACKAGE_STRINGS) {
            list.LoadStrings(package);
        }
        Notify(handle, package, type);
    }
}

void FakeHiiDatabase::RemovePackages(EFI_HII_HANDLE handle, UINT8 package_type) {
    const auto is_removed = [&](const Bytes& package) {
        return package_type == EFI_HII_PACKAGE_TYPE_ALL || TypeOf(package) == package_type;
    };
    for (const Bytes& package : std::vector(lists_.at(handle).packages)) {
        if (is_removed(package)) {
            Notify(handle, package, EFI_HII_DATABASE_NOTIFY_REMOVE_PACK);
        }
    }
    std::erase_if(lists_.at(handle).packages, is_removed);
    if (package_type == EFI_HII_PACKAGE_STRINGS) {
        lists_.at(handle).languages.clear();
    }
}

EFI_STATUS FakeHiiDatabase::NewPackageList(const EFI_HII_PACKAGE_LIST_HEADER* header, EFI_HANDLE driver,
                                           EFI_HII_HANDLE* handle) {
    std::vector<Bytes> packages = SplitPackages(header);
    if (const std::optional<DevicePath> path = DevicePath::OfHandle(driver)) {
        packages.push_back(MakePackage(EFI_HII_PACKAGE_DEVICE_PATH, path->bytes()));
    }
    *handle = reinterpret_cast<EFI_HII_HANDLE>(++last_id_);
    lists_[*handle] = {header->PackageListGuid, driver};
    AddPackages(*handle, packages, EFI_HII_DATABASE_NOTIFY_NEW_PACK);
    return EFI_SUCCESS;
}

EFI_STATUS FakeHiiDatabase::RemovePackageList(EFI_HII_HANDLE handle) {
    if (!Find(handle)) {
        return EFI_NOT_FOUND;
    }
    RemovePackages(handle, EFI_HII_PACKAGE_TYPE_ALL);
    lists_.erase(handle);
    return EFI_SUCCESS;
}

EFI_STATUS FakeHiiDatabase::UpdatePackageList(EFI_HII_HANDLE handle, const EFI_HII_PACKAGE_LIST_HEADER* header) {
    if (!Find(handle)) {
        return EFI_NOT_FOUND;
    }
    const std::vector<Bytes> packages = SplitPackages(header);
    for (const Bytes& package : packages) {
        RemovePackages(handle, TypeOf(package));
    }
    AddPackages(handle, packages, EFI_HII_DATABASE_NOTIFY_ADD_PACK);
    return EFI_SUCCESS;
}

EFI_STATUS FakeHiiDatabase::ListPackageLists(UINT8 package_type, const EFI_GUID*, UINTN* size,
                                             EFI_HII_HANDLE* handles) {
    std::vector<EFI_HII_HANDLE> found;
    for (const auto& [handle, list] : lists_) {
        if (package_type == EFI_HII_PACKAGE_TYPE_ALL ||
            std::any_of(list.packages.begin(), list.packages.end(),
                        [&](const Bytes& package) { return TypeOf(package) == package_type; })) {
            found.push_back(handle);
        }
    }
    return found.empty() ? EFI_NOT_FOUND : CopyOut(found.data(), ContentBytes(found).size(), size, handles);
}

EFI_STATUS FakeHiiDatabase::ExportPackageLists(EFI_HII_HANDLE wanted, UINTN* size,
                                               EFI_HII_PACKAGE_LIST_HEADER* buffer) {
    ByteWriter exported;
    for (const auto& [handle, list] : lists_) {
        if (wanted && handle != wanted) {
            continue;
        }
        ByteWriter packages;
        for (const Bytes& package : list.packages) {
            packages.Append(package);
        }
        packages.Append(MakePackage(EFI_HII_PACKAGE_END, {}));
        exported.Write(EFI_HII_PACKAGE_LIST_HEADER{list.guid, static_cast<UINT32>(sizeof(*buffer) + packages.size())});
        exported.Append(packages.bytes());
    }
    return exported.size() == 0 ? EFI_NOT_FOUND : CopyOut(exported.bytes().data(), exported.size(), size, buffer);
}

EFI_STATUS FakeHiiDatabase::RegisterPackageNotify(UINT8 package_type, const EFI_GUID*, EFI_HII_DATABASE_NOTIFY notify,
                                                  EFI_HII_DATABASE_NOTIFY_TYPE type, EFI_HANDLE* watch) {
    *watch = &watches_.emplace_back(Watch{package_type, notify, type});
    return EFI_SUCCESS;
}

EFI_STATUS FakeHiiDatabase::UnregisterPackageNotify(EFI_HANDLE watch) {
    return watches_.remove_if([&](const Watch& known) { return &known == watch; }) ? EFI_SUCCESS : EFI_NOT_FOUND;
}

EFI_STATUS FakeHiiDatabase::GetPackageListHandle(EFI_HII_HANDLE handle, EFI_HANDLE* driver) {
    if (!Find(handle)) {
        return EFI_INVALID_PARAMETER;
    }
    *driver = Find(handle)->driver;
    return EFI_SUCCESS;
}

EFI_STATUS FakeHiiDatabase::NewString(EFI_HII_HANDLE handle, EFI_STRING_ID* id, const CHAR8* code, const CHAR16*,
                                      const CHAR16* text, const EFI_FONT_INFO*) {
    PackageList* list = Find(handle);
    if (!list) {
        return EFI_NOT_FOUND;
    }
    Language* language = list->Find(code);
    if (!language) {
        language = &list->languages.emplace_back(Language{code});
    }
    *id = ++list->last_string_id;
    language->strings[*id] = text;
    return EFI_SUCCESS;
}

EFI_STATUS FakeHiiDatabase::GetString(const CHAR8* code, EFI_HII_HANDLE handle, EFI_STRING_ID id, CHAR16* text,
                                      UINTN* size, EFI_FONT_INFO**) {
    ++string_reads;
    if (id == 0 || (!text && *size != 0)) {
        return EFI_INVALID_PARAMETER;
    }
    PackageList* list = Find(handle);
    if (!list) {
        return EFI_NOT_FOUND;
    }
    if (const Language* language = list->Find(code); language && language->strings.contains(id)) {
        const std::u16string& found = language->strings.at(id);
        return CopyOut(found.c_str(), (found.size() + 1) * sizeof(CHAR16), size, text);
    }
    const bool in_another_language = std::any_of(list->languages.begin(), list->languages.end(),
                                                 [&](const Language& other) { return other.strings.contains(id); });
    return in_another_language ? EFI_INVALID_LANGUAGE : EFI_NOT_FOUND;
}

EFI_STATUS FakeHiiDatabase::SetString(EFI_HII_HANDLE handle, EFI_STRING_ID id, const CHAR8* code, const CHAR16* text,
                                      const EFI_FONT_INFO*) {
    ++string_writes;
    if (id == 0 || !text) {
        return EFI_INVALID_PARAMETER;
    }
    PackageList* list = Find(handle);
    Language* language = list ? list->Find(code) : nullptr;
    if (!language || id > list->last_string_id) {
        return EFI_NOT_FOUND;
    }
    language->strings[id] = text;
    return EFI_SUCCESS;
}

EFI_STATUS FakeHiiDatabase::GetLanguages(EFI_HII_HANDLE handle, CHAR8* codes, UINTN* size) {
    const PackageList* list = Find(handle);
    if (!list || list->languages.empty()) {
        return EFI_NOT_FOUND;
    }
    std::string joined;
    for (const Language& language : list->languages) {
        joined += (joined.empty() ? "" : ";") + language.codes;
    }
    return CopyOut(joined.c_str(), joined.size() + 1, size, codes);
}
