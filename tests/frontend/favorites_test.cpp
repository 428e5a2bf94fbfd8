#include "frontend/favorites/favorite_list.h"

#include "core/setup_data/setup_data.h"
#include "frontend/advanced/form_styles.h"
#include "frontend/advanced/navigation.h"
#include "frontend/binding/question_values.h"
#include "frontend/variables.h"
#include "gui/widgets/widget_defaults.h"
#include "tests/host/variables.h"
#include "tests/support/setup_fixture.h"

#include <gmock/gmock.h>

namespace host {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

constexpr uint32_t FAVORITES_LIST = 38924;
constexpr uint32_t FOLD_BUTTON = 38930;
constexpr uint32_t PAGE_UP_BUTTON = 38928;
constexpr uint32_t PAGE_DOWN_BUTTON = 38929;

class FavoritesTest : public SetupTest {
protected:
    static std::vector<std::string> PromptsIn(const UI_NODE& list) {
        std::vector<std::string> prompts;
        for (const NodePtr& row : list.Children) {
            prompts.push_back(ToUtf8(StatementPrompt(*row->Control)));
        }
        return prompts;
    }
    static std::vector<std::string> Listed() { return PromptsIn(NodeWithKey(FAVORITES_LIST)); }
    static std::vector<std::string> PageRows() {
        return PromptsIn(*FindNodeById(*gCurrentFormPageNode, STYLE_STATEMENT_LIST));
    }

    void OpenEmptyDialogOn(std::string_view page) {
        PressKey(SCAN_F3);
        Click("Delete All");
        Click(page);
    }

    void AddFromTree(std::string_view prompt) {
        for (int steps = 0; FocusedText() != prompt; ++steps) {
            ASSERT_LT(steps, 40) << "the focus does not reach " << prompt;
            PressKey(SCAN_DOWN);
        }
        Type("\r");
    }

    void SaveAndReset() {
        PressKey(SCAN_F10);
        Click("Ok");
        ASSERT_TRUE(GetMachine().RunToEnd());
    }
};

TEST_F(FavoritesTest, ChosenQuestionsAreEditedOnTheirTabAfterTheReset) {
    RunOneBoot([&] {
        EnterSetup();
        OpenEmptyDialogOn("Tuning");
        AddFromTree("CPU Core Ratio");
        Type("\r");
        AddFromTree("Spread Spectrum");
        EXPECT_THAT(Listed(), ElementsAre("CPU Core Ratio", "Spread Spectrum"));
        PressKey(SCAN_ESC);
        SaveAndReset();
    });
    EXPECT_THAT(StoredVariable(u"MyFav").value_or(Bytes()), SizeIs(12));

    RunOneBoot([&] {
        EnterSetup();
        Open({"Favorites"});
        EXPECT_THAT(PageRows(), ElementsAre("CPU Core Ratio", "Spread Spectrum"));
        Choose("Spread Spectrum", "Disabled");
        Open({"Tuning"});
        EXPECT_EQ(ShownValue("Spread Spectrum"), "Disabled");
    });
}

TEST_F(FavoritesTest, DefaultsStayAwayAfterDeleteAllUntilTheyAreRecovered) {
    RunOneBoot([&] {
        EnterSetup();
        Open({"Favorites"});
        EXPECT_THAT(PageRows(), SizeIs(16));
        SaveScreenshot("favorites_page");
        OpenEmptyDialogOn("Main");
        Click("Exit (ESC)");
        EXPECT_THAT(PageRows(), IsEmpty()) << "the page below the dialog follows at once";
        SaveAndReset();
    });
    RunOneBoot([&] {
        EnterSetup();
        Click("Favorites(F3)");
        EXPECT_THAT(Listed(), IsEmpty());
        Click("Recover Default");
        EXPECT_THAT(Listed(), SizeIs(16));
    });
    EXPECT_EQ(StoredVariable(u"CheckFavDelAll"), Bytes{0});
}

TEST_F(FavoritesTest, SubPagesUnfoldAndAFavouriteLeadsToItsQuestionOrIsRemoved) {
    EnterSetup();
    OpenEmptyDialogOn("Tuning");
    EXPECT_FALSE(Shows("Trcdwr"));
    Click(NodeWithKey(FOLD_BUTTON));
    EXPECT_TRUE(Shows("collapse all"));
    AddFromTree("Trp");
    AddFromTree("Tras");
    AddFromTree("Trc");
    SaveScreenshot("favorites_dialog");
    Click(NodeWithKey(FOLD_BUTTON));
    EXPECT_TRUE(Shows("expand all"));
    EXPECT_FALSE(Shows("Trcdwr"));

    Click("Tras");
    PressKey(SCAN_DELETE);
    EXPECT_THAT(Listed(), ElementsAre("Trp", "Trc"));
    EXPECT_EQ(FocusedText(), "Trp");

    PressKey(SCAN_F4);
    EXPECT_TRUE(Shows("Tuning\\DRAM Timing Control"));
    EXPECT_EQ(FocusedText(), "Trp");
}

// The focused question of the tree shows its help; the tree's page buttons move the focus a page at a time.
TEST_F(FavoritesTest, TheTreeShowsTheHelpOfItsFocusAndItsPageButtonsMoveIt) {
    EnterSetup();
    OpenEmptyDialogOn("Tuning");
    for (int steps = 0; FocusedText() != "CPU Core Ratio"; ++steps) {
        ASSERT_LT(steps, 40);
        PressKey(SCAN_DOWN);
    }
    EXPECT_TRUE(Shows("The core clock is this ratio times the base clock."));

    // Unfolded, the tree is taller than its panel; each press goes on from where the focus is.
    Click(NodeWithKey(FOLD_BUTTON));
    Click(NodeWithKey(PAGE_DOWN_BUTTON));
    const std::string once = FocusedText();
    Click(NodeWithKey(PAGE_DOWN_BUTTON));
    const std::string twice = FocusedText();
    EXPECT_NE(once, "CPU Core Ratio");
    EXPECT_NE(twice, once);
    Click(NodeWithKey(PAGE_UP_BUTTON));
    EXPECT_NE(FocusedText(), twice);
}

// With two more than the defaults, the favourites are more than the list shows at once.
TEST_F(FavoritesTest, TheListShowsWholeItemsWhereverItScrollsAndItsHelpFollowsTheFocus) {
    EnterSetup();
    PressKey(SCAN_F3);
    AddFromTree("System Date");
    AddFromTree("System Time");
    const UI_NODE& list = NodeWithKey(FAVORITES_LIST);
    ASSERT_GT(list.Children.size(), 16U);
    const Rect shown = list.View->GetScreenRect();
    const auto cutItems = [&] {
        std::vector<std::string> cut;
        for (const NodePtr& item : list.Children) {
            const Rect rect = item->View->GetScreenRect();
            const bool inside = rect.top >= shown.top && rect.bottom <= shown.bottom;
            const bool outside = rect.bottom <= shown.top || rect.top >= shown.bottom;
            if (!inside && !outside) {
                cut.push_back(ToUtf8(StatementPrompt(*item->Control)));
            }
        }
        return cut;
    };

    Click(*list.Children[2]);
    EXPECT_EQ(FocusedText(), "CPU Core Ratio");
    EXPECT_TRUE(Shows("The core clock is this ratio times the base clock."));
    for (const uint16_t key : {SCAN_END, SCAN_UP, SCAN_HOME, SCAN_PAGE_DOWN}) {
        PressKey(key);
        EXPECT_THAT(cutItems(), IsEmpty()) << key;
    }
    PressKey(SCAN_END);
    MovePointer({600, 40});
    EXPECT_TRUE(MatchesReference("favorites_list", {612, 76, 1016, 560}));

    PressKey(SCAN_HOME);
    PressKey(SCAN_DOWN);
    PressKey(SCAN_DOWN);
    PressKey(SCAN_DELETE);
    EXPECT_EQ(FocusedText(), "Memory Frequency");
    EXPECT_TRUE(Shows("Force a memory frequency."));
    EXPECT_FALSE(Shows("The core clock is this ratio times the base clock."));
}

// One favourite more than the list shows, scrolled to the end, and then that last one removed: all the rest fit.
TEST_F(FavoritesTest, RemovingTheLastItemOfAListScrolledToItsEndShowsTheWholeListAgain) {
    EnterSetup();
    PressKey(SCAN_F3);
    AddFromTree("System Date");
    const UI_NODE& list = NodeWithKey(FAVORITES_LIST);
    const Rect shown = list.View->GetScreenRect();
    const Rect thumbStrip{shown.right - 16, shown.top, shown.right, shown.bottom};
    Click(*list.Children[2]);
    MovePointer({600, 40});
    PressKey(SCAN_END);
    ASSERT_LT(list.Children.front()->View->GetScreenRect().top, shown.top) << "the first item is scrolled away";
    ASSERT_GT(CountPixels(thumbStrip, WIDGET_WHITE), 0U) << "the scroll bar shows";

    PressKey(SCAN_DELETE);
    ASSERT_THAT(Listed(), testing::Not(testing::Contains("System Date")));
    const Rect first = list.Children.front()->View->GetScreenRect();
    const Rect last = list.Children.back()->View->GetScreenRect();
    EXPECT_GE(first.top, shown.top) << "the first item shows";
    EXPECT_EQ(list.Widget()->GetContentView()->GetScreenRect().bottom, last.bottom) << "no blank row below";
    EXPECT_EQ(CountPixels(thumbStrip, WIDGET_WHITE), 0U) << "no scroll bar";
}

TEST_F(FavoritesTest, UnknownEntriesAreKeptUnseenAndAdditionsAreLimited) {
    const Bytes unknown = {0, 0, 0x34, 0x12, 0x19, 0x27};
    Bytes damaged = unknown;
    damaged.push_back(0xEE);
    StoreVariable(u"MyFav", FRONT_END_VARIABLE_GUID, damaged);
    EnterSetup();
    PressKey(SCAN_F3);
    EXPECT_THAT(Listed(), IsEmpty());
    SaveFavorites();
    EXPECT_EQ(StoredVariable(u"MyFav"), unknown);

    for (const SETUP_PAGE_RECORD* page : gPageTable) {
        for (const SETUP_CONTROL_RECORD* control : page->Controls) {
            AddFavoriteEntry(*control);
        }
    }
    EXPECT_THAT(gFavorites, SizeIs(101));
}

} // namespace
} // namespace host
