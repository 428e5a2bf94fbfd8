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

// By keyboard alone: the Enter that a person gives the empty field to begin with does not end an edit, since none was
// made; what they type then is kept by the next Enter.
TEST_F(TextQuestions, EnterOnTheEmptyFieldOpensItWithoutAMessage) {
    Type("\r");
    EXPECT_FALSE(Shows("Please enter at least"));
    Type("iqn.2026-12.vorn\r");
    EXPECT_FALSE(Shows("Please enter at least"));
    EXPECT_EQ(ShownValue("Device name"), "iqn.2026-12.vorn");
}

} // namespace
} // namespace host
