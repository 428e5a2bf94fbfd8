// What a PPPoE session tells the platform's network stack: how to wrap IPv4 datagrams into it. The setup driver
// installs the record on its image handle when the session opens and changes it without notice; a reader looks at it
// for every frame.
#pragma once

#include <array>

#include "platform/uefi/types.h"

inline constexpr uint16_t PPPOE_DATA_ETHER_TYPE = 0x8864;
inline constexpr uint8_t PPPOE_DATA_VERSION_TYPE = 0x11;
inline constexpr uint16_t PPPOE_DATA_IPV4_PROTOCOL = 0x0021;

#pragma pack(push, 1)
struct VORN_PPPOE_DATA {
    static constexpr EFI_GUID GUID = "A9ED37BF-4A20-469B-86C2-B90FB6F3F7F4"_guid;

    uint8_t Active;
    std::array<uint8_t, 6> ClientAddress;
    std::array<uint8_t, 6> ServerAddress;
    uint8_t Reserved;
    uint16_t ProtocolType; // in the processor's byte order
    uint8_t VersionType;
    uint8_t Code;
    uint16_t SessionId;   // as carried in the frames
    uint16_t PppProtocol; // in the processor's byte order
};
#pragma pack(pop)
static_assert(sizeof(VORN_PPPOE_DATA) == 22);
