// The network settings dialog of the Internet update: five sub-pages over the updater's page, one shown at a time.
#pragma once

#include <string_view>

#include "frontend/nodes/layout.h"
#include "netupdate/internet/update_connection.h"

namespace network_dialog {

// List ids of the sub-pages and of the nodes that receive the focus.
inline constexpr uint32_t CONNECTION_TYPE_PAGE = 702517;
inline constexpr uint32_t DHCP_BUTTON = 702522;
inline constexpr uint32_t PPPOE_PAGE = 702527;
inline constexpr uint32_t ACCOUNT_FIELD = 702532;
inline constexpr uint32_t PASSWORD_FIELD = 702534;
inline constexpr uint32_t FIXED_ADDRESS_PAGE = 702537;
inline constexpr uint32_t FIRST_OCTET_FIELD = 702542;
inline constexpr uint32_t DOWNLOAD_PAGE = 702577;
inline constexpr uint32_t DOWNLOADING_LINE = 702583;
inline constexpr uint32_t DOWNLOAD_BUTTON = 702584;
inline constexpr uint32_t STATUS_PAGE = 702586;
inline constexpr uint32_t STATUS_BUTTON = 702589;

} // namespace network_dialog

// With the terminator; the fields take one character less.
inline constexpr size_t PPPOE_TEXT_SIZE = 256;

// What the user entered in the dialog.
struct NetworkSettingsInput {
    std::array<char16_t, PPPOE_TEXT_SIZE> account;
    std::array<char16_t, PPPOE_TEXT_SIZE> password;
    FixedIpOctets octets;
};

extern UI_NODE* gInternetUpdateTree;
extern NetworkSettingsInput gNetworkSettingsInput;

// Builds the dialog anew, shows it with the connection type page in front, and forgets the selected type.
void OpenNetworkDialog();

// Marks the chosen connection type, and greys Next while there is none.
void ShowConnectionChoice(ConnectionType chosen);

// Brings that sub-page to the front and the focus to that node of it; the sub-page shown before is hidden.
void ShowUpdateSubPage(uint32_t listId, uint32_t focusListId);
void HideUpdateSubPage(uint32_t listId);
void SetUpdateLineVisible(uint32_t listId, bool visible);

// Each field of the sub-page hands over the text that it shows, as Enter in it would, though it was left without.
void CommitSubPageFields(uint32_t listId);

// The texts of the status page, and the file that the download page offers.
void SetUpdateStatus(EFI_STRING_ID title, EFI_STRING_ID text);
void SetOfferedFileName(std::u16string_view name);

// Closes the dialog: the updater's page is shown again.
void CloseNetworkDialog();

// The password leaves no copy behind.
void ForgetNetworkSettingsInput();
