#include "platform/load_option.h"

#include "platform/device_paths.h"
#include "platform/format.h"

std::optional<LoadOptionView> ViewLoadOption(ByteSpan value) {
    ByteReader reader(value);
    LoadOptionView option;
    option.attributes = reader.U32();
    const uint16_t pathLength = reader.U16();
    const ByteSpan fromDescription = reader.Rest();
    size_t characters = 0;
    while (reader.U16() != 0)
        ++characters;
    option.description = fromDescription.first(characters * sizeof(char16_t));
    option.filePathList = reader.Bytes(pathLength);
    option.optionalData = reader.Rest();
    return reader.Ok() && IsValidDevicePath(option.filePathList) ? std::optional(option) : std::nullopt;
}

OptionVariableName MakeOptionVariableName(const char16_t* prefix, uint16_t number) {
    OptionVariableName name{};
    Format(name, u"%s%04X", prefix, number);
    return name;
}
