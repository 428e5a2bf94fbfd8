// Random keys and pointer input across POST, setup, its dialogs and tools. Setup must neither crash nor hang, and its
// memory must level off. A run is repeated from its seed:
//
//     SOAK_SEED=1234 SOAK_EVENTS=100000 build/host/frontend_tests --gtest_filter=Soak.Random*
//
// A random Esc or F10 may leave setup or reset the machine; as on a real one, the next power-on enters setup again.
#include <sanitizer/common_interface_defs.h>
#include <sys/mman.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <random>

#include "board/pointer/pointer_device.h"
#include "core/post/post_state.h"
#include "tests/host/memory.h"
#include "tests/host/variables.h"
#include "tests/support/setup_fixture.h"

namespace host {
namespace {

// Without SOAK_SEED and SOAK_EVENTS, as in the test suite.
constexpr uint64_t STANDARD_SEED = 1;
constexpr size_t SHORT_RUN_EVENTS = 2000;
// Pool use is read this often; the first readings of a power-on set the level that later ones must stay near.
constexpr size_t SAMPLE_INTERVAL = 100;
constexpr size_t WARM_UP_SAMPLES = 3;
constexpr size_t POOL_GROWTH_LIMIT = 1 << 20;
// All that `new` and `malloc` hold, which swings by tens of MiB with the page and the pictures on it.
constexpr size_t HEAP_GROWTH_LIMIT = 40 << 20;
// Real time for a single event, pages and pictures included, under the sanitizers.
constexpr unsigned EVENT_TIME_LIMIT_SECONDS = 60;
// Injected time in which a power-on must reach setup, or the machine must end.
constexpr Duration POWER_ON_LIMIT = 60s;
// Events that may pass outside setup before it is asked for again, as a person would press DEL at the next POST.
constexpr size_t EVENTS_OUTSIDE_SETUP = 40;
// Power-ons in a row that do not reach setup before the stored settings are cleared, as by the board's jumper.
constexpr size_t FAILED_POWER_ONS = 3;
constexpr int SCREEN_WIDTH = 1024;
constexpr int SCREEN_HEIGHT = 768;

// Shared between the power-ons, each of which runs in a copy of the process.
struct Progress {
    size_t nextEvent;
    size_t powerOns;
    size_t powerOnsWithoutSetup;
    size_t clearedStores;
    size_t peakHeap;
    // Over all power-ons: the highest heap level that a warm-up set, and the most that a reading rose above its own.
    size_t highestHeapLevel;
    size_t mostHeapGrowth;
};

struct Sample {
    size_t pool;
    size_t heap;
};

std::string Figures(const std::vector<Sample>& samples) {
    std::string text;
    for (const Sample& sample : samples)
        text += std::to_string(sample.pool >> 10) + "/" + std::to_string(sample.heap >> 10) + " KiB ";
    return text;
}

uint64_t gSeed;
volatile size_t gEvent;

void PrintWhere() {
    std::fprintf(stderr, "soak: seed %llu, event %zu\n", static_cast<unsigned long long>(gSeed), gEvent);
}

[[noreturn]] void OnSignal(int number) {
    if (number == SIGALRM)
        std::fprintf(stderr, "soak: an event took more than %u seconds\n", EVENT_TIME_LIMIT_SECONDS);
    PrintWhere();
    std::signal(number, SIG_DFL);
    std::raise(number);
    _exit(EXIT_FAILURE);
}

uint64_t FromEnvironment(const char* name, uint64_t fallback) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? std::strtoull(value, nullptr, 0) : fallback;
}

class Soak : public SetupTest {
protected:
    using Random = std::mt19937_64;

    // One power-on: events until the machine ends or the run is complete.
    void RunPowerOn(Progress& progress, Random& random) {
        std::signal(SIGALRM, OnSignal);
        std::signal(SIGABRT, OnSignal);
        __sanitizer_set_death_callback(PrintWhere);
        alarm(EVENT_TIME_LIMIT_SECONDS);
        PowerOn();
        std::vector<Sample> samples;
        size_t outsideSetup = 0;
        bool reachedSetup = false;
        for (; progress.nextEvent < m_events; ++progress.nextEvent) {
            gEvent = progress.nextEvent;
            alarm(EVENT_TIME_LIMIT_SECONDS);
            if (GetMachine().Reset() || GetMachine().Returned())
                break;
            const bool inSetup = gPostState == POST_STATE_SETUP_RUNNING;
            reachedSetup |= inSetup;
            outsideSetup = inSetup ? 0 : outsideSetup + 1;
            if (outsideSetup > EVENTS_OUTSIDE_SETUP) {
                if (!EnterSetupAgain())
                    break;
                outsideSetup = 0;
            }
            SendRandomEvent(random, inSetup);
            if (progress.nextEvent % SAMPLE_INTERVAL == 0) {
                samples.push_back({PoolBytesInUse(), HeapBytesInUse()});
                progress.peakHeap = std::max(progress.peakHeap, samples.back().heap);
                if (samples.size() > WARM_UP_SAMPLES) {
                    Sample level{};
                    for (const Sample& sample : std::span(samples).first(WARM_UP_SAMPLES))
                        level = {std::max(level.pool, sample.pool), std::max(level.heap, sample.heap)};
                    progress.highestHeapLevel = std::max(progress.highestHeapLevel, level.heap);
                    progress.mostHeapGrowth = std::max(progress.mostHeapGrowth,
                                                       samples.back().heap - std::min(samples.back().heap, level.heap));
                    ASSERT_LE(samples.back().pool, level.pool + POOL_GROWTH_LIMIT)
                        << "pool use grows: " << Figures(samples);
                    ASSERT_LE(samples.back().heap, level.heap + HEAP_GROWTH_LIMIT)
                        << "heap use grows: " << Figures(samples);
                }
            }
        }
        progress.powerOnsWithoutSetup = reachedSetup ? 0 : progress.powerOnsWithoutSetup + 1;
        alarm(0);
    }

    // False when the machine does not take the key within the limit.
    bool EnterSetupAgain() {
        const auto atPost = [] { return gPostState == POST_STATE_POST_FLOW || gPostState == POST_STATE_SETUP_RUNNING; };
        if (!GetMachine().RunUntil(atPost, POWER_ON_LIMIT))
            return false;
        host::PressKey(SCAN_DELETE);
        return GetMachine().RunUntil([] { return gPostState == POST_STATE_SETUP_RUNNING; }, POWER_ON_LIMIT);
    }

    void SendRandomEvent(Random& random, bool inSetup) {
        static constexpr uint16_t SCAN_CODES[] = {
            SCAN_UP,  SCAN_DOWN, SCAN_LEFT, SCAN_RIGHT, SCAN_HOME, SCAN_END,    SCAN_PAGE_UP, SCAN_PAGE_DOWN,
            SCAN_ESC, SCAN_F1,   SCAN_F2,   SCAN_F3,    SCAN_F4,   SCAN_F5,     SCAN_F6,      SCAN_F7,
            SCAN_F8,  SCAN_F9,   SCAN_F10,  SCAN_F11,   SCAN_F12,  SCAN_DELETE, SCAN_INSERT,
        };
        static constexpr std::u16string_view CHARACTERS = u"\t\r\b +-.abcdefghijklmnopqrstuvwxyzABCXYZ0123456789";
        static constexpr uint16_t POST_KEYS[] = {SCAN_DELETE, SCAN_F2, SCAN_F8, SCAN_ESC, SCAN_F12, SCAN_UP, SCAN_DOWN};
        const auto pick = [&](auto& list) { return list[random() % std::size(list)]; };
        const auto chance = [&](unsigned percent) { return random() % 100 < percent; };
        const Point anywhere{static_cast<int>(random() % SCREEN_WIDTH), static_cast<int>(random() % SCREEN_HEIGHT)};
        const uint32_t modifiers = chance(10) ? EFI_SHIFT_STATE_VALID | EFI_LEFT_SHIFT_PRESSED : 0;

        if (!inSetup) {
            chance(30) ? host::PressCharacter(pick(CHARACTERS)) : host::PressKey(pick(POST_KEYS));
            GetMachine().RunFor(std::chrono::milliseconds(random() % 500));
            return;
        }
        switch (random() % 10) {
        case 0:
        case 1:
        case 2:
            host::PressKey(pick(SCAN_CODES), modifiers);
            break;
        case 3:
        case 4:
            host::PressCharacter(pick(CHARACTERS), modifiers);
            break;
        case 5:
        case 6: {
            // What a person would click: something that is shown.
            const std::vector<std::string> texts = Texts();
            const CView* view = texts.empty() ? nullptr : FindText(texts[random() % texts.size()]);
            Click(view != nullptr ? CenterOf(*view) : anywhere,
                  chance(90) ? board::POINTER_BUTTON_LEFT : board::POINTER_BUTTON_RIGHT);
            return;
        }
        case 7:
            Click(anywhere);
            return;
        case 8:
            chance(50) ? MovePointer(anywhere)
                       : Drag(anywhere,
                              {static_cast<int>(random() % SCREEN_WIDTH), static_cast<int>(random() % SCREEN_HEIGHT)});
            return;
        default:
            TurnWheel(static_cast<int>(random() % 7) - 3);
            return;
        }
        // Quick typing as well as slow.
        chance(70) ? GetMachine().RunFor(std::chrono::milliseconds(random() % 120)) : Settle();
    }

    void Run() {
        alarm(0);
        gSeed = FromEnvironment("SOAK_SEED", STANDARD_SEED);
        m_events = FromEnvironment("SOAK_EVENTS", SHORT_RUN_EVENTS);
        std::printf("soak: seed %llu, %zu events\n", static_cast<unsigned long long>(gSeed), m_events);
        std::fflush(stdout);
        auto& progress = *static_cast<Progress*>(
            mmap(nullptr, sizeof(Progress), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
        progress = {};
        const Bytes firstStart = ExportStoredVariables();
        while (progress.nextEvent < m_events) {
            const size_t before = progress.nextEvent;
            // A power-on's events follow from the seed and the event that it starts at.
            std::seed_seq seeds{uint32_t(gSeed), uint32_t(gSeed >> 32), uint32_t(before)};
            Random forThisPowerOn(seeds);
            RunOneBoot([&] { RunPowerOn(progress, forThisPowerOn); });
            ++progress.powerOns;
            ASSERT_FALSE(HasFailure()) << "seed " << gSeed << ", event " << progress.nextEvent;
            if (progress.powerOnsWithoutSetup >= FAILED_POWER_ONS) {
                ImportStoredVariables(firstStart);
                progress.powerOnsWithoutSetup = 0;
                ++progress.clearedStores;
            }
            if (progress.nextEvent == before)
                ++progress.nextEvent;
        }
        std::printf("soak: %zu power-ons, %zu cleared stores, heap peak %zu KiB\n", progress.powerOns,
                    progress.clearedStores, progress.peakHeap >> 10);
        std::printf("soak: heap level after the warm-up up to %zu KiB, at most %zu KiB above it (limit %zu KiB)\n",
                    progress.highestHeapLevel >> 10, progress.mostHeapGrowth >> 10, HEAP_GROWTH_LIMIT >> 10);
    }

    size_t m_events = 0;
};

TEST_F(Soak, RandomInputNeitherCrashesNorHangsNorGrowsThePool) {
    Run();
}

// Found by the soak: each hand-over of the screen to a program kept a copy of the whole display afterwards.
TEST_F(Soak, AShellThatCannotStartIsReportedAndTheScreenCopyIsGivenBack) {
    EnterSetup();
    Open({"Exit"});
    const size_t before = PoolBytesInUse();
    Click("Launch EFI Shell");
    EXPECT_TRUE(Shows("The EFI shell could not be started."));
    EXPECT_EQ(PoolBytesInUse(), before);
}

} // namespace
} // namespace host
