// IPv4, its configuration, and UDP and TCP over it.
#pragma once

#include "platform/uefi/network.h"

struct EFI_IP4_ROUTE_TABLE {
    EFI_IPv4_ADDRESS SubnetAddress;
    EFI_IPv4_ADDRESS SubnetMask;
    EFI_IPv4_ADDRESS GatewayAddress;

    bool operator==(const EFI_IP4_ROUTE_TABLE&) const = default;
};
static_assert(sizeof(EFI_IP4_ROUTE_TABLE) == 12);

// Nothing here sends through it; a child is only held open.
struct EFI_IP4_PROTOCOL {
    static constexpr EFI_GUID GUID = "41D94CD2-35B6-455A-8258-D4E51334AADD"_guid;
    static constexpr EFI_GUID SERVICE_BINDING_GUID = "C51711E7-B4BF-404A-BFB8-0A048EF1FFE4"_guid;

    void* Members[8];
};

// The forerunner of IP4 Config2. Its handles are only counted, one for each network card.
inline constexpr EFI_GUID EFI_IP4_CONFIG_PROTOCOL_GUID = "3B95AA31-3793-434B-8667-C8070892E05E"_guid;

enum EFI_IP4_CONFIG2_DATA_TYPE : uint32_t { Ip4Config2DataTypeInterfaceInfo, Ip4Config2DataTypePolicy };
enum EFI_IP4_CONFIG2_POLICY : uint32_t { Ip4Config2PolicyStatic, Ip4Config2PolicyDhcp };

// The routes lie behind the record, in the same buffer.
struct EFI_IP4_CONFIG2_INTERFACE_INFO {
    char16_t Name[32];
    uint8_t IfType;
    uint32_t HwAddressSize;
    EFI_MAC_ADDRESS HwAddress;
    EFI_IPv4_ADDRESS StationAddress;
    EFI_IPv4_ADDRESS SubnetMask;
    uint32_t RouteTableSize;
    EFI_IP4_ROUTE_TABLE* RouteTable;
};
static_assert(sizeof(EFI_IP4_CONFIG2_INTERFACE_INFO) == 128);

struct EFI_IP4_CONFIG2_PROTOCOL {
    static constexpr EFI_GUID GUID = "5B446ED1-E30B-4FAA-871A-3654ECA36080"_guid;
    using Self = EFI_IP4_CONFIG2_PROTOCOL;

    EFI_STATUS(EFIAPI* SetData)(Self*, EFI_IP4_CONFIG2_DATA_TYPE, size_t size, const void* data);
    EFI_STATUS(EFIAPI* GetData)(Self*, EFI_IP4_CONFIG2_DATA_TYPE, size_t* size, void* data);
    EFI_STATUS(EFIAPI* RegisterDataNotify)(Self*, EFI_IP4_CONFIG2_DATA_TYPE, EFI_EVENT);
    EFI_STATUS(EFIAPI* UnregisterDataNotify)(Self*, EFI_IP4_CONFIG2_DATA_TYPE, EFI_EVENT);
};

struct EFI_UDP4_CONFIG_DATA {
    BOOLEAN AcceptBroadcast;
    BOOLEAN AcceptPromiscuous;
    BOOLEAN AcceptAnyPort;
    BOOLEAN AllowDuplicatePort;
    uint8_t TypeOfService;
    uint8_t TimeToLive;
    BOOLEAN DoNotFragment;
    uint32_t ReceiveTimeout;
    uint32_t TransmitTimeout;
    BOOLEAN UseDefaultAddress;
    EFI_IPv4_ADDRESS StationAddress;
    EFI_IPv4_ADDRESS SubnetMask;
    uint16_t StationPort;
    EFI_IPv4_ADDRESS RemoteAddress;
    uint16_t RemotePort;
};
static_assert(sizeof(EFI_UDP4_CONFIG_DATA) == 36);

struct EFI_UDP4_SESSION_DATA {
    EFI_IPv4_ADDRESS SourceAddress;
    uint16_t SourcePort;
    EFI_IPv4_ADDRESS DestinationAddress;
    uint16_t DestinationPort;
};
static_assert(sizeof(EFI_UDP4_SESSION_DATA) == 12);

// Belongs to the stack, which takes it back when `RecycleSignal` is signalled.
struct EFI_UDP4_RECEIVE_DATA {
    EFI_TIME TimeStamp;
    EFI_EVENT RecycleSignal;
    EFI_UDP4_SESSION_DATA UdpSession;
    uint32_t DataLength;
    uint32_t FragmentCount;
    EFI_NETWORK_FRAGMENT_DATA FragmentTable[1];
};
static_assert(sizeof(EFI_UDP4_RECEIVE_DATA) == 64);

struct EFI_UDP4_TRANSMIT_DATA {
    EFI_UDP4_SESSION_DATA* UdpSessionData;
    EFI_IPv4_ADDRESS* GatewayAddress;
    uint32_t DataLength;
    uint32_t FragmentCount;
    EFI_NETWORK_FRAGMENT_DATA FragmentTable[1];
};
static_assert(sizeof(EFI_UDP4_TRANSMIT_DATA) == 40);

struct EFI_UDP4_COMPLETION_TOKEN {
    EFI_EVENT Event;
    EFI_STATUS Status;
    union {
        EFI_UDP4_RECEIVE_DATA* RxData;
        EFI_UDP4_TRANSMIT_DATA* TxData;
    } Packet;
};

struct EFI_UDP4_PROTOCOL {
    static constexpr EFI_GUID GUID = "3AD9DF29-4501-478D-B1F8-7F7FE70E50F3"_guid;
    static constexpr EFI_GUID SERVICE_BINDING_GUID = "83F01464-99BD-45E5-B383-AF6305D8E9E6"_guid;
    using Self = EFI_UDP4_PROTOCOL;

    EFI_STATUS(EFIAPI* GetModeData)(Self*, EFI_UDP4_CONFIG_DATA*, void* ipMode, void* mnpConfig, void* snpMode);
    // Null stops the child and aborts its tokens.
    EFI_STATUS(EFIAPI* Configure)(Self*, const EFI_UDP4_CONFIG_DATA*);
    void* Groups;
    EFI_STATUS(EFIAPI* Routes)
    (Self*, BOOLEAN remove, const EFI_IPv4_ADDRESS* subnet, const EFI_IPv4_ADDRESS* mask,
     const EFI_IPv4_ADDRESS* gateway);
    EFI_STATUS(EFIAPI* Transmit)(Self*, EFI_UDP4_COMPLETION_TOKEN*);
    EFI_STATUS(EFIAPI* Receive)(Self*, EFI_UDP4_COMPLETION_TOKEN*);
    EFI_STATUS(EFIAPI* Cancel)(Self*, EFI_UDP4_COMPLETION_TOKEN*);
    EFI_STATUS(EFIAPI* Poll)(Self*);
};

struct EFI_TCP4_ACCESS_POINT {
    BOOLEAN UseDefaultAddress;
    EFI_IPv4_ADDRESS StationAddress;
    EFI_IPv4_ADDRESS SubnetMask;
    uint16_t StationPort;
    EFI_IPv4_ADDRESS RemoteAddress;
    uint16_t RemotePort;
    BOOLEAN ActiveFlag;
};
static_assert(sizeof(EFI_TCP4_ACCESS_POINT) == 20);

// Times are in seconds.
struct EFI_TCP4_OPTION {
    uint32_t ReceiveBufferSize;
    uint32_t SendBufferSize;
    uint32_t MaxSynBackLog;
    uint32_t ConnectionTimeout;
    uint32_t DataRetries;
    uint32_t FinTimeout;
    uint32_t TimeWaitTimeout;
    uint32_t KeepAliveProbes;
    uint32_t KeepAliveTime;
    uint32_t KeepAliveInterval;
    BOOLEAN EnableNagle;
    BOOLEAN EnableTimeStamp;
    BOOLEAN EnableWindowScaling;
    BOOLEAN EnableSelectiveAck;
    BOOLEAN EnablePathMtuDiscovery;
};
static_assert(sizeof(EFI_TCP4_OPTION) == 48);

struct EFI_TCP4_CONFIG_DATA {
    uint8_t TypeOfService;
    uint8_t TimeToLive;
    EFI_TCP4_ACCESS_POINT AccessPoint;
    const EFI_TCP4_OPTION* ControlOption;
};
static_assert(sizeof(EFI_TCP4_CONFIG_DATA) == 32);

struct EFI_TCP4_COMPLETION_TOKEN {
    EFI_EVENT Event;
    EFI_STATUS Status;
};

struct EFI_TCP4_CONNECTION_TOKEN {
    EFI_TCP4_COMPLETION_TOKEN CompletionToken;
};

struct EFI_TCP4_RECEIVE_DATA {
    BOOLEAN UrgentFlag;
    uint32_t DataLength;
    uint32_t FragmentCount;
    EFI_NETWORK_FRAGMENT_DATA FragmentTable[1];
};
static_assert(sizeof(EFI_TCP4_RECEIVE_DATA) == 32);

struct EFI_TCP4_TRANSMIT_DATA {
    BOOLEAN Push;
    BOOLEAN Urgent;
    uint32_t DataLength;
    uint32_t FragmentCount;
    EFI_NETWORK_FRAGMENT_DATA FragmentTable[1];
};
static_assert(sizeof(EFI_TCP4_TRANSMIT_DATA) == 32);

struct EFI_TCP4_IO_TOKEN {
    EFI_TCP4_COMPLETION_TOKEN CompletionToken;
    union {
        EFI_TCP4_RECEIVE_DATA* RxData;
        EFI_TCP4_TRANSMIT_DATA* TxData;
    } Packet;
};

struct EFI_TCP4_CLOSE_TOKEN {
    EFI_TCP4_COMPLETION_TOKEN CompletionToken;
    BOOLEAN AbortOnClose;
};

struct EFI_TCP4_PROTOCOL {
    static constexpr EFI_GUID GUID = "65530BC7-A359-410F-B010-5AADC7EC2B62"_guid;
    static constexpr EFI_GUID SERVICE_BINDING_GUID = "00720665-67EB-4A99-BAF7-D3C33A1C7CC9"_guid;
    using Self = EFI_TCP4_PROTOCOL;

    void* GetModeData;
    // Null resets the connection and aborts its tokens.
    EFI_STATUS(EFIAPI* Configure)(Self*, const EFI_TCP4_CONFIG_DATA*);
    EFI_STATUS(EFIAPI* Routes)
    (Self*, BOOLEAN remove, const EFI_IPv4_ADDRESS* subnet, const EFI_IPv4_ADDRESS* mask,
     const EFI_IPv4_ADDRESS* gateway);
    EFI_STATUS(EFIAPI* Connect)(Self*, EFI_TCP4_CONNECTION_TOKEN*);
    void* Accept;
    EFI_STATUS(EFIAPI* Transmit)(Self*, EFI_TCP4_IO_TOKEN*);
    EFI_STATUS(EFIAPI* Receive)(Self*, EFI_TCP4_IO_TOKEN*);
    EFI_STATUS(EFIAPI* Close)(Self*, EFI_TCP4_CLOSE_TOKEN*);
    void* Cancel;
    EFI_STATUS(EFIAPI* Poll)(Self*);
};
