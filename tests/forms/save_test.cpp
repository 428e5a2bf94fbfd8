/*
 * Follows edited values from the cache to the stored variables and to the drivers that own them.
 * An edit changes the cache; a save checks the rules, writes the engine's own variables and routes
 * changed varstores to their driver as configuration strings, while a discard goes back to the
 * previous values. The tests watch this through the stored variables, the strings the driver
 * received, the boxes shown and one log that mixes variable names with signal marks. Some run
 * several boots over the same stored variables. Boot and driver orders have rules of their own and
 * are tested last.
 */
#include "forms/storage/save.h"

#include "board/console/key_code_input.h"
#include "board/forms/board_forms.h"
#include "core/boot/boot_options.h"
#include "core/startup/driver_entry.h"
#include "core/text/text_screen.h"
#include "core/variables/default_caches.h"
#include "core/variables/default_orders.h"
#include "forms/controls/load_option_edits.h"
#include "forms/storage/config_strings.h"
#include "forms/storage/form_values.h"
#include "forms/storage/variable_config_access.h"
#include "forms/text/engine_messages.h"
#include "platform/device_paths.h"
#include "tests/forms/sample_fixture.h"
#include "tests/host/console.h"
#include "tests/host/machine.h"

using namespace host;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::StartsWith;
using Save = SampleTest;

namespace {

using Order = std::vector<uint16_t>;

// Reads 16-bit numbers with the low byte first: the bytes 3, 0, 1, 0 become 3, 1.
Order AsOrder(ByteSpan bytes) {
    Order order;
    for (ByteReader reader(bytes); !reader.AtEnd();)
        order.push_back(reader.U16());
    return order;
}

// A load option begins with its attributes, low byte first, and the active flag is the lowest bit,
// so the first byte is enough. The option has to be stored.
bool IsStoredActive(const std::u16string& option) {
    return (StoredVariable(option)->front() & LOAD_OPTION_ACTIVE) != 0;
}

void StoreThreeBootOptions() {
    StoreLoadOption(u"Boot0001", u"One");
    StoreLoadOption(u"Boot0002", u"Two");
    StoreLoadOption(u"Boot0003", u"Three");
    StoreVariable(u"BootOrder", EFI_GLOBAL_VARIABLE_GUID, {1, 0, 2, 0, 3, 0});
}

// The boxes are captured before setup is entered, so that one raised on entry is recorded too.
void StartSetup() {
    StartBoardAndDriver();
    CaptureMessageBoxes();
    EnterEngineSetup();
}

// Writes one 16-bit entry, at byte 6 for slot 3. The whole order is returned, because a choice for
// one slot can move the entries of others.
Order ChooseForSlot(uint32_t variable, uint32_t slot, uint16_t option) {
    EXPECT_EQ(SetCachedValue(variable, slot * sizeof(option), sizeof(option), &option), EFI_SUCCESS);
    return AsOrder(gCurrentValueCache[variable]);
}

// Puts a mark among the variable writes whenever the signal is given.
void LogSignal(const EFI_GUID& signal, const char* mark) {
    // Sharing one log with the writes lets a test see what came before and after the signal. The
    // handler keeps the pointer and not the text, so the mark has to outlive it; the callers pass
    // literals.
    OnProtocolInstall(signal, [mark] { VariableWrites().emplace_back(mark); });
}

// "GUID=…&NAME=…&PATH=…" of a request or configuration for the whole-variable access.
std::u16string ConfigHeader(const EFI_GUID& guid, std::u16string_view name, ByteSpan path) {
    std::string text = "GUID=";
    // Room for the longest piece, four hex digits and the closing zero.
    char digits[8];
    // The GUID goes out byte by byte as it lies in memory, not in the grouped form in which it is
    // usually written.
    for (const uint8_t byte : AsBytes(guid)) {
        snprintf(digits, sizeof(digits), "%02x", byte);
        text += digits;
    }
    text += "&NAME=";
    // Each character of the name takes four digits, so "S" becomes 0053; the bytes of the path
    // take two.
    for (const char16_t character : name) {
        snprintf(digits, sizeof(digits), "%04x", character);
        text += digits;
    }
    text += "&PATH=";
    for (const uint8_t byte : path) {
        snprintf(digits, sizeof(digits), "%02x", byte);
        text += digits;
    }
    return ToUtf16(text);
}

} // namespace

TEST(SaveAcrossBoots, ABufferIsRoutedWholeAtTheSaveAndNotBefore) {
    StoreSampleValues();
    // What one boot stores is what the next one finds; the driver and the engine are made anew in
    // each.
    RunOneBoot([] {
        FormsDriver driver(sample_forms::SAMPLE_PACKAGE_LIST);
        // Set before setup is entered, which is when the engine asks the driver for its named
        // values.
        driver.namedValues = {{"ID", "0"}, {"Label", ""}};
        StartSetup();
        Change("Second", 0xAB);
        Change("Identifier", 0x1F);
        Change("Label", u'é');
        // Three edits and still nothing handed over: the driver hears of them at the save.
        EXPECT_THAT(driver.routed, IsEmpty());
        EXPECT_EQ(SaveChanges(), EFI_SUCCESS);
        // VALUE reads as one number with the highest byte first, so the bytes 1, 0xAB, 3, 4 appear
        // as 0403AB01. The whole buffer goes out although a single byte was edited.
        EXPECT_THAT(driver.routed,
                    testing::IsSupersetOf({"OFFSET=0&WIDTH=4&VALUE=0403AB01", "ID=001F&", "Label=00E9&"}));
    });
    RunOneBoot([] {
        FormsDriver driver(sample_forms::SAMPLE_PACKAGE_LIST);
        StartSetup();
        EXPECT_EQ(ValueOf("Second"), 0xAB);
    });
}

TEST_F(Save, TheNetworkDriversOwnVarStoreIsNeverWritten) {
    // The name alone must not stop the write: with the sample GUID this variable is routed like
    // any other.
    SETUP_VARIABLE_RECORD variable{.Guid = SAMPLE_GUID, .Name = u"UndiNVData", .HiiHandle = driver.Handle()};
    EXPECT_EQ(WriteVariableThroughHii(variable, Bytes{1, 2, 3}), EFI_SUCCESS);
    variable.Guid = "A31ABB16-C627-475B-988E-7EE0776740F3"_guid;
    // Name and GUID together match the exception. The call reports success, yet the list of routed
    // strings below has the first write only.
    EXPECT_EQ(WriteVariableThroughHii(variable, Bytes{4, 5, 6}), EFI_SUCCESS);
    EXPECT_THAT(driver.routed, ElementsAre("OFFSET=0&WIDTH=3&VALUE=030201"));
}

TEST_F(Save, AWholeVariableIsReadAndWrittenThroughItsConfigurationStrings) {
    EFI_HII_CONFIG_ACCESS_PROTOCOL& access = VARIABLE_CONFIG_ACCESS;
    // The access looks a device up by the path in the header, so the test needs a handle that has
    // one.
    const EFI_HANDLE device = AddPciDevice(9, 0);
    const Bytes path = ToBytes(DevicePathBytes(DevicePathFromHandle(device)));
    const std::u16string header = ConfigHeader(SAMPLE_GUID, u"SampleBytes", path);
    const char16_t* progress = nullptr;
    char16_t* results = nullptr;
    // The caller owns the results, so they go back to the pool after each call. Setting the
    // pointer to null keeps a later failing call from freeing them twice.
    const auto extract = [&](const std::u16string& request) {
        const EFI_STATUS status = access.ExtractConfig(&access, request.c_str(), &progress, &results);
        const std::string text = EFI_ERROR(status) ? "" : ToUtf8(results);
        if (results != nullptr)
            gBS->FreePool(std::exchange(results, nullptr));
        return std::pair(status, text);
    };
    // A header that names no element asks for the whole variable.
    EXPECT_THAT(extract(header).second, testing::EndsWith("&OFFSET=0&WIDTH=4&VALUE=04030201"));
    // Two bytes from offset 1 are 2 and 3, written with the higher one first as 0302.
    EXPECT_THAT(extract(header + u"&OFFSET=1&WIDTH=2").second, testing::HasSubstr("VALUE=0302"));
    const std::u16string strange = header + u"&LABEL=1";
    EXPECT_EQ(extract(strange).first, EFI_INVALID_PARAMETER);
    // On a string it can't read, progress points to the "&" where the part that was not understood
    // begins.
    EXPECT_EQ(std::u16string_view(progress), u"&LABEL=1");
    EXPECT_EQ(extract(ConfigHeader(SAMPLE_GUID, u"Missing", path)).first, EFI_NOT_FOUND);
    EXPECT_EQ(extract(u"NAME=00").first, EFI_INVALID_PARAMETER);
    EXPECT_EQ(access.ExtractConfig(&access, header.c_str(), nullptr, &results), EFI_INVALID_PARAMETER);

    const auto route = [&](const std::u16string& configuration) {
        return access.RouteConfig(&access, configuration.c_str(), &progress);
    };
    // One byte is replaced in the stored variable and its neighbours keep their values.
    EXPECT_EQ(route(header + u"&OFFSET=1&WIDTH=1&VALUE=09"), EFI_SUCCESS);
    EXPECT_EQ(StoredVariable(u"SampleBytes", SAMPLE_GUID), Bytes({1, 9, 3, 4}));
    // The variable doesn't exist yet. It is made just long enough for the element, offset 2 and
    // width 1, and the bytes in front of it are zero.
    EXPECT_EQ(route(ConfigHeader(SAMPLE_GUID, u"Fresh", path) + u"&OFFSET=2&WIDTH=1&VALUE=07"), EFI_SUCCESS);
    EXPECT_EQ(StoredVariable(u"Fresh", SAMPLE_GUID), Bytes({0, 0, 7}));
    // With an empty path no device is found, and the write must leave no variable behind.
    EXPECT_EQ(route(ConfigHeader(SAMPLE_GUID, u"Nowhere", {}) + u"&OFFSET=0&WIDTH=1&VALUE=01"), EFI_NOT_FOUND);
    EXPECT_FALSE(StoredVariable(u"Nowhere", SAMPLE_GUID));
    EXPECT_EQ(access.RouteConfig(&access, header.c_str(), nullptr), EFI_INVALID_PARAMETER);
}

// A driver may take each write of its varstore as a new configuration, as a network boot driver adds a boot option.
TEST_F(Save, AnUnchangedVarStoreIsNotRoutedWhileTheEnginesOwnVariablesAreWritten) {
    // Returns a copy of the log, so the next round may clear it without touching what was
    // returned.
    const auto save = [] {
        VariableWrites().clear();
        EXPECT_EQ(SaveChanges(), EFI_SUCCESS);
        return VariableWrites();
    };
    // The second round shows that the first save did not itself leave something that counts as a
    // change.
    for (int i = 0; i < 2; ++i) {
        const std::vector<std::string> written = save();
        EXPECT_THAT(driver.routed, IsEmpty());
        EXPECT_THAT(written, testing::IsSupersetOf({"Setup", "Timeout"}));
        EXPECT_THAT(written, testing::Not(Contains("SampleDirect")));
    }

    Change("Second", 0xAB);
    Change("Identifier", 0x1F);
    Change("At the bottom", 3);
    // "At the bottom" lives in a variable that the engine writes itself, so it appears among the
    // writes and not among the routed strings.
    EXPECT_THAT(save(), Contains("SampleDirect"));
    // Each changed varstore is routed once. "Label" was not edited and is missing, although it
    // comes from the same driver as "Identifier".
    EXPECT_THAT(driver.routed, testing::UnorderedElementsAre("OFFSET=0&WIDTH=4&VALUE=0403AB01", "ID=001F&"));
    driver.routed.clear();
    EXPECT_THAT(save(), testing::Not(Contains("SampleDirect")));
    EXPECT_THAT(driver.routed, IsEmpty()) << "what a save handed over is what the driver holds";

    // The driver changes its value behind the engine's back: a save without an edit leaves it.
    StoreVariable(u"SampleBytes", SAMPLE_GUID, {9, 9, 9, 9});
    save();
    EXPECT_EQ(StoredVariable(u"SampleBytes", SAMPLE_GUID), Bytes({9, 9, 9, 9}));
}

TEST_F(Save, ARefusedSaveDoesNothingAndACorrectedOneKeepsItsOrder) {
    // The marks show in the log where the two signals fall among the writes.
    LogSignal(SETUP_SAVED_GUID, "saved");
    LogSignal(SETUP_SAVE_FINISHED_GUID, "finished");
    Change("Limited", 10);
    EXPECT_EQ(SaveChanges(), EFI_ABORTED);
    EXPECT_THAT(boxes->shown, ElementsAre("Submit error: At most nine"));
    // The log would hold "saved" too, so an empty one means that neither a write nor a signal went
    // out.
    EXPECT_THAT(VariableWrites(), IsEmpty());
    // The refused value stays in the cache for the user to correct, as the next step does.
    EXPECT_EQ(ValueOf("Limited"), 10);

    Change("Limited", 9);
    EXPECT_EQ(SaveChanges(), EFI_SUCCESS);
    const std::vector<std::string>& log = VariableWrites();
    EXPECT_EQ(log.front(), "saved");
    EXPECT_THAT(log, Contains("SampleDirect"));
    // The counter is the last variable written and the closing signal comes after it, so a
    // listener finds the complete save.
    EXPECT_THAT(std::vector(log.end() - 2, log.end()), ElementsAre("SetUpdateCountVar", "finished"));
}

TEST_F(Save, ASaveCountsItselfAndMarksANeededReset) {
    Change("Fast Boot", 1);
    // Set by hand, so the marker doesn't depend on which question asks for a reset.
    gResetRequired = true;
    ASSERT_EQ(SaveChanges(), EFI_SUCCESS);
    EXPECT_EQ(StoredVariable(u"Setup")->at(offsetof(board::SetupVariable, FastBoot)), 1);
    EXPECT_EQ(StoredVariable(u"ResetMarker"), Bytes({1, 0}));
    // The counter is compared with its own earlier value, so it doesn't matter where it starts.
    const uint64_t count = LoadLittleEndian(*StoredVariable(u"SetUpdateCountVar"));
    ASSERT_EQ(SaveChanges(), EFI_SUCCESS);
    EXPECT_EQ(LoadLittleEndian(*StoredVariable(u"SetUpdateCountVar")), count + 1);
}

// The prompts of the text-mode setup: Enter takes the first button, Esc counts as the second.
TEST_F(Save, APromptThatIsDeclinedOrRefusedWritesNothingAndAnAcceptedOneLeavesSetup) {
    ConnectKeyboard();
    ConnectTextOutput();
    ASSERT_EQ(board::InstallKeyCodeInput(), EFI_SUCCESS);
    ASSERT_EQ(AllocateScreenBuffers(), EFI_SUCCESS);
    const auto answer = [](bool (*prompt)(), bool yes) {
        // Starts as the opposite of the answer, so a prompt that gives no result can't pass for
        // one that did.
        bool result = !yes;
        // A prompt waits for a key, so it runs in a machine of its own while the test lets time
        // pass and then presses one.
        Machine machine([&] { result = prompt(); });
        // Gives the prompt time to draw, so the screen can be checked before the key goes in.
        machine.RunFor(100ms);
        EXPECT_TRUE(ScreenShows(" Yes ")) << ScreenText();
        yes ? PressCharacter(CHAR_CARRIAGE_RETURN) : PressKey(SCAN_ESC);
        EXPECT_TRUE(machine.RunToEnd());
        return result;
    };
    const auto saveAndExit = [] {
        return SaveChangesWithConfirm(ENGINE_MESSAGE_RECORDS[ENGINE_MESSAGE_SAVE_AND_EXIT]);
    };
    Change("Fast Boot", 1);
    EXPECT_FALSE(answer(saveAndExit, false));
    EXPECT_FALSE(answer(SaveChangesAndResetPrompt, false));
    EXPECT_FALSE(answer(ExitWithoutSavingPrompt, false));
    // Three declined prompts, and still no write; the edit below is kept as well.
    EXPECT_THAT(VariableWrites(), IsEmpty());
    EXPECT_EQ(ValueOf("Fast Boot"), 1);

    Change("Limited", 10);
    // Answering yes is not enough: the value 10 breaks the rule of "Limited", so the save is
    // refused and the prompt reports false.
    EXPECT_FALSE(answer(SaveChangesAndResetPrompt, true));
    EXPECT_THAT(VariableWrites(), IsEmpty());
    Change("Limited", 9);
    EXPECT_TRUE(answer(SaveChangesAndResetPrompt, true));
    EXPECT_TRUE(gSettingsSaved);
    EXPECT_TRUE(gResetRequired);
    EXPECT_EQ(StoredVariable(u"Setup")->at(offsetof(board::SetupVariable, FastBoot)), 1);

    Change("Fast Boot", 0);
    // Leaving without saving goes back to the values of the last save, so "Fast Boot" returns to
    // the 1 saved above and not to its first value.
    EXPECT_TRUE(answer(ExitWithoutSavingPrompt, true));
    EXPECT_FALSE(gSettingsSaved);
    EXPECT_TRUE(gResetRequired) << "the settings that were saved before still need the reset";
    EXPECT_EQ(ValueOf("Fast Boot"), 1);
    EXPECT_TRUE(answer(saveAndExit, true));
}

TEST(FailingWrites, EachLostEditIsReportedOnceAndStaysForTheNextSave) {
    // Saves the same edits again and again, letting a different variable write fail in each round,
    // until a save needs fewer writes than the number of the failing one.
    StoreSampleValues();
    StoreThreeBootOptions();
    StoreLoadOption(u"Boot0004", u"Four");
    // The variables that the edits below have to reach: four questions, the order, the option that
    // is disabled and the one that is deleted.
    const std::u16string edited[] = {u"Setup",     u"Timeout",  u"SampleBytes", u"SampleDirect",
                                     u"BootOrder", u"Boot0001", u"Boot0004"};
    const auto stored = [&] {
        std::vector<std::optional<Bytes>> values;
        for (const std::u16string& name : edited)
            values.push_back(StoredVariable(name));
        return values;
    };
    // Each round starts from this copy, so that the same edits mean the same writes and nth picks
    // the next one.
    const Bytes firstStart = ExportStoredVariables();

    size_t nth = 0;
    const auto saveWithOneFailure = [&] {
        FormsDriver driver(sample_forms::SAMPLE_PACKAGE_LIST);
        StartSetup();
        for (const char* prompt : {"Fast Boot", "POST Delay Time", "Second", "Limited"})
            Change(prompt, 1);
        // Disabling the first slot changes the order and also the attributes of Boot0001; the
        // deletion removes Boot0004.
        ChooseForSlot(VARIABLE_BOOT_ORDER, 0, gBootDisabledMarker);
        DeleteBootOption(4);
        std::vector<std::string>& shown = CaptureMessageBoxes().shown;
        // Entering setup and deleting show boxes too; the count below is meant for the save alone.
        shown.clear();
        const auto before = stored();

        FailVariableWrite(nth);
        const EFI_STATUS status = SaveChanges();
        // The failure is still waiting, so the save finished with fewer writes. Every write has
        // been tried and false ends the loop.
        if (VariableWriteFailurePending())
            return false;
        const auto between = stored();
        // One box for a failed save, however many values it concerns, and none for one that
        // succeeded.
        EXPECT_EQ(shown.size(), EFI_ERROR(status) ? 1 : 0) << nth;
        EXPECT_EQ(SaveChanges(), EFI_SUCCESS) << nth;
        const auto after = stored();
        // If the first save claimed success, the second must find nothing left to write.
        EXPECT_TRUE(EFI_ERROR(status) || between == after) << "a lost edit was not reported at write " << nth;
        for (size_t i = 0; i < after.size(); ++i) {
            // In the end every edit has arrived; a variable equal to its old value would mean an
            // edit that was dropped.
            EXPECT_NE(after[i], before[i]) << ToUtf8(edited[i]) << " at write " << nth;
            // After the failing save a variable holds the old value or the new one, not a mixture.
            EXPECT_TRUE(between[i] == before[i] || between[i] == after[i]) << ToUtf8(edited[i]) << " at write " << nth;
        }
        return true;
    };
    for (; RunOneBoot(std::function<bool()>(saveWithOneFailure)); ++nth)
        ImportStoredVariables(firstStart);
    // There were more failing writes than edited variables, so the loop did not end early.
    EXPECT_GT(nth, std::size(edited));
}

TEST_F(Save, AFormIsAppliedOrDiscardedWithTheFormsBelowItOnly) {
    const auto editThreeForms = [] {
        Change("First", 11);
        Change("In the middle", 12);
        Change("At the bottom", 13);
    };
    editThreeForms();
    // "Middle" holds the second question and leads to "Bottom" with the third. Both return to 0,
    // while "First" on the form above keeps its 11.
    EXPECT_EQ(DiscardFormValues(PageTitled("Middle").PageId), EFI_SUCCESS);
    EXPECT_EQ(std::tuple(ValueOf("First"), ValueOf("In the middle"), ValueOf("At the bottom")), std::tuple(11, 0, 0));
    EXPECT_THAT(VariableWrites(), IsEmpty());

    editThreeForms();
    // "Wide" shares SampleOther with "In the middle" but sits on a form that isn't below "Middle".
    Change("Wide", 0x100);
    EXPECT_EQ(ApplyFormValues(PageTitled("Middle").PageId), EFI_SUCCESS);
    const auto other = *ReadAt<sample_forms::OtherVariable>(*StoredVariable(u"SampleOther"));
    // Only the applied question reached the shared variable: 12 is stored and "Wide" is still 0
    // there. The unary plus passes plain numbers instead of references to the fields.
    EXPECT_EQ(std::tuple(+other.Middle, +other.Wide), std::tuple(12, 0));
    EXPECT_EQ(ReadAt<sample_forms::DirectVariable>(*StoredVariable(u"SampleDirect"))->Bottom, 13);
    EXPECT_EQ(StoredVariable(u"SampleBytes")->front(), 1);
    // The edit that was not applied is still waiting in the cache.
    EXPECT_EQ(ValueOf("Wide"), 0x100);
}

TEST_F(Save, DefaultsComeFromTheFormsUnlessTheDriverSuppliesOne) {
    // Plays a driver that offers its own default for question 7 and nothing for the others. It
    // accepts the calls around a change, since a refusal there would get in the way of the edits.
    driver.onCall = [](FormsDriver::Call& call) {
        if (call.action == EFI_BROWSER_ACTION_DEFAULT_STANDARD && call.question == 7)
            call.value.u8 = 9;
        return call.question == 7 || call.action <= EFI_BROWSER_ACTION_CHANGED ? EFI_SUCCESS : EFI_UNSUPPORTED;
    };
    Change("Computed", 77);
    Change("Fast Boot", 1);
    LogSignal(DEFAULTS_LOADED_GUID, "loaded");
    LoadDefaults(gStdDefaultsCache, nullptr);
    EXPECT_EQ(ValueOf("Fast Boot"), 0);
    EXPECT_EQ(ValueOf("First"), 7);
    EXPECT_EQ(ValueOf("In the middle"), 5);
    // 9 is what the driver supplied for "Mode"; the defaults above come from the forms.
    EXPECT_EQ(ValueOf("Mode"), 9);
    // The default of "Computed" is an expression, and loading the cached defaults leaves the
    // edited 77 alone.
    EXPECT_EQ(ValueOf("Computed"), 77);
    EXPECT_TRUE(gResetRequired);
    EXPECT_THAT(VariableWrites(), Contains("loaded"));
    // Loading defaults changes the cache; the stored bytes wait for a save.
    EXPECT_EQ(StoredVariable(u"SampleBytes"), Bytes({1, 2, 3, 4}));
}

TEST(Language, DefaultsLeaveItAndADiscardWritesItBack) {
    StoreVariable(u"PlatformLangCodes", EFI_GLOBAL_VARIABLE_GUID, ToBytes(AsBytes("en-US;fr-FR")));
    StoreVariable(u"PlatformLang", EFI_GLOBAL_VARIABLE_GUID, ToBytes(AsBytes("en-US")));
    StartSetup();
    // The second of the two language codes; the defaults that follow must not take this choice
    // back.
    Change("System Language", 1);
    LoadDefaults(gStdDefaultsCache, nullptr);
    EXPECT_EQ(ValueOf("System Language"), 1);

    Change("Fast Boot", 1);
    EXPECT_EQ(LoadPreviousValues(false), EFI_SUCCESS);
    // The language is restored in the stored variable as well, without a save, while "Fast Boot"
    // only needs its cached value back.
    EXPECT_EQ(StoredVariable(u"PlatformLang"), ToBytes(AsBytes("en-US")));
    EXPECT_EQ(ValueOf("System Language"), 0);
    EXPECT_EQ(ValueOf("Fast Boot"), 0);
    EXPECT_FALSE(gResetRequired);
}

TEST(Orders, ChoosingForASlotRearrangesTheWholeOrder) {
    StoreThreeBootOptions();
    StoreLoadOption(u"Boot0004", u"Off", 0);
    StoreLoadOption(u"Boot0005", u"Hidden", LOAD_OPTION_ACTIVE | LOAD_OPTION_HIDDEN);
    StartSetup();
    const uint16_t off = gBootDisabledMarker;
    // Boot0004 is inactive and appears as the disabled marker in its slot; the hidden option keeps
    // the last place through all the choices below.
    EXPECT_EQ(AsOrder(CachedBytes(u"BootOrder")), Order({1, 2, 3, off, 5}));
    // 3 was in the third slot already, so it changes places with 1 and no option is lost.
    EXPECT_EQ(ChooseForSlot(VARIABLE_BOOT_ORDER, 0, 3), Order({3, 2, 1, off, 5}));
    // Disabling the second slot drops 2, and 1 moves up so that the disabled slots stay together
    // behind the options in use.
    EXPECT_EQ(ChooseForSlot(VARIABLE_BOOT_ORDER, 1, off), Order({3, 1, off, off, 5}));
    EXPECT_EQ(ChooseForSlot(VARIABLE_BOOT_ORDER, 3, 3), Order({1, 3, off, off, 5}));
    // Slot 3 is chosen, but 4 lands in slot 2, the first disabled one, so that no gap is left.
    EXPECT_EQ(ChooseForSlot(VARIABLE_BOOT_ORDER, 3, 4), Order({1, 3, 4, off, 5}));
    // 2 is in no slot at this point, so it takes the place of 1, which drops out instead of
    // moving.
    EXPECT_EQ(ChooseForSlot(VARIABLE_BOOT_ORDER, 0, 2), Order({2, 3, 4, off, 5}));
}

TEST(Orders, ADisabledOptionGoesToTheEndInactive) {
    StoreThreeBootOptions();
    StoreLoadOption(u"Driver0001", u"First driver");
    StoreLoadOption(u"Driver0002", u"Second driver");
    // The default order differs from the stored one, so the last part can tell which of the two
    // was loaded.
    StoreVariable(DEFAULT_BOOT_ORDER_NAME, DEFAULT_BOOT_ORDER_GUID, {3, 0, 1, 0, 2, 0});
    StartSetup();
    int signals = 0;
    OnProtocolInstall(BOOT_ORDER_CHANGED_GUID, [&] { ++signals; });
    // The first slots hold Boot0001 and Driver0001, so both orders lose their first entry.
    ChooseForSlot(VARIABLE_BOOT_ORDER, 0, gBootDisabledMarker);
    ChooseForSlot(VARIABLE_DRIVER_ORDER, 0, gDriverDisabledMarker);
    ASSERT_EQ(SaveChanges(), EFI_SUCCESS);
    // Nothing changes between the two saves, so the signal for a changed boot order must not be
    // given again.
    ASSERT_EQ(SaveChanges(), EFI_SUCCESS);
    EXPECT_EQ(signals, 1);
    // The disabled options stay in the stored orders, moved to the end, and can be chosen again
    // later.
    EXPECT_EQ(AsOrder(*StoredVariable(u"BootOrder")), Order({2, 3, 1}));
    EXPECT_EQ(AsOrder(*StoredVariable(u"DriverOrder")), Order({2, 1}));
    // The names end in the option's number: just the two that end in 1 were disabled and must have
    // lost the active flag.
    for (const std::u16string option : {u"Boot0001", u"Boot0002", u"Boot0003", u"Driver0001", u"Driver0002"})
        EXPECT_EQ(IsStoredActive(option), option.back() != u'1') << ToUtf8(option);

    // Loading the defaults brings back the default order and makes the disabled option active
    // again.
    LoadDefaults(gStdDefaultsCache, nullptr);
    ASSERT_EQ(SaveChanges(), EFI_SUCCESS);
    EXPECT_EQ(AsOrder(*StoredVariable(u"BootOrder")), Order({3, 1, 2}));
    EXPECT_TRUE(IsStoredActive(u"Boot0001"));
}

TEST(Orders, ADeletedOptionReturnsWithADiscardAndIsGoneAfterASave) {
    StoreThreeBootOptions();
    RunOneBoot([] {
        StartSetup();
        // There is no Boot0007. The refusal shows no box, since the list below holds the message
        // of the second call alone.
        EXPECT_EQ(DeleteBootOption(7), EFI_NOT_FOUND);
        EXPECT_EQ(DeleteBootOption(2), EFI_SUCCESS);
        EXPECT_THAT(CaptureMessageBoxes().shown, ElementsAre("SUCCESS: Boot Option Deleted Successfully"));
        // The deleted number waits here, in two bytes, until a save carries the deletion out or a
        // discard forgets it.
        EXPECT_EQ(CachedBytes(u"BootManager"), Bytes({2, 0}));
        LoadPreviousValues(false);
        EXPECT_NE(FindBootOption(2), nullptr);
        EXPECT_EQ(AsOrder(CachedBytes(u"BootOrder")), Order({1, 2, 3}));

        // Deleted again after the discard, this time followed by a save; the deletion of 1 after
        // it is never saved.
        DeleteBootOption(2);
        ASSERT_EQ(SaveChanges(), EFI_SUCCESS);
        DeleteBootOption(1);
        ShutdownSetupEngine(EFI_SUCCESS);
        EXPECT_NE(FindBootOption(1), nullptr) << "a deletion that was never saved outlived setup";
    });
    StartSetup();
    // The next boot finds 2 gone from the variables and from the order, and 1 still in its place.
    EXPECT_EQ(StoredVariable(u"Boot0002"), std::nullopt);
    EXPECT_EQ(AsOrder(*StoredVariable(u"BootOrder")), Order({1, 3}));
}

TEST(Orders, ADeletedDriverOptionLeavesItsOrderAndIsGoneAfterASave) {
    StoreThreeBootOptions();
    StoreLoadOption(u"Driver0001", u"First driver");
    StoreLoadOption(u"Driver0002", u"Second driver");
    // Driver 2 comes first, so the deletion takes the front entry and 1 has to move up.
    StoreVariable(u"DriverOrder", EFI_GLOBAL_VARIABLE_GUID, {2, 0, 1, 0});
    StartSetup();
    EXPECT_EQ(DeleteDriverOption(3), EFI_NOT_FOUND);
    EXPECT_EQ(DeleteDriverOption(2), EFI_SUCCESS);
    EXPECT_THAT(CaptureMessageBoxes().shown, ElementsAre(StartsWith("SUCCESS")));
    // The order shrinks in the cache at once; the option's own variable is removed by the save
    // below.
    EXPECT_EQ(AsOrder(CachedBytes(u"DriverOrder")), Order({1}));
    ASSERT_EQ(SaveChanges(), EFI_SUCCESS);
    EXPECT_EQ(StoredVariable(u"Driver0002"), std::nullopt);
    EXPECT_NE(StoredVariable(u"Driver0001"), std::nullopt);
    EXPECT_EQ(AsOrder(*StoredVariable(u"DriverOrder")), Order({1}));
    // The boot options use some of the same numbers, and their order must not change when driver 2
    // is deleted.
    EXPECT_EQ(AsOrder(*StoredVariable(u"BootOrder")), Order({1, 2, 3}));
}
