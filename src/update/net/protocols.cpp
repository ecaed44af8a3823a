#include "update/net/protocols.h"

#include "platform/build_settings.h"
#include "platform/state_reset.h"
#include "platform/text.h"
#include "update/net/dhcp_client.h"
#include "update/net/dns_client.h"
#include "update/net/http_client.h"
#include "update/net/pppoe/pppoe_service.h"
#include "update/net/usb_copy.h"
#include "update/net/zip_archive.h"

namespace {

struct Clients {
    EFI_HANDLE Handle = nullptr;
    EFI_IP4_ROUTE_TABLE DhcpRoute{};
    std::unique_ptr<PPPOEService> Pppoe;
    std::unique_ptr<DNSptr> Dns;
    std::unique_ptr<HTTPptr> Http;
    CHAR16 FileName[kMaxMemberNameLength + 1] = u"\\Download.zip";
};

Clients gClients;

template <typename Protocol, typename Self>
EFI_STATUS ListControllers(const char* failure_trace, UINTN* count, EFI_HANDLE** handles) {
    return TraceFailure(failure_trace,
                        gBS->LocateHandleBuffer(ByProtocol, &Protocol::kServiceBindingGuid, nullptr, count, handles));
}

EFI_STATUS EFIAPI CableDeviceHandle(ORVA_CABLE_PROTOCOL*, UINTN* count, EFI_HANDLE** handles) {
    return ListControllers<EFI_DHCP4_PROTOCOL, ORVA_CABLE_PROTOCOL>("Locate Handle Buffer support Ip4 Config2 = %r\n",
                                                                    count, handles);
}

EFI_STATUS EFIAPI PppoeDeviceHandle(ORVA_PPPOE_PROTOCOL*, UINTN* count, EFI_HANDLE** handles) {
    return ListControllers<EFI_MANAGED_NETWORK_PROTOCOL, ORVA_PPPOE_PROTOCOL>("Error: Locate Handle Buffer = %r\n",
                                                                              count, handles);
}

EFI_STATUS EFIAPI DNSDeviceHandle(ORVA_DNS_PROTOCOL*, UINTN* count, EFI_HANDLE** handles) {
    return ListControllers<EFI_UDP4_PROTOCOL, ORVA_DNS_PROTOCOL>("DNS : Locate Handle Buffer = %r\n", count, handles);
}

EFI_STATUS EFIAPI HttpDeviceHandle(ORVA_HTTP_PROTOCOL*, UINTN* count, EFI_HANDLE** handles) {
    return ListControllers<EFI_TCP4_PROTOCOL, ORVA_HTTP_PROTOCOL>("Locate Handle Buffer = %r\n", count, handles);
}

EFI_STATUS EFIAPI CableStart(ORVA_CABLE_PROTOCOL* self, EFI_HANDLE controller, EFI_IP4_IPCONFIG_DATA* config) {
    if (!self || !controller || !config) {
        Trace("Cable_Init invalid parameters!\n");
        return EFI_INVALID_PARAMETER;
    }
    DhcpLease lease{};
    const EFI_STATUS status = ObtainDhcpLease(controller, lease);
    if (!EFI_ERROR(status)) {
        gClients.DhcpRoute = {.GatewayAddress = lease.Router};
        *config = {lease.Address, lease.SubnetMask, 1, &gClients.DhcpRoute};
    }
    return status;
}

// The lease is left to run out.
EFI_STATUS EFIAPI CableStop(ORVA_CABLE_PROTOCOL*) {
    return EFI_SUCCESS;
}

EFI_STATUS EFIAPI PPPOEInit(ORVA_PPPOE_PROTOCOL*, EFI_HANDLE controller, PPPOEService** service,
                            const ConfigData* config) {
    Trace("PPPOE Start\n");
    if (!controller) {
        return EFI_ABORTED;
    }
    Trace("PPPOE Environment Init\n");
    gClients.Pppoe = std::make_unique<PPPOEService>();
    *service = gClients.Pppoe.get();
    return (*service)->Open(controller, *config);
}

EFI_STATUS EFIAPI Discovery(ORVA_PPPOE_PROTOCOL*, PPPOEService* service) {
    return service->Discover();
}

EFI_STATUS EFIAPI Session(ORVA_PPPOE_PROTOCOL*, PPPOEService* service, EFI_IPv4_ADDRESS* address,
                          EFI_IPv4_ADDRESS* dns_server) {
    return service->Negotiate(*address, *dns_server);
}

EFI_STATUS EFIAPI PPPOE_Stop(ORVA_PPPOE_PROTOCOL*, PPPOEService* service) {
    return service ? service->Stop() : EFI_NOT_STARTED;
}

EFI_STATUS EFIAPI DNSInit(ORVA_DNS_PROTOCOL*, DNSptr** client, const EFI_IPv4_ADDRESS* subnet_mask) {
    Trace("DNS Init Start\n");
    gClients.Dns = std::make_unique<DNSptr>(gDnsStationAddress, *subnet_mask, gDnsServerAddress);
    *client = gClients.Dns.get();
    return EFI_SUCCESS;
}

EFI_STATUS EFIAPI DNSConnect(ORVA_DNS_PROTOCOL*, EFI_HANDLE controller, const EFI_IP4_IPCONFIG_DATA* routes,
                             DNSptr* client) {
    return controller ? client->Connect(controller, routes) : EFI_ABORTED;
}

EFI_STATUS EFIAPI GetIPbyName(ORVA_DNS_PROTOCOL*, DNSptr* client, const CHAR8* host) {
    return client->Resolve(ViewOf(host), gResolvedServerAddress, "DNS_GetIPbyName TransactionID = %X\n");
}

EFI_STATUS EFIAPI DNS_GetIdxIPbyName(ORVA_DNS_PROTOCOL*, DNSptr* client) {
    return client->Resolve(ViewOf(gBuildSettings.UpdateHost), gResolvedServerAddress,
                           "DNS_GetIdxIPbyName TransactionID = %X\n");
}

EFI_STATUS EFIAPI TextToIpv4(const CHAR16* text, EFI_IPv4_ADDRESS* address) {
    if (address) {
        *address = ParseIpv4(Narrow(ViewOf(text))).value_or(*address);
    }
    return EFI_SUCCESS;
}

EFI_STATUS EFIAPI HTTPInit(ORVA_HTTP_PROTOCOL*, HTTPptr** client, const EFI_IPv4_ADDRESS* station,
                           const EFI_IPv4_ADDRESS* subnet_mask);

EFI_STATUS EFIAPI HTTPConnect(ORVA_HTTP_PROTOCOL*, EFI_HANDLE controller, const EFI_IP4_IPCONFIG_DATA* routes,
                              HTTPptr* client) {
    return controller ? client->Connect(controller, gResolvedServerAddress, routes) : EFI_ABORTED;
}

EFI_STATUS EFIAPI GET_Idx(ORVA_HTTP_PROTOCOL*, HTTPptr* client, const CHAR8* host, const CHAR8* path) {
    PoolBuffer text;
    bool sent = false;
    const EFI_STATUS status = client->Get(ViewOf(host), ViewOf(path), text, [&sent](EFI_STATUS request) {
        Trace("GET_Idx Status = %r\n", request);
        sent = !EFI_ERROR(request);
        if (!sent) {
            Trace("HTTP_GET cmd fail\n");
        }
    });
    if (!sent) {
        return kHttpFailed;
    }
    Trace("HTTP_RecieveFile end, Status = %r\n", status);
    Trace("contentBufferSize = %d\n", text.size());
    if (!EFI_ERROR(status)) {
        client->Index = AnalyzeIdx({text.As<CHAR8>(), text.size()});
        const IDEX_DATA newest = client->Index.Newest();
        Trace("Final (HTTPptr->IdexDataptr)->Version = %04d\n", newest.Version);
        Trace("Final (HTTPptr->IdexDataptr)->ROMPath = %a\n", newest.ROMPath);
        Trace("Final (HTTPptr->IdexDataptr)->Name = %a\n", newest.Name);
    }
    return status;
}

EFI_STATUS EFIAPI HTTPDisconnect(ORVA_HTTP_PROTOCOL*, HTTPptr* client) {
    return client->Disconnect();
}

EFI_STATUS EFIAPI Download_File(ORVA_DOWNLOAD_PROTOCOL* self, const CHAR8* host, const CHAR8* path, BOOLEAN unzip,
                                BOOLEAN copy_to_usb, void** rom, UINTN* rom_size) {
    Trace("Download_File\n");
    HTTPptr* client = self->Connection;
    if (!client || !path) {
        return EFI_INVALID_PARAMETER;
    }
    PoolBuffer file;
    if (const EFI_STATUS status = client->Get(ViewOf(host), path, file); EFI_ERROR(status)) {
        Trace(status == kHttpFailed ? "HTTP_GET File cmd Fail\n" : "HTTP_RecieveFile Fail\n");
        return status;
    }
    Trace("HTTPptr->zipRomSize = %d\n", file.size());
    if (unzip) {
        ZipMember member;
        const EFI_STATUS status = UnzipRom(file, member);
        if (!EFI_ERROR(status)) {
            CopyToField(gClients.FileName, member.Name);
            client->Rom = std::move(member.Data);
        }
        Trace("%s\n", gClients.FileName);
        Trace("*Rom = %x\n", reinterpret_cast<UINTN>(client->Rom.data()));
        Trace("*RomSize = %d\n", client->Rom.size());
        if (EFI_ERROR(status)) {
            Trace("File Unzip fail, Status = %r\n", status);
            return status;
        }
        *rom = client->Rom.data();
        *rom_size = client->Rom.size();
    }
    if (copy_to_usb) {
        CopyFileToUSB(gClients.FileName, unzip ? client->Rom : file);
    }
    return EFI_SUCCESS;
}

EFI_STATUS EFIAPI GetDownloadProgress(ORVA_DOWNLOAD_PROTOCOL* self, UINT64* total, UINT64* received) {
    *total = self->Connection ? self->Connection->total() : 0;
    *received = self->Connection ? self->Connection->received() : 0;
    return EFI_SUCCESS;
}

ORVA_CABLE_PROTOCOL gCable{.DeviceHandle = CableDeviceHandle, .Start = CableStart, .Stop = CableStop};

ORVA_PPPOE_PROTOCOL gPppoe{.DeviceHandle = PppoeDeviceHandle,
                           .PPPOEInit = PPPOEInit,
                           .Discovery = Discovery,
                           .Session = Session,
                           .PPPOE_Stop = PPPOE_Stop};

ORVA_DNS_PROTOCOL gDns{.DNSDeviceHandle = DNSDeviceHandle,
                       .DNSInit = DNSInit,
                       .DNSConnect = DNSConnect,
                       .GetIPbyName = GetIPbyName,
                       .DNS_GetIdxIPbyName = DNS_GetIdxIPbyName};

ORVA_HTTP_PROTOCOL gHttp{.DeviceHandle = HttpDeviceHandle,
                         .TextToIpv4 = TextToIpv4,
                         .HTTPInit = HTTPInit,
                         .HTTPConnect = HTTPConnect,
                         .GET_Idx = GET_Idx,
                         .HTTPDisconnect = HTTPDisconnect};

ORVA_DOWNLOAD_PROTOCOL gDownload{
    .Download_File = Download_File, .GetDownloadProgress = GetDownloadProgress, .DefaultFileName = gClients.FileName};

EFI_STATUS EFIAPI HTTPInit(ORVA_HTTP_PROTOCOL*, HTTPptr** client, const EFI_IPv4_ADDRESS* station,
                           const EFI_IPv4_ADDRESS* subnet_mask) {
    Trace("HTTP Init Start\n");
    gHttp.Connection = gDownload.Connection = nullptr;
    gClients.Http = std::make_unique<HTTPptr>(*station, *subnet_mask);
    *client = gClients.Http.get();
    return EFI_SUCCESS;
}

// Holding each interface as its driver keeps others from taking it away.
template <typename Protocol>
void Publish(Protocol& interface) {
    void* opened = nullptr;
    if (!EFI_ERROR(InstallProtocol(&interface, &gClients.Handle))) {
        gBS->OpenProtocol(gClients.Handle, &Protocol::kGuid, &opened, gImageHandle, gClients.Handle,
                          EFI_OPEN_PROTOCOL_BY_DRIVER);
    }
}

const StateReset kReset([] {
    gHttp.Connection = gDownload.Connection = nullptr;
    gClients = {};
});

}  // namespace

NetworkProtocols InstallNetworkProtocols() {
    if (!gClients.Handle) {
        const ScopedTpl complete_before_anyone_looks(TPL_NOTIFY);
        Publish(gDns);
        Publish(gHttp);
        Publish(gPppoe);
        Publish(gCable);
        Publish(gDownload);
        gCable.ImageHandle = gPppoe.ImageHandle = gDns.ImageHandle = gHttp.ImageHandle = gImageHandle;
        gPppoe.Handle = gDns.Handle = gHttp.Handle = gClients.Handle;
    }
    return {&gCable, &gPppoe, &gDns, &gHttp, &gDownload};
}
