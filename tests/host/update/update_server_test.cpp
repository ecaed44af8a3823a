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
        token->Packet.RxData = &data_;
        return asked.back() == answering ? Finish(token) : EFI_SUCCESS;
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

private:
    EFI_STATUS Configure(const EFI_TCP4_CONFIG_DATA*) { return EFI_SUCCESS; }
    EFI_STATUS Connect(EFI_TCP4_CONNECTION_TOKEN* token) {
        ++connections;
        closed_ = false;
        return Finish(token);
    }

    EFI_STATUS Transmit(EFI_TCP4_IO_TOKEN* token) {
        request = LoadString8(BytesIn(token->Packet.TxData->Fragment));
        return Finish(token);
    }

    EFI_STATUS Receive(EFI_TCP4_IO_TOKEN* token) {
        if (closed_) {
            return Finish(token, EFI_CONNECTION_FIN);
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
