// The PPPoE service against a scripted concentrator on the fake card: the roads through discovery, authentication
// and IPCP, and a concentrator that is silent or refuses.
#include <gmock/gmock.h>

#include "netupdate/ppp/pppoe_service.h"
#include "platform/protocol.h"
#include "platform/protocols/pppoe_data.h"
#include "tests/host/firmware.h"
#include "tests/host/machine.h"
#include "tests/host/memory.h"
#include "tests/host/reports.h"
#include "tests/support/pppoe_peer.h"

namespace {

using host::Bytes;
using host::PeerAuthentication;
using testing::HasSubstr;
using testing::Not;

constexpr uint8_t PADI = 0x09, PADR = 0x19, PADT = 0xA7;
constexpr uint16_t LCP = 0xC021, PAP = 0xC023, CHAP = 0xC223, IPCP = 0x8021;
constexpr uint16_t HOST_UNIQ = 0x0103, AC_COOKIE = 0x0104;

std::string Hex(const std::string& text, const char* format) {
    std::string hex;
    for (const unsigned char character : text) {
        std::array<char, 4> digits{};
        std::snprintf(digits.data(), digits.size(), format, character);
        hex += digits.data();
    }
    return hex;
}

Bytes Tag(uint16_t type, const Bytes& value) {
    Bytes tag{static_cast<uint8_t>(type >> 8), static_cast<uint8_t>(type), 0, static_cast<uint8_t>(value.size())};
    tag.insert(tag.end(), value.begin(), value.end());
    return tag;
}

Bytes Tags(std::initializer_list<Bytes> tags) {
    Bytes joined;
    for (const Bytes& tag : tags)
        joined.insert(joined.end(), tag.begin(), tag.end());
    return joined;
}

const Bytes SERVICE = Tag(0x0101, {'B', 'I', 'O', 'S'});
const Bytes AC_NAME = Tag(0x0102, {'a', 'c'});
const Bytes FIRST_HOST_UNIQ = Tag(HOST_UNIQ, {1, 0, 0, 0});

class Pppoe : public testing::Test {
protected:
    void SetUp() override {
        static EFI_HANDLE image = host::AddDevice({});
        gPppoeProtocol.ImageHandle = image;
        host::DebugLog().clear();
    }

    void TearDown() override { Stop(); }

    EFI_STATUS Init() {
        config = {};
        std::copy(peer.script.name.begin(), peer.script.name.end(), config.Login_Name);
        const std::string& password = password_.empty() ? peer.script.password : password_;
        std::copy(password.begin(), password.end(), config.Login_Password);
        return pppoe->PPPOEInit(pppoe, card.Handle(), &service, &config);
    }

    // Discovery and the session, as the Internet update runs them.
    EFI_STATUS Connect() {
        EFI_STATUS status = Init();
        if (!EFI_ERROR(status))
            status = pppoe->Discovery(pppoe, service);
        if (!EFI_ERROR(status))
            status = pppoe->Session(pppoe, service, &localAddress, &nameServer);
        return status;
    }

    void Stop() {
        if (service != nullptr)
            pppoe->PPPOE_Stop(pppoe, std::exchange(service, nullptr));
    }

    void ExpectNoPasswordInLog() {
        const std::string& log = host::DebugLog();
        const std::string& password = peer.script.password;
        EXPECT_THAT(log, Not(HasSubstr(password)));
        for (const char* format : {"%02x ", "%02X ", "%02x", "%02X"})
            EXPECT_THAT(log, Not(HasSubstr(Hex(password.substr(0, 4), format))));
    }

    NET_PPPOE_PROTOCOL* pppoe = &gPppoeProtocol;
    host::NetworkCard& card = host::NetworkCard::Add(host::CLIENT_MAC);
    host::PppoePeer peer{card, {}};
    std::string password_;
    PPPOE_CONFIGURATION config{};
    PPPOE_SERVICE_CONTEXT* service = nullptr;
    EFI_IPv4_ADDRESS localAddress{};
    EFI_IPv4_ADDRESS nameServer{};
};

class PppoeAuthentication : public Pppoe, public testing::WithParamInterface<PeerAuthentication> {};

TEST_P(PppoeAuthentication, ASessionOpensWithTheAddressOfTheConcentratorsNak) {
    peer.script.authentication = GetParam();
    peer.script.challengeSize = 32;
    const size_t blocks = host::PoolBlockCount();
    const bool recordExisted = LocateProtocol<VORN_PPPOE_DATA>() != nullptr;
    ASSERT_EQ(Connect(), EFI_SUCCESS);
    EXPECT_EQ(localAddress, peer.script.clientAddress);
    EXPECT_EQ(nameServer, peer.script.primaryDns);

    const Bytes& padi = peer.discovery.at(0).frame;
    const Bytes header{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x52, 0x54, 0x00, 0x12, 0x34, 0x56, 0x88, 0x63};
    const Bytes pppoe{0x11, 0x09, 0x00, 0x00, 0x00, 0x10, 0x01, 0x01, 0x00, 0x04, 0x42,
                      0x49, 0x4F, 0x53, 0x01, 0x03, 0x00, 0x04, 0x01, 0x00, 0x00, 0x00};
    EXPECT_EQ(Bytes(padi.begin(), padi.begin() + 14), header);
    EXPECT_EQ(Bytes(padi.begin() + 14, padi.end()), pppoe);

    const std::vector padr = peer.DiscoveryFrames(PADR);
    ASSERT_EQ(padr.size(), 1U);
    EXPECT_EQ(host::PppoePeer::Tag(padr[0].frame, AC_COOKIE), peer.script.cookie);
    EXPECT_EQ(host::PppoePeer::Tag(padr[0].frame, HOST_UNIQ), (Bytes{2, 0, 0, 0}));
    EXPECT_TRUE(peer.authenticated);
    EXPECT_EQ(peer.SessionPackets(PAP, 1).size(), GetParam() == PeerAuthentication::Pap ? 1U : 0U);
    EXPECT_EQ(peer.SessionPackets(CHAP, 2).size(), GetParam() == PeerAuthentication::Chap ? 1U : 0U);

    // The first request asks for everything; the second carries what the Nak gave.
    const std::vector requests = peer.SessionPackets(IPCP, 1);
    ASSERT_EQ(requests.size(), 2U);
    const Bytes asked = requests[0].Packet();
    const Bytes adopted = requests[1].Packet();
    EXPECT_EQ(asked, (Bytes{1, asked[1], 0, 22, 3, 6, 0, 0, 0, 0, 129, 6, 0, 0, 0, 0, 131, 6, 0, 0, 0, 0}));
    EXPECT_EQ(adopted, (Bytes{1, adopted[1], 0, 22, 3, 6, 10, 64, 0, 2, 129, 6, 10, 64, 0, 53, 131, 6, 10, 64, 0, 54}));

    // The identifiers of the client's own packets form one sequence.
    const uint8_t first = peer.SessionPackets(LCP, 1).at(0).Packet()[1];
    EXPECT_EQ(adopted[1], static_cast<uint8_t>(first + (GetParam() == PeerAuthentication::Pap ? 3 : 2)));

    const VORN_PPPOE_DATA* record = LocateProtocol<VORN_PPPOE_DATA>();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->Active, 1);
    EXPECT_EQ(record->ClientAddress, host::CLIENT_MAC);
    EXPECT_EQ(record->ServerAddress, host::CONCENTRATOR_MAC);
    EXPECT_EQ(Bytes(AsBytes(*record).begin() + 14, AsBytes(*record).end()),
              (Bytes{0x64, 0x88, 0x11, 0x00, 0x12, 0x34, 0x21, 0x00}));

    Stop();
    EXPECT_EQ(record->Active, 0);
    const std::vector padt = peer.DiscoveryFrames(PADT);
    ASSERT_EQ(padt.size(), 1U);
    EXPECT_EQ(Bytes(padt[0].frame.begin() + 16, padt[0].frame.end()), (Bytes{0x12, 0x34, 0, 0}));
    EXPECT_EQ(card.OpenChildren(), 0U);
    EXPECT_EQ(card.FramesHeld(), 0U);
    EXPECT_EQ(host::PoolBlockCount(), blocks + (recordExisted ? 0 : 1));
    ExpectNoPasswordInLog();
}

TEST_P(PppoeAuthentication, AWrongPasswordFailsTheSessionAndEndsIt) {
    peer.script.authentication = GetParam();
    password_ = "not-the-password";
    const host::Duration start = host::Now();
    EXPECT_EQ(Connect(), EFI_INVALID_PARAMETER);
    EXPECT_LT(host::Now() - start, 1s);
    EXPECT_THAT(host::DebugLog(), HasSubstr(GetParam() == PeerAuthentication::Pap ? "PAP_FAIL" : "CHAP_FAIL"));
    Stop();
    EXPECT_EQ(peer.DiscoveryFrames(PADT).size(), 1U);
    EXPECT_THAT(host::DebugLog(), Not(HasSubstr(password_)));
}

INSTANTIATE_TEST_SUITE_P(Pppoe, PppoeAuthentication, testing::Values(PeerAuthentication::Pap, PeerAuthentication::Chap),
                         [](const auto& info) { return info.param == PeerAuthentication::Pap ? "Pap" : "Chap"; });

TEST_F(Pppoe, ASilentConcentratorSeesSixRequestsHalfASecondApart) {
    for (const bool answersPadi : {false, true}) {
        SCOPED_TRACE(answersPadi);
        peer.discovery.clear();
        peer.script.answersPadi = answersPadi;
        peer.script.answersPadr = false;
        EXPECT_EQ(Init(), EFI_SUCCESS);
        EXPECT_EQ(pppoe->Discovery(pppoe, service), EFI_UNSUPPORTED);

        const std::vector sent = peer.DiscoveryFrames(answersPadi ? PADR : PADI);
        ASSERT_EQ(sent.size(), 6U);
        for (size_t index = 1; index < sent.size(); ++index)
            EXPECT_EQ(sent[index].time - sent[index - 1].time, 500ms);
        EXPECT_THAT(host::DebugLog(), HasSubstr(answersPadi ? "PADR retries exceeded" : "PADI retries exceeded"));
        Stop();
        EXPECT_TRUE(peer.DiscoveryFrames(PADT).empty());
    }
}

TEST_F(Pppoe, OffersThatDoNotFitAreRefusedEachWithItsReason) {
    constexpr uint8_t PADO = 0x07;
    const host::EthernetAddress stranger{0x02, 0, 0, 0, 0, 0x5A};
    const struct {
        Bytes tags;
        uint16_t sessionId;
        const char* reason;
    } cases[] = {
        {Tags({SERVICE, AC_NAME}), 0, "HaveHostUniq = 0"},
        {Tags({SERVICE, FIRST_HOST_UNIQ}), 0, "ACName == NULL"},
        {Tags({SERVICE, AC_NAME, FIRST_HOST_UNIQ, Tag(0x0203, {})}), 0, "ERROR Type"},
        {Tags({SERVICE, AC_NAME, Tag(HOST_UNIQ, {1, 0, 0, 9})}), 0, "HostUniq = "},
        {Tags({Tag(0x0101, {'I', 'S', 'P'}), AC_NAME, FIRST_HOST_UNIQ}), 0, "CheckPassFlag = 0"},
        {Tags({SERVICE, AC_NAME, Tag(HOST_UNIQ, Bytes(16, 1))}), 0, "Host-Uniq tag has wrong length: 10"},
        {Tags({SERVICE, AC_NAME, FIRST_HOST_UNIQ}), 7, "PADO with nonzero session id"},
        {Tags({SERVICE, {0x01, 0x02, 0x00, 0x09, 'a'}}), 0, "Tags is Invalid"},
        {Tags({SERVICE, {0x00, 0x00, 0x00, 0x01, 'a'}}), 0, "Tags is Invalid"},
    };
    peer.script.answersPadi = false;
    ASSERT_EQ(Init(), EFI_SUCCESS);
    EFI_STATUS status = EFI_NOT_READY;
    host::Machine machine([&] { status = pppoe->Discovery(pppoe, service); });
    machine.RunFor(10ms);
    // All of them come before the PADI is sent again.
    for (const auto& [tags, sessionId, reason] : cases) {
        host::DebugLog().clear();
        peer.SendDiscovery(PADO, sessionId, tags, stranger);
        machine.RunFor(40ms);
        EXPECT_THAT(host::DebugLog(), HasSubstr(reason));
    }
    peer.SendRaw([&] {
        Bytes frame(6, 0xFF);
        frame.insert(frame.end(), stranger.begin(), stranger.end());
        const Bytes pppoe{0x88, 0x63, 0x11, PADO, 0, 0, 0, 16};
        frame.insert(frame.end(), pppoe.begin(), pppoe.end());
        const Bytes tags = Tags({SERVICE, FIRST_HOST_UNIQ});
        frame.insert(frame.end(), tags.begin(), tags.end());
        return frame;
    }());
    machine.RunFor(40ms);
    EXPECT_THAT(host::DebugLog(), HasSubstr("PADO Destion is broadcast address"));
    EXPECT_TRUE(peer.DiscoveryFrames(PADR).empty());
    EXPECT_EQ(peer.DiscoveryFrames(PADI).size(), 1U);
    ASSERT_TRUE(machine.RunToEnd(5s));
    EXPECT_EQ(status, EFI_UNSUPPORTED);
}

TEST_F(Pppoe, OnlyTheChosenConcentratorGrantsAndEndsTheSession) {
    constexpr uint8_t PADO = 0x07, PADS = 0x65;
    const host::EthernetAddress stranger{0x02, 0, 0, 0, 0, 0x5A};
    peer.script.answersPadr = false;
    ASSERT_EQ(Init(), EFI_SUCCESS);
    EFI_STATUS status = EFI_NOT_READY;
    host::Machine machine([&] { status = pppoe->Discovery(pppoe, service); });
    ASSERT_TRUE(machine.RunUntil([&] { return !peer.DiscoveryFrames(PADR).empty(); }, 1s));

    host::DebugLog().clear();
    peer.SendDiscovery(PADO, 0, Tags({SERVICE, AC_NAME, Tag(HOST_UNIQ, {2, 0, 0, 0})}), stranger);
    peer.SendDiscovery(PADS, 0x0777, Tags({SERVICE, Tag(HOST_UNIQ, {2, 0, 0, 0})}), stranger);
    machine.RunFor(50ms);
    EXPECT_THAT(host::DebugLog(), HasSubstr("State Error: 2"));
    EXPECT_THAT(host::DebugLog(), HasSubstr("Packet not from expected server"));
    EXPECT_FALSE(machine.Returned());

    peer.SendDiscovery(PADS, 0x3412, Tags({SERVICE, Tag(HOST_UNIQ, {2, 0, 0, 0})}), host::CONCENTRATOR_MAC);
    ASSERT_TRUE(machine.RunToEnd(1s));
    EXPECT_EQ(status, EFI_SUCCESS);

    // A PADT counts only from the concentrator, for this session.
    peer.SendDiscovery(PADT, 0x3412, {}, stranger);
    peer.SendDiscovery(PADT, 0x9999, {}, host::CONCENTRATOR_MAC);
    host::AdvanceClock(50ms);
    EXPECT_EQ(service->PPPOEState, PPPOE_STATE_SESSION);
    peer.SendDiscovery(PADT, 0x3412, {}, host::CONCENTRATOR_MAC);
    host::AdvanceClock(50ms);
    EXPECT_EQ(service->PPPOEState, PPPOE_STATE_PADT_RECEIVED);
}

TEST_F(Pppoe, ALoginThatDoesNotFitIsRefused) {
    std::fill(std::begin(config.Login_Name), std::end(config.Login_Name), 'n');
    EXPECT_EQ(pppoe->PPPOEInit(pppoe, card.Handle(), &service, &config), EFI_BAD_BUFFER_SIZE);
    EXPECT_EQ(pppoe->PPPOEInit(pppoe, nullptr, &service, &config), EFI_ABORTED);
}

TEST_F(Pppoe, RunningOutOfMemoryOrEventsAnywhereFailsCleanly) {
    for (const auto fail : {host::FailAllocation, host::FailEventCreation}) {
        for (size_t nth = 0;; ++nth) {
            SCOPED_TRACE(nth);
            peer.discovery.clear();
            peer.session.clear();
            peer.script = {};
            const size_t blocks = host::PoolBlockCount();
            const size_t events = host::OpenEventCount();
            const bool recordExisted = LocateProtocol<VORN_PPPOE_DATA>() != nullptr;
            fail(nth);
            const EFI_STATUS status = Connect();
            // Some failures are mended by a resend, so every event of a whole session gets its turn.
            const bool failed = fail == host::FailAllocation ? !host::AllocationFailurePending() : nth < 40;
            EXPECT_TRUE(status == EFI_SUCCESS || failed);
            Stop();
            host::FailAllocation(SIZE_MAX);
            host::FailEventCreation(SIZE_MAX);
            // The caller owns the configuration and what the service left in it.
            config = {};
            const bool recordInstalled = !recordExisted && LocateProtocol<VORN_PPPOE_DATA>() != nullptr;
            EXPECT_EQ(host::PoolBlockCount(), blocks + recordInstalled);
            EXPECT_EQ(host::OpenEventCount(), events);
            EXPECT_EQ(card.OpenChildren(), 0U);
            if (!failed)
                break;
        }
    }
}

TEST_F(Pppoe, RefusedNameServersAreAskedForNoMoreAndIpcpStillOpens) {
    peer.script.rejectsNameServers = true;
    ASSERT_EQ(Connect(), EFI_SUCCESS);
    EXPECT_EQ(localAddress, peer.script.clientAddress);
    EXPECT_EQ(nameServer, EFI_IPv4_ADDRESS{});
    const std::vector requests = peer.SessionPackets(IPCP, 1);
    ASSERT_EQ(requests.size(), 3U);
    // The frame keeps its first size; only the packet is shorter.
    const Bytes& last = requests[2].frame;
    EXPECT_EQ(Bytes(last.begin() + 22, last.begin() + 32), (Bytes{1, last[23], 0, 10, 3, 6, 10, 64, 0, 2}));
    EXPECT_EQ(last.size(), 22U + 22U);
}

TEST_F(Pppoe, EveryStepOfTheSessionEndsWhenThePeerFallsSilentOrLeaves) {
    peer.script.answersPpp = false;
    const host::Duration start = host::Now();
    EXPECT_EQ(Connect(), EFI_UNSUPPORTED);
    EXPECT_THAT(host::DebugLog(), HasSubstr("LCP_FAIL"));
    EXPECT_LT(host::Now() - start, 15s);
    Stop();

    // A PADT in the middle of the session ends the wait at once.
    peer.script = {.answersPpp = true};
    peer.session.clear();
    card.onTransmit = [&, take = card.onTransmit](const Bytes& frame) {
        take(frame);
        if (frame.size() > 22 && frame[12] == 0x88 && frame[13] == 0x64 && frame[20] == 0xC0 && frame[21] == 0x23)
            peer.SendDiscovery(PADT, host::PEER_SESSION_ID, {}, host::CONCENTRATOR_MAC);
    };
    const host::Duration padt = host::Now();
    EXPECT_TRUE(EFI_ERROR(Connect()));
    EXPECT_THAT(host::DebugLog(), HasSubstr("PPPOEReceivePADT"));
    EXPECT_LT(host::Now() - padt, 1s);
}

} // namespace
