#include <gmock/gmock.h>

#include "tests/support/setup_engine.h"

using namespace host;

TEST(BoardForms, Load) {
    StartBoardAndDriver();
    EnterEngineSetup();
    EXPECT_EQ(ValueOf("POST Delay Time"), 3);
}
