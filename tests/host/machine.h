// Running code that waits for input or never returns, with a test that still reads top to bottom:
//
//     host::Machine machine([] { services->RunPostFlow(); });
//     machine.RunFor(1s);
//     host::PressKey(SCAN_DELETE);
//     ASSERT_TRUE(machine.RunUntil([] { return gPostState == POST_STATE_SETUP_RUNNING; }));
//
// The code and the test take turns and never run at the same time. The code stops only where time passes (clock.h).
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "platform/uefi/services.h"
#include "tests/host/clock.h"

namespace host {

class Machine {
public:
    // Nothing runs before the first of the calls below. Code that has not ended with the object stays stopped.
    explicit Machine(std::function<void()> code);
    ~Machine();

    // False when the limit of injected time passed, or the code ended, without the condition coming true.
    bool RunUntil(const std::function<bool()>& condition, Duration limit = 30s);
    void RunFor(Duration duration);
    // Whether the code returned or reset the machine within the limit.
    bool RunToEnd(Duration limit = 30s);

    bool Returned() const;
    // The kind of reset that the code asked for, if it did.
    std::optional<EFI_RESET_TYPE> Reset() const;

    struct State;

private:
    State* m_state;
};

// Ends the running machine's code as a reset does.
[[noreturn]] void ResetMachine(EFI_RESET_TYPE type);

// One power-on: runs `boot` in a copy of this process, and keeps only the non-volatile variables that it leaves. So a
// test can boot several times, each with a fresh driver, as long as it starts the driver only inside such calls. Failed
// expectations and crashes inside fail the test. Returns what `boot` returned.
bool RunOneBoot(const std::function<bool()>& boot);

template <typename Boot>
requires std::is_void_v<std::invoke_result_t<Boot>>
void RunOneBoot(Boot boot) {
    RunOneBoot(std::function<bool()>([&] {
        boot();
        return true;
    }));
}

} // namespace host
