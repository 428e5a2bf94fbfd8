// The wrapped Simple Network protocol of a card, with a PPPoE session record that is active on that card or not.
#include "board/network/pppoe_shim.h"

#include <deque>

#include <gmock/gmock.h>

#include "platform/protocol.h"
#include "platform/protocols/pppoe_data.h"
#include "tests/host/firmware.h"

namespace {

using host::Bytes;

constexpr std::array<uint8_t, 6> CLIENT{0x52, 0x54, 0x00, 0x12, 0x34, 0x56};
constexpr std::array<uint8_t, 6> SERVER{0x02, 0x00, 0x00, 0x00, 0x00, 0xAC};
constexpr std::array<uint8_t, 6> ELSEWHERE{0x02, 0x00, 0x00, 0x00, 0x00, 0x77};

// The card below the wrapper: it keeps what it is given to send and receives what the test queues.
struct FakeCard {
    EFI_SIMPLE_NETWORK_PROTOCOL snp{};
    EFI_SIMPLE_NETWORK_MODE mode{};
    std::vector<Bytes> sent;
    std::deque<void*> done;
    std::deque<Bytes> incoming;
};

FakeCard gCard;

EFI_STATUS EFIAPI CardTransmit(EFI_SIMPLE_NETWORK_PROTOCOL*, size_t headerSize, size_t size, void* buffer,
                               EFI_MAC_ADDRESS*, EFI_MAC_ADDRESS*, uint16_t*) {
    const auto* bytes = static_cast<const uint8_t*>(buffer);
    gCard.sent.emplace_back(bytes + headerSize, bytes + size);
    gCard.done.push_back(buffer);
    return EFI_SUCCESS;
}

EFI_STATUS EFIAPI CardGetStatus(EFI_SIMPLE_NETWORK_PROTOCOL*, uint32_t*, void** sentBuffer) {
    *sentBuffer = gCard.done.empty() ? nullptr : gCard.done.front();
    if (!gCard.done.empty())
        gCard.done.pop_front();
    return EFI_SUCCESS;
}

EFI_STATUS EFIAPI CardReceive(EFI_SIMPLE_NETWORK_PROTOCOL*, size_t* headerSize, size_t* size, void* buffer,
                              EFI_MAC_ADDRESS*, EFI_MAC_ADDRESS*, uint16_t*) {
    if (gCard.incoming.empty())
        return EFI_NOT_READY;
    const Bytes frame = gCard.incoming.front();
    gCard.incoming.pop_front();
    std::copy(frame.begin(), frame.end(), static_cast<uint8_t*>(buffer));
    *size = frame.size();
    if (headerSize != nullptr)
        *headerSize = 14;
    return EFI_SUCCESS;
}

Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes joined;
    for (const Bytes& part : parts)
        joined.insert(joined.end(), part.begin(), part.end());
    return joined;
}

Bytes Mac(const std::array<uint8_t, 6>& address) {
    return {address.begin(), address.end()};
}

uint16_t OnesComplementSum(ByteSpan bytes, uint32_t sum = 0) {
    for (size_t index = 0; index < bytes.size(); index += 2)
        sum += static_cast<uint32_t>(bytes[index] << 8 | (index + 1 < bytes.size() ? bytes[index + 1] : 0));
    while (sum >> 16)
        sum = (sum & 0xFFFF) + (sum >> 16);
    return static_cast<uint16_t>(sum);
}

// A TCP SYN from 10.64.0.2 to 10.64.0.1 that asks for an MSS of 1460, with its checksums right.
Bytes TcpSyn() {
    Bytes ip{0x45, 0, 0, 44, 0, 1, 0x40, 0, 64, 6, 0, 0, 10, 64, 0, 2, 10, 64, 0, 1};
    Bytes tcp{0x30, 0x39, 0, 80, 0, 0, 0, 1, 0, 0, 0, 0, 0x60, 0x02, 0xFF, 0xFF, 0, 0, 0, 0, 2, 4, 0x05, 0xB4};
    const Bytes pseudo{10, 64, 0, 2, 10, 64, 0, 1, 0, 6, 0, 24};
    const uint16_t tcpSum = ~OnesComplementSum(tcp, OnesComplementSum(pseudo));
    tcp[16] = tcpSum >> 8, tcp[17] = tcpSum & 0xFF;
    const uint16_t ipSum = ~OnesComplementSum(ip);
    ip[10] = ipSum >> 8, ip[11] = ipSum & 0xFF;
    return Join({ip, tcp});
}

class PppoeShim : public testing::Test {
protected:
    static void SetUpTestSuite() {
        gCard.mode.CurrentAddress = {0x52, 0x54, 0x00, 0x12, 0x34, 0x56};
        gCard.snp = {.GetStatus = CardGetStatus, .Transmit = CardTransmit, .Receive = CardReceive, .Mode = &gCard.mode};
        EFI_HANDLE handle = nullptr;
        InstallProtocol(&handle, &gCard.snp);
        board::WrapCardsForPppoe();
        board::WrapCardsForPppoe();
        static VORN_PPPOE_DATA record{};
        InstallProtocolOnNewHandle(&record);
    }

    void SetUp() override {
        gCard.sent.clear();
        gCard.done.clear();
        gCard.incoming.clear();
        *LocateProtocol<VORN_PPPOE_DATA>() = {.Active = 1,
                                              .ClientAddress = CLIENT,
                                              .ServerAddress = SERVER,
                                              .ProtocolType = 0x8864,
                                              .VersionType = 0x11,
                                              .SessionId = 0x3412,
                                              .PppProtocol = 0x0021};
    }

    // Sends as MNP does, with the header left to the card, and gives back the buffer that GetStatus returned.
    void* Send(uint16_t etherType, Bytes payload) {
        m_buffer = Join({Bytes(14), payload});
        EFI_MAC_ADDRESS destination{};
        EXPECT_EQ(snp().Transmit(&snp(), 14, m_buffer.size(), m_buffer.data(), nullptr, &destination, &etherType),
                  EFI_SUCCESS);
        void* returned = nullptr;
        snp().GetStatus(&snp(), nullptr, &returned);
        return returned;
    }

    Bytes Receive() {
        std::array<uint8_t, 1514> buffer{};
        size_t size = buffer.size();
        uint16_t protocol = 0;
        EXPECT_EQ(snp().Receive(&snp(), nullptr, &size, buffer.data(), nullptr, nullptr, &protocol), EFI_SUCCESS);
        return {buffer.begin(), buffer.begin() + size};
    }

    EFI_SIMPLE_NETWORK_PROTOCOL& snp() { return gCard.snp; }

    Bytes m_buffer;
};

TEST_F(PppoeShim, AnIpv4DatagramLeavesInsideTheSessionWithItsMssClamped) {
    const Bytes syn = TcpSyn();
    EXPECT_EQ(Send(0x0800, Join({syn, Bytes(6)})), m_buffer.data());
    ASSERT_EQ(gCard.sent.size(), 1U);
    const Bytes& frame = gCard.sent[0];
    EXPECT_EQ(Bytes(frame.begin(), frame.begin() + 22),
              Join({Mac(SERVER), Mac(CLIENT), {0x88, 0x64, 0x11, 0x00, 0x12, 0x34, 0x00, 46, 0x00, 0x21}}));
    const Bytes datagram(frame.begin() + 22, frame.end());
    ASSERT_EQ(datagram.size(), syn.size());
    EXPECT_EQ(datagram[42] << 8 | datagram[43], 1452);
    const Bytes pseudo{10, 64, 0, 2, 10, 64, 0, 1, 0, 6, 0, 24};
    EXPECT_EQ(OnesComplementSum(ByteSpan(datagram).subspan(20), OnesComplementSum(pseudo)), 0xFFFF);
}

TEST_F(PppoeShim, TheConcentratorAnswersForEveryAddressButTheStacksOwn) {
    const Bytes request = Join({{0, 1, 8, 0, 6, 4, 0, 1}, Mac(CLIENT), {10, 64, 0, 2}, Bytes(6), {10, 64, 0, 1}});
    EXPECT_EQ(Send(0x0806, request), m_buffer.data());
    EXPECT_TRUE(gCard.sent.empty());
    EXPECT_EQ(Receive(), Join({Mac(CLIENT),
                               Mac(SERVER),
                               {0x08, 0x06, 0, 1, 8, 0, 6, 4, 0, 2},
                               Mac(SERVER),
                               {10, 64, 0, 1},
                               Mac(CLIENT),
                               {10, 64, 0, 2}}));

    const Bytes probe = Join({{0, 1, 8, 0, 6, 4, 0, 1}, Mac(CLIENT), {0, 0, 0, 0}, Bytes(6), {10, 64, 0, 2}});
    Send(0x0806, probe);
    ASSERT_EQ(gCard.sent.size(), 1U);
    EXPECT_EQ(gCard.sent[0], probe);
}

TEST_F(PppoeShim, SessionFramesWithIpv4ComeInAsIpv4AndTheRestUnchanged) {
    const Bytes datagram = TcpSyn();
    const Bytes header = Join({Mac(CLIENT), Mac(SERVER), {0x88, 0x64, 0x11, 0x00, 0x12, 0x34, 0x00, 46}});
    gCard.incoming.push_back(Join({header, {0x00, 0x21}, datagram}));
    const Bytes lcp = Join({header, {0xC0, 0x21, 9, 1, 0, 8, 1, 2, 3, 4}});
    gCard.incoming.push_back(lcp);
    const Bytes otherSession =
        Join({Mac(CLIENT), Mac(SERVER), {0x88, 0x64, 0x11, 0x00, 0x77, 0x77, 0x00, 46, 0, 0x21}, datagram});
    gCard.incoming.push_back(otherSession);

    const Bytes unwrapped = Receive();
    EXPECT_EQ(Bytes(unwrapped.begin(), unwrapped.begin() + 14), Join({Mac(CLIENT), Mac(SERVER), {0x08, 0x00}}));
    EXPECT_EQ(Bytes(unwrapped.begin() + 14, unwrapped.end()).size(), datagram.size());
    EXPECT_EQ(unwrapped[14 + 42] << 8 | unwrapped[14 + 43], 1452);
    EXPECT_EQ(Receive(), lcp);
    EXPECT_EQ(Receive(), otherSession);
}

TEST_F(PppoeShim, WithoutAnActiveSessionOnThisCardEverythingPasses) {
    for (const bool otherCard : {false, true}) {
        VORN_PPPOE_DATA& record = *LocateProtocol<VORN_PPPOE_DATA>();
        record.Active = otherCard ? 1 : 0;
        record.ClientAddress = otherCard ? ELSEWHERE : CLIENT;
        gCard.sent.clear();
        EXPECT_EQ(Send(0x0800, TcpSyn()), m_buffer.data());
        ASSERT_EQ(gCard.sent.size(), 1U);
        EXPECT_EQ(gCard.sent[0], TcpSyn());
    }
}

} // namespace
