#include "netupdate/internet/client_protocols.h"

// The clients work even when the firmware had no room to install them.
NetworkClients gNetworkClients{&gCableProtocol, &gPppoeProtocol, &gDnsProtocol, &gHttpProtocol, &gDownloadProtocol};

namespace {

EFI_HANDLE gClientsHandle;

template <typename Protocol>
EFI_STATUS OpenClient(Protocol*& client) {
    void* opened = nullptr;
    const EFI_STATUS status = gBS->OpenProtocol(gClientsHandle, &Protocol::GUID, &opened, gImageHandle, gClientsHandle,
                                                EFI_OPEN_PROTOCOL_BY_DRIVER);
    if (!EFI_ERROR(status))
        client = static_cast<Protocol*>(opened);
    return status;
}

} // namespace

EFI_STATUS InstallNetworkProtocols() {
    gBS->InstallMultipleProtocolInterfaces(&gClientsHandle, &NET_DNS_PROTOCOL::GUID, &gDnsProtocol,
                                           &NET_HTTP_PROTOCOL::GUID, &gHttpProtocol, &NET_PPPOE_PROTOCOL::GUID,
                                           &gPppoeProtocol, &NET_CABLE_PROTOCOL::GUID, &gCableProtocol,
                                           &NET_DOWNLOAD_PROTOCOL::GUID, &gDownloadProtocol, nullptr);
    gCableProtocol.ImageHandle = gPppoeProtocol.ImageHandle = gImageHandle;
    gDnsProtocol.ImageHandle = gHttpProtocol.ImageHandle = gImageHandle;
    gPppoeProtocol.ControllerHandle = gDnsProtocol.ControllerHandle = gHttpProtocol.ControllerHandle = gClientsHandle;

    OpenClient(gNetworkClients.cable);
    OpenClient(gNetworkClients.pppoe);
    OpenClient(gNetworkClients.dns);
    OpenClient(gNetworkClients.http);
    return OpenClient(gNetworkClients.download);
}

void CloseDnsProtocol() {
    gBS->CloseProtocol(gClientsHandle, &NET_DNS_PROTOCOL::GUID, gImageHandle, gClientsHandle);
}
