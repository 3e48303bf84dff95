/*
 * Checks the window-message layer: AllocateHWnd gives a hidden window whose procedure is a
 * callback, PostMessage queues a message for the owning thread's pump, and SendMessage calls the
 * procedure and returns its result. The current application pumps that queue and receives anything
 * a procedure throws. Recorder keeps each message it sees and answers with the message number plus
 * one, so a send's result shows which message it reached. The tests that register their own
 * application clear it again before they end.
 */
#include "platform/win/Messages.h"
#include "platform/win/Application.h"

#include "platform/core/Threads.h"
#include "tests/support/PumpUntil.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Each test gets its own window, freed with the Recorder, so nothing posted in one test can reach
// another; WM_USER + 7 answers WM_USER + 8.
struct Recorder {
    std::vector<TMessage> seen;
    HWND window = nullptr;
    Recorder() {
        window = AllocateHWnd([this](TMessage& m) {
            seen.push_back(m);
            m.Result = static_cast<LRESULT>(m.Msg) + 1;
        });
    }
    ~Recorder() { DeallocateHWnd(window); }
};

TEST(Messages, PostedMessagesArriveInOrder) {
    Recorder r;
    ASSERT_NE(r.window, nullptr);
    EXPECT_TRUE(PostMessage(r.window, WM_USER + 1, 10, 20));
    EXPECT_TRUE(PostMessage(r.window, WM_APP + 2, 30, -40));
    EXPECT_TRUE(r.seen.empty()) << "posting never calls the procedure";
    CurrentApplication().ProcessMessages();
    ASSERT_EQ(r.seen.size(), 2u);
    EXPECT_EQ(r.seen[0].Msg, WM_USER + 1);
    // WParam comes back unsigned and LParam signed, so the -40 below survives the queue unchanged.
    EXPECT_EQ(r.seen[0].WParam, 10u);
    EXPECT_EQ(r.seen[0].LParam, 20);
    EXPECT_EQ(r.seen[1].Msg, WM_APP + 2);
    EXPECT_EQ(r.seen[1].LParam, -40);
}

TEST(Messages, SendIsADirectCallWithResult) {
    Recorder r;
    EXPECT_EQ(SendMessage(r.window, WM_USER + 7, 1, 2), static_cast<LRESULT>(WM_USER + 8));
    EXPECT_EQ(r.seen.size(), 1u);
}

TEST(Messages, SendFromAnotherThreadIsAnsweredByTheOwner) {
    Recorder r;
    LRESULT result = 0;
    // The other thread blocks inside SendMessage until this thread pumps, so joining before the
    // pump below would leave both threads waiting.
    std::thread other([&] { result = SendMessage(r.window, WM_USER + 3, 0, 0); });
    EXPECT_TRUE(testing_support::PumpUntil([&] { return !r.seen.empty(); }, "the sent message"));
    other.join();
    EXPECT_EQ(result, static_cast<LRESULT>(WM_USER + 4));
}

TEST(Messages, DestroyedWindowLosesItsMessagesAndHandleIsNotReused) {
    int calls = 0;
    HWND first = AllocateHWnd([&](TMessage&) { ++calls; });
    ASSERT_TRUE(PostMessage(first, WM_USER, 0, 0));
    // The message posted just before is still queued; freeing the window must drop it, which the
    // pump below proves by leaving calls at 0.
    DeallocateHWnd(first);
    EXPECT_FALSE(IsWindow(first));
    EXPECT_FALSE(PostMessage(first, WM_USER, 0, 0));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
    HWND second = AllocateHWnd([&](TMessage&) { ++calls; });
    // A new window must not get the freed handle, or the stale post could reach it.
    EXPECT_NE(second, first);
    CurrentApplication().ProcessMessages();
    EXPECT_EQ(calls, 0);
    DeallocateHWnd(second);
}

TEST(Messages, HandlerMayDestroyItsOwnWindowAndPumpInside) {
    Recorder other;
    int calls = 0;
    HWND self = nullptr;
    self = AllocateHWnd([&](TMessage& m) {
        ++calls;
        if (m.Msg == WM_USER) {
            // The window is freed inside its own procedure, and the inner pump runs while this
            // call is still on the stack; the queued WM_USER + 1 must be dropped, while the post
            // to the other window is delivered by that inner pump.
            DeallocateHWnd(self);
            PostMessage(other.window, WM_USER + 50, 0, 0);
            CurrentApplication().ProcessMessages(); // re-entrant pump
        }
    });
    PostMessage(self, WM_USER, 0, 0);
    PostMessage(self, WM_USER + 1, 0, 0);
    CurrentApplication().ProcessMessages();
    // A second pump shows nothing was kept back for the freed window.
    CurrentApplication().ProcessMessages();
    EXPECT_EQ(calls, 1) << "the second message went with the window";
    ASSERT_EQ(other.seen.size(), 1u);
    EXPECT_EQ(other.seen[0].Msg, WM_USER + 50);
}

class CountingApplication : public TCustomApplication {
public:
    std::vector<std::string> errors;
    // Keeps each what() text in arrival order, so the test can check what reached the application.
    void HandleException(const std::exception& e) override { errors.push_back(e.what()); }
};

TEST(Messages, ExceptionFromAProcedureGoesToTheApplication) {
    CountingApplication app;
    SetCurrentApplication(&app);
    HWND w = AllocateHWnd([](TMessage& m) {
        if (m.Msg == WM_USER) throw std::runtime_error("boom");
        // Not a std::exception: the application is still told, with the text "Unknown exception".
        if (m.Msg == WM_USER + 1) throw 42;
    });
    PostMessage(w, WM_USER, 0, 0);
    PostMessage(w, WM_USER + 1, 0, 0);
    CurrentApplication().ProcessMessages();
    // A sent message that throws also goes to the application, as the third error, and the send
    // returns 0.
    EXPECT_EQ(SendMessage(w, WM_USER, 0, 0), 0);
    DeallocateHWnd(w);
    // Cleared before app goes out of scope at the end of the test.
    SetCurrentApplication(nullptr);
    ASSERT_EQ(app.errors.size(), 3u);
    EXPECT_EQ(app.errors[0], "boom");
    EXPECT_EQ(app.errors[1], "Unknown exception");
}

TEST(Messages, RegisteredApplicationUnregistersWhenDestroyed) {
    {
        CountingApplication app;
        SetCurrentApplication(&app);
        EXPECT_EQ(&CurrentApplication(), &app);
    }
    // Once the registered object is destroyed, CurrentApplication hands out some other
    // application, not the freed one.
    EXPECT_EQ(dynamic_cast<CountingApplication*>(&CurrentApplication()), nullptr);
}

TEST(Messages, PostFromAnotherThreadWakesABlockedLoop) {
    Recorder r;
    std::thread poster([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        // The 30 ms delay lets the loop below block first, so the post has to wake a loop that is
        // already waiting.
        PostMessage(r.window, WM_USER + 9, 0, 0);
    });
    const auto t0 = Clock::now();
    // HandleMessage blocks in Qt's wait until something arrives.
    while (r.seen.empty() && Clock::now() - t0 < std::chrono::seconds(3))
        CurrentApplication().HandleMessage();
    poster.join();
    ASSERT_EQ(r.seen.size(), 1u);
    // The loop may run for up to 3 s; ending within 2 s shows the wait ended when the message
    // came.
    EXPECT_LT(Clock::now() - t0, std::chrono::seconds(2));
}

} // namespace
