#include "update/internet/update_server.h"

#include "engine/engine_state.h"
#include "platform/print.h"
#include "tests/support/firmware_test.h"
#include "tests/support/uefi/binding.h"
#include "tests/support/zip_builder.h"
#include "update/internet/network_stack.h"
#include "update/net/addresses.h"

namespace {

constexpr FixedAddresses kAddresses{{192, 0, 2, 50}, {255, 255, 255, 0}, {192, 0, 2, 1}, {192, 0, 2, 53}};

template <typename Token>
EFI_STATUS Finish(Token* token, EFI_STATUS status = EFI_SUCCESS) {
    token->Status = status;
    return gBS->SignalEvent(token->Event);
}

ByteSpan BytesIn(const EFI_NETWORK_FRAGMENT& fragment) {
    return {static_cast<const UINT8*>(fragment.FragmentBuffer), fragment.FragmentLength};
}

// A service binding whose every child is this one object.
template <typename Protocol>
class FakeService : public EFI_SERVICE_BINDING_PROTOCOL, public Protocol {
public:
    explicit FakeService(EFI_HANDLE controller) : EFI_SERVICE_BINDING_PROTOCOL{}, Protocol{} {
        BIND_METHOD(EFI_SERVICE_BINDING_PROTOCOL, CreateChild);
        BIND_METHOD(EFI_SERVICE_BINDING_PROTOCOL, DestroyChild);
        BIND_METHOD(Protocol, Routes);
        BIND_METHOD(Protocol, Poll);
        InstallProtocol(Protocol::kServiceBindingGuid, static_cast<EFI_SERVICE_BINDING_PROTOCOL*>(this), &controller);
    }

private:
    EFI_STATUS CreateChild(EFI_HANDLE* child) { return InstallProtocol<Protocol>(this, child); }
    EFI_STATUS DestroyChild(EFI_HANDLE child) {
        return UninstallProtocol(Protocol::kGuid, static_cast<Protocol*>(this), child);
    }
    EFI_STATUS Routes(BOOLEAN, const EFI_IPv4_ADDRESS*, const EFI_IPv4_ADDRESS*, const EFI_IPv4_ADDRESS*) {
        return EFI_SUCCESS;
    }
    EFI_STATUS Poll() { return gBS->Stall(50'000); }
};

class FakeNameServers : public FakeService<EFI_UDP4_PROTOCOL> {
public:
    explicit FakeNameServers(EFI_HANDLE controller) : FakeService(controller) {
        BIND_METHOD(EFI_UDP4_PROTOCOL, GetModeData);
        BIND_METHOD(EFI_UDP4_PROTOCOL, Configure);
        BIND_METHOD(EFI_UDP4_PROTOCOL, Transmit);
        BIND_METHOD(EFI_UDP4_PROTOCOL, Receive);
    }

    std::string answering = "192.0.2.53";
    std::vector<std::string> asked;
    // What Receive returns, and the status its token comes back with.
    EFI_STATUS receive_refused = EFI_SUCCESS;
    EFI_STATUS receive_failed = EFI_SUCCESS;

private:
    EFI_STATUS GetModeData(EFI_UDP4_CONFIG_DATA*, void*, void*, void*) { return EFI_SUCCESS; }
    EFI_STATUS Configure(const EFI_UDP4_CONFIG_DATA*) { return EFI_SUCCESS; }

    EFI_STATUS Transmit(EFI_UDP4_COMPLETION_TOKEN* token) {
        asked.push_back(FormatIpv4(token->Packet.TxData->UdpSessionData->DestinationAddress));
        answer_ = ToBytes(BytesIn(token->Packet.TxData->Fragment));
        Store(answer_, 2, std::array<UINT8, 6>{0x81, 0x80, 0, 1, 0, 1});
        answer_.insert(answer_.end(), {0xC0, 12, 0, 1, 0, 1, 0, 0, 0, 9, 0, 4, 198, 51, 100, 80});
        return Finish(token);
    }

    EFI_STATUS Receive(EFI_UDP4_COMPLETION_TOKEN* token) {
        data_ = {.FragmentCount = 1, .Fragment = {static_cast<UINT32>(answer_.size()), answer_.data()}};
        if (EFI_ERROR(receive_refused)) {
            return receive_refused;
        }
        token->Packet.RxData = &data_;
        return asked.back() == answering ? Finish(token, receive_failed) : EFI_SUCCESS;
    }

    Bytes answer_;
    EFI_UDP4_RECEIVE_DATA data_{};
};

class FakeWebServer : public FakeService<EFI_TCP4_PROTOCOL> {
public:
    explicit FakeWebServer(EFI_HANDLE controller) : FakeService(controller) {
        BIND_METHOD(EFI_TCP4_PROTOCOL, Configure);
        BIND_METHOD(EFI_TCP4_PROTOCOL, Connect);
        BIND_METHOD(EFI_TCP4_PROTOCOL, Transmit);
        BIND_METHOD(EFI_TCP4_PROTOCOL, Receive);
    }

    void Serve(ByteSpan body, size_t missing_bytes = 0, std::string_view version = "HTTP/1.1") {
        const std::string header =
            Format("%a 200 OK\r\nContent-Length: %d\r\n\r\n", version, body.size() + missing_bytes);
        unsent_ = ByteWriter().Append(ContentBytes(header)).Append(body).Take();
    }

    std::string request;
    size_t bytes_per_second = 1 << 20;
    // Whether the server closes the connection once it has sent a response.
    bool closes_after_response = false;
    int connections = 0;
    // What Connect returns and the status its token comes back with; the status of the receive after the first.
    EFI_STATUS connect_refused = EFI_SUCCESS;
    EFI_STATUS connect_failed = EFI_SUCCESS;
    EFI_STATUS later_receive_failed = EFI_SUCCESS;

private:
    EFI_STATUS Configure(const EFI_TCP4_CONFIG_DATA*) { return EFI_SUCCESS; }
    EFI_STATUS Connect(EFI_TCP4_CONNECTION_TOKEN* token) {
        ++connections;
        closed_ = false;
        receives_ = 0;
        return EFI_ERROR(connect_refused) ? connect_refused : Finish(token, connect_failed);
    }

    EFI_STATUS Transmit(EFI_TCP4_IO_TOKEN* token) {
        request = LoadString8(BytesIn(token->Packet.TxData->Fragment));
        return Finish(token);
    }

    EFI_STATUS Receive(EFI_TCP4_IO_TOKEN* token) {
        if (closed_) {
            return Finish(token, EFI_CONNECTION_FIN);
        }
        if (receives_++ != 0 && EFI_ERROR(later_receive_failed)) {
            return Finish(token, later_receive_failed);
        }
        EFI_TCP4_RECEIVE_DATA& data = *token->Packet.RxData;
        data.DataLength = static_cast<UINT32>(std::min({size_t{data.DataLength}, bytes_per_second, unsent_.size()}));
        std::copy_n(unsent_.begin(), data.DataLength, static_cast<UINT8*>(data.Fragment.FragmentBuffer));
        unsent_.erase(unsent_.begin(), unsent_.begin() + data.DataLength);
        closed_ = closes_after_response && unsent_.empty();
        Stall(1s);
        return data.DataLength != 0 ? Finish(token) : EFI_SUCCESS;
    }

    Bytes unsent_;
    bool closed_ = false;
    int receives_ = 0;
};

struct FakeController {
    EFI_HANDLE handle = gMachine->handles.Install(kIp4ConfigGuid, nullptr);
    FakeNameServers dns{handle};
    FakeWebServer web{handle};
};

class UpdateServerTest : public FirmwareTest {
protected:
    // The clients hold children of the controllers.
    ~UpdateServerTest() override { machine.ReleaseFirmwareState(); }

    std::list<FakeController> controllers{1};
    FakeController& first = controllers.front();
    UpdateServer& server = UpdateServer::Get();
};

TEST_F(UpdateServerTest, RetriesASilentNameServerThenTheSecondOfExactlyTwoControllers) {
    first.dns.answering = "nobody";
    FakeController& second = controllers.emplace_back();
    second.dns.answering = "8.8.8.8";
    EXPECT_TRUE(server.ConnectWithFixedAddresses(kAddresses));
    EXPECT_EQ(first.dns.asked, (std::vector<std::string>{"192.0.2.53", "8.8.8.8", "8.8.8.8"}));
    EXPECT_EQ(second.dns.asked.size(), 2u);
    EXPECT_EQ(LocateHandles(EFI_UDP4_PROTOCOL::kGuid).size(), 1u);

    controllers.emplace_back();
    EXPECT_FALSE(server.ConnectWithFixedAddresses(kAddresses));
    EXPECT_EQ(second.dns.asked.size(), 2u);
}

TEST_F(UpdateServerTest, FixedAddressesNeedTheIp4ConfigurationInterface) {
    EXPECT_TRUE(UpdateServer::CanUseFixedAddresses());
    machine.handles.RemoveAll(kIp4ConfigGuid);
    EXPECT_FALSE(UpdateServer::CanUseFixedAddresses());
    EXPECT_NE(machine.status_codes.trace.find("Ip4 Config = Not Found"), std::string::npos);
}

TEST_F(UpdateServerTest, FlagChoosesTheAlternateServer) {
    machine.nvram.Set({u"FTMActiveFlag", Guid("4034591C-48EA-4CDC-864F-E7CB61CFD0F2")}, {0});
    ASSERT_TRUE(server.ConnectWithFixedAddresses(kAddresses));
    first.web.Serve({});
    EXPECT_EQ(server.FetchBiosIndex().value().Version, 501u);
    EXPECT_TRUE(first.web.request.starts_with("GET /firmware/index/alt/KYT-PELMO-Q880-T-VECTOR.idx "));
    EXPECT_NE(first.web.request.find("Host: mirror.orva.example\r\n"), std::string::npos);
}

TEST_F(UpdateServerTest, StalledAndTricklingServersFailSoonAndASlowOneDoesNot) {
    FakeFileSystem& drive = machine.AddUsbDrive();
    drive.AddFile(u"\\EFI\\BOOT\\BOOTX64.EFI", Bytes{1});
    const Bytes archive = BuildZip("EFI\\BOOT\\BOOTX64.EFI", Bytes(200'000, 7));
    for (const auto& [rate, missing_bytes] : {std::pair{1 << 20, 1}, {60, 0}}) {
        ASSERT_TRUE(server.ConnectWithFixedAddresses(kAddresses));
        first.web.bytes_per_second = rate;
        first.web.Serve(archive, missing_bytes);
        const VirtualTime start = machine.events.now();
        EXPECT_FALSE(server.Download({.Name = "a.zip"}));
        EXPECT_LT(machine.events.now() - start, 30s);
        EXPECT_FALSE(server.IsConnected());
        EXPECT_EQ(drive.Files().size(), 1u);
    }

    ASSERT_TRUE(server.ConnectWithFixedAddresses(kAddresses));
    first.web.bytes_per_second = 4000;
    first.web.Serve(archive);
    EXPECT_EQ(server.Download({.Name = "a.zip"}).value().size(), 200'000u);
    EXPECT_EQ(drive.Content(u"\\BOOTX64.EFI").value().size(), 200'000u);
    EXPECT_EQ(drive.Content(u"\\EFI\\BOOT\\BOOTX64.EFI"), Bytes{1});
}

// Whether it says so (HTTP/1.0) or not, the next request goes out on a new connection, once.
TEST_F(UpdateServerTest, AServerThatClosesAfterEachResponseIsReachedAgainOnANewConnection) {
    machine.AddUsbDrive();
    const std::string index = "<version>2301\r\n<release-date>10/04/2019\r\n<path>/pub/a.zip\r\n";
    const Bytes archive = BuildZip("new.CAP", Bytes(1000, 7));
    for (const std::string_view version : {"HTTP/1.0", "HTTP/1.1"}) {
        ASSERT_TRUE(server.ConnectWithFixedAddresses(kAddresses));
        first.web.closes_after_response = true;
        first.web.connections = 0;
        first.web.Serve(ContentBytes(index), 0, version);
        const std::optional<IDEX_DATA> newest = server.FetchBiosIndex();
        ASSERT_TRUE(newest) << version;
        EXPECT_EQ(newest->Version, 2301u);
        first.web.Serve(archive, 0, version);
        const std::optional<ByteSpan> image = server.Download(*newest);
        ASSERT_TRUE(image) << version;
        EXPECT_EQ(image->size(), 1000u);
        EXPECT_TRUE(first.web.request.starts_with("GET /pub/a.zip "));
        EXPECT_EQ(first.web.connections, 1) << version;
    }
}

// Each failure says what failed in the client's own words, and only that; the lines said are found in order.
TEST_F(UpdateServerTest, AFailedStepOfTheNameServerOrTheWebServerIsTracedAsSuch) {
    struct Case {
        const char* name;
        std::function<void(FakeController&)> fault;
        bool connects;
        std::vector<std::string> said;
        std::vector<std::string> unsaid;
    };
    const std::vector<Case> cases{
        {"receive refused",
         [](FakeController& c) { c.dns.receive_refused = EFI_DEVICE_ERROR; },
         false,
         {"DNSReceive failed: Device Error\n", "DNS Receive Fail: Device Error\n"},
         {"Fail x"}},
        {"datagram failed",
         [](FakeController& c) { c.dns.receive_failed = EFI_ICMP_ERROR; },
         false,
         {"Fail x\n"},
         {"DNS Receive Fail", "DNSReceive failed"}},
        {"connect refused",
         [](FakeController& c) { c.web.connect_refused = EFI_NO_MAPPING; },
         false,
         {"TCP Connect\n", "Connect to Server Fail\n"},
         {"Tcp4->Connect success", "Connect to Flag Fail"}},
        {"connection failed",
         [](FakeController& c) { c.web.connect_failed = EFI_TIMEOUT; },
         false,
         {"TCP Connect\n", "Tcp4->Connect success\n", "Connect to Flag Fail=Time out\n"},
         {"Connect to Server Fail", "HTTP Start"}},
        {"response cut",
         [](FakeController& c) { c.web.later_receive_failed = EFI_ABORTED; },
         true,
         {"GET_Idx Status = Success\n", "Fail6\n", "HTTP_RecieveFile end, Status = "},
         {"HTTP_GET cmd fail", "Fail1"}},
    };
    for (const Case& test : cases) {
        machine.status_codes.trace.clear();
        FakeController& controller = first;
        controller.dns.receive_refused = controller.dns.receive_failed = EFI_SUCCESS;
        controller.web.connect_refused = controller.web.connect_failed = EFI_SUCCESS;
        controller.web.later_receive_failed = EFI_SUCCESS;
        controller.web.bytes_per_second = 1000;
        test.fault(controller);
        EXPECT_EQ(server.ConnectWithFixedAddresses(kAddresses), test.connects) << test.name;
        if (test.connects) {
            controller.web.Serve(Bytes(10'000, 'x'));
            EXPECT_FALSE(server.FetchBiosIndex()) << test.name;
        }
        const std::string& trace = machine.status_codes.trace;
        size_t position = 0;
        for (const std::string& line : test.said) {
            position = trace.find(line, position);
            ASSERT_NE(position, std::string::npos) << test.name << ": " << line << " in order in " << trace;
        }
        for (const std::string& line : test.unsaid) {
            EXPECT_EQ(trace.find(line), std::string::npos) << test.name << ": " << line;
        }
    }
}

TEST_F(UpdateServerTest, SwitchingTheStackOnWritesOnlyWhatWasRead) {
    constexpr VariableId kStack{u"NetworkStackVar", Guid("D1405D16-7AFC-4695-BB12-41459D3695A2")};
    EXPECT_EQ(SwitchNetworkStackOn(), EFI_NOT_FOUND);
    EXPECT_TRUE(machine.nvram.writes.empty());

    machine.nvram.Set(kStack, Bytes(8));
    EXPECT_EQ(SwitchNetworkStackOn(), EFI_SUCCESS);
    EXPECT_FALSE(machine.nvram.Get(kSetupVariable));
    EXPECT_TRUE(IsNetworkStackOn());

    machine.nvram.Set(kSetupVariable, Bytes(kSetupVariableSize, 1));
    machine.nvram.refuse = [](const VariableName& name) { return name.Name == u"Setup"; };
    EXPECT_EQ(SwitchNetworkStackOn(), EFI_DEVICE_ERROR);
    EXPECT_FALSE(IsNetworkStackOn());
}

}  // namespace
