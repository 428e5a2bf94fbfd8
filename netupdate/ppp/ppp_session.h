// The PPP engine inside one PPPoE session: its phases, the four protocols, the dispatcher of received packets and
// the frames of the packets that go out.
#pragma once

#include "netupdate/ppp/chap.h"
#include "netupdate/ppp/ipcp.h"
#include "netupdate/ppp/lcp.h"
#include "netupdate/ppp/pap.h"
#include "platform/pool.h"

struct PPPOE_SERVICE_CONTEXT;

enum PppPhase : uint16_t { PPP_PHASE_NONE, PPP_PHASE_LCP, PPP_PHASE_PAP, PPP_PHASE_CHAP, PPP_PHASE_IPCP };

// What the peer's LCP request asked the client to prove itself with.
enum class Authentication : uint8_t { None, Chap, Pap };

struct PPP_SESSION {
    PPP_SESSION() = default;
    PPP_SESSION(const PPP_SESSION&) = delete;
    ~PPP_SESSION();

    volatile uint16_t Phase;
    // Raised when the concentrator has granted the session.
    bool LinkUp;
    Authentication AuthenticationChoice;
    LCP_SERVICE Lcp;
    PAP_SERVICE Pap;
    CHAP_SERVICE Chap;
    IPCP_SERVICE Ipcp;
    PPPOE_SERVICE_CONTEXT* Service;
};

// The records as a new session starts them, with the account of `configuration`.
PoolPtr<PPP_SESSION> PPP_Init_Environment(PPPOE_SERVICE_CONTEXT& service, const PPPOE_CONFIGURATION& configuration);

// Takes one accepted session payload.
void PPP_Interpret(PPP_SESSION& session, ByteSpan payload);

// Sends what the current phase needs. EFI_INVALID_PARAMETER when a later phase finds LCP not open.
EFI_STATUS PPP_Check_Output(PPP_SESSION& session, unsigned event);

// The identifier of the next packet that the client starts; one sequence for every protocol.
uint8_t NextPacketIdentifier();

// A zero-filled session frame for a PPP packet of `packetLength` bytes under `protocol`; empty without memory.
PoolBytes PPP_New_Frame(PPP_SESSION& session, size_t packetLength, uint16_t protocol);

// Sends `code`, `identifier` and `data` under `protocol`, in a frame with room for at least `packetRoom` bytes of
// packet. EFI_OUT_OF_RESOURCES when there is no frame.
EFI_STATUS PPP_Send_Packet(PPP_SESSION& session, uint16_t protocol, uint8_t code, uint8_t identifier, ByteSpan data,
                           size_t packetRoom = 0);
