#include "platform/win/MMSystem.h"

#include "tests/platform/win/WinTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Ticks {
    std::mutex Mutex;
    std::vector<Clock::time_point> Times;
    std::atomic<int> Count{0};
};

void RecordTick(UINT, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
    auto* ticks = reinterpret_cast<Ticks*>(user);
    std::lock_guard lock(ticks->Mutex);
    ticks->Times.push_back(Clock::now());
    ticks->Count.fetch_add(1);
}

TEST(MMTimer, DeviceRangeAndPeriods) {
    TIMECAPS caps;
    ASSERT_EQ(timeGetDevCaps(&caps, sizeof caps), TIMERR_NOERROR);
    EXPECT_EQ(caps.wPeriodMin, 1u);
    EXPECT_EQ(caps.wPeriodMax, 1000000u);
    EXPECT_EQ(timeGetDevCaps(nullptr, sizeof caps), TIMERR_NOCANDO);
    EXPECT_EQ(timeGetDevCaps(&caps, 4), TIMERR_NOCANDO);
    EXPECT_EQ(timeBeginPeriod(33), TIMERR_NOERROR);
    EXPECT_EQ(timeEndPeriod(33), TIMERR_NOERROR);
    EXPECT_EQ(timeBeginPeriod(0), TIMERR_NOCANDO);
    EXPECT_EQ(timeEndPeriod(1000001), TIMERR_NOCANDO);
    EXPECT_EQ(timeSetEvent(0, 0, &RecordTick, 0, TIME_PERIODIC), 0u);
    EXPECT_EQ(timeSetEvent(1000001, 0, &RecordTick, 0, TIME_PERIODIC), 0u);
    EXPECT_EQ(timeSetEvent(10, 10, nullptr, 0, TIME_PERIODIC), 0u);
    EXPECT_EQ(timeKillEvent(123456), MMSYSERR_INVALPARAM);
}

// The period of a 33 ms timer, in ms: the middle one of the 100 spans between 101 ticks. A tick late
// on a busy machine makes its span longer and the next one shorter, as the timer keeps its phase, and
// one held up past a period is skipped; the middle span is the period all the same. 0 when the ticks
// did not come.
double PeriodOf100Ticks() {
    Ticks ticks;
    const UINT id = timeSetEvent(33, 33, &RecordTick, reinterpret_cast<DWORD_PTR>(&ticks), TIME_PERIODIC);
    if (id == 0) return 0;
    const auto limit = Clock::now() + std::chrono::seconds(30);
    while (ticks.Count.load() < 101 && Clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    timeKillEvent(id);
    std::lock_guard lock(ticks.Mutex);
    if (ticks.Times.size() < 101u) return 0;
    std::vector<double> spans;
    for (std::size_t i = 1; i <= 100; ++i)
        spans.push_back(
            std::chrono::duration<double, std::milli>(ticks.Times[i] - ticks.Times[i - 1]).count());
    std::nth_element(spans.begin(), spans.begin() + 50, spans.end());
    return spans[50];
}

TEST(MMTimer, PeriodHoldsWithoutDrift) {
    EXPECT_NEAR(PeriodOf100Ticks(), 33.0, 2.0);
}

TEST(MMTimer, KillStopsCallbacksAndOneShotFiresOnce) {
    Ticks periodic;
    const UINT id = timeSetEvent(2, 1, &RecordTick, reinterpret_cast<DWORD_PTR>(&periodic), TIME_PERIODIC);
    while (periodic.Count.load() < 5)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(timeKillEvent(id), TIMERR_NOERROR);
    const int atKill = periodic.Count.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(periodic.Count.load(), atKill) << "nothing runs after timeKillEvent returns";
    EXPECT_EQ(timeKillEvent(id), MMSYSERR_INVALPARAM);

    Ticks once;
    const UINT single = timeSetEvent(5, 5, &RecordTick, reinterpret_cast<DWORD_PTR>(&once), TIME_ONESHOT);
    ASSERT_NE(single, 0u);
    EXPECT_NE(single, id) << "ids are not reused";
    ASSERT_TRUE(wintest::PumpUntil([&] { return once.Count.load() > 0; }));
    // Six of its periods more: a one-shot that repeated would have come again.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(once.Count.load(), 1);
}

// The system's use: the callback posts a tick, the window's handler may stop the timer.
struct PostingTimer {
    HWND Window = nullptr;
    UINT Id = 0;
    std::atomic<int> Callbacks{0};
    int Handled = 0;
};

void PostTick(UINT, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
    auto* t = reinterpret_cast<PostingTimer*>(user);
    t->Callbacks.fetch_add(1);
    PostMessage(t->Window, WM_USER + 100, 0, 0);
}

TEST(MMTimer, KillFromThePostedHandlerStopsTheTimer) {
    PostingTimer t;
    t.Window = AllocateHWnd([&t](TMessage& m) {
        if (m.Msg == WM_USER + 100 && ++t.Handled == 3) {
            EXPECT_EQ(timeKillEvent(t.Id), TIMERR_NOERROR);
        }
    });
    t.Id = timeSetEvent(3, 3, &PostTick, reinterpret_cast<DWORD_PTR>(&t), TIME_PERIODIC);
    ASSERT_TRUE(wintest::PumpUntil([&] { return t.Handled >= 3; }));
    const int afterKill = t.Callbacks.load();
    wintest::PumpFor(40);
    EXPECT_EQ(t.Callbacks.load(), afterKill);
    DeallocateHWnd(t.Window);
}

std::atomic<int> gSelfKills{0};
void KillSelf(UINT id, UINT, DWORD_PTR, DWORD_PTR, DWORD_PTR) {
    gSelfKills.fetch_add(1);
    timeKillEvent(id);
}

TEST(MMTimer, CallbackMayKillItsOwnEvent) {
    gSelfKills.store(0);
    const UINT id = timeSetEvent(2, 2, &KillSelf, 0, TIME_PERIODIC);
    ASSERT_NE(id, 0u);
    ASSERT_TRUE(wintest::PumpUntil([] { return gSelfKills.load() > 0; }));
    // Ten of its periods more: a timer still running would have come again.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(gSelfKills.load(), 1);
}

} // namespace
