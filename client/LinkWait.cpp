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
DWORD SleepMs(DWORD limitMs, DWORD spent, DWORD recheckMs) {
    if (limitMs == 0) return 0;
    if (TickSourceReplaced()) return 1;
    const DWORD left = limitMs - spent;
    return std::min(left < kNoLimitMs ? left + 1 : kNoLimitMs, recheckMs);
}

} // namespace

TWaitEnd PumpUntil(TActivity serves, CActivities& record, const std::function<bool()>& done, DWORD limitMs,
                   DWORD recheckMs) {
    const DWORD start = GetTickCount();
    TCustomApplication& app = CurrentApplication();
    const CActivities::TWaiting waiting(record, serves);
    // The user's presses meanwhile would run their handlers nested inside this one's.
    const TWaitInput held;
    for (bool pumped = false;; pumped = true) {
        if (!record.Running(serves)) return TWaitEnd::Ended;
        if (done && done()) return TWaitEnd::Done;
        const DWORD spent = TickDistance(start, GetTickCount());
        if (spent > limitMs || (limitMs == 0 && pumped)) return TWaitEnd::TimedOut;
        app.HandleMessage(SleepMs(limitMs, spent, recheckMs));
        if (app.Terminated()) return TWaitEnd::Terminated;
    }
}

TWaitEnd PumpFor(TActivity serves, CActivities& record, DWORD ms) {
    return PumpUntil(serves, record, nullptr, ms);
}
