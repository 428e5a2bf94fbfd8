// The driver lives in globals, like any firmware, so every test gets a process of its own on a fresh test firmware.

#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>

#include "tests/host/firmware.h"

namespace {

// Counted by alarm() in the process that runs the one test. SIGALRM ends a process that does not
// handle it, and the parent then sees a nonzero wait status and counts a failure.
constexpr unsigned TEST_TIME_LIMIT_SECONDS = 300;

bool RunInOwnProcess(const char* program, const std::string& test) {
    const std::string filter = "--gtest_filter=" + test;
    const pid_t child = fork();
    if (child == 0) {
        // execl returns only when it fails. _exit then skips the flush of stdio buffers copied
        // from the parent, whose pending text would otherwise appear twice.
        execl("/proc/self/exe", program, filter.c_str(), nullptr);
        _exit(EXIT_FAILURE);
    }
    int status = 0;
    // Zero means a normal exit with code 0; death by a signal makes the status nonzero as well.
    return waitpid(child, &status, 0) == child && status == 0;
}

class OneProcessPerTest : public testing::EmptyTestEventListener {
public:
    explicit OneProcessPerTest(const char* program) : m_program(program) {}

    void OnTestProgramStart(const testing::UnitTest& tests) override {
        // With several tests selected this process is only a launcher and ends here, before it
        // would run a test itself. A child's filter selects one test, so the child goes on to
        // start the firmware.
        if (tests.test_to_run_count() > 1)
            host::ExitProcess(RunEach(tests));
        alarm(TEST_TIME_LIMIT_SECONDS);
        host::StartFirmware();
    }

private:
    bool RunEach(const testing::UnitTest& tests) {
        std::vector<std::string> failed;
        for (int i = 0; i < tests.total_test_suite_count(); ++i) {
            const testing::TestSuite& suite = *tests.GetTestSuite(i);
            for (int k = 0; k < suite.total_test_count(); ++k) {
                const std::string name = std::string(suite.name()) + "." + suite.GetTestInfo(k)->name();
                // should_run() carries the filter given to the launcher, so unselected tests get
                // no process.
                if (suite.GetTestInfo(k)->should_run() && !RunInOwnProcess(m_program, name))
                    failed.push_back(name);
            }
        }
        for (const std::string& name : failed)
            std::printf("FAILED %s\n", name.c_str());
        // With 12 tests selected and 2 failures this prints "10 passed, 2 failed".
        std::printf("%zu passed, %zu failed\n", tests.test_to_run_count() - failed.size(), failed.size());
        return failed.empty();
    }

    const char* m_program;
};

// Prints failures only; the exit status says the rest.
class FailurePrinter : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo& test) override {
        m_test = std::string(test.test_suite_name()) + "." + test.name();
    }

    void OnTestPartResult(const testing::TestPartResult& result) override {
        // A failure without a source position has a null file name, which %s must not be given.
        if (result.failed())
            std::printf("%s:%d: %s\n%s\n", result.file_name() != nullptr ? result.file_name() : "",
                        result.line_number(), m_test.c_str(), result.message());
        // Flushed at once, so that a crash or the alarm later in the test does not lose the
        // message.
        std::fflush(stdout);
    }

    std::string m_test;
};

} // namespace

int main(int argc, char** argv) {
    testing::InitGoogleMock(&argc, argv);
    testing::UnitTest& tests = *testing::UnitTest::GetInstance();
    // Listing runs nothing, so it returns before the verdict line below could be mixed into the
    // names.
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();

    // Release hands the printer over to the caller, hence the delete; Append takes ownership,
    // hence the plain new.
    delete tests.listeners().Release(tests.listeners().default_result_printer());
    tests.listeners().Append(new OneProcessPerTest(argv[0]));
    tests.listeners().Append(new FailurePrinter);
    const bool passed = RUN_ALL_TESTS() == 0;
    std::printf("%s: %s\n",
                tests.test_to_run_count() == 0 ? "no such test"
                : passed                       ? "ok"
                                               : "FAILED",
                GTEST_FLAG_GET(filter).c_str());
    // A filter that matches nothing can still let RUN_ALL_TESTS return 0, so a mistyped name has
    // to fail through the count.
    host::ExitProcess(passed && tests.test_to_run_count() != 0);
}
