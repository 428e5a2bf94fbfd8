#include "forms/formsets/formsets.h"

#include "forms/controls/conditions.h"
#include "forms/controls/references.h"
#include "forms/formsets/package_changes.h"
#include "forms/formsets/setup_tables.h"
#include "tests/forms/built_in_forms_data.h"
#include "tests/forms/sample_fixture.h"

using namespace host;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

constexpr EFI_GUID REFRESH_GROUP = "1F2E3D4C-5B6A-4978-8695-A4B3C2D1E0F1"_guid;

uint64_t DynamicPageCount() {
    return LoadLittleEndian(*StoredVariable(u"DynamicPageCount"));
}

std::vector<uint16_t> TopPageTargets() {
    std::vector<uint16_t> targets;
    for (const SETUP_CONTROL_RECORD* item : gPageTable[TOP_PAGE_ID]->Controls) {
        if (item->Type == CONTROL_TYPE_REF)
            targets.push_back(item->TargetPageId);
    }
    return targets;
}

} // namespace

TEST(RunTimeFormsets, OneAddedWhileSetupRunsIsCountedShownUpdatedAndTakenAway) {
    StoreSampleValues();
    StartBoardAndDriver();
    EnterEngineSetup();
    const uint32_t pagesBefore = GetPageCount();
    ASSERT_EQ(DynamicPageCount(), 0);

    FormsDriver driver(sample_forms::SAMPLE_PACKAGE_LIST);
    driver.namedValues = {{"ID", "0"}, {"Label", ""}};
    EXPECT_TRUE(ApplyPackageChanges());
    EXPECT_EQ(DynamicPageCount(), 1);
    const uint16_t root = PageTitled("Sample Device").PageId;
    EXPECT_GE(root, pagesBefore);
    EXPECT_EQ(ValueOf("Second"), 2) << "the new formset's values were not read";
    for (const uint64_t value : {2, 3, 4}) {
        Change("First", value);
        EXPECT_EQ(EvaluateControlCondition(ControlNamed("Third")), value == 3 ? CONDITION_SUPPRESSED : CONDITION_NONE)
            << value;
    }

    driver.Update(sample_forms::GROWN_PACKAGE_LIST);
    EXPECT_TRUE(ApplyPackageChanges());
    EXPECT_EQ(PageTitled("Sample Device").PageId, root);
    EXPECT_EQ(PageTitled("Extra").ParentPageId, root);
    EXPECT_EQ(DynamicPageCount(), 1);

    driver.calls.clear();
    StoreVariable(u"SampleDirect", SAMPLE_GUID, {0, 6, 0, 0, 0});
    SignalEventGroup(REFRESH_GROUP);
    EXPECT_THAT(driver.calls, ElementsAre("CHANGING 9 = 6", "CHANGED 9 = 6"));

    driver.calls.clear();
    driver.Remove();
    EXPECT_TRUE(ApplyPackageChanges());
    EXPECT_EQ(DynamicPageCount(), 0);
    EXPECT_FALSE(FindPageByFormset(SAMPLE_GUID, 1));
    SignalEventGroup(REFRESH_GROUP);
    EXPECT_THAT(driver.calls, IsEmpty()) << "a removed formset was still called";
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
    known.Update(sample_forms::GROWN_PACKAGE_LIST);
    ApplyPackageChanges();
    EXPECT_TRUE(FindPageByFormset(SAMPLE_GUID, 6)) << "the formset that came back vanished";

    // A new handle that goes away before the queue is read leaves nothing behind.
    std::optional<FormsDriver> passing(std::in_place, sample_forms::OTHER_CLASS_PACKAGE_LIST);
    passing->Remove();
    const uint64_t count = DynamicPageCount();
    ApplyPackageChanges();
    EXPECT_EQ(DynamicPageCount(), count);
    EXPECT_EQ(FindFormsetByHandle(passing->Handle()), nullptr);
}

TEST(BuiltInFormsets, OneThatGrewIsParsedAnewAndTheLaterOnesKeepTheirPages) {
    FormsDriver first(built_in_forms::FIRST_GROWN_PACKAGE_LIST);
    FormsDriver second(built_in_forms::SECOND_PACKAGE_LIST);
    ASSERT_EQ(StartDriver(built_in_forms::SETUP_DATA), EFI_SUCCESS);
    EnterEngineSetup();

    EXPECT_EQ(PageTitled("Added").ParentPageId, PageTitled("First root").PageId);
    EXPECT_EQ(DynamicPageCount(), 0);
    EXPECT_EQ(ControlNamed("Open the branch").TargetPageId, PageTitled("Branch").PageId);
    EXPECT_EQ(ControlNamed("Open the second leaf").TargetPageId, PageTitled("Second leaf").PageId);
    EXPECT_EQ(PageTitled("Second leaf").ParentPageId, PageTitled("Branch").PageId);
    EXPECT_THAT(TopPageTargets(), Contains(PageTitled("Second root").PageId));
    EXPECT_THAT(TopPageTargets(), Contains(PageTitled("First root").PageId));
}

TEST(RunTimeFormsets, ANewFormsetThatIsReplacedBeforeItIsReadComesInItsNewestForm) {
    StoreSampleValues();
    StartBoardAndDriver();
    EnterEngineSetup();
    FormsDriver driver(sample_forms::SAMPLE_PACKAGE_LIST);
    driver.Update(sample_forms::GROWN_PACKAGE_LIST);
    ApplyPackageChanges();
    EXPECT_TRUE(FindPageByFormset(SAMPLE_GUID, 6)) << "the stale copy was taken";
    EXPECT_EQ(DynamicPageCount(), 1);
}
