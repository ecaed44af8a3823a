// The records of the setup database, as they are held in memory.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "engine/database/ifr_opcode.h"
#include "engine/variable_index.h"

// The variable of a control without a value: beyond every list, so the cache refuses it.
inline constexpr UINT32 kNoVariable = 0xFFFFFFFF;

inline constexpr EFI_GUID kBoardFormSetGuid = Guid("7B59104A-C00D-4158-87FF-F04D6396A915");
inline constexpr EFI_FORM_ID kBoardTabForms[] = {10002, 10003, 10008, 10009, 10012, 10014, 10016, 10017};
inline constexpr UINT16 kNoPage = 0xFFFF;

enum CONTROL_TYPE : UINT16 {
    CONTROL_TYPE_NONE = 0,
    CONTROL_TYPE_SUBMENU = 1,
    CONTROL_TYPE_PROMPT_ITEM = 2,
    CONTROL_TYPE_TEXT = 3,
    CONTROL_TYPE_DATE = 4,
    CONTROL_TYPE_TIME = 5,
    CONTROL_TYPE_ONE_OF = 6,
    CONTROL_TYPE_SUBTITLE = 8,
    CONTROL_TYPE_INCONSISTENT_IF = 9,
    CONTROL_TYPE_CHECKBOX = 10,
    CONTROL_TYPE_NUMERIC = 11,
    CONTROL_TYPE_PASSWORD = 13,
    CONTROL_TYPE_PAGE_TAB_MENU = 14,
    CONTROL_TYPE_ORDERED_LIST = 15,
    CONTROL_TYPE_STRING = 19,
    CONTROL_TYPE_NO_SUBMIT_IF = 22,
    CONTROL_TYPE_ACTION = 27,
    CONTROL_TYPE_RESET_BUTTON = 28,
    CONTROL_TYPE_RULE = 29,
    CONTROL_TYPE_SUBMENU_LINK = 30,
    CONTROL_TYPE_CHECKBOX_MARKED = 31,
};

// CONTROL_INFO::Flags
inline constexpr UINT32 kControlVisible = 0x01;
inline constexpr UINT32 kControlAccessMask = 0x06;
inline constexpr UINT32 kControlAccessGrayForUser = 0x04;
inline constexpr UINT32 kControlAccessHiddenForUser = 0x06;
inline constexpr UINT32 kControlResetRequired = 0x08;
inline constexpr UINT32 kControlReadOnly = 0x10;
inline constexpr UINT32 kControlInteractive = 0x20;
inline constexpr UINT32 kControlDefaultByExpression = 0x40;
inline constexpr UINT32 kControlRefreshByEvent = 0x10000;
inline constexpr UINT32 kControlHasValueExpression = 0x20000;

struct CONTROL_DEFAULT {
    UINT16 StoreId = 0;
    Bytes Value;
};

// One statement, question or check of a page. Records of the database never move or die before ResetDynamicPages:
// when a formset goes its records lose their handle, and when it returns each question gets its old record back.
// A copy is a complete, independent control.
struct CONTROL_INFO {
    EFI_HII_HANDLE HiiHandle = nullptr;
    UINT32 VariableIndex = kNoVariable;
    UINT16 VarOffset = 0;            // where the value lies in the cached variable
    EFI_QUESTION_ID QuestionId = 0;  // a rule's id for RULE
    EFI_STRING_ID DevicePathId = 0;
    CONTROL_TYPE Type = CONTROL_TYPE_NONE;
    UINT16 PageId = 0;
    UINT16 DestPageId = kNoPage;
    EFI_QUESTION_ID DestQuestionId = 0;
    UINT32 Flags = 0;
    UINT8 RefreshInterval = 0;  // in fifths of a second
    EFI_STRING_ID PromptId = 0;
    EFI_STRING_ID HelpId = 0;

    // Together they name the control within its page from one boot to the next. QuestionKeyA alone is unique there.
    UINT16 QuestionKeyA = 0;
    UINT16 QuestionKeyB = 0;

    IfrOpcode Question;   // null for INCONSISTENT_IF and NO_SUBMIT_IF
    IfrOpcode Check;      // the INCONSISTENT_IF or NO_SUBMIT_IF of such a record
    IfrOpcode Condition;  // the outermost condition around Question or Check; a rule's expression

    // Both empty when the question has no default, else equally wide.
    Bytes MfgDefault;
    Bytes StdDefault;
    std::vector<CONTROL_DEFAULT> Defaults;

    bool Has(UINT32 flag) const { return (Flags & flag) != 0; }
    bool HasStorage() const { return VariableIndex != kNoVariable; }
    bool IsInteractive() const { return Has(kControlInteractive); }
};

// PAGE_INFO::Flags
inline constexpr UINT32 kPageHidden = 0x01;  // gets no tab
inline constexpr UINT32 kPageModal = 0x10;
inline constexpr UINT32 kPageDynamic = 0x20;  // another driver's first page, listed by the dynamic-page template
inline constexpr UINT32 kPageStandardMap = 0x40;

struct PAGE_INFO {
    EFI_HII_HANDLE HiiHandle = nullptr;  // null while the formset is absent or after it was removed
    UINT16 GuidIndex = 0;
    EFI_FORM_ID FormId = 0;
    EFI_STRING_ID TitleId = 0;
    UINT16 PageId = 0;  // the index in gPageList
    UINT16 ParentPageId = 0;
    UINT32 Flags = 0;
    std::vector<CONTROL_INFO*> Controls;  // never null; empty without a handle

    bool Has(UINT32 flag) const { return (Flags & flag) != 0; }
};

// VARIABLE_INFO::Flags
inline constexpr UINT32 kVariableNeverWritten = 0x02;
inline constexpr UINT32 kVariableInMemory = 0x04;
inline constexpr UINT32 kVariableEfiVarStore = 0x1000;
inline constexpr UINT32 kVariableNameValue = 0x2000;

// The platform learns of a requested reset through the variable with this varstore id.
inline constexpr UINT32 kResetRequestVarStoreId = 0xF017;

inline constexpr size_t kVariableNameUnits = 40;

// Other modules read these records, so the layout is that of the stored database.
struct VARIABLE_INFO {
    EFI_GUID Guid{};
    CHAR16 Name[kVariableNameUnits]{};  // always terminated
    UINT32 Attributes = 0;
    UINT32 VarStoreId = 0;
    UINT32 Flags = 0;
    EFI_STRING_ID NameId = 0;  // name/value storage
    EFI_HII_HANDLE HiiHandle = nullptr;
    UINT16 Size = 0;

    bool Has(UINT32 flag) const { return (Flags & flag) != 0; }
};
static_assert(sizeof(VARIABLE_INFO) == 128 && offsetof(VARIABLE_INFO, HiiHandle) == 112);

// CONDITION_VARIABLE::Actions
inline constexpr UINT32 kSpecialByKind = 0x01;
inline constexpr UINT32 kSpecialLaunchFvFile = 0x02;  // Guid names the file
inline constexpr UINT32 kSpecialLaunchPaths = 0x04;   // Name holds paths separated by '|'
inline constexpr UINT32 kSpecialNotifyDriver = 0x08;

enum class SpecialKind : UINT32 {
    kNone = 0,
    kBootOptions = 1,
    kExitAction = 2,
    kFormSetList = 3,
    kLanguages = 5,
    kLegacyGroups = 7,
    kRewriteDrivePassword = 8,
    kDynamicPages = 14,
    kDriverHealthDrivers = 16,
    kDriverHealthControllers = 17,
    kDriverOptions = 18,
};

// A variable that stands for a list or an action: a control whose condition tests it is a special control.
struct CONDITION_VARIABLE {
    EFI_GUID Guid{};
    CHAR16 Name[kVariableNameUnits]{};  // always terminated
    UINT32 Actions = 0;
    SpecialKind Kind = SpecialKind::kNone;

    bool Has(UINT32 action) const { return (Actions & action) != 0; }
};
static_assert(offsetof(CONDITION_VARIABLE, Kind) == 100);

struct GUID_INFO {
    EFI_GUID Guid{};
    UINT16 Class = 0;
    UINT16 SubClass = 0;

    bool operator==(const GUID_INFO&) const = default;
};
static_assert(sizeof(GUID_INFO) == 20);

struct SCREEN_TITLE_IDS {
    EFI_STRING_ID Title = 0;
    EFI_STRING_ID Version = 0;
    EFI_STRING_ID Extra = 0;
};
