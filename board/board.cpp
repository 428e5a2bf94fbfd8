/*
 * Starts the board's side of the firmware in two stages. InstallBoardServices publishes what the
 * setup driver needs and runs before that driver. HandOverToSetupDriver runs once the driver has
 * put its POST screen protocol in place, prepares the consoles and boot options, and then stays in
 * the driver's flow for good. The stages share no state in this code: a service that failed in the
 * first is logged, and nothing in the second asks about it.
 */
#include "board/board.h"

#include "board/boot/boot_helpers.h"
#include "board/boot/boot_options.h"
#include "board/console/console_glyphs.h"
#include "board/console/consoles.h"
#include "board/console/sign_on.h"
#include "board/fans/fan_chip.h"
#include "board/flash/boot_mode.h"
#include "board/flash/flash_part.h"
#include "board/forms/forms_driver.h"
#include "board/health/monitor_health.h"
#include "board/images/image_resource.h"
#include "board/information/sensors.h"
#include "board/information/system_information.h"
#include "board/keyboard/on_screen_keyboard.h"
#include "board/memory/memory_controller.h"
#include "board/network/network_cards.h"
#include "board/pointer/pointer_device.h"
#include "board/security/digest.h"
#include "board/security/drive_security.h"
#include "board/security/security_state.h"
#include "board/storage/chipset_sata.h"
#include "board/variables/stock_variables.h"
#include "platform/debug.h"
#include "platform/protocol.h"
#include "platform/protocols/post_screen_services.h"

namespace board {
namespace {

// The machine still boots without any one of the services.
void LogFailure(std::string_view service, EFI_STATUS status) {
    // EFI_ERROR is true for error codes only, so a warning status passes without a line in the
    // log.
    if (EFI_ERROR(status))
        DebugPrint("Board: no %a: %r\n", service, status);
}

} // namespace

void InstallBoardServices() {
    LogFailure("own global variables", TakeOverStockVariables());
    LogFailure("console glyphs", InstallConsoleGlyphs());
    LogFailure("system information", InstallSystemInformation());
    LogFailure("sensors", InstallSensors());
    LogFailure("setup forms", InstallSetupForms());
    LogFailure("password policy", InstallPasswordPolicy());
    LogFailure("drive security", InstallDriveSecurity());
    LogFailure("TPM state", InstallTpmState());
    LogFailure("digest", InstallDigest());
    LogFailure("boot helpers", InstallBootHelpers());
    LogFailure("flash part", InstallFlashProtocol());
    LogFailure("driver health", InstallMonitorHealth());
    LogFailure("pictures", InstallImageResource());
    LogFailure("pointer", InstallPointerDevice());
    LogFailure("on-screen keyboard", InstallOnScreenKeyboard());
    LogFailure("fan hardware", InstallFanHardware());
    LogFailure("memory controller", InstallMemoryController());
    LogFailure("voltage providers", InstallVoltageProviders());
    LogFailure("chipset SATA", InstallChipsetSata());
}

void HandOverToSetupDriver() {
    auto* services = LocateProtocol<POST_SCREEN_SERVICES_PROTOCOL>();
    // Checked before anything is changed, so that on this return the watchdog still runs and no
    // console has been touched.
    if (services == nullptr) {
        DebugPrint("Board: the setup driver did not start\n");
        return;
    }

    // The firmware allows a boot option five minutes, and a person may take longer at the password prompt.
    gBS->SetWatchdogTimer(0, 0, 0, nullptr);

    // The passwords are asked for in here, so the sweep in RefreshBootOptions that connects every
    // device comes only after the prompt.
    ConnectConsoles();
    RefreshBootOptions();
    PrintSignOn();
    ConnectNetworkCards();
    ApplyRequestedBootMode();

    // The flow returns from a boot flow that hands the machine back; the next call takes the normal road.
    DebugPrint("Board: handing over\n");
    // No status is looked at, and nothing in the loop leaves it.
    for (;;)
        services->RunPostFlow();
}

} // namespace board
