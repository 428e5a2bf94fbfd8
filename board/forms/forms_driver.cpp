#include "board/forms/forms_driver.h"

#include "board/forms/board_forms.h"
#include "board/forms/board_forms_data.h"
#include "board/forms/deletable_options.h"
#include "board/forms/information_texts.h"
#include "board/forms/live_forms.h"
#include "board/forms/settings.h"
#include "platform/protocol.h"
#include "platform/protocols/setup_services.h"
#include "platform/text.h"
#include "platform/uefi/device_path.h"
#include "platform/uefi/driver_model.h"
#include "platform/uefi/hii.h"
#include "platform/variables.h"

namespace board {
namespace {

struct [[gnu::packed]] FormsDevicePath {
    VENDOR_DEVICE_PATH vendor{{}, BoardFormset::GUID};
    EFI_DEVICE_PATH_PROTOCOL end = END_DEVICE_PATH_NODE;
};

FormsDevicePath gDevicePath;
EFI_EVENT gSetupEnterEvent = nullptr;

void ShowAssetTag() {
    const auto asset = CurrentSetting<AssetVariable>();
    char16_t tag[std::size(asset.Tag)];
    CopyBytes(AsMutableBytes(tag), AsBytes(asset));
    SetFormText(BoardFormset::STRING_ASSET_TAG, BoundedText(tag));
}

void EditAssetTag(SETUP_SERVICES_PROTOCOL& setup) {
    char16_t tag[sizeof(AssetVariable) / sizeof(char16_t)];
    CopyBytes(AsMutableBytes(tag), AsBytes(CurrentSetting<AssetVariable>()));
    tag[std::size(tag) - 1] = u'\0';
    setup.ShowGuiEditBox(gFormsHandle, BoardFormset::STRING_ASSET_TAG_TITLE, BoardFormset::STRING_ASSET_TAG_PROMPT, tag,
                         std::size(tag) - 1);
    CopyBytes(WorkingValue<AssetVariable>(), AsBytes(tag));
    ShowAssetTag();
}

void OnQuestionChanged(EFI_QUESTION_ID question, const EFI_IFR_TYPE_VALUE& value) {
    auto* setup = LocateProtocol<SETUP_SERVICES_PROTOCOL>();
    if (setup == nullptr)
        return;
    if (question == BoardFormset::QUESTION_OPEN_PROFILES)
        setup->LaunchProfilePage(SerializeProfile);
    else if (question == BoardFormset::QUESTION_EDIT_ASSET_TAG)
        EditAssetTag(*setup);
    else if (question == BoardFormset::QUESTION_DELETE_BOOT_OPTION_CHOICE)
        ForgetDeletableBootOption(value.u16);
    else if (question == BoardFormset::QUESTION_DELETE_DRIVER_OPTION_CHOICE)
        ForgetDeletableDriverOption(value.u16);
}

EFI_STATUS EFIAPI Callback(EFI_HII_CONFIG_ACCESS_PROTOCOL*, EFI_BROWSER_ACTION action, EFI_QUESTION_ID question,
                           uint8_t, EFI_IFR_TYPE_VALUE* value, EFI_BROWSER_ACTION_REQUEST*) {
    switch (action) {
    case EFI_BROWSER_ACTION_CHANGING:
        ShowSensorReading(question);
        return EFI_SUCCESS;
    case EFI_BROWSER_ACTION_CHANGED:
        if (value == nullptr)
            return EFI_INVALID_PARAMETER;
        OnQuestionChanged(question, *value);
        return EFI_SUCCESS;
    case EFI_BROWSER_ACTION_RETRIEVE:
        // Sent when setup starts and after a discard. Only texts change here; the values stay the engine's.
        ShowSensorReading(question);
        if (question == BoardFormset::QUESTION_EDIT_ASSET_TAG)
            ShowAssetTag();
        return EFI_UNSUPPORTED;
    default:
        return EFI_UNSUPPORTED;
    }
}

// All of the board's varstores are UEFI variables, so no configuration string is meant for this driver.
EFI_STATUS EFIAPI ExtractConfig(EFI_HII_CONFIG_ACCESS_PROTOCOL*, const char16_t* request, const char16_t** progress,
                                char16_t** results) {
    if (progress == nullptr || results == nullptr)
        return EFI_INVALID_PARAMETER;
    *progress = request;
    return EFI_NOT_FOUND;
}

EFI_STATUS EFIAPI RouteConfig(EFI_HII_CONFIG_ACCESS_PROTOCOL*, const char16_t* configuration,
                              const char16_t** progress) {
    if (configuration == nullptr || progress == nullptr)
        return EFI_INVALID_PARAMETER;
    *progress = configuration;
    return EFI_NOT_FOUND;
}

EFI_HII_CONFIG_ACCESS_PROTOCOL gConfigAccess{ExtractConfig, RouteConfig, Callback};

// By now every device is connected and every provider has started.
void EFIAPI OnSetupEnter(EFI_EVENT, void*) {
    ShowSystemInformation();
    ListDeletableOptions();
    const auto healthDrivers = static_cast<uint16_t>(LocateHandles<EFI_DRIVER_HEALTH_PROTOCOL>().size());
    StoreSetting(HealthDriversVariable{healthDrivers});
}

} // namespace

EFI_STATUS InstallSetupForms() {
    CreateMissingSettings();
    auto* database = LocateProtocol<EFI_HII_DATABASE_PROTOCOL>();
    if (database == nullptr)
        return EFI_NOT_FOUND;

    EFI_HANDLE handle = nullptr;
    EFI_STATUS status = InstallProtocol(&handle, &gDevicePath, EFI_DEVICE_PATH_PROTOCOL::GUID);
    if (!EFI_ERROR(status))
        status = InstallProtocol(&handle, &gConfigAccess);
    if (!EFI_ERROR(status)) {
        const auto* packages = reinterpret_cast<const EFI_HII_PACKAGE_LIST_HEADER*>(BOARD_PACKAGE_LIST);
        status = database->NewPackageList(database, packages, handle, &gFormsHandle);
    }
    if (!EFI_ERROR(status))
        status = NotifyOnProtocolInstall(SETUP_ENTER_GUID, OnSetupEnter, nullptr, &gSetupEnterEvent);
    return status;
}

} // namespace board
