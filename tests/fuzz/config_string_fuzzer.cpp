// The input, read as UTF-16 text, is a driver's answer to a request for a value and the blocks of a write into one.

#include "forms/storage/config_text.h"
#include "tests/host/firmware.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    host::StartFirmware();
    std::u16string text(size / sizeof(char16_t), u'\0');
    std::memcpy(text.data(), data, text.size() * sizeof(char16_t));

    std::array<uint8_t, 16> value{};
    ParseConfigAnswer(text, u"", value);
    ParseConfigAnswer(text, u"Label", value);
    ApplyConfigBlocks(text, value);
    std::u16string_view rest = text;
    while (TakeConfigElement(rest, u"&OFFSET=")) {
    }
    return 0;
}
