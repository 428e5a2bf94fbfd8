#include <gmock/gmock.h>

#include "core/setup_data/setup_data.h"
#include "forms/formsets/setup_tables.h"
#include "forms/ifr/opcodes.h"
#include "tests/host/hii.h"
#include "tests/support/setup_engine.h"

using namespace host;

TEST(BoardForms, Load) {
    StartBoardAndDriver();
    EnterEngineSetup();
    EXPECT_EQ(ValueOf("POST Delay Time"), 3);
}

// What a person meets in setup: questions that say what they are and what they do.
TEST(BoardForms, AreThoseOfADesktopBoard) {
    StartBoardAndDriver();
    EnterEngineSetup();
    size_t questions = 0, helped = 0, defaulted = 0, conditional = 0;
    std::vector<std::string> unnamed;
    ForEachControlInUse([&](const SETUP_CONTROL_RECORD& control) {
        // A page without a title holds the data of a board tool, which draws its own screen.
        const SETUP_PAGE_RECORD& page = *gPageTable[control.PageId];
        if (!IsQuestion(control.Opcode) || control.Opcode->OpCode == EFI_IFR_REF_OP ||
            HiiText(page.HiiHandle, page.Title).empty())
            return;
        ++questions;
        const std::string prompt = HiiText(control.HiiHandle, control.Prompt);
        if (prompt.empty())
            unnamed.push_back(HiiText(page.HiiHandle, page.Title));
        helped += !HiiText(control.HiiHandle, control.Help).empty();
        defaulted += !control.StdDefault().empty();
        conditional += control.Condition != nullptr;
    });
    EXPECT_GE(questions, 180);
    EXPECT_THAT(unnamed, testing::IsEmpty());
    EXPECT_GE(helped, questions * 9 / 10);
    EXPECT_GE(defaulted, questions / 2);
    EXPECT_GE(conditional, 20);
}
