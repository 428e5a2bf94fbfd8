#include "tests/forms/sample_fixture.h"
#include "tests/support/setup_fixture.h"

namespace host {
namespace {

// Another driver's text question with a minimum length.
class TextQuestions : public SetupTest {
protected:
    TextQuestions() {
        InstallBoard();
        EnterSetup();
        Open({"Advanced", "Named device"});
        GoToRow("Device name");
    }

    FormsDriver driver{sample_forms::LENGTHS_PACKAGE_LIST};
};

// A text too short for its question is refused with a word of why, and the field shows the old text again.
TEST_F(TextQuestions, ATextShorterThanTheMinimumSaysHowLongItMustBe) {
    Type("abc\r");
    EXPECT_TRUE(Shows("Please enter at least 4 characters"));
    Click("Ok");
    EXPECT_EQ(ShownValue("Device name"), "");
    GoToRow("Device name");
    Type("abcd\r");
    EXPECT_FALSE(Shows("Please enter at least"));
    EXPECT_EQ(ShownValue("Device name"), "abcd");
}

} // namespace
} // namespace host
