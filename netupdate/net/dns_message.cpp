#include "netupdate/net/dns_message.h"

#include "netupdate/net/ip_settings.h"
#include "platform/text.h"

namespace {

constexpr uint16_t FLAG_RESPONSE = 0x8000;
constexpr uint16_t FLAG_RECURSION_DESIRED = 0x0100;
constexpr uint16_t FLAG_RECURSION_AVAILABLE = 0x0080;
constexpr uint16_t TYPE_A = 1;
constexpr uint16_t CLASS_IN = 1;

constexpr size_t HEADER_SIZE = 12;
constexpr size_t TYPE_AND_CLASS_SIZE = 4;
constexpr size_t TIME_TO_LIVE_SIZE = 4;
constexpr size_t MAX_LABEL_LENGTH = 63;

struct Header {
    uint16_t id;
    uint16_t flags;
    uint16_t questionCount;
    uint16_t answerCount;
};

Header ReadHeader(ByteReader& reader) {
    const Header header{reader.U16BigEndian(), reader.U16BigEndian(), reader.U16BigEndian(), reader.U16BigEndian()};
    reader.Seek(HEADER_SIZE);
    return header;
}

// What is wrong with the part of the response that repeats the query; empty when nothing is.
std::string_view CheckQuestion(ByteSpan query, const Header& header, ByteReader& response) {
    ByteReader asked(query);
    const Header sent = ReadHeader(asked);
    if (header.id != sent.id)
        return "Transaction ID wrong!\n";
    if ((header.flags & (FLAG_RESPONSE | FLAG_RECURSION_DESIRED)) == 0 ||
        (header.flags & FLAG_RECURSION_AVAILABLE) == 0)
        return "Query error: not standard query!\n";
    if (header.questionCount != sent.questionCount)
        return "question count wrong!\n";

    const ByteSpan name = asked.Bytes(asked.Remaining() - TYPE_AND_CLASS_SIZE);
    if (!SameBytes(response.Bytes(name.size()), name))
        return "question query wrong!\n";

    const uint16_t type = response.U16BigEndian();
    const uint16_t recordClass = response.U16BigEndian();
    return type == TYPE_A || recordClass == CLASS_IN ? "" : "Not Type A,Class IN!\n";
}

// A name ends in an empty label or in a two-byte pointer to the rest of it.
void SkipName(ByteReader& reader) {
    uint8_t length = reader.U8();
    for (; length != 0 && length <= MAX_LABEL_LENGTH; length = reader.U8())
        reader.Skip(length);
    if (length != 0)
        reader.Skip(1);
}

std::optional<EFI_IPv4_ADDRESS> ReadAnswer(ByteReader& reader) {
    SkipName(reader);
    const uint16_t type = reader.U16BigEndian();
    const uint16_t recordClass = reader.U16BigEndian();
    reader.Skip(TIME_TO_LIVE_SIZE);
    const ByteSpan data = reader.Bytes(reader.U16BigEndian());
    DebugPrint("AnswerLen = %d\n", data.size());
    if (!reader.Ok() || type != TYPE_A || recordClass != CLASS_IN || data.size() != sizeof(EFI_IPv4_ADDRESS))
        return std::nullopt;
    return ReadAt<EFI_IPv4_ADDRESS>(data);
}

} // namespace

MutableByteSpan BuildDnsQuery(uint16_t transactionId, std::string_view hostName, MutableByteSpan buffer) {
    ByteWriter writer(buffer);
    for (const uint16_t field : {transactionId, FLAG_RECURSION_DESIRED, uint16_t{1}})
        writer.U16BigEndian(field);
    writer.Write(std::array<uint16_t, 3>{});

    do {
        const std::string_view label = TakeListItem(hostName, '.');
        if (label.empty() || label.size() > MAX_LABEL_LENGTH)
            return {};
        writer.U8(static_cast<uint8_t>(label.size()));
        writer.Bytes(BytesOfElements(label));
    } while (!hostName.empty());
    writer.U8(0);

    writer.U16BigEndian(TYPE_A);
    writer.U16BigEndian(CLASS_IN);
    return writer.Ok() ? writer.Written() : MutableByteSpan();
}

std::optional<EFI_IPv4_ADDRESS> ReadDnsAddress(ByteSpan query, ByteSpan response) {
    ByteReader reader(response);
    const Header header = ReadHeader(reader);
    if (const std::string_view fault = CheckQuestion(query, header, reader); !fault.empty()) {
        DebugPrint(fault);
        return std::nullopt;
    }
    for (uint16_t i = 0; i < header.answerCount && reader.Ok(); ++i) {
        if (const std::optional address = ReadAnswer(reader)) {
            LogAddress("RemoteIP = %d.%d.%d.%d\n", *address);
            return address;
        }
    }
    DebugPrint("no IP answer!\n");
    return std::nullopt;
}
