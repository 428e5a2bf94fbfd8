// Opens the update network over PPPoE with the account of the test's concentrator, looks the update server up
// and connects to it, as the Internet update does before it downloads, and takes the network down again.

#include "netupdate/internet/update_connection.h"
#include "platform/debug.h"
#include "platform/image/start.h"

EFI_STATUS ImageMain() {
    const ConnectionRequest request{.type = ConnectionType::Pppoe,
                                    .serverName = "update.vorn.example",
                                    .account = u"vorn-user",
                                    .password = u"s3cret-Pw"};
    const EFI_STATUS status = ConnectUpdateNetwork(request);
    DebugPrint("PppoeProbe: connected = %r\n", status);
    TakeUpdateNetworkDown();
    DebugPrint("PppoeProbe: done\n");
    return EFI_SUCCESS;
}
