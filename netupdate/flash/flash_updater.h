// The flash updater as the Internet update uses it: it hands over the image that it downloaded, and shows on the
// updater's page whether it is connected.
#pragma once

#include "platform/bytes.h"
#include "platform/uefi/types.h"

enum class ImageOrigin {
    Storage,  // a file of the current folder, whose canonical name the path line then shows
    Download, // the question begins with "Download successfully!"
};

// Offers the image to the user and, when they agree, writes it and resets the machine: the image's own flash driver is
// started in place of the board's, the board checks the image, the question shows its model, version and date, and
// the bar follows the write. Returns only when nothing was written, after the reason was shown, with the updater's
// page (the current page) on the screen: EFI_ABORTED when the user said no, else the status of the failed step.
EFI_STATUS OfferFirmwareImage(ByteSpan image, ImageOrigin origin);

// The label of the updater's Internet button.
void ShowInternetConnectionState(bool online);

// The Internet update is built on the updater and tells it here how it starts. Until it does, the updater's Internet
// buttons do nothing.
struct INTERNET_UPDATE_ENTRY {
    // True when the network stack is on. Otherwise it may offer to turn the stack on, which resets the machine.
    bool (*EnableNetworkStack)();
    // Opens the network settings dialog over the updater's page.
    void (*Start)();
};
void SetInternetUpdateEntry(const INTERNET_UPDATE_ENTRY& entry);
