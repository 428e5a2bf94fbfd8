#include "core/startup/driver_entry.h"

#include "core/board_hooks/post_hooks.h"
#include "core/hooks/hooks.h"
#include "core/post/boot_flows.h"
#include "core/post/consoles.h"
#include "core/post/post_services.h"
#include "core/post/post_state.h"
#include "core/setup_data/setup_data.h"
#include "core/strings/hii_strings.h"
#include "core/text/text_screen.h"
#include "core/variables/exchanged_values.h"
#include "core/variables/value_cache.h"
#include "forms/browser/form_browser.h"
#include "forms/controls/callbacks.h"
#include "forms/controls/load_option_edits.h"
#include "forms/formsets/refresh_events.h"
#include "forms/formsets/setup_assembly.h"
#include "forms/text/text_browser.h"
#include "platform/debug.h"
#include "platform/protocol.h"
#include "platform/uefi/console.h"
#include "resources/strings/text_mode.h"

EFI_HANDLE gPostScreenHandle = nullptr;

namespace {

// Nested POST flows up to this depth end the text-mode application with their tear-down. Deeper down, the
// application's loop is still running further up the stack.
constexpr uint64_t DEEPEST_FLOW_OWNING_THE_TEXT_BROWSER = 2;

// Without its strings the engine shows empty texts, but can still boot the machine.
void RegisterEngineStrings() {
    void* packageList = nullptr;
    const EFI_STATUS status = gBS->OpenProtocol(gImageHandle, &EFI_HII_PACKAGE_LIST_PROTOCOL_GUID, &packageList,
                                                gImageHandle, nullptr, EFI_OPEN_PROTOCOL_GET_PROTOCOL);
    auto* database = LocateProtocol<EFI_HII_DATABASE_PROTOCOL>();
    if (!EFI_ERROR(status) && database != nullptr) {
        database->NewPackageList(database, static_cast<EFI_HII_PACKAGE_LIST_HEADER*>(packageList), nullptr,
                                 &gEngineHiiHandle);
    }
}

void UnregisterEngineStrings() {
    auto* database = LocateProtocol<EFI_HII_DATABASE_PROTOCOL>();
    if (gEngineHiiHandle != nullptr && database != nullptr)
        database->RemovePackageList(database, std::exchange(gEngineHiiHandle, nullptr));
}

EFI_STATUS ReadSetupData() {
    EFI_STATUS status = LoadSetupDataSection(gImageHandle);
    if (!EFI_ERROR(status))
        status = ParseSetupDataHeader();
    if (EFI_ERROR(status))
        return ShutdownSetupEngine(status);
    gScreenStrings->TitleLine = STRING_SETUP_TITLE_LINE;
    gScreenStrings->VersionLine = STRING_SETUP_VERSION_LINE;
    return EFI_SUCCESS;
}

void InstallEngineProtocols() {
    if (EFI_ERROR(InstallProtocol(&gPostScreenHandle, &gPostScreenServices)))
        return;
    UninstallExistingFormBrowser2();
    InstallProtocol(&gPostScreenHandle, &gFormBrowser2Instance);
    InstallProtocol(&gPostScreenHandle, &gBgrtInvalidate);
}

void UninstallEngineProtocols() {
    UninstallPostKeyProtocol();
    if (gPostScreenHandle == nullptr)
        return;
    UninstallProtocol(gPostScreenHandle, &gBgrtInvalidate);
    UninstallProtocol(gPostScreenHandle, &gFormBrowser2Instance);
    UninstallProtocol(std::exchange(gPostScreenHandle, nullptr), &gPostScreenServices);
}

EFI_STATUS StartEngine() {
    RegisterEngineStrings();
    if (const EFI_STATUS status = LocateHiiProtocols(); EFI_ERROR(status))
        return status;
    AllocateScreenBuffers();
    if (const EFI_STATUS status = ReadSetupData(); EFI_ERROR(status))
        return status;
    if (const EFI_STATUS status = LoadCurrentValueCache(); EFI_ERROR(status))
        return status;

    RunHook(HOOK_DRIVER_ENTRY, HandleOsIndicationsAtEntry);
    gPostState = POST_STATE_INITIAL;
    InstallEngineProtocols();
    const EFI_STATUS status = RegisterConsoleNotifications();
    if (EFI_ERROR(status))
        UninstallEngineProtocols();
    return status;
}

void FreeCurrentValues() {
    gCurrentValueCache.Reset();
    FreeStoredValueCopy();
    ForgetExchangedValues();
}

} // namespace

EFI_STATUS SetupDriverEntry(EFI_HANDLE imageHandle, EFI_SYSTEM_TABLE* systemTable) {
    BindSystemTable(imageHandle, systemTable);
    const EFI_STATUS status = StartEngine();
    if (EFI_ERROR(status)) {
        // The firmware unloads the image now.
        DebugPrint("Setup driver: cannot start: %r\n", status);
        FreeCurrentValues();
        UnloadSetupData();
        FreeScreenBuffers();
        UnregisterEngineStrings();
    }
    return status;
}

EFI_STATUS ShutdownSetupEngine(EFI_STATUS status) {
    if (gPostFlowDepth <= DEEPEST_FLOW_OWNING_THE_TEXT_BROWSER) {
        CloseTextBrowser();
    } else {
        KeepTextBrowserRunning();
    }
    CloseRefreshEvents();
    InvokeCallbackForAllQuestions(CALLBACK_ACTION_FORM_CLOSE);
    RestoreDeletedOptions();
    FreeCurrentValues();
    ResetSetupDataTables();
    FreeGlyphWidthTable();
    if (auto* console = gST->ConOut) {
        console->Reset(console, false);
        console->ClearScreen(console);
        console->EnableCursor(console, false);
    }
    return status;
}
