#include "engine/forms/driver_callback.h"

#include "engine/database/setup_database.h"
#include "engine/delegates.h"
#include "engine/engine_state.h"
#include "engine/forms/action_request.h"
#include "engine/forms/formset_changes.h"
#include "engine/forms/question.h"
#include "engine/forms/question_value.h"
#include "engine/hii_strings.h"
#include "engine/password.h"
#include "platform/scope.h"
#include "platform/services.h"
#include "platform/state_reset.h"
#include "platform/uefi/console.h"

bool gDiscardRequested = false;

namespace {

constexpr size_t kMaxCallbackDepth = 10;

// Empty when none is kept.
Bytes gOldQuestionValue;
Bytes gNewQuestionValue;

std::vector<CallbackContext> gCallbackContexts;

const StateReset kReset([] {
    gDiscardRequested = false;
    gOldQuestionValue = {};
    gNewQuestionValue = {};
    gCallbackContexts = {};
});

// A driver may show a text popup of its own from its callback. Over the graphical setup that leaves a text box on
// the pages, which know nothing of it: the setup has to paint everything again once the driver has written.
class ConsoleWriteWatch {
public:
    ConsoleWriteWatch() {
        EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* console = gST->ConOut;
        if (gPostState != POST_STATE_GRAPHICAL_SETUP || !console || gForward) {
            return;
        }
        console_ = console;
        gWritten = false;
        gForward = std::exchange(console->OutputString, &OutputString);
    }
    ~ConsoleWriteWatch() {
        if (!console_) {
            return;
        }
        console_->OutputString = std::exchange(gForward, nullptr);
        if (gWritten && gGraphicalSetup) {
            gGraphicalSetup->RepaintScreen();
        }
    }
    ConsoleWriteWatch(const ConsoleWriteWatch&) = delete;
    ConsoleWriteWatch& operator=(const ConsoleWriteWatch&) = delete;

private:
    static EFI_STATUS EFIAPI OutputString(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* self, const CHAR16* text) {
        gWritten = true;
        return gForward(self, text);
    }

    static inline decltype(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL::OutputString) gForward = nullptr;
    static inline bool gWritten = false;
    EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* console_ = nullptr;
};

std::optional<EFI_BROWSER_ACTION> ToBrowserAction(DRIVER_CALLBACK_ACTION action) {
    switch (action) {
    case DRIVER_CALLBACK_CHANGE:
        return EFI_BROWSER_ACTION_CHANGING;
    case DRIVER_CALLBACK_RETRIEVE:
        return EFI_BROWSER_ACTION_RETRIEVE;
    case DRIVER_CALLBACK_FORM_OPEN:
        return EFI_BROWSER_ACTION_FORM_OPEN;
    case DRIVER_CALLBACK_FORM_CLOSE:
        return EFI_BROWSER_ACTION_FORM_CLOSE;
    case DRIVER_CALLBACK_DEFAULT_STANDARD:
        return EFI_BROWSER_ACTION_DEFAULT_STANDARD;
    case DRIVER_CALLBACK_DEFAULT_MANUFACTURING:
        return EFI_BROWSER_ACTION_DEFAULT_MANUFACTURING;
    }
    return std::nullopt;
}

// For a question without stored value, the driver's data is that of its first buffer.
CallbackContext ContextOf(EFI_HII_HANDLE handle, UINT32 variable_index) {
    const VARIABLE_INFO* own = GetVariableRecord(variable_index);
    if (own && !own->Has(kVariableInMemory)) {
        return {handle, variable_index};
    }
    const auto buffer = std::ranges::find_if(gVariableList, [&](const VARIABLE_INFO& variable) {
        return variable.HiiHandle == handle &&
               !variable.Has(kVariableInMemory | kVariableEfiVarStore | kVariableNameValue);
    });
    return {handle, buffer != gVariableList.end() ? static_cast<UINT32>(buffer - gVariableList.begin()) : kNoVariable};
}

EFI_STATUS CallConfigAccessCallback(CallbackContext context, EFI_QUESTION_ID question_id, UINT8 type,
                                    EFI_IFR_TYPE_VALUE* value, EFI_BROWSER_ACTION action) {
    EFI_HANDLE driver = nullptr;
    EFI_STATUS status = LocateHiiProtocols();
    if (!EFI_ERROR(status)) {
        status = gHiiDatabase->GetPackageListHandle(gHiiDatabase, context.HiiHandle, &driver);
    }
    if (EFI_ERROR(status)) {
        return status;
    }
    const auto* access = driver ? HandleProtocol<EFI_HII_CONFIG_ACCESS_PROTOCOL>(driver) : nullptr;
    if (!access || !access->Callback) {
        return EFI_UNSUPPORTED;
    }
    if (!PushCallbackContext(context)) {
        return EFI_OUT_OF_RESOURCES;
    }
    EFI_BROWSER_ACTION_REQUEST request = EFI_BROWSER_ACTION_REQUEST_NONE;
    {
        const ScopedValue in_callback(gInDriverCallback, true);
        const ScopedValue in_broadcast(gInFormBroadcast, true);
        const ConsoleWriteWatch watch;
        gBrowserAction = action;
        status = access->Callback(access, action, question_id, type, value, &request);
        gBrowserAction = 0;
    }
    ForgetReusedHiiStrings();
    PopCallbackContext();
    if (!EFI_ERROR(status)) {
        PurgeRemovedFormSets();
        ProcessActionRequest(request);
    }
    return status;
}

// A question's value in the form in which its driver sees and may change it.
class CallbackValue {
public:
    // Works on a copy of the control: the callback may have the screen that owns the original rebuilt.
    explicit CallbackValue(const CONTROL_INFO& control) : control_(control) {}

    ~CallbackValue() {
        // No typed text may stay behind, here or in the HII database.
        if (text_id_ != kNoString) {
            SetStringAllLanguages(control_.HiiHandle, text_id_, u"");
        }
        Wipe(stored_);
        Wipe(offered_);
    }

    // `typed_password` is offered in place of the cached bytes, which are encoded.
    EFI_STATUS Load(ByteSpan typed_password) {
        const EFI_IFR_OPCODE code = control_.Question.Code();
        if (code == EFI_IFR_ACTION_OP || code == EFI_IFR_REF_OP) {
            type_ = code == EFI_IFR_ACTION_OP ? EFI_IFR_TYPE_OTHER : EFI_IFR_TYPE_REF;
            Store(record_, 0, code == EFI_IFR_ACTION_OP ? control_.Question.As<EFI_IFR_ACTION>().QuestionConfig : 0);
            return EFI_SUCCESS;
        }
        std::optional<Bytes> stored = control_.HasStorage() ? GetControlValue(control_) : ReadClock();
        if (!stored) {
            return EFI_INVALID_PARAMETER;
        }
        stored_ = std::move(*stored);
        type_ = TypeOf(control_.Question);
        typed_ = code == EFI_IFR_PASSWORD_OP && !typed_password.empty();
        offered_ = ToBytes(typed_ ? typed_password : stored_);
        if (type_ == EFI_IFR_TYPE_STRING) {
            std::u16string text = LoadString16(offered_);
            text_id_ = AddStringAllLanguages(control_.HiiHandle, text);
            Wipe(text);
            Store(record_, 0, text_id_);
            return text_id_ != kNoString ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
        }
        record_.resize(std::max(record_.size(), offered_.size()));
        StoreBytes(record_, 0, offered_);
        return EFI_SUCCESS;
    }

    EFI_STATUS Call(EFI_BROWSER_ACTION action) {
        return CallConfigAccessCallback(ContextOf(control_.HiiHandle, control_.VariableIndex), control_.QuestionId,
                                        type_, reinterpret_cast<EFI_IFR_TYPE_VALUE*>(record_.data()), action);
    }

    // While the driver decides about a change, the cache shows it the value from before.
    void Withdraw(ByteSpan old_value) {
        withdrawn_ = !old_value.empty() && !stored_.empty();
        if (withdrawn_) {
            SetControlValue(control_, old_value);
        }
    }

    // Leaves the cache alone when there is nothing new: the driver may have set it through BrowserCallback.
    void Accept() {
        if (stored_.empty()) {
            return;
        }
        const bool is_new = type_ == EFI_IFR_TYPE_STRING ? TakeText() : TakeBytes();
        if (is_new || withdrawn_) {
            SetControlValue(control_, stored_);
        }
    }

private:
    static UINT8 TypeOf(const IfrOpcode& question) {
        switch (question.Code()) {
        case EFI_IFR_ONE_OF_OP:
        case EFI_IFR_NUMERIC_OP:
            return question.As<EFI_IFR_NUMERIC>().Flags & EFI_IFR_NUMERIC_SIZE;
        case EFI_IFR_CHECKBOX_OP:
            return EFI_IFR_TYPE_BOOLEAN;
        case EFI_IFR_PASSWORD_OP:
        case EFI_IFR_STRING_OP:
            return EFI_IFR_TYPE_STRING;
        case EFI_IFR_DATE_OP:
            return EFI_IFR_TYPE_DATE;
        case EFI_IFR_TIME_OP:
            return EFI_IFR_TYPE_TIME;
        default:
            return EFI_IFR_TYPE_BUFFER;
        }
    }

    std::optional<Bytes> ReadClock() const {
        EFI_TIME now{};
        if (GetClockStorage(control_.Question) == QF_STORAGE_NORMAL || EFI_ERROR(GetDateTimeValue(control_, now))) {
            return std::nullopt;
        }
        return control_.Type == CONTROL_TYPE_DATE ? ToBytes(BytesOf(EFI_HII_DATE{now.Year, now.Month, now.Day}))
                                                  : ToBytes(BytesOf(EFI_HII_TIME{now.Hour, now.Minute, now.Second}));
    }

    bool TakeBytes() {
        stored_.assign(record_.begin(), record_.begin() + stored_.size());
        return stored_ != offered_;
    }

    // Only a text that was typed or that the driver changed is stored: the cached one is encoded already.
    bool TakeText() {
        std::u16string offered = LoadString16(offered_);
        const auto id = *::Load<EFI_STRING_ID>(record_);
        std::u16string text = GetHiiString(control_.HiiHandle, id).value_or(offered);
        const bool is_new = typed_ || text != offered;
        if (is_new) {
            const bool encode = control_.Type == CONTROL_TYPE_PASSWORD && IsEncodedPasswordQuestion(control_);
            const size_t width = stored_.size();
            Wipe(stored_);
            stored_ = encode ? TextToStorage(EncodePassword(text, width), width) : TextToStorage(text, width);
        }
        Wipe(offered);
        Wipe(text);
        return is_new;
    }

    const CONTROL_INFO control_;
    UINT8 type_ = EFI_IFR_TYPE_UNDEFINED;
    Bytes record_ = Bytes(sizeof(EFI_IFR_TYPE_VALUE));  // longer for an ordered list
    Bytes stored_;                                      // empty for a question without value
    Bytes offered_;
    EFI_STRING_ID text_id_ = kNoString;
    bool typed_ = false;
    bool withdrawn_ = false;
};

}  // namespace

CallbackContext CurrentCallbackContext() {
    return gCallbackContexts.empty() ? CallbackContext() : gCallbackContexts.back();
}

bool PushCallbackContext(CallbackContext context) {
    if (gCallbackContexts.size() >= kMaxCallbackDepth) {
        return false;
    }
    gCallbackContexts.push_back(context);
    return true;
}

void PopCallbackContext() {
    if (!gCallbackContexts.empty()) {
        gCallbackContexts.pop_back();
    }
}

void SaveQuestionOldValue(const CONTROL_INFO* control) {
    Wipe(gOldQuestionValue);
    if (control && control->IsInteractive()) {
        gOldQuestionValue = GetControlValue(*control).value_or(Bytes());
    }
}

void SaveQuestionNewValue(const CONTROL_INFO* control, ByteSpan value) {
    Wipe(gNewQuestionValue);
    if (control && control->IsInteractive()) {
        gNewQuestionValue.resize(GetControlValueWidth(*control));
        StoreBytes(gNewQuestionValue, 0, value.first(std::min(value.size(), gNewQuestionValue.size())));
    }
}

EFI_STATUS InvokeDriverCallback(const CONTROL_INFO& control, DRIVER_CALLBACK_ACTION action) {
    Bytes old_value = std::exchange(gOldQuestionValue, {});
    Bytes new_value = std::exchange(gNewQuestionValue, {});
    const ScopeExit wipe([&] {
        Wipe(old_value);
        Wipe(new_value);
    });
    const std::optional<EFI_BROWSER_ACTION> browser_action = ToBrowserAction(action);
    if (!browser_action) {
        return EFI_UNSUPPORTED;
    }
    if (control.HiiHandle == kEngineStrings) {
        return EFI_SUCCESS;
    }

    CallbackValue value(control);
    if (action != DRIVER_CALLBACK_FORM_OPEN) {
        if (const EFI_STATUS status = value.Load(new_value); EFI_ERROR(status)) {
            return status;
        }
        value.Withdraw(old_value);
    }
    const bool is_change = action == DRIVER_CALLBACK_CHANGE;
    const bool is_link = control.Question.Code() == EFI_IFR_REF_OP;

    const ScopedValue discard(gDiscardRequested, false);
    const EFI_STATUS status = value.Call(*browser_action);
    if (EFI_ERROR(status) && !(is_change && status == EFI_UNSUPPORTED)) {
        return status;
    }
    if (!gDiscardRequested) {
        value.Accept();
    }
    if (is_change && !is_link) {
        value.Call(EFI_BROWSER_ACTION_CHANGED);
    }
    return EFI_SUCCESS;
}

void InvokeRefreshCallback(const CONTROL_INFO& control) {
    const ScopedValue old_value(gOldQuestionValue, {});
    const ScopedValue new_value(gNewQuestionValue, {});
    RefreshQuestionValue(control);
    if (control.IsInteractive()) {
        SaveQuestionOldValue(&control);
        InvokeDriverCallback(control, DRIVER_CALLBACK_CHANGE);
    }
}

EFI_STATUS InvokeChangedCallback(EFI_HII_HANDLE handle, EFI_QUESTION_ID question_id, UINT64 value) {
    EFI_IFR_TYPE_VALUE record{};
    record.u64 = value;
    const EFI_STATUS status = CallConfigAccessCallback(ContextOf(handle, kNoVariable), question_id,
                                                       EFI_IFR_TYPE_NUM_SIZE_64, &record, EFI_BROWSER_ACTION_CHANGED);
    PurgeRemovedFormSets();
    return status;
}

EFI_STATUS InvokePeriodicActionCallback(const CONTROL_INFO& control) {
    EFI_IFR_TYPE_VALUE record{};
    record.string = GetPromptStringId(control.Question);
    return CallConfigAccessCallback(ContextOf(control.HiiHandle, control.VariableIndex), control.QuestionId,
                                    EFI_IFR_TYPE_OTHER, &record, EFI_BROWSER_ACTION_CHANGING);
}

void BroadcastFormCallback(DRIVER_CALLBACK_ACTION action) {
    const ScopedValue in_broadcast(gInFormBroadcast, true);
    for (size_t page = 0; page < gPageList.size(); ++page) {
        for (size_t position = 0; const CONTROL_INFO* control = GetPageControl(page, position); ++position) {
            const bool exempt = action == DRIVER_CALLBACK_RETRIEVE && control->QuestionId == kUnsolicitedQuestionId;
            if (control->IsInteractive() && !exempt) {
                SaveQuestionOldValue(nullptr);
                InvokeDriverCallback(*control, action);
            }
        }
    }
}

EFI_STATUS ProcessActionConfig(const CONTROL_INFO& control) {
    if (!control.Question) {
        return EFI_UNSUPPORTED;
    }
    const EFI_STRING_ID id = control.Question.As<EFI_IFR_ACTION>().QuestionConfig;
    const bool has_config = control.Question.Code() == EFI_IFR_ACTION_OP && id != 0;
    const std::u16string config = has_config ? GetHiiString(control.HiiHandle, id).value_or(u"") : u"";
    if (config.empty()) {
        return EFI_SUCCESS;
    }
    const ScopedValue in_callback(gInDriverCallback, true);
    const CHAR16* progress = nullptr;
    return gHiiConfigRouting->RouteConfig(gHiiConfigRouting, config.c_str(), &progress);
}
