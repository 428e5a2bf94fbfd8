#include "netupdate/net/ip_settings.h"

#include "platform/bytes.h"
#include "platform/text.h"

namespace {

constexpr size_t MAX_ADDRESS_TEXT_LENGTH = 127;
constexpr std::u16string_view WHITE_SPACE = u" \t\r\n";

std::optional<EFI_IPv4_ADDRESS> ParseDottedQuad(std::u16string_view text) {
    text.remove_prefix(std::min(text.find_first_not_of(WHITE_SPACE), text.size()));
    text = text.substr(0, text.find_first_of(WHITE_SPACE));

    EFI_IPv4_ADDRESS address{};
    if (std::ranges::count(text, u'.') != address.size() - 1)
        return std::nullopt;
    for (uint8_t& octet : address) {
        const std::optional value = ParseUnsigned(TakeListItem(text, u'.'));
        if (!value || *value > UINT8_MAX)
            return std::nullopt;
        octet = static_cast<uint8_t>(*value);
    }
    return address;
}

} // namespace

EFI_STATUS EFIAPI StrToIPv4(const char16_t* text, EFI_IPv4_ADDRESS* address) {
    if (const std::optional parsed = ParseDottedQuad(TextView(text).substr(0, MAX_ADDRESS_TEXT_LENGTH)))
        *address = *parsed;
    return EFI_SUCCESS;
}

void LogAddress(std::string_view format, const EFI_IPv4_ADDRESS& address) {
    DebugPrint(format, address[0], address[1], address[2], address[3]);
}

void LogRoute(size_t index, const EFI_IP4_ROUTE_TABLE& route) {
    DebugPrint("SubnetAddress[%x]=%x\n", index, LoadLittleEndian(route.SubnetAddress));
    DebugPrint("SubnetMask[%x]=%x\n", index, LoadLittleEndian(route.SubnetMask));
    DebugPrint("GatewayAddress[%x]=%x\n", index, LoadLittleEndian(route.GatewayAddress));
}
