// The PPP engine of an open PPPoE session, fed the peer's packets straight, without the timing of the whole
// service. The input starts with two bytes: the state of LCP (low nibble) and the phase (high nibble), then the state
// of IPCP. Each record that follows is a flag byte, a big-endian length and that many bytes of session payload, from
// the protocol field on:
//   flag bit 0  the payload goes as it is; otherwise it is taken apart into a packet of the protocol that bits 1-2
//               name (LCP, IPCP, PAP, CHAP) with its length field set right
//   flag bit 3  the engine then sends what its phase needs, as the session's timer does
// LCP, IPCP, PAP and CHAP read the options, names and values; whatever they answer goes out in frames, and a
// stopped service leaves nothing behind.

#include "netupdate/ppp/pppoe_service.h"
#include "tests/host/firmware.h"
#include "tests/host/memory.h"
#include "tests/host/reports.h"
#include "tests/support/pppoe_peer.h"

namespace {

constexpr uint8_t RAW_PAYLOAD = 0x01;
constexpr uint8_t PROTOCOL_BITS_SHIFT = 1;
constexpr uint8_t PROTOCOL_BITS_MASK = 0x03;
constexpr uint8_t SEND_OUTPUT = 0x08;
constexpr uint16_t PROTOCOLS[] = {PPP_LCP_PROTOCOL, PPP_IPCP_PROTOCOL, PPP_PAP_PROTOCOL, PPP_CHAP_PROTOCOL};
constexpr uint8_t STATE_COUNT = PPP_OPENED + 1;
constexpr uint8_t PHASE_COUNT = PPP_PHASE_IPCP + 1;
constexpr uint16_t IPCP_REQUEST_LENGTH = 22;

EFI_HANDLE StartFirmware() {
    host::StartFirmware();
    return gPppoeProtocol.ImageHandle = host::AddDevice({});
}

struct Fixture {
    EFI_HANDLE image = StartFirmware();
    host::NetworkCard& card = host::NetworkCard::Add(host::CLIENT_MAC);
};

host::Bytes PayloadOf(uint8_t flags, ByteSpan bytes) {
    if ((flags & RAW_PAYLOAD) != 0)
        return host::ToBytes(bytes);
    const uint16_t protocol = PROTOCOLS[(flags >> PROTOCOL_BITS_SHIFT) & PROTOCOL_BITS_MASK];
    ByteReader reader(bytes);
    const uint8_t code = reader.U8();
    const uint8_t identifier = reader.U8();
    const ByteSpan data = reader.Rest();
    const size_t length = std::min<size_t>(PPP_PACKET_HEADER_SIZE + data.size(), UINT16_MAX);
    host::Bytes payload{static_cast<uint8_t>(protocol >> 8), static_cast<uint8_t>(protocol), code, identifier,
                        static_cast<uint8_t>(length >> 8),   static_cast<uint8_t>(length)};
    payload.insert(payload.end(), data.begin(), data.begin() + static_cast<ptrdiff_t>(length - PPP_PACKET_HEADER_SIZE));
    return payload;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Fixture& fixture = *new Fixture;
    fixture.card.sentFrames.clear();
    const size_t events = host::OpenEventCount();
    const size_t blocks = host::PoolBlockCount();

    PPPOE_CONFIGURATION config{};
    std::copy_n("vorn", 4, config.Login_Name);
    std::copy_n("secret", 6, config.Login_Password);
    PPPOE_SERVICE_CONTEXT* service = nullptr;
    if (gPppoeProtocol.PPPOEInit(&gPppoeProtocol, fixture.card.Handle(), &service, &config) != EFI_SUCCESS)
        host::Fatal("the service did not start");
    service->PPPOEState = PPPOE_STATE_SESSION;
    service->Peer = {.ServerAddress = host::CONCENTRATOR_MAC,
                     .LocalAddress = host::CLIENT_MAC,
                     .SessionId = __builtin_bswap16(host::PEER_SESSION_ID)};

    ByteReader reader({data, size});
    PPP_SESSION& ppp = *service->Ppp;
    const uint8_t first = reader.U8();
    ppp.Lcp.LCPCurrentState = static_cast<uint8_t>((first & 0x0F) % STATE_COUNT);
    ppp.Phase = static_cast<uint16_t>((first >> 4) % PHASE_COUNT);
    ppp.Ipcp.IPCPCurrentState = static_cast<uint8_t>(reader.U8() % STATE_COUNT);
    ppp.Ipcp.RequestLength = IPCP_REQUEST_LENGTH;
    while (!reader.AtEnd()) {
        const uint8_t flags = reader.U8();
        const uint16_t length = reader.U16BigEndian();
        const host::Bytes payload = PayloadOf(flags, reader.Bytes(std::min<size_t>(length, reader.Remaining())));
        PPP_Interpret(ppp, payload);
        if ((flags & SEND_OUTPUT) != 0)
            PPP_Check_Output(ppp, LCP_EVENT_OPEN);
    }

    gPppoeProtocol.PPPOE_Stop(&gPppoeProtocol, service);
    host::AdvanceClock(1ms);
    config = {};
    if (fixture.card.OpenChildren() != 0 || fixture.card.FramesHeld() != 0 || host::OpenEventCount() != events ||
        host::PoolBlockCount() > blocks + 1)
        host::Fatal("the stopped service left something behind");
    host::DebugLog().clear();
    return 0;
}
