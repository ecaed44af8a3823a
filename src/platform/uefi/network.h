#pragma once

#include "platform/uefi/types.h"

inline constexpr EFI_STATUS EFI_CONNECTION_FIN = kErrorBit | 104;

inline constexpr EFI_GUID kIp4ConfigGuid = Guid("3B95AA31-3793-434B-8667-C8070892E05E");

// Each network protocol has one of these on the controller's handle, under its kServiceBindingGuid.
struct EFI_SERVICE_BINDING_PROTOCOL {
    EFI_STATUS(EFIAPI* CreateChild)(EFI_SERVICE_BINDING_PROTOCOL*, EFI_HANDLE* Child);
    EFI_STATUS(EFIAPI* DestroyChild)(EFI_SERVICE_BINDING_PROTOCOL*, EFI_HANDLE Child);
};

// The tokens, and the descriptions of data with the single fragment that this driver uses.

struct EFI_NETWORK_FRAGMENT {
    UINT32 FragmentLength;
    void* FragmentBuffer;
};

template <typename Receive, typename Transmit>
struct EFI_NETWORK_TOKEN {
    EFI_EVENT Event;
    EFI_STATUS Status;
    union {
        Receive* RxData;
        Transmit* TxData;
    } Packet;
};

// Simple and Managed Network.

struct EFI_SIMPLE_NETWORK_MODE {
    UINT32 State;
    UINT32 HwAddressSize;
    UINT32 MediaHeaderSize;
    UINT32 MaxPacketSize;
    UINT32 NvRamSize;
    UINT32 NvRamAccessSize;
    UINT32 ReceiveFilterMask;
    UINT32 ReceiveFilterSetting;
    UINT32 MaxMCastFilterCount;
    UINT32 MCastFilterCount;
    EFI_MAC_ADDRESS MCastFilter[16];
    EFI_MAC_ADDRESS CurrentAddress;
    EFI_MAC_ADDRESS BroadcastAddress;
    EFI_MAC_ADDRESS PermanentAddress;
    UINT8 IfType;
    BOOLEAN MacAddressChangeable;
    BOOLEAN MultipleTxSupported;
    BOOLEAN MediaPresentSupported;
    BOOLEAN MediaPresent;
};
static_assert(offsetof(EFI_SIMPLE_NETWORK_MODE, CurrentAddress) == 552 && sizeof(EFI_SIMPLE_NETWORK_MODE) == 656);

struct EFI_MANAGED_NETWORK_CONFIG_DATA {
    UINT32 ReceivedQueueTimeoutValue;
    UINT32 TransmitQueueTimeoutValue;
    UINT16 ProtocolTypeFilter;
    BOOLEAN EnableUnicastReceive;
    BOOLEAN EnableMulticastReceive;
    BOOLEAN EnableBroadcastReceive;
    BOOLEAN EnablePromiscuousReceive;
    BOOLEAN FlushQueuesOnReset;
    BOOLEAN EnableReceiveTimestamps;
    BOOLEAN DisableBackgroundPolling;
};

struct EFI_MANAGED_NETWORK_RECEIVE_DATA {
    EFI_TIME Timestamp;
    EFI_EVENT RecycleEvent;
    UINT32 PacketLength;
    UINT32 HeaderLength;
    UINT32 AddressLength;
    UINT32 DataLength;
    BOOLEAN BroadcastFlag;
    BOOLEAN MulticastFlag;
    BOOLEAN PromiscuousFlag;
    UINT16 ProtocolType;
    const UINT8* DestinationAddress;
    const UINT8* SourceAddress;
    const UINT8* MediaHeader;
    const UINT8* PacketData;
};
static_assert(offsetof(EFI_MANAGED_NETWORK_RECEIVE_DATA, PacketData) == 72);

struct EFI_MANAGED_NETWORK_TRANSMIT_DATA {
    EFI_MAC_ADDRESS* DestinationAddress;
    EFI_MAC_ADDRESS* SourceAddress;
    UINT16 ProtocolType;
    UINT32 DataLength;
    UINT16 HeaderLength;
    UINT16 FragmentCount;
    EFI_NETWORK_FRAGMENT Fragment;
};
static_assert(offsetof(EFI_MANAGED_NETWORK_TRANSMIT_DATA, Fragment) == 32);

using EFI_MANAGED_NETWORK_COMPLETION_TOKEN =
    EFI_NETWORK_TOKEN<EFI_MANAGED_NETWORK_RECEIVE_DATA, EFI_MANAGED_NETWORK_TRANSMIT_DATA>;

struct EFI_MANAGED_NETWORK_PROTOCOL {
    static constexpr EFI_GUID kGuid = Guid("7AB33A91-ACE5-4326-B572-E7EE33D39F16");
    static constexpr EFI_GUID kServiceBindingGuid = Guid("F36FF770-A7E1-42CF-9ED2-56F0F271F44C");
    using Self = EFI_MANAGED_NETWORK_PROTOCOL;

    EFI_STATUS(EFIAPI* GetModeData)(Self*, EFI_MANAGED_NETWORK_CONFIG_DATA*, EFI_SIMPLE_NETWORK_MODE*);
    EFI_STATUS(EFIAPI* Configure)(Self*, const EFI_MANAGED_NETWORK_CONFIG_DATA*);
    void* McastIpToMac;
    void* Groups;
    EFI_STATUS(EFIAPI* Transmit)(Self*, EFI_MANAGED_NETWORK_COMPLETION_TOKEN*);
    EFI_STATUS(EFIAPI* Receive)(Self*, EFI_MANAGED_NETWORK_COMPLETION_TOKEN*);
    EFI_STATUS(EFIAPI* Cancel)(Self*, EFI_MANAGED_NETWORK_COMPLETION_TOKEN*);
    EFI_STATUS(EFIAPI* Poll)(Self*);
};

// IPv4.

struct EFI_IP4_PROTOCOL {
    static constexpr EFI_GUID kGuid = Guid("41D94CD2-35B6-455A-8258-D4E51334AADD");
    static constexpr EFI_GUID kServiceBindingGuid = Guid("C51711E7-B4BF-404A-BFB8-0A048EF1FFE4");
};

struct EFI_IP4_ROUTE_TABLE {
    EFI_IPv4_ADDRESS SubnetAddress;
    EFI_IPv4_ADDRESS SubnetMask;
    EFI_IPv4_ADDRESS GatewayAddress;
};

struct EFI_IP4_IPCONFIG_DATA {
    EFI_IPv4_ADDRESS StationAddress;
    EFI_IPv4_ADDRESS SubnetMask;
    UINT32 RouteTableSize;
    EFI_IP4_ROUTE_TABLE* RouteTable;
};

// DHCP.

inline constexpr UINT32 Dhcp4Bound = 4;

struct EFI_DHCP4_CONFIG_DATA {
    UINT32 DiscoverTryCount;
    UINT32* DiscoverTimeout;
    UINT32 RequestTryCount;
    UINT32* RequestTimeout;
    EFI_IPv4_ADDRESS ClientAddress;
    void* Dhcp4Callback;
    void* CallbackContext;
    UINT32 OptionCount;
    const UINT8* const* OptionList;  // Each option is its code, its length and its data.
};
static_assert(sizeof(EFI_DHCP4_CONFIG_DATA) == 72);

struct EFI_DHCP4_MODE_DATA {
    UINT32 State;
    EFI_DHCP4_CONFIG_DATA ConfigData;
    EFI_IPv4_ADDRESS ClientAddress;
    EFI_MAC_ADDRESS ClientMacAddress;
    EFI_IPv4_ADDRESS ServerAddress;
    EFI_IPv4_ADDRESS RouterAddress;
    EFI_IPv4_ADDRESS SubnetMask;
    UINT32 LeaseTime;
    void* ReplyPacket;
};
static_assert(sizeof(EFI_DHCP4_MODE_DATA) == 144);

struct EFI_DHCP4_PROTOCOL {
    static constexpr EFI_GUID kGuid = Guid("8A219718-4EF5-4761-91C8-C0F04BDA9E56");
    static constexpr EFI_GUID kServiceBindingGuid = Guid("9D9A39D8-BD42-4A73-A4D5-8EE94BE11380");
    using Self = EFI_DHCP4_PROTOCOL;

    EFI_STATUS(EFIAPI* GetModeData)(Self*, EFI_DHCP4_MODE_DATA*);
    EFI_STATUS(EFIAPI* Configure)(Self*, const EFI_DHCP4_CONFIG_DATA*);
    EFI_STATUS(EFIAPI* Start)(Self*, EFI_EVENT Completion);
    void* RenewRebind;
    void* Release;
    EFI_STATUS(EFIAPI* Stop)(Self*);
};

// UDP.

struct EFI_UDP4_CONFIG_DATA {
    BOOLEAN AcceptBroadcast;
    BOOLEAN AcceptPromiscuous;
    BOOLEAN AcceptAnyPort;
    BOOLEAN AllowDuplicatePort;
    UINT8 TypeOfService;
    UINT8 TimeToLive;
    BOOLEAN DoNotFragment;
    UINT32 ReceiveTimeout;
    UINT32 TransmitTimeout;
    BOOLEAN UseDefaultAddress;
    EFI_IPv4_ADDRESS StationAddress;
    EFI_IPv4_ADDRESS SubnetMask;
    UINT16 StationPort;
    EFI_IPv4_ADDRESS RemoteAddress;
    UINT16 RemotePort;
};
static_assert(offsetof(EFI_UDP4_CONFIG_DATA, StationPort) == 26 && sizeof(EFI_UDP4_CONFIG_DATA) == 36);

struct EFI_UDP4_SESSION_DATA {
    EFI_IPv4_ADDRESS SourceAddress;
    UINT16 SourcePort;
    EFI_IPv4_ADDRESS DestinationAddress;
    UINT16 DestinationPort;
};

struct EFI_UDP4_TRANSMIT_DATA {
    EFI_UDP4_SESSION_DATA* UdpSessionData;
    EFI_IPv4_ADDRESS* GatewayAddress;
    UINT32 DataLength;
    UINT32 FragmentCount;
    EFI_NETWORK_FRAGMENT Fragment;
};

struct EFI_UDP4_RECEIVE_DATA {
    EFI_TIME TimeStamp;
    EFI_EVENT RecycleSignal;
    EFI_UDP4_SESSION_DATA UdpSession;
    UINT32 DataLength;
    UINT32 FragmentCount;
    EFI_NETWORK_FRAGMENT Fragment;
};
static_assert(offsetof(EFI_UDP4_RECEIVE_DATA, Fragment) == 48);

using EFI_UDP4_COMPLETION_TOKEN = EFI_NETWORK_TOKEN<EFI_UDP4_RECEIVE_DATA, EFI_UDP4_TRANSMIT_DATA>;

struct EFI_UDP4_PROTOCOL {
    static constexpr EFI_GUID kGuid = Guid("3AD9DF29-4501-478D-B1F8-7F7FE70E50F3");
    static constexpr EFI_GUID kServiceBindingGuid = Guid("83F01464-99BD-45E5-B383-AF6305D8E9E6");
    using Self = EFI_UDP4_PROTOCOL;

    EFI_STATUS(EFIAPI* GetModeData)(Self*, EFI_UDP4_CONFIG_DATA*, void* Ip4Mode, void* MnpConfig, void* SnpMode);
    EFI_STATUS(EFIAPI* Configure)(Self*, const EFI_UDP4_CONFIG_DATA*);
    void* Groups;
    EFI_STATUS(EFIAPI* Routes)(Self*, BOOLEAN Delete, const EFI_IPv4_ADDRESS* Subnet, const EFI_IPv4_ADDRESS* Mask,
                               const EFI_IPv4_ADDRESS* Gateway);
    EFI_STATUS(EFIAPI* Transmit)(Self*, EFI_UDP4_COMPLETION_TOKEN*);
    EFI_STATUS(EFIAPI* Receive)(Self*, EFI_UDP4_COMPLETION_TOKEN*);
    EFI_STATUS(EFIAPI* Cancel)(Self*, EFI_UDP4_COMPLETION_TOKEN*);
    EFI_STATUS(EFIAPI* Poll)(Self*);
};

// TCP.

struct EFI_TCP4_ACCESS_POINT {
    BOOLEAN UseDefaultAddress;
    EFI_IPv4_ADDRESS StationAddress;
    EFI_IPv4_ADDRESS SubnetMask;
    UINT16 StationPort;
    EFI_IPv4_ADDRESS RemoteAddress;
    UINT16 RemotePort;
    BOOLEAN ActiveFlag;
};

struct EFI_TCP4_OPTION {
    UINT32 ReceiveBufferSize;
    UINT32 SendBufferSize;
    UINT32 MaxSynBackLog;
    UINT32 ConnectionTimeout;
    UINT32 DataRetries;
    UINT32 FinTimeout;
    UINT32 TimeWaitTimeout;
    UINT32 KeepAliveProbes;
    UINT32 KeepAliveTime;
    UINT32 KeepAliveInterval;
    BOOLEAN EnableNagle;
    BOOLEAN EnableTimeStamp;
    BOOLEAN EnableWindowScaling;
    BOOLEAN EnableSelectiveAck;
    BOOLEAN EnablePathMtuDiscovery;
};

struct EFI_TCP4_CONFIG_DATA {
    UINT8 TypeOfService;
    UINT8 TimeToLive;
    EFI_TCP4_ACCESS_POINT AccessPoint;
    const EFI_TCP4_OPTION* ControlOption;
};
static_assert(offsetof(EFI_TCP4_CONFIG_DATA, ControlOption) == 24);

struct EFI_TCP4_CONNECTION_TOKEN {
    EFI_EVENT Event;
    EFI_STATUS Status;
};

struct EFI_TCP4_CLOSE_TOKEN {
    EFI_EVENT Event;
    EFI_STATUS Status;
    BOOLEAN AbortOnClose;
};

struct EFI_TCP4_RECEIVE_DATA {
    BOOLEAN UrgentFlag;
    UINT32 DataLength;
    UINT32 FragmentCount;
    EFI_NETWORK_FRAGMENT Fragment;
};

struct EFI_TCP4_TRANSMIT_DATA {
    BOOLEAN Push;
    BOOLEAN Urgent;
    UINT32 DataLength;
    UINT32 FragmentCount;
    EFI_NETWORK_FRAGMENT Fragment;
};

using EFI_TCP4_IO_TOKEN = EFI_NETWORK_TOKEN<EFI_TCP4_RECEIVE_DATA, EFI_TCP4_TRANSMIT_DATA>;

struct EFI_TCP4_PROTOCOL {
    static constexpr EFI_GUID kGuid = Guid("65530BC7-A359-410F-B010-5AADC7EC2B62");
    static constexpr EFI_GUID kServiceBindingGuid = Guid("00720665-67EB-4A99-BAF7-D3C33A1C7CC9");
    using Self = EFI_TCP4_PROTOCOL;

    void* GetModeData;
    EFI_STATUS(EFIAPI* Configure)(Self*, const EFI_TCP4_CONFIG_DATA*);
    EFI_STATUS(EFIAPI* Routes)(Self*, BOOLEAN Delete, const EFI_IPv4_ADDRESS* Subnet, const EFI_IPv4_ADDRESS* Mask,
                               const EFI_IPv4_ADDRESS* Gateway);
    EFI_STATUS(EFIAPI* Connect)(Self*, EFI_TCP4_CONNECTION_TOKEN*);
    void* Accept;
    EFI_STATUS(EFIAPI* Transmit)(Self*, EFI_TCP4_IO_TOKEN*);
    EFI_STATUS(EFIAPI* Receive)(Self*, EFI_TCP4_IO_TOKEN*);
    EFI_STATUS(EFIAPI* Close)(Self*, EFI_TCP4_CLOSE_TOKEN*);
    void* Cancel;
    EFI_STATUS(EFIAPI* Poll)(Self*);
};
