// Gives a wired interface its address, through the firmware's DHCP client.
#pragma once

#include "netupdate/net/ip_settings.h"

struct NET_CABLE_PROTOCOL {
    static constexpr EFI_GUID GUID = "AD5308BB-8507-4A42-A917-45370EDBCFFB"_guid;
    using Self = NET_CABLE_PROTOCOL;

    EFI_HANDLE ImageHandle;
    // The network cards; the caller frees the buffer.
    EFI_STATUS(EFIAPI* DeviceHandle)(Self*, size_t* count, EFI_HANDLE** handles);
    // EFI_TIMEOUT when no server has given an address in time. The interface stays on DHCP either way.
    EFI_STATUS(EFIAPI* Start)(Self*, EFI_HANDLE card, NET_IP_SETTINGS* settings);
    EFI_STATUS(EFIAPI* Stop)(Self*);
};

extern NET_CABLE_PROTOCOL gCableProtocol;
