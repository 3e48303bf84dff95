/*
 * Gives each thread a Win32-style message queue built on Linux descriptors and Qt. A thread's
 * first CurrentQueue call creates its ThreadQueue: an eventfd written by Wake, and an epoll set
 * holding socket watches and a timerfd, each watched by a Qt socket notifier, so Qt's event wait
 * also ends for posted messages, sent calls, quits and socket readiness. Other threads find a
 * queue by thread id in a registry, add work under its mutex and wake it; the owning thread runs
 * sent calls before posted messages. Socket readiness is handed in batches to the hook set with
 * SetEvaluateHook.
 */
#include "platform/win/MessageQueue.h"

#include "platform/core/Exceptions.h"
#include "platform/core/Threads.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <map>
#include <optional>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/timerfd.h>
#include <thread>
#include <unistd.h>
#include <vector>

// The watch masks are passed to epoll_ctl unchanged, so they must equal the epoll bits.
static_assert(msgloop::kWatchIn == EPOLLIN && msgloop::kWatchOut == EPOLLOUT &&
              msgloop::kWatchErr == EPOLLERR && msgloop::kWatchHup == EPOLLHUP &&
              msgloop::kWatchRdHup == EPOLLRDHUP);

namespace msgloop {

namespace {

// Sockets are watched under their SOCKET numbers, which never reach this value.
constexpr std::uint64_t kTimerTag = ~std::uint64_t{0};
// At most this many events are read per round; a full batch means more may be waiting.
constexpr int kReadyBatch = 64;

// Loaded on every Evaluate. With no hook set, the ready entries are discarded.
std::atomic<EvaluateHook> gHook{nullptr};

std::mutex gRegistryMutex;
// Holds thread ids to queues weakly: each thread's holder owns its queue, so a lookup can fail
// once the thread has ended. Never freed, so it stays usable from thread-local destructors that
// run at exit.
std::map<DWORD, std::weak_ptr<ThreadQueue>>& Registry() {
    static auto* registry = new std::map<DWORD, std::weak_ptr<ThreadQueue>>;
    return *registry;
}

// Queues of the thread that runs the Qt application stay to the end of the process: its Qt objects must
// not be torn down after the application object is gone.
std::vector<std::shared_ptr<ThreadQueue>>& KeptQueues() {
    static auto* kept = new std::vector<std::shared_ptr<ThreadQueue>>;
    return *kept;
}

void EnsureQtApplication() {
    // Does nothing when any Qt application object exists, so one created earlier by the forms
    // layer is used as is. Otherwise creates a QCoreApplication that is never deleted; argc and
    // argv are static because Qt requires them to stay valid for the object's lifetime.
    if (QCoreApplication::instance() != nullptr) return;
    static int argc = 1;
    static char name[] = "harbek";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = new QCoreApplication(argc, argv);
    (void)app;
}

bool OnQtApplicationThread() {
    QCoreApplication* app = QCoreApplication::instance();
    // Also false when no application exists yet.
    return app != nullptr && app->thread() == QThread::currentThread();
}

bool Matches(const MSG& m, HWND filter, UINT filterMin, UINT filterMax) {
    // A filter of -1 selects only thread messages, which have no window; nullptr matches any
    // window; any other value must equal the message's window. A range of 0..0 admits all
    // messages; otherwise both bounds are inclusive, so 10..20 admits 10 and 20.
    if (filter == reinterpret_cast<HWND>(static_cast<std::intptr_t>(-1))) {
        if (m.hwnd != nullptr) return false;
    } else if (filter != nullptr && m.hwnd != filter) {
        return false;
    }
    if (filterMin == 0 && filterMax == 0) return true;
    return m.message >= filterMin && m.message <= filterMax;
}

struct QueueHolder {
    std::shared_ptr<ThreadQueue> queue;
    // Runs when the owning thread ends. The idle waiter is cleared first, so the thread's idle
    // waits no longer reach this queue. The registry entry is erased only if it still names this
    // queue.
    ~QueueHolder() {
        if (!queue) return;
        SetThreadIdleWaiter(nullptr);
        {
            std::lock_guard lock(gRegistryMutex);
            auto it = Registry().find(queue->ThreadId());
            if (it != Registry().end() && it->second.lock() == queue) Registry().erase(it);
        }
        // The Qt application thread keeps its queue, with its notifiers and event loop object.
        // Every other thread shuts its queue down, which releases any senders waiting on it.
        if (OnQtApplicationThread()) {
            std::lock_guard lock(gRegistryMutex);
            KeptQueues().push_back(queue);
            return;
        }
        queue->Shutdown();
    }
};

// thread_local, so each thread owns at most one queue and its holder is destroyed when the thread
// exits.
thread_local QueueHolder tHolder;

// With a queue, an idle wait can end early on a wake or a socket event; without one it is a plain
// sleep.
void IdleWaiter(DWORD milliseconds) {
    if (tHolder.queue)
        tHolder.queue->IdleWait(milliseconds);
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

} // namespace

void SetEvaluateHook(EvaluateHook hook) {
    gHook.store(hook);
}

ThreadQueue::ThreadQueue() : threadId_(GetCurrentThreadId()) {
    // All three descriptors are non-blocking and close-on-exec. If any creation fails, those
    // already opened are closed and the constructor throws, so no partly built queue is left.
    wakeFd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    epollFd_ = epoll_create1(EPOLL_CLOEXEC);
    timerFd_ = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (wakeFd_ < 0 || epollFd_ < 0 || timerFd_ < 0) {
        const int error = errno;
        for (int fd : {wakeFd_, epollFd_, timerFd_})
            if (fd >= 0) ::close(fd);
        throw EOutOfResources("Cannot create the message queue of a thread (errno " + std::to_string(error) +
                              ")");
    }
    epoll_event ev{};
    ev.events = EPOLLIN;
    // The timer joins the epoll set at once under kTimerTag, but stays disarmed until
    // SetDeadlineTicks turns it on.
    ev.data.u64 = kTimerTag;
    epoll_ctl(epollFd_, EPOLL_CTL_ADD, timerFd_, &ev);
    // The notifiers and the loop object belong to the constructing thread, which is the calling
    // thread of CurrentQueue.
    CreateNotifiers();
}

ThreadQueue::~ThreadQueue() {
    ::close(wakeFd_);
    ::close(epollFd_);
    ::close(timerFd_);
}

void ThreadQueue::CreateNotifiers() {
    EnsureQtApplication();
    // A thread that Qt did not start gets its event dispatcher with its first event loop object.
    loop_ = new QEventLoop();
    wakeNotifier_ = new QSocketNotifier(static_cast<qintptr>(wakeFd_), QSocketNotifier::Read);
    // The notifier is the connection's context, so deleting it in Shutdown also drops the lambda
    // that captures this. A wake always drains the eventfd, but dispatch is skipped at the loop
    // level of an active retrieval.
    QObject::connect(wakeNotifier_, &QSocketNotifier::activated, wakeNotifier_, [this] {
        DrainWake();
        if (WakeDispatchAllowed()) DispatchPending();
    });
    epollNotifier_ = new QSocketNotifier(static_cast<qintptr>(epollFd_), QSocketNotifier::Read);
    // Readiness of anything in the epoll set, the timer included, runs an evaluation.
    QObject::connect(epollNotifier_, &QSocketNotifier::activated, epollNotifier_, [this] { Evaluate(); });
}

void ThreadQueue::Shutdown() {
    // Cleared before taking the lock, so later Post and Send calls fail and Wake stops writing.
    alive_.store(false);
    std::deque<std::shared_ptr<SentCall>> sent;
    {
        std::lock_guard lock(mutex_);
        posted_.clear();
        // Pending sent calls are taken out and marked done without running, so blocked senders are
        // released; their Result is left untouched.
        sent.swap(sent_);
        quitPosted_ = false;
    }
    for (auto& call : sent) {
        std::lock_guard lock(call->Mutex);
        call->Done = true;
        call->Finished.notify_all();
    }
    // The Qt objects are deleted here rather than in the destructor; the holder calls Shutdown on
    // the owning thread.
    delete wakeNotifier_;
    delete epollNotifier_;
    delete loop_;
    wakeNotifier_ = nullptr;
    epollNotifier_ = nullptr;
    loop_ = nullptr;
}

bool ThreadQueue::Post(const MSG& msg, std::uintptr_t socketTag) {
    {
        std::lock_guard lock(mutex_);
        // Checked under the lock, so nothing is added after Shutdown has cleared the queue.
        if (!alive_.load()) return false;
        // The socket tag lets RemoveSocket drop this message later.
        posted_.push_back(QueuedMessage{msg, socketTag});
    }
    Wake();
    return true;
}

bool ThreadQueue::Send(const std::shared_ptr<SentCall>& call) {
    {
        std::lock_guard lock(mutex_);
        if (!alive_.load()) return false;
        sent_.push_back(call);
    }
    Wake();
    return true;
}

void ThreadQueue::PostQuit(int exitCode) {
    {
        std::lock_guard lock(mutex_);
        // Only one quit is kept, so a second PostQuit replaces the exit code. Unlike Post, it is
        // not refused after Shutdown, but the Wake is then a no-op.
        quitPosted_ = true;
        quitCode_ = exitCode;
    }
    Wake();
}

void ThreadQueue::Wake() {
    if (!alive_.load()) return;
    // Only the first Wake after a drain writes. The flag merges any number of wakes into one
    // eventfd signal until DrainWake clears it.
    if (!wakePending_.exchange(true)) {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = ::write(wakeFd_, &one, sizeof one);
    }
}

void ThreadQueue::DrainWake() {
    // Read first: a Wake between clearing the flag and the read would be consumed here and leave the flag
    // set with nothing to read, and no later Wake would write again.
    std::uint64_t value = 0;
    [[maybe_unused]] const ssize_t n = ::read(wakeFd_, &value, sizeof value);
    wakePending_.store(false);
}

void ThreadQueue::RemoveWindow(HWND window) {
    std::lock_guard lock(mutex_);
    // Only posted messages for the window are dropped; sent calls and a pending quit stay.
    std::erase_if(posted_, [window](const QueuedMessage& q) { return q.Msg.hwnd == window; });
}

void ThreadQueue::RemoveSocket(std::uintptr_t socket, HWND window, UINT message) {
    std::lock_guard lock(mutex_);
    std::erase_if(posted_, [&](const QueuedMessage& q) {
        // Drops messages tagged with the socket, and also those carrying it as wParam for the
        // given window and message.
        return q.SocketTag == socket ||
               (q.Msg.hwnd == window && q.Msg.message == message && q.Msg.wParam == socket);
    });
}

bool ThreadQueue::HasPending() const {
    std::lock_guard lock(mutex_);
    // A pending quit counts as pending work.
    return !posted_.empty() || !sent_.empty() || quitPosted_;
}

bool ThreadQueue::Watch(int fd, std::uint64_t tag, std::uint32_t events, std::uint32_t previous) {
    // Callers pass both masks. previous 0 adds the descriptor, events 0 removes it, and anything
    // else modifies it: 0 to EPOLLIN is ADD, EPOLLIN to 0 is DEL. Equal masks need no system call.
    if (events == previous) return true;
    epoll_event ev{};
    ev.events = events;
    ev.data.u64 = tag;
    int op = EPOLL_CTL_MOD;
    if (previous == 0)
        op = EPOLL_CTL_ADD;
    else if (events == 0)
        op = EPOLL_CTL_DEL;
    return epoll_ctl(epollFd_, op, fd, &ev) == 0;
}

void ThreadQueue::SetDeadlineTicks(bool on) {
    // The exchange makes repeated calls with the same value free. On: the first expiry comes after
    // 250 ms and then every 250 ms; off: a zeroed itimerspec disarms the timer.
    if (ticking_.exchange(on) == on) return;
    itimerspec period{};
    if (on) {
        period.it_value.tv_nsec = 250'000'000;
        period.it_interval.tv_nsec = 250'000'000;
    }
    timerfd_settime(timerFd_, 0, &period, nullptr);
}

bool ThreadQueue::Take(MSG* out, HWND filter, UINT filterMin, UINT filterMax, bool remove) {
    std::lock_guard lock(mutex_);
    for (auto it = posted_.begin(); it != posted_.end(); ++it) {
        // Posted messages are searched in order before the quit, so a matching one is returned
        // first and the earliest match wins. With remove false the message stays in place.
        if (!Matches(it->Msg, filter, filterMin, filterMax)) continue;
        *out = it->Msg;
        if (remove) posted_.erase(it);
        return true;
    }
    // A quit is a thread message, so it is returned only when the window filter admits thread
    // messages and WM_QUIT lies in the range.
    const bool threadMessagesWanted =
        filter == nullptr || filter == reinterpret_cast<HWND>(static_cast<std::intptr_t>(-1));
    const bool quitInRange =
        (filterMin == 0 && filterMax == 0) || (WM_QUIT >= filterMin && WM_QUIT <= filterMax);
    if (quitPosted_ && threadMessagesWanted && quitInRange) {
        *out = MSG{};
        out->message = WM_QUIT;
        out->wParam = static_cast<WPARAM>(quitCode_);
        if (remove) quitPosted_ = false;
        return true;
    }
    return false;
}

bool ThreadQueue::TakeQuit(int* exitCode) {
    std::lock_guard lock(mutex_);
    if (!quitPosted_) return false;
    quitPosted_ = false;
    // exitCode may be nullptr when only the flag matters, as in ProcessMessages.
    if (exitCode != nullptr) *exitCode = quitCode_;
    return true;
}

void ThreadQueue::RunSentCalls() {
    for (;;) {
        std::shared_ptr<SentCall> call;
        {
            std::lock_guard lock(mutex_);
            if (sent_.empty()) return;
            call = sent_.front();
            sent_.pop_front();
        }
        const LRESULT result = GuardedCall(call->Window, call->Message, call->WParam, call->LParam);
        // The result is published under the call's mutex before waiters are woken, so a sender
        // sees Done and Result together.
        std::lock_guard lock(call->Mutex);
        call->Result = result;
        call->Done = true;
        call->Finished.notify_all();
    }
}

void ThreadQueue::Evaluate() {
    epoll_event events[kReadyBatch];
    ReadyEntry ready[kReadyBatch];
    // A few rounds at most: the evaluation disarms what it reports, so the set drains quickly.
    for (int round = 0; round < 4; ++round) {
        // A zero timeout only polls. Timer expirations are read to clear the readiness and are not
        // reported; every other entry goes to the hook.
        const int n = epoll_wait(epollFd_, events, kReadyBatch, 0);
        int count = 0;
        for (int i = 0; i < n; ++i) {
            if (events[i].data.u64 == kTimerTag) {
                std::uint64_t expirations = 0;
                [[maybe_unused]] const ssize_t r = ::read(timerFd_, &expirations, sizeof expirations);
                continue;
            }
            ready[count++] = ReadyEntry{events[i].data.u64, events[i].events};
        }
        if (EvaluateHook hook = gHook.load()) hook(*this, ready, count);
        // A short batch means the set is drained; a full one runs another round, up to four.
        if (n < kReadyBatch) return;
    }
}

void ThreadQueue::DispatchPending() {
    RunSentCalls();
    // Sent calls run first. Posted messages are limited to those present at this point, so
    // messages posted by the handlers wait for the next dispatch.
    std::size_t count = 0;
    {
        std::lock_guard lock(mutex_);
        count = posted_.size();
    }
    for (std::size_t i = 0; i < count; ++i) {
        QueuedMessage next;
        {
            std::lock_guard lock(mutex_);
            // Another thread can shrink the queue meanwhile (RemoveWindow, RemoveSocket,
            // Shutdown), so emptiness is checked again.
            if (posted_.empty()) return;
            next = posted_.front();
            posted_.pop_front();
        }
        // Thread messages have no window procedure; only an explicit retrieval sees them.
        if (next.Msg.hwnd != nullptr)
            GuardedCall(next.Msg.hwnd, next.Msg.message, next.Msg.wParam, next.Msg.lParam);
    }
}

bool ThreadQueue::WakeDispatchAllowed() const {
    // Dispatch on wake is allowed when no retrieval is active (-1) or the current Qt loop level
    // differs from the retrieval's. At the retrieval's own level, the messages are left to the
    // retrieving code.
    return retrievalLevel_ < 0 || QThread::currentThread()->loopLevel() != retrievalLevel_;
}

void ThreadQueue::ProcessQtEvents(bool wait, bool retrieving, DWORD limitMs) {
    if (limitMs == 0) wait = false;
    // Its expiry is an event of its own, which ends a blocking wait at the limit.
    std::optional<QTimer> limit;
    if (wait && limitMs != INFINITE) {
        limit.emplace();
        limit->setSingleShot(true);
        limit->setTimerType(Qt::PreciseTimer);
        limit->start(static_cast<int>(std::min<DWORD>(limitMs, 0x7FFFFFFF)));
    }
    const int saved = retrievalLevel_;
    // Holds the loop level while retrieving; the guard restores the outer value on exit, by
    // exception too, so nested calls unwind correctly.
    retrievalLevel_ = retrieving ? QThread::currentThread()->loopLevel() : -1;
    struct Restore {
        int& level;
        int value;
        ~Restore() { level = value; }
    } restore{retrievalLevel_, saved};
    // WaitForMoreEvents blocks until at least one event arrives; AllEvents handles what is there
    // and returns.
    QCoreApplication::processEvents(wait ? QEventLoop::WaitForMoreEvents : QEventLoop::AllEvents);
}

void ThreadQueue::IdleWait(DWORD milliseconds) {
    // A positive duration is a plain sleep. Only 0 waits, for up to 1 ms, on the eventfd or the
    // epoll set, and not at all if something is already pending.
    if (milliseconds > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
        return;
    }
    if (HasPending()) return;
    pollfd fds[2] = {{wakeFd_, POLLIN, 0}, {epollFd_, POLLIN, 0}};
    ::poll(fds, 2, 1);
}

std::shared_ptr<ThreadQueue> CurrentQueue() {
    // The first call on a thread creates its queue, registers it and installs the idle waiter;
    // later calls return the same queue.
    if (tHolder.queue) return tHolder.queue;
    auto queue = std::make_shared<ThreadQueue>();
    {
        std::lock_guard lock(gRegistryMutex);
        Registry()[queue->ThreadId()] = queue;
    }
    tHolder.queue = queue;
    SetThreadIdleWaiter(&IdleWaiter);
    return queue;
}

std::shared_ptr<ThreadQueue> QueueOfThread(DWORD threadId) {
    std::lock_guard lock(gRegistryMutex);
    auto it = Registry().find(threadId);
    if (it == Registry().end()) return nullptr;
    auto queue = it->second.lock();
    // A queue that has been shut down is not returned, even while it is still referenced.
    return queue && queue->Alive() ? queue : nullptr;
}

void ForEachQueue(const std::function<void(ThreadQueue&)>& action) {
    // Strong references are collected under the lock and the action runs outside it, so the action
    // can use QueueOfThread or CurrentQueue, and no queue is destroyed during its call.
    std::vector<std::shared_ptr<ThreadQueue>> queues;
    {
        std::lock_guard lock(gRegistryMutex);
        for (auto& [id, weak] : Registry())
            if (auto queue = weak.lock()) queues.push_back(queue);
    }
    for (auto& queue : queues)
        action(*queue);
}

} // namespace msgloop
