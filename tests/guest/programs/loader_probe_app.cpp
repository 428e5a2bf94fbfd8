// A loader that logs what the firmware hands it, changes two settings as an operating system might, and returns.

#include "platform/debug.h"
#include "platform/image/start.h"
#include "platform/protocol.h"
#include "platform/protocols/post_screen_services.h"
#include "platform/uefi/acpi.h"
#include "platform/uefi/hii.h"
#include "platform/variables.h"

namespace {

// Prints two digits per byte in memory order, so a 16-bit Timeout of 5 reads 0500.
void LogBytes(const char16_t* name, ByteSpan bytes) {
    std::u16string hex;
    for (const uint8_t byte : bytes)
        hex += FormatText(u"%02x", byte);
    DebugPrint("Probe: %s = %s;\n", name, hex.c_str());
}

void LogVariable(const char16_t* name) {
    PoolBytes value;
    ReadVariable(name, EFI_GLOBAL_VARIABLE_GUID, value);
    LogBytes(name, value);
}

// The length comes from the table's own header and covers that header as well.
ByteSpan AcpiTableAt(uint64_t address) {
    const auto* table = reinterpret_cast<const EFI_ACPI_DESCRIPTION_HEADER*>(address);
    return {reinterpret_cast<const uint8_t*>(table), table->Length};
}

// From the root pointer on, as an operating system finds them.
void LogBootGraphicsTables() {
    // Counted in 64-bit words: the address of the extended table is at byte 24 of the root
    // pointer.
    constexpr size_t EXTENDED_ROOT_TABLE = 3;
    const auto* rootPointer = static_cast<const uint64_t*>(FindConfigurationTable(EFI_ACPI_20_TABLE_GUID));
    // The 64-bit entries start after a 36-byte header and so need not be aligned, which is why a
    // reader takes them.
    ByteReader entries(AcpiTableAt(rootPointer[EXTENDED_ROOT_TABLE]).subspan(sizeof(EFI_ACPI_DESCRIPTION_HEADER)));
    while (!entries.AtEnd()) {
        const ByteSpan table = AcpiTableAt(entries.U64());
        if (ReadAt<uint32_t>(table) == AcpiSignature("BGRT"))
            LogBytes(u"BGRT", table);
    }
}

// The form browsers, and whether the only one also carries the POST-screen protocols.
void LogFormBrowsers() {
    const PoolArray<EFI_HANDLE> browsers = LocateHandles<EFI_FORM_BROWSER2_PROTOCOL>();
    const auto carries = [&](const EFI_GUID& guid) {
        // The count is tested first, so browsers[0] is not touched when the list is empty.
        return static_cast<uint8_t>(browsers.size() == 1 && HandleHasProtocol(browsers[0], guid));
    };
    // Logged as four bytes in this order; 01010101 means one browser that carries both protocols,
    // and a key query protocol somewhere.
    const uint8_t found[] = {static_cast<uint8_t>(browsers.size()), carries(POST_SCREEN_SERVICES_PROTOCOL::GUID),
                             carries(BGRT_INVALIDATE_PROTOCOL::GUID),
                             static_cast<uint8_t>(!LocateHandles<POST_KEY_QUERY_PROTOCOL>().empty())};
    LogBytes(u"FormBrowsers", found);
}

} // namespace

EFI_STATUS ImageMain() {
    // Read before the writes below, so the log shows the firmware's values and not the probe's.
    for (const char16_t* name : {u"BootCurrent", u"Timeout", u"PlatformLang", u"PlatformLangCodes"})
        LogVariable(name);
    LogBootGraphicsTables();
    LogFormBrowsers();
    // Timeout is a 16-bit number of seconds, so the type of the literal decides the size stored.
    WriteVariable(u"Timeout", EFI_GLOBAL_VARIABLE_GUID, VARIABLE_STORED_RUNTIME, AsBytes(uint16_t{1}));
    WriteVariable(u"PlatformLang", EFI_GLOBAL_VARIABLE_GUID, VARIABLE_STORED_RUNTIME, AsBytes("de-DE"));
    DebugPrint("Probe: done\n");
    return EFI_SUCCESS;
}
