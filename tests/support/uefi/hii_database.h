#pragma once

#include <list>
#include <map>
#include <string>
#include <vector>

#include "platform/bytes.h"
#include "platform/uefi/hii.h"

// HII Database and HII String.
class FakeHiiDatabase : public EFI_HII_DATABASE_PROTOCOL, public EFI_HII_STRING_PROTOCOL {
public:
    FakeHiiDatabase();

    // Registers a whole package list.
    EFI_HII_HANDLE Add(ByteSpan package_list, EFI_HANDLE driver = nullptr);
    // Registers English texts under the ids 1, 2, ...
    EFI_HII_HANDLE AddStrings(const std::vector<std::u16string>& texts);

    // Empty when there is no such string.
    std::u16string Text(EFI_HII_HANDLE handle, EFI_STRING_ID id, std::string_view language = "en-US");
    EFI_STRING_ID LastStringId(EFI_HII_HANDLE handle) { return lists_.at(handle).last_string_id; }
    // Of every package list, in every language.
    size_t StringCount() const {
        size_t count = 0;
        for (const auto& [handle, list] : lists_) {
            for (const Language& language : list.languages) {
                count += language.strings.size();
            }
        }
        return count;
    }
    // Every GetString and SetString call, answered or refused: what a step costs is counted in these.
    int string_reads = 0;
    int string_writes = 0;

private:
    struct Language {
        std::string codes;
        std::map<EFI_STRING_ID, std::u16string> strings;
    };

    struct PackageList {
        EFI_GUID guid;
        EFI_HANDLE driver;
        std::vector<Bytes> packages;
        std::vector<Language> languages;
        EFI_STRING_ID last_string_id = 0;

        void LoadStrings(ByteSpan package);
        Language* Find(std::string_view code);
    };

    struct Watch {
        UINT8 package_type;
        EFI_HII_DATABASE_NOTIFY notify;
        EFI_HII_DATABASE_NOTIFY_TYPE type;
    };

    PackageList* Find(EFI_HII_HANDLE handle);
    void Notify(EFI_HII_HANDLE handle, const Bytes& package, EFI_HII_DATABASE_NOTIFY_TYPE type);
    void AddPackages(EFI_HII_HANDLE handle, const std::vector<Bytes>& packages, EFI_HII_DATABASE_NOTIFY_TYPE type);
    void RemovePackages(EFI_HII_HANDLE handle, UINT8 package_type);

    EFI_STATUS NewPackageList(const EFI_HII_PACKAGE_LIST_HEADER* header, EFI_HANDLE driver, EFI_HII_HANDLE* handle);
    EFI_STATUS RemovePackageList(EFI_HII_HANDLE handle);
    EFI_STATUS UpdatePackageList(EFI_HII_HANDLE handle, const EFI_HII_PACKAGE_LIST_HEADER* header);
    EFI_STATUS ListPackageLists(UINT8 package_type, const EFI_GUID*, UINTN* size, EFI_HII_HANDLE* handles);
    EFI_STATUS ExportPackageLists(EFI_HII_HANDLE handle, UINTN* size, EFI_HII_PACKAGE_LIST_HEADER* buffer);
    EFI_STATUS RegisterPackageNotify(UINT8 package_type, const EFI_GUID*, EFI_HII_DATABASE_NOTIFY notify,
                                     EFI_HII_DATABASE_NOTIFY_TYPE type, EFI_HANDLE* watch);
    EFI_STATUS UnregisterPackageNotify(EFI_HANDLE watch);
    EFI_STATUS GetPackageListHandle(EFI_HII_HANDLE handle, EFI_HANDLE* driver);

    EFI_STATUS NewString(EFI_HII_HANDLE handle, EFI_STRING_ID* id, const CHAR8* code, const CHAR16*, const CHAR16* text,
                         const EFI_FONT_INFO*);
    EFI_STATUS GetString(const CHAR8* code, EFI_HII_HANDLE handle, EFI_STRING_ID id, CHAR16* text, UINTN* size,
                         EFI_FONT_INFO**);
    EFI_STATUS SetString(EFI_HII_HANDLE handle, EFI_STRING_ID id, const CHAR8* code, const CHAR16* text,
                         const EFI_FONT_INFO*);
    EFI_STATUS GetLanguages(EFI_HII_HANDLE handle, CHAR8* codes, UINTN* size);

    std::map<EFI_HII_HANDLE, PackageList> lists_;
    std::list<Watch> watches_;
    UINTN last_id_ = 0x20000;
};
