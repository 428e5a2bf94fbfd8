// The question for a host's IPv4 address and the answer to it (RFC 1035).
#pragma once

#include <optional>
#include <string_view>

#include "platform/bytes.h"
#include "platform/uefi/network.h"

// The header, the longest name, its type and its class.
inline constexpr size_t DNS_MAX_QUERY_SIZE = 12 + 255 + 4;

// The query, written to `buffer`; empty when `hostName` is no valid name.
MutableByteSpan BuildDnsQuery(uint16_t transactionId, std::string_view hostName, MutableByteSpan buffer);

// The first address in the response to `query`. Why there is none is logged.
std::optional<EFI_IPv4_ADDRESS> ReadDnsAddress(ByteSpan query, ByteSpan response);
