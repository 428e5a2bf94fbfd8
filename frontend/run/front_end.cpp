// The road from the engine's call to the main loop, and back.

#include "core/front_end.h"

#include "core/dialogs/boot_popup.h"
#include "core/hooks/hooks.h"
#include "core/logo/firmware_sections.h"
#include "core/post/boot_flows.h"
#include "core/post/post_keys.h"
#include "core/post/post_services.h"
#include "core/post/post_state.h"
#include "core/post/update_request.h"
#include "core/security/passwords.h"
#include "core/util/events.h"
#include "core/variables/value_cache.h"
#include "forms/text/text_browser.h"
#include "frontend/actions/launching.h"
#include "frontend/advanced/navigation.h"
#include "frontend/binding/pending_boot_order.h"
#include "frontend/dialogs/message_box.h"
#include "frontend/dialogs/popup_list.h"
#include "frontend/dialogs/progress_box.h"
#include "frontend/nodes/screens.h"
#include "frontend/nodes/ui_node.h"
#include "frontend/run/pointer_binding.h"
#include "frontend/run/setup_entry.h"
#include "frontend/start/start_page.h"
#include "frontend/updater.h"
#include "gui/app/application.h"
#include "gui/app/back_buffer.h"
#include "gui/app/desktop.h"
#include "gui/base/screen_scale.h"
#include "gui/keyboard/soft_keyboard.h"
#include "gui/text/fonts.h"
#include "platform/debug.h"
#include "platform/hardware.h"
#include "platform/hob.h"
#include "platform/protocol.h"
#include "platform/protocols/image_resource.h"
#include "platform/protocols/picture_ids.h"
#include "platform/variables.h"

namespace {

constexpr uint32_t PROGRESS_SETUP_ENTERED = EFI_SOFTWARE_DXE_BS_DRIVER | 0x0007;

constexpr uint16_t RESET_CONTROL_PORT = 0xCF9;
constexpr uint8_t RESET_CONTROL_POWER_CYCLE = 0x08; // set by board code whose settings need one
constexpr uint8_t RESET_CONTROL_FULL_RESET = 0x0E;

bool gSetupEnterSignalled = false;

// Only the width is matched, so 1024 x 600 will do. Without such a mode the present one stays.
void SelectModeByWidth(EFI_GRAPHICS_OUTPUT_PROTOCOL& graphics) {
    for (uint32_t mode = 0; mode < graphics.Mode->MaxMode; ++mode) {
        size_t size = 0;
        EFI_GRAPHICS_OUTPUT_MODE_INFORMATION* queried = nullptr;
        if (EFI_ERROR(graphics.QueryMode(&graphics, mode, &size, &queried))) {
            return;
        }
        const PoolPtr<EFI_GRAPHICS_OUTPUT_MODE_INFORMATION> information(queried);
        if (information->HorizontalResolution == DESIGN_SCREEN_WIDTH) {
            graphics.SetMode(&graphics, mode);
            return;
        }
    }
}

ScreenSize TakeOverScreen(EFI_GRAPHICS_OUTPUT_PROTOCOL& graphics) {
    SelectModeByWidth(graphics);
    const ScreenSize screen{graphics.Mode->Info->HorizontalResolution, graphics.Mode->Info->VerticalResolution};
    gScreenScaleX = static_cast<float>(screen.width) / DESIGN_SCREEN_WIDTH;
    gScreenScaleY = static_cast<float>(screen.height) / DESIGN_SCREEN_HEIGHT;
    CBackBuffer::GetInstance().Reset(&graphics, screen.width, screen.height);
    return screen;
}

void LoadGuiResources() {
    for (const EFI_GUID& file : GUI_FONT_FILE_GUIDS) {
        PoolBytes font;
        if (!EFI_ERROR(ReadFvRawSection(file, font))) {
            AddGuiFont(file, std::move(font));
        }
    }
}

template <typename... Arguments>
EFI_STATUS EFIAPI DoNothing(Arguments...) {
    return EFI_SUCCESS;
}

// While it lives, drivers that ask for a box, a menu or a progress display get the graphical ones. Only these members
// are put back: whatever another driver has changed of the rest in the meantime stays.
class GraphicalPostServices {
public:
    GraphicalPostServices() {
        gPostScreenServices.ShowPostMenu = ShowGuiPostMenu;
        gPostScreenServices.ShowPostMessageBox = ShowMessageBoxText;
        gPostScreenServices.StartPostProgressBar = DoNothing;
        gPostScreenServices.StepPostProgressBar = DoNothing;
        gPostScreenServices.ShowPostProgressBox = ShowGuiProgressBox;
    }
    ~GraphicalPostServices() {
        gPostScreenServices.ShowPostMenu = m_textMode.ShowPostMenu;
        gPostScreenServices.ShowPostMessageBox = m_textMode.ShowPostMessageBox;
        gPostScreenServices.StartPostProgressBar = m_textMode.StartPostProgressBar;
        gPostScreenServices.StepPostProgressBar = m_textMode.StepPostProgressBar;
        gPostScreenServices.ShowPostProgressBox = m_textMode.ShowPostProgressBox;
    }

private:
    const POST_SCREEN_SERVICES_PROTOCOL m_textMode = gPostScreenServices;
};

// However the list is closed without a choice, the machine boots as it would have without F8.
EFI_STATUS EFIAPI RunBootDeviceMenu(EFI_HII_HANDLE package, EFI_STRING_ID title, EFI_STRING_ID legend,
                                    POST_MENU_ITEM* items, uint16_t count, uint16_t* selection) {
    const EFI_STATUS status = ShowGuiPostMenu(package, title, legend, items, count, selection);
    return status == EFI_UNSUPPORTED ? EFI_ABORTED : status;
}

// Returns when setup was chosen, or nothing would boot.
void ShowBootDevicePopup() {
    gEnterSetupRequested = false;
    BuildBootPopupList();
    RunBootPopupMenu(RunBootDeviceMenu);
    // The list must be gone from the screen that a boot loader inherits.
    PaintScreenNow();
    {
        const ScreenHandOver handOver;
        RunHook(HOOK_BOOT_POPUP_SELECTION, BootPopupSelection);
    }
    gEnterSetupRequested = true;
}

// Once the updater is on the screen it must get the main loop, even if a request could not be cleared.
EFI_STATUS ShowFirstScreen() {
    const uint32_t bootMode = GetBootMode();
    if (bootMode == BOOT_ON_FLASH_UPDATE || bootMode == BOOT_IN_RECOVERY_MODE) {
        FlashUpdaterMain();
        return EFI_SUCCESS;
    }
    const EFI_STATUS status = EnterSetupFirstTime();
    if (TakeUpdateRequest()) {
        // The updater does not need the forms, and may be what mends them.
        FlashUpdaterMain();
        return EFI_SUCCESS;
    }
    return status;
}

EFI_STATUS RunDesktop() {
    if (const EFI_STATUS status = CDesktop::Open(); EFI_ERROR(status)) {
        return status;
    }
    BuildStartPage();
    BuildBootOrderPage();
    BuildBbsMenuPage();
    LoadGuiResources();
    ShowBlankPage();

    const GraphicalPostServices services;
    if (gPostState == POST_STATE_BOOT_POPUP) {
        ShowBootDevicePopup();
    }
    gPostState = POST_STATE_SETUP_RUNNING;
    const EFI_STATUS status = ShowFirstScreen();
    if (!EFI_ERROR(status)) {
        PaintScreenNow();
        DebugPrint("Setup: ready\n");
        CGuiApplication::GetInstance().RunMainLoop();
    }
    return status;
}

// The nodes go before the engine's records, to which they point.
void TearDownFrontEnd() {
    DetachPointer();
    CloseSoftKeyboard();
    ResetScreens();
    ResetNavigation();
    FreeAllNodeTrees();
    gPendingBootOrder.clear();
    ReleaseGuiFonts();
    StopSetupEngine();
}

void ResetAfterSetup() {
    RunHook(HOOK_BEFORE_EXIT_RESET);
    if ((IoRead8(RESET_CONTROL_PORT) & RESET_CONTROL_POWER_CYCLE) != 0) {
        IoWrite8(RESET_CONTROL_PORT, RESET_CONTROL_FULL_RESET);
    } else {
        gRT->ResetSystem(EfiResetWarm, EFI_SUCCESS, 0, nullptr);
    }
}

EFI_STATUS StartGraphicalFrontEnd() {
    auto* graphics = LocateProtocol<EFI_GRAPHICS_OUTPUT_PROTOCOL>();
    if (graphics == nullptr || EFI_ERROR(AttachPointer(TakeOverScreen(*graphics)))) {
        return EFI_NOT_FOUND;
    }
    // Without pictures every screen can still be read and used.
    auto* pictures = LocateProtocol<IMAGE_RESOURCE_PROTOCOL>();
    if (pictures != nullptr) {
        pictures->LoadImageSet(&GUI_IMAGE_SET_GUID);
    }
    const EFI_STATUS status = RunDesktop();
    if (pictures != nullptr) {
        pictures->ReleaseImageSet(&GUI_IMAGE_SET_GUID);
    }
    TearDownFrontEnd();
    if (gResetRequired) {
        ResetAfterSetup();
    }
    return status;
}

} // namespace

EFI_STATUS RunSetupFrontEnd() {
    CloseEventAndClear(gBootFlowMessageTimer);
    CancelPostKeyTimer();
    gSetupRunning = true;
    FormatSetupTitleStrings();
    DebugPrint("Setup: started\n");
    const EFI_STATUS status = StartGraphicalFrontEnd();
    DebugPrint("Setup: ended: %r\n", status);
    gSetupRunning = false;
    return status;
}

void NotifySetupEnter() {
    if (std::exchange(gSetupEnterSignalled, true)) {
        return;
    }
    SignalEventByProtocolInstall(SETUP_ENTER_GUID);
    RunHook(HOOK_SETUP_ENTRY_CHECK, SetupPasswordCheck);
    // The password prompt may have changed the mode.
    auto* graphics = LocateProtocol<EFI_GRAPHICS_OUTPUT_PROTOCOL>();
    if (graphics != nullptr && (gPostState == POST_STATE_ENTERING_SETUP || gPostState == POST_STATE_SETUP_RUNNING)) {
        SelectModeByWidth(*graphics);
    }
    SignalEventByProtocolInstall(SETUP_ENTER_GUID);
    ReportProgressCode(PROGRESS_SETUP_ENTERED);
}
