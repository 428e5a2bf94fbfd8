// PPPoE frames through the service's MNP child: sending one, and taking each received one to discovery or to PPP.
#pragma once

#include "netupdate/ppp/pppoe_service.h"

// MNP's filter for frames of every type.
inline constexpr uint16_t MNP_ANY_ETHER_TYPE = 0;

// Sets the MNP child to pass on frames of that ether type.
EFI_STATUS PPPOE_Config_Mnp(PPPOE_SERVICE_CONTEXT& service, uint16_t etherType);

// Sends a whole frame and frees it when it is gone, or at once when it cannot go.
EFI_STATUS PPPOE_Send_Frame(PPPOE_SERVICE_CONTEXT& service, PoolBytes frame);

// Arms the service's receive; EFI_ALREADY_STARTED when it is armed.
EFI_STATUS PPPOE_Start_Receive(PPPOE_SERVICE_CONTEXT& service);
// Takes back an armed receive.
void PPPOE_Stop_Receive(PPPOE_SERVICE_CONTEXT& service);

void PPPOE_Receive_Session(PPPOE_SERVICE_CONTEXT& service, ByteSpan frame);
