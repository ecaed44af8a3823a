#include "engine/database/ifr_opcode.h"

#include <vector>

#include "tests/support/firmware_test.h"
#include "tests/support/ifr_builder.h"

namespace {

using ifr::Op;

class IfrOpcodeTest : public FirmwareTest {};

std::vector<EFI_IFR_OPCODE> CodesInScope(const IfrOpcode& opcode) {
    std::vector<EFI_IFR_OPCODE> codes;
    for (const IfrOpcode& inner : opcode.Scope()) {
        codes.push_back(inner.Code());
    }
    return codes;
}

TEST_F(IfrOpcodeTest, WalksNestedScopes) {
    const Ifr text = Op(EFI_IFR_TEXT_OP, UINT16{0}, UINT16{0}, UINT16{0});
    const Ifr subtitle = Op(EFI_IFR_SUBTITLE_OP, UINT16{0}, UINT16{0}, UINT8{0})[text];
    const Ifr form = Op(EFI_IFR_FORM_OP, UINT16{1}, UINT16{0})[subtitle + Op(EFI_IFR_ONE_OF_OP)];
    const IfrOpcode start = IfrOpcode::Copy((form + Op(EFI_IFR_TRUE_OP)).bytes);

    EXPECT_EQ(CodesInScope(start),
              (std::vector{EFI_IFR_SUBTITLE_OP, EFI_IFR_TEXT_OP, EFI_IFR_END_OP, EFI_IFR_ONE_OF_OP}));
    EXPECT_EQ(start.Last().Offset(), form.bytes.size() - 2);
    EXPECT_EQ(start.NextSibling().Code(), EFI_IFR_TRUE_OP);
    EXPECT_EQ(start.Next().Code(), EFI_IFR_SUBTITLE_OP);
    EXPECT_EQ(start.Next().NextSibling().Code(), EFI_IFR_ONE_OF_OP);
    EXPECT_EQ(start.FindInScope(EFI_IFR_TEXT_OP).Offset(), 6 + 7u);
    // An opcode that opens no scope has none to walk and is its own last.
    EXPECT_TRUE(CodesInScope(start.NextSibling()).empty());
    EXPECT_EQ(start.NextSibling().Last(), start.NextSibling());
}

TEST_F(IfrOpcodeTest, StaysInsideABrokenRun) {
    const Bytes unclosed = (Op(EFI_IFR_FORM_OP, UINT16{1}, UINT16{0}) + Op(EFI_IFR_TRUE_OP)).bytes;
    Bytes open = unclosed;
    open[1] |= 0x80;
    const IfrOpcode form = IfrOpcode::Copy(open);
    EXPECT_EQ(CodesInScope(form), std::vector{EFI_IFR_TRUE_OP});
    EXPECT_FALSE(form.Last());
    EXPECT_FALSE(form.NextSibling());

    const struct {
        const char* name;
        Bytes run;
    } cases[] = {
        {"length below a header", {EFI_IFR_TRUE_OP, 1, EFI_IFR_FALSE_OP, 2}},
        {"length past the run", {EFI_IFR_TRUE_OP, 5, 0, 0}},
        {"a single byte", {EFI_IFR_TRUE_OP}},
    };
    for (const auto& entry : cases) {
        EXPECT_FALSE(IfrOpcode::Copy(entry.run)) << entry.name;
    }
    // The next opcode claims more than is left: the walk ends at the one before it.
    Bytes tail = (Op(EFI_IFR_FORM_OP, UINT16{1}, UINT16{0})[Op(EFI_IFR_TRUE_OP)]).bytes;
    tail.back() = 9;
    const IfrOpcode cut = IfrOpcode::Copy(tail);
    EXPECT_EQ(CodesInScope(cut), std::vector{EFI_IFR_TRUE_OP});
    EXPECT_FALSE(cut.Last());
    EXPECT_FALSE(cut.Next().Next());
}

TEST_F(IfrOpcodeTest, ReadsOnlyItsOwnBytes) {
    // A FORM cut short after its form id, followed by bytes that a wider read must not see.
    const Bytes run = (Op(EFI_IFR_FORM_OP, UINT16{0x1234}) + Op(EFI_IFR_UINT8_OP, UINT8{0xAB})).bytes;
    const IfrOpcode form = IfrOpcode::Copy(run);
    EXPECT_EQ(form.Length(), 4u);
    EXPECT_FALSE(form.OpensScope());
    EXPECT_EQ(form.Operand<EFI_FORM_ID>(), 0x1234);
    EXPECT_EQ(form.Read<UINT32>(2), 0x1234u);
    EXPECT_EQ(form.As<EFI_IFR_FORM>().FormTitle, 0);
    EXPECT_EQ(form.Read<UINT8>(4), 0);
    EXPECT_EQ(form.Data().size(), 4u);
    EXPECT_EQ(form.Next().Operand<UINT8>(), 0xAB);

    const IfrOpcode none;
    EXPECT_EQ(none.Code(), EFI_IFR_INVALID_OP);
    EXPECT_EQ(none.Length(), 0u);
    EXPECT_FALSE(none.OpensScope());
    EXPECT_TRUE(none.Data().empty());
    EXPECT_EQ(none.Read<UINT16>(0), 0);
    EXPECT_FALSE(none.Next());
    EXPECT_TRUE(CodesInScope(none).empty());
}

}  // namespace
