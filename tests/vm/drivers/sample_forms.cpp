// Another driver's formset, "Sample Device". It keeps its values in the variable "Sample", and its actions use the
// POST manager's popups.

#include "platform/device_path.h"
#include "platform/image_main.h"
#include "platform/modules/post_manager.h"
#include "platform/services.h"
#include "platform/status_code.h"
#include "platform/uefi/console.h"
#include "platform/variables.h"
#include "tests/support/ifr_builder.h"

namespace {

// One GUID names the variable, the device path, the formset, its store and the package list.
constexpr EFI_GUID kSampleGuid = Guid("0D0E0A01-0000-4000-8000-000000000008");
constexpr VariableId kSample{u"Sample", kSampleGuid};
// The last stored value, kCount, starts at offset 16 and takes 8 bytes, which makes 24. Ids from
// 24 upwards therefore mean a question without storage.
constexpr UINT16 kSampleSize = 24;

// The id of a question with a value is also its offset in the variable.
enum Question : UINT16 { kMode = 1, kLocked = 2, kHex = 8, kCount = 16, kNotify = 30, kAsk, kWork };

// Collects the formset's texts and turns them into the body of a string package. Ids are not
// written out: a string's id is its position, counted from 1.
class Strings {
public:
    EFI_STRING_ID Add(std::u16string_view text) {
        constexpr UINT8 kStringBlock = 0x14;
        blocks_.U8(kStringBlock).String16(text);
        return ++count_;
    }

    // The 52 bytes count the 4-byte package header that AppendPackage puts in front: 4 + 4 + 4 +
    // 32 + 2 + 6 for "en-US" with its terminator. The value appears twice because the strings
    // begin right where the header ends. The 1 is the id of the language's own name, and the last
    // zero byte ends the string blocks.
    Bytes Package() {
        constexpr UINT32 kHeaderSize = 52;
        return ByteWriter()
            .U32(kHeaderSize)
            .U32(kHeaderSize)
            .Fill(32)
            .U16(1)
            .String8("en-US")
            .Append(blocks_.bytes())
            .U8(0)
            .Take();
    }

private:
    ByteWriter blocks_;
    EFI_STRING_ID count_ = 0;
};

// Adds its texts to the given strings while it builds the opcodes, so the string package has to be
// taken afterwards.
Ifr BuildFormSet(Strings& strings) {
    const auto ask = [&](EFI_IFR_OPCODE code, const CHAR16* prompt, UINT16 id, const auto&... operands) {
        // The id decides the storage: kHex, 8, is kept at offset 8 of the store, while kNotify,
        // 30, gets store 0 and no offset. The callback flag is set either way, so actions and
        // values both reach Callback.
        const bool stored = id < kSampleSize;
        return ifr::Op(code, strings.Add(prompt), UINT16{0}, id, stored ? ifr::kBufferId : UINT16{0},
                       stored ? id : kNoVarOffset, EFI_IFR_FLAG_CALLBACK, operands...);
    };
    const auto wide = [&](const CHAR16* prompt, UINT16 id, UINT8 display) {
        return ask(EFI_IFR_NUMERIC_OP, prompt, id, static_cast<UINT8>(EFI_IFR_TYPE_NUM_SIZE_64 | display), UINT64{0},
                   ~UINT64{0}, UINT64{1});
    };
    // Option n has the value n and a text made from the format, such as "Option 0" to "Option 11"
    // for a count of 12.
    const auto one_of = [&](const CHAR16* prompt, UINT16 id, const CHAR16* format, UINT8 count) {
        Ifr options;
        for (UINT8 n = 0; n < count; ++n) {
            options =
                options + ifr::Op(EFI_IFR_ONE_OF_OPTION_OP, strings.Add(Format(format, n)), UINT8{0}, UINT8{0}, n);
        }
        // The four zero bytes are the flags, minimum, maximum and step of an 8-bit question. The
        // brackets nest the options inside it.
        return ask(EFI_IFR_ONE_OF_OP, prompt, id, UINT32{0})[options];
    };

    // Has to be the first string added, since the package header refers to the language name as id
    // 1.
    strings.Add(u"English");
    const EFI_STRING_ID title = strings.Add(u"Sample Device");
    // C++ may evaluate the operands of + in a different order than written. That can change the
    // string ids but does no harm, because each opcode carries the id that Add returned for it.
    const Ifr form = ifr::Form(
        1, one_of(u"Mode", kMode, u"Option %d", 12) + wide(u"Key", kHex, 0x20) + wide(u"Count", kCount, 0x10) +
               one_of(u"Locked", kLocked, u"Level %d", 2) + ask(EFI_IFR_ACTION_OP, u"Notify", kNotify, UINT16{0}) +
               ask(EFI_IFR_ACTION_OP, u"Ask", kAsk, UINT16{0}) + ask(EFI_IFR_ACTION_OP, u"Work", kWork, UINT16{0}));
    // Name, GUID, attributes and size match what ImageMain writes, so the form edits that same
    // variable.
    const Ifr store =
        ifr::Op(EFI_IFR_VARSTORE_EFI_OP, ifr::kBufferId, kSampleGuid, kPersistentRuntime, kSampleSize, "Sample");
    return ifr::Op(EFI_IFR_FORM_SET_OP, kSampleGuid, title, title, UINT8{1}, kPlatformSetupFormSetGuid)[store + form];
}

void Work(POST_MANAGER_PROTOCOL& popups) {
    void* box = nullptr;
    popups.DisplayProgress(PROGRESS_BOX_OPEN, u"Sample", u"Working", nullptr, 0, &box, nullptr);
    popups.DisplayProgress(PROGRESS_BOX_UPDATE, u"Sample", u"Working", nullptr, 100, &box, nullptr);
    UINTN index = 0;
    // The event tells that a key is waiting but does not take it. The reset below discards it, so
    // it does not go on to the form.
    gBS->WaitForEvent(1, &gST->ConIn->WaitForKey, &index);
    gST->ConIn->Reset(gST->ConIn, false);
    popups.DisplayProgress(PROGRESS_BOX_CLOSE, nullptr, nullptr, nullptr, 0, &box, nullptr);
}

// Acts on a change while it is being made and declines other browser actions. Mode, Key and Count
// pass straight through to success.
EFI_STATUS EFIAPI Callback(const EFI_HII_CONFIG_ACCESS_PROTOCOL*, EFI_BROWSER_ACTION action, EFI_QUESTION_ID question,
                           UINT8, EFI_IFR_TYPE_VALUE*, EFI_BROWSER_ACTION_REQUEST*) {
    if (action != EFI_BROWSER_ACTION_CHANGING) {
        return EFI_UNSUPPORTED;
    }
    POST_MANAGER_PROTOCOL& popups = *LocateProtocol<POST_MANAGER_PROTOCOL>();
    if (question == kNotify || question == kAsk) {
        // Preset so that the trace has a defined value even if the box stores no answer.
        UINT8 answer = kNoButton;
        popups.DisplayMsgBox(u"Sample", u"A word from the driver",
                             question == kAsk ? MSGBOX_TYPE_YES_NO : MSGBOX_TYPE_OK, &answer);
        Trace("sample: answer %d.", answer);
    } else if (question == kWork) {
        Work(popups);
    } else if (question == kLocked) {
        Trace("sample: refused.");
        // An error at this stage makes the browser drop the new value, so Locked keeps its old
        // level.
        return EFI_ACCESS_DENIED;
    }
    return EFI_SUCCESS;
}

EFI_STATUS EFIAPI ExtractConfig(const EFI_HII_CONFIG_ACCESS_PROTOCOL*, const CHAR16*, const CHAR16**, CHAR16**) {
    return EFI_NOT_FOUND;
}

EFI_STATUS EFIAPI RouteConfig(const EFI_HII_CONFIG_ACCESS_PROTOCOL*, const CHAR16*, const CHAR16**) {
    return EFI_NOT_FOUND;
}

// The length includes the header itself, so the end package with its empty body is 4 bytes long.
void AppendPackage(ByteWriter& list, UINT8 type, ByteSpan body) {
    list.Write(EFI_HII_PACKAGE_HEADER{static_cast<UINT32>(body.size() + sizeof(EFI_HII_PACKAGE_HEADER)), type})
        .Append(body);
}

}  // namespace

EFI_STATUS ImageMain(EFI_HANDLE, EFI_SYSTEM_TABLE*) {
    // Defaults are written only when the variable is missing, which preserves values saved
    // earlier. Count starts at the largest 64-bit number, the top of its question's range.
    if (!ReadVariable(kSample)) {
        Bytes values(kSampleSize);
        Store(values, kCount, ~UINT64{0});
        WriteVariable(kSample, kPersistentRuntime, values);
    }
    // Static, because the installed interfaces are still used after ImageMain returns.
    static EFI_HII_CONFIG_ACCESS_PROTOCOL access{ExtractConfig, RouteConfig, Callback};
    static DevicePath path;
    path.AppendRecord(VENDOR_DEVICE_PATH{.Guid = kSampleGuid});
    EFI_HANDLE driver = nullptr;
    // The null handle makes this call create a new one, and the next call adds the config access
    // to it.
    InstallProtocol(path.get(), &driver);
    InstallProtocol(&access, &driver);

    Strings strings;
    ByteWriter packages;
    // The forms go first because building them fills the strings that the next package holds.
    AppendPackage(packages, EFI_HII_PACKAGE_FORMS, BuildFormSet(strings).bytes);
    AppendPackage(packages, EFI_HII_PACKAGE_STRINGS, strings.Package());
    AppendPackage(packages, EFI_HII_PACKAGE_END, {});
    const auto size = static_cast<UINT32>(sizeof(EFI_HII_PACKAGE_LIST_HEADER) + packages.size());
    const Bytes list = ByteWriter().Write(kSampleGuid).U32(size).Append(packages.bytes()).Take();
    const auto* database = LocateProtocol<EFI_HII_DATABASE_PROTOCOL>();
    EFI_HII_HANDLE handle = nullptr;
    return database->NewPackageList(database, reinterpret_cast<const EFI_HII_PACKAGE_LIST_HEADER*>(list.data()), driver,
                                    &handle);
}
