#include "netupdate/ppp/ppp_session.h"

#include "netupdate/net/clock_random.h"
#include "netupdate/ppp/pppoe_transport.h"
#include "platform/debug.h"

namespace {

uint8_t gPacketIdentifier;

// A protocol field whose first byte is that of IPv4 is taken as an IPv4 datagram.
constexpr uint8_t IPV4_PROTOCOL_HIGH_BYTE = 0x21;
constexpr uint16_t LCP_REQUEST_LENGTH = 14;

bool LcpOpened(const PPP_SESSION& session) {
    return session.Lcp.LCPCurrentState == PPP_OPENED;
}

} // namespace

PPP_SESSION::~PPP_SESSION() {
    WipeMemory(Pap.Password, sizeof(Pap.Password));
    WipeMemory(Chap.Password, sizeof(Chap.Password));
}

PoolPtr<PPP_SESSION> PPP_Init_Environment(PPPOE_SERVICE_CONTEXT& service, const PPPOE_CONFIGURATION& configuration) {
    DebugPrint("PPP Environment Init\n");
    PoolPtr<PPP_SESSION> session = MakePoolObject<PPP_SESSION>();
    if (!session)
        return session;
    session->Service = &service;
    session->Lcp = {.Mru = configuration.Mru != 0 ? configuration.Mru : PPP_DEFAULT_MRU,
                    .RequestLength =
                        configuration.LcpRequestLength != 0 ? configuration.LcpRequestLength : LCP_REQUEST_LENGTH,
                    .MagicNumber = PPP_Time_Random(),
                    .ProposedAuthentication = PPP_PAP_PROTOCOL,
                    .UseMru = configuration.UseMru};

    const uint8_t nameLength = configuration.LoginNameLength;
    const uint8_t passwordLength = configuration.LoginPasswordLength;
    PAP_SERVICE& pap = session->Pap;
    pap.NameLength = nameLength;
    pap.PasswordLength = passwordLength;
    std::memcpy(pap.Name, configuration.Login_Name, nameLength);
    std::memcpy(pap.Password, configuration.Login_Password, passwordLength);
    CHAP_SERVICE& chap = session->Chap;
    chap.NameLength = nameLength;
    chap.PasswordLength = passwordLength;
    std::memcpy(chap.Name, configuration.Login_Name, nameLength);
    std::memcpy(chap.Password, configuration.Login_Password, passwordLength);

    session->Ipcp = {.WantPrimaryDns = true,
                     .WantSecondaryDns = true,
                     .LocalAddress = {},
                     .PeerAddress = configuration.LocalAddress,
                     .PrimaryDns = configuration.PrimaryDns,
                     .SecondaryDns = configuration.SecondaryDns};
    return session;
}

void PPP_Interpret(PPP_SESSION& session, ByteSpan payload) {
    ByteReader reader(payload);
    const uint16_t protocol = reader.U16BigEndian();
    if (!reader.Ok() || protocol >> 8 == IPV4_PROTOCOL_HIGH_BYTE || protocol == PPP_IPV4_PROTOCOL)
        return;

    const bool known = protocol == PPP_IPCP_PROTOCOL || protocol == PPP_LCP_PROTOCOL || protocol == PPP_PAP_PROTOCOL ||
                       protocol == PPP_CHAP_PROTOCOL;
    if (!known) {
        LCP_Send_Protocol_Reject(session, payload);
        return;
    }
    const std::optional packet = ReadPppPacket(payload);
    if (!packet)
        return DebugPrint("PPP packet of protocol %x with a wrong length\n", protocol);

    switch (protocol) {
    case PPP_IPCP_PROTOCOL:
        return PPP_NCP_IP_Interpret(session, *packet);
    case PPP_LCP_PROTOCOL:
        return PPP_LCP_Interpret(session, *packet);
    case PPP_PAP_PROTOCOL:
        return PPP_PAP_Interpret(session, *packet);
    default:
        DebugPrint("PPP_CHAP_Interpret\n");
        return PPP_CHAP_Interpret(session, *packet);
    }
}

EFI_STATUS PPP_Check_Output(PPP_SESSION& session, unsigned event) {
    DebugPrint("Check PPP Output\n");
    switch (session.Phase) {
    case PPP_PHASE_LCP: {
        const uint8_t state = session.Lcp.LCPCurrentState;
        if (state == PPP_CLOSED || state == PPP_OPENED || session.LinkUp)
            return LCP_Send_Event(session, event);
        return EFI_SUCCESS;
    }
    case PPP_PHASE_PAP: {
        if (!LcpOpened(session))
            return EFI_INVALID_PARAMETER;
        const EFI_STATUS status = PAP_Send_Authentication(session);
        session.Pap.State = PAP_STATE_REQUEST_SENT;
        return status;
    }
    case PPP_PHASE_CHAP:
        return LcpOpened(session) ? EFI_SUCCESS : EFI_INVALID_PARAMETER;
    case PPP_PHASE_IPCP:
        return LcpOpened(session) ? NCP_IP_Send_Config_Req(session) : EFI_INVALID_PARAMETER;
    default:
        return EFI_INVALID_PARAMETER;
    }
}

uint8_t NextPacketIdentifier() {
    return ++gPacketIdentifier;
}

PoolBytes PPP_New_Frame(PPP_SESSION& session, size_t packetLength, uint16_t protocol) {
    const size_t payloadLength = PPP_PROTOCOL_FIELD_SIZE + packetLength;
    PoolBytes frame = PPPOE_New_Frame(payloadLength);
    if (frame.empty())
        return frame;
    const PPPOE_PEER& peer = session.Service->Peer;
    FrameHeader(frame) = {.Destination = peer.ServerAddress,
                          .Source = peer.LocalAddress,
                          .EtherType = __builtin_bswap16(PPPOE_SESSION_ETHER_TYPE),
                          .VersionType = PPPOE_VERSION_TYPE,
                          .Code = PPPOE_CODE_SESSION,
                          .SessionId = peer.SessionId};
    FrameHeader(frame).SetPayloadLength(static_cast<uint16_t>(payloadLength));
    ByteWriter(std::span(frame).subspan(PPPOE_HEADER_SIZE)).U16BigEndian(protocol);
    return frame;
}

EFI_STATUS PPP_Send_Packet(PPP_SESSION& session, uint16_t protocol, uint8_t code, uint8_t identifier, ByteSpan data,
                           size_t packetRoom) {
    const size_t length = PPP_PACKET_HEADER_SIZE + data.size();
    PoolBytes frame = PPP_New_Frame(session, std::max(length, packetRoom), protocol);
    if (frame.empty())
        return EFI_OUT_OF_RESOURCES;
    ByteWriter writer(std::span(frame).subspan(PPPOE_HEADER_SIZE + PPP_PROTOCOL_FIELD_SIZE));
    writer.U8(code);
    writer.U8(identifier);
    writer.U16BigEndian(static_cast<uint16_t>(length));
    writer.Bytes(data);
    PPPOE_Send_Frame(*session.Service, std::move(frame));
    return EFI_SUCCESS;
}
