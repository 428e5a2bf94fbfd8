// The PPPoE service as the Internet update sees it.
#pragma once

#include "platform/pool.h"
#include "platform/uefi/network.h"

inline constexpr size_t PPPOE_MAX_LOGIN_LENGTH = 40;

// The caller owns it, fills in the two login texts and keeps it until the service is stopped. The rest is the
// service's.
struct PPPOE_CONFIGURATION {
    PoolBytes ServiceName;
    PoolBytes ACName;
    PoolBytes ACCookie;
    uint32_t DiscoveryRetries;
    uint16_t LcpRequestLength;
    uint16_t Mru;
    bool UseMru;
    uint8_t LoginNameLength;
    uint8_t LoginPasswordLength;
    char Login_Name[PPPOE_MAX_LOGIN_LENGTH + 1];
    char Login_Password[PPPOE_MAX_LOGIN_LENGTH + 1];
    EFI_IPv4_ADDRESS LocalAddress;
    EFI_IPv4_ADDRESS PrimaryDns;
    EFI_IPv4_ADDRESS SecondaryDns;
};

struct PPPOE_SERVICE_CONTEXT;

struct NET_PPPOE_PROTOCOL {
    static constexpr EFI_GUID GUID = "22F737C9-F55B-4DAF-AC4E-D75EB60FE65A"_guid;
    using Self = NET_PPPOE_PROTOCOL;

    EFI_HANDLE ImageHandle;
    EFI_HANDLE ControllerHandle;
    // The network cards; the caller frees the buffer.
    EFI_STATUS(EFIAPI* DeviceHandle)(Self*, size_t* count, EFI_HANDLE** handles);
    // May hand out a service even when it fails. Every service handed out is given to PPPOE_Stop once.
    EFI_STATUS(EFIAPI* PPPOEInit)(Self*, EFI_HANDLE controller, PPPOE_SERVICE_CONTEXT** service, PPPOE_CONFIGURATION*);
    EFI_STATUS(EFIAPI* Discovery)(Self*, PPPOE_SERVICE_CONTEXT*);
    EFI_STATUS(EFIAPI* Session)
    (Self*, PPPOE_SERVICE_CONTEXT*, EFI_IPv4_ADDRESS* localAddress, EFI_IPv4_ADDRESS* nameServer);
    EFI_STATUS(EFIAPI* PPPOE_Stop)(Self*, PPPOE_SERVICE_CONTEXT*);
};

extern NET_PPPOE_PROTOCOL gPppoeProtocol;
