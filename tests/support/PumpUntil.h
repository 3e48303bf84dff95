// A test waits for the event it needs, the thread's messages pumped meanwhile, never for the clock: the
// limit is one that only a fault reaches, and the failure names what never came.
#pragma once

#include "platform/core/Threads.h"
#include "platform/win/Application.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace testing_support {

// Far beyond what a loaded machine takes for any one event.
inline constexpr std::chrono::milliseconds kEventLimit{20000};
inline constexpr int kEventLimitMs = static_cast<int>(kEventLimit.count());

template <class Done>
::testing::AssertionResult PumpUntil(Done&& done, const std::string& what,
                                     std::chrono::milliseconds limit = kEventLimit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= end)
            return ::testing::AssertionFailure() << what << ": not within " << limit.count() << " ms";
        CurrentApplication().ProcessMessages();
        Sleep(0);
    }
    return ::testing::AssertionSuccess();
}

} // namespace testing_support
