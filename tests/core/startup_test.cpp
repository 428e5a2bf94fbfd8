/*
 * Runs the driver's entry and tear-down on a simulated machine and checks what they leave behind.
 * The entry is started whole, with its setup data missing or cut off, and with a failing event or
 * allocation, and a failed entry is judged by comparing counts of protocols, events and pool
 * blocks. The tear-down and hook tests work on global state, so the one that changes the flow
 * depth puts it back.
 */
#include <gmock/gmock.h>

#include "board/forms/forms_driver.h"
#include "core/hooks/hooks.h"
#include "core/post/post_state.h"
#include "core/setup_data/setup_data.h"
#include "core/startup/driver_entry.h"
#include "core/strings/hii_strings.h"
#include "forms/browser/form_browser.h"
#include "forms/text/browser/application_object.h"
#include "platform/protocols/post_screen_services.h"
#include "tests/host/console.h"
#include "tests/host/hii.h"
#include "tests/host/machine.h"
#include "tests/host/memory.h"
#include "tests/host/storage.h"
#include "tests/support/setup_engine.h"

using namespace host;

namespace {

constexpr EFI_GUID DRIVER_FILE = "7D1E4B60-2C95-4A8F-B3D7-58E0A6C91F24"_guid;

Bytes BoardSetupData() {
    return ReadHostFile(BuildPath("generated/setup_data.bin"));
}

auto Resources() {
    return std::tuple(InstalledProtocolCount(), OpenEventCount(), PoolBlockCount());
}

// Whether the entry failed; it must then have left nothing behind.
bool EntryFailsCleanly(EFI_HANDLE image) {
    const auto before = Resources();
    // A successful entry returns before the comparison, since a running driver holds protocols,
    // events and memory.
    if (!EFI_ERROR(SetupDriverEntry(image, gST)))
        return false;
    EXPECT_EQ(Resources(), before);
    return true;
}

} // namespace

TEST(DriverEntry, InstallsItsProtocolsAndReplacesAnotherBrowser) {
    EFI_FORM_BROWSER2_PROTOCOL earlier{};
    InstallProtocolOnNewHandle(&earlier);
    StartBoardAndDriver();

    const auto browsers = LocateHandles<EFI_FORM_BROWSER2_PROTOCOL>();
    ASSERT_EQ(browsers.size(), 1);
    EXPECT_EQ(HandleProtocol<EFI_FORM_BROWSER2_PROTOCOL>(browsers[0]), &gFormBrowser2Instance);
    EXPECT_TRUE(HandleHasProtocol(browsers[0], POST_SCREEN_SERVICES_PROTOCOL::GUID));
    EXPECT_TRUE(HandleHasProtocol(browsers[0], BGRT_INVALIDATE_PROTOCOL::GUID));
    EXPECT_TRUE(IsProtocolInstalled(POST_KEY_QUERY_PROTOCOL::GUID));
    EXPECT_EQ(HiiText(gEngineHiiHandle, 6), "Disabled");
    EXPECT_EQ(gCurrentValueCache[VARIABLE_SETUP].size(), 457);
}

TEST(DriverEntry, FindsItsDataBehindAnotherSectionAndFailsWithoutIt) {
    EFI_HANDLE image = LoadDriverImage();
    BoardVolume().RemoveFile(DRIVER_FILE);
    BoardVolume().AddSection(DRIVER_FILE, EFI_SECTION_FREEFORM_SUBTYPE_GUID, Bytes(100));
    EXPECT_TRUE(EntryFailsCleanly(image));

    Bytes section = BoardSetupData();
    // The data is recognised by the GUID at the head of its section, so that goes in front. The
    // 100-byte section added earlier has the same section type and must be passed over.
    section.insert(section.begin(), AsBytes(SETUP_DATA_SECTION_GUID).begin(), AsBytes(SETUP_DATA_SECTION_GUID).end());
    BoardVolume().AddSection(DRIVER_FILE, EFI_SECTION_FREEFORM_SUBTYPE_GUID, section);
    EXPECT_EQ(SetupDriverEntry(image, gST), EFI_SUCCESS);
}

TEST(DriverEntry, SetupDataThatIsCutOffAnywhereLeavesNothingBehind) {
    const Bytes whole = BoardSetupData();
    // The step shrinks with the bytes that remain: for 1600 bytes it starts at 101, and once fewer
    // than 16 are left it is 1, so cuts near the end are tried one by one. The full size is left
    // out, because with it the entry would succeed.
    for (size_t size = 0; size < whole.size(); size += 1 + (whole.size() - size) / 16)
        EXPECT_TRUE(EntryFailsCleanly(LoadDriverImage(ByteSpan(whole).first(size)))) << size;
}

TEST(DriverEntry, AFailedEventOrAllocationEitherDoesNoHarmOrLeavesNothingBehind) {
    ASSERT_EQ(board::InstallSetupForms(), EFI_SUCCESS);
    EFI_HANDLE image = LoadDriverImage();
    EXPECT_TRUE(RunOneBoot([&] {
        FailEventCreation(0);
        return EntryFailsCleanly(image);
    }));
    // Each round fails a later allocation in a boot of its own. The loop ends when the entry
    // finishes with the failure still pending, which means that it never got as far as that
    // allocation.
    for (size_t nth = 0; RunOneBoot([&] {
             FailAllocation(nth);
             SCOPED_TRACE(nth);
             // The result is dropped because the entry may survive a failed allocation; if it does
             // not, the check for leftovers inside still counts.
             EntryFailsCleanly(image);
             return !AllocationFailurePending();
         });
         ++nth) {
    }
}

TEST(DriverEntry, TheTearDownGivesBackItsStatusAlsoWithNothingLoaded) {
    ConnectTextOutput();
    const auto before = Resources();
    EXPECT_EQ(ShutdownSetupEngine(EFI_ABORTED), EFI_ABORTED);
    EXPECT_EQ(Resources(), before);
    StartBoardAndDriver();
    EXPECT_EQ(ShutdownSetupEngine(EFI_SUCCESS), EFI_SUCCESS);
    EXPECT_EQ(ShutdownSetupEngine(EFI_NOT_FOUND), EFI_NOT_FOUND);
    EXPECT_TRUE(gCurrentValueCache.empty());
}

TEST(DriverEntry, ATearDownDeepInNestedFlowsLeavesTheRunningTextBrowserAlone) {
    StartBoardAndDriver();
    gSetupApplication = CreateTextObject<ApplicationObject>();
    ASSERT_NE(gSetupApplication, nullptr);
    gSetupApplication->SetExitRequest(true);
    const uint64_t depthBefore = gPostFlowDepth;

    // At depth 3 the tear-down withdraws the exit request and the application lives on; at depth 2
    // the same call removes the application.
    gPostFlowDepth = 3;
    ShutdownSetupEngine(EFI_SUCCESS);
    ASSERT_NE(gSetupApplication, nullptr);
    EXPECT_FALSE(gSetupApplication->IsExitRequested());

    gPostFlowDepth = 2;
    ShutdownSetupEngine(EFI_SUCCESS);
    EXPECT_EQ(gSetupApplication, nullptr);
    gPostFlowDepth = depthBefore;
}

TEST(Hooks, OnlyAHookThatIsNotListedRunsItsDefault) {
    int defaults = 0;
    RunHook(HOOK_RESERVED_27, [&] { ++defaults; });
    RunHook(HOOK_POST_FLOW_START, [&] { ++defaults; });
    EXPECT_EQ(defaults, 0);
    // The 39 listed ids run without a gap from 0xFFFF0001 to 0xFFFF0027, so this is the first id
    // past the table.
    RunHook(PlainHook{0xFFFF0028}, [&] { ++defaults; });
    EXPECT_EQ(defaults, 1);

    const auto seven = [](void*) { return uint64_t{7}; };
    EXPECT_EQ(RunHookReturnLast(HOOK_RESERVED_10, seven, nullptr), 0);
    EXPECT_EQ(RunHookReturnLast(QueryHook{0xFFFF0028}, seven, nullptr), 7);

    ASSERT_EQ(gSetupHookTable.size(), 39);
    for (uint32_t i = 0; i < gSetupHookTable.size(); ++i)
        EXPECT_EQ(gSetupHookTable[i].Id, 0xFFFF0001 + i);
}
