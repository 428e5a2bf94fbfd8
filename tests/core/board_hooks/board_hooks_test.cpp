#include <gmock/gmock.h>

#include "core/board_hooks/boot_hooks.h"
#include "core/board_hooks/page_overrides.h"
#include "core/board_hooks/post_hooks.h"
#include "core/board_hooks/setup_hooks.h"
#include "core/hooks/hooks.h"
#include "core/util/events.h"
#include "core/variables/default_orders.h"
#include "core/variables/value_cache.h"
#include "forms/storage/save.h"
#include "platform/protocols/ahci_bus.h"
#include "platform/protocols/board_boot.h"
#include "platform/protocols/board_post.h"
#include "platform/protocols/board_security.h"
#include "platform/protocols/engine_setup_variable.h"
#include "platform/protocols/hdd_security.h"
#include "platform/protocols/setup_variable.h"
#include "platform/uefi/acpi.h"
#include "platform/variables.h"
#include "tests/forms/built_in_forms.h"
#include "tests/forms/built_in_forms_data.h"
#include "tests/host/hardware.h"
#include "tests/host/hii.h"
#include "tests/host/images.h"
#include "tests/host/machine.h"
#include "tests/host/storage.h"
#include "tests/host/variables.h"
#include "tests/support/setup_engine.h"

namespace host {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr uint16_t CMOS_INDEX_PORT = 0x72;
constexpr uint16_t CMOS_DATA_PORT = 0x73;
constexpr EFI_GUID SET_UPDATE_COUNT_GUID = "81C76078-BFDE-4368-9790-570914C01A65"_guid;

// Calls of the board's protocols, in order.
std::vector<std::string> gCalls;
std::u16string gLoaderFolder = u"Vendor";

LOADER_ASSIST_PROTOCOL gLoaderAssist{
    .NotifySetupEntry = []() EFIAPI { gCalls.push_back("setup entry"); },
    .IsLoaderRequested = []() EFIAPI -> BOOLEAN { return true; },
    .GetLoaderInfo =
        [](VENDOR_LOADER_INFO* info) EFIAPI {
            info->Present = 1;
            gLoaderFolder.copy(info->Folder, std::size(info->Folder));
        },
};

BOOT_NOTIFY_PROTOCOL gBootNotify{
    .BeforeBoot = []() EFIAPI { gCalls.push_back("before boot"); },
    .AfterBoot = []() EFIAPI { gCalls.push_back("after boot"); },
};

std::array<uint8_t, 64> gLegacyRegion;

TABLE_COPY_PROTOCOL gTableCopy{
    .Copy =
        [](const void*, size_t, size_t length, TABLE_COPY* copy) EFIAPI {
            gCalls.push_back("copy " + std::to_string(length));
            gLegacyRegion.fill(0xA5);
            *copy = {gLegacyRegion.data(), gLegacyRegion.size()};
            return EFI_SUCCESS;
        },
};

BOARD_REGISTER_PROTOCOL gRegisters{
    .Read =
        [](BOARD_REGISTER_PROTOCOL*, uint16_t address, uint8_t* value) EFIAPI {
            *value = address == BOARD_REGISTER_MEMORY_TYPE ? 0x5A : 0;
            return EFI_SUCCESS;
        },
};

AHCI_DEVICE gLockedDisk{};
AHCI_DEVICE gOpenDisk{.Next = &gLockedDisk};
AHCI_BUS_PROTOCOL gAhciBus{
    .FirstDevice = &gOpenDisk,
    .SendCommand =
        [](AHCI_DEVICE* device, const ATA_COMMAND* command) EFIAPI {
            if (*command == ATA_DISABLE_SETTINGS_PRESERVATION)
                gCalls.push_back(device == &gOpenDisk ? "preservation off" : "preservation off, locked disk");
            return EFI_SUCCESS;
        },
};

void MakeDisks() {
    for (AHCI_DEVICE* disk : {&gOpenDisk, &gLockedDisk}) {
        disk->Identify[IDENTIFY_SATA_CAPABILITIES] = 0x0100;
        disk->Identify[IDENTIFY_SATA_FEATURES_SUPPORTED] = SATA_SETTINGS_PRESERVATION_BIT;
        disk->Identify[IDENTIFY_SECURITY_STATUS] = HDD_SECURITY_SUPPORTED | HDD_SECURITY_ENABLED;
    }
    gLockedDisk.Identify[IDENTIFY_SECURITY_STATUS] |= HDD_SECURITY_LOCKED;
}

void StartSmallBoard() {
    PublishPackageList(built_in_forms::FIRST_PACKAGE_LIST);
    ASSERT_EQ(StartDriver(built_in_forms::SETUP_DATA), EFI_SUCCESS);
    EnterEngineSetup();
}

void StoreCsmLaunch(uint8_t launch) {
    Bytes setup(sizeof(SETUP_VARIABLE));
    setup[offsetof(SETUP_VARIABLE, CsmLaunch)] = launch;
    StoreVariable(SETUP_VARIABLE_NAME, SETUP_VARIABLE_GUID, setup);
}

struct Handler {
    const char* name;
    void (*run)();
};

// The routines that a board's protocol makes do something.
const Handler BOARD_HANDLERS[] = {
    {"CallSetupEntryNotify", CallSetupEntryNotify},
    {"PublishTablesForLoader", PublishTablesForLoader},
    {"ClearLegacyRegion", ClearLegacyRegion},
    {"CallBootNotifyBefore", CallBootNotifyBefore},
    {"LaunchVendorOsLoader", LaunchVendorOsLoader},
    {"CallBootNotifyAfter", CallBootNotifyAfter},
    {"RetryLegacyGroupDevices", RetryLegacyGroupDevices},
    {"DisableSataSsp", DisableSataSsp},
    {"ResetIfPending", ResetIfPending},
    {"ApplyTpmSetupState", ApplyTpmSetupState},
    {"PickCpuVariableModel0", PickCpuVariableModel0},
    {"PickCpuVariableModel1", PickCpuVariableModel1},
};

} // namespace

TEST(BoardHooks, WithoutTheBoardsProtocolsTheHandlersDoNothing) {
    StoreCsmLaunch(CSM_LAUNCHED);
    StartSmallBoard();
    VariableWrites().clear();
    for (const Handler& handler : BOARD_HANDLERS) {
        handler.run();
        EXPECT_THAT(VariableWrites(), IsEmpty()) << handler.name;
    }
    uint8_t memoryType = 0xFF;
    EXPECT_EQ(ReadPlatformRegisterNibble(memoryType), EFI_NOT_FOUND);
    EXPECT_EQ(memoryType, 0);
    EXPECT_THAT(TestHardware().msrs, IsEmpty());
    EXPECT_FALSE(gCpuVariableSnapshots[0] || gCpuVariableSnapshots[1]);
}

TEST(BoardHooks, WithTheBoardsProtocolsEachHandlerHasItsEffect) {
    MakeDisks();
    InstallProtocolOnNewHandle(&gLoaderAssist);
    InstallProtocolOnNewHandle(&gBootNotify);
    InstallProtocolOnNewHandle(&gTableCopy);
    InstallProtocolOnNewHandle(&gRegisters);
    InstallProtocolOnNewHandle(&gAhciBus);
    static std::array<uint8_t, 36> rootPointer{'R', 'S', 'D', ' ', 'P', 'T', 'R', ' '};
    gBS->InstallConfigurationTable(&EFI_ACPI_20_TABLE_GUID, rootPointer.data());
    FileSystem::AddSataDisk().WriteFile("EFI\\Vendor\\Boot\\bootmgfw.efi", MakeImage([](auto&) {
                                            gCalls.push_back("vendor loader");
                                            return EFI_SUCCESS;
                                        }));
    StoreCsmLaunch(CSM_LAUNCHED);
    StartSmallBoard();

    for (const Handler& handler : BOARD_HANDLERS)
        handler.run();
    EXPECT_THAT(gCalls, ElementsAre("setup entry", "copy 36", "copy 5", "before boot", "vendor loader", "after boot",
                                    "preservation off"));
    EXPECT_EQ(gLegacyRegion, decltype(gLegacyRegion){}) << "the copy of the root pointer is cleared";
    EXPECT_FALSE(TestHardware().msrs.empty());

    uint8_t memoryType = 0;
    EXPECT_EQ(ReadPlatformRegisterNibble(memoryType), EFI_SUCCESS);
    EXPECT_EQ(memoryType, 0x0A);
}

TEST(BoardHooks, TheVendorLoaderMustLieInItsOwnFolderUnderEfi) {
    const struct {
        std::u16string folder;
        bool started;
    } cases[] = {
        {u"Vendor", true},
        {u"Vendor\\..\\Vendor", false},
        {u"Vendor/../Vendor", false},
        {u"Vendor\\ .. \\Vendor", false},
        {u"Vendor" + std::u16string(94, u' '), false}, // no terminator
    };
    InstallProtocolOnNewHandle(&gLoaderAssist);
    // The disk's file system takes ".." to the parent folder: only the engine's check keeps the loader from starting.
    FileSystem& disk = FileSystem::AddSataDisk();
    for (const std::u16string& folder : {cases[0].folder, cases[4].folder}) {
        disk.WriteFile("EFI\\" + ToUtf8(folder) + "\\Boot\\bootmgfw.efi", MakeImage([](auto&) {
                           gCalls.push_back("vendor loader");
                           return EFI_SUCCESS;
                       }));
    }
    StartSmallBoard();
    for (const auto& [folder, started] : cases) {
        gCalls.clear();
        gLoaderFolder = folder;
        LaunchVendorOsLoader();
        EXPECT_EQ(gCalls.size(), started ? 1U : 0U) << ToUtf8(folder);
    }
}

// A TPM 2.0 with SHA-1, SHA-256 and SM3 banks, of which SHA-256 and SM3 are active.
TEST(BoardHooks, TheTpmDriversFindingsGoIntoTheSettings) {
    constexpr uint64_t TPM_ACCESS_REGISTER = 0xFED40000;
    static TPM_STATE_PROTOCOL tpm{.SupportedBanks = 0x13};
    tpm.Flags[TPM_FLAG_VERSION_2] = 1;
    InstallProtocolOnNewHandle(&tpm);
    StoreVariable(PCR_BITMAP_VARIABLE_NAME, PCR_BITMAP_VARIABLE_GUID, ToBytes(AsBytes(uint32_t{0x12})));
    StartBoardAndDriver();
    EnterEngineSetup();
    // Where the front end publishes the setup services, through which the handler finds the settings.
    RunHook(HOOK_SETUP_START);
    const auto setupByte = [](size_t offset) { return gCurrentValueCache[VARIABLE_SETUP][offset]; };
    const uint8_t discrete = 1;
    ASSERT_EQ(SetCachedValue(VARIABLE_SETUP, offsetof(SETUP_VARIABLE, TpmDiscrete), 1, &discrete), EFI_SUCCESS);
    TestHardware().memory[TPM_ACCESS_REGISTER] = 0xFF;

    ApplyTpmSetupState();
    EXPECT_EQ(setupByte(offsetof(SETUP_VARIABLE, TpmAbsent)), 1);
    EXPECT_EQ(setupByte(offsetof(SETUP_VARIABLE, Tpm20Device)), 1);
    const ByteSpan active =
        ByteSpan(gCurrentValueCache[VARIABLE_SETUP]).subspan(offsetof(SETUP_VARIABLE, PcrBankActive), 5);
    const ByteSpan supported =
        ByteSpan(gCurrentValueCache[VARIABLE_SETUP]).subspan(offsetof(SETUP_VARIABLE, PcrBankSupported), 5);
    EXPECT_THAT(ToBytes(active), ElementsAre(0, 2, 0, 0, 0x10)) << "the bits are kept as they are masked";
    EXPECT_THAT(ToBytes(supported), ElementsAre(1, 2, 0, 0, 1));
}

// Setup started without the compatibility module; with Secure Boot off and the mode automatic, the save brings it in.
TEST(BoardHooks, TheSaveBringsTheCompatibilityModuleInLineWithSecureBoot) {
    StartBoardAndDriver();
    PoolBytes setup;
    ReadVariable(SETUP_VARIABLE_NAME, SETUP_VARIABLE_GUID, setup);
    setup[offsetof(SETUP_VARIABLE, CsmLaunch)] = CSM_NOT_LAUNCHED;
    setup[offsetof(SETUP_VARIABLE, CsmMode)] = 0;
    StoreVariable(SETUP_VARIABLE_NAME, SETUP_VARIABLE_GUID, ToBytes(setup));
    StoreVariable(DEFAULT_BOOT_ORDER_NAME, DEFAULT_BOOT_ORDER_GUID, {1, 0});
    EnterEngineSetup();
    RunHook(HOOK_SETUP_START);

    SignalEventByProtocolInstall(SETUP_SAVED_GUID);
    const ByteSpan working = gCurrentValueCache[VARIABLE_SETUP];
    EXPECT_EQ(working[offsetof(SETUP_VARIABLE, CsmLaunch)], CSM_LAUNCHED);
    EXPECT_THAT(ToBytes(working.subspan(offsetof(SETUP_VARIABLE, BootDeviceControl), 5)), ElementsAre(0, 5, 5, 2, 5));
    EXPECT_FALSE(StoredVariable(DEFAULT_BOOT_ORDER_NAME, DEFAULT_BOOT_ORDER_GUID));
}

TEST(BoardHooks, APendingResetHappensAsTheLogoIsShown) {
    static RESET_REQUEST_PROTOCOL request{.Pending = 1, .ResetType = EfiResetWarm};
    InstallProtocolOnNewHandle(&request);
    Machine machine([] { ResetIfPending(); });
    EXPECT_TRUE(machine.RunToEnd());
    EXPECT_EQ(machine.Reset(), EfiResetWarm);
    EXPECT_EQ(request.Pending, 0);
}

// The policy may waive the power-on password, unless "CheckUserPSW" asks for it.
TEST(BoardHooks, ThePasswordPolicyAndItsOverride) {
    static PASSWORD_POLICY_PROTOCOL policy{.SkipBootPassword = 1};
    InstallProtocolOnNewHandle(&policy);
    built_in_forms::EngineSetupVariable passwords{};
    passwords.UserPassword[0] = u'A';
    StoreVariable(ENGINE_SETUP_VARIABLE_NAME, ENGINE_SETUP_VARIABLE_GUID, ToBytes(AsBytes(passwords)));
    for (const bool forced : {false, true}) {
        RunOneBoot([&] {
            if (forced)
                StoreVariable(u"CheckUserPSW", CHECK_USER_PASSWORD_VARIABLE_GUID, {1});
            StartSmallBoard();
            Machine machine([] { CheckUserPasswordVariable(); });
            EXPECT_EQ(machine.RunToEnd(5s), !forced) << "the prompt waits for the password";
        });
    }
}

TEST(BoardHooks, TheHandlersThatNeedNoProtocol) {
    StartSmallBoard();
    TestHardware().ports[CMOS_DATA_PORT] = 0xFF;
    TestHardware().portWrites.clear();
    ClearCmosFlagBeforeReset();
    EXPECT_THAT(TestHardware().portWrites,
                ElementsAre(PortWrite{CMOS_INDEX_PORT, 0x84}, PortWrite{CMOS_DATA_PORT, 0xFD}));

    CountSetupSaves();
    CountSetupSaves();
    EXPECT_EQ(StoredVariable(u"SetUpdateCountVar", SET_UPDATE_COUNT_GUID), Bytes({2, 0, 0, 0}));

    StoreVariable(u"LastBoot", FAST_BOOT_VARIABLE_GUID, {1});
    DeleteLastBootVariable();
    EXPECT_FALSE(StoredVariable(u"LastBoot", FAST_BOOT_VARIABLE_GUID));
}

// The list's first menu is taken when it is for every flow or for the current one, up to the next menu or an empty row.
TEST(BoardHooks, TheBootFlowPagesAreTheRowsOfTheFirstMenuWhenItFits) {
    constexpr EFI_GUID FORMS = "5E1C0B2A-7D3F-4A86-9C21-3B4D5E6F7A8B"_guid;
    const PageSelector menus[] = {{BOOT_FLOW_MENU_HEADER_GUID, BOOT_FLOW_BOOT_TO_SETUP},
                                  {FORMS, 1},
                                  {FORMS, 2},
                                  {BOOT_FLOW_MENU_HEADER_GUID, BOOT_FLOW_NORMAL},
                                  {FORMS, 3}};
    EXPECT_EQ(SelectBootFlowPages(menus, BOOT_FLOW_BOOT_TO_SETUP).size(), 2U);
    EXPECT_TRUE(SelectBootFlowPages(menus, BOOT_FLOW_BOOT_POPUP).empty());
    const std::span<const PageSelector> forAll = std::span(menus).subspan(3);
    ASSERT_EQ(SelectBootFlowPages(forAll, BOOT_FLOW_BOOT_POPUP).size(), 1U);
    EXPECT_EQ(SelectBootFlowPages(forAll, BOOT_FLOW_BOOT_POPUP)[0].formId, 3);
    const PageSelector cut[] = {
        {BOOT_FLOW_MENU_HEADER_GUID, BOOT_FLOW_NORMAL}, {FORMS, 1}, {EFI_GUID{}, 0}, {FORMS, 2}};
    EXPECT_EQ(SelectBootFlowPages(cut, BOOT_FLOW_NORMAL).size(), 1U);
    EXPECT_TRUE(SelectBootFlowPages(std::span(menus).subspan(1), BOOT_FLOW_NORMAL).empty()) << "no menu header";
}

} // namespace host
