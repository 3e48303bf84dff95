/*
 * Keeps one ordered queue of byte segments for the command connection, each with the time it may
 * leave. Send cuts a unit into segments and dates them, ReleaseStalls brings stalled segments
 * forward, Close queues a marker, and Flush drains due segments onto a non-blocking socket. Every
 * method takes mutex_, so any thread may queue while the I/O thread flushes. last_ holds the due
 * time of the latest unstalled segment or close, which is where the next unit starts.
 */
#include "tools/recsim/Outbox.h"

#include <algorithm>
#include <cerrno>
#include <sys/socket.h>

namespace recsim {

namespace {

// A stall of no length of its own lasts until it is released, or a day.
constexpr int kUntilReleasedMs = 24 * 3600 * 1000;

} // namespace

Outbox::Clock::time_point Outbox::NextStart(int delayMs) {
    const auto now = Clock::now();
    // Pieces queued while earlier ones still wait keep their order and their spacing.
    const auto base = queue_.empty() ? now : std::max(now, last_);
    return base + std::chrono::milliseconds(std::max(0, delayMs));
}

void Outbox::Send(std::vector<BYTE> unit, int delayMs, const std::vector<std::size_t>& splitAt, int gapMs,
                  Stall stall) {
    std::lock_guard lock(mutex_);
    auto due = NextStart(delayMs);
    // A stall counts only strictly inside the unit, so at 0 means none.
    const bool stalls = stall.at > 0 && stall.at < unit.size();
    std::vector<std::size_t> cuts;
    for (std::size_t c : splitAt)
        if (c > 0 && c < unit.size()) cuts.push_back(c);
    if (stalls) cuts.push_back(stall.at);
    std::sort(cuts.begin(), cuts.end());
    // Cuts are kept ascending and distinct, so no empty segment is made. Example: a 10-byte unit
    // with splitAt {4, 12} and stall.at 4 gives cuts {4, 10}, so segments 0–4 and 4–10, the second
    // one stalled.
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    cuts.push_back(unit.size());
    std::size_t from = 0;
    for (std::size_t to : cuts) {
        Segment s;
        s.bytes.assign(unit.begin() + from, unit.begin() + to);
        s.stalled = stalls && from >= stall.at;
        // The stall's wait is added once, at the segment that starts at stall.at. The segments
        // after it inherit that wait and add their gaps.
        if (stalls && from == stall.at)
            due += stall.ms > 0 ? std::chrono::milliseconds(stall.ms)
                                : std::chrono::milliseconds(kUntilReleasedMs);
        s.due = due;
        // What comes behind a stall waits for it by its place in the queue, not by its time.
        if (!s.stalled) last_ = due;
        queue_.push_back(std::move(s));
        due += std::chrono::milliseconds(std::max(0, gapMs));
        from = to;
    }
}

void Outbox::ReleaseStalls() {
    std::lock_guard lock(mutex_);
    const auto now = Clock::now();
    for (Segment& s : queue_)
        if (s.stalled) {
            s.stalled = false;
            s.due = std::min(s.due, now);
        }
}

void Outbox::Close(int delayMs) {
    std::lock_guard lock(mutex_);
    Segment s;
    s.due = NextStart(delayMs);
    s.close = true;
    last_ = s.due;
    queue_.push_back(std::move(s));
}

void Outbox::Clear() {
    std::lock_guard lock(mutex_);
    queue_.clear();
}

bool Outbox::Empty() const {
    std::lock_guard lock(mutex_);
    return queue_.empty();
}

Outbox::FlushResult Outbox::Flush(int fd) {
    std::lock_guard lock(mutex_);
    FlushResult r;
    while (!queue_.empty()) {
        Segment& s = queue_.front();
        const auto now = Clock::now();
        // Sending is strictly head-of-line: a front segment that is not yet due blocks all behind
        // it. The +1 rounds up, so the poll does not wake a moment early.
        if (s.due > now) {
            r.nextDueMs = static_cast<int>(
                std::chrono::duration_cast<std::chrono::milliseconds>(s.due - now).count() + 1);
            return r;
        }
        if (s.close) {
            queue_.pop_front();
            r.close = true;
            return r;
        }
        // s.sent keeps partial progress, so a blocked segment resumes where it stopped.
        while (s.sent < s.bytes.size()) {
            const ssize_t n = ::send(fd, s.bytes.data() + s.sent, s.bytes.size() - s.sent, MSG_NOSIGNAL);
            if (n > 0) {
                s.sent += static_cast<std::size_t>(n);
                continue;
            }
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                r.blocked = true;
                return r;
            }
            if (n < 0 && errno == EINTR) continue;
            // A send that returns 0, or fails with any other error, counts as the peer gone.
            r.failed = true;
            return r;
        }
        queue_.pop_front();
    }
    return r;
}

} // namespace recsim
