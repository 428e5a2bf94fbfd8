#include <gmock/gmock.h>

#include "tests/host/variables.h"
#include "tests/support/boot_order.h"
#include "tests/support/setup_fixture.h"

namespace host {
namespace {

using Store = std::vector<StoredEntry>;

std::optional<Bytes> ValueIn(const Store& store, const StoredEntry& variable) {
    const auto found = std::find_if(store.begin(), store.end(), [&](const StoredEntry& each) {
        return each.name == variable.name && each.guid == variable.guid;
    });
    return found != store.end() ? std::optional(found->data) : std::nullopt;
}

class FailedSave : public SetupTest {
protected:
    // Edits the board's variable, the engine's own and the boot order, and asks to save.
    void EditAndAskToSave() {
        EnterSetup();
        Open({"Boot"});
        Choose("Boot Option #1", "Recovery");
        ASSERT_EQ(Change("Fast Boot", 1), EFI_SUCCESS);
        ASSERT_EQ(Change("Boot Logo Display", 0), EFI_SUCCESS);
        PressKey(SCAN_F10);
    }
};

// The save writes each variable, changed or not, and then what is kept beside the settings: the count of saves, the
// start page's order, the change history and the favourites. It fails at each write in turn. Every variable must then
// hold its old bytes or its new ones, and a lost edit must be reported while setup stays.
TEST_F(FailedSave, AnyOneFailedWriteIsReportedOrHarmlessAndLeavesEachVariableOldOrNew) {
    const std::u16string edited[] = {u"Setup", u"QOBRVSSetup", u"BootOrder"};
    StoreBootOptions({u"System Disk", u"Recovery", u"Network"});
    const Bytes firstStart = ExportStoredVariables();
    RunOneBoot([&] {
        EditAndAskToSave();
        Click("Ok");
        EXPECT_TRUE(GetMachine().RunToEnd());
    });
    const Store saved = StoredVariables();
    ImportStoredVariables(firstStart);

    size_t nth = 0;
    const auto saveWithOneFailure = [&] {
        EditAndAskToSave();
        const Store before = StoredVariables();
        VariableWrites().clear();
        FailVariableWrite(nth);
        Click("Ok");
        const bool reset = GetMachine().RunToEnd(5s);
        if (VariableWriteFailurePending())
            return false;
        const std::string failed = std::to_string(nth) + " (" + VariableWrites().at(nth) + ")";
        const Store after = StoredVariables();
        bool lost = false;
        for (const Store* store : {&before, &after, &saved}) {
            for (const StoredEntry& variable : *store) {
                const std::optional<Bytes> now = ValueIn(after, variable);
                EXPECT_TRUE(now == ValueIn(before, variable) || now == ValueIn(saved, variable))
                    << ToUtf8(variable.name) << " is left malformed by failed write " << failed;
                lost |= std::ranges::count(edited, variable.name) != 0 && now != ValueIn(saved, variable);
            }
        }
        if (lost) {
            EXPECT_TRUE(Shows("Save error")) << "failed write " << failed << " loses an edit unreported";
            EXPECT_FALSE(reset) << "failed write " << failed;
        }
        return true;
    };
    for (; RunOneBoot(std::function<bool()>(saveWithOneFailure)); ++nth)
        ImportStoredVariables(firstStart);
    EXPECT_GT(nth, std::size(edited));
}

} // namespace
} // namespace host
