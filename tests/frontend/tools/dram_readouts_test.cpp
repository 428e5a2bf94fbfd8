#include "frontend/board_info/dram_readouts.h"

#include <gtest/gtest.h>

#include "board/forms/board_forms.h"
#include "board/forms/live_forms.h"
#include "board/memory/memory_controller.h"
#include "platform/protocols/board_post.h"
#include "tests/host/firmware.h"
#include "tests/host/hardware.h"

namespace {

uint8_t gMemoryType = 0;

EFI_STATUS EFIAPI ReadBoardRegister(BOARD_REGISTER_PROTOCOL*, uint16_t, uint8_t* value) {
    *value = 0xA0 | gMemoryType;
    return EFI_SUCCESS;
}

void UseMemoryType(uint8_t type) {
    static BOARD_REGISTER_PROTOCOL registers{.Read = ReadBoardRegister};
    InstallProtocolOnNewHandle(&registers);
    gMemoryType = type;
}

// Channel A and channel B, as a memory form shows them.
std::string Readouts(EFI_STRING_ID prompt) {
    EXPECT_EQ(FindDramReadoutItem(prompt), 1) << prompt;
    return host::ToUtf8(GetDramReadoutText(prompt, 0) + u"|" + GetDramReadoutText(prompt, 1));
}

TEST(DramReadouts, TheTwoNewerTypesSwapTheChannelBlocks) {
    std::map<uint32_t, uint32_t> network{{0x50200, 0x24}, {0x50204, 0x2710}, {0x150200, 0x80}};
    host::Hardware& hardware = host::TestHardware();
    hardware.onMemoryWrite = [&](uint64_t, uint32_t index) { hardware.SetMemory(0xF80000BC, 4, network[index]); };

    UseMemoryType(3);
    EXPECT_EQ(Readouts(1971), "   16|");
    EXPECT_EQ(Readouts(1977), "   39|");
    EXPECT_FALSE(FindDramReadoutItem(2020));
    UseMemoryType(2);
    EXPECT_EQ(Readouts(1971), "|   16");
    UseMemoryType(4);
    EXPECT_FALSE(FindDramReadoutItem(1971));
    EXPECT_EQ(GetDramReadoutText(1971, 1), u"");
}

TEST(DramReadouts, TheOldestTypeSelectsEachChannelAndSurvivesASilentController) {
    UseMemoryType(1);
    host::Hardware& hardware = host::TestHardware();
    hardware.SetMemory(0xF80C110C, 4, 0x36);
    hardware.SetMemory(0xF80C2048, 4, 1);
    hardware.SetMemory(0xF80C22A0, 4, 0x015E00C8);
    hardware.SetMemory(0xF80C209C, 4, 7);
    EXPECT_EQ(Readouts(1983), "  200|  350");
    EXPECT_EQ(Readouts(2017), "    1|    1");
    EXPECT_EQ(Readouts(2020), "    0|    0");
    EXPECT_EQ(MmioRead32(0xF80C110C), 0x31U);

    hardware.onMemoryWrite = [&](uint64_t address, uint32_t value) {
        if (address == 0xF80C2098)
            hardware.SetMemory(address, 4, value | 1U << 31);
        else
            hardware.SetMemory(0xF80C2048, 4, (value & 1) == 0);
    };
    EXPECT_EQ(Readouts(2020), "   40|");
    EXPECT_EQ(Readouts(2023), "    0|");
}

TEST(DramReadouts, TheReferenceBoardRunsWhatWasStored) {
    EXPECT_EQ(FindDramReadoutItem(1833), DRAM_READOUT_VOLTAGE);
    EXPECT_EQ(GetDramReadoutText(1833, DRAM_READOUT_VOLTAGE), u"0.000V");

    board::StoreSetting(board::TuningVariable{.DramVoltage = 1350, .Trfc2 = 460});
    board::InstallMemoryController();
    board::InstallVoltageProviders();
    EXPECT_EQ(GetDramReadoutText(1833, DRAM_READOUT_VOLTAGE), u"1.005V");
    EXPECT_EQ(GetDramReadoutText(1906, DRAM_READOUT_VOLTAGE), u"1.350V");
    EXPECT_EQ(Readouts(2169), "  460|  460");
    EXPECT_EQ(Readouts(2171), "  200|  200");
}

} // namespace
