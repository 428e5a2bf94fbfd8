#include "board/pointer/pointer_device.h"
#include "platform/protocol.h"
#include "platform/protocols/pointer_device.h"

#include <gmock/gmock.h>

namespace board {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

using Seen = std::tuple<int32_t, int32_t, uint32_t>;

class PointerDevice : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(InstallPointerDevice(), EFI_SUCCESS);
        device = LocateProtocol<POINTER_DEVICE_PROTOCOL>();
        device->SetRange(nullptr, 0, 0, 1024, 768);
        ASSERT_EQ(last = Poll(), Seen(512, 384, POINTER_CODE_NONE));
    }

    Seen Poll() const {
        auto [x, y, code] = Seen();
        device->Refresh(nullptr);
        device->GetPosition(nullptr, &x, &y, nullptr);
        device->GetButtonState(nullptr, &code);
        return {x, y, code};
    }

    // What setup sees when it comes back after being busy during all these inputs.
    std::vector<Seen> SeenAfter(std::initializer_list<PointerInput> inputs) {
        std::for_each(inputs.begin(), inputs.end(), ReportPointerInput);
        std::vector<Seen> changes;
        for (Seen seen = Poll(); seen != last; seen = Poll()) {
            changes.push_back(last = seen);
        }
        return changes;
    }

    POINTER_DEVICE_PROTOCOL* device = nullptr;
    Seen last;
};

TEST_F(PointerDevice, QuickShakyClickArrivesWholeAndWithoutAMove) {
    EXPECT_THAT(
        SeenAfter({{5, 5}, {10, 10}, {10, 10, POINTER_BUTTON_LEFT}, {13, 8, POINTER_BUTTON_LEFT}, {14, 9}}),
        ElementsAre(Seen(10, 10, POINTER_CODE_NONE), Seen(10, 10, POINTER_CODE_LEFT), Seen(10, 10, POINTER_CODE_NONE)));
}

TEST_F(PointerDevice, DragKeepsItsStartAndThenFollowsEveryPixel) {
    EXPECT_THAT(
        SeenAfter({{512, 384, POINTER_BUTTON_LEFT}, {520, 384, POINTER_BUTTON_LEFT}, {521, 384, POINTER_BUTTON_LEFT}}),
        ElementsAre(Seen(512, 384, POINTER_CODE_LEFT), Seen(521, 384, POINTER_CODE_LEFT)));
    EXPECT_TRUE(device->IsBusy(nullptr));
    EXPECT_EQ(SeenAfter({{5000, -3}}).back(), Seen(1023, 0, POINTER_CODE_NONE));
    EXPECT_FALSE(device->IsBusy(nullptr));
}

TEST_F(PointerDevice, EachWheelStepIsAChangeAndAFloodEndsAtRest) {
    const Seen rest(512, 384, POINTER_CODE_NONE);
    const Seen up(512, 384, POINTER_CODE_WHEEL_UP);
    EXPECT_THAT(SeenAfter({{512, 384, 0, 2}}), ElementsAre(up, rest, up, rest));
    EXPECT_EQ(SeenAfter({{512, 384, 0, -128}}).back(), rest);
}

TEST_F(PointerDevice, ClicksMadeWhileStoppedAreNotReplayed) {
    device->Stop(nullptr);
    EXPECT_THAT(SeenAfter({{1, 1, POINTER_BUTTON_LEFT}, {1, 1}}), IsEmpty());
}

} // namespace
} // namespace board
