// The connection to the update server: an address for a network card, the server's address, and HTTP.
#pragma once

#include <array>
#include <string_view>

#include "platform/uefi/types.h"

enum class ConnectionType { None, Dhcp, Pppoe, FixedAddress };

// The address, the subnet mask, the gateway and the name server.
using FixedIpOctets = std::array<uint16_t, 16>;

struct ConnectionRequest {
    ConnectionType type;
    const char* serverName;
    std::u16string_view account;
    std::u16string_view password;
    FixedIpOctets octets;
};

// What ConnectUpdateNetwork gives for a PPPoE account or password that is too long.
inline constexpr EFI_STATUS LOGIN_TOO_LONG = EFI_BAD_BUFFER_SIZE;

// Tries the second card too when there are exactly two. Anything but EFI_SUCCESS leaves the network down.
EFI_STATUS ConnectUpdateNetwork(const ConnectionRequest& request);

// A connection stays up until it is taken down.
bool IsUpdateNetworkConnected();
void TakeUpdateNetworkDown();
