#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bytes.h"
#include "textui/action_reader.h"

// The text of an input field. Its buffer never moves, is zero beyond the text and is wiped at the end, so it can hold
// a password and can be stored at the field's full width.
class FieldText {
public:
    explicit FieldText(size_t max_length, std::u16string_view text = {});
    FieldText(const FieldText&) = default;
    FieldText& operator=(const FieldText&) = delete;
    ~FieldText() { Wipe(buffer_); }

    // Keeps at most MaxLength characters.
    void Assign(std::u16string_view text);

    // Backspace, or a character while there is room for it. A masked field takes printable ASCII only. Any other key
    // runs HOOK_REJECTED_KEY.
    void Edit(const TextAction& action, bool masked);

    std::u16string_view View() const { return buffer_.data(); }
    std::u16string Shown(bool masked) const;
    size_t MaxLength() const { return buffer_.size() - 1; }

    // All MaxLength characters; a terminator follows them.
    std::span<CHAR16> Field() { return {buffer_.data(), MaxLength()}; }
    std::span<const CHAR16> Field() const { return {buffer_.data(), MaxLength()}; }

private:
    std::vector<CHAR16> buffer_;
};
