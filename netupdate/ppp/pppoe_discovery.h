// Finding an access concentrator and being granted a session by it, and ending the session.
#pragma once

#include "netupdate/ppp/pppoe_service.h"

void PPPOE_Send_PADI(PPPOE_SERVICE_CONTEXT& service);
void PPPOE_Send_PADR(PPPOE_SERVICE_CONTEXT& service);
void PPPOE_Send_PADT(PPPOE_SERVICE_CONTEXT& service);

void PPPOE_Receive_Discovery(PPPOE_SERVICE_CONTEXT& service, ByteSpan frame);

// Ends discovery or the session, with a PADT for a session, and forgets the concentrator.
void PPPOETerminate(PPPOE_SERVICE_CONTEXT& service);
