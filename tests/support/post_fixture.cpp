#include "tests/support/post_fixture.h"

#include "board/console/console_control.h"
#include "board/console/key_code_input.h"
#include "board/forms/forms_driver.h"
#include "core/post/post_state.h"
#include "platform/device_paths.h"
#include "platform/protocols/post_signals.h"

namespace host {
namespace {

constexpr size_t TEXT_MODE_100_BY_31 = 2;

void PatchVariable(const char16_t* name, const EFI_GUID& guid, size_t offset, uint8_t value) {
    PoolBytes stored;
    uint32_t attributes = 0;
    ReadVariable(name, guid, stored, &attributes);
    stored[offset] = value;
    StoreVariable(name, guid, ToBytes(stored), attributes);
}

} // namespace

Bytes Join(std::initializer_list<ByteSpan> pieces) {
    Bytes bytes;
    for (const ByteSpan piece : pieces)
        bytes.insert(bytes.end(), piece.begin(), piece.end());
    return bytes;
}

Bytes BytesOf(const Words& words) {
    return ToBytes(BytesOfElements(words));
}

Words StoredWords(const std::u16string& name) {
    const Bytes value = StoredVariable(name).value_or(Bytes{});
    Words words;
    for (ByteReader reader(value); reader.Remaining() >= sizeof(uint16_t);)
        words.push_back(reader.U16());
    return words;
}

void StoreGlobal(const std::u16string& name, const Bytes& value) {
    StoreVariable(name, EFI_GLOBAL_VARIABLE_GUID, value);
}

Bytes MakePath(std::initializer_list<ByteSpan> nodes) {
    return Join({Join(nodes), AsBytes(END_DEVICE_PATH_NODE)});
}

Bytes MakeLoadOption(std::u16string_view description, ByteSpan filePathList, uint32_t attributes,
                     ByteSpan optionalData) {
    return Join({AsBytes(attributes), AsBytes(static_cast<uint16_t>(filePathList.size())), BytesOfElements(description),
                 AsBytes(u'\0'), filePathList, optionalData});
}

HARDDRIVE_DEVICE_PATH PartitionNode(uint8_t signature) {
    HARDDRIVE_DEVICE_PATH node;
    node.PartitionNumber = 1;
    node.PartitionStart = node.PartitionSize = 2048;
    std::fill(std::begin(node.Signature), std::end(node.Signature), signature);
    node.MBRType = node.SignatureType = SIGNATURE_TYPE_GUID;
    return node;
}

FileSystem& AddPartitionedDisk(uint8_t device, uint8_t function, ByteSpan link, uint8_t signature) {
    static EFI_BLOCK_IO_MEDIA media{.MediaPresent = true, .BlockSize = 512, .LastBlock = 131071};
    static EFI_BLOCK_IO_PROTOCOL blockIo{.Media = &media};
    EFI_HANDLE wholeDisk = AddPciDevice(device, function, {link});
    InstallProtocol(&wholeDisk, &blockIo);
    FileSystem& volume = FileSystem::AddTo(AddPciDevice(device, function, {link, AsBytes(PartitionNode(signature))}));
    volume.media.LastBlock = 2047;
    return volume;
}

PostTest::PostTest() {
    board::InstallSetupForms();
    StoreTimeout(0);
    OnProtocolInstall(SETUP_LEFT_SIGNAL_GUID, [this] {
        trail.emplace_back(gPostState == POST_STATE_BOOT_POPUP ? "boot menu" : "setup");
        ResetMachine(EfiResetCold);
    });
}

void PostTest::StoreBootFlow(BOOT_FLOW flow) {
    StoreVariable(BOOT_FLOW_VARIABLE_NAME, BOOT_FLOW_VARIABLE_GUID, ToBytes(AsBytes(flow)), VARIABLE_VOLATILE_BOOT);
}

void PostTest::StoreQuietBoot(QUIET_BOOT_MODE mode) {
    PatchVariable(ENGINE_SETUP_VARIABLE_NAME, ENGINE_SETUP_VARIABLE_GUID,
                  offsetof(ENGINE_SETUP_VARIABLE, QuietBootMode), mode);
}

void PostTest::StoreSetupByte(size_t offset, uint8_t value) {
    PatchVariable(SETUP_VARIABLE_NAME, SETUP_VARIABLE_GUID, offset, value);
}

Bytes PostTest::Loader(const std::string& name, EFI_STATUS loadStatus) {
    const auto run = [this, name](EFI_LOADED_IMAGE_PROTOCOL& image) {
        trail.push_back(name);
        if (onLoader)
            onLoader(image);
        return EFI_SUCCESS;
    };
    return MakeImage(run, loadStatus);
}

void PostTest::AddOption(uint16_t number, uint32_t attributes, ByteSpan optionalData) {
    const std::string name = std::to_string(number);
    disk.WriteFile(name + ".efi", Loader(name));
    const PoolDevicePath path = FileDevicePath(disk.Handle(), ToUtf16("\\" + name + ".efi"));
    StoreGlobal(MakeOptionVariableName(u"Boot", number).data(),
                MakeLoadOption(ToUtf16("Option " + name), DevicePathBytes(path.get()), attributes, optionalData));
}

void PostTest::AddOptionWithPath(uint16_t number, ByteSpan path) {
    StoreGlobal(MakeOptionVariableName(u"Boot", number).data(), MakeLoadOption(u"Option", path));
}

void PostTest::ShowPostScreen() {
    ConnectKeyboard();
    ConnectTextOutput();
    gST->ConOut->SetMode(gST->ConOut, TEXT_MODE_100_BY_31);
    const EFI_HANDLE graphics = ConnectGraphics(graphicsModes);
    if (onGraphics)
        onGraphics(graphics);
    if (EFI_ERROR(StartDriver()))
        Fatal("the driver did not start");
    board::InstallKeyCodeInput();
    board::InstallConsoleControl();
}

Machine& PostTest::PowerOn() {
    if (!m_machine) {
        m_machine.emplace([this] {
            ShowPostScreen();
            flowResult = Services().RunPostFlow();
        });
    }
    return *m_machine;
}

const std::vector<std::string>& PostTest::RunToEnd() {
    EXPECT_TRUE(PowerOn().RunToEnd()) << ScreenText();
    return trail;
}

} // namespace host
