// The window-free pieces of the link: the tick arithmetic of the waits and the heartbeat's pace.
#include "client/Heartbeat.h"
#include "client/LinkWait.h"

#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/FormTesting.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/WaitInput.h"
#include "platform/win/Messages.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

namespace {

using testing_support::FakeTick;

// The distance is the same in both directions and counts across the wrap: from 0xFFFFFF00 it is
// 0x100 to the wrap plus 0x100 after it, 0x200. From 0 to 0x80000000 is half the range either way.
TEST(TickDistance, EitherWayAndAcrossTheWrap) {
    struct Case {
        DWORD from, to, distance;
    };
    const Case cases[] = {
        {1000, 1000, 0},
        {1000, 6001, 5001},
        {6001, 1000, 5001},
        {0xFFFFFF00u, 0x100, 0x200},
        {0x100, 0xFFFFFF00u, 0x200},
        {0, 0x80000000u, 0x80000000u},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TickDistance(c.from, c.to), c.distance) << c.from << " " << c.to;
}

TEST(PumpUntil, EndsOnTheConditionOrAfterTheLimitOfTheOneTick) {
    (void)Application->Handle();
    CActivities record;
    record.Begin(TActivity::Link);
    {
        FakeTick tick(1000, 0);
        int turns = 0;
        // A condition that holds returns Done even with a limit of 0, so the condition is looked
        // at before the limit.
        EXPECT_EQ(PumpUntil(
                      TActivity::Link, record, [&] { return true; }, 0),
                  TWaitEnd::Done);
        // Turns 1 and 2 leave the tick alone. Turn 3 moves it exactly 300000, which equals the
        // limit and does not end the wait. Turn 4 adds 1, making 300001, which times out, so turns
        // ends at 4.
        EXPECT_EQ(PumpUntil(
                      TActivity::Link, record,
                      [&] {
                          if (++turns >= 3) tick.Advance(turns == 3 ? 300000 : 1);
                          return false;
                      },
                      300000),
                  TWaitEnd::TimedOut)
            << "a limit is passed only when more than it has gone by";
        EXPECT_EQ(turns, 4);
    }
    {
        // 20 s of fake time at 10 ms a reading.
        FakeTick tick(5000, 10);
        const DWORD start = tick.Now();
        // At 10 ms a reading, a 20000 ms wait must pass its limit, and the upper bound of 25000
        // caps how many readings it may take.
        EXPECT_EQ(PumpFor(TActivity::Link, record, 20000), TWaitEnd::TimedOut);
        EXPECT_GT(TickDistance(start, tick.Now()), 20000u);
        EXPECT_LT(TickDistance(start, tick.Now()), 25000u);
    }
}

TEST(PumpUntil, EndsWhenItsActivityEndsAndHoldsInputMeanwhile) {
    (void)Application->Handle();
    FakeTick tick(1000, 0);
    CActivities record;
    // Not running on entry: nothing to wait for, even with the condition holding.
    EXPECT_EQ(PumpUntil(
                  TActivity::SearchDownload, record, [] { return true; }, 5000),
              TWaitEnd::Ended);
    record.Begin(TActivity::SearchDownload);
    record.Begin(TActivity::LocalPlayback);
    int turns = 0;
    bool refusedInside = false, waitedInside = false, otherWaited = true;
    // The activity ends during turn 2, and the wait returns Ended right away; the condition would
    // only have held at turn 5.
    EXPECT_EQ(PumpUntil(
                  TActivity::SearchDownload, record,
                  [&] {
                      refusedInside = WaitHoldsInput();
                      waitedInside = record.Waited(TActivity::SearchDownload);
                      otherWaited = record.Waited(TActivity::LocalPlayback);
                      // Another handler ends the activity; the condition would hold only later.
                      if (++turns == 2) record.End(TActivity::SearchDownload);
                      return turns >= 5;
                  },
                  5000),
              TWaitEnd::Ended);
    EXPECT_EQ(turns, 2);
    EXPECT_TRUE(refusedInside);
    EXPECT_TRUE(waitedInside);
    EXPECT_FALSE(otherWaited);
    EXPECT_FALSE(WaitHoldsInput()) << "the hold ends with the wait";
    // After the wait, the Waited mark is gone and LocalPlayback still runs, so a wait touches only
    // its own activity.
    EXPECT_FALSE(record.Waited(TActivity::SearchDownload));
    EXPECT_TRUE(record.Running(TActivity::LocalPlayback));
}

// Between its turns a wait sleeps on the queue: it wakes for what comes, not every millisecond, and a
// replaced tick never makes it sleep for real.
TEST(PumpUntil, SleepsUntilSomethingComesOrItsLimit) {
    (void)Application->Handle();
    CActivities record;
    record.Begin(TActivity::Link);
    std::atomic<bool> flag{false};
    // The window sets the flag on WM_USER, and the timer sets it every 50 ms once enabled; each
    // row uses one of these, or neither.
    HWND window = AllocateHWnd([&](TMessage& m) { flag = flag || m.Msg == WM_USER; });
    TTimer timer(nullptr);
    timer.SetEnabled(false);
    timer.SetInterval(50);
    timer.OnTimer = TNotifyEvent([&](TObject*) { flag = true; });
    std::optional<FakeTick> tick;
    // Runs act on a new thread after 50 real milliseconds.
    const auto later = [](std::function<void()> act) {
        return std::thread([act = std::move(act)] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            act();
        });
    };
    const struct {
        const char* name;
        std::function<std::thread()> start;
        bool fakeTick;
        DWORD limitMs, recheckMs;
        TWaitEnd end;
        int maxTurns;     // a wait that polled would check about once a millisecond
        bool beforeLimit; // else it lasted its whole limit in real time
    } rows[] = {
        {"nothing comes", [] { return std::thread(); }, false, 300, kNoLimitMs, TWaitEnd::TimedOut, 10,
         false},
        {"a message from another thread", [&] { return later([&] { PostMessage(window, WM_USER, 0, 0); }); },
         false, 20000, kNoLimitMs, TWaitEnd::Done, 10, true},
        {"a timer",
         [&] {
             timer.SetEnabled(true);
             return std::thread();
         },
         false, 20000, kNoLimitMs, TWaitEnd::Done, 10, true},
        {"another thread's flag, looked at every 20 ms", [&] { return later([&] { flag = true; }); }, false,
         20000, 20, TWaitEnd::Done, 10, true},
        {"a replaced tick moved past the limit", [&] { return later([&] { tick->Advance(30000); }); }, true,
         20000, kNoLimitMs, TWaitEnd::TimedOut, 1000000, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        flag = false;
        // Only the last row replaces the tick, with a fresh one each time.
        if (row.fakeTick) tick.emplace(1000, 0);
        int turns = 0;
        const auto start = std::chrono::steady_clock::now();
        std::thread helper = row.start();
        const TWaitEnd end = PumpUntil(
            TActivity::Link, record,
            [&] {
                ++turns;
                return flag.load();
            },
            row.limitMs, row.recheckMs);
        const auto realMs =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
                .count();
        // The helper is joined before the tick is reset, because it may still call tick->Advance
        // on the optional.
        if (helper.joinable()) helper.join();
        timer.SetEnabled(false);
        tick.reset();
        EXPECT_EQ(end, row.end);
        EXPECT_LE(turns, row.maxTurns);
        // Rows woken by something must end before half their limit; "nothing comes" must last its
        // full 300 ms in real time, which shows it slept rather than ending early.
        if (row.beforeLimit)
            EXPECT_LT(realMs, row.limitMs / 2);
        else
            EXPECT_GE(realMs, row.limitMs);
    }
    DeallocateHWnd(window);
}

TEST(PumpUntil, StopsWhenTheApplicationEnds) {
    (void)Application->Handle();
    FakeTick tick(1000, 0);
    CActivities record;
    record.Begin(TActivity::Link);
    int turns = 0;
    EXPECT_EQ(PumpUntil(
                  TActivity::Link, record,
                  [&] {
                      if (++turns == 2) Application->Terminate();
                      return false;
                  },
                  5000),
              TWaitEnd::Terminated);
    // The application stays terminated, so a later wait ends at once; ResetApplication clears that
    // so other tests can pump again.
    EXPECT_EQ(PumpFor(TActivity::Link, record, 100), TWaitEnd::Terminated);
    form_testing::ResetApplication();
    EXPECT_FALSE(Application->Terminated());
}

TEST(HeartbeatTicks, ThirtyTicksABeatOnlyWhileArmed) {
    // Over 100 unarmed calls, none are due, but the count keeps running, so the first armed call
    // is due. The 300 armed calls that follow give 10 beats, one every 30th call, and then 29
    // calls pass before the next beat.
    CHeartbeatTicks hb;
    for (int i = 0; i < 100; ++i)
        EXPECT_FALSE(hb.Due(false));
    // The count kept running while unarmed: the first armed tick beats at once.
    EXPECT_TRUE(hb.Due(true));
    int beats = 0;
    for (int i = 0; i < 300; ++i)
        beats += hb.Due(true) ? 1 : 0;
    EXPECT_EQ(beats, 10);
    for (int i = 0; i < 29; ++i)
        EXPECT_FALSE(hb.Due(true)) << i;
    EXPECT_TRUE(hb.Due(true));
}

} // namespace
