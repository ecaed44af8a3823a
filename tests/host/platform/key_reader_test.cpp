#include "platform/key_reader.h"

#include "tests/support/firmware_test.h"

namespace {

using KeyReaderTest = FirmwareTest;

TEST_F(KeyReaderTest, WithoutTheKeyCodeModuleEveryKeyArrives) {
    machine.keyboard.Press({u'a', EFI_LEFT_CONTROL_PRESSED});
    machine.keyboard.Press(SCAN_F2);
    KeyReader reader;
    EXPECT_FALSE(reader.HasKeyCodeProtocol());
    EXPECT_EQ(reader.Poll()->KeyShiftState, EFI_SHIFT_STATE_VALID | EFI_LEFT_CONTROL_PRESSED);
    EXPECT_EQ(reader.Poll()->ScanCode, SCAN_F2);
    EXPECT_FALSE(reader.Poll());
}

TEST_F(KeyReaderTest, TheKeyCodeModuleGivesOnlyTheFirstQueuedKeyAndNoBareShift) {
    struct Module : KEY_CODE_PROTOCOL {
        std::deque<UI_KEY_RECORD> queue;
    } module{};
    module.ReadKey = [](KEY_CODE_PROTOCOL* self, UI_KEY_RECORD* key) EFIAPI -> EFI_STATUS {
        auto& queue = static_cast<Module*>(self)->queue;
        if (queue.empty()) {
            return EFI_NOT_READY;
        }
        *key = queue.front();
        queue.pop_front();
        return EFI_SUCCESS;
    };
    module.queue = {
        {.KeyToggleState = EFI_KEY_STATE_EXPOSED}, {.UnicodeChar = u'a', .KeyCode = 7}, {.UnicodeChar = u'b'}};
    InstallProtocol<KEY_CODE_PROTOCOL>(&module, &gST->ConsoleInHandle);

    KeyReader reader;
    EXPECT_FALSE(reader.Poll());
    EXPECT_EQ(reader.Poll()->KeyCode, 7U);
    EXPECT_FALSE(reader.Poll());
}

TEST_F(KeyReaderTest, WaitsAtAnyTaskPriority) {
    for (const EFI_TPL level : {TPL_APPLICATION, TPL_CALLBACK}) {
        const ScopedTpl tpl(level);
        const VirtualTime start = machine.events.now();
        EXPECT_FALSE(KeyReader().ReadKeyWithTimeout(50ms));
        EXPECT_GE(machine.events.now() - start, 50ms);
        EXPECT_LT(machine.events.now() - start, 70ms);

        machine.keyboard.Type(u"x");
        EXPECT_EQ(KeyReader().ReadKeyWithTimeout(50ms).value_or(UI_KEY_RECORD{}).UnicodeChar, u'x');
    }
}

}  // namespace
