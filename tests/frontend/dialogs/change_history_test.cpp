#include "frontend/variables.h"
#include "tests/host/variables.h"
#include "tests/support/setup_fixture.h"

#include <gmock/gmock.h>

namespace host {
namespace {

using testing::ElementsAre;
using testing::MatchesRegex;

using ChangeHistory = SetupTest;

// A review that is cancelled keeps its block: the save writes both, each under its own time stamp.
TEST_F(ChangeHistory, ACancelledReviewStaysInTheLogThatTheSaveWrites) {
    RunOneBoot([&] {
        EnterSetup();
        Click("Last Modified");
        EXPECT_TRUE(Shows("You have not made any changes to the BIOS settings."));
        Click("Cancel");

        Open({"Tuning"});
        Choose("Spread Spectrum", "Disabled");
        PressKey(SCAN_F10);
        EXPECT_TRUE(Shows("Spread Spectrum [Auto]->[Disabled]"));
        Click("Cancel");
        PressKey(SCAN_F10);
        Click("Ok");
        ASSERT_TRUE(GetMachine().RunToEnd());
    });
    const Bytes stored = StoredVariable(u"BiosEventLog", FRONT_END_VARIABLE_GUID).value_or(Bytes());
    std::vector<std::string> lines;
    for (std::u16string_view log(reinterpret_cast<const char16_t*>(stored.data()), stored.size() / 2); !log.empty();) {
        const size_t end = std::min(log.find(u'\0'), log.size());
        lines.push_back(ToUtf8(log.substr(0, end)));
        log.remove_prefix(std::min(end + 1, log.size()));
    }
    const auto stamp = MatchesRegex(R"(\[[0-9]{4}/[0-9]{2}/[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}\])");
    EXPECT_THAT(lines,
                ElementsAre(stamp, "Spread Spectrum [Auto]->[Disabled]", stamp, "Spread Spectrum [Auto]->[Disabled]"));

    RunOneBoot([&] {
        EnterSetup();
        Click("Last Modified");
        for (const std::string& line : lines) {
            EXPECT_TRUE(Shows(line)) << line;
        }
    });
}

} // namespace
} // namespace host
