#include "tests/forms/sample_fixture.h"
#include "tests/support/setup_fixture.h"

using namespace host;
using testing::IsEmpty;

namespace {

// The driver's forms in setup, opened at the middle one of three forms that lead into each other.
class ActionRequests : public SetupTest {
protected:
    ActionRequests() {
        StoreSampleValues();
        InstallBoard();
        EnterSetup();
        Open({"Advanced", "Sample Device", "Middle"});
        VariableWrites().clear();
    }

    // The driver answers a change of the middle form's question with the request.
    void EditAndRequest(EFI_BROWSER_ACTION_REQUEST request) {
        Change("First", 11);
        Change("At the bottom", 13);
        driver.onCall = [request](FormsDriver::Call& call) {
            if (call.action == EFI_BROWSER_ACTION_CHANGED && call.question == 8)
                call.request = request;
            return EFI_SUCCESS;
        };
        Change("In the middle", 12);
        driver.onCall = nullptr;
        Settle();
    }

    FormsDriver driver{sample_forms::SAMPLE_PACKAGE_LIST};
};

} // namespace

TEST_F(ActionRequests, DiscardAndExitRestoresTheFormAndItsSubFormAndWritesNothing) {
    EditAndRequest(EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD_EXIT);
    EXPECT_EQ(std::tuple(ValueOf("First"), ValueOf("In the middle"), ValueOf("At the bottom")), std::tuple(11, 0, 0));
    EXPECT_THAT(VariableWrites(), IsEmpty());
    EXPECT_TRUE(Shows("Sample Device")) << "the parent form was not shown";
}

TEST_F(ActionRequests, SubmitAndExitWritesTheFormAndItsSubFormOnly) {
    EditAndRequest(EFI_BROWSER_ACTION_REQUEST_FORM_SUBMIT_EXIT);
    EXPECT_EQ(ReadAt<sample_forms::OtherVariable>(*StoredVariable(u"SampleOther"))->Middle, 12);
    EXPECT_EQ(ReadAt<sample_forms::DirectVariable>(*StoredVariable(u"SampleDirect"))->Bottom, 13);
    EXPECT_EQ(StoredVariable(u"SampleBytes")->front(), 1) << "another form's edit was saved";
    EXPECT_EQ(ValueOf("First"), 11);
}
