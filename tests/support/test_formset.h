#pragma once

#include <functional>

#include "platform/device_path.h"
#include "tests/support/ifr_builder.h"

// Another driver's formset of the platform-setup class, with one buffer varstore (ifr::kBufferId) that it keeps itself.
class TestFormSet : public EFI_HII_CONFIG_ACCESS_PROTOCOL {
public:
    struct Call {
        EFI_BROWSER_ACTION action;
        EFI_QUESTION_ID question;
        UINT8 type;
        EFI_IFR_TYPE_VALUE* value;  // only during the call
        EFI_BROWSER_ACTION_REQUEST* request;
    };

    // Formsets with different numbers have different GUIDs and device paths.
    explicit TestFormSet(UINT8 number = 1);

    // `texts` get the string ids from kFirstText on.
    static constexpr EFI_STRING_ID kFirstText = 2;
    void Publish(const Ifr& forms, const std::vector<std::u16string>& texts = {});
    void PublishRaw(const Ifr& formset, const std::vector<std::u16string>& texts = {});
    void Update(const Ifr& forms);
    void Withdraw();

    Ifr Wrap(const Ifr& forms) const;

    EFI_GUID guid;
    EFI_HII_HANDLE handle = nullptr;
    Bytes buffer = Bytes(64);
    std::vector<std::u16string> routed;
    std::vector<EFI_BROWSER_ACTION> actions;
    std::function<EFI_STATUS(const Call&)> on_callback = [](const Call&) { return EFI_UNSUPPORTED; };

private:
    Bytes PackageList(const Ifr& formset, const std::vector<std::u16string>& texts) const;

    EFI_STATUS ExtractConfig(const CHAR16* request, const CHAR16** progress, CHAR16** results);
    EFI_STATUS RouteConfig(const CHAR16* configuration, const CHAR16** progress);
    EFI_STATUS Callback(EFI_BROWSER_ACTION action, EFI_QUESTION_ID question, UINT8 type, EFI_IFR_TYPE_VALUE* value,
                        EFI_BROWSER_ACTION_REQUEST* request);

    DevicePath path_;
    EFI_HANDLE driver_ = nullptr;
};
