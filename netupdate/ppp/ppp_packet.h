// PPP packets inside a PPPoE session frame: the protocol number at the start of the payload, then code, identifier,
// length (counting these four bytes) and data. Configure packets carry options of {type, length, value}.
#pragma once

#include <optional>

#include "platform/bytes.h"

inline constexpr uint16_t PPP_IPV4_PROTOCOL = 0x0021;
inline constexpr uint16_t PPP_IPCP_PROTOCOL = 0x8021;
inline constexpr uint16_t PPP_LCP_PROTOCOL = 0xC021;
inline constexpr uint16_t PPP_PAP_PROTOCOL = 0xC023;
inline constexpr uint16_t PPP_CHAP_PROTOCOL = 0xC223;

inline constexpr size_t PPP_PROTOCOL_FIELD_SIZE = 2;
inline constexpr size_t PPP_PACKET_HEADER_SIZE = 4;
inline constexpr size_t PPP_OPTION_HEADER_SIZE = 2;
inline constexpr uint16_t PPP_DEFAULT_MRU = 1492;

enum PppCode : uint8_t {
    PPP_CONFIGURE_REQUEST = 1,
    PPP_CONFIGURE_ACK = 2,
    PPP_CONFIGURE_NAK = 3,
    PPP_CONFIGURE_REJECT = 4,
    PPP_TERMINATE_REQUEST = 5,
    PPP_TERMINATE_ACK = 6,
    PPP_CODE_REJECT = 7,
    PPP_PROTOCOL_REJECT = 8,
    PPP_ECHO_REQUEST = 9,
    PPP_ECHO_REPLY = 10,
    PPP_DISCARD_REQUEST = 11,
};

// The automaton states that LCP and IPCP share.
enum PppState : uint8_t {
    PPP_INITIAL,
    PPP_STARTING,
    PPP_CLOSED,
    PPP_STOPPED,
    PPP_CLOSING,
    PPP_STOPPING,
    PPP_REQ_SENT,
    PPP_ACK_RCVD,
    PPP_ACK_SENT,
    PPP_OPENED,
};

// One received packet, read from a session frame's payload.
struct PPP_PACKET {
    uint16_t Protocol;
    uint8_t Code;
    uint8_t Identifier;
    uint16_t Length;
    // The packet from its code byte, `Length` bytes.
    ByteSpan Whole;
    // What follows the four header bytes.
    ByteSpan Data;
};

// Null when the payload has no protocol field, or when its length field is below four or runs past the payload.
std::optional<PPP_PACKET> ReadPppPacket(ByteSpan payload);

struct PPP_OPTION {
    uint8_t Type;
    uint8_t Length;
    ByteSpan Whole;
    ByteSpan Value;
};

// Whether a length of the option of that type is well formed; the header alone is checked before.
using OptionSizeRule = bool (*)(uint8_t type, size_t length);

// Whether the options fill `data` exactly, none shorter than its header, each of a size that `rule` allows.
bool PppOptionsValid(ByteSpan data, OptionSizeRule rule);

// The next option of a list that PppOptionsValid accepted; false at the end.
bool NextPppOption(ByteReader& reader, PPP_OPTION& option);
