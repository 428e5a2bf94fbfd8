/*
 * Checks the texts that describe the board, the tuning profile and the search for an update image.
 * The board tests share a fixture that starts the board and enters the engine's setup; each then
 * installs the sensors or system information it needs, or does without. Readings and protocol
 * fields are replaced in place, and the text is asked for again after each change. The capsule
 * test needs no fixture: it builds its own memory blocks and publishes them in a list.
 */
#include "frontend/board_info/board_info.h"

#include "board/information/sensors.h"
#include "board/information/system_information.h"
#include "core/front_end.h"
#include "core/variables/value_cache.h"
#include "frontend/board_info/tuning_profile.h"
#include "frontend/board_info/update_capsule.h"
#include "platform/hob.h"
#include "platform/protocol.h"
#include "platform/protocols/system_info.h"
#include "tests/host/variables.h"
#include "tests/support/fixed_sensors.h"
#include "tests/support/setup_engine.h"

#include <gtest/gtest.h>

namespace host {
namespace {

// The texts carry these sequences in front of the part they colour, so the expected strings
// include them.
const std::string WARNING = "\x1b[;42;m";
const std::string MUTED = "\x1b[;37;m";
const std::string BRIGHT = "\x1b[;45;m";

// An index without a text gives "(none)", which keeps it apart from an empty text.
std::string Text(BOARD_INFO_INDEX index) {
    return ToUtf8(GetBoardInfoText(index).value_or(u"(none)"));
}

class BoardInfoTest : public testing::Test {
protected:
    BoardInfoTest() {
        StartBoardAndDriver();
        EnterEngineSetup();
        InstallSetupServices();
    }
};

// Temperatures come in tenths of a degree and lose the fraction: 849 reads 84 and -59 reads -5.
// They warn from the limit itself, 850 for the CPU. Voltages come in thousandths, and the 12 V
// rail is still in order at 10800 and 13200 but not one step beyond.
TEST_F(BoardInfoTest, ReadingsTakeTheWarningColourJustBeyondTheirLimits) {
    board::InstallSensors();
    // Option 4 puts the limit at 500 RPM, as the rows for 501 and 500 show. With option 0 the
    // chassis fan's 50 RPM brings no warning.
    Change("CPU Fan Speed Low Limit", 4);
    Change("Chassis Fan 1 Speed Low Limit", 0);
    const struct {
        SENSOR_ID sensor;
        int32_t reading;
        BOARD_INFO_INDEX index;
        std::string text;
    } cases[] = {
        {SENSOR_CPU_TEMPERATURE, 849, BOARD_INFO_CPU_TEMPERATURE, "84°C"},
        {SENSOR_CPU_TEMPERATURE, 850, BOARD_INFO_CPU_TEMPERATURE, WARNING + "85°C"},
        {SENSOR_CPU_TEMPERATURE, -59, BOARD_INFO_CPU_TEMPERATURE, "-5°C"},
        {SENSOR_BOARD_TEMPERATURE, 600, BOARD_INFO_BOARD_TEMPERATURE, WARNING + "60°C"},
        {SENSOR_RAIL_12V, 10799, BOARD_INFO_12V_RAIL, WARNING + "10.799 V"},
        {SENSOR_RAIL_12V, 10800, BOARD_INFO_12V_RAIL, "10.800 V"},
        {SENSOR_RAIL_12V, 13200, BOARD_INFO_12V_RAIL, "13.200 V"},
        {SENSOR_RAIL_12V, 13201, BOARD_INFO_12V_RAIL, WARNING + "13.201 V"},
        {SENSOR_RAIL_5V, 5005, BOARD_INFO_5V_RAIL, "5.005 V"},
        {SENSOR_RAIL_3V3, -40, BOARD_INFO_3V3_RAIL, WARNING + "-0.040 V"},
        {SENSOR_CORE_VOLTAGE, 1631, BOARD_INFO_CORE_VOLTAGE, WARNING + "1.631 V"},
        {SENSOR_CPU_FAN, 501, BOARD_INFO_CPU_FAN, "501 RPM"},
        {SENSOR_CPU_FAN, 500, BOARD_INFO_CPU_FAN, WARNING + "500 RPM"},
        {SENSOR_CPU_FAN, 0, BOARD_INFO_CPU_FAN, MUTED + "N/A"},
        {SENSOR_CHASSIS1_FAN, 50, BOARD_INFO_CHASSIS1_FAN, "50 RPM"},
    };
    for (const auto& [sensor, reading, index, text] : cases) {
        FixSensor(sensor, reading);
        EXPECT_EQ(Text(index), text);
    }
}

TEST_F(BoardInfoTest, DescribesTheBoardAndCopesWithoutItsProtocols) {
    // Nothing has installed the system information yet, so these are the texts for absent
    // protocols: blanks and zeros, not a failure.
    EXPECT_EQ(Text(BOARD_INFO_CPU_NAME), " ");
    EXPECT_EQ(Text(BOARD_INFO_CPU_FREQUENCY), "0 MHz");
    EXPECT_EQ(Text(BOARD_INFO_CPU_RATIO), "0x");
    EXPECT_EQ(ToUtf8(GetDimmSlotText(0)), MUTED + "DIMM_A1: " + BRIGHT);
    EXPECT_EQ(Text(static_cast<BOARD_INFO_INDEX>(19)), "(none)");

    board::InstallSystemInformation();
    EXPECT_EQ(Text(BOARD_INFO_BOARD_NAME), "VORN K770-MAXI    BIOS Ver. 3803");
    EXPECT_EQ(Text(BOARD_INFO_MEMORY_SUMMARY), "32768 MB (DDR4 2400MHz)");
    EXPECT_EQ(Text(BOARD_INFO_APU_FREQUENCY), "100.0 MHz");
    EXPECT_EQ(ToUtf8(GetDimmSlotText(2)), MUTED + "DIMM_B1: " + BRIGHT + "N/A");
    EXPECT_EQ(ToUtf8(GetDimmSlotText(3)), MUTED + "DIMM_B2: " + BRIGHT + "Halden 16384MB 2400MHz");

    // The ratio comes in thousandths and is written without trailing zeros, but a zero inside
    // stays: 38050 becomes "38.05x".
    for (const auto& [ratio, text] :
         {std::pair{40000, "40x"}, {38500, "38.5x"}, {38050, "38.05x"}, {38125, "38.125x"}}) {
        LocateProtocol<SYSTEM_CLOCK_INFO_PROTOCOL>()->CpuRatio = ratio;
        EXPECT_EQ(Text(BOARD_INFO_CPU_RATIO), text);
    }

    LocateProtocol<CPU_NAME_PROTOCOL>()->GetCpuRecord = [](CPU_NAME_PROTOCOL*, size_t, const CPU_NAME_RECORD** record)
                                                            EFIAPI -> EFI_STATUS {
        // Static, because the caller gets a pointer to the record and reads it after this function
        // has returned.
        static const CPU_NAME_RECORD LONG_NAME = {.Name = "Tolva Extreme-Series Sixteen-Core-Part X"};
        *record = &LONG_NAME;
        return EFI_SUCCESS;
    };
    // The long name is split in two lines at a space, which the line break replaces.
    EXPECT_EQ(Text(BOARD_INFO_CPU_NAME), "Tolva Extreme-Series\nSixteen-Core-Part X");
}

TEST_F(BoardInfoTest, TuningProfileAndItsSwitchesFollowEachOther) {
    SetTuningProfileChoice(TUNING_PROFILE_NORMAL);
    EXPECT_FALSE(gResetRequired);
    SetTuningProfileChoice(TUNING_PROFILE_POWER_SAVING);
    EXPECT_TRUE(gResetRequired);
    EXPECT_EQ(ValueOf("Power Saving Mode"), 1);

    // Loads the stored values back over the edit, so the power saving switch is off again before
    // the profile is matched to it.
    ASSERT_EQ(LoadCurrentValueCache(), EFI_SUCCESS);
    SyncMemoryProfileFromTuning();
    EXPECT_EQ(GetTuningProfileChoice(), TUNING_PROFILE_NORMAL) << "going back to the stored values customises nothing";

    // A switch changed by itself, not through a profile, makes the profile a customised one.
    Change("Automatic Overclocking", 1);
    SyncMemoryProfileFromTuning();
    EXPECT_EQ(GetTuningProfileChoice(), TUNING_PROFILE_CUSTOMIZED);
}

// The sizes go into the header as given and are not checked against the contents, so a test can
// build a capsule that claims more than it holds.
Bytes Capsule(const EFI_GUID& guid, uint32_t headerSize, uint32_t imageSize, const Bytes& contents = Bytes(4)) {
    const EFI_CAPSULE_HEADER header{guid, headerSize, 0, imageSize};
    Bytes bytes(AsBytes(header).begin(), AsBytes(header).end());
    bytes.insert(bytes.end(), contents.begin(), contents.end());
    return bytes;
}

// The found image among these capsules, each in a block of its own.
Bytes FindAmong(const std::vector<Bytes>& capsules) {
    std::vector<EFI_HOB_UEFI_CAPSULE> list;
    for (const Bytes& capsule : capsules) {
        list.push_back({{EFI_HOB_TYPE_UEFI_CAPSULE, sizeof(EFI_HOB_UEFI_CAPSULE)},
                        reinterpret_cast<uintptr_t>(capsule.data()),
                        capsule.size()});
    }
    // The end entry closes the list; without it a walk through the entries would run on past the
    // vector.
    list.push_back({{EFI_HOB_TYPE_END_OF_HOB_LIST, sizeof(EFI_HOB_GENERIC_HEADER)}});
    gBS->InstallConfigurationTable(&EFI_HOB_LIST_GUID, list.data());
    const ByteSpan image = FindUpdateCapsule();
    // Copies the bytes, since the span points into the caller's capsules.
    return {image.begin(), image.end()};
}

TEST(UpdateCapsule, TakesTheFirstWholeImageAndPassesOverDamagedCapsules) {
    constexpr uint32_t HEADER = sizeof(EFI_CAPSULE_HEADER);
    constexpr EFI_GUID OTHER = "0D9C3B52-6A17-4E48-9F20-7B1E5C8A4D63"_guid;
    const Bytes image = Capsule(FLASH_IMAGE_CAPSULE_GUID, HEADER, HEADER + 4);
    // Cut off after the GUID: it names the right kind of capsule but has no sizes to read.
    const Bytes guidOnly(image.begin(), image.begin() + sizeof(EFI_GUID));

    EXPECT_EQ(FindAmong({Capsule(OTHER, HEADER, 0), image}), image);
    // An update capsule may wrap the image: the image's own capsule follows the outer header, and
    // it alone is returned.
    EXPECT_EQ(FindAmong({Capsule(DEFAULT_UPDATE_CAPSULE_GUID, HEADER, 0, image)}), image);
    // Four that must yield nothing: a cut-off header, an image one byte longer than its block, a
    // header size far beyond the block, and a whole image inside a capsule of an unknown GUID.
    EXPECT_EQ(FindAmong({guidOnly, Capsule(FLASH_IMAGE_CAPSULE_GUID, HEADER, HEADER + 5),
                         Capsule(DEFAULT_UPDATE_CAPSULE_GUID, 0xFFFFFFF0, 0, image), Capsule(OTHER, HEADER, 0, image)}),
              Bytes());

    // The variable names one more GUID to accept, so the wrapper that was passed over just above
    // now gives its image.
    StoreVariable(u"FwUpdCapGuid", FW_UPDATE_CAPSULE_VARIABLE_GUID, {AsBytes(OTHER).begin(), AsBytes(OTHER).end()});
    EXPECT_EQ(FindAmong({Capsule(OTHER, HEADER, 0, image)}), image);
}

} // namespace
} // namespace host
