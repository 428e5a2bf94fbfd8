// The MD5 message digest, which CHAP needs to answer a challenge. Nothing else here relies on it.
#pragma once

#include <array>

#include "platform/bytes.h"

using Md5Digest = std::array<uint8_t, 16>;

Md5Digest MD5_Digest(ByteSpan message);
