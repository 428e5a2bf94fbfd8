/*
 * Checks two protocols through which other code uses setup: the POST screen services, whose box
 * functions are replaced while setup runs, and the setup services, which hand out working values
 * and dialogs. The first test stops in the POST flow to copy the function pointers, enters setup,
 * and compares them again at the moment the signal for leaving setup is installed. The second
 * follows one variable from the cache table through its working buffer to the store, then tries
 * null arguments and a message box.
 */
#include "core/post/post_state.h"
#include "core/setup_data/records.h"
#include "core/strings/hii_strings.h"
#include "platform/protocol.h"
#include "platform/protocols/post_boxes.h"
#include "platform/protocols/post_screen_services.h"
#include "platform/protocols/post_signals.h"
#include "platform/protocols/setup_services.h"
#include "platform/text.h"
#include "resources/strings/dialogs.h"
#include "resources/strings/text_mode.h"
#include "tests/host/clock.h"
#include "tests/host/firmware.h"
#include "tests/host/variables.h"
#include "tests/support/setup_fixture.h"

namespace host {
namespace {

using PostServicesSwap = SetupTest;

// Only its address matters here: it differs from the text-mode and the graphical function, so the
// test can tell whether it was overwritten.
EFI_STATUS EFIAPI OtherDriversInfoBox(const char16_t*, const char16_t*, size_t, EFI_EVENT*) {
    return EFI_SUCCESS;
}

// While setup runs, a driver's boxes are graphical; afterwards they are the text-mode ones again, and what another
// driver changed of the other members meanwhile stays.
TEST_F(PostServicesSwap, OnlyTheGraphicalMembersArePutBack) {
    PowerOn();
    ASSERT_TRUE(GetMachine().RunUntil([] { return gPostState == POST_STATE_POST_FLOW; }));
    // The reference follows every later change of the installed table, while textMode keeps the
    // members as they are before setup.
    auto& services = *LocateProtocol<POST_SCREEN_SERVICES_PROTOCOL>();
    const POST_SCREEN_SERVICES_PROTOCOL textMode = services;
    std::optional<POST_SCREEN_SERVICES_PROTOCOL> afterSetup;
    // Registered before setup starts, so the members are copied at the signal itself and not after
    // whatever the rest of the boot does.
    OnProtocolInstall(SETUP_LEFT_SIGNAL_GUID, [&] { afterSetup.emplace(services); });
    host::PressKey(SCAN_DELETE);
    ASSERT_TRUE(GetMachine().RunUntil([] { return gPostState == POST_STATE_SETUP_RUNNING; }));
    Settle();
    EXPECT_NE(services.ShowPostMessageBox, textMode.ShowPostMessageBox);
    EXPECT_NE(services.ShowPostMenu, textMode.ShowPostMenu);
    // Putting back the whole table from a copy would wipe this out, which is what the last
    // comparison would catch.
    services.ShowPostInfoBox = OtherDriversInfoBox;

    PressKey(SCAN_ESC);
    ASSERT_TRUE(Shows("Quit without saving?"));
    Click("Ok");
    Click("Continue Boot");
    ASSERT_TRUE(afterSetup.has_value());
    EXPECT_EQ(afterSetup->ShowPostMessageBox, textMode.ShowPostMessageBox);
    EXPECT_EQ(afterSetup->ShowPostMenu, textMode.ShowPostMenu);
    EXPECT_EQ(afterSetup->StartPostProgressBar, textMode.StartPostProgressBar);
    EXPECT_EQ(afterSetup->StepPostProgressBar, textMode.StepPostProgressBar);
    EXPECT_EQ(afterSetup->ShowPostProgressBox, textMode.ShowPostProgressBox);
    EXPECT_EQ(afterSetup->ShowPostInfoBox, OtherDriversInfoBox);
    // Takes the test's own function out of the table again.
    services.ShowPostInfoBox = textMode.ShowPostInfoBox;
}

// Board code reaches the engine's tables and the live working values through the setup services, and its boxes are
// the graphical ones while setup runs.
TEST_F(PostServicesSwap, SetupServicesHandOutTheLiveValuesAndTheDialogs) {
    EnterSetup();
    auto& setup = *LocateProtocol<SETUP_SERVICES_PROTOCOL>();
    SETUP_VARIABLE_CACHE cache{};
    EXPECT_EQ(setup.GetVariableCache(nullptr), EFI_INVALID_PARAMETER);
    ASSERT_EQ(setup.GetVariableCache(&cache), EFI_SUCCESS);
    const uint32_t index = ControlNamed("Spread Spectrum").VariableIndex;
    ASSERT_LT(index, cache.VariableTable[0]);
    // The table's first word is the number of records, and the words after it are byte offsets
    // from the table's start. Record 3, for example, has its offset in word 4, hence 1 + index.
    const auto& record = *reinterpret_cast<const SETUP_VARIABLE_RECORD*>(
        reinterpret_cast<const uint8_t*>(cache.VariableTable) + cache.VariableTable[1 + index]);
    const std::u16string name(BoundedText(record.Name));
    ASSERT_EQ(index, VariableNamed(name));

    void* buffer = nullptr;
    size_t size = 0;
    ASSERT_EQ(setup.FindCachedVariable(name.c_str(), &record.Guid, &buffer, &size), EFI_SUCCESS);
    EXPECT_EQ(buffer, cache.Cache[index].Buffer);
    EXPECT_EQ(size, cache.Cache[index].Size);
    // One flipped bit keeps the name but makes the GUID another one, so a lookup by name alone
    // would wrongly succeed.
    EFI_GUID otherGuid = record.Guid;
    otherGuid.Data1 ^= 1;
    // Starts at an address that is no cache buffer, so a failed lookup that wrote to it would
    // show.
    void* untouched = &size;
    EXPECT_EQ(setup.FindCachedVariable(name.c_str(), &otherGuid, &untouched, &size), EFI_NOT_FOUND);
    EXPECT_EQ(untouched, &size);
    EXPECT_EQ(setup.FindCachedVariable(nullptr, &record.Guid, &buffer, &size), EFI_INVALID_PARAMETER);

    // A copy, because the change below alters the buffer in place.
    const Bytes before(static_cast<uint8_t*>(buffer), static_cast<uint8_t*>(buffer) + size);
    const uint64_t spread = ValueOf("Spread Spectrum");
    ASSERT_EQ(Change("Spread Spectrum", spread == 0 ? 1 : 0), EFI_SUCCESS);
    EXPECT_NE(Bytes(static_cast<uint8_t*>(buffer), static_cast<uint8_t*>(buffer) + size), before)
        << "the buffer is the working value itself";
    setup.LoadStandardDefaults();
    // Holds only because the value read before the change is the standard default.
    EXPECT_EQ(ValueOf("Spread Spectrum"), spread);

    size_t readSize = 0;
    void* stored = setup.ReadVariableByIndex(index, &readSize);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(Bytes(static_cast<uint8_t*>(stored), static_cast<uint8_t*>(stored) + readSize),
              StoredVariable(name, record.Guid));
    // The caller owns the buffer that ReadVariableByIndex returns, unlike the one from
    // FindCachedVariable, which belongs to the cache.
    gBS->FreePool(stored);
    EXPECT_EQ(setup.WriteVariableByIndex(index, nullptr, 1), EFI_INVALID_PARAMETER);
    EXPECT_EQ(setup.LaunchProfilePage(nullptr), EFI_INVALID_PARAMETER);
    setup.ShowGuiEditBox(nullptr, 0, 0, nullptr, 1);
    EXPECT_EQ(setup.GetEditCommitFlags(), 0u);
    EXPECT_EQ(setup.ReturnZero(), 0u);

    EXPECT_EQ(setup.ShowHiiMessageBox(nullptr, POST_MSGBOX_OK), SETUP_MESSAGE_BOX_FAILED);
    const MESSAGE_BOX_ENTRY entry{
        .TitleStringId = STRING_ERROR, .PackageHandle = ENGINE_PACKAGE, .TextStringId = STRING_NO_VALID_FILE};
    bool graphical = false;
    // The message box call returns only once the box is answered, so the look at the screen and
    // the Enter key are scheduled beforehand, to run while it is open.
    After(200ms, [&] {
        graphical = Shows("No Valid File Available in the Selected File System");
        PressCharacter(u'\r');
    });
    EXPECT_EQ(setup.ShowHiiMessageBox(&entry, POST_MSGBOX_YES_NO), POST_MSGBOX_FIRST_BUTTON);
    EXPECT_TRUE(graphical);
}

} // namespace
} // namespace host
