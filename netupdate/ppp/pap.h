// The Password Authentication Protocol: the client sends its name and password once and waits for the verdict.
#pragma once

#include "netupdate/ppp/ppp_packet.h"
#include "netupdate/ppp/pppoe_protocol.h"

struct PPP_SESSION;

enum PapState : uint8_t { PAP_STATE_INITIAL, PAP_STATE_REQUEST_SENT, PAP_STATE_FAILED = 3 };

// The two length bytes that go with the name and the password.
inline constexpr size_t PAP_FIELD_LENGTHS_SIZE = 2;

struct PAP_SERVICE {
    volatile uint8_t State;
    uint8_t NameLength;
    uint8_t PasswordLength;
    uint16_t RequestLength;
    char Name[PPPOE_MAX_LOGIN_LENGTH];
    char Password[PPPOE_MAX_LOGIN_LENGTH];
};

EFI_STATUS PAP_Send_Authentication(PPP_SESSION& session);
void PPP_PAP_Interpret(PPP_SESSION& session, const PPP_PACKET& packet);
