// Configuration routing.

#include "platform/device_paths.h"
#include "platform/format.h"
#include "platform/text.h"
#include "platform/uefi/hii.h"
#include "tests/host/firmware.h"
#include "tests/host/internal.h"

namespace host {
namespace {

using Routing = EFI_HII_CONFIG_ROUTING_PROTOCOL;

// The views point into the text that was split, which has to outlive the element.
struct Element {
    std::u16string_view name;
    std::u16string_view value;
    std::u16string_view whole;
};

// Cuts "OFFSET=10&WIDTH=2" into OFFSET with value 10 and WIDTH with value 2. Names and values are
// left as they are written, without decoding.
std::vector<Element> SplitElements(std::u16string_view text) {
    std::vector<Element> elements;
    while (!text.empty()) {
        const std::u16string_view whole = text.substr(0, text.find(u'&'));
        // Without an equals sign the whole element is the name and the value is empty. The limits
        // to whole.size() keep substr in range for that case.
        const size_t equals = std::min(whole.find(u'='), whole.size());
        elements.push_back({whole.substr(0, equals), whole.substr(std::min(equals + 1, whole.size())), whole});
        // Also removes the '&' behind the element; the last element has none, hence the limit.
        text.remove_prefix(std::min(whole.size() + 1, text.size()));
    }
    return elements;
}

// The string must begin with GUID, NAME and PATH in this order. Only PATH decides which driver is
// found; the other two are checked by name alone and left to the driver.
EFI_HII_CONFIG_ACCESS_PROTOCOL* FindDriver(std::u16string_view configuration) {
    const std::vector elements = SplitElements(configuration);
    if (elements.size() < 3 || elements[0].name != u"GUID" || elements[1].name != u"NAME" ||
        elements[2].name != u"PATH")
        return nullptr;
    Bytes path;
    // Two digits make one byte, so "0201" becomes 0x02, 0x01. Digits that cannot be read become 0,
    // and the path as a whole is checked below.
    for (size_t i = 0; i < elements[2].value.size(); i += 2)
        path.push_back(static_cast<uint8_t>(ParseUnsigned(elements[2].value.substr(i, 2), 16).value_or(0)));

    const auto* rest = reinterpret_cast<const EFI_DEVICE_PATH_PROTOCOL*>(path.data());
    EFI_HANDLE driver = nullptr;
    // LocateDevicePath takes the handle whose path matches the longest beginning of this one, and
    // moves `rest` to what is left over. `path` must stay alive until then, since `rest` points
    // into it.
    if (!IsValidDevicePath(path) || EFI_ERROR(gBS->LocateDevicePath(&EFI_DEVICE_PATH_PROTOCOL::GUID, &rest, &driver)))
        return nullptr;
    return HandleProtocol<EFI_HII_CONFIG_ACCESS_PROTOCOL>(driver);
}

EFI_STATUS EFIAPI ExtractConfig(Routing*, const char16_t* request, const char16_t** progress, char16_t** results) {
    *progress = request;
    // Progress already points to the start of the request, which is what the caller sees when no
    // driver is found. Otherwise the driver sets it.
    auto* driver = FindDriver(TextView(request));
    return driver != nullptr ? driver->ExtractConfig(driver, request, progress, results) : EFI_NOT_FOUND;
}

EFI_STATUS EFIAPI RouteConfig(Routing*, const char16_t* configuration, const char16_t** progress) {
    *progress = configuration;
    auto* driver = FindDriver(TextView(configuration));
    return driver != nullptr ? driver->RouteConfig(driver, configuration, progress) : EFI_NOT_FOUND;
}

// Follows the OFFSET and WIDTH elements of a configuration string.
struct BlockCursor {
    // Other elements are accepted and change nothing. False means that the number could not be
    // read, and both converters then give up with EFI_INVALID_PARAMETER.
    bool Take(const Element& element) {
        if (element.name != u"OFFSET" && element.name != u"WIDTH")
            return true;
        const std::optional number = ParseUnsigned(element.value, 16);
        (element.name == u"OFFSET" ? offset : width) = number.value_or(0);
        return number.has_value();
    }

    size_t offset = 0;
    size_t width = 0;
};

// Repeats the request and puts a VALUE behind each WIDTH. "OFFSET=0&WIDTH=2" over the bytes 34 12
// gives "OFFSET=0&WIDTH=2&VALUE=1234".
EFI_STATUS EFIAPI BlockToConfig(Routing*, const char16_t* request, const uint8_t* block, size_t blockSize,
                                char16_t** config, const char16_t** progress) {
    *progress = request;
    std::u16string answer;
    BlockCursor cursor;
    for (const Element& element : SplitElements(TextView(request))) {
        if (!cursor.Take(element))
            return EFI_INVALID_PARAMETER;
        answer.append(answer.empty() ? u"" : u"&").append(element.whole);
        // The value is written when WIDTH comes, so its OFFSET has to stand before it. All other
        // elements, such as GUID and PATH, are just copied.
        if (element.name != u"WIDTH")
            continue;
        if (!FitsWithin(cursor.offset, cursor.width, blockSize))
            return EFI_DEVICE_ERROR;
        answer += u"&VALUE=";
        // Runs from the last byte to the first, because the number is written with its highest
        // digits in front while the block has the lowest byte first.
        for (size_t i = cursor.width; i-- != 0;)
            answer += FormatText(u"%02x", block[cursor.offset + i]);
    }
    *progress = request + TextView(request).size();
    *config = CopyToPool(answer);
    return *config != nullptr ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
}

// The last two digits are the first byte.
bool StoreValue(std::u16string_view digits, MutableByteSpan bytes) {
    for (uint8_t& byte : bytes) {
        // Takes up to two digits from the end for each byte. "123" in two bytes gives 0x23 and
        // then 0x01; once the digits run out, the remaining bytes become 0.
        const size_t count = std::min<size_t>(2, digits.size());
        const std::optional value = count != 0 ? ParseUnsigned(digits.substr(digits.size() - count), 16) : 0;
        if (!value)
            return false;
        byte = static_cast<uint8_t>(*value);
        digits.remove_suffix(count);
    }
    return true;
}

EFI_STATUS EFIAPI ConfigToBlock(Routing*, const char16_t* response, uint8_t* block, size_t* blockSize,
                                const char16_t** progress) {
    *progress = response;
    BlockCursor cursor;
    // One past the furthest byte that any VALUE covers, and so the size the block needs.
    size_t end = 0;
    for (const Element& element : SplitElements(TextView(response))) {
        if (!cursor.Take(element))
            return EFI_INVALID_PARAMETER;
        // Offset and width must both have come before the VALUE that uses them.
        if (element.name != u"VALUE")
            continue;
        end = std::max(end, cursor.offset + cursor.width);
        // A value that does not fit is passed over without an error, so that the loop goes on to
        // find the size needed. Values that do fit are written even if the call ends in
        // EFI_BUFFER_TOO_SMALL.
        if (block != nullptr && FitsWithin(cursor.offset, cursor.width, *blockSize) &&
            !StoreValue(element.value, {block + cursor.offset, cursor.width}))
            return EFI_INVALID_PARAMETER;
    }
    *progress = response + TextView(response).size();
    // A value at offset 4 with width 2 makes `end` 6: a block of 6 bytes succeeds and reports 5,
    // while a smaller or null one reports 6.
    const bool fits = block != nullptr && end <= *blockSize;
    // On success the size is the index of the last byte written.
    *blockSize = fits ? end - 1 : end;
    return fits ? EFI_SUCCESS : EFI_BUFFER_TOO_SMALL;
}

Routing gRouting{.ExtractConfig = ExtractConfig,
                 .RouteConfig = RouteConfig,
                 .BlockToConfig = BlockToConfig,
                 .ConfigToBlock = ConfigToBlock};

} // namespace

void InstallHiiRouting() {
    InstallProtocolOnNewHandle(&gRouting);
}

} // namespace host
