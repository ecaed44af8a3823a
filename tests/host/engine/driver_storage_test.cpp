// Variables that a driver keeps itself: configuration strings, and the driver's access to the browser's copy.
#include "engine/config_strings.h"
#include "engine/engine_state.h"
#include "engine/form_browser.h"
#include "platform/scope.h"
#include "platform/variables.h"
#include "tests/host/engine/variables_fixture.h"
#include "tests/support/uefi/binding.h"

namespace {

class DriverStorageTest : public VariablesTest, public EFI_HII_CONFIG_ACCESS_PROTOCOL {
protected:
    DriverStorageTest() {
        BIND_METHOD(EFI_HII_CONFIG_ACCESS_PROTOCOL, ExtractConfig);
        BIND_METHOD(EFI_HII_CONFIG_ACCESS_PROTOCOL, RouteConfig);
        const EFI_HANDLE driver = machine.handles.AddDevice(DevicePath().AppendNode(1, 1, Bytes{0x0A, 0x1C}));
        machine.handles.Install(kGuid, static_cast<EFI_HII_CONFIG_ACCESS_PROTOCOL*>(this), driver);
        ByteWriter packages;
        packages.Write(kVendor).U32(24).U32(UINT32{EFI_HII_PACKAGE_END} << 24 | 4);
        index = AddVariable(u"Nv", 0);
        variable().HiiHandle = machine.hii.Add(packages.bytes(), driver);
        variable().Size = 3;
    }

    VARIABLE_INFO& variable() const { return gVariableList[index]; }
    Bytes Read() const { return ToBytes(ReadVariableByIndex(index).span()); }

    EFI_STATUS SetBrowserData(std::u16string config, const CHAR16* name = u"Nv") {
        UINTN size = (config.size() + 1) * sizeof(CHAR16);
        return gFormBrowser2.BrowserCallback(&gFormBrowser2, &size, config.data(), false, &kVendor, name);
    }

    const std::u16string header = u"GUID=527c1d0b436e9f4a8c215f3a9e07d4b6&NAME=004e0076&PATH=010106000a1c7fff0400";
    UINT32 index = 0;
    std::u16string answer = u"&OFFSET=0&WIDTH=3&VALUE=030201";
    std::u16string last_request;
    int extracts = 0;

private:
    EFI_STATUS ExtractConfig(const CHAR16* request, const CHAR16**, CHAR16** results) {
        EXPECT_TRUE(gInDriverCallback);
        last_request = request;
        ++extracts;
        *results = AllocatePoolString(header + answer);
        return EFI_SUCCESS;
    }

    EFI_STATUS RouteConfig(const CHAR16*, const CHAR16**) { return EFI_SUCCESS; }
};

TEST_F(DriverStorageTest, ABufferTravelsAsOneLittleEndianNumber) {
    EXPECT_EQ(Read(), (Bytes{1, 2, 3}));
    EXPECT_EQ(last_request, header + u"&OFFSET=0&WIDTH=3");
    EXPECT_EQ(WriteVariableThroughHiiConfig(variable(), Bytes{0x34, 0x12}), EFI_SUCCESS);
    EXPECT_EQ(machine.config_routing.routed, std::vector{header + u"&OFFSET=0&WIDTH=2&VALUE=1234"});
    EXPECT_FALSE(gInDriverCallback);
}

TEST_F(DriverStorageTest, ResponsesAreReadElementByElementAndMalformedOnesRefused) {
    const std::pair<std::u16string, Bytes> cases[] = {
        {u"&OFFSET=0002&WIDTH=0001&VALUE=aB&OFFSET=0&WIDTH=2&VALUE=7", {7, 0, 0xAB}},
        {u"&OFFSET=0&WIDTH=3&VALUE=030201&" + header + u"&ALTCFG=0000&OFFSET=0&WIDTH=1&VALUE=09", {1, 2, 3}},
        {u"&OFFSET=1&WIDTH=4&VALUE=44332211", {0, 0x11, 0x22}},
        // Leading zeros may be left out, and digits beyond the width name no byte.
        {u"&OFFSET=0&WIDTH=3&VALUE=fAb", {0xab, 0x0f, 0}},
        {u"&OFFSET=0&WIDTH=1&VALUE=12Ef&OFFSET=2&WIDTH=1&VALUE=0", {0xef, 0, 0}},
        {u"&OFFSET=0&WIDTH=3&VALUE=0201g", {}},
        {u"&OFFSET=0&WIDTH=3", {}},
        {u"&OFFSET=0&WIDTH=1&VALUE=xy", {}},
        {u"&OFFSET=FFFFFFFFFFFFFFFF&WIDTH=2&VALUE=0102", {}},
        {u"", {}},
    };
    for (const auto& [response, expected] : cases) {
        answer = response;
        EXPECT_EQ(Read(), expected) << Narrow(response);
    }
}

TEST_F(DriverStorageTest, APartOfTheStorageIsCutFromAnAnswerThatStartsBeforeIt) {
    // A driver may answer with the whole storage; the part asked for starts inside the number's digits.
    const std::pair<std::u16string, Bytes> cases[] = {
        {u"&OFFSET=0&WIDTH=3&VALUE=030201", {2, 3}},
        {u"&OFFSET=0&WIDTH=3&VALUE=30201", {2, 3}},
        {u"&OFFSET=0&WIDTH=3&VALUE=0201", {2, 0}},
        {u"&OFFSET=0&WIDTH=3&VALUE=1", {0, 0}},
        {u"&OFFSET=0&WIDTH=2&VALUE=aabb&OFFSET=2&WIDTH=1&VALUE=cc", {0xaa, 0xcc}},
    };
    for (const auto& [response, expected] : cases) {
        answer = response;
        PoolBuffer part;
        ASSERT_EQ(ReadVariableThroughHiiConfig(variable(), part, 1, 2), EFI_SUCCESS) << Narrow(response);
        EXPECT_EQ(ToBytes(part.span()), expected) << Narrow(response);
        EXPECT_EQ(last_request, header + u"&OFFSET=1&WIDTH=2");
    }
}

TEST_F(DriverStorageTest, RepeatedReadsAskStorageAgainOnlyAfterAWrite) {
    const UINT32 nvram = 0;
    SetStored(nvram, {1});
    {
        const RepeatedStorageReads reads;
        EXPECT_EQ(Read(), (Bytes{1, 2, 3}));
        answer = u"&OFFSET=0&WIDTH=3&VALUE=060504";
        EXPECT_EQ(Read(), (Bytes{1, 2, 3}));
        EXPECT_EQ(extracts, 1);
        EXPECT_EQ(ToBytes(ReadVariableByIndex(nvram).span()), Bytes{1});
        SetStored(nvram, {2});
        EXPECT_EQ(ToBytes(ReadVariableByIndex(nvram).span()), Bytes{1}) << "no write through this driver";

        ASSERT_EQ(WriteVariable(IdOf(nvram), kPersistentRuntime, Bytes{3}), EFI_SUCCESS);
        EXPECT_EQ(ToBytes(ReadVariableByIndex(nvram).span()), Bytes{3});
        EXPECT_EQ(Read(), (Bytes{4, 5, 6}));
        EXPECT_EQ(extracts, 2);

        answer = u"&OFFSET=0&WIDTH=3&VALUE=090807";
        ASSERT_EQ(WriteVariableByIndex(index, Bytes{7, 7, 7}), EFI_SUCCESS) << "routed to the driver, and read back";
        EXPECT_EQ(extracts, 3);
        EXPECT_EQ(Read(), (Bytes{7, 8, 9}));
        EXPECT_EQ(extracts, 3);
    }
    Read();
    Read();
    EXPECT_EQ(extracts, 5);
}

TEST_F(DriverStorageTest, NameValueStorageHoldsNumbersAndTexts) {
    variable().Flags = kVariableNameValue;
    variable().Size = 2;
    answer = u"&NvOther=ffff&Nv=1234";
    EXPECT_EQ(Read(), (Bytes{0x34, 0x12}));
    EXPECT_EQ(last_request, header + u"&Nv");

    variable().Size = 10;
    answer = u"&Nv=00480069";
    const Bytes text = Read();
    EXPECT_EQ(text, (Bytes{'H', 0, 'i', 0, 0, 0, 0, 0, 0, 0}));
    WriteVariableThroughHiiConfig(variable(), text);
    EXPECT_EQ(machine.config_routing.routed, std::vector{header + u"&Nv=00480069&"});
}

TEST_F(DriverStorageTest, NetworkAdapterDataIsNeverRouted) {
    variable().Guid = Guid("A31ABB16-C627-475B-988E-7EE0776740F3");
    CopyToField(variable().Name, u"UndiNVData");
    EXPECT_EQ(WriteVariableThroughHiiConfig(variable(), Bytes{1}), EFI_SUCCESS);
    EXPECT_TRUE(machine.config_routing.routed.empty());
}

TEST_F(DriverStorageTest, BrowserCallbackChangesExactlyTheBytesNamedAndOnlyInsideACallback) {
    ASSERT_EQ(BuildVariableCache(), EFI_SUCCESS);
    EXPECT_EQ(SetBrowserData(u"OFFSET=1&WIDTH=1&VALUE=09"), EFI_UNSUPPORTED);

    const ScopedValue in_callback(gInDriverCallback, true);
    EXPECT_EQ(SetBrowserData(u"OFFSET=1&WIDTH=1&VALUE=09"), EFI_SUCCESS);
    EXPECT_EQ(SetBrowserData(u"OFFSET=0&WIDTH=1&VALUE=05&OFFSET=2&WIDTH=2&VALUE=0505"), EFI_INVALID_PARAMETER);
    EXPECT_EQ(SetBrowserData(u"OFFSET=0&WIDTH=1&VALUE=05", u"Unknown"), EFI_NOT_FOUND);
    EXPECT_EQ(SetBrowserData(u"OFFSET=0&WIDTH=1&VALUE=05", u"Variable0"), EFI_NOT_FOUND) << "an EFI varstore";
    EXPECT_EQ(Cached(index), (Bytes{1, 9, 3}));
}

TEST_F(DriverStorageTest, BrowserCallbackTellsTheSizeAndThenTheValue) {
    ASSERT_EQ(BuildVariableCache(), EFI_SUCCESS);
    const ScopedValue in_broadcast(gInFormBroadcast, true);
    const auto retrieve = [] {
        UINTN size = 0;
        EXPECT_EQ(gFormBrowser2.BrowserCallback(&gFormBrowser2, &size, nullptr, true, &kVendor, u"Nv"),
                  EFI_BUFFER_TOO_SMALL);
        std::vector<CHAR16> results(size / sizeof(CHAR16));
        EXPECT_EQ(gFormBrowser2.BrowserCallback(&gFormBrowser2, &size, results.data(), true, &kVendor, u"Nv"),
                  EFI_SUCCESS);
        return Narrow(results.data());
    };
    EXPECT_EQ(retrieve(), "OFFSET=0&WIDTH=3&VALUE=030201");
    EXPECT_EQ(retrieve(), "OFFSET=0&WIDTH=3&VALUE=030201");
    // The answer kept for a repeated question follows a change to the bytes.
    ASSERT_EQ(SetBrowserData(u"OFFSET=1&WIDTH=1&VALUE=09"), EFI_SUCCESS);
    EXPECT_EQ(retrieve(), "OFFSET=0&WIDTH=3&VALUE=030901");
    UINTN size = 0;
    EXPECT_EQ(gFormBrowser2.BrowserCallback(&gFormBrowser2, &size, nullptr, true, nullptr, nullptr), EFI_NOT_FOUND);
}

}  // namespace
