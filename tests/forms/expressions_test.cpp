/*
 * Evaluates the conditions and expressions of published forms through the running setup engine and
 * compares the results with what the texts of those forms promise. The operator tests work on a
 * package list of their own, in which a page title states the outcome expected of the texts below
 * it. The other tests edit questions of the sample driver and ask again, so they also show that a
 * condition follows the current values.
 */
#include "forms/expressions/expressions.h"

#include "core/security/passwords.h"
#include "forms/controls/conditions.h"
#include "forms/controls/default_values.h"
#include "tests/forms/expressions_forms_data.h"
#include "tests/forms/sample_fixture.h"
#include "tests/host/hii.h"

using namespace host;
using testing::ElementsAre;
using Conditions = SampleTest;

namespace {

CONDITION_RESULT ConditionOf(std::string_view prompt) {
    return EvaluateControlCondition(ControlNamed(prompt));
}

class Expressions : public testing::Test {
protected:
    // The package list is published before setup is entered, because the pages looked up by title
    // come from what the engine finds on entry.
    Expressions() {
        PublishPackageList(expressions_forms::EXPRESSIONS_PACKAGE_LIST);
        StartBoardAndDriver();
        EnterEngineSetup();
    }

    // "true", "false" or "error" for the condition around each text of the page.
    static std::map<std::string, std::string> Outcomes(std::string_view page) {
        std::map<std::string, std::string> outcomes;
        for (const SETUP_CONTROL_RECORD* control : PageTitled(page).Controls) {
            if (control->Type != CONTROL_TYPE_TEXT)
                continue;
            // A new result for each control keeps the number of one evaluation out of the next.
            EXPRESSION_VALUE result;
            const bool failed = EFI_ERROR(EvaluateExpression(*control, control->Condition, result));
            // The status decides first: the number counts only when the evaluation succeeded, and
            // then anything but zero is true.
            outcomes[HiiText(control->HiiHandle, control->Prompt)] = failed          ? "error"
                                                                     : result.Number ? "true"
                                                                                     : "false";
        }
        // An empty map would let the loops of the callers pass without a single comparison.
        EXPECT_FALSE(outcomes.empty());
        return outcomes;
    }
};

} // namespace

TEST_F(Expressions, OperatorsGiveTheirResults) {
    for (const auto& [name, outcome] : Outcomes("Holds"))
        EXPECT_EQ(outcome, "true") << name;
}

TEST_F(Expressions, WrongOperandsAreErrors) {
    for (const auto& [name, outcome] : Outcomes("Fails"))
        EXPECT_EQ(outcome, "error") << name;
}

TEST_F(Expressions, SuppressionBeatsGrayingAtAnyDepth) {
    // Suppression wins from inside or outside a graying, and a disabling condition counts as
    // suppression. A condition that fails to evaluate leaves its control shown.
    const std::pair<const char*, CONDITION_RESULT> cases[] = {
        {"suppressed inside grayed", CONDITION_SUPPRESSED}, {"grayed outside shown", CONDITION_GRAYED_OUT},
        {"grayed inside shown", CONDITION_GRAYED_OUT},      {"behind a closed condition", CONDITION_NONE},
        {"grayed inside disabled", CONDITION_SUPPRESSED},   {"under a failing condition", CONDITION_NONE},
    };
    for (const auto& [prompt, expected] : cases)
        EXPECT_EQ(ConditionOf(prompt), expected) << prompt;
}

TEST_F(Conditions, AQuestionHidesAtExactlyTheComparedValue) {
    // 2 and 4 are the neighbours of the compared 3, so a test for less or greater would be
    // noticed.
    for (const uint64_t value : {2, 3, 4}) {
        Change("First", value);
        EXPECT_EQ(ConditionOf("Third"), value == 3 ? CONDITION_SUPPRESSED : CONDITION_NONE) << value;
    }
}

TEST_F(Conditions, TheAccessFieldAppliesToTheUserOnly) {
    SetAccessLevel(ACCESS_LEVEL_ADMINISTRATOR);
    EXPECT_EQ(ConditionOf("Administrator Password"), CONDITION_NONE);
    EXPECT_EQ(ConditionOf("Launch EFI Shell"), CONDITION_NONE);
    // The level changes without entering setup again; the same two controls now answer
    // differently, one grayed and one hidden.
    SetAccessLevel(ACCESS_LEVEL_USER);
    EXPECT_EQ(ConditionOf("Administrator Password"), CONDITION_GRAYED_OUT);
    EXPECT_EQ(ConditionOf("Launch EFI Shell"), CONDITION_SUPPRESSED);
}

TEST_F(Conditions, AnInconsistentValueIsReportedWithItsMessage) {
    EXPECT_FALSE(CheckInconsistentConditions(PageTitled("Bottom")));
    EXPECT_FALSE(CheckInconsistentConditions(PageTitled("Kinds")));
    // 5 breaks the rule of "Bottom". A single character breaks that of "Kinds", while the two
    // characters the fixture supplied passed. Each check shows its own message.
    Change("Limited", 5);
    Change("Label", u'A');
    EXPECT_TRUE(CheckInconsistentConditions(PageTitled("Bottom")));
    EXPECT_TRUE(CheckInconsistentConditions(PageTitled("Kinds")));
    EXPECT_THAT(boxes->shown, ElementsAre("Inconsistency error: Not five", "Inconsistency error: Too short"));
}

TEST_F(Conditions, AMappedFormMovesValuesThroughItsExpressions) {
    // The returned conditions don't matter here: evaluating them is what runs the expressions of
    // the mapped form. "Write" goes first so that "Read" sees what it stored.
    ConditionOf("Write");
    ConditionOf("Read");
    EXPECT_EQ(ValueOf("Read"), 0) << "no key matches";
    Change("Write", 1);
    ConditionOf("Write");
    ConditionOf("Read");
    EXPECT_EQ(ValueOf("Read"), 20);
}

TEST_F(Conditions, AResetButtonLoadsItsStoreAndTheComputedDefaults) {
    // Default store 5 holds 64 for "Wide"; "Computed" gets its 8 from an expression instead of a
    // stored number.
    EXPECT_EQ(LoadDefaultStoreValues(ControlNamed("Reset"), 5), EFI_SUCCESS);
    EXPECT_EQ(ValueOf("Wide"), 64);
    EXPECT_EQ(ValueOf("Computed"), 8);
    EXPECT_EQ(ValueOf("Box"), 0);
}
