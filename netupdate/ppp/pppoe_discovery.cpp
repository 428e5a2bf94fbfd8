#include "netupdate/ppp/pppoe_discovery.h"

#include "netupdate/ppp/pppoe_transport.h"
#include "platform/debug.h"

namespace {

constexpr size_t HOST_UNIQ_SIZE = sizeof(uint32_t);

// The tags of a PADO or PADS that decide whether it is taken.
struct OfferTags {
    std::optional<ByteSpan> serviceName;
    bool serviceNameMatched = false;
    std::optional<ByteSpan> acName;
    std::optional<ByteSpan> hostUniq;
    std::optional<ByteSpan> cookie;
    std::string_view error;
};

std::string_view ErrorTagName(uint16_t type) {
    switch (type) {
    case PPPOE_TAG_SERVICE_NAME_ERROR:
        return "Service-Name-Error";
    case PPPOE_TAG_AC_SYSTEM_ERROR:
        return "AC-System-Error";
    case PPPOE_TAG_GENERIC_ERROR:
        return "Generic-Error";
    default:
        return {};
    }
}

std::string_view AsText(ByteSpan value) {
    return {reinterpret_cast<const char*>(value.data()), value.size()};
}

// The Host-Uniq value goes out as the counter lies in memory.
std::array<uint8_t, HOST_UNIQ_SIZE> HostUniqBytes(const PPPOE_SERVICE_CONTEXT& service) {
    std::array<uint8_t, HOST_UNIQ_SIZE> bytes{};
    StoreLittleEndian(bytes, service.PPPOEHostUniq);
    return bytes;
}

PoolBytes NewDiscoveryFrame(PppoeCode code, const MacAddress& destination, const MacAddress& source,
                            uint16_t sessionId) {
    PoolBytes frame = PPPOE_New_Frame(PPPOE_MAX_TAGS_SIZE);
    if (frame.empty())
        return frame;
    FrameHeader(frame) = {.Destination = destination,
                          .Source = source,
                          .EtherType = __builtin_bswap16(PPPOE_DISCOVERY_ETHER_TYPE),
                          .VersionType = PPPOE_VERSION_TYPE,
                          .Code = code,
                          .SessionId = sessionId};
    return frame;
}

MacAddress StationAddress(const PPPOE_SERVICE_CONTEXT& service) {
    MacAddress address{};
    std::copy_n(service.SnpMode.CurrentAddress.begin(), address.size(), address.begin());
    return address;
}

void AddTag(PoolBytes& frame, uint16_t type, ByteSpan value) {
    LogFailure(PPPOE_Add_Tag(frame, type, value), "Tag 0x%x does not fit\n");
}

bool HostUniqMatches(const PPPOE_SERVICE_CONTEXT& service, ByteSpan value) {
    return SameBytes(value, HostUniqBytes(service));
}

void TakeOffer(PPPOE_SERVICE_CONTEXT& service, const PPPOE_HEADER& header, const OfferTags& tags) {
    PPPOE_CONFIGURATION& config = *service.Config;
    const bool remembered = (!config.ACName.empty() || config.ACName.Assign(*tags.acName)) &&
                            (!config.ACCookie.empty() || !tags.cookie || config.ACCookie.Assign(*tags.cookie));
    if (!remembered)
        return DebugPrint("EFI OUT OF RESOURCES\n");

    service.Peer.ServerAddress = header.Source;
    service.PPPOEState = PPPOE_STATE_PADR_SENT;
    config.DiscoveryRetries = 0;
    // The resends of the PADR keep their spacing from the first one.
    gBS->SetTimer(service.Timer.get(), TimerPeriodic, PPPOE_TIMER_PERIOD);
    PPPOE_Send_PADR(service);
}

void PPPOE_Receive_PADO(PPPOE_SERVICE_CONTEXT& service, ByteSpan frame) {
    DebugPrint("PPPOE Receive PADO\n");
    const ByteSpan payload = FramePayload(frame);
    const PPPOE_CONFIGURATION& config = *service.Config;
    OfferTags tags;
    PPPOE_TAG tag{};
    for (bool found = PPPOE_First_Tag(payload, tag); found; found = PPPOE_Next_Tag(payload, tag)) {
        switch (tag.Type) {
        case PPPOE_TAG_SERVICE_NAME:
            tags.serviceNameMatched = tags.serviceNameMatched || SameBytes(tag.Value, config.ServiceName);
            break;
        case PPPOE_TAG_AC_NAME:
            tags.acName = tag.Value;
            break;
        case PPPOE_TAG_HOST_UNIQ:
            if (tag.Length != HOST_UNIQ_SIZE)
                return DebugPrint("Host-Uniq tag has wrong length: %x\n", tag.Length);
            tags.hostUniq = tag.Value;
            break;
        case PPPOE_TAG_AC_COOKIE:
            tags.cookie = tag.Value;
            break;
        default:
            tags.error = ErrorTagName(tag.Type).empty() ? tags.error : ErrorTagName(tag.Type);
            break;
        }
    }

    if (!tags.hostUniq)
        return DebugPrint("HaveHostUniq = 0\n");
    if (!tags.acName)
        return DebugPrint("ACName == NULL\n");
    if (!tags.error.empty())
        return DebugPrint("ERROR Type\n");
    if (!HostUniqMatches(service, *tags.hostUniq))
        return DebugPrint("HostUniq = %x PPPOEService->PPPOEHostUniq = %x\n", LoadLittleEndian(*tags.hostUniq),
                          service.PPPOEHostUniq);
    if (!tags.serviceNameMatched)
        return DebugPrint("CheckPassFlag = %x\n", 0);
    if (!config.ACName.empty() && !SameBytes(config.ACName, *tags.acName)) {
        DebugPrint("ConfigData->ACName is %a\n", AsText(config.ACName));
        DebugPrint("Received ACName is %a\n", AsText(*tags.acName));
        return DebugPrint("AC Name different with earlier record\n");
    }
    if (!config.ACCookie.empty() && !(tags.cookie && SameBytes(config.ACCookie, *tags.cookie)))
        return DebugPrint("AC Cookie different with earlier record\n");
    TakeOffer(service, FrameHeader(frame), tags);
}

void EnterSession(PPPOE_SERVICE_CONTEXT& service, uint16_t sessionId) {
    service.Peer.SessionId = sessionId;
    service.PPPOEState = PPPOE_STATE_SESSION;
    PPP_SESSION& ppp = *service.Ppp;
    ppp.LinkUp = true;
    ppp.Phase = PPP_PHASE_LCP;
    // Discovery frames must still come in: the concentrator ends the session with a PADT.
    LogFailure(PPPOE_Config_Mnp(service, MNP_ANY_ETHER_TYPE), "Mnp Configuration Data Fail = %r\n");
    ppp.Lcp.LCPCurrentState = PPP_REQ_SENT;
}

void PPPOE_Receive_PADS(PPPOE_SERVICE_CONTEXT& service, ByteSpan frame) {
    DebugPrint("PPPOE Receive PADS\n");
    const ByteSpan payload = FramePayload(frame);
    const PPPOE_HEADER& header = FrameHeader(frame);
    OfferTags tags;
    PPPOE_TAG tag{};
    for (bool found = PPPOE_First_Tag(payload, tag); found; found = PPPOE_Next_Tag(payload, tag)) {
        switch (tag.Type) {
        case PPPOE_TAG_SERVICE_NAME:
            if (tags.serviceName) {
                DebugPrint("ServiceName = %a\n", AsText(*tags.serviceName));
                DebugPrint("more than one service name received\n");
            }
            tags.serviceName = tag.Value;
            break;
        case PPPOE_TAG_HOST_UNIQ:
            if (tag.Length != HOST_UNIQ_SIZE)
                return DebugPrint("Host-Uniq tag has wrong length: %d\n", tag.Length);
            tags.hostUniq = tag.Value;
            break;
        default:
            tags.error = ErrorTagName(tag.Type).empty() ? tags.error : ErrorTagName(tag.Type);
            break;
        }
    }

    if (!tags.hostUniq || !tags.serviceName || (!tags.error.empty() && header.SessionId != 0))
        return;
    if (!HostUniqMatches(service, *tags.hostUniq))
        return DebugPrint("wrong Host-Uniq: 0x%x\n", LoadLittleEndian(*tags.hostUniq));
    if (!tags.error.empty())
        return DebugPrint("ErrorType: %a\n", tags.error);

    const PPPOE_CONFIGURATION& config = *service.Config;
    if (!config.ServiceName.empty() && !SameBytes(config.ServiceName, *tags.serviceName)) {
        // The concentrator has opened a session for another service: close it again.
        DebugPrint("PADS for another service\n");
        service.Peer.SessionId = header.SessionId;
        PPPOE_Send_PADT(service);
        service.Failure = PPPOE_FAILURE_DISCOVERY;
        return PPPOETerminate(service);
    }
    EnterSession(service, header.SessionId);
}

void PPPOE_Receive_PADT(PPPOE_SERVICE_CONTEXT& service, const PPPOE_HEADER& header) {
    DebugPrint("PPPOEReceivePADT\n");
    if (header.SessionId != service.Peer.SessionId)
        return;
    service.PPPOEState = PPPOE_STATE_PADT_RECEIVED;
    service.Failure = PPPOE_FAILURE_DISCOVERY;
}

bool InState(const PPPOE_SERVICE_CONTEXT& service, PppoeState state) {
    if (service.PPPOEState == state)
        return true;
    DebugPrint("State Error: %d\n", service.PPPOEState);
    return false;
}

// A PADO may come from any concentrator; what follows it must come from the one that was chosen.
bool FromChosenConcentrator(const PPPOE_SERVICE_CONTEXT& service, const PPPOE_HEADER& header) {
    if (header.Source == service.Peer.ServerAddress)
        return true;
    DebugPrint("Packet not from expected server\n");
    return false;
}

} // namespace

void PPPOE_Send_PADI(PPPOE_SERVICE_CONTEXT& service) {
    DebugPrint("PPPOE PADI\n");
    PoolBytes frame = NewDiscoveryFrame(PPPOE_CODE_PADI, BROADCAST_ADDRESS, StationAddress(service), 0);
    if (frame.empty())
        return DebugPrint("EFI OUT OF RESOURCES\n");
    ++service.PPPOEHostUniq;
    AddTag(frame, PPPOE_TAG_SERVICE_NAME, service.Config->ServiceName);
    AddTag(frame, PPPOE_TAG_HOST_UNIQ, HostUniqBytes(service));
    PPPOE_Send_Frame(service, std::move(frame));
}

void PPPOE_Send_PADR(PPPOE_SERVICE_CONTEXT& service) {
    DebugPrint("PPPOE PADR\n");
    const PPPOE_CONFIGURATION& config = *service.Config;
    PoolBytes frame = NewDiscoveryFrame(PPPOE_CODE_PADR, service.Peer.ServerAddress, StationAddress(service), 0);
    if (frame.empty())
        return DebugPrint("EFI_OUT_OF_RESOURCES\n");
    ++service.PPPOEHostUniq;
    if (!config.ServiceName.empty())
        AddTag(frame, PPPOE_TAG_SERVICE_NAME, config.ServiceName);
    AddTag(frame, PPPOE_TAG_HOST_UNIQ, HostUniqBytes(service));
    if (!config.ACCookie.empty())
        AddTag(frame, PPPOE_TAG_AC_COOKIE, config.ACCookie);
    PPPOE_Send_Frame(service, std::move(frame));
}

void PPPOE_Send_PADT(PPPOE_SERVICE_CONTEXT& service) {
    DebugPrint("PPPOE PADT\n");
    PoolBytes frame = NewDiscoveryFrame(PPPOE_CODE_PADT, service.Peer.ServerAddress, service.Peer.LocalAddress,
                                        service.Peer.SessionId);
    if (frame.empty())
        return DebugPrint("EFI_OUT_OF_RESOURCES\n");
    PPPOE_Send_Frame(service, std::move(frame));
}

void PPPOE_Receive_Discovery(PPPOE_SERVICE_CONTEXT& service, ByteSpan frame) {
    DebugPrint("Receive Discovery Session\n");
    if (frame.size() < PPPOE_HEADER_SIZE)
        return DebugPrint("Receive Discovery Packet Size Error\n");
    if (PPPOE_Check_Header(frame) != EFI_SUCCESS)
        return DebugPrint("Packet is Invalid\n");
    if (!PPPOE_Tags_Valid(FramePayload(frame)))
        return DebugPrint("Tags is Invalid\n");

    const PPPOE_HEADER& header = FrameHeader(frame);
    switch (header.Code) {
    case PPPOE_CODE_PADO:
        if (header.SessionId != 0)
            return DebugPrint("PADO with nonzero session id\n");
        if (header.Destination == BROADCAST_ADDRESS)
            return DebugPrint("PADO Destion is broadcast address\n");
        if (!InState(service, PPPOE_STATE_PADI_SENT))
            return;
        service.Config->DiscoveryRetries = 0;
        return PPPOE_Receive_PADO(service, frame);
    case PPPOE_CODE_PADS:
        if (header.Destination == BROADCAST_ADDRESS)
            return DebugPrint("PADS Destion is broadcast address\n");
        if (!InState(service, PPPOE_STATE_PADR_SENT) || !FromChosenConcentrator(service, header))
            return;
        service.Config->DiscoveryRetries = 0;
        return PPPOE_Receive_PADS(service, frame);
    case PPPOE_CODE_PADT:
        if (header.Destination == BROADCAST_ADDRESS)
            return DebugPrint("PADT Destion is broadcast address\n");
        if (header.SessionId == 0)
            return DebugPrint("PADT with 0 session id\n");
        if (!InState(service, PPPOE_STATE_SESSION) || !FromChosenConcentrator(service, header))
            return;
        service.Config->DiscoveryRetries = 0;
        return PPPOE_Receive_PADT(service, header);
    default:
        return DebugPrint("PPPOE Debug Message: unkown packet code 0x%x\n", header.Code);
    }
}

void PPPOETerminate(PPPOE_SERVICE_CONTEXT& service) {
    DebugPrint("PPPOETerminate\n");
    if (service.PPPOEState == PPPOE_STATE_IDLE)
        return DebugPrint("PPPOE Current State is IDLE\n");
    if (service.PPPOEState == PPPOE_STATE_SESSION)
        PPPOE_Send_PADT(service);
    service.PPPOEState = PPPOE_STATE_IDLE;
    DebugPrint("PPPOEState set to IDLE\n");
    PPPOE_CONFIGURATION& config = *service.Config;
    config.ACName.Reset();
    config.ServiceName.Reset();
    config.ACCookie.Reset();
}
