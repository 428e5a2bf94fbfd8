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

namespace {

// A driver's formset beside the board's forms.
class DriverFormset : public SetupTest {
protected:
    explicit DriverFormset(ByteSpan packageList) : driver(packageList) { InstallBoard(); }

    // The driver answers a click on the action with the request.
    void ClickWithRequest(std::string_view action, EFI_QUESTION_ID question, EFI_BROWSER_ACTION_REQUEST request) {
        driver.onCall = [=](FormsDriver::Call& call) {
            if (call.action == EFI_BROWSER_ACTION_CHANGED && call.question == question)
                call.request = request;
            return EFI_SUCCESS;
        };
        Click(action);
        driver.onCall = nullptr;
    }

    void SaveAndReset() {
        PressKey(SCAN_F10);
        Click("Ok");
        EXPECT_FALSE(Shows("could not be saved"));
        EXPECT_TRUE(GetMachine().RunToEnd(10s)) << "the save did not reset";
    }

    FormsDriver driver;
};

// A driver that answers for another varstore than the one its form names, so that nothing of the form can be read or
// stored.
class UnownedForm : public DriverFormset {
protected:
    UnownedForm() : DriverFormset(sample_forms::UNOWNED_PACKAGE_LIST) { driver.refusal = EFI_NOT_FOUND; }
};

} // namespace

// Its commit must say that it failed, and its discard must leave nothing that a later save would try to store.
TEST_F(UnownedForm, ARefusedCommitIsReportedAndAfterADiscardTheSaveStoresTheOtherFormsets) {
    RunOneBoot([&] {
        EnterSetup();
        Open({"Advanced", "Power Management"});
        Choose("Power On by Clock", "Enabled");
        PressKey(SCAN_ESC);
        Open({"Advanced", "Unowned values"});
        Choose("Resolution", "High");

        ClickWithRequest("Commit and leave", 21, EFI_BROWSER_ACTION_REQUEST_FORM_SUBMIT_EXIT);
        EXPECT_TRUE(Shows("Some settings could not be saved: Not Found"));
        Click("Ok");
        EXPECT_EQ(ShownValue("Resolution"), "High") << "the refused form was left";

        ClickWithRequest("Drop and leave", 22, EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD_EXIT);
        EXPECT_FALSE(Shows("Drop and leave")) << "the discarded form is still shown";
        Open({"Advanced", "Unowned values"});
        EXPECT_EQ(ShownValue("Resolution"), "Low");

        driver.routed.clear();
        SaveAndReset();
        EXPECT_THAT(driver.routed, IsEmpty()) << "the discarded form was written";
    });
    RunOneBoot([&] {
        EnterSetup();
        EXPECT_EQ(ValueOf("Power On by Clock"), 1);
    });
}

namespace {

// Two forms of one variable of its own, which has never been stored and has no defaults.
class UnstoredVariable : public DriverFormset {
protected:
    using Values = std::pair<int, int>;

    UnstoredVariable() : DriverFormset(sample_forms::UNSTORED_PACKAGE_LIST) {}

    // The volume on one form, then the resolution on the other, whose Done the driver answers with the request.
    void EditBothFormsAndRequest(EFI_BROWSER_ACTION_REQUEST request) {
        EnterSetup();
        Open({"Advanced", "Unstored values", "Sound"});
        Choose("Volume", "Loud");
        PressKey(SCAN_ESC);
        Open({"Advanced", "Unstored values", "Picture"});
        Choose("Resolution", "High");
        ClickWithRequest("Done", 31, request);
    }

    // The resolution and the volume as stored, when the variable exists.
    static std::optional<Values> Stored() {
        const std::optional<Bytes> value = StoredVariable(u"UnstoredBytes", sample_forms::UnstoredVariable::GUID);
        if (!value)
            return std::nullopt;
        sample_forms::UnstoredVariable variable{};
        CopyBytes(AsMutableBytes(variable), *value);
        return Values(variable.Resolution, variable.Volume);
    }
};

} // namespace

// The save would create the variable; the form's own commit does so too, with that form's questions alone.
TEST_F(UnstoredVariable, AFormsCommitCreatesTheVariableWithItsOwnQuestions) {
    for (const auto request : {EFI_BROWSER_ACTION_REQUEST_FORM_APPLY, EFI_BROWSER_ACTION_REQUEST_FORM_SUBMIT_EXIT}) {
        RunOneBoot([&] {
            SCOPED_TRACE(request == EFI_BROWSER_ACTION_REQUEST_FORM_APPLY ? "apply" : "submit and exit");
            // The boot before has saved it.
            DeleteVariable(u"UnstoredBytes", sample_forms::UnstoredVariable::GUID);
            EditBothFormsAndRequest(request);
            EXPECT_FALSE(Shows("could not be saved"));
            EXPECT_EQ(Shows("Done"), request == EFI_BROWSER_ACTION_REQUEST_FORM_APPLY);
            EXPECT_EQ(Stored(), Values(1, 0)) << "the variable was not created with the form's own question";
            SaveAndReset();
            EXPECT_EQ(Stored(), Values(1, 1));
        });
    }
}

TEST_F(UnstoredVariable, AFormsDiscardKeepsAnotherFormsEditOfTheSameVariable) {
    RunOneBoot([&] {
        EditBothFormsAndRequest(EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD_EXIT);
        EXPECT_FALSE(Shows("Done")) << "the discarded form is still shown";
        Open({"Advanced", "Unstored values", "Picture"});
        EXPECT_EQ(ShownValue("Resolution"), "Low");
        PressKey(SCAN_ESC);
        Open({"Advanced", "Unstored values", "Sound"});
        EXPECT_EQ(ShownValue("Volume"), "Loud");

        SaveAndReset();
        EXPECT_EQ(Stored(), Values(0, 1)) << "the other form's edit was not saved";
    });
}

// The message names the driver's refusal in the language shown, as every other text of the screen is.
TEST_F(UnownedForm, ARefusedCommitNamesItsStatusInTheLanguageShown) {
    const struct {
        std::string_view language, advanced, message;
    } cases[] = {
        {"Deutsch", "Erweitert", "Einige Einstellungen wurden nicht gespeichert: Nicht gefunden"},
        {"日本語", "詳細", "一部の設定を保存できませんでした: 見つかりません"},
    };
    std::string_view shown = "English";
    for (const auto& shownNext : cases) {
        RunOneBoot([&] {
            EnterSetup();
            Click(shown);
            Click(shownNext.language);
            Open({shownNext.advanced, "Unowned values"});
            Choose("Resolution", "High");
            ClickWithRequest("Commit and leave", 21, EFI_BROWSER_ACTION_REQUEST_FORM_SUBMIT_EXIT);
            EXPECT_TRUE(Shows(shownNext.message)) << shownNext.language;
        });
        shown = shownNext.language;
    }
}
