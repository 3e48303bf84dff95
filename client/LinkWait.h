// The waits of the client: they pump the GUI thread's messages and sleep between turns until the next
// message, socket or timer event, or the limit, so socket events, timers and repaints keep running
// while a caller waits and an idle wait costs no processor time. Every wait names the activity
// it serves and ends as soon as that activity no longer runs (a way out was taken, or another handler
// ended it); its caller then stops quietly, since whoever ended the activity has told the user and
// restored the windows. Every wait reads the one millisecond tick (GetTickCount), which tests replace
// to run long limits at once; under a replaced tick a turn sleeps no more than a millisecond.
#pragma once

#include "client/Activities.h"
#include "platform/core/Types.h"

#include <cstdint>
#include <functional>

enum class TWaitEnd {
    Done,       // the condition held
    TimedOut,   // more than the limit passed
    Terminated, // the application is ending
    Ended,      // the activity served no longer runs
};

// A limit never passed: no distance between two readings exceeds half the counter.
inline constexpr DWORD kNoLimitMs = 0xFFFFFFFFu;

// Milliseconds between two tick readings, either way round and across the counter's wrap.
DWORD TickDistance(DWORD from, DWORD to);

// Checks that `serves` still runs in the record, then `done`, then the limit; then handles the next
// event (sleeping until one comes or the limit passes) and checks for the application's end; again
// until one of them ends the wait. While it pumps, the record counts the wait (CActivities::Waited) and
// the user's presses are refused (TWaitInput). A limit of 0 pumps once. A `done` that another thread changes
// without a message names how often it is checked anyway (`recheckMs`).
TWaitEnd PumpUntil(TActivity serves, CActivities& record, const std::function<bool()>& done, DWORD limitMs,
                   DWORD recheckMs = kNoLimitMs);

// As PumpUntil, with a limit that moves: `leftMs` is asked every turn for the milliseconds the wait
// still has, below 0 once they have passed (news of progress may give it more).
TWaitEnd PumpUntil(TActivity serves, CActivities& record, const std::function<bool()>& done,
                   const std::function<std::int64_t()>& leftMs);

// Pumps for the whole time (TimedOut) unless the activity or the application ends first.
TWaitEnd PumpFor(TActivity serves, CActivities& record, DWORD ms);
