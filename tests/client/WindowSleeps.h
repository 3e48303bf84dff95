// The sleeps the window's thread is asked for while one of these lives; they still happen. A sleep of
// 1 ms or more is a window that draws nothing and takes no press meanwhile; one of 0 waits up to a
// millisecond for the next event.
#pragma once

#include "platform/core/Threads.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

namespace client_tests {

class WindowSleeps {
public:
    WindowSleeps() {
        seen_.clear();
        before_ = SetThreadIdleWaiter(&Seen);
    }
    ~WindowSleeps() { SetThreadIdleWaiter(before_); }
    WindowSleeps(const WindowSleeps&) = delete;
    WindowSleeps& operator=(const WindowSleeps&) = delete;

    const std::vector<DWORD>& All() const { return seen_; }
    std::vector<DWORD> Blocking() const {
        std::vector<DWORD> blocking;
        std::copy_if(seen_.begin(), seen_.end(), std::back_inserter(blocking),
                     [](DWORD ms) { return ms > 0; });
        return blocking;
    }

private:
    static void Seen(DWORD ms) {
        seen_.push_back(ms);
        if (before_ != nullptr)
            before_(ms);
        else if (ms > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        else
            std::this_thread::yield();
    }
    static inline IdleWaiter before_ = nullptr;
    static inline std::vector<DWORD> seen_;
};

} // namespace client_tests
