// The LZMA format of firmware sections: five bytes of properties, the decoded size in eight, and the data.
#pragma once

#include "platform/bytes.h"
#include "platform/pool.h"

// EFI_INVALID_PARAMETER for damaged data, EFI_BAD_BUFFER_SIZE when it would decode to more than `sizeLimit`.
EFI_STATUS DecodeLzmaSection(ByteSpan payload, size_t sizeLimit, PoolBytes& decoded);
