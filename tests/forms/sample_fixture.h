// The reference board with the sample driver beside it.
#pragma once

#include <gmock/gmock.h>

#include "core/setup_data/setup_data.h"
#include "core/variables/value_cache.h"
#include "tests/forms/sample_forms.h"
#include "tests/forms/sample_forms_data.h"
#include "tests/host/variables.h"
#include "tests/support/forms_driver.h"
#include "tests/support/setup_engine.h"

namespace host {

inline constexpr EFI_GUID SAMPLE_GUID = sample_forms::SampleFormset::GUID;

// Four different bytes make a mixed-up offset visible. The other two variables are zeros in the
// size of their structures.
inline void StoreSampleValues() {
    StoreVariable(u"SampleBytes", SAMPLE_GUID, {1, 2, 3, 4});
    StoreVariable(u"SampleOther", SAMPLE_GUID, Bytes(sizeof(sample_forms::OtherVariable)));
    StoreVariable(u"SampleDirect", SAMPLE_GUID, Bytes(sizeof(sample_forms::DirectVariable)));
}

// The value as setup holds it now, edits included, which may differ from the stored variable until
// a save.
inline Bytes CachedBytes(std::u16string_view variable) {
    return ToBytes(gCurrentValueCache[VariableNamed(variable)]);
}

// Gives each test a setup that has been entered with the sample driver's forms in it.
class SampleTest : public testing::Test {
protected:
    SampleTest() {
        // Variables and named values have to be in place before setup is entered, as that is when
        // they are read.
        StoreSampleValues();
        driver.namedValues = {{"ID", "00AB"}, {"Label", "00410042"}};
        StartBoardAndDriver();
        boxes = &CaptureMessageBoxes();
        EnterEngineSetup();
        // Cleared last, so that a test sees only the calls and writes it causes itself.
        driver.calls.clear();
        VariableWrites().clear();
    }

    // Being a member, it publishes its forms before the constructor's body starts the board.
    FormsDriver driver{sample_forms::SAMPLE_PACKAGE_LIST};
    // Points to the captured boxes, which this class doesn't own; set before setup is entered.
    MessageBoxes* boxes = nullptr;
};

} // namespace host
