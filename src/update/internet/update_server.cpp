#include "update/internet/update_server.h"

#include "platform/build_settings.h"
#include "platform/print.h"
#include "platform/scope.h"
#include "platform/state_reset.h"
#include "platform/status_code.h"
#include "platform/text.h"
#include "platform/variables.h"
#include "update/net/http_client.h"

namespace {

constexpr VariableId kServerChoiceVariable{u"FTMActiveFlag", kSetupUtilityVariableGuid};
constexpr EFI_IPv4_ADDRESS kPointToPointMask{255, 255, 255, 255};
constexpr int kDnsRetries = 2;

UpdateServer gUpdateServer;

const StateReset kReset([] { gUpdateServer = {}; });

template <typename Protocol>
std::vector<EFI_HANDLE> ListControllers(Protocol* client, EFI_STATUS(EFIAPI* list)(Protocol*, UINTN*, EFI_HANDLE**)) {
    UINTN count = 0;
    EFI_HANDLE* handles = nullptr;
    if (EFI_ERROR(list(client, &count, &handles))) {
        return {};
    }
    const PoolPtr<EFI_HANDLE> owner(handles);
    return std::vector<EFI_HANDLE>(handles, handles + count);
}

// Null makes the client's Connect fail.
EFI_HANDLE ControllerAt(const std::vector<EFI_HANDLE>& controllers, size_t index) {
    return index < controllers.size() ? controllers[index] : nullptr;
}

size_t ControllersToTry(const std::vector<EFI_HANDLE>& controllers) {
    return controllers.size() == 2 ? 2 : std::min<size_t>(controllers.size(), 1);
}

EFI_IPv4_ADDRESS GetFallbackResolver() {
    return ParseIpv4(gBuildSettings.FallbackResolver).value_or(kNoAddress);
}

const char* GetHost(bool main_server) {
    return main_server ? gBuildSettings.UpdateHost : gBuildSettings.AlternateUpdateHost;
}

void CopyLowBytes(std::span<CHAR8> field, std::u16string_view text) {
    text = text.substr(0, field.size() - 1);
    std::ranges::transform(text, field.begin(), [](CHAR16 c) { return static_cast<CHAR8>(c); });
}

}  // namespace

UpdateServer& UpdateServer::Get() {
    return gUpdateServer;
}

bool UpdateServer::ConnectByDhcp() {
    BeginAttempt();
    const std::vector<EFI_HANDLE> controllers = ListControllers(net_.Cable, net_.Cable->DeviceHandle);
    for (size_t i = 0; i < ControllersToTry(controllers); ++i) {
        Link link{.Controller = i, .DnsServer = GetFallbackResolver()};
        if (!EFI_ERROR(net_.Cable->Start(net_.Cable, controllers[i], &link.Addresses))) {
            return ConnectNetwork(link);
        }
    }
    return false;
}

bool UpdateServer::ConnectByPppoe(std::u16string_view account, std::u16string_view password) {
    BeginAttempt();
    ConfigData login{};
    const ScopeExit forget([&] { Wipe(MutableBytesOf(login)); });
    CopyLowBytes(login.Login_Name, account);
    CopyLowBytes(login.Login_Password, password);
    const std::vector<EFI_HANDLE> controllers = ListControllers(net_.Pppoe, net_.Pppoe->DeviceHandle);
    std::optional<Link> link;
    for (size_t i = 0; !link && i < ControllersToTry(controllers); ++i) {
        link = StartPppoe(i, controllers[i], login);
    }
    return ConnectNetwork(link);
}

bool UpdateServer::ConnectWithFixedAddresses(const FixedAddresses& addresses) {
    BeginAttempt();
    EFI_IP4_ROUTE_TABLE default_route{.GatewayAddress = addresses.Gateway};
    const size_t attempts = ControllersToTry(LocateHandles(kIp4ConfigGuid));
    for (size_t i = 0; !connected_ && i < attempts; ++i) {
        ConnectNetwork(Link{i, {addresses.Address, addresses.SubnetMask, 1, &default_route}, addresses.DnsServer});
    }
    return connected_;
}

bool UpdateServer::CanUseFixedAddresses() {
    if (LocateHandles(kIp4ConfigGuid).empty()) {
        Trace("Locate Handle Buffer support Ip4 Config = %r\n", EFI_NOT_FOUND);
        return false;
    }
    return true;
}

std::optional<IDEX_DATA> UpdateServer::FetchBiosIndex() {
    std::string model = gBuildSettings.Model;
    std::ranges::replace(model, ' ', '-');
    const std::string path = Format("/firmware/index/%a/%a.idx", uses_main_server_ ? "am4" : "alt", model);
    HTTPptr* connection = net_.Http->Connection;
    if (EFI_ERROR(net_.Http->GET_Idx(net_.Http, connection, GetHost(uses_main_server_), path.c_str()))) {
        DisconnectNetwork();
        return std::nullopt;
    }
    return connection->Index.Newest();
}

std::optional<ByteSpan> UpdateServer::Download(const IDEX_DATA& entry) {
    std::string path = entry.ROMPath + '/' + entry.Name;
    std::ranges::replace(path, '\\', '/');
    void* image = nullptr;
    UINTN size = 0;
    if (EFI_ERROR(net_.Download->Download_File(net_.Download, GetHost(uses_main_server_), path.c_str(), /*Unzip=*/true,
                                               /*CopyToUsb=*/true, &image, &size))) {
        DisconnectNetwork();
        return std::nullopt;
    }
    return ByteSpan(static_cast<const UINT8*>(image), size);
}

std::optional<UINTN> UpdateServer::PercentDownloaded() const {
    UINT64 total = 0;
    UINT64 received = 0;
    net_.Download->GetDownloadProgress(net_.Download, &total, &received);
    return total != 0 ? std::optional(received * 100 / total) : std::nullopt;
}

void UpdateServer::BeginAttempt() {
    net_ = InstallNetworkProtocols();
    uses_main_server_ = ReadVariableAs<UINT8>(kServerChoiceVariable).value_or(1) == 1;
    DisconnectNetwork();
}

std::optional<UpdateServer::Link> UpdateServer::StartPppoe(size_t index, EFI_HANDLE controller,
                                                           const ConfigData& login) {
    ORVA_PPPOE_PROTOCOL* client = net_.Pppoe;
    Link link{.Controller = index, .Addresses = {.SubnetMask = kPointToPointMask}};
    if (EFI_ERROR(client->PPPOEInit(client, controller, &pppoe_, &login)) ||
        EFI_ERROR(client->Discovery(client, pppoe_)) ||
        EFI_ERROR(client->Session(client, pppoe_, &link.Addresses.StationAddress, &link.DnsServer))) {
        DisconnectNetwork();
        return std::nullopt;
    }
    return link;
}

bool UpdateServer::ResolveHost(const Link& link) {
    ORVA_DNS_PROTOCOL* dns = net_.Dns;
    EFI_HANDLE controller = ControllerAt(ListControllers(dns, dns->DNSDeviceHandle), link.Controller);
    gDnsStationAddress = link.Addresses.StationAddress;
    for (int retries = 0; retries <= kDnsRetries; ++retries) {
        gDnsServerAddress = retries == 0 ? link.DnsServer : GetFallbackResolver();
        DNSptr* client = nullptr;
        if (EFI_ERROR(dns->DNSInit(dns, &client, &link.Addresses.SubnetMask)) ||
            EFI_ERROR(dns->DNSConnect(dns, controller, &link.Addresses, client))) {
            return false;
        }
        if (const EFI_STATUS status = dns->GetIPbyName(dns, client, GetHost(uses_main_server_));
            status != EFI_TIMEOUT) {
            return status == EFI_SUCCESS;
        }
    }
    return false;
}

bool UpdateServer::ConnectNetwork(const std::optional<Link>& link) {
    ORVA_HTTP_PROTOCOL* http = net_.Http;
    HTTPptr* client = nullptr;
    connected_ =
        link && ResolveHost(*link) &&
        !EFI_ERROR(http->HTTPInit(http, &client, &link->Addresses.StationAddress, &link->Addresses.SubnetMask)) &&
        !EFI_ERROR(http->HTTPConnect(http, ControllerAt(ListControllers(http, http->DeviceHandle), link->Controller),
                                     &link->Addresses, client));
    if (connected_) {
        http->Connection = net_.Download->Connection = client;
    } else {
        DisconnectNetwork();
    }
    return connected_;
}

void UpdateServer::DisconnectNetwork() {
    if (pppoe_) {
        net_.Pppoe->PPPOE_Stop(net_.Pppoe, std::exchange(pppoe_, nullptr));
    } else {
        net_.Cable->Stop(net_.Cable);
    }
    connected_ = false;
}

UINT64 GetRunningVersion() {
    return ParseUnsigned(Format("%a%a", gBuildSettings.VersionMajor, gBuildSettings.VersionMinor)).value_or(0);
}
