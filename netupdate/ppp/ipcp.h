// The IP Control Protocol, used only to learn the local address and the name servers. The datagrams themselves are
// carried by the platform's network stack.
#pragma once

#include "netupdate/ppp/ppp_packet.h"
#include "platform/uefi/network.h"

struct PPP_SESSION;

inline constexpr uint16_t IPCP_ADDRESS_REQUEST_LENGTH = 10;
inline constexpr uint16_t IPCP_NAME_SERVER_OPTION_SIZE = 6;

struct IPCP_SERVICE {
    volatile uint8_t IPCPCurrentState;
    // Cleared when the peer refuses to name that server.
    bool WantPrimaryDns;
    bool WantSecondaryDns;
    // The frame of every request has room for this many bytes, whatever the request holds.
    uint16_t RequestLength;
    EFI_IPv4_ADDRESS LocalAddress;
    EFI_IPv4_ADDRESS PeerAddress;
    EFI_IPv4_ADDRESS PrimaryDns;
    EFI_IPv4_ADDRESS SecondaryDns;
};

void PPP_NCP_IP_Interpret(PPP_SESSION& session, const PPP_PACKET& packet);
EFI_STATUS NCP_IP_Send_Config_Req(PPP_SESSION& session);
