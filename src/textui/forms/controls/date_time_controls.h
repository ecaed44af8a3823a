#pragma once

#include <array>
#include <optional>

#include "textui/forms/controls/form_control.h"

// Three fields in brackets, of which the current one is typed or stepped. The value may be the real-time clock's.
class DATE_TIME_CONTROL : public FORM_CONTROL {
public:
    using FORM_CONTROL::FORM_CONTROL;

    bool IsEditing() const override { return digits_.has_value(); }
    bool SetFocus(bool focus) override;

protected:
    static constexpr size_t kFieldCount = 3;

    struct FieldRange {
        UINT16 First;
        UINT16 Last;
        size_t Digits;
        bool UpWrapsFromAbove = false;     // A value above Last steps up to First.
        bool DownClampsFromAbove = false;  // A value above Last steps down to Last.
    };

    virtual FieldRange RangeOf(size_t field) const = 0;
    virtual UINT16 GetField(size_t field) const = 0;
    virtual void SetField(size_t field, UINT16 value) = 0;

    // Stores time_, of which one field has just been stepped.
    virtual void WriteStepped(bool up) = 0;
    virtual bool CommitsDigits() const { return true; }
    // Whether a prompt is too long for one row of `room` columns.
    virtual bool PromptOverflows(std::u16string_view prompt, UINTN room) const = 0;

    UINTN PromptColumns() const override { return ColumnsBeforeValue(); }
    void DrawFields(std::u16string_view lead, CHAR16 separator) const;
    void DrawDateTimePrompt() const;
    void ReadValue();
    bool WriteValue() const;

    EFI_TIME time_{};

private:
    bool HandleInput(const TextAction& action) override;
    SETUP_ACTION CommandOf(const TextAction& action) const;
    std::u16string FormatField(size_t field) const;
    void TypeDigit(CHAR16 digit);
    void StepField(bool up);
    void Commit();

    size_t field_ = 0;
    std::optional<std::u16string> digits_;  // What the current field shows until it is committed.
};

// [Weekday MM/DD/YYYY]
class DATE_CONTROL : public DATE_TIME_CONTROL {
public:
    using DATE_TIME_CONTROL::DATE_TIME_CONTROL;

private:
    enum Field : size_t { kMonth, kDay, kYear };

    FieldRange RangeOf(size_t field) const override;
    UINT16 GetField(size_t field) const override;
    void SetField(size_t field, UINT16 value) override;
    void WriteStepped(bool up) override;
    bool CommitsDigits() const override;
    bool PromptOverflows(std::u16string_view prompt, UINTN room) const override;
    void DrawShown() override;
};

// [HH:MM:SS]
class TIME_CONTROL : public DATE_TIME_CONTROL {
public:
    using DATE_TIME_CONTROL::DATE_TIME_CONTROL;

private:
    static constexpr std::array kFields = {&EFI_TIME::Hour, &EFI_TIME::Minute, &EFI_TIME::Second};

    FieldRange RangeOf(size_t field) const override;
    UINT16 GetField(size_t field) const override { return time_.*kFields[field]; }
    void SetField(size_t field, UINT16 value) override { time_.*kFields[field] = static_cast<UINT8>(value); }
    void WriteStepped(bool) override { WriteValue(); }
    bool PromptOverflows(std::u16string_view prompt, UINTN room) const override { return prompt.size() > room; }
    void DrawShown() override;
};
