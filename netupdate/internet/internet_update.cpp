#include "netupdate/internet/internet_update.h"

#include "core/post/update_request.h"
#include "frontend/dialogs/message_box.h"
#include "frontend/nodes/screens.h"
#include "frontend/texts.h"
#include "netupdate/flash/flash_updater.h"
#include "netupdate/internet/client_protocols.h"
#include "netupdate/internet/network_dialog.h"
#include "netupdate/internet/update_server.h"
#include "netupdate/net/events.h"
#include "platform/protocol.h"
#include "platform/protocols/post_screen_services.h"
#include "platform/protocols/setup_variable.h"
#include "platform/text.h"
#include "platform/variables.h"
#include "resources/strings/internet_update.h"

namespace {

using namespace network_dialog;

// The board's switches of its network stack. Only the first byte is the updater's concern.
struct NETWORK_STACK_VARIABLE {
    static constexpr EFI_GUID GUID = "D1405D16-7AFC-4695-BB12-41459D3695A2"_guid;
    static constexpr char16_t NAME[] = u"NetworkStackVar";

    uint8_t Enabled;
    uint8_t BoardSettings[7];
};
static_assert(sizeof(NETWORK_STACK_VARIABLE) == 8);

constexpr uint8_t NETWORK_STACK_ENABLED = 1;
constexpr uint8_t NETWORK_ROM_UEFI_FIRST = 6;

constexpr uint64_t PROGRESS_PERIOD = 1'000'000; // 100 ms in units of 100 ns
constexpr size_t FULL_PERCENT = 100;

// The connection type button that was activated last; it acts when it is activated again.
ConnectionType gConnectionChoice = ConnectionType::None;
// The type whose settings page is shown.
ConnectionType gConnectionType = ConnectionType::None;
UpdateOffer gUpdateOffer;

void SetConnectionChoice(ConnectionType type) {
    gConnectionChoice = type;
    ShowConnectionChoice(type);
}

// True when the reset would turn the stack on. Without the request the updater does not open by itself afterwards,
// which the user is told.
bool WriteNetworkSettings(NETWORK_STACK_VARIABLE stack, uint32_t stackAttributes, SETUP_VARIABLE setup,
                          uint32_t setupAttributes) {
    stack.Enabled = NETWORK_STACK_ENABLED;
    setup.NetworkRomPolicy = NETWORK_ROM_UEFI_FIRST;
    EFI_STATUS status =
        WriteVariable(NETWORK_STACK_VARIABLE::NAME, NETWORK_STACK_VARIABLE::GUID, stackAttributes, AsBytes(stack));
    if (!EFI_ERROR(status))
        status = WriteVariable(SETUP_VARIABLE_NAME, SETUP_VARIABLE_GUID, setupAttributes, AsBytes(setup));
    if (EFI_ERROR(LogFailure(status, "Internet update: the network settings were not stored: %r\n")))
        return false;
    if (EFI_ERROR(LogFailure(StoreUpdateRequest(), "Internet update: the update request was not stored: %r\n")))
        ShowMessageBoxIds(STRING_NET_ENABLE_NETWORK_TITLE, STRING_NET_REQUEST_NOT_STORED, POST_MSGBOX_OK);
    return true;
}

// Shows the box of the download's progress for as long as it lives, and brings it up to date ten times a second.
class DownloadProgress {
public:
    DownloadProgress() {
        m_services = LocateProtocol<POST_SCREEN_SERVICES_PROTOCOL>();
        if (m_services == nullptr)
            return;
        Show(POST_PROGRESS_CREATE);
        if (!EFI_ERROR(CreateNotifyEvent(EVT_TIMER, Tick, this, m_timer)))
            gBS->SetTimer(m_timer.get(), TimerPeriodic, PROGRESS_PERIOD);
    }

    ~DownloadProgress() {
        m_timer.reset();
        if (m_services != nullptr)
            Show(POST_PROGRESS_CLOSE);
    }

private:
    static void EFIAPI Tick(EFI_EVENT, void* self) {
        auto& progress = *static_cast<DownloadProgress*>(self);
        NET_DOWNLOAD_PROTOCOL* download = gNetworkClients.download;
        size_t total = 0;
        size_t received = 0;
        if (download->GetProgress != nullptr && !EFI_ERROR(download->GetProgress(download, &total, &received)) &&
            total != 0)
            progress.m_percent = std::min(received, total) * FULL_PERCENT / total;
        progress.Show(POST_PROGRESS_UPDATE);
    }

    void Show(uint8_t command) {
        m_services->ShowPostProgressBox(command, m_title.c_str(), m_text.c_str(), nullptr, m_percent, &m_box, nullptr);
    }

    POST_SCREEN_SERVICES_PROTOCOL* m_services = nullptr;
    const std::u16string m_title = EngineText(STRING_NET_DOWNLOAD_BOX_TITLE);
    const std::u16string m_text = EngineText(STRING_NET_DOWNLOAD_BOX_TEXT);
    size_t m_percent = 0;
    void* m_box = nullptr;
    EventHandle m_timer;
};

void FetchUpdateIndex() {
    gUpdateOffer = FetchUpdateOffer();
    if (gUpdateOffer.kind == UpdateOffer::Kind::NotFound)
        return DisconnectUpdateNetwork(UpdateStatus::IndexNotRead);
    ShowInternetConnectionState(true);
    if (gUpdateOffer.kind == UpdateOffer::Kind::UpToDate)
        return DisconnectUpdateNetwork(UpdateStatus::UpToDate);

    SetOfferedFileName(gUpdateOffer.fileName);
    SetConnectionChoice(ConnectionType::None);
    ShowUpdateSubPage(DOWNLOAD_PAGE, DOWNLOAD_BUTTON);
    SetUpdateLineVisible(DOWNLOADING_LINE, false);
}

void ConnectAndFetchIndex(ConnectionType type) {
    SetConnectionChoice(ConnectionType::None);
    // The lease and the lookups take seconds; the user sees the button that was pressed meanwhile.
    PaintScreenNow();
    const NetworkSettingsInput& input = gNetworkSettingsInput;
    const EFI_STATUS status = ConnectUpdateNetwork({.type = type,
                                                    .serverName = UpdateServerName(),
                                                    .account = BoundedText(input.account),
                                                    .password = BoundedText(input.password),
                                                    .octets = input.octets});
    if (status == EFI_SUCCESS)
        return FetchUpdateIndex();
    DebugPrint("Internet update: no connection: %r\n", status);
    DisconnectUpdateNetwork(UpdateStatus::ConnectionFailed);
}

// A second activation in a row of the same connection type acts on it.
void ChooseConnection(ConnectionType type) {
    if (gConnectionChoice != type)
        return SetConnectionChoice(type);
    SetConnectionChoice(ConnectionType::None);
    gConnectionType = type;
    switch (type) {
    case ConnectionType::Dhcp:
        return ConnectAndFetchIndex(type);
    case ConnectionType::Pppoe:
        return ShowUpdateSubPage(PPPOE_PAGE, ACCOUNT_FIELD);
    case ConnectionType::FixedAddress:
        return ShowUpdateSubPage(FIXED_ADDRESS_PAGE, FIRST_OCTET_FIELD);
    case ConnectionType::None:
        return;
    }
}

// The updater's Internet buttons lead here. Nothing else starts the Internet update, so it announces itself as the
// image starts.
[[maybe_unused]] const bool gEntryAnnounced =
    (SetInternetUpdateEntry({EnableNetworkStackForUpdate, StartInternetUpdate}), true);

} // namespace

bool EnableNetworkStackForUpdate() {
    uint32_t stackAttributes = 0;
    uint32_t setupAttributes = 0;
    const auto stack = ReadVariableAs<NETWORK_STACK_VARIABLE>(NETWORK_STACK_VARIABLE::NAME,
                                                              NETWORK_STACK_VARIABLE::GUID, &stackAttributes);
    const auto setup = ReadVariableAs<SETUP_VARIABLE>(SETUP_VARIABLE_NAME, SETUP_VARIABLE_GUID, &setupAttributes);
    // Without both settings there is nothing to turn on, and no reset would help.
    if (!stack || !setup) {
        DebugPrint("Internet update: the network settings cannot be read\n");
        return false;
    }
    if (stack->Enabled == NETWORK_STACK_ENABLED && setup->NetworkRomPolicy == NETWORK_ROM_UEFI_FIRST)
        return true;

    if (ShowMessageBoxIds(STRING_NET_ENABLE_NETWORK_TITLE, STRING_NET_ENABLE_NETWORK, POST_MSGBOX_YES_NO) !=
        POST_MSGBOX_FIRST_BUTTON)
        return false;
    if (WriteNetworkSettings(*stack, stackAttributes, *setup, setupAttributes))
        gRT->ResetSystem(EfiResetCold, EFI_SUCCESS, 0, nullptr);
    return false;
}

void StartInternetUpdate() {
    if (!EnableNetworkStackForUpdate())
        return;
    SetConnectionChoice(ConnectionType::None);
    ForgetNetworkSettingsInput();
    gNetworkSettingsInput = {};
    OpenNetworkDialog();
    if (IsUpdateNetworkConnected())
        FetchUpdateIndex();
}

void DisconnectUpdateNetwork(UpdateStatus reason) {
    switch (reason) {
    case UpdateStatus::ConnectionFailed:
        SetUpdateStatus(STRING_NET_CONNECTION_FAILED, STRING_NET_CONNECTION_FAILED_HINT);
        break;
    case UpdateStatus::IndexNotRead:
    case UpdateStatus::DownloadFailed:
        SetUpdateStatus(STRING_NET_FILE_NOT_FOUND, STRING_NET_SERVER_FAILED_HINT);
        break;
    case UpdateStatus::UpToDate:
        SetUpdateStatus(STRING_NET_UP_TO_DATE_TITLE, STRING_NET_UP_TO_DATE);
        break;
    }
    if (reason != UpdateStatus::UpToDate && IsUpdateNetworkConnected()) {
        TakeUpdateNetworkDown();
        ShowInternetConnectionState(false);
    }
    SetConnectionChoice(ConnectionType::None);
    ShowUpdateSubPage(STATUS_PAGE, STATUS_BUTTON);
}

void OnDhcpButton() {
    ChooseConnection(ConnectionType::Dhcp);
}

void OnPppoeButton() {
    ChooseConnection(ConnectionType::Pppoe);
}

void OnFixedIpButton() {
    ChooseConnection(ConnectionType::FixedAddress);
}

void OnConnectionTypeNext() {
    if (gConnectionChoice != ConnectionType::None)
        ChooseConnection(gConnectionChoice);
}

void OnConnectionBack() {
    ShowUpdateSubPage(CONNECTION_TYPE_PAGE, DHCP_BUTTON);
}

void OnConnectionOk() {
    // OK takes what the fields show, also a text that was typed and never confirmed with Enter.
    if (gConnectionType == ConnectionType::Pppoe)
        CommitSubPageFields(PPPOE_PAGE);
    else if (gConnectionType == ConnectionType::FixedAddress)
        CommitSubPageFields(FIXED_ADDRESS_PAGE);
    else
        return;
    ConnectAndFetchIndex(gConnectionType);
}

void OnUpdateStatusOk() {
    CloseNetworkDialog();
}

void DownloadAndFlash() {
    SetUpdateLineVisible(DOWNLOADING_LINE, true);
    RunOneModalTurn();

    ByteSpan image;
    EFI_STATUS status;
    {
        const DownloadProgress progress;
        status = DownloadUpdate(gUpdateOffer, image);
    }
    if (EFI_ERROR(LogFailure(status, "Internet update: download failed: %r\n")))
        return DisconnectUpdateNetwork(UpdateStatus::DownloadFailed);
    CloseNetworkDialog();
    OfferFirmwareImage(image, ImageOrigin::Download);
}
