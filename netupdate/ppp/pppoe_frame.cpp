#include "netupdate/ppp/pppoe_frame.h"

#include "netupdate/ppp/ppp_packet.h"
#include "platform/debug.h"

namespace {

constexpr size_t TAG_HEADER_SIZE = 4;
constexpr size_t LOGGED_PAYLOAD_BYTES = 30;
constexpr size_t LOGGED_BYTES_PER_LINE = 16;

bool MayHoldSecret(const PPPOE_HEADER& header, ByteSpan payload) {
    if (header.HostEtherType() != PPPOE_SESSION_ETHER_TYPE)
        return false;
    ByteReader reader(payload);
    const uint16_t protocol = reader.U16BigEndian();
    return !reader.Ok() || protocol == PPP_PAP_PROTOCOL || protocol == PPP_CHAP_PROTOCOL;
}

void LogBytes(std::string_view lead, ByteSpan bytes) {
    std::array<char, LOGGED_BYTES_PER_LINE * 3 + 1> digits{};
    size_t used = 0;
    for (const uint8_t byte : bytes)
        used += FormatInto(std::span(digits).subspan(used), "%02x ", PackFormatArguments(byte));
    DebugPrint("%a%a\n", lead, std::string_view(digits.data(), used));
}

bool ReadTag(ByteSpan payload, size_t offset, PPPOE_TAG& tag) {
    ByteReader reader(payload.subspan(std::min(offset, payload.size())));
    const uint16_t type = reader.U16BigEndian();
    const uint16_t length = reader.U16BigEndian();
    if (!reader.Ok() || type == PPPOE_TAG_END_OF_LIST || length > reader.Remaining())
        return false;
    tag = {.Type = type, .Length = length, .Value = reader.Bytes(length), .Offset = offset};
    return true;
}

} // namespace

PoolBytes PPPOE_New_Frame(size_t payloadSize) {
    PoolBytes frame;
    if (!frame.Resize(PPPOE_HEADER_SIZE + payloadSize))
        return {};
    return frame;
}

EFI_STATUS PPPOE_Check_Header(ByteSpan frame) {
    if (frame.size() < PPPOE_HEADER_SIZE)
        return LogFailure(EFI_ABORTED, "Wrong Length: %d\n");
    const PPPOE_HEADER& header = FrameHeader(frame);
    if (header.VersionType != PPPOE_VERSION_TYPE) {
        DebugPrint("Wrong Type: 0x%x\n", header.VersionType);
        return EFI_ABORTED;
    }
    if (!FitsWithin(PPPOE_HEADER_SIZE, header.PayloadLength(), frame.size())) {
        DebugPrint("Wrong Length: %d\n", header.PayloadLength());
        return EFI_ABORTED;
    }
    return EFI_SUCCESS;
}

void LogFrame(std::string_view caller, ByteSpan frame) {
    if (PPPOE_Check_Header(frame) != EFI_SUCCESS)
        return;
    const PPPOE_HEADER& header = FrameHeader(frame);
    DebugPrint("%a: Protocol Type=%x, VersionType=%x, code=%02x, Session ID=%04x, Length=%04x\n", caller,
               header.HostEtherType(), header.VersionType, header.Code, __builtin_bswap16(header.SessionId),
               header.PayloadLength());
    const ByteSpan payload = FramePayload(frame);
    if (MayHoldSecret(header, payload))
        return;
    const ByteSpan shown = payload.first(std::min(payload.size(), LOGGED_PAYLOAD_BYTES));
    LogBytes("data(first 30 bytes)= ", shown.first(std::min(shown.size(), LOGGED_BYTES_PER_LINE)));
    if (shown.size() > LOGGED_BYTES_PER_LINE)
        LogBytes("", shown.subspan(LOGGED_BYTES_PER_LINE));
}

bool PPPOE_Tags_Valid(ByteSpan payload) {
    ByteReader reader(payload);
    while (!reader.AtEnd()) {
        const uint16_t type = reader.U16BigEndian();
        const uint16_t length = reader.U16BigEndian();
        if (!reader.Ok() || length > reader.Remaining())
            return false;
        if (type == PPPOE_TAG_END_OF_LIST)
            return length == 0;
        reader.Skip(length);
    }
    return true;
}

bool PPPOE_First_Tag(ByteSpan payload, PPPOE_TAG& tag) {
    return ReadTag(payload, 0, tag);
}

bool PPPOE_Next_Tag(ByteSpan payload, PPPOE_TAG& tag) {
    return ReadTag(payload, tag.Offset + TAG_HEADER_SIZE + tag.Length, tag);
}

EFI_STATUS PPPOE_Add_Tag(PoolBytes& frame, uint16_t type, ByteSpan value) {
    PPPOE_HEADER& header = FrameHeader(frame);
    const size_t length = header.PayloadLength();
    const size_t room = std::min(frame.size() - PPPOE_HEADER_SIZE, PPPOE_MAX_TAGS_SIZE);
    if (!FitsWithin(length, TAG_HEADER_SIZE + value.size(), room))
        return EFI_ABORTED;

    ByteWriter writer(std::span(frame).subspan(PPPOE_HEADER_SIZE + length));
    writer.U16BigEndian(type);
    writer.U16BigEndian(static_cast<uint16_t>(value.size()));
    writer.Bytes(value);
    header.SetPayloadLength(static_cast<uint16_t>(length + writer.Position()));
    return EFI_SUCCESS;
}
