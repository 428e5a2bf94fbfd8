#include "board/console/sign_on.h"

#include "board/boot/drives.h"
#include "platform/build_settings.h"
#include "platform/format.h"
#include "platform/protocol.h"
#include "platform/protocols/post_screen_services.h"
#include "platform/protocols/system_info.h"

namespace board {
namespace {

// Colour escapes of the POST text screen: the keys stand out in yellow.
constexpr char16_t KEY_COLOR[] = u"\x1B[1;33;40m";
constexpr char16_t TEXT_COLOR[] = u"\x1B[0;37;40m";

} // namespace

void PrintSignOn() {
    const auto* services = LocateProtocol<POST_SCREEN_SERVICES_PROTOCOL>();
    const auto print = [services](std::u16string_view format, const auto&... arguments) {
        services->PrintPostLine(FormatText(format, arguments...).c_str());
    };
    print(u"%a, firmware %a of %a", BOARD_MODEL, FIRMWARE_VERSION, FIRMWARE_DATE);

    auto* names = LocateProtocol<CPU_NAME_PROTOCOL>();
    const CPU_NAME_RECORD* processor = nullptr;
    if (names != nullptr && !EFI_ERROR(names->GetCpuRecord(names, 0, &processor)))
        print(u"Processor: %a", processor->Name);
    if (const auto* clocks = LocateProtocol<SYSTEM_CLOCK_INFO_PROTOCOL>())
        print(u"Memory:    %d MB at %d MHz", clocks->MemorySize, clocks->MemoryClock);
    for (const Drive& drive : ListDrives())
        print(u"Drive:     %s", drive.model.c_str());

    print(u"");
    print(u"Press %sDEL%s or %sF2%s to enter setup, %sF8%s for the boot menu.", KEY_COLOR, TEXT_COLOR, KEY_COLOR,
          TEXT_COLOR, KEY_COLOR, TEXT_COLOR);
}

} // namespace board
