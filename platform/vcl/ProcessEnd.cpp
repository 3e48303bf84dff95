#include "platform/vcl/ProcessEnd.h"

#include "platform/core/Debug.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <stdlib.h>
#include <thread>

namespace vcl_internal {

namespace {

struct TStep {
    std::function<void(int)> action;
    std::thread::id thread;
    bool hooked = false;
};

// Indexed by TEndStep, in the order they run.
TStep gSteps[2];
// The process whose end this is: a forked child inherits the exit hook, not the end.
pid_t gProcess = 0;
std::atomic<bool> gEnded{false};

TStep& Step(TEndStep step) {
    return gSteps[static_cast<int>(step)];
}

void RunSteps(int status) {
    if (::getpid() != gProcess || gEnded.exchange(true)) return;
    bool programEnded = false;
    TStep& program = Step(TEndStep::Program);
    // Another thread's exit cannot run the program's end beside the thread that runs the program.
    if (program.action && program.thread == std::this_thread::get_id()) {
        const std::function<void(int)> action = std::move(program.action);
        program.action = nullptr;
        action(status);
        programEnded = true;
    }
    std::fflush(nullptr);
    if (Step(TEndStep::Engine).action) Step(TEndStep::Engine).action(status);
    if (programEnded) ::_exit(status);
}

void AtExit(int status, void*) {
    RunSteps(status);
}

} // namespace

void SetEndStep(TEndStep step, std::function<void(int status)> action) {
    TStep& s = Step(step);
    s.action = std::move(action);
    s.thread = std::this_thread::get_id();
    if (!s.action || s.hooked) return;
    // Exit handlers run newest first: hooked again as each step joins, the end runs before whatever
    // the process made meanwhile goes, and the older hook finds the end done.
    s.hooked = true;
    gProcess = ::getpid();
    if (::on_exit(AtExit, nullptr) != 0) DebugTrace("SetEndStep", "the end of the process cannot be watched");
}

void EndProcessNow(int status) {
    RunSteps(status);
    std::fflush(nullptr);
    ::_exit(status);
}

} // namespace vcl_internal
