/*
 * Checks the cable protocol's Start against a scripted DHCP4 controller, in virtual time. The
 * fixture hands the fake's controller handle to Start, which creates a child there, runs DHCP
 * through it and fills in an IPv4 configuration. The fake logs the calls it gets, and its state
 * lasts from one Start to the next, so the tests can tell a fresh request from a reused lease.
 */
#include "tests/support/firmware_test.h"
#include "tests/support/uefi/binding.h"
#include "update/net/addresses.h"
#include "update/net/protocols.h"

namespace {

using namespace std::chrono_literals;

constexpr EFI_IPv4_ADDRESS kLeased{192, 0, 2, 70};
constexpr EFI_IPv4_ADDRESS kMask{255, 255, 255, 0};
constexpr EFI_IPv4_ADDRESS kRouter{192, 0, 2, 1};

// A DHCP4 service binding whose every child is this one object. Start completes as `outcome` says.
class FakeDhcp : public EFI_SERVICE_BINDING_PROTOCOL, public EFI_DHCP4_PROTOCOL {
public:
    // kSilent never signals the event, so the caller has to time out. kNotBound signals it with
    // state 0, so a signal alone is no proof of a lease.
    enum class Outcome { kSilent, kBound, kNotBound };

    FakeDhcp() : EFI_SERVICE_BINDING_PROTOCOL{}, EFI_DHCP4_PROTOCOL{} {
        BIND_METHOD(EFI_SERVICE_BINDING_PROTOCOL, CreateChild);
        BIND_METHOD(EFI_SERVICE_BINDING_PROTOCOL, DestroyChild);
        BIND_METHOD(EFI_DHCP4_PROTOCOL, GetModeData);
        BIND_METHOD(EFI_DHCP4_PROTOCOL, Configure);
        BIND_METHOD(EFI_DHCP4_PROTOCOL, Start);
        BIND_METHOD(EFI_DHCP4_PROTOCOL, Stop);
        // Only the service binding goes on the controller; the DHCP4 protocol appears on a child
        // handle once CreateChild runs.
        InstallProtocol(kServiceBindingGuid, static_cast<EFI_SERVICE_BINDING_PROTOCOL*>(this), &controller);
    }

    EFI_HANDLE controller = nullptr;
    Outcome outcome = Outcome::kBound;
    UINT32 state = 0;
    std::vector<std::string> calls;
    Bytes requested_options;

private:
    EFI_STATUS CreateChild(EFI_HANDLE* child) { return InstallProtocol<EFI_DHCP4_PROTOCOL>(this, child); }
    EFI_STATUS DestroyChild(EFI_HANDLE child) {
        calls.emplace_back("destroy");
        return UninstallProtocol(EFI_DHCP4_PROTOCOL::kGuid, static_cast<EFI_DHCP4_PROTOCOL*>(this), child);
    }

    EFI_STATUS GetModeData(EFI_DHCP4_MODE_DATA* mode) {
        *mode = {.State = state, .ClientAddress = kLeased, .RouterAddress = kRouter, .SubnetMask = kMask};
        return EFI_SUCCESS;
    }

    EFI_STATUS Configure(const EFI_DHCP4_CONFIG_DATA* config) {
        calls.emplace_back("configure");
        for (UINT32 i = 0; i < config->OptionCount; ++i) {
            const UINT8* option = config->OptionList[i];
            // An option is a code byte, a length byte and the data: with option[1] = 3, five bytes
            // are copied.
            requested_options.insert(requested_options.end(), option, option + 2 + option[1]);
        }
        return EFI_SUCCESS;
    }

    EFI_STATUS Start(EFI_EVENT completion) {
        calls.emplace_back("start");
        if (outcome == Outcome::kSilent) {
            return EFI_SUCCESS;
        }
        // The state is set before the signal, so whoever wakes on the event already reads the
        // final one.
        state = outcome == Outcome::kBound ? Dhcp4Bound : 0;
        return gBS->SignalEvent(completion);
    }

    EFI_STATUS Stop() {
        calls.emplace_back("stop");
        return EFI_SUCCESS;
    }
};

class DhcpTest : public FirmwareTest {
protected:
    // This body runs before the members are destroyed, so the firmware state goes while `dhcp`,
    // installed there by address, still exists.
    ~DhcpTest() override { machine.ReleaseFirmwareState(); }

    EFI_STATUS Start() { return cable->Start(cable, dhcp.controller, &config); }

    FakeDhcp dhcp;
    ORVA_CABLE_PROTOCOL* cable = InstallNetworkProtocols().Cable;
    EFI_IP4_IPCONFIG_DATA config{};
};

TEST_F(DhcpTest, ALeaseGivesTheAddressAndOneDefaultRoute) {
    ASSERT_EQ(Start(), EFI_SUCCESS);
    EXPECT_EQ(dhcp.calls, (std::vector<std::string>{"configure", "start", "destroy"}));
    // Option 55 is the parameter request list, here with three entries: subnet mask (1), router
    // (3) and name server (6).
    EXPECT_EQ(dhcp.requested_options, (Bytes{55, 3, 1, 3, 6}));
    EXPECT_EQ(std::pair(config.StationAddress, config.SubnetMask), std::pair(kLeased, kMask));
    ASSERT_EQ(config.RouteTableSize, 1u);
    EXPECT_EQ(config.RouteTable[0].SubnetAddress, kNoAddress);
    EXPECT_EQ(config.RouteTable[0].SubnetMask, kNoAddress);
    EXPECT_EQ(config.RouteTable[0].GatewayAddress, kRouter);

    // The controller keeps its lease, and the next start takes it without asking the network.
    dhcp.calls.clear();
    config = {};
    ASSERT_EQ(Start(), EFI_SUCCESS);
    EXPECT_EQ(dhcp.calls, (std::vector<std::string>{"destroy"}));
    EXPECT_EQ(config.StationAddress, kLeased);
}

TEST_F(DhcpTest, NoServerOrNoLeaseIsAFailureThatWritesNothing) {
    dhcp.outcome = FakeDhcp::Outcome::kSilent;
    const VirtualTime start = machine.events.now();
    EXPECT_EQ(Start(), EFI_TIMEOUT);
    // The eleventh change of the clock's seconds, seen on the next half-second poll.
    EXPECT_GE(machine.events.now() - start, 10s);
    // A wait begun just after a change of second sees the eleventh change almost 11 s later, and
    // the poll adds up to 0.5 s.
    EXPECT_LE(machine.events.now() - start, 11500ms);
    EXPECT_EQ(dhcp.calls, (std::vector<std::string>{"configure", "start", "stop", "destroy"}));

    dhcp.outcome = FakeDhcp::Outcome::kNotBound;
    EXPECT_TRUE(EFI_ERROR(Start()));
    // Neither failed run may have touched `config`, which is still as the fixture initialised it.
    EXPECT_EQ(config.StationAddress, kNoAddress);
    EXPECT_EQ(config.RouteTable, nullptr);
    EXPECT_EQ(cable->Start(cable, nullptr, &config), EFI_INVALID_PARAMETER);
}

}  // namespace
