/*
 * Drives a driver's form callback from the engine's side and checks what each answer does to the
 * values. A test usually publishes a formset, loads it, puts a lambda in driver.on_callback and
 * then changes, retrieves or refreshes a question. Two copies of a value matter throughout: the
 * engine's cache, which SetControlNumber and GetControlNumber work on, and driver.buffer, the
 * driver's own storage, which changes when values are routed to it. driver.actions records the
 * callbacks in order, so a test can tell a skipped step from one that had no effect.
 */
#include "engine/defaults.h"
#include "engine/delegates.h"
#include "engine/engine_state.h"
#include "engine/exit_actions.h"
#include "engine/form_browser.h"
#include "engine/forms/formset_changes.h"
#include "engine/forms/question_value.h"
#include "engine/hii_strings.h"
#include "engine/password.h"
#include "engine/variable_cache.h"
#include "engine/variable_image.h"
#include "platform/modules/setup_notifications.h"
#include "platform/scope.h"
#include "platform/uefi/console.h"
#include "tests/host/engine/forms/forms_test.h"
#include "tests/host/engine/forms/recording_presenter.h"
#include "tests/support/repaint_counter.h"

namespace {

using DriverCallbackTest = FormsTest;
using Call = TestFormSet::Call;
using Actions = std::vector<EFI_BROWSER_ACTION>;

// Goes third in a question's braces, after its id and its storage offset. Questions built without
// it take part in storage but are not interactive.
constexpr UINT8 kInteractive = EFI_IFR_FLAG_CALLBACK;

// EFI_UNSUPPORTED counts as consent, just like success: the new 5 stays and CHANGED follows.
// EFI_ACCESS_DENIED at CHANGING puts 1 back and ends the exchange, so CHANGED is never sent.
TEST_F(DriverCallbackTest, OnlyARefusalKeepsTheOldValue) {
    LoadForm(Byte({1, 0, kInteractive}));
    const Actions both = {EFI_BROWSER_ACTION_CHANGING, EFI_BROWSER_ACTION_CHANGED};
    const std::tuple<EFI_STATUS, UINT64, Actions> cases[] = {
        {EFI_SUCCESS, 5, both},
        {EFI_UNSUPPORTED, 5, both},
        {EFI_ACCESS_DENIED, 1, {EFI_BROWSER_ACTION_CHANGING}},
    };
    for (const auto& [answer, value, actions] : cases) {
        // The cases share one driver, so the record has to start empty for each of them.
        driver.actions.clear();
        driver.on_callback = [&](const Call& call) {
            EXPECT_EQ(call.value->u8, 5);
            // The driver is offered 5 in call.value both times, but the cache still holds 1 during
            // CHANGING and takes the 5 before CHANGED.
            EXPECT_EQ(GetControlNumber(Control(1)), call.action == EFI_BROWSER_ACTION_CHANGING ? 1u : 5u);
            return answer;
        };
        SetControlNumber(Control(1), 1);
        EXPECT_EQ(EFI_ERROR(Change(Control(1), 5)), value != 5);
        EXPECT_EQ(GetControlNumber(Control(1)), value);
        EXPECT_EQ(driver.actions, actions);
    }
}

// A retrieve normally copies call.value back into the question. Here the callback leaves
// call.value alone and writes 9 through the browser, and that copy must not put the old value over
// the 9.
TEST_F(DriverCallbackTest, WhatTheDriverWritesThroughTheBrowserMeanwhileStays) {
    LoadForm(Byte({1, 0, kInteractive}));
    driver.on_callback = [&](const Call&) {
        std::u16string config = u"OFFSET=0&WIDTH=1&VALUE=09";
        // The size is in bytes and counts the terminator: 25 characters and a null make 52.
        UINTN size = (config.size() + 1) * sizeof(CHAR16);
        return gFormBrowser2.BrowserCallback(&gFormBrowser2, &size, config.data(), false, nullptr, nullptr);
    };
    EXPECT_EQ(InvokeDriverCallback(Control(1), DRIVER_CALLBACK_RETRIEVE), EFI_SUCCESS);
    EXPECT_EQ(GetControlNumber(Control(1)), 9u);
}

TEST_F(DriverCallbackTest, TheDriverMayChangeATextOrAWholeList) {
    // Twenty entries of two bytes each, the width coming from the UINT16 option, take 40 bytes, so
    // index 39 used below is the last byte of the list.
    const Ifr list = Question(EFI_IFR_ORDERED_LIST_OP, {2, 16, kInteractive}, UINT8{20}, UINT8{0})[Option(UINT16{1})];
    LoadForm(String({1, 0, kInteractive}, 4) + list);
    EFI_STRING_ID text_id = 0;
    driver.on_callback = [&](const Call& call) {
        if (call.type == EFI_IFR_TYPE_BUFFER) {
            // A list arrives as raw bytes at call.value and not as a member of the value union,
            // hence the cast.
            reinterpret_cast<UINT8*>(call.value)[39] = 7;
        } else if (call.action == EFI_BROWSER_ACTION_CHANGING) {
            // A text is handed over as a string id, and the driver edits it by changing that
            // string. The id is kept so that the test can look at the string once the call is
            // over.
            text_id = call.value->string;
            SetStringAllLanguages(driver.handle, text_id, machine.hii.Text(driver.handle, text_id) + u"xyz");
        }
        return EFI_SUCCESS;
    };
    // The number packs two UTF-16 units, low one first, so the question receives "ab". The driver
    // makes it "abxyz", which is cut to the four characters the question holds: "abxy".
    EXPECT_EQ(Change(Control(1), u'a' | u'b' << 16), EFI_SUCCESS);
    EXPECT_EQ(LoadString16(*GetControlValue(Control(1))), u"abxy");
    // The string lent to the driver is emptied afterwards, so the typed text does not linger in
    // its string package.
    EXPECT_EQ(machine.hii.Text(driver.handle, text_id), u"");

    InvokeDriverCallback(Control(2), DRIVER_CALLBACK_RETRIEVE);
    EXPECT_EQ(GetControlValue(Control(2))->at(39), 7);
}

TEST_F(DriverCallbackTest, APasswordIsEncodedOnce) {
    const UINT16 kEngineStore = 2;
    // The password sits at the start of the engine's own 81-byte variable. Its maximum of 20
    // characters at two bytes each gives the 40 bytes used below.
    driver.Publish(Op(EFI_IFR_VARSTORE_OP, kEngineVariable.Guid, kEngineStore, UINT16{81}, "QORVYNSetup") +
                   Form(1, Question(EFI_IFR_PASSWORD_OP, {1, 0, kInteractive, kEngineStore}, UINT16{3}, UINT16{20})));
    LoadSetup();
    driver.on_callback = [](const Call&) { return EFI_SUCCESS; };
    const Bytes encoded = TextToStorage(EncodePassword(u"secret", 40), 40);

    // The plain text is only the pending new value here. The change callback that follows is what
    // turns it into the encoded form in the cache.
    SaveQuestionNewValue(&Control(1), TextToStorage(u"secret", 40));
    ASSERT_EQ(InvokeDriverCallback(Control(1), DRIVER_CALLBACK_CHANGE), EFI_SUCCESS);
    EXPECT_EQ(GetControlValue(Control(1)), encoded);
    // Both broadcasts go over a value that is already encoded. Encoding it again on the way back
    // from the driver would leave a password that no longer matches.
    BroadcastFormCallback(DRIVER_CALLBACK_RETRIEVE);
    BroadcastFormCallback(DRIVER_CALLBACK_FORM_CLOSE);
    EXPECT_EQ(GetControlValue(Control(1)), encoded);
}

// Every callback starts another on the same question. Ten reach the driver, the eleventh is
// refused before it does, and its EFI_OUT_OF_RESOURCES travels back up through all the returns.
// The in-callback flag must be down again once the outermost call ends.
TEST_F(DriverCallbackTest, NestingEndsAtTen) {
    LoadForm(Byte({1, 0, kInteractive}));
    driver.on_callback = [&](const Call&) { return InvokeDriverCallback(Control(1), DRIVER_CALLBACK_RETRIEVE); };
    EXPECT_EQ(InvokeDriverCallback(Control(1), DRIVER_CALLBACK_RETRIEVE), EFI_OUT_OF_RESOURCES);
    EXPECT_EQ(driver.actions.size(), 10u);
    EXPECT_FALSE(gInDriverCallback);
}

// A driver's own text popup over the graphical setup is left on the pages unless the setup paints them again.
TEST_F(DriverCallbackTest, ADriverThatWritesOnTheConsoleOverSetupHasItRepaint) {
    LoadForm(Byte({1, 0, kInteractive}));
    RepaintCounter setup;
    const ScopedValue plugged(gGraphicalSetup, static_cast<GraphicalSetupDelegate*>(&setup));
    // Kept to show that the console's function pointer is the same after each callback, whether or
    // not the driver wrote anything.
    const auto output = gST->ConOut->OutputString;
    const std::pair<POST_STATE, bool> cases[] = {
        {POST_STATE_GRAPHICAL_SETUP, false}, {POST_STATE_GRAPHICAL_SETUP, true}, {POST_STATE_BOOT_MANAGER, true}};
    for (const auto& [state, writes] : cases) {
        gPostState = state;
        setup.repaints = 0;
        // The flag is copied into the lambda, because the lambda stays in driver.on_callback after
        // this pass of the loop and its variables are gone.
        driver.on_callback = [writes_text = writes](const Call&) {
            if (writes_text) {
                gST->ConOut->OutputString(gST->ConOut, u"Error!");
            }
            return EFI_SUCCESS;
        };
        InvokeDriverCallback(Control(1), DRIVER_CALLBACK_RETRIEVE);
        // Only the middle case repaints, and just once: the first writes nothing, and in the last
        // the graphical setup is not the current state.
        EXPECT_EQ(setup.repaints, state == POST_STATE_GRAPHICAL_SETUP && writes ? 1 : 0) << state << writes;
        EXPECT_EQ(gST->ConOut->OutputString, output) << "the console is left as it was";
    }
}

TEST_F(DriverCallbackTest, ApplyAndDiscardReachTheLinkedPagesOnly) {
    // Page 1 links to 2, page 2 links twice to 3, and 3 links back to 2. A walk from page 2
    // therefore meets both a duplicate link and a cycle, and never gets to page 1.
    driver.Publish(Form(1, Byte({1, 0}) + Link(4, 2)) + Form(2, Byte({2, 1, kInteractive}) + Link(5, 3) + Link(7, 3)) +
                   Form(3, Byte({3, 2}) + Link(6, 2)));
    LoadSetup();
    // The walk starts from the current page, so this decides which questions an apply or a discard
    // covers.
    gCurrentPageIndex = Page(2).PageId;
    // The lambda holds both variables by reference, so assigning to them later turns the same
    // callback from apply on CHANGED into discard on CHANGING.
    EFI_BROWSER_ACTION when = EFI_BROWSER_ACTION_CHANGED;
    EFI_BROWSER_ACTION_REQUEST request = EFI_BROWSER_ACTION_REQUEST_FORM_APPLY;
    driver.on_callback = [&](const Call& call) {
        *call.request = call.action == when ? request : EFI_BROWSER_ACTION_REQUEST_NONE;
        return EFI_SUCCESS;
    };
    SetControlNumber(Control(1), 11);
    SetControlNumber(Control(3), 33);
    Change(Control(2), 22);
    // Each question is written as the walk reaches it, and a page once however many links lead to it.
    EXPECT_EQ(driver.routed.size(), 2u);
    // Byte 0 stays 0 although question 1 has 11 in the cache, because no link leads from page 2 to
    // page 1.
    EXPECT_EQ(Bytes(driver.buffer.begin(), driver.buffer.begin() + 3), (Bytes{0, 22, 33}));
    Change(Control(2), 23);
    EXPECT_EQ(driver.routed.size(), 4u) << "the next request walks the pages again";
    VARIABLE_INFO& variable = gVariableList[Control(2).VariableIndex];
    // An apply passes over a variable with this flag: nothing more is routed, and the driver keeps
    // 23 while the cache moves on to 24.
    variable.Flags |= kVariableNeverWritten;
    Change(Control(2), 24);
    EXPECT_EQ(driver.routed.size(), 4u);
    EXPECT_EQ(driver.buffer[1], 23);
    variable.Flags &= ~kVariableNeverWritten;

    when = EFI_BROWSER_ACTION_CHANGING;
    request = EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD;
    SetControlNumber(Control(3), 99);
    Change(Control(2), 99);
    // The discard reloads 23 and 33 from the driver over the edits on pages 2 and 3. The 11 on
    // page 1 was never stored, yet it survives because the walk does not reach it.
    EXPECT_EQ(ToBytes(gVariableCache[Control(1).VariableIndex].first(3)), (Bytes{11, 23, 33}));
}

TEST_F(DriverCallbackTest, RequestsToLeaveReachTheScreenAfterThePageIsStoredOrReloaded) {
    LoadForm(Byte({1, 0, kInteractive}));
    gCurrentPageIndex = Page().PageId;
    // Each row gives the request, what the screen is asked, the cached value and the driver's
    // byte. Reset, save and exit are only passed on, so the byte stays 0. The submitting row has
    // to come last: it stores 5, which the discard would otherwise reload instead of 0.
    const std::tuple<EFI_BROWSER_ACTION_REQUEST, std::string, UINT64, UINT8> cases[] = {
        {EFI_BROWSER_ACTION_REQUEST_RESET, "reset", 5, 0},
        {EFI_BROWSER_ACTION_REQUEST_SUBMIT, "save", 5, 0},
        {EFI_BROWSER_ACTION_REQUEST_EXIT, "exit", 5, 0},
        {EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD_EXIT, "leave", 0, 0},
        {EFI_BROWSER_ACTION_REQUEST_FORM_SUBMIT_EXIT, "leave", 5, 5},
    };
    for (const auto& [request, asked, cached, stored] : cases) {
        // A new presenter for each row keeps earlier requests out of the comparison. The scoped
        // pointer is declared after it and so is put back before the presenter is destroyed.
        RecordingPresenter screen;
        const ScopedValue shown(gFormPresenter, static_cast<FormPresenter*>(&screen));
        driver.on_callback = [&](const Call& call) {
            *call.request = call.action == EFI_BROWSER_ACTION_CHANGED ? request : EFI_BROWSER_ACTION_REQUEST_NONE;
            return EFI_SUCCESS;
        };
        Change(Control(1), 5);
        EXPECT_EQ(std::tuple(screen.asked, GetControlNumber(Control(1)), driver.buffer[0]),
                  std::tuple(asked, cached, stored));
    }
}

TEST_F(DriverCallbackTest, ARefreshEventTakesOverTheStoredValue) {
    constexpr EFI_GUID kGroup = Guid("7E57F0A5-0000-4000-8000-00000000EEEE");
    LoadForm(Byte({1, 5, kInteractive})[Op(EFI_IFR_REFRESH_ID_OP, kGroup)]);
    // Changes offset 5 behind the engine's back. The cache picks the 42 up only when the event
    // group is signalled, and the driver then sees the same pair of actions as for a change by the
    // user.
    driver.buffer[5] = 42;
    SignalEventGroup(kGroup);
    EXPECT_EQ(GetControlNumber(Control(1)), 42u);
    EXPECT_EQ(driver.actions, (Actions{EFI_BROWSER_ACTION_CHANGING, EFI_BROWSER_ACTION_CHANGED}));

    EXPECT_EQ(RefreshQuestionValue(Control(1)), EFI_SUCCESS);
    EXPECT_EQ(driver.actions.back(), EFI_BROWSER_ACTION_RETRIEVE);
}

TEST_F(DriverCallbackTest, AQuestionWhoseRefreshEventCannotBeMadeEndsItsFormSet) {
    constexpr EFI_GUID kGroup = Guid("7E57F0A5-0000-4000-8000-00000000EEEF");
    LoadForm(Byte({1, 0}));
    TestFormSet other(2);
    // Question 2 is the one that needs an event. Question 1 before it is kept, while question 3
    // and the whole content of form 2 after it are dropped.
    other.Publish(Form(1, Byte({1, 0}) + Byte({2, 1})[Op(EFI_IFR_REFRESH_ID_OP, kGroup)] + Byte({3, 2})) +
                  Form(2, Byte({4, 3})));
    // The shortage covers just the step that loads the newly published formset, as that is when
    // the refresh event is created.
    machine.events.exhausted = true;
    ApplyPendingHiiNotifications();
    machine.events.exhausted = false;

    const PAGE_INFO& first = gPageList[FindPageByFormSetGuid(other.guid, 1).value()];
    ASSERT_EQ(first.Controls.size(), 1u);
    EXPECT_EQ(first.Controls[0]->QuestionId, 1);
    EXPECT_TRUE(gPageList[first.PageId + 1].Controls.empty());
}

TEST_F(DriverCallbackTest, TheDefaultsOfADriversStorageGoOverItsStoredValues) {
    const auto defaults = [](UINT8 standard, UINT8 manufacturing) {
        return Op(EFI_IFR_DEFAULT_OP, UINT16{EFI_HII_DEFAULT_CLASS_STANDARD}, EFI_IFR_TYPE_NUM_SIZE_8, standard) +
               Op(EFI_IFR_DEFAULT_OP, UINT16{EFI_IFR_OPTION_DEFAULT_MFG}, EFI_IFR_TYPE_NUM_SIZE_8, manufacturing);
    };
    LoadForm(Byte({1, 0})[defaults(7, 8)] + Byte({2, 2}));
    // Written after the load, so the 5 and 6 in the results show that the driver's present values
    // are read before defaults go over them. Byte 1 belongs to no question and byte 2 to one
    // without defaults; both are kept.
    driver.buffer[1] = 5;
    driver.buffer[2] = 6;
    for (const auto& [flags, expected] :
         {std::pair{0u, Bytes{7, 5, 6}}, {UINT32{EFI_IFR_OPTION_DEFAULT_MFG}, {8, 5, 6}}}) {
        VariableImage values;
        ASSERT_EQ(FillHiiVariableDefaults(values, flags), EFI_SUCCESS);
        EXPECT_EQ(ToBytes(values[Control(1).VariableIndex].first(3)), expected) << flags;
    }
}

// Each field is judged by itself: month 13 is dropped and 6 stays, while the year 2021 and day 2
// of the same call are taken.
TEST_F(DriverCallbackTest, ADateFieldOutOfRangeKeepsTheStoredOne) {
    LoadForm(Question(EFI_IFR_DATE_OP, {1, 0}, QF_STORAGE_NORMAL));
    EFI_TIME time{.Year = 2020, .Month = 6, .Day = 15};
    SetDateTimeValue(Control(1), time);
    SetDateTimeValue(Control(1), {.Year = 2021, .Month = 13, .Day = 2});
    ASSERT_EQ(GetDateTimeValue(Control(1), time), EFI_SUCCESS);
    EXPECT_EQ(std::tuple(time.Year, time.Month, time.Day), std::tuple(2021, 6, 2));
}

TEST_F(DriverCallbackTest, AWakeUpTimeLivesInTheAlarm) {
    LoadForm(Question(EFI_IFR_TIME_OP, {1, 0, kInteractive}, QF_STORAGE_WAKEUP));
    EFI_TIME time{};
    ASSERT_EQ(GetDateTimeValue(Control(1), time), EFI_SUCCESS);
    time.Hour = 6;
    ASSERT_EQ(SetDateTimeValue(Control(1), time), EFI_SUCCESS);
    EXPECT_TRUE(machine.clock.wakeup_enabled);
    EXPECT_EQ(machine.clock.wakeup_time.Hour, 6);

    // The hour is the first byte of the time value, so the callback's status tells whether the
    // driver was given the alarm's 6.
    driver.on_callback = [](const Call& call) { return call.value->u8 == 6 ? EFI_SUCCESS : EFI_DEVICE_ERROR; };
    EXPECT_EQ(InvokeDriverCallback(Control(1), DRIVER_CALLBACK_RETRIEVE), EFI_SUCCESS);
    EXPECT_FALSE(Control(1).HasStorage());
}

TEST_F(DriverCallbackTest, ACallbackSeesItsOwnBrowserActionAndTheBrowserForgetsItAfterwards) {
    LoadForm(Byte({1, 0, kInteractive}));
    std::vector<UINTN> seen;
    driver.on_callback = [&](const Call&) {
        // The action has to be noted during the call, since it is back to 0 by the time
        // InvokeDriverCallback returns.
        seen.push_back(gBrowserAction);
        return EFI_SUCCESS;
    };
    EXPECT_EQ(InvokeDriverCallback(Control(1), DRIVER_CALLBACK_RETRIEVE), EFI_SUCCESS);
    EXPECT_EQ(gBrowserAction, 0u);
    EXPECT_EQ(InvokeDriverCallback(Control(1), DRIVER_CALLBACK_FORM_CLOSE), EFI_SUCCESS);
    EXPECT_EQ(seen, (std::vector<UINTN>{EFI_BROWSER_ACTION_RETRIEVE, EFI_BROWSER_ACTION_FORM_CLOSE}));
    EXPECT_EQ(gBrowserAction, 0u);
}

// A cross-reference keeps the storage bits of a clock question in its own question flags.
TEST_F(DriverCallbackTest, AReferenceReadsTheClockItsFlagsName) {
    machine.clock.wakeup_time.Hour = 7;
    const auto link = [](UINT16 id, UINT8 storage) {
        return Question(EFI_IFR_REF_OP, {.id = id, .flags = storage, .varstore = 0}, UINT16{2});
    };
    // The third link sets the whole storage mask, which names neither the clock nor the alarm, so
    // reading it is unsupported.
    LoadForm(link(1, QF_STORAGE_WAKEUP) + link(2, QF_STORAGE_TIME) + link(3, QF_STORAGE));
    const std::pair<EFI_QUESTION_ID, UINT8> cases[] = {{1, 7}, {2, machine.clock.Now().Hour}};
    for (const auto& [id, hour] : cases) {
        EFI_TIME time{};
        ASSERT_EQ(GetDateTimeValue(Control(id), time), EFI_SUCCESS) << id;
        EXPECT_EQ(time.Hour, hour) << id;
    }
    EFI_TIME time{};
    EXPECT_EQ(GetDateTimeValue(Control(3), time), EFI_UNSUPPORTED);
}

// Loading defaults is one window for drivers to write through the browser, up to the signal at its end, however many
// driver callbacks ran inside it.
TEST_F(DriverCallbackTest, TheLoadDefaultsWindowOutlastsTheCallbacksInIt) {
    LoadForm(Byte({1, 0, kInteractive}));
    struct Watcher {
        EFI_GUID varstore;
        // Starts as a status the browser call is not expected to give, so a notification that
        // never ran cannot pass for a successful write.
        EFI_STATUS written = EFI_NOT_STARTED;
    } watcher{driver.guid};
    EFI_EVENT event = nullptr;
    ASSERT_EQ(gBS->CreateEvent(
                  EVT_NOTIFY_SIGNAL, TPL_CALLBACK,
                  [](EFI_EVENT, void* context) EFIAPI {
                      auto& watching = *static_cast<Watcher*>(context);
                      std::u16string config = u"OFFSET=0&WIDTH=1&VALUE=09";
                      UINTN size = (config.size() + 1) * sizeof(CHAR16);
                      watching.written = gFormBrowser2.BrowserCallback(&gFormBrowser2, &size, config.data(), false,
                                                                       &watching.varstore, u"Data");
                  },
                  &watcher, &event),
              EFI_SUCCESS);
    void* registration = nullptr;
    // Must be registered before LoadDefaults, which sets off this notification at its end.
    ASSERT_EQ(gBS->RegisterProtocolNotify(&kDefaultsLoadedGuid, event, &registration), EFI_SUCCESS);

    LoadDefaults(gStdDefaults, nullptr);
    EXPECT_EQ(driver.actions, Actions{EFI_BROWSER_ACTION_DEFAULT_STANDARD});
    // By now the DEFAULT_STANDARD callback has come and gone. Had its return closed the window,
    // this late write would have been turned down.
    EXPECT_EQ(watcher.written, EFI_SUCCESS);
    EXPECT_EQ(GetControlNumber(Control(1)), 9u);
    EXPECT_FALSE(gInFormBroadcast);
}

}  // namespace
