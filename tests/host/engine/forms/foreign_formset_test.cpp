// The rarer ways in which other drivers keep their values and refer to one another.
#include "engine/engine_state.h"
#include "engine/exit_actions.h"
#include "engine/form_browser.h"
#include "platform/scope.h"
#include "platform/services.h"
#include "platform/text.h"
#include "tests/host/engine/forms/forms_test.h"

namespace {

class ForeignFormSetTest : public FormsTest {
protected:
    // A view of the driver as the protocol the engine calls, so a test can swap single functions
    // while the rest of the test driver keeps working.
    EFI_HII_CONFIG_ACCESS_PROTOCOL& access = driver;
};

// Makes a protocol function that ignores its arguments. Their types are deduced from the member it
// is assigned to, so one template fits functions of different signatures.
template <EFI_STATUS kStatus, typename... Arguments>
EFI_STATUS EFIAPI Answer(Arguments...) {
    return kStatus;
}

EFI_STATUS EFIAPI ExtractNamedValue(const EFI_HII_CONFIG_ACCESS_PROTOCOL*, const CHAR16* request, const CHAR16**,
                                    CHAR16** results) {
    // The answer repeats the request and adds a value: 2a for Speed, and otherwise 00480069, which
    // is "Hi" at four hex digits for each character.
    const std::u16string asked = request;
    *results = AllocatePoolString(asked + (asked.ends_with(u"&Speed") ? u"=2a" : u"=00480069"));
    return EFI_SUCCESS;
}

// Formsets 2 and 3 belong to one device, and formset 4 to another.
CHAR16* EFIAPI NameDevice(const EFI_DEVICE_PATH_PROTOCOL* path, BOOLEAN, BOOLEAN) {
    // The last byte of the GUID in the path is the formset's number, so 2 and 3 share a name and 4
    // has its own.
    const UINT8 number = reinterpret_cast<const VENDOR_DEVICE_PATH*>(path)->Guid.Data4[7];
    const bool is_test_driver = path->Type == HARDWARE_DEVICE_PATH && number >= 2 && number <= 4;
    return AllocatePoolString(!is_test_driver ? u"" : number == 4 ? u"Single" : u"Shared");
}

TEST_F(ForeignFormSetTest, NamedValuesAreReadAndRoutedByTheirNames) {
    const UINT16 kNames = 2;
    access.ExtractConfig = ExtractNamedValue;
    access.RouteConfig = Answer<EFI_SUCCESS>;
    // With a name-value store the second field is the string id of the name and not an offset: 2
    // is "Speed" and 3 is "Label".
    driver.Publish(Op(EFI_IFR_VARSTORE_NAME_VALUE_OP, kNames, driver.guid) +
                       Form(1, Byte({1, 2, 0, kNames}) + String({2, 3, 0, kNames}, 8)),
                   {u"Speed", u"Label"});
    LoadSetup();
    EXPECT_EQ(GetControlNumber(Control(1)), 0x2Au);
    EXPECT_EQ(LoadString16(*GetControlValue(Control(2))), u"Hi");

    SetControlNumber(Control(1), 0x3B);
    EXPECT_EQ(SaveAllVariables(), EFI_SUCCESS);
    // Only Speed was changed, but both names are expected, each exactly once.
    for (const std::u16string_view value : {u"&Speed=3B&", u"&Label=00480069&"}) {
        const auto carries = [&](const std::u16string& config) { return config.ends_with(value); };
        EXPECT_EQ(std::ranges::count_if(machine.config_routing.routed, carries), 1) << Narrow(value);
    }
}

TEST_F(ForeignFormSetTest, AStoreThatNeverAnswersFailsOnlyTheSaveThatLosesAChange) {
    access.ExtractConfig = Answer<EFI_NOT_FOUND>;
    access.RouteConfig = Answer<EFI_NOT_FOUND>;
    // Since the store cannot be read, the question falls back on its default of 7. Saving that
    // loses nothing and succeeds.
    LoadForm(Byte({1, 0})[Op(EFI_IFR_DEFAULT_OP, UINT16{0}, EFI_IFR_TYPE_NUM_SIZE_8, UINT8{7})]);
    EXPECT_EQ(SaveAllVariables(), EFI_SUCCESS);

    SetControlNumber(Control(1), 9);
    EXPECT_EQ(SaveAllVariables(), EFI_NOT_FOUND);
    // The failed save drops the 9 for the 7 again, so nothing is left to lose and the next save
    // succeeds.
    EXPECT_EQ(GetControlNumber(Control(1)), 7u);
    EXPECT_EQ(SaveAllVariables(), EFI_SUCCESS);

    // Offset 3F is 63, the last byte of the 64-byte store. Unlike elsewhere, the size below leaves
    // out the terminator.
    std::u16string last_byte = u"OFFSET=3F&WIDTH=1&VALUE=01";
    UINTN size = last_byte.size() * sizeof(CHAR16);
    // Raised by hand, because no callback is running here and the browser call is meant for use
    // inside one.
    const ScopedValue in_callback(gInDriverCallback, true);
    EXPECT_EQ(gFormBrowser2.BrowserCallback(&gFormBrowser2, &size, last_byte.data(), false, &driver.guid, u"Data"),
              EFI_SUCCESS);
}

TEST_F(ForeignFormSetTest, QuestionsThatOnlyACallbackKeepsHaveAValueEach) {
    // Both questions have store 0 and offset 0. They must not share a value, and saving must leave
    // the driver's buffer untouched.
    LoadForm(Byte({1, 0, EFI_IFR_FLAG_CALLBACK, 0}) + Byte({2, 0, EFI_IFR_FLAG_CALLBACK, 0}));
    EXPECT_EQ(Change(Control(1), 1), EFI_SUCCESS);
    EXPECT_EQ(Change(Control(2), 2), EFI_SUCCESS);
    EXPECT_EQ(SaveAllVariables(), EFI_SUCCESS);
    EXPECT_EQ(GetControlNumber(Control(1)), 1u);
    EXPECT_EQ(driver.buffer, Bytes(64));
}

TEST_F(ForeignFormSetTest, ADevicePathLeadsToThatDevicesFormsAndQuestions) {
    static constexpr EFI_DEVICE_PATH_TO_TEXT_PROTOCOL kToText{.ConvertDevicePathToText = NameDevice};
    InstallProtocol(&kToText);
    TestFormSet first(2), second(3), single(4);
    // Only the single device has a 1 behind question 9, so the suppression at the end proves which
    // device was read.
    single.buffer[0] = 1;
    for (TestFormSet* formset : {&first, &second, &single}) {
        formset->Publish(Form(1, {}) + Form(2, Byte({9, 0})));
    }
    const UINT16 kShared = TestFormSet::kFirstText, kSingle = kShared + 1, kAbsent = kShared + 2;
    const auto link = [](UINT16 id, const EFI_GUID& formset, UINT16 device) {
        return Question(EFI_IFR_REF_OP, {id}, UINT16{2}, UINT16{0}, formset, device);
    };
    const Ifr is_set = Number(9) + Op(EFI_IFR_QUESTION_REF3_OP, kSingle) + Op(EFI_IFR_TO_BOOLEAN_OP);
    // Link 1 needs the formset GUID to tell apart the two formsets on the shared device. Link 2
    // leaves it empty and goes by the device alone. Link 3 names a device that does not exist and
    // stays within its own formset.
    driver.Publish(Form(2, {}) + Form(1, link(1, second.guid, kShared) + link(2, {}, kSingle) + link(3, {}, kAbsent) +
                                             Op(EFI_IFR_SUPPRESS_IF_OP)[is_set + Byte({4, 0})]),
                   {u"Shared", u"Single", u"Absent"});
    LoadSetup();

    EXPECT_EQ(Control(1).DestPageId, FindPageByFormSetGuid(second.guid, 2));
    EXPECT_EQ(Control(2).DestPageId, FindPageByFormSetGuid(single.guid, 2));
    EXPECT_EQ(Control(3).DestPageId, Page().PageId);
    EXPECT_EQ(CheckControlConditions(Control(4)), CONDITION_SUPPRESS);
}

}  // namespace
