// The toolkit under the whole graphical setup: it can be entered any number of times in one power-on, and the picture
// that stands in for failed images may be anything that a stick holds.

#include <zlib.h>

#include "engine/engine_state.h"
#include "setup/page_display.h"
#include "tests/support/setup_test.h"

namespace {

// A PNG that ends after its header, which claims a picture of side x side pixels.
Bytes PngHeaderOnly(UINT32 side) {
    constexpr UINT8 kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    constexpr UINT8 kType[] = {'I', 'H', 'D', 'R'};
    const Bytes chunk = ByteWriter().Append(kType).U32BigEndian(side).U32BigEndian(side).U8(8).U8(6).Fill(3).Take();
    return ByteWriter()
        .Append(kSignature)
        .U32BigEndian(static_cast<UINT32>(chunk.size() - sizeof(kType)))
        .Append(chunk)
        .U32BigEndian(crc32(0, chunk.data(), chunk.size()))
        .Take();
}

class SetupRunsTest : public SetupTest {
protected:
    void LeaveSetup() {
        QuitSetup();
        ASSERT_TRUE(machine.processor.RunUntil([] { return gPostState != POST_STATE_GRAPHICAL_SETUP; }));
    }

    void ComeBack() {
        machine.keyboard.Press(SCAN_DELETE);
        ASSERT_TRUE(machine.processor.RunUntil([] { return gPostState == POST_STATE_GRAPHICAL_SETUP; }));
        WaitForPage();
    }
};

TEST_F(SetupRunsTest, SetupCanBeEnteredAgainAndAgain) {
    EnterSetup();
    for (int run = 0; run < 6; ++run) {
        SCOPED_TRACE(run);
        Open({"Tuning"});
        ASSERT_TRUE(Shows("Power Saving Mode"));
        // The pointer and the keys must reach this run's page, not a stale one.
        Click(Find("Power Saving Mode"));
        EXPECT_EQ(Focused(), "Power Saving Mode");
        Press(SCAN_DOWN);
        EXPECT_NE(Focused(), "Power Saving Mode");
        ASSERT_NO_FATAL_FAILURE(LeaveSetup());
        ASSERT_NO_FATAL_FAILURE(ComeBack());
    }
}

TEST_F(SetupRunsTest, AHostilePlaceholderPictureStopsNothing) {
    const Bytes kFiles[] = {PngHeaderOnly(64), PngHeaderOnly(900000), PngHeaderOnly(0x7FFFFFFF), Bytes(3, 0xFF)};
    for (const Bytes& file : kFiles) {
        SCOPED_TRACE(&file - kFiles);
        if (&file != kFiles) {
            Restart();
        }
        FakeFileSystem& stick = machine.AddUsbDrive();
        stick.AddFile(u"\\invalid.png", file);
        ASSERT_NO_FATAL_FAILURE(EnterSetup());
        Open({"Tuning"});
        EXPECT_TRUE(Shows("Power Saving Mode"));
        EXPECT_THAT(stick.opened, testing::Contains(u"\\invalid.png"));
    }
}

}  // namespace
