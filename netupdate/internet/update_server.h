// What the update server has for this board.
#pragma once

#include <string>

#include "platform/bytes.h"
#include "platform/uefi/types.h"

// One of the two servers of the build settings.
const char* UpdateServerName();

struct UpdateOffer {
    enum class Kind { NotFound, UpToDate, Newer };

    Kind kind;
    std::u16string fileName;
    std::string path;
};

// Both of these need the connection. An index without a usable entry counts as not found.
UpdateOffer FetchUpdateOffer();

// The image holds until the next download, or until the network is taken down.
EFI_STATUS DownloadUpdate(const UpdateOffer& offer, ByteSpan& image);
