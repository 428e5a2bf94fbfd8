// PPPoE frames as they go on the wire: the Ethernet header, the PPPoE header, and LENGTH bytes of tags (discovery) or
// of one PPP packet (session). Multi-byte fields are in network byte order.
#pragma once

#include <array>
#include <string_view>

#include "platform/bytes.h"
#include "platform/pool.h"

inline constexpr uint16_t PPPOE_DISCOVERY_ETHER_TYPE = 0x8863;
inline constexpr uint16_t PPPOE_SESSION_ETHER_TYPE = 0x8864;
inline constexpr uint8_t PPPOE_VERSION_TYPE = 0x11;
// With the Ethernet header.
inline constexpr size_t PPPOE_HEADER_SIZE = 20;
inline constexpr size_t ETHERNET_HEADER_SIZE = 14;
// What a discovery frame has room for after its header.
inline constexpr size_t PPPOE_MAX_TAGS_SIZE = 1484;

enum PppoeCode : uint8_t {
    PPPOE_CODE_SESSION = 0x00,
    PPPOE_CODE_PADO = 0x07,
    PPPOE_CODE_PADI = 0x09,
    PPPOE_CODE_PADR = 0x19,
    PPPOE_CODE_PADS = 0x65,
    PPPOE_CODE_PADT = 0xA7,
};

enum PppoeTagType : uint16_t {
    PPPOE_TAG_END_OF_LIST = 0x0000,
    PPPOE_TAG_SERVICE_NAME = 0x0101,
    PPPOE_TAG_AC_NAME = 0x0102,
    PPPOE_TAG_HOST_UNIQ = 0x0103,
    PPPOE_TAG_AC_COOKIE = 0x0104,
    PPPOE_TAG_SERVICE_NAME_ERROR = 0x0201,
    PPPOE_TAG_AC_SYSTEM_ERROR = 0x0202,
    PPPOE_TAG_GENERIC_ERROR = 0x0203,
};

using MacAddress = std::array<uint8_t, 6>;

inline constexpr MacAddress BROADCAST_ADDRESS{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

#pragma pack(push, 1)
struct PPPOE_HEADER {
    MacAddress Destination;
    MacAddress Source;
    uint16_t EtherType;
    uint8_t VersionType;
    uint8_t Code;
    uint16_t SessionId; // kept as carried, never swapped
    uint16_t Length;

    uint16_t HostEtherType() const { return __builtin_bswap16(EtherType); }
    uint16_t PayloadLength() const { return __builtin_bswap16(Length); }
    void SetPayloadLength(uint16_t length) { Length = __builtin_bswap16(length); }
};
#pragma pack(pop)
static_assert(sizeof(PPPOE_HEADER) == PPPOE_HEADER_SIZE);

// A zero-filled frame with room for `payloadSize` bytes behind the header, or an empty buffer.
PoolBytes PPPOE_New_Frame(size_t payloadSize);

// The header of a frame that holds at least PPPOE_HEADER_SIZE bytes.
inline PPPOE_HEADER& FrameHeader(PoolBytes& frame) {
    return *reinterpret_cast<PPPOE_HEADER*>(frame.data());
}
inline const PPPOE_HEADER& FrameHeader(ByteSpan frame) {
    return *reinterpret_cast<const PPPOE_HEADER*>(frame.data());
}

// The LENGTH bytes behind the header of a frame that PPPOE_Check_Header accepted.
inline ByteSpan FramePayload(ByteSpan frame) {
    return frame.subspan(PPPOE_HEADER_SIZE, FrameHeader(frame).PayloadLength());
}

// EFI_ABORTED for a frame shorter than its header, of another version and type, or whose LENGTH runs past it.
EFI_STATUS PPPOE_Check_Header(ByteSpan frame);

// The header and the first payload bytes. Nothing of an authentication packet is shown: it may hold the password.
void LogFrame(std::string_view caller, ByteSpan frame);

// One tag of a discovery frame whose tags PPPOE_Tags_Valid accepted.
struct PPPOE_TAG {
    uint16_t Type;
    uint16_t Length;
    ByteSpan Value;
    size_t Offset; // of the tag in the payload
};

// Whether every tag lies inside the payload and only a last, empty End-Of-List has type 0.
bool PPPOE_Tags_Valid(ByteSpan payload);

// False when there is no tag there, or when it is the End-Of-List.
bool PPPOE_First_Tag(ByteSpan payload, PPPOE_TAG& tag);
bool PPPOE_Next_Tag(ByteSpan payload, PPPOE_TAG& tag);

// Appends a tag to a frame from PPPOE_New_Frame(PPPOE_MAX_TAGS_SIZE); EFI_ABORTED, changing nothing, when the tags
// would outgrow the frame.
EFI_STATUS PPPOE_Add_Tag(PoolBytes& frame, uint16_t type, ByteSpan value);
