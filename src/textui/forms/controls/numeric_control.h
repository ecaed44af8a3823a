#pragma once

#include "textui/forms/controls/edit_control.h"

// A number that is typed, or stepped with '+' and '-'. Signed values are held sign-extended to 64 bits.
class NUMERIC_CONTROL : public EDIT_CONTROL {
public:
    explicit NUMERIC_CONTROL(const ControlSetup& setup);

private:
    enum class Base { kSigned, kUnsigned, kHexadecimal };

    std::u16string ValueText() const override { return FormatNumericValue(CurrentValue()); }
    void DrawShown() override;
    bool HandleInput(const TextAction& action) override;

    UINT64 Extend(UINT64 stored) const;
    UINT64 Rank(UINT64 value) const;
    bool IsNumericInRange(UINT64 value) const;
    UINT64 CurrentValue() const;
    std::u16string FormatNumericValue(UINT64 value) const;
    std::optional<UINT64> StringToNumber(std::u16string_view text) const;
    bool IsDigitOfBase(CHAR16 character) const;

    void Commit();
    void StoreNumber(UINT64 value);
    bool StepNumericValue(bool up);

    size_t width_;
    Base base_;
    UINT64 minimum_;
    UINT64 maximum_;
    UINT64 step_;
};
