// Brings the formsets of the HII database into the setup database.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/database/records.h"
#include "platform/device_path.h"

struct FORMSET_ENTRY {
    EFI_HII_HANDLE HiiHandle = nullptr;
    IfrOpcode FormSet;  // the FORM_SET opcode in a copy of the form package
    UINT16 Class = 0;
    UINT16 SubClass = 0;
    bool Parsed = false;   // its pages are in the database
    bool Counted = false;  // in gDynamicPageCount
};

extern std::vector<FORMSET_ENTRY> gFormSetTable;

// The number of formsets that entered the database by parsing.
extern UINT64 gDynamicPageCount;

// The page that lists other drivers' formsets; 0 when there is none.
extern UINT16 gDefaultParentPage;

// During SendForm: the only handles to load, and the formset to show. Empty otherwise.
extern std::vector<EFI_HII_HANDLE> gSendFormHandles;
extern std::optional<EFI_GUID> gSendFormFormSetGuid;

// The FORM_SET opcode of the handle's first form package; null when there is none.
IfrOpcode ExportFormPackage(EFI_HII_HANDLE handle);

// A formset that is malformed or of another class is left out; the others still load.
EFI_STATUS LoadDynamicPages();

// Returns to the built-in records and closes every refresh event. References to pages and controls end here.
void ResetDynamicPages();

// The entry for the handle's formset, not parsed yet; nothing when the handle has no form package.
std::optional<FORMSET_ENTRY> ReadFormSetEntry(EFI_HII_HANDLE handle);

// Parses the formset, and sizes the value images for the variables that it brings.
EFI_STATUS ParseFormSetIntoDatabase(FORMSET_ENTRY& entry);

// Stores gDynamicPageCount in its variable, which the list of dynamic pages is built from.
void PublishDynamicPageCount();

FORMSET_ENTRY* FindFormSetEntry(EFI_HII_HANDLE handle);

struct FormSetTexts {
    EFI_STRING_ID TitleId = 0;
    EFI_STRING_ID HelpId = 0;
};
std::optional<FormSetTexts> GetFormSetTitleAndHelp(EFI_HII_HANDLE handle);

// The `index`-th package list with that GUID, advancing `index`; null when there is no further one.
EFI_HII_HANDLE FindNextHiiHandleOfPackageList(const EFI_GUID& package_list, UINT16& index);

// The device path of the driver that owns the package list.
std::optional<DevicePath> GetDriverDevicePath(EFI_HII_HANDLE handle);

// The platform's full text form of a device path.
std::optional<std::u16string> GetDevicePathText(const DevicePath& path);

// The first page of each formset whose driver's device path has that text form.
std::vector<UINT16> FindFormSetsOfDevice(std::u16string_view device_path);
