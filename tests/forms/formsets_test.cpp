/*
 * Publishes, replaces and removes form packages around a running setup engine and checks the page
 * table, the top page, the values and the saved variables that result. A package that changes
 * while setup runs waits in a queue until ApplyPackageChanges reads it, so the tests alternate
 * driver actions with that call. Formsets that are present before the engine starts are covered as
 * well, both those its setup data knows and those it has to parse. DynamicPageCount, a stored
 * variable, tells how many formsets were added beyond the known ones.
 */
#include "core/strings/hii_strings.h"
#include "forms/controls/conditions.h"
#include "forms/controls/references.h"
#include "forms/formsets/formsets.h"
#include "forms/formsets/package_changes.h"
#include "forms/formsets/setup_tables.h"
#include "forms/storage/save.h"
#include "tests/forms/built_in_forms_data.h"
#include "tests/forms/sample_fixture.h"
#include "tests/host/hii.h"

using namespace host;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// Signalling this event group makes setup read the sample driver's refreshed question again.
constexpr EFI_GUID REFRESH_GROUP = "1F2E3D4C-5B6A-4978-8695-A4B3C2D1E0F1"_guid;

// Counts root pages of added formsets and not their subpages. The variable has to exist, so this
// is asked only after setup has been entered.
uint64_t DynamicPageCount() {
    return LoadLittleEndian(*StoredVariable(u"DynamicPageCount"));
}

// Other kinds of control on the top page are passed over; the targets are page ids, ready to
// compare with PageId.
std::vector<uint16_t> TopPageTargets() {
    std::vector<uint16_t> targets;
    for (const SETUP_CONTROL_RECORD* item : gPageTable[TOP_PAGE_ID]->Controls) {
        if (item->Type == CONTROL_TYPE_REF)
            targets.push_back(item->TargetPageId);
    }
    return targets;
}

// Names both the second formset of the pair and the variable PairBytes that its questions edit.
constexpr EFI_GUID PAIR_GUID = sample_forms::PairVariable::GUID;

// The package list of two formsets, with the length of the second one's ONE_OF set to 0.
Bytes WithSecondFormsetCutShort() {
    // The damage goes into a copy, so the other tests still find the shared package list whole.
    Bytes list(std::begin(sample_forms::PAIR_PACKAGE_LIST), std::end(sample_forms::PAIR_PACKAGE_LIST));
    const size_t package = sizeof(EFI_HII_PACKAGE_LIST_HEADER);
    size_t formSets = 0;
    // The opcodes start behind the list header and the first package header, and each one tells
    // its own length. The bound leaves room for the two header bytes, code and length, that are
    // read at every step.
    for (size_t offset = package + sizeof(EFI_HII_PACKAGE_HEADER); offset + 1 < list.size();) {
        const auto& opcode = *reinterpret_cast<const EFI_IFR_OP_HEADER*>(&list[offset]);
        // Adds one at each FORM_SET, so formSets is the number of the formset that the offset has
        // reached.
        formSets += opcode.OpCode == EFI_IFR_FORM_SET_OP;
        if (formSets == 2 && opcode.OpCode == EFI_IFR_ONE_OF_OP) {
            // The second byte of an opcode holds its length and its scope bit. Zero is less than
            // the header itself needs, so a parser can't step past this question.
            list[offset + 1] = 0;
            return list;
        }
        offset += opcode.Length;
    }
    // Without this failure the caller would test an undamaged list and take the result for the
    // damaged one.
    ADD_FAILURE() << "the second formset has no ONE_OF";
    return list;
}

// The first byte of PairBytes is "Level" and the second is "Choice", so the pair starts with 4 and
// 0.
void StorePairValues() {
    StoreSampleValues();
    StoreVariable(u"PairBytes", PAIR_GUID, {4, 0});
}

} // namespace

TEST(RunTimeFormsets, OneAddedWhileSetupRunsIsCountedShownUpdatedAndTakenAway) {
    StoreSampleValues();
    StartBoardAndDriver();
    EnterEngineSetup();
    // Taken before the driver arrives: the pages of an added formset go behind those already
    // there, so its root must not be below this number.
    const uint32_t pagesBefore = GetPageCount();
    ASSERT_EQ(DynamicPageCount(), 0);

    // The driver appears after setup was entered, so its package list comes in as a change and not
    // with the forms read at the start.
    FormsDriver driver(sample_forms::SAMPLE_PACKAGE_LIST);
    driver.namedValues = {{"ID", "0"}, {"Label", ""}};
    EXPECT_TRUE(ApplyPackageChanges());
    EXPECT_EQ(DynamicPageCount(), 1);
    const uint16_t root = PageTitled("Sample Device").PageId;
    EXPECT_GE(root, pagesBefore);
    EXPECT_EQ(ValueOf("Second"), 2) << "the new formset's values were not read";
    // The condition of "Third" has to work on the pages added at run time too: 3 hides it, its
    // neighbours don't.
    for (const uint64_t value : {2, 3, 4}) {
        Change("First", value);
        EXPECT_EQ(EvaluateControlCondition(ControlNamed("Third")), value == 3 ? CONDITION_SUPPRESSED : CONDITION_NONE)
            << value;
    }

    // A replacement keeps the root page's id, so links made before stay right, and the count stays
    // 1 although the formset now has one more page.
    driver.Update(sample_forms::GROWN_PACKAGE_LIST);
    EXPECT_TRUE(ApplyPackageChanges());
    EXPECT_EQ(PageTitled("Sample Device").PageId, root);
    EXPECT_EQ(PageTitled("Extra").ParentPageId, root);
    EXPECT_EQ(DynamicPageCount(), 1);

    driver.calls.clear();
    // The second byte of SampleDirect belongs to question 9. Writing 6 there behind the engine's
    // back and signalling the group makes it read the value and call the driver for both steps of
    // a change.
    StoreVariable(u"SampleDirect", SAMPLE_GUID, {0, 6, 0, 0, 0});
    SignalEventGroup(REFRESH_GROUP);
    EXPECT_THAT(driver.calls, ElementsAre("CHANGING 9 = 6", "CHANGED 9 = 6"));

    driver.calls.clear();
    driver.Remove();
    EXPECT_TRUE(ApplyPackageChanges());
    EXPECT_EQ(DynamicPageCount(), 0);
    EXPECT_FALSE(FindPageByFormset(SAMPLE_GUID, 1));
    // The same signal that led to two calls above must now reach nobody, since the refresh went
    // away with the formset.
    SignalEventGroup(REFRESH_GROUP);
    EXPECT_THAT(driver.calls, IsEmpty()) << "a removed formset was still called";
}

TEST(RunTimeFormsets, ANewFormsetShowsWhatItsDriverStoredAndASaveKeepsIt) {
    // "First" defaults to 7 and "In the middle" to 5; the driver stored 1 and 0. An unstored variable starts at
    // its defaults.
    struct Case {
        // Labels the round in the failure messages.
        const char* what;
        // Whether SampleOther exists before the start; "In the middle" lives in that variable.
        bool otherStored;
        // What "In the middle" should show: its default 5 without the variable, the stored 0 with
        // it.
        uint64_t middle;
    };
    for (const Case& each : {Case{"one never stored", false, 5}, Case{"both stored", true, 0}}) {
        SCOPED_TRACE(each.what);
        StoreVariable(u"SampleBytes", SAMPLE_GUID, {1, 2, 3, 4});
        if (each.otherStored)
            StoreVariable(u"SampleOther", SAMPLE_GUID, Bytes(sizeof(sample_forms::OtherVariable)));
        StartBoardAndDriver();
        EnterEngineSetup();
        // Comes after setup was entered, so the values are read by the queued change and not by
        // the start.
        FormsDriver driver(sample_forms::SAMPLE_PACKAGE_LIST);
        ASSERT_TRUE(ApplyPackageChanges());

        EXPECT_EQ(ValueOf("First"), 1);
        EXPECT_EQ(ValueOf("In the middle"), each.middle);
        // Edits the second byte only. The save has to keep the stored 1 of "First" instead of
        // putting its default 7 there.
        EXPECT_EQ(Change("Second", 9), EFI_SUCCESS);
        ASSERT_EQ(SaveChanges(), EFI_SUCCESS);
        EXPECT_EQ(StoredVariable(u"SampleBytes", SAMPLE_GUID), Bytes({1, 9, 3, 4}));
        // The stored zeros must outlast the save; the default 5 would show up as a changed byte.
        if (each.otherStored)
            EXPECT_EQ(StoredVariable(u"SampleOther", SAMPLE_GUID), Bytes(sizeof(sample_forms::OtherVariable)));
        // The removal is applied within the round, so that the next one doesn't start with this
        // driver's formset.
        driver.Remove();
        ApplyPackageChanges();
    }
}

TEST(RunTimeFormsets, QueuedChangesOfOneHandleEndInItsNewestState) {
    StoreSampleValues();
    StartBoardAndDriver();
    EnterEngineSetup();
    FormsDriver other(sample_forms::OTHER_CLASS_PACKAGE_LIST);
    FormsDriver known(sample_forms::SAMPLE_PACKAGE_LIST);
    ApplyPackageChanges();

    // Another handle's removal waits in the queue while the known one is replaced, which removes and adds it.
    other.Remove();
    // An update queues a removal and an addition of the same handle. Applied out of order, or with
    // the removal taken last, they would leave no formset.
    known.Update(sample_forms::GROWN_PACKAGE_LIST);
    ApplyPackageChanges();
    // Form 6 is in the grown list and not in the first one, so finding it proves that the newest
    // state was read.
    EXPECT_TRUE(FindPageByFormset(SAMPLE_GUID, 6)) << "the formset that came back vanished";

    // A new handle that goes away before the queue is read leaves nothing behind.
    std::optional<FormsDriver> passing(std::in_place, sample_forms::OTHER_CLASS_PACKAGE_LIST);
    // The object stays in place after the removal, because its handle is asked for once more
    // below.
    passing->Remove();
    // Read after the removal but before the queue is applied, so an addition that slipped through
    // would raise the count.
    const uint64_t count = DynamicPageCount();
    ApplyPackageChanges();
    EXPECT_EQ(DynamicPageCount(), count);
    EXPECT_EQ(FindFormsetByHandle(passing->Handle()), nullptr);
}

TEST(BuiltInFormsets, OneThatGrewIsParsedAnewAndTheLaterOnesKeepTheirPages) {
    // Both formsets are there before the driver starts. The setup data knows them, but the first
    // one has grown since that data was made.
    FormsDriver first(built_in_forms::FIRST_GROWN_PACKAGE_LIST);
    FormsDriver second(built_in_forms::SECOND_PACKAGE_LIST);
    ASSERT_EQ(StartDriver(built_in_forms::SETUP_DATA), EFI_SUCCESS);
    EnterEngineSetup();

    EXPECT_EQ(PageTitled("Added").ParentPageId, PageTitled("First root").PageId);
    // A known formset that is parsed anew still counts as built in and not as an added one.
    EXPECT_EQ(DynamicPageCount(), 0);
    // Links are compared with the page their title finds, so a page that moved without its links
    // being adjusted would show here.
    EXPECT_EQ(ControlNamed("Open the branch").TargetPageId, PageTitled("Branch").PageId);
    EXPECT_EQ(ControlNamed("Open the second leaf").TargetPageId, PageTitled("Second leaf").PageId);
    EXPECT_EQ(PageTitled("Second leaf").ParentPageId, PageTitled("Branch").PageId);
    EXPECT_THAT(TopPageTargets(), Contains(PageTitled("Second root").PageId));
    EXPECT_THAT(TopPageTargets(), Contains(PageTitled("First root").PageId));
}

TEST(BuiltInFormsets, TheFormsetAfterAnUnchangedOneInItsPackageIsParsedAndTitled) {
    // One package holds a formset that the setup data knows and a second one that it doesn't.
    FormsDriver third(built_in_forms::THIRD_PACKAGE_LIST);
    ASSERT_EQ(StartDriver(built_in_forms::SETUP_DATA), EFI_SUCCESS);
    EnterEngineSetup();

    const SETUP_PAGE_RECORD& builtIn = PageTitled("Third root");
    // The root page of a formset that the build did not know bears the formset's title.
    const SETUP_PAGE_RECORD& tail = PageTitled("Third tail");
    EXPECT_EQ(tail.HiiHandle, builtIn.HiiHandle);
    EXPECT_EQ(ControlNamed("Open the tail's leaf").TargetPageId, PageTitled("Third tail leaf").PageId);
    // Only the tail counts as added; its neighbour on the same handle uses the pages it was built
    // with.
    EXPECT_EQ(DynamicPageCount(), 1);
    EXPECT_THAT(TopPageTargets(), testing::IsSupersetOf({builtIn.PageId, tail.PageId}));
    // Each formset of the package answers with its own title.
    EFI_STRING_ID title = 0;
    EFI_STRING_ID help = 0;
    // Both formsets share one handle, so it takes the GUID as well to pick the right title and
    // help.
    ASSERT_EQ(GetFormsetTitleIds(tail.HiiHandle, GetPageFormsetGuid(tail), title, help), EFI_SUCCESS);
    EXPECT_EQ(HiiText(tail.HiiHandle, title), "Third tail");
    EXPECT_EQ(HiiText(tail.HiiHandle, help), "What follows the third formset");
    ASSERT_EQ(GetFormsetTitleIds(builtIn.HiiHandle, GetPageFormsetGuid(builtIn), title, help), EFI_SUCCESS);
    EXPECT_EQ(HiiText(builtIn.HiiHandle, title), "Third");
}

TEST(RunTimeFormsets, ANewFormsetThatIsReplacedBeforeItIsReadComesInItsNewestForm) {
    StoreSampleValues();
    StartBoardAndDriver();
    EnterEngineSetup();
    FormsDriver driver(sample_forms::SAMPLE_PACKAGE_LIST);
    // The replacement arrives while the first addition is still unread. Reading the queue then has
    // to give one formset with the grown list's form 6, not two and not the old one.
    driver.Update(sample_forms::GROWN_PACKAGE_LIST);
    ApplyPackageChanges();
    EXPECT_TRUE(FindPageByFormset(SAMPLE_GUID, 6)) << "the stale copy was taken";
    EXPECT_EQ(DynamicPageCount(), 1);
}

TEST(RunTimeFormsets, EachFormsetOfAPackageIsShownAndEditedOnItsOwnPages) {
    StorePairValues();
    StartBoardAndDriver();
    EnterEngineSetup();
    FormsDriver driver(sample_forms::PAIR_PACKAGE_LIST);
    ASSERT_TRUE(ApplyPackageChanges());

    // The count goes by formset and not by package list, so one driver accounts for two.
    EXPECT_EQ(DynamicPageCount(), 2);
    const uint16_t firstRoot = PageTitled("Pair one").PageId;
    const uint16_t secondRoot = PageTitled("Pair two").PageId;
    EXPECT_THAT(TopPageTargets(), testing::IsSupersetOf({firstRoot, secondRoot}));
    // Both formsets have forms 1 and 2; each REF leads into its own formset.
    EXPECT_EQ(ControlNamed("Pair one end").TargetPageId, PageTitled("Pair one end").PageId);
    EXPECT_EQ(ControlNamed("Pair two deeper").TargetPageId, PageTitled("Pair two deeper").PageId);
    // The form numbers repeat in both formsets; a parent looked up by number alone could end up in
    // the wrong tree.
    EXPECT_EQ(PageTitled("Pair one end").ParentPageId, firstRoot);
    EXPECT_EQ(PageTitled("Pair two deeper").ParentPageId, secondRoot);

    EXPECT_EQ(ValueOf("Level"), 4) << "the second formset's values were not read";
    EXPECT_EQ(Change("Level", 9), EFI_SUCCESS);
    EXPECT_EQ(Change("Choice", 1), EFI_SUCCESS);
    EXPECT_EQ(Change("First of the pair", 5), EFI_SUCCESS);
    // A single save has to reach the variables of both formsets: 9 and 1 go to PairBytes, 5 to the
    // first byte of SampleBytes.
    ASSERT_EQ(SaveChanges(), EFI_SUCCESS);
    EXPECT_EQ(StoredVariable(u"PairBytes", PAIR_GUID), Bytes({9, 1}));
    EXPECT_EQ(StoredVariable(u"SampleBytes", SAMPLE_GUID)->front(), 5);

    driver.Remove();
    ASSERT_TRUE(ApplyPackageChanges());
    EXPECT_EQ(DynamicPageCount(), 0);
    // Taking the handle away removes both formsets, so each GUID is asked for.
    EXPECT_FALSE(FindPageByFormset(SAMPLE_GUID, 1));
    EXPECT_FALSE(FindPageByFormset(PAIR_GUID, 1));
}

TEST(RunTimeFormsets, ASecondFormsetThatCannotBeShownLeavesTheFirstWorking) {
    struct Case {
        const char* what;
        Bytes packageList;
        // The DynamicPageCount expected once the package has been read.
        uint64_t counted;
        // Whether the first page of the second formset is expected in the table.
        bool secondShown;
    };
    const Case cases[] = {
        {"of another class",
         {std::begin(sample_forms::PAIR_BEFORE_OTHER_CLASS_PACKAGE_LIST),
          std::end(sample_forms::PAIR_BEFORE_OTHER_CLASS_PACKAGE_LIST)},
         1,
         false},
        {"cut short in its second form", WithSecondFormsetCutShort(), 2, true},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        // Stored again for each case, since the round before saved a 5 into SampleBytes.
        StorePairValues();
        StartBoardAndDriver();
        EnterEngineSetup();
        FormsDriver driver(each.packageList);
        ApplyPackageChanges();

        // A formset of another class isn't counted. One that is cut short is, because its root
        // page comes before the damage.
        EXPECT_EQ(DynamicPageCount(), each.counted);
        EXPECT_THAT(TopPageTargets(), Contains(PageTitled("Pair one").PageId));
        EXPECT_EQ(ControlNamed("Pair one end").TargetPageId, PageTitled("Pair one end").PageId);
        // An edit and a save on the first formset show that it works, not merely that its page is
        // listed.
        EXPECT_EQ(Change("First of the pair", 5), EFI_SUCCESS);
        ASSERT_EQ(SaveChanges(), EFI_SUCCESS);
        EXPECT_EQ(StoredVariable(u"SampleBytes", SAMPLE_GUID)->front(), 5);

        // The damage ends the second formset: the page before it stays, the question at it is gone.
        EXPECT_EQ(FindPageByFormset(PAIR_GUID, 1).has_value(), each.secondShown);
        if (each.secondShown) {
            EXPECT_EQ(ValueOf("Level"), 4);
            EXPECT_TRUE(FindPageByFormset(PAIR_GUID, 2));
            // The zero length sits at the first question of form 2, so that page exists but has no
            // controls.
            EXPECT_THAT(gPageTable[*FindPageByFormset(PAIR_GUID, 2)]->Controls, IsEmpty());
        }
        driver.Remove();
        ApplyPackageChanges();
    }
}

TEST(SetupData, APageRecordIsFoundByItsIndexOnceThereIsATable) {
    SETUP_PAGE_RECORD* page = nullptr;
    // Before the board and driver have started there is no table, and even index 0 is answered
    // with "not ready".
    EXPECT_EQ(GetPageRecord(0, page), EFI_NOT_READY);
    StartBoardAndDriver();
    EnterEngineSetup();
    ASSERT_GT(GetPageCount(), 0U);
    // The last valid index is the count less one; the count itself is the first one refused.
    EXPECT_EQ(GetPageRecord(GetPageCount() - 1, page), EFI_SUCCESS);
    EXPECT_EQ(page, gPageTable.back());
    EXPECT_EQ(GetPageRecord(GetPageCount(), page), EFI_INVALID_PARAMETER);
    // The pointer still held the last record from the call above, so null shows that a refused
    // call clears it.
    EXPECT_EQ(page, nullptr);
}
