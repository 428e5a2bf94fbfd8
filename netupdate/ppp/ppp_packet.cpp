#include "netupdate/ppp/ppp_packet.h"

std::optional<PPP_PACKET> ReadPppPacket(ByteSpan payload) {
    ByteReader reader(payload);
    PPP_PACKET packet{.Protocol = reader.U16BigEndian()};
    const ByteSpan rest = reader.Rest();
    packet.Code = reader.U8();
    packet.Identifier = reader.U8();
    packet.Length = reader.U16BigEndian();
    if (!reader.Ok() || packet.Length < PPP_PACKET_HEADER_SIZE || packet.Length > rest.size())
        return std::nullopt;
    packet.Whole = rest.first(packet.Length);
    packet.Data = packet.Whole.subspan(PPP_PACKET_HEADER_SIZE);
    return packet;
}

bool PppOptionsValid(ByteSpan data, OptionSizeRule rule) {
    ByteReader reader(data);
    while (!reader.AtEnd()) {
        const uint8_t type = reader.U8();
        const uint8_t length = reader.U8();
        if (!reader.Ok() || length < PPP_OPTION_HEADER_SIZE || !rule(type, length))
            return false;
        if (reader.Bytes(length - PPP_OPTION_HEADER_SIZE).size() != length - PPP_OPTION_HEADER_SIZE)
            return false;
    }
    return true;
}

bool NextPppOption(ByteReader& reader, PPP_OPTION& option) {
    const ByteSpan rest = reader.Rest();
    const uint8_t type = reader.U8();
    const uint8_t length = reader.U8();
    if (!reader.Ok() || length < PPP_OPTION_HEADER_SIZE || length > rest.size())
        return false;
    reader.Skip(length - PPP_OPTION_HEADER_SIZE);
    option = {.Type = type, .Length = length, .Whole = rest.first(length), .Value = rest.subspan(2, length - 2)};
    return true;
}
