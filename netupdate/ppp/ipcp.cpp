#include "netupdate/ppp/ipcp.h"

#include "netupdate/ppp/ppp_session.h"
#include "platform/debug.h"

namespace {

enum IpcpOption : uint8_t {
    NCP_IP_ADDRESS = 3,
    NCP_PRIMARY_DNS_ADDRESS = 129,
    NCP_SECONDARY_DNS_ADDRESS = 131,
};

constexpr size_t ADDRESS_OPTION_SIZE = 6;
constexpr size_t MAX_OPTIONS_SIZE = 1500;

bool IpcpOptionSize(uint8_t type, size_t length) {
    switch (type) {
    case NCP_IP_ADDRESS:
    case NCP_PRIMARY_DNS_ADDRESS:
    case NCP_SECONDARY_DNS_ADDRESS:
        return length == ADDRESS_OPTION_SIZE;
    default:
        return true;
    }
}

EFI_IPv4_ADDRESS AddressOf(const PPP_OPTION& option) {
    return ReadAt<EFI_IPv4_ADDRESS>(option.Value).value_or(EFI_IPv4_ADDRESS{});
}

void LogAddress(std::string_view name, const EFI_IPv4_ADDRESS& address) {
    DebugPrint("PPPoE %a IP = %d.%d.%d.%d\n", name, address[0], address[1], address[2], address[3]);
}

void SetState(IPCP_SERVICE& ipcp, PppState state) {
    ipcp.IPCPCurrentState = state;
}

// IPCP and LCP have both given up.
void StopBoth(PPP_SESSION& session) {
    SetState(session.Ipcp, PPP_STOPPED);
    session.Lcp.LCPCurrentState = PPP_STOPPED;
}

// Answers the peer's Configure-Request. The peer's own address is noted, not taken: the client's comes from the
// Configure-Nak of its own request.
EFI_STATUS NCP_Configure_Req_Check(PPP_SESSION& session, const PPP_PACKET& request) {
    DebugPrint("NCP_Configure_Req_Check\n");
    IPCP_SERVICE& ipcp = session.Ipcp;
    std::array<uint8_t, MAX_OPTIONS_SIZE> buffer{};
    ByteWriter reject(buffer);
    ByteReader reader(request.Data);
    PPP_OPTION option{};
    while (NextPppOption(reader, option)) {
        const EFI_IPv4_ADDRESS address = AddressOf(option);
        const bool unset = address == EFI_IPv4_ADDRESS{};
        switch (option.Type) {
        case NCP_IP_ADDRESS:
            LogAddress("NCP_IP_ADDRESS", address);
            ipcp.PeerAddress = unset ? ipcp.PeerAddress : address;
            break;
        case NCP_PRIMARY_DNS_ADDRESS:
            LogAddress("NCP_PRIMARY_DNS_ADDRESS", address);
            if (unset)
                reject.Bytes(option.Whole);
            else
                ipcp.PrimaryDns = address;
            break;
        case NCP_SECONDARY_DNS_ADDRESS:
            LogAddress("NCP_SECONDARY_DNS_ADDRESS", address);
            if (unset)
                reject.Bytes(option.Whole);
            else
                ipcp.SecondaryDns = address;
            break;
        default:
            reject.Bytes(option.Whole);
            break;
        }
    }
    if (reject.Position() != 0) {
        LCP_Send_Reject(session, request, reject.Written());
        return EFI_UNSUPPORTED;
    }
    LCP_Send_Ack(session, request);
    return EFI_SUCCESS;
}

// Takes the values that the peer proposes in its Configure-Nak. EFI_UNSUPPORTED when it named other options, which
// are refused.
EFI_STATUS NCP_Configure_Nak_Check(PPP_SESSION& session, const PPP_PACKET& nak) {
    IPCP_SERVICE& ipcp = session.Ipcp;
    std::array<uint8_t, MAX_OPTIONS_SIZE> buffer{};
    ByteWriter reject(buffer);
    ByteReader reader(nak.Data);
    PPP_OPTION option{};
    while (NextPppOption(reader, option)) {
        switch (option.Type) {
        case NCP_IP_ADDRESS:
            ipcp.LocalAddress = AddressOf(option);
            break;
        case NCP_PRIMARY_DNS_ADDRESS:
            ipcp.PrimaryDns = AddressOf(option);
            break;
        case NCP_SECONDARY_DNS_ADDRESS:
            ipcp.SecondaryDns = AddressOf(option);
            break;
        default:
            reject.Bytes(option.Whole);
            break;
        }
    }
    if (reject.Position() == 0)
        return EFI_SUCCESS;
    LCP_Send_Reject(session, nak, reject.Written());
    return EFI_UNSUPPORTED;
}

// Drops the name servers that the peer refused from later requests. EFI_UNSUPPORTED when it refused the address.
EFI_STATUS NCP_IP_Configure_Reject_Check(PPP_SESSION& session, const PPP_PACKET& reject) {
    DebugPrint("NCP_IP_Configure_Reject_Check\n");
    IPCP_SERVICE& ipcp = session.Ipcp;
    EFI_STATUS status = EFI_SUCCESS;
    ByteReader reader(reject.Data);
    PPP_OPTION option{};
    while (NextPppOption(reader, option)) {
        switch (option.Type) {
        case NCP_IP_ADDRESS:
            status = EFI_UNSUPPORTED;
            break;
        case NCP_PRIMARY_DNS_ADDRESS:
            ipcp.WantPrimaryDns = false;
            break;
        case NCP_SECONDARY_DNS_ADDRESS:
            ipcp.WantSecondaryDns = false;
            break;
        default:
            DebugPrint("Peer refused IPCP option %d, which was not asked for\n", option.Type);
            break;
        }
    }
    DebugPrint("[NCP_IP_Configure_Reject_Check] Status = %x\n", status);
    return status;
}

// A refused name server is only left out: the request goes again without it.
void TakeReject(PPP_SESSION& session, const PPP_PACKET& packet, PppState afterRequest) {
    if (NCP_IP_Configure_Reject_Check(session, packet) != EFI_SUCCESS)
        return StopBoth(session);
    if (NCP_IP_Send_Config_Req(session) == EFI_SUCCESS)
        SetState(session.Ipcp, afterRequest);
}

// What Req-Sent, Ack-Rcvd and Ack-Sent do alike.
void Answer(PPP_SESSION& session, const PPP_PACKET& packet) {
    if (packet.Code != PPP_TERMINATE_REQUEST)
        return static_cast<void>(LCP_Send_Code_Reject(session, packet));
    LCP_Send_Terminate_Ack(session, packet);
    SetState(session.Ipcp, PPP_REQ_SENT);
}

void NCP_IP_Stopping_State(PPP_SESSION& session, const PPP_PACKET& packet) {
    switch (packet.Code) {
    case PPP_CONFIGURE_REQUEST:
    case PPP_CONFIGURE_ACK:
    case PPP_CONFIGURE_NAK:
    case PPP_ECHO_REPLY:
        break;
    case PPP_CONFIGURE_REJECT:
        if (NCP_IP_Configure_Reject_Check(session, packet) == EFI_SUCCESS)
            StopBoth(session);
        break;
    case PPP_TERMINATE_REQUEST:
        LCP_Send_Terminate_Ack(session, packet);
        SetState(session.Ipcp, PPP_STARTING);
        session.Lcp.LCPCurrentState = PPP_STARTING;
        break;
    case PPP_TERMINATE_ACK:
        StopBoth(session);
        break;
    default:
        LCP_Send_Code_Reject(session, packet);
        break;
    }
}

void NCP_IP_Req_Sent_State(PPP_SESSION& session, const PPP_PACKET& packet) {
    DebugPrint("NCP_IP_Req_Sent_State\n");
    IPCP_SERVICE& ipcp = session.Ipcp;
    switch (packet.Code) {
    case PPP_CONFIGURE_REQUEST:
        if (NCP_Configure_Req_Check(session, packet) == EFI_SUCCESS)
            SetState(ipcp, PPP_ACK_SENT);
        break;
    case PPP_CONFIGURE_ACK:
        SetState(ipcp, PPP_ACK_RCVD);
        break;
    case PPP_CONFIGURE_NAK:
        if (NCP_Configure_Nak_Check(session, packet) == EFI_SUCCESS)
            NCP_IP_Send_Config_Req(session);
        break;
    case PPP_CONFIGURE_REJECT:
        TakeReject(session, packet, PPP_REQ_SENT);
        break;
    case PPP_TERMINATE_ACK:
        break;
    default:
        Answer(session, packet);
        break;
    }
}

void NCP_IP_Ack_Rcvd_State(PPP_SESSION& session, const PPP_PACKET& packet) {
    IPCP_SERVICE& ipcp = session.Ipcp;
    switch (packet.Code) {
    case PPP_CONFIGURE_REQUEST:
        if (NCP_Configure_Req_Check(session, packet) == EFI_SUCCESS)
            SetState(ipcp, PPP_OPENED);
        break;
    case PPP_CONFIGURE_ACK:
        if (NCP_IP_Send_Config_Req(session) == EFI_SUCCESS)
            SetState(ipcp, PPP_REQ_SENT);
        break;
    case PPP_CONFIGURE_NAK:
        if (NCP_Configure_Nak_Check(session, packet) == EFI_SUCCESS && NCP_IP_Send_Config_Req(session) == EFI_SUCCESS)
            SetState(ipcp, PPP_REQ_SENT);
        break;
    case PPP_CONFIGURE_REJECT:
        TakeReject(session, packet, PPP_REQ_SENT);
        break;
    case PPP_TERMINATE_ACK:
        SetState(ipcp, PPP_REQ_SENT);
        break;
    default:
        Answer(session, packet);
        break;
    }
}

void NCP_IP_Ack_Sent_State(PPP_SESSION& session, const PPP_PACKET& packet) {
    DebugPrint("NCP_IP_Ack_Sent_State\n");
    IPCP_SERVICE& ipcp = session.Ipcp;
    switch (packet.Code) {
    case PPP_CONFIGURE_REQUEST:
        if (NCP_Configure_Req_Check(session, packet) != EFI_SUCCESS)
            SetState(ipcp, PPP_REQ_SENT);
        break;
    case PPP_CONFIGURE_ACK:
        DebugPrint("IPCP Current State = OPENED\n");
        SetState(ipcp, PPP_OPENED);
        break;
    case PPP_CONFIGURE_NAK:
        if (NCP_Configure_Nak_Check(session, packet) == EFI_SUCCESS)
            NCP_IP_Send_Config_Req(session);
        break;
    case PPP_CONFIGURE_REJECT:
        TakeReject(session, packet, PPP_ACK_SENT);
        break;
    case PPP_TERMINATE_ACK:
        break;
    default:
        Answer(session, packet);
        break;
    }
}

void NCP_IP_Open_State(PPP_SESSION& session, const PPP_PACKET& packet) {
    IPCP_SERVICE& ipcp = session.Ipcp;
    switch (packet.Code) {
    case PPP_CONFIGURE_REQUEST:
        if (NCP_IP_Send_Config_Req(session) != EFI_SUCCESS)
            break;
        SetState(ipcp, NCP_Configure_Req_Check(session, packet) == EFI_SUCCESS ? PPP_ACK_SENT : PPP_REQ_SENT);
        break;
    case PPP_CONFIGURE_ACK:
    case PPP_TERMINATE_ACK:
        if (NCP_IP_Send_Config_Req(session) == EFI_SUCCESS)
            SetState(ipcp, PPP_REQ_SENT);
        break;
    case PPP_CONFIGURE_NAK:
        NCP_Configure_Nak_Check(session, packet);
        if (NCP_IP_Send_Config_Req(session) == EFI_SUCCESS)
            SetState(ipcp, PPP_REQ_SENT);
        break;
    case PPP_CONFIGURE_REJECT:
        if (NCP_IP_Configure_Reject_Check(session, packet) != EFI_SUCCESS &&
            LCP_Send_Terminate_Req(session, PPP_IPCP_PROTOCOL) == EFI_SUCCESS)
            SetState(ipcp, PPP_STOPPING);
        break;
    case PPP_TERMINATE_REQUEST:
        SetState(ipcp, PPP_STOPPING);
        LCP_Send_Terminate_Ack(session, packet);
        break;
    default:
        LCP_Send_Code_Reject(session, packet);
        break;
    }
}

bool WellFormed(const PPP_PACKET& packet) {
    switch (packet.Code) {
    case PPP_CONFIGURE_REQUEST:
    case PPP_CONFIGURE_NAK:
    case PPP_CONFIGURE_REJECT:
        return PppOptionsValid(packet.Data, IpcpOptionSize);
    default:
        return true;
    }
}

} // namespace

void PPP_NCP_IP_Interpret(PPP_SESSION& session, const PPP_PACKET& packet) {
    DebugPrint("PPP NCP IP Interpret\n");
    if (!WellFormed(packet))
        return DebugPrint("Malformed IPCP packet, code %d\n", packet.Code);
    switch (session.Ipcp.IPCPCurrentState) {
    case PPP_STOPPING:
        return NCP_IP_Stopping_State(session, packet);
    case PPP_REQ_SENT:
        return NCP_IP_Req_Sent_State(session, packet);
    case PPP_ACK_RCVD:
        return NCP_IP_Ack_Rcvd_State(session, packet);
    case PPP_ACK_SENT:
        return NCP_IP_Ack_Sent_State(session, packet);
    case PPP_OPENED:
        return NCP_IP_Open_State(session, packet);
    default:
        return;
    }
}

EFI_STATUS NCP_IP_Send_Config_Req(PPP_SESSION& session) {
    DebugPrint("NCP_IP_Send_Config_Req\n");
    const IPCP_SERVICE& ipcp = session.Ipcp;
    std::array<uint8_t, 3 * ADDRESS_OPTION_SIZE> buffer{};
    ByteWriter options(buffer);
    const auto add = [&](IpcpOption type, const EFI_IPv4_ADDRESS& address) {
        options.U8(type);
        options.U8(ADDRESS_OPTION_SIZE);
        options.Write(address);
    };
    add(NCP_IP_ADDRESS, ipcp.LocalAddress);
    if (ipcp.WantPrimaryDns)
        add(NCP_PRIMARY_DNS_ADDRESS, ipcp.PrimaryDns);
    if (ipcp.WantSecondaryDns)
        add(NCP_SECONDARY_DNS_ADDRESS, ipcp.SecondaryDns);
    return PPP_Send_Packet(session, PPP_IPCP_PROTOCOL, PPP_CONFIGURE_REQUEST, NextPacketIdentifier(), options.Written(),
                           ipcp.RequestLength);
}
