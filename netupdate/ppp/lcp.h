// The Link Control Protocol of the client end of the link. It asks for its MRU and a magic number, and takes the
// peer's choice of authentication. Its reply senders also answer IPCP, under the protocol of the packet they answer.
#pragma once

#include "netupdate/ppp/ppp_packet.h"
#include "platform/uefi/types.h"

struct PPP_SESSION;

struct LCP_SERVICE {
    volatile uint8_t LCPCurrentState;
    uint16_t Mru;
    uint16_t RequestLength;
    // What a peer's Magic-Number is compared with, and what Echo-Replies carry.
    uint32_t MagicNumber;
    // Offered when the peer asks for an authentication protocol that the client does not speak.
    uint16_t ProposedAuthentication;
    bool UseMru;
};

void PPP_LCP_Interpret(PPP_SESSION& session, const PPP_PACKET& packet);

// Event 1 sends the Configure-Request; any other sends nothing.
inline constexpr unsigned LCP_EVENT_OPEN = 1;
EFI_STATUS LCP_Send_Event(PPP_SESSION& session, unsigned event);

EFI_STATUS LCP_Send_Config_Req(PPP_SESSION& session);
EFI_STATUS LCP_Send_Terminate_Req(PPP_SESSION& session, uint16_t protocol);
EFI_STATUS LCP_Send_Protocol_Reject(PPP_SESSION& session, ByteSpan payload);

// The replies. They answer `request` with its protocol and identifier.
EFI_STATUS LCP_Send_Ack(PPP_SESSION& session, const PPP_PACKET& request);
EFI_STATUS LCP_Send_Nak(PPP_SESSION& session, const PPP_PACKET& request, ByteSpan options);
EFI_STATUS LCP_Send_Reject(PPP_SESSION& session, const PPP_PACKET& request, ByteSpan options);
EFI_STATUS LCP_Send_Terminate_Ack(PPP_SESSION& session, const PPP_PACKET& request);
EFI_STATUS LCP_Send_Code_Reject(PPP_SESSION& session, const PPP_PACKET& rejected);
