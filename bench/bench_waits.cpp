// A wait against a recorder that never answers: the processor time a PumpUntil takes while it waits for
// a reply on a connected socket whose peer never writes, against the same time in the main loop's own
// idle wait with the same socket open, both in this run and both read from getrusage.
// - BM_SilentWaitAgainstIdle: "wait_cpu_pct" and "idle_cpu_pct" are the processor time over the wall
//   time of each (percent of one core), "ratio" the first over the second (1.0 = a wait costs no more
//   than idling); "wait_turns" the predicate's checks per second of the wait.
#include "client/Activities.h"
#include "client/LinkWait.h"
#include "net/WSocket.h"

#include "platform/win/Application.h"
#include "platform/win/Messages.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <string>
#include <sys/resource.h>
#include <thread>

namespace benchpeer {
int Listen(std::uint16_t& port);
int Accept(int listener);
void Close(int fd);
} // namespace benchpeer

namespace {

using Clock = std::chrono::steady_clock;

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

struct Span {
    double cpu = 0;
    double wall = 0;
};

template <class F>
Span Measure(F&& run) {
    const double cpu = CpuSeconds();
    const auto start = Clock::now();
    run();
    return Span{CpuSeconds() - cpu, std::chrono::duration<double>(Clock::now() - start).count()};
}

// A socket connected to a peer that accepts and then never writes.
class SilentPeer {
public:
    SilentPeer() {
        std::uint16_t port = 0;
        listener_ = benchpeer::Listen(port);
        socket_ = TCustomWSocket::Create<TWSocket>(nullptr);
        socket_->OnDataAvailable = TDataAvailable([this](TObject*, WORD) { answered_ = true; });
        socket_->SetAddr("127.0.0.1");
        socket_->SetPort(std::to_string(port));
        socket_->Connect();
        peer_ = benchpeer::Accept(listener_);
        const auto limit = Clock::now() + std::chrono::seconds(5);
        while (socket_->State() != wsConnected && Clock::now() < limit)
            CurrentApplication().ProcessMessages();
    }
    ~SilentPeer() {
        socket_->Free();
        benchpeer::Close(peer_);
        benchpeer::Close(listener_);
    }
    bool Connected() const { return peer_ >= 0 && socket_->State() == wsConnected; }
    bool Answered() const { return answered_; }

private:
    int listener_ = -1;
    int peer_ = -1;
    TWSocket* socket_ = nullptr;
    bool answered_ = false;
};

void BM_SilentWaitAgainstIdle(benchmark::State& state) {
    const DWORD limitMs = static_cast<DWORD>(state.range(0));
    SilentPeer peer;
    if (!peer.Connected()) {
        state.SkipWithError("no connection");
        return;
    }
    CActivities record;
    record.Begin(TActivity::Link);
    Span wait;
    Span idle;
    long turns = 0;
    for (auto _ : state) {
        const Span w = Measure([&] {
            PumpUntil(
                TActivity::Link, record,
                [&] {
                    ++turns;
                    return peer.Answered();
                },
                limitMs);
        });
        // The main loop between two events: blocked until a thread message ends it.
        std::atomic<bool> over{false};
        const DWORD self = GetCurrentThreadId();
        const Span i = Measure([&] {
            std::thread waker([&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(limitMs));
                over = true;
                PostThreadMessage(self, WM_NULL, 0, 0);
            });
            while (!over)
                CurrentApplication().HandleMessage();
            waker.join();
        });
        wait.cpu += w.cpu;
        wait.wall += w.wall;
        idle.cpu += i.cpu;
        idle.wall += i.wall;
    }
    const double waitPct = 100 * wait.cpu / wait.wall;
    const double idlePct = 100 * idle.cpu / idle.wall;
    state.counters["wait_cpu_pct"] = waitPct;
    state.counters["idle_cpu_pct"] = idlePct;
    state.counters["ratio"] = idlePct > 0 ? waitPct / idlePct : waitPct / 0.01;
    state.counters["wait_turns"] = static_cast<double>(turns) / wait.wall;
}
BENCHMARK(BM_SilentWaitAgainstIdle)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
