// Retrieval calls, the application's pump, window classes and the idle wait.
#include "platform/win/Application.h"
#include "platform/win/Messages.h"

#include "tests/platform/win/WinTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
using wintest::ThreadCpuSeconds;

int gCreates = 0;
int gDestroys = 0;

LRESULT CountingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CREATE) {
        ++gCreates;
        auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
        return cs->lpCreateParams == reinterpret_cast<LPVOID>(1) ? -1 : 0;
    }
    if (message == WM_DESTROY) ++gDestroys;
    if (message == WM_USER) return static_cast<LRESULT>(wParam) * 2;
    return DefWindowProc(window, message, wParam, lParam);
}

TEST(WindowClasses, RegisterCreateWordsAndUnregister) {
    WNDCLASS cls{};
    cls.lpfnWndProc = &CountingProc;
    cls.cbWndExtra = 4;
    cls.hInstance = MainInstance();
    cls.lpszClassName = "TestHiddenClass";
    ASSERT_NE(RegisterClass(&cls), 0);
    EXPECT_EQ(RegisterClass(&cls), 0);
    EXPECT_EQ(GetLastError(), ERROR_CLASS_ALREADY_EXISTS);
    WNDCLASS info{};
    ASSERT_TRUE(GetClassInfo(MainInstance(), "testhiddenclass", &info)) << "class names ignore case";
    EXPECT_EQ(info.lpfnWndProc, &CountingProc);
    EXPECT_FALSE(GetClassInfo(MainInstance(), "NoSuchClass", &info));

    gCreates = gDestroys = 0;
    HWND w = CreateWindowEx(WS_EX_TOOLWINDOW, "TestHiddenClass", "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                            MainInstance(), nullptr);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(gCreates, 1);
    EXPECT_EQ(CreateWindowEx(0, "TestHiddenClass", "", 0, 0, 0, 0, 0, nullptr, nullptr, MainInstance(),
                             reinterpret_cast<LPVOID>(1)),
              nullptr)
        << "WM_CREATE answering -1 fails the creation";
    EXPECT_EQ(CreateWindowEx(0, "NoSuchClass", "", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr),
              nullptr);
    EXPECT_EQ(GetLastError(), ERROR_CANNOT_FIND_WND_CLASS);

    int object = 0;
    EXPECT_EQ(SetWindowLongPtr(w, 0, reinterpret_cast<LONG_PTR>(&object)), 0);
    EXPECT_EQ(GetWindowLongPtr(w, 0), reinterpret_cast<LONG_PTR>(&object)) << "word 0 holds a pointer";
    EXPECT_EQ(SetWindowLong(w, 0, 77), static_cast<LONG>(reinterpret_cast<LONG_PTR>(&object)));
    EXPECT_EQ(GetWindowLong(w, 0), 77);
    EXPECT_EQ(GetWindowLong(w, 64), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_INDEX);
    EXPECT_EQ(SendMessage(w, WM_USER, 21, 0), 42);

    EXPECT_FALSE(UnregisterClass("TestHiddenClass", MainInstance()));
    EXPECT_EQ(GetLastError(), ERROR_CLASS_HAS_WINDOWS);
    EXPECT_TRUE(DestroyWindow(w));
    EXPECT_EQ(gDestroys, 1);
    EXPECT_FALSE(DestroyWindow(w));
    EXPECT_EQ(GetWindowLongPtr(w, 0), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
    EXPECT_TRUE(UnregisterClass("TestHiddenClass", MainInstance()));
}

TEST(Retrieval, PeekFiltersRemovesAndLeaves) {
    std::vector<UINT> seen;
    HWND a = AllocateHWnd([&](TMessage& m) { seen.push_back(m.Msg); });
    HWND b = AllocateHWnd([&](TMessage& m) { seen.push_back(m.Msg); });
    PostMessage(a, WM_USER + 1, 0, 0);
    PostMessage(b, WM_USER + 2, 0, 0);
    PostMessage(a, WM_APP + 3, 0, 0);
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, b, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.message, WM_USER + 2);
    ASSERT_TRUE(PeekMessage(&msg, nullptr, WM_APP, WM_APP + 10, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_APP + 3);
    EXPECT_EQ(msg.hwnd, a);
    DispatchMessage(&msg);
    EXPECT_FALSE(PeekMessage(&msg, a, WM_APP, WM_APP + 10, PM_REMOVE));
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    const std::vector<UINT> expected = {WM_APP + 3, WM_USER + 1, WM_USER + 2};
    EXPECT_EQ(seen, expected);
    DeallocateHWnd(a);
    DeallocateHWnd(b);
}

TEST(Retrieval, QuitComesLastAndEndsGetMessage) {
    HWND w = AllocateHWnd([](TMessage&) {});
    PostQuitMessage(3);
    PostMessage(w, WM_USER, 0, 0);
    MSG msg;
    ASSERT_EQ(GetMessage(&msg, nullptr, 0, 0), TRUE);
    EXPECT_EQ(msg.message, WM_USER) << "WM_QUIT waits for the other messages";
    EXPECT_EQ(GetMessage(&msg, nullptr, 0, 0), FALSE);
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 3u);
    EXPECT_EQ(GetMessage(nullptr, nullptr, 0, 0), -1);
    EXPECT_TRUE(PostMessage(nullptr, WM_USER + 5, 1, 2)) << "a thread message";
    ASSERT_EQ(GetMessage(&msg, reinterpret_cast<HWND>(static_cast<std::intptr_t>(-1)), 0, 0), TRUE);
    EXPECT_EQ(msg.message, WM_USER + 5);
    EXPECT_EQ(msg.hwnd, nullptr);
    DeallocateHWnd(w);
}

TEST(Retrieval, GetMessageWaitsForAnotherThreadsPost) {
    HWND w = AllocateHWnd([](TMessage&) {});
    std::thread poster([w] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        PostMessage(w, WM_USER + 11, 0, 0);
    });
    MSG msg;
    ASSERT_EQ(GetMessage(&msg, w, 0, 0), TRUE);
    EXPECT_EQ(msg.message, WM_USER + 11);
    poster.join();
    DeallocateHWnd(w);
}

TEST(Application, QuitTerminatesAndTerminateFromAnotherThreadWakesRun) {
    TCustomApplication app;
    PostQuitMessage(0);
    app.ProcessMessages();
    EXPECT_TRUE(app.Terminated());

    TCustomApplication second;
    second.ProcessMessages();
    std::thread stopper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        second.Terminate();
    });
    const auto t0 = Clock::now();
    second.Run();
    stopper.join();
    EXPECT_TRUE(second.Terminated());
    EXPECT_LT(Clock::now() - t0, std::chrono::seconds(2));
}

TEST(Application, OtherThreadsHaveTheirOwnQueue) {
    std::atomic<int> handled{0};
    std::atomic<HWND> window{nullptr};
    std::atomic<bool> stop{false};
    std::thread worker([&] {
        window = AllocateHWnd([&](TMessage&) { handled.fetch_add(1); });
        while (!stop.load()) {
            CurrentApplication().ProcessMessages();
            Sleep(0);
        }
        DeallocateHWnd(window.load());
    });
    while (window.load() == nullptr)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    PostMessage(window.load(), WM_USER, 0, 0);
    const auto limit = Clock::now() + std::chrono::seconds(2);
    while (handled.load() == 0 && Clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(handled.load(), 1);
    EXPECT_FALSE(DestroyWindow(window.load())) << "only the owner thread destroys a window";
    stop = true;
    worker.join();
}

TEST(Application, HandlerRunFromTheQtWaitMayPumpAgain) {
    // The first message is dispatched from inside Qt's wait (the wake notifier); its handler waits for a
    // second message the way the system's waits do, which needs the notifier to fire re-entrantly.
    bool inner = false;
    bool outerDone = false;
    HWND w = nullptr;
    w = AllocateHWnd([&](TMessage& m) {
        if (m.Msg == WM_USER + 1) {
            std::thread([w] { PostMessage(w, WM_USER + 2, 0, 0); }).join();
            outerDone = wintest::PumpUntil([&] { return inner; });
        } else if (m.Msg == WM_USER + 2) {
            inner = true;
        }
    });
    TCustomApplication app;
    app.ProcessMessages();
    std::thread poster([w] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        PostMessage(w, WM_USER + 1, 0, 0);
    });
    const auto limit = Clock::now() + std::chrono::seconds(3);
    while (!outerDone && Clock::now() < limit)
        app.HandleMessage();
    poster.join();
    EXPECT_TRUE(inner);
    EXPECT_TRUE(outerDone);
    DeallocateHWnd(w);
}

TEST(IdleWait, WaitLoopDoesNotBurnACore) {
    CurrentApplication().ProcessMessages();
    const double cpu0 = ThreadCpuSeconds();
    const auto t0 = Clock::now();
    long rounds = 0;
    while (Clock::now() - t0 < std::chrono::seconds(1)) {
        CurrentApplication().ProcessMessages();
        Sleep(0);
        ++rounds;
    }
    const double share = (ThreadCpuSeconds() - cpu0) / 1.0;
    RecordProperty("cpu_share_percent", static_cast<int>(share * 100));
    std::printf("idle wait loop: %.1f %% of a core over %ld rounds\n", share * 100, rounds);
    EXPECT_LT(share, 0.25) << "a wait loop idling one second";
    EXPECT_GT(rounds, 100) << "Sleep(0) waits about a millisecond, not longer";
}

TEST(IdleWait, SleepZeroWakesForAPostedMessage) {
    HWND w = AllocateHWnd([](TMessage&) {});
    CurrentApplication().ProcessMessages();
    // The quickest of ten: a busy machine may take the processor from one wait, not from every one.
    auto quickest = Clock::duration::max();
    for (int i = 0; i < 10; ++i) {
        std::thread poster([w] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            PostMessage(w, WM_USER, 0, 0);
        });
        poster.join();
        const auto t0 = Clock::now();
        Sleep(0);
        quickest = std::min(quickest, Clock::now() - t0);
        CurrentApplication().ProcessMessages();
    }
    EXPECT_LT(quickest, std::chrono::microseconds(900)) << "a pending message ends the wait at once";
    DeallocateHWnd(w);
}

} // namespace
