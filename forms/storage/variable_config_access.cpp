#include "forms/storage/variable_config_access.h"

#include "core/strings/hii_strings.h"
#include "core/util/config_hex.h"
#include "forms/storage/config_text.h"
#include "platform/device_paths.h"
#include "platform/text.h"
#include "platform/variables.h"

namespace {

using Text = std::u16string_view;

struct ConfigHeader {
    EFI_GUID guid{};
    PoolString name;
    PoolBytes path;
    Text rest; // what follows the header
};

// Two digits a byte, in stored order. `bytes` has room for them all.
void DecodeBytes(Text digits, MutableByteSpan bytes) {
    for (size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<uint8_t>(ParseUnsigned(digits.substr(2 * i, 2), 16).value_or(0));
    }
}

EFI_STATUS ParseConfigHeader(Text text, ConfigHeader& header) {
    const auto guid = TakeConfigElement(text, u"GUID=");
    const auto name = TakeConfigElement(text, u"&NAME=");
    const Text path = TakeConfigElement(text, u"&PATH=").value_or(u"");
    if (!guid || guid->size() != 2 * sizeof(EFI_GUID) || !name) {
        return EFI_INVALID_PARAMETER;
    }
    size_t nameSize = name->size() / 2 + sizeof(char16_t);
    header.name = MakePoolBuffer<char16_t>(nameSize);
    if (!header.name || !header.path.Resize(path.size() / 2)) {
        return EFI_OUT_OF_RESOURCES;
    }
    DecodeBytes(*guid, AsMutableBytes(header.guid));
    DecodeBytes(path, header.path);
    header.rest = text;
    return HexTextToUnicodeBytes(reinterpret_cast<uint8_t*>(header.name.get()), nameSize, *name);
}

bool NamesDevice(ByteSpan pathBytes) {
    const auto* path = reinterpret_cast<const EFI_DEVICE_PATH_PROTOCOL*>(pathBytes.data());
    const EFI_DEVICE_PATH_PROTOCOL* rest = nullptr;
    return IsValidDevicePath(pathBytes) && FindHandleOnPath(EFI_DEVICE_PATH_PROTOCOL::GUID, path, &rest) != nullptr &&
           IsDevicePathEnd(rest);
}

EFI_STATUS EFIAPI VariableExtractConfig(EFI_HII_CONFIG_ACCESS_PROTOCOL*, const char16_t* request,
                                        const char16_t** progress, char16_t** results) {
    if (progress == nullptr || results == nullptr) {
        return EFI_INVALID_PARAMETER;
    }
    *progress = request;
    ConfigHeader header;
    if (const EFI_STATUS status = ParseConfigHeader(TextView(request), header); EFI_ERROR(status)) {
        return status;
    }
    if (!header.rest.empty() && !header.rest.starts_with(u"&OFFSET=")) {
        *progress = header.rest.data();
        return EFI_INVALID_PARAMETER;
    }
    PoolBytes value;
    if (const EFI_STATUS status = ReadVariable(header.name.get(), header.guid, value); EFI_ERROR(status)) {
        return status;
    }
    if (!header.rest.empty()) {
        return gHiiConfigRouting->BlockToConfig(gHiiConfigRouting, request, value.data(), value.size(), results,
                                                progress);
    }

    ConfigText whole;
    whole.Append(request);
    whole.AppendBlock(value);
    *results = whole.Failed() ? nullptr : DuplicateText(whole.View()).release();
    *progress = header.rest.data();
    return *results != nullptr ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
}

EFI_STATUS EFIAPI VariableRouteConfig(EFI_HII_CONFIG_ACCESS_PROTOCOL*, const char16_t* configuration,
                                      const char16_t** progress) {
    if (progress == nullptr) {
        return EFI_INVALID_PARAMETER;
    }
    *progress = configuration;
    ConfigHeader header;
    EFI_STATUS status = ParseConfigHeader(TextView(configuration), header);
    if (EFI_ERROR(status) || !NamesDevice(header.path)) {
        return EFI_ERROR(status) ? status : EFI_NOT_FOUND;
    }
    PoolBytes value;
    uint32_t attributes = 0;
    status = ReadVariable(header.name.get(), header.guid, value, &attributes);
    if (status == EFI_NOT_FOUND) {
        attributes = VARIABLE_STORED_BOOT;
    } else if (EFI_ERROR(status)) {
        return status;
    }

    size_t size = 0;
    do {
        if (!value.Resize(std::max(size, std::max<size_t>(value.size(), 1)))) {
            return EFI_OUT_OF_RESOURCES;
        }
        size = value.size();
        status = gHiiConfigRouting->ConfigToBlock(gHiiConfigRouting, configuration, value.data(), &size, progress);
    } while (status == EFI_BUFFER_TOO_SMALL && size > value.size());
    return EFI_ERROR(status) ? status : WriteVariable(header.name.get(), header.guid, attributes, value);
}

EFI_STATUS EFIAPI VariableCallback(EFI_HII_CONFIG_ACCESS_PROTOCOL*, EFI_BROWSER_ACTION, EFI_QUESTION_ID, uint8_t,
                                   EFI_IFR_TYPE_VALUE*, EFI_BROWSER_ACTION_REQUEST*) {
    return EFI_UNSUPPORTED;
}

} // namespace

EFI_HII_CONFIG_ACCESS_PROTOCOL VARIABLE_CONFIG_ACCESS = {VariableExtractConfig, VariableRouteConfig, VariableCallback};
