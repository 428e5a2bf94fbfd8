// The Challenge Handshake Authentication Protocol with MD5: the client answers each challenge of the peer with the
// digest of the challenge's identifier, the password and the challenge's value.
#pragma once

#include "netupdate/ppp/ppp_packet.h"
#include "netupdate/ppp/pppoe_protocol.h"

struct PPP_SESSION;

enum ChapState : uint16_t { CHAP_STATE_INITIAL, CHAP_STATE_FAILED = 4 };

struct CHAP_SERVICE {
    volatile uint16_t State;
    uint16_t NameLength;
    uint16_t PasswordLength;
    char Name[PPPOE_MAX_LOGIN_LENGTH];
    char Password[PPPOE_MAX_LOGIN_LENGTH];
};

void PPP_CHAP_Interpret(PPP_SESSION& session, const PPP_PACKET& packet);
EFI_STATUS CHAP_Send_Response(PPP_SESSION& session, const PPP_PACKET& challenge);
