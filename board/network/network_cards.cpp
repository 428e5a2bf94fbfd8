#include "board/network/network_cards.h"

#include "board/forms/board_forms.h"
#include "board/forms/live_forms.h"
#include "board/hardware/pci_devices.h"
#include "board/network/pppoe_shim.h"
#include "platform/protocol.h"
#include "platform/uefi/ip4.h"

void board::ConnectNetworkCards() {
    if (CurrentSetting<NetworkStackVariable>().Enabled == 0)
        return;
    ConnectPciDevices(PciClass::EthernetController);
    WrapCardsForPppoe();

    // The updater counts the cards by a protocol that the stock firmware no longer has.
    for (EFI_HANDLE card : LocateHandles<EFI_IP4_CONFIG2_PROTOCOL>())
        InstallProtocol<void>(&card, nullptr, EFI_IP4_CONFIG_PROTOCOL_GUID);
}
