// What the advanced mode shows after a change of language: every text in the new one, and live readings in it too.

#include "board/information/sensors.h"
#include "tests/host/variables.h"
#include "tests/support/fixed_sensors.h"
#include "tests/support/setup_fixture.h"

#include <gmock/gmock.h>

namespace host {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::MatchesRegex;

// The board's sensor rows are asked again every three seconds; a little more covers the ticks' phase.
constexpr auto SENSOR_REFRESH = 4s;
const std::string READING = R"(\+[0-9]+°C / \+[0-9]+°F)";

class LanguageTest : public SetupTest {
protected:
    // With the header's language button.
    void SwitchLanguage(std::string_view from, std::string_view to) {
        Click(from);
        Click(to);
    }

    // The texts of the switch beside the prompt.
    static std::vector<std::string> SwitchLabels(std::string_view prompt) {
        const std::vector<std::string> texts = Texts();
        const auto row = std::find(texts.begin(), texts.end(), prompt);
        if (texts.end() - row < 3) {
            return {};
        }
        return {row[1], row[2]};
    }
};

// A switch names its labels when it is built; a change of language must name them anew, in pages built before it.
TEST_F(LanguageTest, SwitchLabelsFollowEachChangeOfLanguage) {
    EnterSetup();
    Open({"Advanced", "CPU Configuration"});
    EXPECT_THAT(SwitchLabels("Stream Prefetcher"), ElementsAre("On", "Off"));
    const struct {
        std::string_view from, to, prompt;
        std::vector<std::string> labels;
    } cases[] = {
        {"English", "Français", "Prefetcher de flux", {"Oui", "Non"}},
        {"Français", "Deutsch", "Stream-Prefetcher", {"Ein", "Aus"}},
        {"Deutsch", "简体中文", "流预取器", {"开", "关"}},
        {"简体中文", "English", "Stream Prefetcher", {"On", "Off"}},
    };
    for (const auto& [from, to, prompt, labels] : cases) {
        SwitchLanguage(from, to);
        EXPECT_EQ(SwitchLabels(prompt), labels) << to;
    }
}

// Choosing a language stores it at once, and leaving without a save stores back the language of the last save. That
// must be the one on the screen: the board's drivers write their live texts in the stored language.
TEST_F(LanguageTest, LeavingWithoutASaveKeepsTheLanguageSavedLast) {
    EnterSetup();
    SwitchLanguage("English", "Français");
    Open({"Quitter"});
    Click("Enregistrer les modifications");
    Click("OK");
    PressKey(SCAN_ESC);
    Click("OK");
    Click("Configuration");

    EXPECT_EQ(StoredVariable(u"PlatformLang", EFI_GLOBAL_VARIABLE_GUID), (Bytes{'f', 'r', '-', 'F', 'R', 0}));
    EXPECT_EQ(ShownValue("Langue du système"), "Français");
    Open({"Moniteur"});
    FixSensor(SENSOR_CPU_TEMPERATURE, 700);
    RunFor(SENSOR_REFRESH);
    EXPECT_EQ(ShownValue("Température CPU"), "+70°C / +158°F");
}

// The board gives a reading's text only in the language that is shown when it is asked, so a page must not wait for
// its first refresh to ask.
TEST_F(LanguageTest, SensorRowsShowReadingsAtOnceAfterAChangeOfLanguage) {
    EnterSetup();
    SwitchLanguage("English", "Français");
    Open({"Moniteur"});
    EXPECT_THAT(ShownValue("Température CPU"), MatchesRegex(READING));

    SwitchLanguage("Français", "Русский");
    EXPECT_THAT(ShownValue("Температура CPU"), MatchesRegex(READING));
    FixSensor(SENSOR_CPU_TEMPERATURE, 700);
    RunFor(SENSOR_REFRESH);
    EXPECT_EQ(ShownValue("Температура CPU"), "+70°C / +158°F");
}

// The board writes sizes in each language's own unit.
TEST_F(LanguageTest, SizesReadInTheUnitsOfTheLanguageShown) {
    EnterSetup();
    const struct {
        std::string_view from, to, totalMemory;
        std::string unit;
    } cases[] = {
        {"English", "Русский", "Объём памяти", " МБ"},
        {"Русский", "Français", "Mémoire totale", " Mo"},
        {"Français", "English", "Total Memory", " MB"},
    };
    for (const auto& [from, to, totalMemory, unit] : cases) {
        SwitchLanguage(from, to);
        EXPECT_THAT(ShownValue(totalMemory), MatchesRegex("[0-9]+" + unit)) << to;
    }
}

} // namespace
} // namespace host
