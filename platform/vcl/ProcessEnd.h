// Platform-internal: the one end of the process. However the process ends (exit(), also the toolkit's
// when its display breaks, the return from main, or EndProcessNow) the steps below run once, in their
// order, on the way out.
#pragma once

#include <functional>

namespace vcl_internal {

enum class TEndStep {
    // The program's own end without messages: set while the application's loop runs, and done only on
    // the thread that set it. The process then ends with the status it was given, and no later exit
    // handler, which would need the display, runs.
    Program,
    // Once the browser engine has run: the process ends here, before its statics and libraries go while
    // the engine's threads still run.
    Engine,
};

// Sets the step; an empty action clears it. An action that returns leaves the end to the next step.
void SetEndStep(TEndStep step, std::function<void(int status)> action);

// The steps now, then the end of the process with `status`.
[[noreturn]] void EndProcessNow(int status);

} // namespace vcl_internal
