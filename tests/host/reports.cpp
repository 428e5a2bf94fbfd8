/*
 * Plays the platform's side of status reporting and ACPI table installation, and keeps what
 * arrives in globals that the accessors return by reference, so a test can also clear them.
 * InstallReports must run before code under test can find the two protocols. The boot mode travels
 * the other way, through a HOB list published as a configuration table.
 */
#include "tests/host/reports.h"

#include "platform/hob.h"
#include "platform/uefi/acpi.h"
#include "platform/uefi/status_code.h"
#include "tests/host/firmware.h"
#include "tests/host/internal.h"

namespace host {
namespace {

std::string gDebugLog;
std::vector<uint32_t> gStatusCodes;
std::vector<uint32_t> gErrorCodes;
std::map<size_t, Bytes> gAcpiTables;
// Raised before use: the first key is 1, and uninstalling frees no key for reuse.
size_t gLastAcpiKey;

EFI_STATUS EFIAPI Report(uint32_t type, uint32_t value, uint32_t, const EFI_GUID*, const EFI_STATUS_CODE_DATA* data) {
    if (type == EFI_DEBUG_CODE) {
        const char* text = reinterpret_cast<const EFI_STATUS_CODE_STRING_DATA*>(data)->Ascii;
        gDebugLog += text;
        if (std::getenv("VORN_LOG") != nullptr)
            std::fputs(text, stderr);
        return EFI_SUCCESS;
    }
    gStatusCodes.push_back(value);
    // The type also carries severity bits, so they are masked off first. An error's value lands in
    // both lists.
    if ((type & EFI_STATUS_CODE_TYPE_MASK) == EFI_ERROR_CODE)
        gErrorCodes.push_back(value);
    return EFI_SUCCESS;
}

EFI_STATUS EFIAPI InstallAcpiTable(EFI_ACPI_TABLE_PROTOCOL*, const void* table, size_t size, size_t* key) {
    Bytes copy = ToBytes({static_cast<const uint8_t*>(table), size});
    const std::optional header = ReadAt<EFI_ACPI_DESCRIPTION_HEADER>(copy);
    if (!header || header->Length != size)
        return EFI_INVALID_PARAMETER;
    // Makes all bytes sum to zero modulo 256: with checksum 0x10 and sum 0x30, it becomes 0xE0.
    copy[offsetof(EFI_ACPI_DESCRIPTION_HEADER, Checksum)] -= Sum8(copy);
    *key = ++gLastAcpiKey;
    gAcpiTables[*key] = std::move(copy);
    return EFI_SUCCESS;
}

EFI_STATUS EFIAPI UninstallAcpiTable(EFI_ACPI_TABLE_PROTOCOL*, size_t key) {
    return gAcpiTables.erase(key) != 0 ? EFI_SUCCESS : EFI_NOT_FOUND;
}

EFI_STATUS_CODE_PROTOCOL gStatusCodeProtocol{Report};
EFI_ACPI_TABLE_PROTOCOL gAcpiTableProtocol{InstallAcpiTable, UninstallAcpiTable};

} // namespace

void InstallReports() {
    InstallProtocolOnNewHandle(&gStatusCodeProtocol);
    InstallProtocolOnNewHandle(&gAcpiTableProtocol);
}

std::string& DebugLog() {
    return gDebugLog;
}

std::vector<uint32_t>& StatusCodes() {
    return gStatusCodes;
}

std::vector<uint32_t>& ErrorCodes() {
    return gErrorCodes;
}

std::map<size_t, Bytes>& AcpiTables() {
    return gAcpiTables;
}

void SetBootMode(uint32_t bootMode, const Bytes& capsule) {
    // Both are static because the published table and the capsule entry hold plain addresses that
    // must outlive this call.
    static Bytes keptCapsule;
    static struct {
        EFI_HOB_HANDOFF_INFO_TABLE handOff;
        EFI_HOB_UEFI_CAPSULE capsule;
        EFI_HOB_GENERIC_HEADER end;
    } list;

    keptCapsule = Bytes(capsule);
    // Without a capsule, the second entry is itself the end marker, so a walk stops there.
    const uint16_t secondType = capsule.empty() ? EFI_HOB_TYPE_END_OF_HOB_LIST : EFI_HOB_TYPE_UEFI_CAPSULE;
    list.handOff = {.Header = {EFI_HOB_TYPE_HANDOFF, sizeof(list.handOff)}, .BootMode = bootMode};
    list.capsule = {
        {secondType, sizeof(list.capsule)}, reinterpret_cast<uintptr_t>(keptCapsule.data()), capsule.size()};
    list.end = {EFI_HOB_TYPE_END_OF_HOB_LIST, sizeof(list.end)};
    gBS->InstallConfigurationTable(&EFI_HOB_LIST_GUID, &list);
}

} // namespace host
