/*
 * Runs code on a second thread that takes strict turns with the test, and runs whole boots in
 * forked processes. RunUntil passes the turn to the code; OfferTurnToTest, called on the code's
 * thread, passes it back once the stop condition holds. Code that returns or resets leaves a mark
 * and parks its thread for good. RunOneBoot gets its child's answer and variables back through a
 * temporary file.
 */
#include "tests/host/machine.h"

#include <sys/wait.h>
#include <unistd.h>

#include <condition_variable>
#include <thread>

#include <gtest/gtest.h>

#include "tests/host/firmware.h"
#include "tests/host/internal.h"
#include "tests/host/variables.h"

namespace host {

struct Machine::State {
    // Passes the turn to one side and sleeps until it comes back.
    void HandOver(bool toCode) {
        std::unique_lock lock(mutex);
        // The flag changes under the lock and the wait tests the flag, so a wake-up that comes
        // early is not lost.
        codeHasTurn = toCode;
        changed.notify_all();
        changed.wait(lock, [&] { return codeHasTurn != toCode; });
    }

    bool Ended() const { return returned || reset; }

    std::function<void()> code;
    std::function<bool()> shouldStop;
    std::mutex mutex;
    std::condition_variable changed;
    bool started = false;
    bool codeHasTurn = false;
    // Set while the stop condition runs, because the condition may itself reach OfferTurnToTest.
    bool checking = false;
    bool returned = false;
    std::optional<EFI_RESET_TYPE> reset;
};

namespace {

constexpr unsigned BOOT_TIME_LIMIT_SECONDS = 240;

// Null on the test's own thread, where OfferTurnToTest therefore does nothing.
thread_local Machine::State* gOwnMachine;

[[noreturn]] void StopForGood(Machine::State& machine) {
    for (;;)
        machine.HandOver(false);
}

void RunCode(Machine::State* machine) {
    gOwnMachine = machine;
    {
        std::unique_lock lock(machine->mutex);
        machine->changed.wait(lock, [&] { return machine->codeHasTurn; });
    }
    machine->code();
    // Written without the lock, as the code has the turn; the mutex in HandOver makes it visible
    // to the test.
    machine->returned = true;
    StopForGood(*machine);
}

void EFIAPI ResetSystem(EFI_RESET_TYPE type, EFI_STATUS, size_t, const void*) {
    ResetMachine(type);
}

} // namespace

// The state is never freed: the stopped thread still stands on it.
Machine::Machine(std::function<void()> code) : m_state(new State{.code = std::move(code)}) {}

Machine::~Machine() = default;

bool Machine::RunUntil(const std::function<bool()>& condition, Duration limit) {
    const Duration deadline = Now() + limit;
    if (!m_state->Ended() && !condition()) {
        // An empty timer, so that the clock has an event at the deadline.
        After(limit, [] {});
        // Capturing locals by reference works because HandOver below returns only when the code
        // has given the turn back. The condition runs on the code's thread.
        m_state->shouldStop = [&] { return Now() >= deadline || condition(); };
        if (!std::exchange(m_state->started, true))
            std::thread(RunCode, m_state).detach();
        m_state->HandOver(true);
    }
    return condition();
}

void Machine::RunFor(Duration duration) {
    RunUntil([] { return false; }, duration);
}

bool Machine::RunToEnd(Duration limit) {
    RunFor(limit);
    return m_state->Ended();
}

bool Machine::Returned() const {
    return m_state->returned;
}

std::optional<EFI_RESET_TYPE> Machine::Reset() const {
    return m_state->reset;
}

void OfferTurnToTest() {
    if (gOwnMachine == nullptr || std::exchange(gOwnMachine->checking, true))
        return;
    const bool stop = gOwnMachine->shouldStop();
    gOwnMachine->checking = false;
    if (stop)
        gOwnMachine->HandOver(false);
}

void ResetMachine(EFI_RESET_TYPE type) {
    if (gOwnMachine == nullptr)
        Fatal("a reset outside a host::Machine");
    gOwnMachine->reset = type;
    StopForGood(*gOwnMachine);
}

void AddResetService(EFI_RUNTIME_SERVICES& services) {
    services.ResetSystem = ResetSystem;
}

bool RunOneBoot(const std::function<bool()>& boot) {
    std::FILE* flash = std::tmpfile();
    // Output still buffered at the fork would otherwise be written by both processes.
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        alarm(BOOT_TIME_LIMIT_SECONDS);
        // The child inherits the failures recorded so far; they are not to be blamed on this boot.
        const bool failedBefore = testing::Test::HasFailure();
        // The first byte is the answer of `boot`, the rest are the exported variables.
        std::fputc(boot() ? 1 : 0, flash);
        const Bytes variables = ExportStoredVariables();
        for (const uint8_t byte : variables)
            std::fputc(byte, flash);
        ExitProcess(failedBefore || !testing::Test::HasFailure());
    }

    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_EQ(status, 0) << "this boot failed or crashed";
    Bytes left;
    // Parent and child share one file offset, which the child's writes have moved to the end.
    std::rewind(flash);
    for (int byte = std::fgetc(flash); byte != EOF; byte = std::fgetc(flash))
        left.push_back(static_cast<uint8_t>(byte));
    std::fclose(flash);
    // Nothing arrived, so the child died early; the stored variables stay as they were before the
    // boot.
    if (left.empty())
        return false;
    ImportStoredVariables(ByteSpan(left).subspan(1));
    return left[0] != 0;
}

} // namespace host
