#pragma once

#include <array>

#include "platform/bytes.h"
#include "platform/protocols/board_security.h"

namespace board {

using Digest = std::array<uint8_t, SHA256_DIGEST_SIZE>;

Digest Sha256(ByteSpan message);

// Offers SHA-256 and no other algorithm.
EFI_STATUS InstallDigest();

} // namespace board
