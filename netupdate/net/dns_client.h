// Looks a host name up with one query to one name server.
#pragma once

#include "netupdate/net/events.h"
#include "netupdate/net/ip_settings.h"
#include "netupdate/net/service_child.h"

// The server answered, but not with an address. It is nonzero without being an error status.
inline constexpr EFI_STATUS DNS_RESPONSE_UNUSABLE = 1;

// The caller sets these two before DNSInit.
extern EFI_IPv4_ADDRESS gStationAddress;
extern EFI_IPv4_ADDRESS gNameServerAddress;

// What the last successful lookup found. The HTTP client connects to it.
extern EFI_IPv4_ADDRESS gResolvedAddress;

struct UDP_TRANSPORT {
    EFI_UDP4_SESSION_DATA session;
    EFI_IPv4_ADDRESS subnetMask;

    EFI_UDP4_COMPLETION_TOKEN transmitToken;
    EFI_UDP4_COMPLETION_TOKEN receiveToken;
    EventFlag transmitted;
    EventFlag received;
    EventFlag timedOut;
    // Last, so that it goes before the tokens do.
    ServiceChild<EFI_UDP4_PROTOCOL> udp;
};

struct DNS_CONTEXT {
    const NET_IP_SETTINGS* IpSettings;
    UDP_TRANSPORT Transport;
    EFI_HANDLE ImageHandle;
    EFI_HANDLE ControllerHandle;
    EFI_UDP4_CONFIG_DATA Udp4CfgData;
    uint16_t TransactionId;
};

struct NET_DNS_PROTOCOL {
    static constexpr EFI_GUID GUID = "523E5D4F-0EEA-44E3-9513-D15B92D20F96"_guid;
    using Self = NET_DNS_PROTOCOL;

    EFI_HANDLE ImageHandle;
    EFI_HANDLE ControllerHandle;
    // The network cards; the caller frees the buffer.
    EFI_STATUS(EFIAPI* DNSDeviceHandle)(Self*, size_t* count, EFI_HANDLE** handles);
    EFI_STATUS(EFIAPI* DNSInit)(Self*, PoolPtr<DNS_CONTEXT>* context, const EFI_IPv4_ADDRESS* subnetMask);
    // Without `settings` no routes are added.
    EFI_STATUS(EFIAPI* DNSConnect)(Self*, EFI_HANDLE card, const NET_IP_SETTINGS* settings, DNS_CONTEXT*);
    // EFI_TIMEOUT when the server is silent.
    EFI_STATUS(EFIAPI* GetIPbyName)(Self*, DNS_CONTEXT*, const char* hostName);
    // The same for the server of the update index.
    EFI_STATUS(EFIAPI* GetIdxIPbyName)(Self*, DNS_CONTEXT*);
};

extern NET_DNS_PROTOCOL gDnsProtocol;
