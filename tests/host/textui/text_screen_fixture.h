#pragma once

#include <gmock/gmock.h>

#include "engine/engine_state.h"
#include "platform/text.h"
#include "tests/support/driver_test.h"
#include "textui/drawing.h"
#include "textui/screen.h"

// The loaded driver with an empty 100 x 31 text screen.
class TextScreenTest : public DriverTest {
protected:
    void SetUp() override {
        ASSERT_EQ(LoadDriver(), EFI_SUCCESS);
        ClosePostKeyTimer();
        gPostState = POST_STATE_BOOT_MANAGER;
        ClearTextScreen();
        FlushScreen();
    }

    // Runs `code` up to its first wait for a key.
    void Start(std::function<void()> code) {
        machine.processor.Start(std::move(code));
        machine.processor.RunFor(200ms);
    }

    // Types the keys and lets the screen follow.
    void Press(std::initializer_list<Key> keys) {
        machine.keyboard.Type(keys);
        machine.processor.RunUntil([this] { return machine.keyboard.drained(); });
        machine.processor.RunFor(200ms);
    }
    void Type(std::u16string_view text) {
        machine.keyboard.Type(text);
        Press({});
    }

    bool HasReturned() const { return machine.processor.state() == FakeProcessor::State::kIdle; }

    testing::AssertionResult Shows(size_t column, size_t row, std::u16string_view text,
                                   std::optional<UINT8> attribute = std::nullopt) const {
        const UINT8 actual = machine.console.At(column, row).attribute;
        if (machine.console.TextAt(column, row, text.size()) == text && actual == attribute.value_or(actual)) {
            return testing::AssertionSuccess();
        }
        return testing::AssertionFailure() << "attribute " << int{actual} << " on\n" << Narrow(machine.console.Text());
    }
};
