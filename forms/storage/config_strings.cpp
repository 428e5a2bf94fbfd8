#include "forms/storage/config_strings.h"

#include "core/setup_data/setup_data.h"
#include "core/strings/hii_strings.h"
#include "core/variables/variable_indexes.h"
#include "forms/browser/driver_call.h"
#include "forms/ifr/opcodes.h"
#include "forms/storage/config_text.h"
#include "platform/debug.h"
#include "platform/text.h"

namespace {

// A network driver's varstore that is left to that driver alone.
constexpr EFI_GUID UNDI_NV_DATA_GUID = "A31ABB16-C627-475B-988E-7EE0776740F3"_guid;
constexpr std::u16string_view UNDI_NV_DATA_NAME = u"UndiNVData";

bool IsNameValue(const SETUP_VARIABLE_RECORD& variable) {
    return (variable.Flags & VARIABLE_FLAG_NAME_VALUE) != 0;
}

// A name/value request goes straight to its driver; the routing knows only blocks.
EFI_STATUS ExtractConfig(const SETUP_VARIABLE_RECORD& variable, const char16_t* request, PoolString& answer) {
    const ScopedCallbackContext context(variable.HiiHandle, VARIABLE_SETUP);
    const ScopedDriverCall call;
    const char16_t* progress = nullptr;
    char16_t* results = nullptr;
    EFI_STATUS status = EFI_SUCCESS;
    if (IsNameValue(variable)) {
        EFI_HII_CONFIG_ACCESS_PROTOCOL* access = nullptr;
        status = GetConfigAccess(variable.HiiHandle, access);
        if (!EFI_ERROR(status)) {
            status = access->ExtractConfig(access, request, &progress, &results);
        }
    } else {
        status = gHiiConfigRouting->ExtractConfig(gHiiConfigRouting, request, &progress, &results);
    }
    if (!EFI_ERROR(status)) {
        answer.reset(results);
    }
    return status;
}

EFI_STATUS RouteConfig(EFI_HII_HANDLE handle, const char16_t* configuration) {
    const ScopedCallbackContext context(handle, VARIABLE_SETUP);
    const ScopedDriverCall call;
    const char16_t* progress = nullptr;
    return gHiiConfigRouting->RouteConfig(gHiiConfigRouting, configuration, &progress);
}

} // namespace

EFI_STATUS ReadVariableThroughHii(const SETUP_VARIABLE_RECORD& variable, size_t offset, size_t width,
                                  PoolBytes& value) {
    if (variable.HiiHandle == nullptr || width == 0) {
        return EFI_NOT_FOUND;
    }
    ConfigText request;
    if (const EFI_STATUS status = request.AppendHeader(variable); EFI_ERROR(status)) {
        return status;
    }
    const std::u16string_view name = IsNameValue(variable) ? BoundedText(variable.Name) : u"";
    if (IsNameValue(variable)) {
        request.Append(u"&");
        request.Append(name);
    } else {
        request.AppendOffsetWidthRequest(offset, width);
    }

    PoolBytes bytes;
    if (request.Failed() || !bytes.Resize(width)) {
        return EFI_OUT_OF_RESOURCES;
    }
    PoolString answer;
    EFI_STATUS status = ExtractConfig(variable, request.View().data(), answer);
    if (!EFI_ERROR(status)) {
        status = ParseConfigAnswer(TextView(answer), name, bytes);
    }
    if (!EFI_ERROR(status)) {
        value = std::move(bytes);
        if (offset == 0 && width == variable.Size) {
            DebugPrint("Setup: varstore %s read through its driver, CRC %08x\n", BoundedText(variable.Name),
                       Crc32(value));
        }
    }
    return status;
}

EFI_STATUS WriteVariableThroughHii(const SETUP_VARIABLE_RECORD& variable, std::span<const uint8_t> value) {
    if (variable.Guid == UNDI_NV_DATA_GUID && BoundedText(variable.Name) == UNDI_NV_DATA_NAME) {
        return EFI_SUCCESS;
    }
    ConfigText configuration;
    if (const EFI_STATUS status = configuration.AppendHeader(variable); EFI_ERROR(status)) {
        return status;
    }
    if (IsNameValue(variable)) {
        configuration.AppendNameValue(BoundedText(variable.Name), value);
    } else {
        configuration.AppendBlock(value);
    }
    if (configuration.Failed()) {
        return EFI_OUT_OF_RESOURCES;
    }
    const EFI_STATUS status = RouteConfig(variable.HiiHandle, configuration.View().data());
    DebugPrint("Setup: varstore %s written through its driver, CRC %08x: %r\n", BoundedText(variable.Name),
               Crc32(value), status);
    return status;
}

EFI_STATUS RouteActionConfig(const SETUP_CONTROL_RECORD& control) {
    if (control.Opcode == nullptr) {
        return EFI_UNSUPPORTED;
    }
    const EFI_STRING_ID id = ReadOpcode<EFI_IFR_ACTION>(control.Opcode).QuestionConfig;
    if (control.Opcode->OpCode != EFI_IFR_ACTION_OP || id == 0 || id == INVALID_STRING_ID) {
        return EFI_SUCCESS;
    }
    const PoolString configuration = GetHiiStringWithFallback(control.HiiHandle, id);
    return TextView(configuration).empty() ? EFI_SUCCESS : RouteConfig(control.HiiHandle, configuration.get());
}
