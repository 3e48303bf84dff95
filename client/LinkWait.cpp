#include "client/LinkWait.h"

#include "platform/core/SysTime.h"
#include "platform/vcl/WaitInput.h"
#include "platform/win/Application.h"

#include <algorithm>

DWORD TickDistance(DWORD from, DWORD to) {
    const DWORD forward = to - from;
    const DWORD backward = from - to;
    return forward < backward ? forward : backward;
}

namespace {

// How long one turn may sleep: until just past the limit, or the recheck. A replaced tick may run far
// ahead of the real time, so under it a turn only looks for what is due.
DWORD SleepMs(std::int64_t leftMs, DWORD recheckMs) {
    if (TickSourceReplaced()) return 1;
    const std::int64_t untilPast = std::min<std::int64_t>(leftMs + 1, kNoLimitMs);
    return std::min(static_cast<DWORD>(std::max<std::int64_t>(untilPast, 0)), recheckMs);
}

// The one loop of every wait. `once`: a limit of 0, which pumps once and sleeps not at all.
TWaitEnd Pump(TActivity serves, CActivities& record, const std::function<bool()>& done,
              const std::function<std::int64_t()>& leftMs, bool once, DWORD recheckMs) {
    TCustomApplication& app = CurrentApplication();
    const CActivities::TWaiting waiting(record, serves);
    // The user's presses meanwhile would run their handlers nested inside this one's.
    const TWaitInput held;
    for (bool pumped = false;; pumped = true) {
        if (!record.Running(serves)) return TWaitEnd::Ended;
        if (done && done()) return TWaitEnd::Done;
        const std::int64_t left = leftMs();
        if (left < 0 || (once && pumped)) return TWaitEnd::TimedOut;
        app.HandleMessage(once ? 0 : SleepMs(left, recheckMs));
        if (app.Terminated()) return TWaitEnd::Terminated;
    }
}

} // namespace

TWaitEnd PumpUntil(TActivity serves, CActivities& record, const std::function<bool()>& done, DWORD limitMs,
                   DWORD recheckMs) {
    const DWORD start = GetTickCount();
    return Pump(
        serves, record, done,
        [start, limitMs] {
            return static_cast<std::int64_t>(limitMs) -
                   static_cast<std::int64_t>(TickDistance(start, GetTickCount()));
        },
        limitMs == 0, recheckMs);
}

TWaitEnd PumpUntil(TActivity serves, CActivities& record, const std::function<bool()>& done,
                   const std::function<std::int64_t()>& leftMs) {
    return Pump(serves, record, done, leftMs, false, kNoLimitMs);
}

TWaitEnd PumpFor(TActivity serves, CActivities& record, DWORD ms) {
    return PumpUntil(serves, record, nullptr, ms);
}
