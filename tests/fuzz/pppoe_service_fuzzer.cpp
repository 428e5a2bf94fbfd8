// The whole PPPoE service, from discovery to an open IPCP, against a concentrator whose frames and pauses come from
// the input. Each record is an operation byte, a length byte and that many bytes:
//   op % 4 == 0  let 20 ms per length unit pass
//   op % 4 == 1  a discovery frame: code, session id and tags; bit 4 adds the Host-Uniq of the last request
//   op % 4 == 2  a PPP packet in the session, from its protocol field
//   op % 4 == 3  a whole Ethernet frame
// Bit 5 sends a frame from a stranger instead of the concentrator. The frames arrive at their times while the
// service runs as the Internet update runs it; it must finish, fail or time out, and leave nothing behind.

#include "netupdate/ppp/pppoe_protocol.h"
#include "tests/host/firmware.h"
#include "tests/host/memory.h"
#include "tests/host/reports.h"
#include "tests/support/pppoe_peer.h"

namespace {

constexpr uint8_t FROM_STRANGER = 0x20;
constexpr uint8_t ECHO_HOST_UNIQ = 0x10;
constexpr host::EthernetAddress STRANGER{0x02, 0, 0, 0, 0, 0x5A};

EFI_HANDLE StartFirmware() {
    host::StartFirmware();
    // Fewer turns of the waits for the same time, so that more inputs run.
    host::SetPollCost(5ms);
    return gPppoeProtocol.ImageHandle = host::AddDevice({});
}

struct Fixture {
    EFI_HANDLE image = StartFirmware();
    host::NetworkCard& card = host::NetworkCard::Add(host::CLIENT_MAC);
    // Only notes what the client sends; the input answers.
    host::PppoePeer peer{card, {.answersPadi = false, .answersPadr = false, .answersPpp = false}};
    uint16_t sessionId = 0;
    host::Duration lastDue{};
};

host::Bytes HostUniqTag(const host::PppoePeer& peer) {
    if (peer.discovery.empty())
        return {};
    const host::Bytes value = host::PppoePeer::Tag(peer.discovery.back().frame, 0x0103).value_or(host::Bytes{});
    host::Bytes tag{0x01, 0x03, 0, static_cast<uint8_t>(value.size())};
    tag.insert(tag.end(), value.begin(), value.end());
    return tag;
}

// The frame of one record, built when it is due, so that it can answer what the client sent last.
host::Bytes FrameOf(Fixture& fixture, uint8_t op, ByteSpan bytes) {
    const host::EthernetAddress& source = (op & FROM_STRANGER) != 0 ? STRANGER : host::CONCENTRATOR_MAC;
    const auto ethernet = [&](uint16_t type) {
        host::Bytes frame(host::CLIENT_MAC.begin(), host::CLIENT_MAC.end());
        frame.insert(frame.end(), source.begin(), source.end());
        frame.insert(frame.end(), {static_cast<uint8_t>(type >> 8), static_cast<uint8_t>(type)});
        return frame;
    };
    ByteReader fields(bytes);
    switch (op % 4) {
    case 1: {
        const uint8_t code = fields.U8();
        const uint16_t sessionId = fields.U16BigEndian();
        host::Bytes tags = host::ToBytes(fields.Rest());
        if ((op & ECHO_HOST_UNIQ) != 0) {
            const host::Bytes tag = HostUniqTag(fixture.peer);
            tags.insert(tags.end(), tag.begin(), tag.end());
        }
        fixture.sessionId = code == 0x65 ? sessionId : fixture.sessionId;
        host::Bytes frame = ethernet(0x8863);
        frame.insert(frame.end(), {0x11, code, static_cast<uint8_t>(sessionId >> 8), static_cast<uint8_t>(sessionId),
                                   static_cast<uint8_t>(tags.size() >> 8), static_cast<uint8_t>(tags.size())});
        frame.insert(frame.end(), tags.begin(), tags.end());
        return frame;
    }
    case 2: {
        host::Bytes frame = ethernet(0x8864);
        frame.insert(frame.end(), {0x11, 0, static_cast<uint8_t>(fixture.sessionId >> 8),
                                   static_cast<uint8_t>(fixture.sessionId), 0, static_cast<uint8_t>(bytes.size())});
        frame.insert(frame.end(), bytes.begin(), bytes.end());
        return frame;
    }
    default:
        return bytes.size() >= 14 ? host::ToBytes(bytes) : host::Bytes{};
    }
}

// Every record becomes an action at its time, before the service starts to wait.
void Schedule(Fixture& fixture, ByteSpan input) {
    ByteReader reader(input);
    host::Duration due = 1ms;
    while (!reader.AtEnd()) {
        const uint8_t op = reader.U8();
        const host::Bytes bytes = host::ToBytes(reader.Bytes(std::min<size_t>(reader.U8(), reader.Remaining())));
        if (op % 4 == 0) {
            due += bytes.size() * 20ms;
            continue;
        }
        host::After(due, [&fixture, op, bytes] {
            host::Bytes frame = FrameOf(fixture, op, bytes);
            if (!frame.empty())
                fixture.card.Deliver(std::move(frame), 0us);
        });
        due += 1ms;
    }
    fixture.lastDue = host::Now() + due;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Fixture& fixture = *new Fixture;
    fixture.peer.discovery.clear();
    fixture.peer.session.clear();
    fixture.card.sentFrames.clear();
    fixture.sessionId = 0;
    const size_t events = host::OpenEventCount();
    const size_t blocks = host::PoolBlockCount();

    NET_PPPOE_PROTOCOL* pppoe = &gPppoeProtocol;
    PPPOE_CONFIGURATION config{};
    std::copy_n("vorn", 4, config.Login_Name);
    std::copy_n("secret", 6, config.Login_Password);
    PPPOE_SERVICE_CONTEXT* service = nullptr;
    if (pppoe->PPPOEInit(pppoe, fixture.card.Handle(), &service, &config) != EFI_SUCCESS)
        host::Fatal("the service did not start");

    Schedule(fixture, {data, size});
    EFI_IPv4_ADDRESS address{};
    EFI_IPv4_ADDRESS nameServer{};
    if (pppoe->Discovery(pppoe, service) == EFI_SUCCESS)
        pppoe->Session(pppoe, service, &address, &nameServer);

    pppoe->PPPOE_Stop(pppoe, service);
    // What the input still had to send goes nowhere now.
    host::AdvanceClock(std::max(fixture.lastDue - host::Now(), host::Duration(1ms)));
    config = {};
    // The session's record for the stack may have been installed, once.
    const bool leaked = host::PoolBlockCount() > blocks + 1;
    if (fixture.card.OpenChildren() != 0 || fixture.card.FramesHeld() != 0 || host::OpenEventCount() != events ||
        leaked)
        host::Fatal("the stopped service left something behind");
    host::DebugLog().clear();
    return 0;
}
