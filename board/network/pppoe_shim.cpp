#include "board/network/pppoe_shim.h"

#include <array>

#include "platform/bytes.h"
#include "platform/protocol.h"
#include "platform/protocols/pppoe_data.h"

namespace board {
namespace {

constexpr size_t MAX_CARDS = 4;
constexpr size_t FRAMES_IN_FLIGHT = 16;
constexpr size_t ANSWERS_QUEUED = 4;
constexpr size_t ETHERNET_HEADER = 14;
constexpr size_t MAX_FRAME = 1514;
constexpr size_t PPPOE_SESSION_HEADER = 8; // version and type, code, session id, length, PPP protocol
constexpr uint16_t ETHER_TYPE_IPV4 = 0x0800;
constexpr uint16_t ETHER_TYPE_ARP = 0x0806;
constexpr size_t ARP_PACKET = 28;
constexpr uint16_t ARP_REQUEST = 1;
constexpr uint16_t ARP_REPLY = 2;
constexpr size_t IPV4_MIN_HEADER = 20;
constexpr uint8_t IP_PROTOCOL_TCP = 6;
constexpr uint8_t TCP_SYN = 0x02;
constexpr uint8_t TCP_OPTION_END = 0;
constexpr uint8_t TCP_OPTION_NOP = 1;
constexpr uint8_t TCP_OPTION_MSS = 2;
constexpr size_t TCP_OPTION_HEADER = 2; // kind and length
constexpr size_t TCP_MSS_OPTION_SIZE = 4;
constexpr size_t IPV4_ADDRESS_SIZE = 4;
// The IPv4 header's length and the TCP data offset count words of this size.
constexpr size_t HEADER_WORD_SIZE = 4;
constexpr uint8_t IPV4_HEADER_WORDS = 0x0F; // of the first byte

// Where the fields stand that are read or rewritten here.
constexpr size_t ETHER_SOURCE_OFFSET = 6;
constexpr size_t ETHER_TYPE_OFFSET = 12;
constexpr size_t PPPOE_VERSION_TYPE_OFFSET = 14; // in the whole frame, like the next ones
constexpr size_t PPPOE_CODE_OFFSET = 15;
constexpr size_t PPPOE_SESSION_ID_OFFSET = 16;
constexpr size_t PPPOE_LENGTH_OFFSET = 18;
constexpr size_t PPPOE_PAYLOAD_OFFSET = 20; // which starts with the PPP protocol
constexpr size_t IPV4_TOTAL_LENGTH_OFFSET = 2;
constexpr size_t IPV4_PROTOCOL_OFFSET = 9;
constexpr size_t TCP_DATA_OFFSET_OFFSET = 12; // in its upper four bits
constexpr size_t TCP_FLAGS_OFFSET = 13;
constexpr size_t TCP_CHECKSUM_OFFSET = 16;
constexpr size_t ARP_ADDRESS_FORMAT_SIZE = 6; // hardware and protocol types and sizes
constexpr size_t ARP_OPERATION_OFFSET = 6;
constexpr size_t ARP_SENDER_MAC_OFFSET = 8;
constexpr size_t ARP_SENDER_IP_OFFSET = 14;
constexpr size_t ARP_TARGET_IP_OFFSET = 24;
// What fits into the session's MRU of 1492 after the IPv4 and TCP headers.
constexpr uint16_t SESSION_MSS = 1452;

using Frame = std::array<uint8_t, MAX_FRAME>;

struct InFlight {
    bool busy;
    void* callerBuffer;
    Frame frame;
};

// An answer of ours that the stack will receive, and the caller's buffer that it stood for.
struct Answer {
    size_t size;
    Frame frame;
};

struct WrappedCard {
    EFI_SIMPLE_NETWORK_PROTOCOL* snp;
    decltype(EFI_SIMPLE_NETWORK_PROTOCOL::Transmit) transmit;
    decltype(EFI_SIMPLE_NETWORK_PROTOCOL::Receive) receive;
    decltype(EFI_SIMPLE_NETWORK_PROTOCOL::GetStatus) getStatus;
    std::array<InFlight, FRAMES_IN_FLIGHT> inFlight;
    std::array<Answer, ANSWERS_QUEUED> answers;
    size_t answerCount;
    // Buffers of the caller that were answered here and not sent.
    std::array<void*, ANSWERS_QUEUED> done;
    size_t doneCount;
};

std::array<WrappedCard, MAX_CARDS> gCards;

WrappedCard* CardOf(EFI_SIMPLE_NETWORK_PROTOCOL* snp) {
    for (WrappedCard& card : gCards) {
        if (card.snp == snp)
            return &card;
    }
    return nullptr;
}

// The session, when it is up on this card.
const VORN_PPPOE_DATA* ActiveSession(const EFI_SIMPLE_NETWORK_PROTOCOL* snp) {
    const VORN_PPPOE_DATA* record = LocateProtocol<VORN_PPPOE_DATA>();
    if (record == nullptr || record->Active != 1 || snp->Mode == nullptr)
        return nullptr;
    const auto& address = snp->Mode->CurrentAddress;
    return std::equal(record->ClientAddress.begin(), record->ClientAddress.end(), address.begin()) ? record : nullptr;
}

uint16_t Load16(ByteSpan bytes, size_t offset) {
    return static_cast<uint16_t>(bytes[offset] << 8 | bytes[offset + 1]);
}

void Store16(MutableByteSpan bytes, size_t offset, uint16_t value) {
    bytes[offset] = static_cast<uint8_t>(value >> 8);
    bytes[offset + 1] = static_cast<uint8_t>(value);
}

// Lowers the MSS option of a TCP SYN in a whole IPv4 datagram, and mends the checksum for the change.
void ClampMss(MutableByteSpan datagram) {
    if (datagram.size() < IPV4_MIN_HEADER || datagram[IPV4_PROTOCOL_OFFSET] != IP_PROTOCOL_TCP)
        return;
    const size_t ipHeader = (datagram[0] & IPV4_HEADER_WORDS) * HEADER_WORD_SIZE;
    constexpr size_t TCP_MIN_HEADER = 20;
    if (ipHeader < IPV4_MIN_HEADER || !FitsWithin(ipHeader, TCP_MIN_HEADER, datagram.size()))
        return;
    const MutableByteSpan tcp = datagram.subspan(ipHeader);
    const size_t tcpHeader = (tcp[TCP_DATA_OFFSET_OFFSET] >> 4) * HEADER_WORD_SIZE;
    if ((tcp[TCP_FLAGS_OFFSET] & TCP_SYN) == 0 || tcpHeader < TCP_MIN_HEADER || tcpHeader > tcp.size())
        return;
    for (size_t offset = TCP_MIN_HEADER; offset < tcpHeader;) {
        const uint8_t kind = tcp[offset];
        if (kind == TCP_OPTION_END)
            return;
        if (kind == TCP_OPTION_NOP) {
            ++offset;
            continue;
        }
        if (offset + 1 >= tcpHeader || tcp[offset + 1] < TCP_OPTION_HEADER || offset + tcp[offset + 1] > tcpHeader)
            return;
        if (kind == TCP_OPTION_MSS && tcp[offset + 1] == TCP_MSS_OPTION_SIZE) {
            const uint16_t mss = Load16(tcp, offset + TCP_OPTION_HEADER);
            if (mss <= SESSION_MSS)
                return;
            Store16(tcp, offset + TCP_OPTION_HEADER, SESSION_MSS);
            // One's complement update of a checksum for one changed word.
            uint32_t sum =
                static_cast<uint16_t>(~Load16(tcp, TCP_CHECKSUM_OFFSET)) + static_cast<uint16_t>(~mss) + SESSION_MSS;
            sum = (sum & 0xFFFF) + (sum >> 16);
            sum = (sum & 0xFFFF) + (sum >> 16);
            Store16(tcp, TCP_CHECKSUM_OFFSET, static_cast<uint16_t>(~sum));
            return;
        }
        offset += tcp[offset + 1];
    }
}

// The IPv4 datagram of a frame, cut to its own total length.
MutableByteSpan Datagram(MutableByteSpan payload) {
    if (payload.size() < IPV4_MIN_HEADER)
        return {};
    const size_t total = Load16(payload, IPV4_TOTAL_LENGTH_OFFSET);
    return total >= IPV4_MIN_HEADER && total <= payload.size() ? payload.first(total) : MutableByteSpan{};
}

bool AnswerArp(WrappedCard& card, const VORN_PPPOE_DATA& session, ByteSpan arp, void* callerBuffer) {
    if (arp.size() < ARP_PACKET || Load16(arp, ARP_OPERATION_OFFSET) != ARP_REQUEST ||
        card.answerCount == ANSWERS_QUEUED || card.doneCount == ANSWERS_QUEUED)
        return false;
    const ByteSpan senderMac = arp.subspan(ARP_SENDER_MAC_OFFSET, ETHERNET_ADDRESS_SIZE);
    const ByteSpan senderIp = arp.subspan(ARP_SENDER_IP_OFFSET, IPV4_ADDRESS_SIZE);
    const ByteSpan targetIp = arp.subspan(ARP_TARGET_IP_OFFSET, IPV4_ADDRESS_SIZE);
    // A probe or an announcement of the stack's own address needs no answer.
    if (SameBytes(senderIp, targetIp) || std::all_of(senderIp.begin(), senderIp.end(), [](uint8_t b) { return !b; }))
        return false;

    Answer& answer = card.answers[card.answerCount++];
    answer = {.size = ETHERNET_HEADER + ARP_PACKET};
    ByteWriter writer(answer.frame);
    writer.Bytes(senderMac);
    writer.Bytes(session.ServerAddress);
    writer.U16BigEndian(ETHER_TYPE_ARP);
    writer.Bytes(arp.first(ARP_ADDRESS_FORMAT_SIZE));
    writer.U16BigEndian(ARP_REPLY);
    writer.Bytes(session.ServerAddress);
    writer.Bytes(targetIp);
    writer.Bytes(senderMac);
    writer.Bytes(senderIp);
    card.done[card.doneCount++] = callerBuffer;
    return true;
}

EFI_STATUS SendInSession(WrappedCard& card, const VORN_PPPOE_DATA& session, MutableByteSpan datagram,
                         void* callerBuffer) {
    InFlight* slot =
        std::find_if(card.inFlight.begin(), card.inFlight.end(), [](const InFlight& each) { return !each.busy; });
    if (slot == card.inFlight.end() || datagram.size() > MAX_FRAME - ETHERNET_HEADER - PPPOE_SESSION_HEADER)
        return EFI_NOT_READY;
    ClampMss(datagram);
    ByteWriter writer(slot->frame);
    writer.Bytes(session.ServerAddress);
    writer.Bytes(session.ClientAddress);
    writer.U16BigEndian(session.ProtocolType);
    writer.U8(session.VersionType);
    writer.U8(session.Code);
    writer.U16(session.SessionId);
    writer.U16BigEndian(static_cast<uint16_t>(datagram.size() + sizeof(uint16_t)));
    writer.U16BigEndian(session.PppProtocol);
    writer.Bytes(datagram);
    const EFI_STATUS status =
        card.transmit(card.snp, 0, writer.Position(), slot->frame.data(), nullptr, nullptr, nullptr);
    if (!EFI_ERROR(status)) {
        slot->busy = true;
        slot->callerBuffer = callerBuffer;
    }
    return status;
}

EFI_STATUS EFIAPI ShimTransmit(EFI_SIMPLE_NETWORK_PROTOCOL* snp, size_t headerSize, size_t size, void* buffer,
                               EFI_MAC_ADDRESS* source, EFI_MAC_ADDRESS* destination, uint16_t* protocol) {
    WrappedCard& card = *CardOf(snp);
    const VORN_PPPOE_DATA* session = ActiveSession(snp);
    const bool whole = headerSize == 0;
    if (session == nullptr || buffer == nullptr || size < ETHERNET_HEADER || (!whole && protocol == nullptr))
        return card.transmit(snp, headerSize, size, buffer, source, destination, protocol);

    const MutableByteSpan frame(static_cast<uint8_t*>(buffer), size);
    const uint16_t etherType = whole ? Load16(frame, ETHER_TYPE_OFFSET) : *protocol;
    const MutableByteSpan payload = frame.subspan(whole ? ETHERNET_HEADER : std::min(headerSize, size));
    if (etherType == ETHER_TYPE_ARP && AnswerArp(card, *session, payload, buffer))
        return EFI_SUCCESS;
    if (etherType == ETHER_TYPE_IPV4) {
        const MutableByteSpan datagram = Datagram(payload);
        if (!datagram.empty())
            return SendInSession(card, *session, datagram, buffer);
    }
    return card.transmit(snp, headerSize, size, buffer, source, destination, protocol);
}

EFI_STATUS EFIAPI ShimGetStatus(EFI_SIMPLE_NETWORK_PROTOCOL* snp, uint32_t* interruptStatus, void** sentBuffer) {
    WrappedCard& card = *CardOf(snp);
    if (sentBuffer != nullptr && card.doneCount != 0) {
        *sentBuffer = card.done[0];
        std::copy(card.done.begin() + 1, card.done.begin() + card.doneCount--, card.done.begin());
        if (interruptStatus != nullptr)
            *interruptStatus = 0;
        return EFI_SUCCESS;
    }
    const EFI_STATUS status = card.getStatus(snp, interruptStatus, sentBuffer);
    if (EFI_ERROR(status) || sentBuffer == nullptr || *sentBuffer == nullptr)
        return status;
    for (InFlight& slot : card.inFlight) {
        if (slot.busy && *sentBuffer == slot.frame.data()) {
            slot.busy = false;
            *sentBuffer = slot.callerBuffer;
        }
    }
    return status;
}

template <typename T>
void SetIfAsked(T* field, const T& value) {
    if (field != nullptr)
        *field = value;
}

void Deliver(MutableByteSpan buffer, ByteSpan frame, size_t* headerSize, size_t* size, EFI_MAC_ADDRESS* source,
             EFI_MAC_ADDRESS* destination, uint16_t* protocol) {
    std::memmove(buffer.data(), frame.data(), frame.size());
    *size = frame.size();
    SetIfAsked(headerSize, ETHERNET_HEADER);
    SetIfAsked(protocol, Load16(frame, ETHER_TYPE_OFFSET));
    if (destination != nullptr)
        std::copy_n(frame.begin(), ETHERNET_ADDRESS_SIZE, destination->begin());
    if (source != nullptr)
        std::copy_n(frame.begin() + ETHERNET_ADDRESS_SIZE, ETHERNET_ADDRESS_SIZE, source->begin());
}

// A session frame of ours that carries IPv4 becomes the IPv4 frame inside it, in the same buffer.
void UnwrapSessionFrame(const VORN_PPPOE_DATA& session, MutableByteSpan frame, size_t* headerSize, size_t* size,
                        EFI_MAC_ADDRESS* source, EFI_MAC_ADDRESS* destination, uint16_t* protocol) {
    constexpr size_t HEADERS = ETHERNET_HEADER + PPPOE_SESSION_HEADER;
    if (frame.size() < HEADERS || Load16(frame, ETHER_TYPE_OFFSET) != session.ProtocolType ||
        frame[PPPOE_VERSION_TYPE_OFFSET] != session.VersionType || frame[PPPOE_CODE_OFFSET] != session.Code ||
        std::memcmp(&frame[PPPOE_SESSION_ID_OFFSET], &session.SessionId, sizeof(session.SessionId)) != 0 ||
        Load16(frame, PPPOE_PAYLOAD_OFFSET) != session.PppProtocol ||
        !SameBytes(frame.subspan(ETHER_SOURCE_OFFSET, ETHERNET_ADDRESS_SIZE), session.ServerAddress))
        return;
    const size_t length = Load16(frame, PPPOE_LENGTH_OFFSET);
    if (length < sizeof(uint16_t) + IPV4_MIN_HEADER || !FitsWithin(PPPOE_PAYLOAD_OFFSET, length, frame.size()))
        return;
    const MutableByteSpan datagram = frame.subspan(HEADERS, length - sizeof(uint16_t));
    ClampMss(datagram);
    std::memmove(frame.data() + ETHERNET_HEADER, datagram.data(), datagram.size());
    Store16(frame, ETHER_TYPE_OFFSET, ETHER_TYPE_IPV4);
    Deliver(frame, frame.first(ETHERNET_HEADER + datagram.size()), headerSize, size, source, destination, protocol);
}

EFI_STATUS EFIAPI ShimReceive(EFI_SIMPLE_NETWORK_PROTOCOL* snp, size_t* headerSize, size_t* size, void* buffer,
                              EFI_MAC_ADDRESS* source, EFI_MAC_ADDRESS* destination, uint16_t* protocol) {
    WrappedCard& card = *CardOf(snp);
    if (card.answerCount != 0 && size != nullptr && buffer != nullptr) {
        const Answer& answer = card.answers[0];
        if (*size < answer.size) {
            *size = answer.size;
            return EFI_BUFFER_TOO_SMALL;
        }
        Deliver({static_cast<uint8_t*>(buffer), *size}, ByteSpan(answer.frame).first(answer.size), headerSize, size,
                source, destination, protocol);
        std::move(card.answers.begin() + 1, card.answers.begin() + card.answerCount--, card.answers.begin());
        return EFI_SUCCESS;
    }
    const EFI_STATUS status = card.receive(snp, headerSize, size, buffer, source, destination, protocol);
    const VORN_PPPOE_DATA* session = ActiveSession(snp);
    if (status == EFI_SUCCESS && session != nullptr && size != nullptr && buffer != nullptr)
        UnwrapSessionFrame(*session, {static_cast<uint8_t*>(buffer), *size}, headerSize, size, source, destination,
                           protocol);
    return status;
}

} // namespace

void WrapCardsForPppoe() {
    for (EFI_HANDLE handle : LocateHandles<EFI_SIMPLE_NETWORK_PROTOCOL>()) {
        EFI_SIMPLE_NETWORK_PROTOCOL* snp = HandleProtocol<EFI_SIMPLE_NETWORK_PROTOCOL>(handle);
        WrappedCard* free = CardOf(nullptr);
        if (snp == nullptr || CardOf(snp) != nullptr || free == nullptr)
            continue;
        *free = {.snp = snp, .transmit = snp->Transmit, .receive = snp->Receive, .getStatus = snp->GetStatus};
        snp->Transmit = ShimTransmit;
        snp->Receive = ShimReceive;
        snp->GetStatus = ShimGetStatus;
    }
}

} // namespace board
