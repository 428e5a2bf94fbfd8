// The PPP engine of an open PPPoE session, fed one packet at a time: how it answers the peer's packets, and that it
// drops those whose lengths do not hold.
#include <gmock/gmock.h>

#include "netupdate/ppp/md5.h"
#include "netupdate/ppp/pppoe_service.h"
#include "tests/host/firmware.h"
#include "tests/host/reports.h"
#include "tests/support/pppoe_peer.h"

namespace {

using host::Bytes;

constexpr uint16_t LCP = 0xC021, CHAP = 0xC223, IPCP = 0x8021;

class PppEngine : public testing::Test {
protected:
    void SetUp() override {
        static EFI_HANDLE image = host::AddDevice({});
        gPppoeProtocol.ImageHandle = image;
        std::copy_n("vorn", 4, config.Login_Name);
        std::copy_n("pass1234", 8, config.Login_Password);
        ASSERT_EQ(gPppoeProtocol.PPPOEInit(&gPppoeProtocol, card.Handle(), &service, &config), EFI_SUCCESS);
        service->PPPOEState = PPPOE_STATE_SESSION;
        service->Peer = {.ServerAddress = host::CONCENTRATOR_MAC,
                         .LocalAddress = host::CLIENT_MAC,
                         .SessionId = __builtin_bswap16(host::PEER_SESSION_ID)};
        ppp().Lcp.LCPCurrentState = PPP_OPENED;
        ppp().Ipcp.RequestLength = 22;
    }

    void TearDown() override { gPppoeProtocol.PPPOE_Stop(&gPppoeProtocol, service); }

    PPP_SESSION& ppp() { return *service->Ppp; }

    // Hands the packet to the engine and gives back the PPP packets that it answered with, each from its protocol.
    std::vector<Bytes> Feed(uint16_t protocol, const Bytes& packet) {
        Bytes payload{static_cast<uint8_t>(protocol >> 8), static_cast<uint8_t>(protocol)};
        payload.insert(payload.end(), packet.begin(), packet.end());
        const size_t before = card.sentFrames.size();
        PPP_Interpret(ppp(), payload);
        std::vector<Bytes> answers;
        for (size_t index = before; index < card.sentFrames.size(); ++index) {
            const Bytes& frame = card.sentFrames[index];
            const size_t length = static_cast<size_t>(frame[18] << 8 | frame[19]);
            answers.emplace_back(frame.begin() + 20, frame.begin() + 20 + length);
        }
        return answers;
    }

    host::NetworkCard& card = host::NetworkCard::Add(host::CLIENT_MAC);
    PPPOE_CONFIGURATION config{};
    PPPOE_SERVICE_CONTEXT* service = nullptr;
};

TEST_F(PppEngine, ThePeersLcpRequestIsAcknowledgedRefusedOrCountered) {
    ppp().Lcp.LCPCurrentState = PPP_REQ_SENT;
    ppp().Lcp.MagicNumber = 0x01020304;
    const struct {
        Bytes options;
        uint8_t replyCode;
        Bytes replyOptions;
    } cases[] = {
        // MRU, PAP and another magic number: all taken as they are.
        {{1, 4, 5, 0xD4, 3, 4, 0xC0, 0x23, 5, 6, 9, 9, 9, 9}, 2, {1, 4, 5, 0xD4, 3, 4, 0xC0, 0x23, 5, 6, 9, 9, 9, 9}},
        {{3, 4, 0xC2, 0x27}, 3, {3, 4, 0xC0, 0x23}},
        // Only the Nak goes out when there is also something to refuse.
        {{4, 4, 0xC0, 0x25, 3, 4, 0xC2, 0x27}, 3, {3, 4, 0xC0, 0x23}},
        {{4, 4, 0xC0, 0x25, 13, 3, 1}, 4, {4, 4, 0xC0, 0x25, 13, 3, 1}},
    };
    for (const auto& [options, replyCode, replyOptions] : cases) {
        Bytes request{1, 7, 0, static_cast<uint8_t>(4 + options.size())};
        request.insert(request.end(), options.begin(), options.end());
        const std::vector answers = Feed(LCP, request);
        ASSERT_EQ(answers.size(), 1U);
        Bytes expected{0xC0, 0x21, replyCode, 7, 0, static_cast<uint8_t>(4 + replyOptions.size())};
        expected.insert(expected.end(), replyOptions.begin(), replyOptions.end());
        EXPECT_EQ(answers[0], expected);
    }
    EXPECT_EQ(ppp().AuthenticationChoice, Authentication::Pap);

    // Our own magic number comes back with another one proposed.
    const std::vector answers = Feed(LCP, {1, 8, 0, 10, 5, 6, 1, 2, 3, 4});
    ASSERT_EQ(answers.size(), 1U);
    EXPECT_EQ(Bytes(answers[0].begin(), answers[0].begin() + 8), (Bytes{0xC0, 0x21, 3, 8, 0, 10, 5, 6}));
    EXPECT_NE(Bytes(answers[0].begin() + 8, answers[0].end()), (Bytes{1, 2, 3, 4}));
}

// A peer that starts listening after our request went out asks again; only then does it hear ours.
TEST_F(PppEngine, APeersRepeatedLcpRequestBringsOursAgainUntilItIsAcknowledged) {
    ppp().Lcp.LCPCurrentState = PPP_REQ_SENT;
    const Bytes request{1, 7, 0, 8, 1, 4, 5, 0xD4};
    std::vector answers = Feed(LCP, request);
    ASSERT_EQ(answers.size(), 1U);
    EXPECT_EQ(answers[0][2], PPP_CONFIGURE_ACK);
    EXPECT_EQ(ppp().Lcp.LCPCurrentState, PPP_ACK_SENT);

    answers = Feed(LCP, request);
    ASSERT_EQ(answers.size(), 2U);
    EXPECT_EQ(answers[0][2], PPP_CONFIGURE_ACK);
    EXPECT_EQ(Bytes(answers[1].begin(), answers[1].begin() + 3), (Bytes{0xC0, 0x21, PPP_CONFIGURE_REQUEST}));
    EXPECT_EQ(ppp().Lcp.LCPCurrentState, PPP_ACK_SENT);
    const uint8_t ours = answers[1][3];

    // A request that is countered sends nothing of ours along with the Nak.
    answers = Feed(LCP, {1, 8, 0, 8, 3, 4, 0xC2, 0x27});
    ASSERT_EQ(answers.size(), 1U);
    EXPECT_EQ(answers[0][2], PPP_CONFIGURE_NAK);
    EXPECT_EQ(ppp().Lcp.LCPCurrentState, PPP_REQ_SENT);

    Feed(LCP, request);
    EXPECT_EQ(ppp().Lcp.LCPCurrentState, PPP_ACK_SENT);
    Feed(LCP, {2, ours, 0, 4});
    EXPECT_EQ(ppp().Lcp.LCPCurrentState, PPP_OPENED);
}

TEST_F(PppEngine, PacketsWhoseLengthsDoNotHoldAreDropped) {
    const struct {
        uint16_t protocol;
        Bytes packet;
    } cases[] = {
        {LCP, {1, 1, 0, 3}},                       // a length field below the header
        {LCP, {1, 1, 0, 40, 1, 4, 5, 0xD4}},       // a length field beyond the payload
        {LCP, {1, 1, 0, 7, 1, 3, 5}},              // an MRU of the wrong size
        {LCP, {1, 1, 0, 10, 1, 4, 5, 0xD4, 7, 0}}, // an option of length 0, which would stall a scan
        {LCP, {1, 1, 0, 8, 3, 9, 0xC0, 0x23}},     // an option that runs past its packet
        {LCP, {9, 1, 0, 6, 1, 2}},                 // an Echo-Request without a magic number
        {IPCP, {3, 1, 0, 9, 3, 5, 10, 0, 0}},      // an address option of the wrong size
        {CHAP, {1, 1, 0, 10, 16, 1, 2, 3, 4, 5}},  // a Value-Size past the challenge
        {CHAP, {1, 1, 0, 5, 0}},                   // an empty challenge
    };
    ppp().Ipcp.IPCPCurrentState = PPP_ACK_SENT;
    for (const auto& [protocol, packet] : cases) {
        SCOPED_TRACE(testing::PrintToString(packet));
        EXPECT_TRUE(Feed(protocol, packet).empty());
        EXPECT_EQ(ppp().Lcp.LCPCurrentState, PPP_OPENED);
        EXPECT_EQ(ppp().Ipcp.IPCPCurrentState, PPP_ACK_SENT);
        EXPECT_EQ(ppp().Ipcp.LocalAddress, EFI_IPv4_ADDRESS{});
    }
}

TEST_F(PppEngine, EchoesAreAnsweredWithOurMagicNumberWhileTheLinkIsUp) {
    ppp().Lcp.MagicNumber = 0xAABBCCDD;
    const std::vector answers = Feed(LCP, {9, 0x33, 0, 10, 1, 2, 3, 4, 'h', 'i'});
    ASSERT_EQ(answers.size(), 1U);
    EXPECT_EQ(answers[0], (Bytes{0xC0, 0x21, 10, 0x33, 0, 10, 0xDD, 0xCC, 0xBB, 0xAA, 'h', 'i'}));

    ppp().Lcp.LCPCurrentState = PPP_STOPPING;
    EXPECT_TRUE(Feed(LCP, {9, 0x34, 0, 8, 1, 2, 3, 4}).empty());
}

TEST_F(PppEngine, AnUnknownProtocolIsRejectedAndIpv4IsLeftToTheStack) {
    const std::vector answers = Feed(0x0057, {0x60, 0x42, 0, 0});
    ASSERT_EQ(answers.size(), 1U);
    EXPECT_EQ(answers[0], (Bytes{0xC0, 0x21, 8, 0x42, 0, 10, 0x00, 0x57, 0x60, 0x42, 0, 0}));
    EXPECT_TRUE(Feed(0x0021, {0x45, 0, 0, 20}).empty());
}

TEST_F(PppEngine, EachChallengeIsAnsweredWithTheDigestOfItsOwnIdentifier) {
    Bytes challenge{1, 0x51, 0, 37, 32};
    for (uint8_t index = 0; index < 32; ++index)
        challenge.push_back(index);
    for (const uint8_t identifier : {0x51, 0x52}) {
        challenge[1] = identifier;
        const std::vector answers = Feed(CHAP, challenge);
        ASSERT_EQ(answers.size(), 1U);
        Bytes secret{identifier, 'p', 'a', 's', 's', '1', '2', '3', '4'};
        secret.insert(secret.end(), challenge.begin() + 5, challenge.end());
        const Md5Digest digest = MD5_Digest(secret);
        Bytes expected{0xC2, 0x23, 2, identifier, 0, 25, 16};
        expected.insert(expected.end(), digest.begin(), digest.end());
        expected.insert(expected.end(), {'v', 'o', 'r', 'n'});
        EXPECT_EQ(answers[0], expected);
    }

    // Before LCP is open nothing is answered, not even later.
    ppp().Lcp.LCPCurrentState = PPP_REQ_SENT;
    EXPECT_TRUE(Feed(CHAP, challenge).empty());
}

TEST_F(PppEngine, ThePapRequestCarriesNameAndPasswordWithTheirLengths) {
    ppp().Pap = {.NameLength = 5, .PasswordLength = 8, .RequestLength = 19, .Name = "alice", .Password = "12345678"};
    ASSERT_EQ(PAP_Send_Authentication(ppp()), EFI_SUCCESS);
    const Bytes& frame = card.sentFrames.back();
    EXPECT_EQ(Bytes(frame.begin() + 18, frame.end()),
              (Bytes{0,   21,  0xC0, 0x23, 1,   frame[23], 0,   19,  5,   'a', 'l', 'i',
                     'c', 'e', 8,    '1',  '2', '3',       '4', '5', '6', '7', '8'}));
    // A request of the peer's own gets no answer.
    EXPECT_TRUE(Feed(0xC023, {1, 1, 0, 6, 0, 0}).empty());
}

TEST_F(PppEngine, TheAddressesOfAnIpcpNakAreAdoptedInFull) {
    ppp().Ipcp.IPCPCurrentState = PPP_ACK_SENT;
    const std::vector answers =
        Feed(IPCP, {3, 9, 0, 22, 3, 6, 10, 1, 1, 7, 129, 6, 10, 1, 1, 53, 131, 6, 10, 1, 1, 54});
    ASSERT_EQ(answers.size(), 1U);
    EXPECT_EQ(Bytes(answers[0].begin() + 2, answers[0].end()).at(0), 1);
    EXPECT_EQ(Bytes(answers[0].begin() + 6, answers[0].end()),
              (Bytes{3, 6, 10, 1, 1, 7, 129, 6, 10, 1, 1, 53, 131, 6, 10, 1, 1, 54}));

    // The peer's own address in its request is not ours.
    ppp().Ipcp.IPCPCurrentState = PPP_REQ_SENT;
    EXPECT_EQ(Feed(IPCP, {1, 10, 0, 10, 3, 6, 10, 1, 1, 1}).at(0).at(2), PPP_CONFIGURE_ACK);
    EXPECT_EQ(ppp().Ipcp.LocalAddress, (EFI_IPv4_ADDRESS{10, 1, 1, 7}));
    EXPECT_EQ(ppp().Ipcp.IPCPCurrentState, PPP_ACK_SENT);
}

TEST_F(PppEngine, ARefusedAddressStopsIpcpAndLcp) {
    ppp().Ipcp.IPCPCurrentState = PPP_REQ_SENT;
    EXPECT_TRUE(Feed(IPCP, {4, 9, 0, 10, 3, 6, 0, 0, 0, 0}).empty());
    EXPECT_EQ(ppp().Ipcp.IPCPCurrentState, PPP_STOPPED);
    EXPECT_EQ(ppp().Lcp.LCPCurrentState, PPP_STOPPED);
}

// The ends of the link: a peer's Terminate-Request is acknowledged, its Code-Reject in Opened ends the link with our
// own Terminate-Request, a code that nobody knows is rejected, and Closing ends at the peer's Terminate-Ack.
TEST_F(PppEngine, TheLinkEndsAsThePeerAsksAndUnknownCodesAreRejected) {
    const struct {
        PppState state;
        Bytes packet;
        std::optional<uint8_t> answer;
        PppState after;
    } cases[] = {
        {PPP_OPENED, {PPP_TERMINATE_REQUEST, 0x21, 0, 4}, PPP_TERMINATE_ACK, PPP_STOPPING},
        {PPP_OPENED, {PPP_CODE_REJECT, 0x22, 0, 8, 0x0E, 1, 0, 4}, PPP_TERMINATE_REQUEST, PPP_STOPPING},
        {PPP_OPENED, {0x0E, 0x23, 0, 4}, PPP_CODE_REJECT, PPP_OPENED},
        {PPP_ACK_RCVD, {PPP_TERMINATE_REQUEST, 0x24, 0, 4}, PPP_TERMINATE_ACK, PPP_REQ_SENT},
        {PPP_ACK_RCVD, {0x0E, 0x25, 0, 4}, PPP_CODE_REJECT, PPP_ACK_RCVD},
        {PPP_CLOSING, {PPP_TERMINATE_ACK, 0x26, 0, 4}, std::nullopt, PPP_CLOSED},
        {PPP_CLOSING, {PPP_TERMINATE_REQUEST, 0x27, 0, 4}, PPP_TERMINATE_ACK, PPP_CLOSING},
        {PPP_CLOSING, {0x0E, 0x28, 0, 4}, PPP_CODE_REJECT, PPP_CLOSING},
    };
    for (const auto& [state, packet, answer, after] : cases) {
        ppp().Lcp.LCPCurrentState = state;
        const std::vector answers = Feed(LCP, packet);
        if (answer) {
            ASSERT_EQ(answers.size(), 1U) << int(state) << " " << int(packet[0]);
            EXPECT_EQ(answers[0].at(2), *answer) << int(state) << " " << int(packet[0]);
        } else {
            EXPECT_TRUE(answers.empty()) << int(state) << " " << int(packet[0]);
        }
        EXPECT_EQ(ppp().Lcp.LCPCurrentState, after) << int(state) << " " << int(packet[0]);
    }
}

// IPCP ends the same way, each answer on its own protocol; its Terminate-Ack in Stopping stops LCP too.
TEST_F(PppEngine, IpcpEndsAsThePeerAsksAndRejectsUnknownCodes) {
    const struct {
        PppState state;
        Bytes packet;
        std::optional<uint8_t> answer;
        PppState after;
    } cases[] = {
        {PPP_OPENED, {PPP_TERMINATE_REQUEST, 0x31, 0, 4}, PPP_TERMINATE_ACK, PPP_STOPPING},
        {PPP_OPENED, {0x0E, 0x32, 0, 4}, PPP_CODE_REJECT, PPP_OPENED},
        {PPP_ACK_RCVD, {PPP_TERMINATE_REQUEST, 0x33, 0, 4}, PPP_TERMINATE_ACK, PPP_REQ_SENT},
        {PPP_ACK_RCVD, {0x0E, 0x34, 0, 4}, PPP_CODE_REJECT, PPP_ACK_RCVD},
        {PPP_STOPPING, {PPP_TERMINATE_REQUEST, 0x35, 0, 4}, PPP_TERMINATE_ACK, PPP_STARTING},
        {PPP_STOPPING, {0x0E, 0x36, 0, 4}, PPP_CODE_REJECT, PPP_STOPPING},
        {PPP_STOPPING, {PPP_TERMINATE_ACK, 0x37, 0, 4}, std::nullopt, PPP_STOPPED},
    };
    for (const auto& [state, packet, answer, after] : cases) {
        const std::string where = std::to_string(state) + " " + std::to_string(packet[0]);
        ppp().Lcp.LCPCurrentState = PPP_OPENED;
        ppp().Ipcp.IPCPCurrentState = state;
        const std::vector answers = Feed(IPCP, packet);
        if (answer) {
            ASSERT_EQ(answers.size(), 1U) << where;
            EXPECT_EQ(answers[0].at(0) << 8 | answers[0].at(1), IPCP) << where;
            EXPECT_EQ(answers[0].at(2), *answer) << where;
        } else {
            EXPECT_TRUE(answers.empty()) << where;
        }
        EXPECT_EQ(ppp().Ipcp.IPCPCurrentState, after) << where;
        if (state == PPP_STOPPING && packet[0] != 0x0E) {
            EXPECT_EQ(ppp().Lcp.LCPCurrentState, after) << where;
        }
    }
}

TEST(Md5, DigestsMatchTheReferenceSuite) {
    const struct {
        std::string_view message;
        std::string_view digest;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& [message, digest] : cases) {
        std::string hex;
        for (const uint8_t byte : MD5_Digest(BytesOfElements(message))) {
            std::array<char, 3> digits{};
            std::snprintf(digits.data(), digits.size(), "%02x", byte);
            hex += digits.data();
        }
        EXPECT_EQ(hex, digest) << message;
    }
}

} // namespace
