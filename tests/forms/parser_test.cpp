/*
 * Checks how form packages become page and control records: the kinds of question, defaults,
 * options, references, variables and conditions. One test compares the records that come with the
 * image with those the parser makes from the same forms. Others damage a package or let memory
 * allocations fail and look at what is left. Most tests start from the sample fixture, where setup
 * has been entered already; those that need another package or an earlier moment start the board
 * themselves.
 */
#include "board/forms/board_forms_data.h"
#include "core/strings/hii_strings.h"
#include "forms/controls/conditions.h"
#include "forms/controls/control_values.h"
#include "forms/controls/references.h"
#include "forms/formsets/formsets.h"
#include "forms/formsets/setup_assembly.h"
#include "forms/formsets/setup_tables.h"
#include "forms/ifr/ifr_fields.h"
#include "forms/ifr/options.h"
#include "platform/text.h"
#include "tests/forms/sample_fixture.h"
#include "tests/host/hii.h"
#include "tests/host/memory.h"

using namespace host;
using testing::ElementsAre;
using Parser = SampleTest;

namespace {

// Lists the options as they stand for the current values, so the same prompt can give another list
// after an edit.
std::vector<uint64_t> OptionValues(std::string_view prompt) {
    OPTION_LIST list;
    EXPECT_EQ(GetOptionList(ControlNamed(prompt), list), EFI_SUCCESS);
    std::vector<uint64_t> values;
    for (const QUESTION_OPTION& option : list.Options)
        values.push_back(option.Value);
    return values;
}

// Everything about a control that does not depend on who made its record.
std::string Describe(const SETUP_CONTROL_RECORD& control) {
    // Opcode pointers differ between two copies of the same forms, so a position is given as its
    // distance from the start of the formset. A missing opcode, such as the condition of a control
    // without one, gives 0.
    const auto offsetOf = [&](Opcode opcode) {
        const Opcode start = FindFormsetByHandle(control.HiiHandle)->FormSet();
        return opcode != nullptr ? OpcodeBytes(opcode).data() - OpcodeBytes(start).data() : 0;
    };
    // The index says something only for a control that stores a value; for the others it is taken
    // as 0, so that it can't make two records look different.
    const uint32_t variable = HasValueStorage(control) ? control.VariableIndex : 0;
    // The user access flag is masked out because it is not part of what both ways of making a
    // record must agree on. Printing the tuple gives text that shows the differing field when a
    // comparison fails.
    return testing::PrintToString(std::tuple(
        control.Type, offsetOf(control.Opcode), offsetOf(control.Condition), control.QuestionId, control.Prompt,
        control.Help, variable, control.Flags & ~CONTROL_FLAG_USER_ACCESS, control.TargetPageId, control.SkippedOpcodes,
        ToBytes(control.StdDefault()), ToBytes(control.MfgDefault()), ToBytes(control.ExtraDefaults())));
}

std::vector<std::string> DescribePages() {
    std::vector<std::string> lines;
    for (const SETUP_PAGE_RECORD* page : gPageTable) {
        // Pages that are not in use are left out, as their contents say nothing about the forms.
        if (!IsPageInUse(*page))
            continue;
        lines.push_back(testing::PrintToString(std::tuple(page->FormId, page->Title, page->ParentPageId)));
        for (const SETUP_CONTROL_RECORD* control : page->Controls)
            lines.push_back(Describe(*control));
    }
    return lines;
}

} // namespace

TEST(SetupData, TheBuildAndTheParserMakeTheSameRecords) {
    StartBoardAndDriver();
    EnterEngineSetup();
    const std::vector built = DescribePages();
    // Guards against comparing two nearly empty lists, which would agree without proving much.
    EXPECT_GT(built.size(), 200);
    const size_t topItems = gPageTable[TOP_PAGE_ID]->Controls.size();

    // The engine uses the ready records only while the recorded package length matches. One byte
    // more makes it parse the formset, although the forms themselves are unchanged.
    const_cast<PACKAGE_SIZE_ENTRY&>(gPackageSizeTable[0]).PackageLength += 1;
    EnterEngineSetup();
    // The top page differs after parsing, which tells that the second run did not use the ready
    // records again.
    EXPECT_NE(gPageTable[TOP_PAGE_ID]->Controls.size(), topItems) << "the formset was not parsed";
    const std::vector parsed = DescribePages();
    // The lengths are compared first, so that the loop can use one index for both lists.
    ASSERT_EQ(parsed.size(), built.size());
    for (size_t i = 0; i < built.size(); ++i)
        ASSERT_EQ(parsed[i], built[i]);
}

TEST_F(Parser, AnUnknownFormsetBecomesARunTimePageTree) {
    const SETUP_PAGE_RECORD& root = PageTitled("Sample Device");
    // Compares the whole flag word, so an extra flag on the root would fail as well as a missing
    // one.
    EXPECT_EQ(root.Flags, PAGE_FLAG_DYNAMIC | PAGE_FLAG_NOT_IN_MENU);
    EXPECT_EQ(PageTitled("Middle").ParentPageId, root.PageId);
    EXPECT_EQ(PageTitled("Mapped").ParentPageId, root.PageId);
    EXPECT_EQ(PageTitled("Mapped").Flags, PAGE_FLAG_STANDARD_MAP);
    EXPECT_EQ(StoredVariable(u"DynamicPageCount"), Bytes({1, 0, 0, 0, 0, 0, 0, 0}));

    std::vector<CONTROL_TYPE> types;
    for (const SETUP_CONTROL_RECORD* control : PageTitled("Bottom").Controls)
        types.push_back(control->Type);
    // The conditions that guard a save or a value become controls of the page, in the order of the
    // form, beside the two numeric questions.
    EXPECT_THAT(types,
                ElementsAre(CONTROL_TYPE_NUMERIC, CONTROL_TYPE_NUMERIC, CONTROL_TYPE_NO_SUBMIT_IF,
                            CONTROL_TYPE_INCONSISTENT_IF, CONTROL_TYPE_NO_SUBMIT_IF, CONTROL_TYPE_INCONSISTENT_IF));
}

TEST_F(Parser, OnlyTheFirstClassGuidCounts) {
    // Setup has been entered by the fixture, so this number already includes the sample formset;
    // the newly published one must not raise it.
    const uint32_t pages = GetPageCount();
    PublishPackageList(sample_forms::OTHER_CLASS_PACKAGE_LIST);
    EnterEngineSetup();
    EXPECT_EQ(GetPageCount(), pages);
    EXPECT_EQ(StoredVariable(u"DynamicPageCount")->front(), 1);
}

TEST_F(Parser, FieldsAndDefaultsOfEachKindOfQuestion) {
    const SETUP_CONTROL_RECORD& wide = ControlNamed("Wide");
    EXPECT_EQ(std::tuple(GetMinimumValue(wide.Opcode), GetMaximumValue(wide.Opcode), GetStepValue(wide.Opcode)),
              std::tuple(16, 0x1000, 16));
    // A default is kept in the width of its question, low byte first: 32 in two bytes is 32, 0.
    EXPECT_EQ(ToBytes(wide.StdDefault()), Bytes({32, 0}));
    EXPECT_EQ(ToBytes(wide.MfgDefault()), Bytes({48, 0}));
    // The further defaults follow each other as a 16-bit store number and a value of the
    // question's width: store 0 holds 32, store 0x20 holds 48 and store 5 holds 64.
    EXPECT_EQ(ToBytes(wide.ExtraDefaults()), Bytes({0, 0, 32, 0, 0x20, 0, 48, 0, 5, 0, 64, 0}));

    // An ordered list has one entry per place, here 2, 1, 3 in two bytes each.
    EXPECT_EQ(ToBytes(ControlNamed("Order").StdDefault()), Bytes({2, 0, 1, 0, 3, 0}));
    // The year takes two bytes with the low one first; month and day take one each.
    EXPECT_EQ(ToBytes(ControlNamed("Date").StdDefault()), Bytes({0xEA, 0x07, 12, 31}));
    EXPECT_EQ(ToBytes(ControlNamed("Box").StdDefault()), Bytes{1});
    EXPECT_EQ(ControlNamed("Second").Width, 0);
    EXPECT_TRUE(ControlNamed("Computed").Flags & CONTROL_FLAG_DEFAULT_EXPRESSION);
    // The refresh interval shares the flag word, so it is masked and shifted down before it is
    // compared.
    EXPECT_EQ((ControlNamed("Clock").Flags & CONTROL_REFRESH_TICKS) >> CONTROL_REFRESH_TICKS_SHIFT, 5);
    EXPECT_EQ(GetValueWidth(ControlNamed("Label").Opcode), 16);

    EXPECT_THAT(OptionValues("Box"), ElementsAre(0, 1));
    EXPECT_THAT(OptionValues("Order"), ElementsAre(1, 2));
    // Option 3 hangs on the value of "Box", so the list has to be made again after the edit.
    Change("Box", 1);
    EXPECT_THAT(OptionValues("Order"), ElementsAre(1, 2, 3));
}

TEST_F(Parser, EachNameOfAVarStoreIsAVariableOfItsOwn) {
    // "ID" also stands in the header's "GUID=".
    EXPECT_EQ(ValueOf("Identifier"), 0xAB);
    // The driver gave "00410042": four hex digits for each character, thus 'A' and 'B' as two
    // bytes each. The rest of the 16 bytes is filled with zeros.
    EXPECT_THAT(CachedBytes(u"Label"), ElementsAre('A', 0, 'B', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0));
    EXPECT_EQ(CachedBytes(u"SampleBytes"), Bytes({1, 2, 3, 4})) << "a buffer of the same GUID was taken over";
}

TEST_F(Parser, AQuestionWithoutStorageKeepsItsValueAwayFromTheBoard) {
    // A copy from before the edit; any byte of the board's own variable that the value spilled
    // into would differ.
    const Bytes setup = CachedBytes(u"Setup");
    Change("Without storage", 42);
    EXPECT_EQ(ValueOf("Without storage"), 42);
    EXPECT_EQ(CachedBytes(u"Setup"), setup);
}

TEST_F(Parser, EveryLengthOfReferenceFindsItsPage) {
    EXPECT_EQ(ControlNamed("To a question").TargetPageId, PageTitled("Bottom").PageId);
    // A reference to a question carries two targets, the page that holds the question and the
    // question's own id.
    EXPECT_EQ(ControlNamed("To a question").TargetQuestionId, ControlNamed("Limited").QuestionId);
    EXPECT_EQ(ControlNamed("To another formset").TargetPageId, PageTitled("Advanced").PageId);
    EXPECT_EQ(ControlNamed("To a stored target").TargetPageId, PageTitled("Boot").PageId);
    EXPECT_EQ(ControlNamed("To no device").TargetPageId, PageTitled("Kinds").PageId);
    EXPECT_EQ(ControlNamed("To another formset on any device").TargetPageId, PageTitled("Advanced").PageId);
}

TEST(DamagedForms, APackageEndsAtTheDamageAndTheOthersGoOn) {
    Bytes damaged = ToBytes(sample_forms::SAMPLE_PACKAGE_LIST);
    // The opcode of form 3: its code, length 6 with the scope bit 0x80, and the form id with the
    // low byte first. The search finds it and sets the length byte to 0.
    const Bytes bottomForm = {EFI_IFR_FORM_OP, 0x86, 3, 0};
    std::search(damaged.begin(), damaged.end(), bottomForm.begin(), bottomForm.end())[1] = 0;
    StoreSampleValues();
    // The damaged package is there before the engine starts, so it is met together with the
    // board's own forms.
    FormsDriver driver(damaged);
    StartBoardAndDriver();
    EnterEngineSetup();

    // The forms ahead of the damage keep their questions and values, form 3 and what follows are
    // missing, and the board's own formset is read as usual.
    EXPECT_EQ(ValueOf("Second"), 2);
    EXPECT_TRUE(FindPageByFormset(SAMPLE_GUID, 2));
    EXPECT_FALSE(FindPageByFormset(SAMPLE_GUID, 3));
    EXPECT_EQ(ValueOf("POST Delay Time"), 3);
}

TEST_F(Parser, RunningOutOfMemoryAnywhereLeavesTheImagesTablesOrWorkingOnes) {
    // The fixture has assembled the tables already; they have to go so that the assembly runs from
    // the beginning.
    ResetSetupDataTables();
    // Each round lets one allocation fail, the first in round 0, the second in round 1 and so on,
    // until every allocation of the assembly has had its turn.
    for (size_t nth = 0;; ++nth) {
        FailAllocation(nth);
        const EFI_STATUS status = AssembleSetupData();
        // The failure was not used up, so the assembly made fewer allocations than nth asks for
        // and there is nothing left to try.
        if (AllocationFailurePending())
            break;
        // A failed allocation may still end in success; what matters is that the status and the
        // state of the tables agree.
        EXPECT_EQ(AreSetupTablesAssembled(), !EFI_ERROR(status)) << nth;
        // Walks whichever tables are in force now, so a record left half made would be touched
        // here.
        ForEachControlInUse(EvaluateControlCondition);
        ResetSetupDataTables();
        // After a reset the count is again that of the pages in the image, so each round starts
        // alike.
        EXPECT_EQ(GetPageCount(), gImagePages.size());
    }
}
