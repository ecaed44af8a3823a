#pragma once

#include <map>
#include <optional>

#include "engine/database/records.h"

// Relates the varstores of one formset to the variable list while the formset is parsed.
class VarStoreMap {
public:
    VarStoreMap(EFI_HII_HANDLE handle, const EFI_GUID& formset) : handle_(handle), formset_(formset) {}

    // Makes sure that the formset's own "Setup" variable, which varstore id 0 names, is in the list.
    void DeclareSetupVariable();

    // Takes a VARSTORE, VARSTORE_EFI or VARSTORE_NAME_VALUE opcode.
    void AddVarStoreRecord(const IfrOpcode& varstore);

    // Fills in the control's variable and offset. A value that has no storage, or does not fit its storage, is kept
    // in memory only.
    void ResolveVarStoreIndex(CONTROL_INFO& control);

private:
    UINT32 FindStorage(const EFI_IFR_QUESTION& question, size_t width);
    UINT32 FindNamedValue(const EFI_IFR_QUESTION& question, const EFI_GUID& guid, size_t width);
    UINT32 FindSetupVariable(size_t size);
    std::optional<UINT32> FindSetupRecord() const;
    void KeepInMemory(CONTROL_INFO& control, size_t width);
    VARIABLE_INFO NewRecord(const EFI_GUID& guid, std::u16string_view name) const;

    EFI_HII_HANDLE handle_;
    EFI_GUID formset_;
    std::map<UINT16, UINT32> buffers_;
    std::map<UINT16, EFI_GUID> name_value_stores_;
};

// The variables of a formset that has gone are no longer saved, and are free for the formset's next instance.
void ReleaseVarStores(EFI_HII_HANDLE handle);

// For when the variable list returns to its built-in records.
void ResetVarStores();
