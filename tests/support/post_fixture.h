// A machine on its way from power-on to boot. It has no pointer device, so setup is entered but never shown.
#pragma once

#include <gmock/gmock.h>

#include "platform/load_option.h"
#include "platform/protocols/boot_flow.h"
#include "platform/protocols/engine_setup_variable.h"
#include "platform/protocols/post_screen_services.h"
#include "platform/protocols/setup_variable.h"
#include "tests/host/console.h"
#include "tests/host/firmware.h"
#include "tests/host/images.h"
#include "tests/host/machine.h"
#include "tests/host/storage.h"
#include "tests/host/variables.h"

namespace host {

using Words = std::vector<uint16_t>;

Bytes Join(std::initializer_list<ByteSpan> pieces);
Bytes BytesOf(const Words& words);
// Empty when the variable is missing.
Words StoredWords(const std::u16string& name);
void StoreGlobal(const std::u16string& name, const Bytes& value);

// The nodes and an end node.
Bytes MakePath(std::initializer_list<ByteSpan> nodes);
Bytes MakeLoadOption(std::u16string_view description, ByteSpan filePathList, uint32_t attributes = LOAD_OPTION_ACTIVE,
                     ByteSpan optionalData = {});
HARDDRIVE_DEVICE_PATH PartitionNode(uint8_t signature);

// A 64 MiB disk below `link` on that PCI function, with one partition that holds the returned file system.
FileSystem& AddPartitionedDisk(uint8_t device, uint8_t function, ByteSpan link, uint8_t signature);

class PostTest : public testing::Test {
protected:
    // The board's first-start settings, but with a time-out of 0.
    PostTest();

    static void StoreTimeout(uint16_t seconds) { StoreGlobal(u"Timeout", BytesOf({seconds})); }
    static void StoreBootOrder(const Words& order) { StoreGlobal(u"BootOrder", BytesOf(order)); }
    static void StoreBootFlow(BOOT_FLOW flow);
    static void StoreQuietBoot(QUIET_BOOT_MODE mode);
    static void StoreSetupByte(size_t offset, uint8_t value);

    // A program that adds `name` to the trail, runs `onLoader` and returns.
    Bytes Loader(const std::string& name, EFI_STATUS loadStatus = EFI_SUCCESS);
    // An option with a full path to a loader that is named by the number.
    void AddOption(uint16_t number, uint32_t attributes = LOAD_OPTION_ACTIVE, ByteSpan optionalData = {});
    static void AddOptionWithPath(uint16_t number, ByteSpan path);

    // Starts the driver and lets the consoles arrive.
    void ShowPostScreen();
    // The same, and then the POST flow. The machine stops once setup has been entered.
    Machine& PowerOn();
    // The trail once the machine has stopped or the flow has returned.
    const std::vector<std::string>& RunToEnd();

    static POST_SCREEN_SERVICES_PROTOCOL& Services() { return *LocateProtocol<POST_SCREEN_SERVICES_PROTOCOL>(); }

    std::vector<ScreenSize> graphicsModes{{1024, 768}, {800, 600}, {640, 480}};
    // Runs between the graphics device's arrival and the driver's start.
    std::function<void(EFI_HANDLE graphics)> onGraphics;
    std::function<void(EFI_LOADED_IMAGE_PROTOCOL&)> onLoader;

    FileSystem& disk = FileSystem::AddSataDisk();
    // The loaders that ran, and "setup" or "boot menu".
    std::vector<std::string> trail;
    EFI_STATUS flowResult = EFI_NOT_STARTED;

private:
    std::optional<Machine> m_machine;
};

} // namespace host
