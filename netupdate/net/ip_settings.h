// The addresses and routes of the interface in use.
#pragma once

#include <string_view>

#include "platform/debug.h"
#include "platform/pool.h"
#include "platform/uefi/ip4.h"

struct NET_IP_SETTINGS {
    EFI_IPv4_ADDRESS StationAddress;
    EFI_IPv4_ADDRESS SubnetMask;
    PoolArray<EFI_IP4_ROUTE_TABLE> RouteTable;
};

// Stores the address that a dotted quad spells. An invalid text stores nothing, and succeeds all the same.
EFI_STATUS EFIAPI StrToIPv4(const char16_t* text, EFI_IPv4_ADDRESS* address);

// `format` takes the four octets.
void LogAddress(std::string_view format, const EFI_IPv4_ADDRESS& address);

void LogRoute(size_t index, const EFI_IP4_ROUTE_TABLE& route);

// Gives a UDP or TCP child the routes that lead through a gateway, up to the first that it refuses.
template <typename Transport>
EFI_STATUS AddGatewayRoutes(Transport* transport, const NET_IP_SETTINGS& settings) {
    DebugPrint("RouteTableSize=%x\n", settings.RouteTable.size());
    for (size_t i = 0; i < settings.RouteTable.size(); ++i) {
        const EFI_IP4_ROUTE_TABLE& route = settings.RouteTable[i];
        LogRoute(i, route);
        if (route.GatewayAddress == EFI_IPv4_ADDRESS{})
            continue;
        const EFI_STATUS status =
            transport->Routes(transport, false, &route.SubnetAddress, &route.SubnetMask, &route.GatewayAddress);
        if (EFI_ERROR(status))
            return status;
    }
    return EFI_SUCCESS;
}
