#include "netupdate/ppp/lcp.h"

#include "netupdate/net/clock_random.h"
#include "netupdate/ppp/ppp_session.h"
#include "platform/debug.h"

namespace {

enum LcpOption : uint8_t {
    LCP_MAXIMUM_RECEIVE_UNIT = 1,
    LCP_ASYNC_CONTROL_CHARACTER_MAP = 2,
    LCP_AUTHENTICATION_PROTOCOL = 3,
    LCP_QUALITY_PROTOCOL = 4,
    LCP_MAGIC_NUMBER = 5,
    LCP_PROTOCOL_FIELD_COMPRESSION = 7,
    LCP_ADDRESS_CONTROL_FIELD_COMPRESSION = 8,
    LCP_FCS_ALTERNATIVES = 9,
};

constexpr size_t MRU_OPTION_SIZE = 4;
constexpr size_t MAGIC_OPTION_SIZE = 6;
constexpr size_t AUTHENTICATION_OPTION_SIZE = 4;
constexpr size_t ECHO_MAGIC_SIZE = 4;
constexpr size_t PROTOCOL_REJECT_OVERHEAD = PPP_PACKET_HEADER_SIZE + PPP_PROTOCOL_FIELD_SIZE;
constexpr size_t MAX_OPTIONS_SIZE = 1500;

bool LcpOptionSize(uint8_t type, size_t length) {
    switch (type) {
    case LCP_MAXIMUM_RECEIVE_UNIT:
        return length == MRU_OPTION_SIZE;
    case LCP_ASYNC_CONTROL_CHARACTER_MAP:
    case LCP_MAGIC_NUMBER:
        return length == MAGIC_OPTION_SIZE;
    case LCP_AUTHENTICATION_PROTOCOL:
        return length >= AUTHENTICATION_OPTION_SIZE;
    case LCP_PROTOCOL_FIELD_COMPRESSION:
    case LCP_ADDRESS_CONTROL_FIELD_COMPRESSION:
        return length == PPP_OPTION_HEADER_SIZE;
    default:
        return true;
    }
}

// A reply under construction: the options of a Configure-Nak or a Configure-Reject.
struct ReplyOptions {
    std::array<uint8_t, MAX_OPTIONS_SIZE> buffer{};
    ByteWriter writer{buffer};

    bool Marked() const { return writer.Position() != 0; }
    ByteSpan Options() const { return writer.Written(); }
};

// Answers the peer's Configure-Request: EFI_SUCCESS when it was acknowledged.
EFI_STATUS LCP_Configure_Req_Check(PPP_SESSION& session, const PPP_PACKET& request) {
    DebugPrint("LCP_Configure_Req_Check\n");
    LCP_SERVICE& lcp = session.Lcp;
    ReplyOptions nak;
    ReplyOptions reject;
    ByteReader reader(request.Data);
    PPP_OPTION option{};
    while (NextPppOption(reader, option)) {
        switch (option.Type) {
        case LCP_MAXIMUM_RECEIVE_UNIT:
        case LCP_ASYNC_CONTROL_CHARACTER_MAP:
        case LCP_PROTOCOL_FIELD_COMPRESSION:
        case LCP_ADDRESS_CONTROL_FIELD_COMPRESSION:
        case LCP_FCS_ALTERNATIVES:
            break;
        case LCP_AUTHENTICATION_PROTOCOL: {
            const uint16_t protocol = ByteReader(option.Value).U16BigEndian();
            if (protocol == PPP_CHAP_PROTOCOL) {
                DebugPrint("PPP_CHAP_PROTOCOL\n");
                session.AuthenticationChoice = Authentication::Chap;
            } else if (protocol == PPP_PAP_PROTOCOL) {
                DebugPrint("PPP_PAP_PROTOCOL\n");
                session.AuthenticationChoice = Authentication::Pap;
            } else {
                nak.writer.U8(LCP_AUTHENTICATION_PROTOCOL);
                nak.writer.U8(AUTHENTICATION_OPTION_SIZE);
                nak.writer.U16BigEndian(lcp.ProposedAuthentication);
            }
            break;
        }
        case LCP_MAGIC_NUMBER:
            // The same number as ours means that the line loops back, or that the peer chose ours by chance.
            if (ByteReader(option.Value).U32BigEndian() == lcp.MagicNumber) {
                nak.writer.U8(LCP_MAGIC_NUMBER);
                nak.writer.U8(MAGIC_OPTION_SIZE);
                nak.writer.U32BigEndian(PPP_Time_Random());
            }
            break;
        default:
            reject.writer.Bytes(option.Whole);
            break;
        }
    }
    if (nak.Marked()) {
        LCP_Send_Nak(session, request, nak.Options());
        return EFI_UNSUPPORTED;
    }
    if (reject.Marked()) {
        LCP_Send_Reject(session, request, reject.Options());
        return EFI_UNSUPPORTED;
    }
    LCP_Send_Ack(session, request);
    return EFI_SUCCESS;
}

EFI_STATUS LCP_Send_Echo_Reply(PPP_SESSION& session, const PPP_PACKET& request) {
    DebugPrint("LCP Send Echo Reply\n");
    std::array<uint8_t, MAX_OPTIONS_SIZE> data{};
    const size_t size = CopyBytes(data, request.Data);
    StoreLittleEndian(std::span(data).first(ECHO_MAGIC_SIZE), session.Lcp.MagicNumber);
    return PPP_Send_Packet(session, PPP_LCP_PROTOCOL, PPP_ECHO_REPLY, request.Identifier, std::span(data).first(size));
}

void SetState(LCP_SERVICE& lcp, PppState state) {
    lcp.LCPCurrentState = state;
}

// What Req-Sent, Ack-Rcvd and Ack-Sent do alike, and Opened with the codes that do not change its state.
void Answer(PPP_SESSION& session, const PPP_PACKET& packet) {
    LCP_SERVICE& lcp = session.Lcp;
    switch (packet.Code) {
    case PPP_TERMINATE_REQUEST:
        if (LCP_Send_Terminate_Ack(session, packet) == EFI_SUCCESS)
            SetState(lcp, PPP_REQ_SENT);
        break;
    case PPP_CODE_REJECT:
        SetState(lcp, PPP_STOPPED);
        break;
    case PPP_ECHO_REQUEST:
        LCP_Send_Echo_Reply(session, packet);
        break;
    case PPP_DISCARD_REQUEST:
        break;
    default:
        LCP_Send_Code_Reject(session, packet);
        break;
    }
}

// Closing and Stopping wait only for the end of the link.
void LCP_Closing_Stopping(PPP_SESSION& session, const PPP_PACKET& packet, PppState afterTerminateAck) {
    LCP_SERVICE& lcp = session.Lcp;
    switch (packet.Code) {
    case PPP_CONFIGURE_REQUEST:
    case PPP_CONFIGURE_ACK:
    case PPP_CONFIGURE_NAK:
    case PPP_CONFIGURE_REJECT:
    case PPP_ECHO_REQUEST:
    case PPP_DISCARD_REQUEST:
        break;
    case PPP_TERMINATE_REQUEST:
        if (LCP_Send_Terminate_Ack(session, packet) == EFI_SUCCESS && lcp.LCPCurrentState == PPP_STOPPING)
            SetState(lcp, PPP_STARTING);
        break;
    case PPP_TERMINATE_ACK:
    case PPP_CODE_REJECT:
        SetState(lcp, afterTerminateAck);
        break;
    default:
        LCP_Send_Code_Reject(session, packet);
        break;
    }
}

void LCP_Closing_State(PPP_SESSION& session, const PPP_PACKET& packet) {
    DebugPrint("LCP Closing State\n");
    LCP_Closing_Stopping(session, packet, PPP_CLOSED);
}

void LCP_Stopping_State(PPP_SESSION& session, const PPP_PACKET& packet) {
    DebugPrint("LCP Stopping State\n");
    LCP_Closing_Stopping(session, packet, PPP_STOPPED);
}

void LCP_Req_Sent_State(PPP_SESSION& session, const PPP_PACKET& packet) {
    DebugPrint("LCP Req Sent State\n");
    LCP_SERVICE& lcp = session.Lcp;
    switch (packet.Code) {
    case PPP_CONFIGURE_REQUEST:
        if (LCP_Configure_Req_Check(session, packet) == EFI_SUCCESS)
            SetState(lcp, PPP_ACK_SENT);
        break;
    case PPP_CONFIGURE_ACK:
        SetState(lcp, PPP_ACK_RCVD);
        break;
    case PPP_CONFIGURE_NAK:
    case PPP_CONFIGURE_REJECT:
    case PPP_TERMINATE_ACK:
        break;
    default:
        Answer(session, packet);
        break;
    }
}

void LCP_Ack_Rcvd_State(PPP_SESSION& session, const PPP_PACKET& packet) {
    DebugPrint("LCP Ack Rcvd State\n");
    LCP_SERVICE& lcp = session.Lcp;
    switch (packet.Code) {
    case PPP_CONFIGURE_REQUEST:
        if (LCP_Configure_Req_Check(session, packet) == EFI_SUCCESS)
            SetState(lcp, PPP_OPENED);
        break;
    case PPP_CONFIGURE_ACK:
    case PPP_CONFIGURE_NAK:
    case PPP_CONFIGURE_REJECT:
        LCP_Send_Config_Req(session);
        SetState(lcp, PPP_REQ_SENT);
        break;
    case PPP_TERMINATE_ACK:
        SetState(lcp, PPP_REQ_SENT);
        break;
    default:
        Answer(session, packet);
        break;
    }
}

void LCP_Ack_Sent_State(PPP_SESSION& session, const PPP_PACKET& packet) {
    DebugPrint("LCP Ack Sent State\n");
    LCP_SERVICE& lcp = session.Lcp;
    switch (packet.Code) {
    case PPP_CONFIGURE_REQUEST:
        // A peer that asks again has not seen our request either: it may have gone out before the peer listened.
        if (LCP_Configure_Req_Check(session, packet) == EFI_SUCCESS)
            LCP_Send_Config_Req(session);
        else
            SetState(lcp, PPP_REQ_SENT);
        break;
    case PPP_CONFIGURE_ACK:
        DebugPrint("Set LCPCurrentState to OPEND\n");
        SetState(lcp, PPP_OPENED);
        break;
    case PPP_CONFIGURE_NAK:
        LCP_Send_Config_Req(session);
        break;
    case PPP_CONFIGURE_REJECT:
    case PPP_TERMINATE_ACK:
        break;
    default:
        Answer(session, packet);
        break;
    }
}

void LCP_Open_State(PPP_SESSION& session, const PPP_PACKET& packet) {
    DebugPrint("LCP Open State\n");
    DebugPrint("received LCP code is %d\n", packet.Code);
    LCP_SERVICE& lcp = session.Lcp;
    switch (packet.Code) {
    case PPP_CONFIGURE_REQUEST:
        if (LCP_Send_Config_Req(session) != EFI_SUCCESS)
            break;
        SetState(lcp, LCP_Configure_Req_Check(session, packet) == EFI_SUCCESS ? PPP_ACK_SENT : PPP_REQ_SENT);
        break;
    case PPP_CONFIGURE_ACK:
    case PPP_CONFIGURE_NAK:
    case PPP_CONFIGURE_REJECT:
    case PPP_TERMINATE_ACK:
        if (LCP_Send_Config_Req(session) == EFI_SUCCESS)
            SetState(lcp, PPP_REQ_SENT);
        break;
    case PPP_TERMINATE_REQUEST:
        SetState(lcp, PPP_STOPPING);
        LCP_Send_Terminate_Ack(session, packet);
        break;
    case PPP_CODE_REJECT:
        if (LCP_Send_Terminate_Req(session, PPP_LCP_PROTOCOL) == EFI_SUCCESS)
            SetState(lcp, PPP_STOPPING);
        break;
    case PPP_ECHO_REPLY:
        break;
    default:
        Answer(session, packet);
        break;
    }
}

// The checks that make the rest read straight: options that lie inside their packet and have their sizes, and an
// Echo-Request that holds a magic number.
bool WellFormed(const PPP_PACKET& packet) {
    switch (packet.Code) {
    case PPP_CONFIGURE_REQUEST:
        return PppOptionsValid(packet.Data, LcpOptionSize);
    case PPP_ECHO_REQUEST:
        return packet.Data.size() >= ECHO_MAGIC_SIZE;
    default:
        return true;
    }
}

} // namespace

void PPP_LCP_Interpret(PPP_SESSION& session, const PPP_PACKET& packet) {
    DebugPrint("LCPCurrentState = %x\n", session.Lcp.LCPCurrentState);
    DebugPrint("PPP_LCP_Interpret\n");
    if (!WellFormed(packet))
        return DebugPrint("Malformed LCP packet, code %d\n", packet.Code);
    switch (session.Lcp.LCPCurrentState) {
    case PPP_CLOSING:
        return LCP_Closing_State(session, packet);
    case PPP_STOPPING:
        return LCP_Stopping_State(session, packet);
    case PPP_REQ_SENT:
        return LCP_Req_Sent_State(session, packet);
    case PPP_ACK_RCVD:
        return LCP_Ack_Rcvd_State(session, packet);
    case PPP_ACK_SENT:
        return LCP_Ack_Sent_State(session, packet);
    case PPP_OPENED:
        return LCP_Open_State(session, packet);
    default:
        return;
    }
}

EFI_STATUS LCP_Send_Event(PPP_SESSION& session, unsigned event) {
    if (event != LCP_EVENT_OPEN)
        return EFI_SUCCESS;
    DebugPrint("PPP LCP Configure Request\n");
    return LCP_Send_Config_Req(session);
}

EFI_STATUS LCP_Send_Config_Req(PPP_SESSION& session) {
    DebugPrint("LCP Send Config Req\n");
    const LCP_SERVICE& lcp = session.Lcp;
    std::array<uint8_t, MRU_OPTION_SIZE + MAGIC_OPTION_SIZE> buffer{};
    ByteWriter options(buffer);
    if (lcp.UseMru) {
        options.U8(LCP_MAXIMUM_RECEIVE_UNIT);
        options.U8(MRU_OPTION_SIZE);
        options.U16BigEndian(lcp.Mru);
    }
    if (lcp.MagicNumber != 0) {
        options.U8(LCP_MAGIC_NUMBER);
        options.U8(MAGIC_OPTION_SIZE);
        options.U32(PPP_Time_Random());
    }
    if (PPP_PACKET_HEADER_SIZE + options.Position() != lcp.RequestLength)
        return EFI_INVALID_PARAMETER;
    return PPP_Send_Packet(session, PPP_LCP_PROTOCOL, PPP_CONFIGURE_REQUEST, NextPacketIdentifier(), options.Written());
}

EFI_STATUS LCP_Send_Terminate_Req(PPP_SESSION& session, uint16_t protocol) {
    return PPP_Send_Packet(session, protocol, PPP_TERMINATE_REQUEST, NextPacketIdentifier(), {});
}

EFI_STATUS LCP_Send_Protocol_Reject(PPP_SESSION& session, ByteSpan payload) {
    ByteReader reader(payload);
    reader.Skip(PPP_PROTOCOL_FIELD_SIZE);
    const uint8_t identifier = ByteReader(reader.Rest()).Read<std::array<uint8_t, 2>>()[1];
    const size_t room = std::min<size_t>(session.Lcp.Mru, MAX_OPTIONS_SIZE) - PROTOCOL_REJECT_OVERHEAD;
    return PPP_Send_Packet(session, PPP_LCP_PROTOCOL, PPP_PROTOCOL_REJECT, identifier,
                           payload.first(std::min(payload.size(), room + PPP_PROTOCOL_FIELD_SIZE)));
}

EFI_STATUS LCP_Send_Ack(PPP_SESSION& session, const PPP_PACKET& request) {
    DebugPrint("LCP Send ACK Message\n");
    return PPP_Send_Packet(session, request.Protocol, PPP_CONFIGURE_ACK, request.Identifier, request.Data);
}

EFI_STATUS LCP_Send_Nak(PPP_SESSION& session, const PPP_PACKET& request, ByteSpan options) {
    DebugPrint("LCP Send NACK Message\n");
    return PPP_Send_Packet(session, request.Protocol, PPP_CONFIGURE_NAK, request.Identifier, options);
}

EFI_STATUS LCP_Send_Reject(PPP_SESSION& session, const PPP_PACKET& request, ByteSpan options) {
    return PPP_Send_Packet(session, request.Protocol, PPP_CONFIGURE_REJECT, request.Identifier, options);
}

EFI_STATUS LCP_Send_Terminate_Ack(PPP_SESSION& session, const PPP_PACKET& request) {
    const EFI_STATUS status =
        PPP_Send_Packet(session, request.Protocol, PPP_TERMINATE_ACK, request.Identifier, request.Data);
    session.Phase = request.Protocol == PPP_LCP_PROTOCOL ? PPP_PHASE_LCP : PPP_PHASE_IPCP;
    return status;
}

EFI_STATUS LCP_Send_Code_Reject(PPP_SESSION& session, const PPP_PACKET& rejected) {
    // The rejected packet is cut to what the peer can take.
    const size_t room = std::min<size_t>(session.Lcp.Mru, MAX_OPTIONS_SIZE) - PPP_PACKET_HEADER_SIZE;
    const EFI_STATUS status = PPP_Send_Packet(session, rejected.Protocol, PPP_CODE_REJECT, rejected.Identifier,
                                              rejected.Whole.first(std::min(rejected.Whole.size(), room)));
    session.Phase = rejected.Protocol == PPP_LCP_PROTOCOL ? PPP_PHASE_LCP : PPP_PHASE_IPCP;
    return status;
}
