// Network addresses, service bindings and the two protocols that carry raw frames.
#pragma once

#include <array>

#include "platform/uefi/types.h"

inline constexpr EFI_STATUS EFI_NETWORK_UNREACHABLE = EFI_ERROR_BIT | 100;
inline constexpr EFI_STATUS EFI_HOST_UNREACHABLE = EFI_ERROR_BIT | 101;
inline constexpr EFI_STATUS EFI_PROTOCOL_UNREACHABLE = EFI_ERROR_BIT | 102;
inline constexpr EFI_STATUS EFI_PORT_UNREACHABLE = EFI_ERROR_BIT | 103;
inline constexpr EFI_STATUS EFI_CONNECTION_FIN = EFI_ERROR_BIT | 104;
inline constexpr EFI_STATUS EFI_CONNECTION_RESET = EFI_ERROR_BIT | 105;
inline constexpr EFI_STATUS EFI_CONNECTION_REFUSED = EFI_ERROR_BIT | 106;

// First octet first, as on the wire.
using EFI_IPv4_ADDRESS = std::array<uint8_t, 4>;
// Ethernet uses the first six bytes.
using EFI_MAC_ADDRESS = std::array<uint8_t, 32>;

inline constexpr size_t ETHERNET_ADDRESS_SIZE = 6;

// One piece of a packet. Every layer of the stack describes its pieces this way.
struct EFI_NETWORK_FRAGMENT_DATA {
    uint32_t FragmentLength;
    void* FragmentBuffer;
};
static_assert(sizeof(EFI_NETWORK_FRAGMENT_DATA) == 16);

// Makes the children that carry a network protocol. Each such protocol names its own SERVICE_BINDING_GUID.
struct EFI_SERVICE_BINDING_PROTOCOL {
    EFI_STATUS(EFIAPI* CreateChild)(EFI_SERVICE_BINDING_PROTOCOL*, EFI_HANDLE* child);
    EFI_STATUS(EFIAPI* DestroyChild)(EFI_SERVICE_BINDING_PROTOCOL*, EFI_HANDLE child);
};

struct EFI_SIMPLE_NETWORK_MODE {
    uint32_t State;
    uint32_t HwAddressSize;
    uint32_t MediaHeaderSize;
    uint32_t MaxPacketSize;
    uint32_t NvRamSize;
    uint32_t NvRamAccessSize;
    uint32_t ReceiveFilterMask;
    uint32_t ReceiveFilterSetting;
    uint32_t MaxMCastFilterCount;
    uint32_t MCastFilterCount;
    EFI_MAC_ADDRESS MCastFilter[16];
    EFI_MAC_ADDRESS CurrentAddress;
    EFI_MAC_ADDRESS BroadcastAddress;
    EFI_MAC_ADDRESS PermanentAddress;
    uint8_t IfType;
    BOOLEAN MacAddressChangeable;
    BOOLEAN MultipleTxSupported;
    BOOLEAN MediaPresentSupported;
    BOOLEAN MediaPresent;
};
static_assert(sizeof(EFI_SIMPLE_NETWORK_MODE) == 656);

struct EFI_SIMPLE_NETWORK_PROTOCOL {
    static constexpr EFI_GUID GUID = "A19832B9-AC25-11D3-9A2D-0090273FC14D"_guid;
    using Self = EFI_SIMPLE_NETWORK_PROTOCOL;

    uint64_t Revision;
    void* Start;
    void* Stop;
    void* Initialize;
    void* Reset;
    void* Shutdown;
    void* ReceiveFilters;
    void* StationAddress;
    void* Statistics;
    void* MCastIpToMac;
    void* NvData;
    // `*sentBuffer` gets one buffer that the card is done with, or null.
    EFI_STATUS(EFIAPI* GetStatus)(Self*, uint32_t* interruptStatus, void** sentBuffer);
    // With a nonzero `headerSize` the card fills the media header in from the last three arguments.
    EFI_STATUS(EFIAPI* Transmit)
    (Self*, size_t headerSize, size_t size, void* buffer, EFI_MAC_ADDRESS* source, EFI_MAC_ADDRESS* destination,
     uint16_t* protocol);
    EFI_STATUS(EFIAPI* Receive)
    (Self*, size_t* headerSize, size_t* size, void* buffer, EFI_MAC_ADDRESS* source, EFI_MAC_ADDRESS* destination,
     uint16_t* protocol);
    EFI_EVENT WaitForPacket;
    EFI_SIMPLE_NETWORK_MODE* Mode;
};
static_assert(sizeof(EFI_SIMPLE_NETWORK_PROTOCOL) == 128);

struct EFI_MANAGED_NETWORK_CONFIG_DATA {
    uint32_t ReceivedQueueTimeoutValue;
    uint32_t TransmitQueueTimeoutValue;
    uint16_t ProtocolTypeFilter;
    BOOLEAN EnableUnicastReceive;
    BOOLEAN EnableMulticastReceive;
    BOOLEAN EnableBroadcastReceive;
    BOOLEAN EnablePromiscuousReceive;
    BOOLEAN FlushQueuesOnReset;
    BOOLEAN EnableReceiveTimestamps;
    BOOLEAN DisableBackgroundPolling;
};
static_assert(sizeof(EFI_MANAGED_NETWORK_CONFIG_DATA) == 20);

// Belongs to the stack, which takes it back when `RecycleEvent` is signalled.
struct EFI_MANAGED_NETWORK_RECEIVE_DATA {
    EFI_TIME Timestamp;
    EFI_EVENT RecycleEvent;
    uint32_t PacketLength;
    uint32_t HeaderLength;
    uint32_t AddressLength;
    uint32_t DataLength;
    BOOLEAN BroadcastFlag;
    BOOLEAN MulticastFlag;
    BOOLEAN PromiscuousFlag;
    uint16_t ProtocolType;
    void* DestinationAddress;
    void* SourceAddress;
    void* MediaHeader;
    void* PacketData;
};
static_assert(sizeof(EFI_MANAGED_NETWORK_RECEIVE_DATA) == 80);

struct EFI_MANAGED_NETWORK_TRANSMIT_DATA {
    EFI_MAC_ADDRESS* DestinationAddress;
    EFI_MAC_ADDRESS* SourceAddress;
    uint16_t ProtocolType;
    uint32_t DataLength;
    uint16_t HeaderLength;
    uint16_t FragmentCount;
    EFI_NETWORK_FRAGMENT_DATA FragmentTable[1];
};
static_assert(sizeof(EFI_MANAGED_NETWORK_TRANSMIT_DATA) == 48);

struct EFI_MANAGED_NETWORK_COMPLETION_TOKEN {
    EFI_EVENT Event;
    EFI_STATUS Status;
    union {
        EFI_MANAGED_NETWORK_RECEIVE_DATA* RxData;
        EFI_MANAGED_NETWORK_TRANSMIT_DATA* TxData;
    } Packet;
};

struct EFI_MANAGED_NETWORK_PROTOCOL {
    static constexpr EFI_GUID GUID = "7AB33A91-ACE5-4326-B572-E7EE33D39F16"_guid;
    static constexpr EFI_GUID SERVICE_BINDING_GUID = "F36FF770-A7E1-42CF-9ED2-56F0F271F44C"_guid;
    using Self = EFI_MANAGED_NETWORK_PROTOCOL;

    EFI_STATUS(EFIAPI* GetModeData)(Self*, EFI_MANAGED_NETWORK_CONFIG_DATA*, EFI_SIMPLE_NETWORK_MODE*);
    // Null stops the child and aborts its tokens.
    EFI_STATUS(EFIAPI* Configure)(Self*, EFI_MANAGED_NETWORK_CONFIG_DATA*);
    void* McastIpToMac;
    void* Groups;
    EFI_STATUS(EFIAPI* Transmit)(Self*, EFI_MANAGED_NETWORK_COMPLETION_TOKEN*);
    EFI_STATUS(EFIAPI* Receive)(Self*, EFI_MANAGED_NETWORK_COMPLETION_TOKEN*);
    EFI_STATUS(EFIAPI* Cancel)(Self*, EFI_MANAGED_NETWORK_COMPLETION_TOKEN*);
    EFI_STATUS(EFIAPI* Poll)(Self*);
};
