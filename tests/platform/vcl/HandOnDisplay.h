// The tests that work controls by hand: a real X server of the test program's own (Xvfb) under a real
// window manager (openbox), the server's test extension as the hand and xdotool as the keyboard, so that
// the window system routes the moves and the release as it does for a user. Each step waits until the
// program has seen what the hand did, and a form until the window system shows it, never for the clock.
#pragma once

#include "platform/vcl/FormTesting.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/FormsInternal.h"
#include "platform/vcl/WinUser.h"
#include "tests/platform/vcl/XDesktop.h"
#include "tests/support/Display.h"
#include "tests/support/PumpUntil.h"
#include "tests/support/TestSupport.h"
#include "tests/support/XHand.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <exception>
#include <memory>
#include <string>
#include <vector>

namespace hand_on_display {

using testing_support::PumpUntil;

// The test's own connections to the program's server: what the window system shows, and the hand.
inline std::unique_ptr<testing_support::XDesktop>& Desktop() {
    static std::unique_ptr<testing_support::XDesktop> desktop;
    return desktop;
}
inline std::unique_ptr<testing_support::XHand>& Hand() {
    static std::unique_ptr<testing_support::XHand> hand;
    return hand;
}

// Starts the program's one server (the toolkit stays connected to it until the program ends) with a
// window manager on it, as on a user's desktop; `manager` false leaves the server unmanaged, for a
// test that plays the manager itself. Returns why it could not, or nullptr.
inline const std::string* StartServer(bool manager = true) {
    static testing_support::XvfbServer server;
    static testing_support::OpenboxManager openbox;
    static std::string why;
    static const bool up = [manager] {
        if (!testing_support::HaveProgram("xdotool")) {
            why = "xdotool is not installed (make deps installs it)";
            return false;
        }
        if (!server.Start(1024, 768, why) || (manager && !openbox.Start(server.Display(), why))) return false;
        setenv("DISPLAY", server.Display().c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        Desktop() = std::make_unique<testing_support::XDesktop>(server.Display());
        try {
            Hand() = std::make_unique<testing_support::XHand>(server.Display());
        } catch (const std::exception& e) {
            why = e.what();
            return false;
        }
        return true;
    }();
    return up ? nullptr : &why;
}

// The program's events taken in for `ms` milliseconds: where time itself is what a step is about (a
// button held, a quiet spell after the hand is off).
inline void Pump(int ms) {
    const DWORD end = GetTickCount() + static_cast<DWORD>(ms);
    while (static_cast<int>(end - GetTickCount()) > 0) {
        Application->ProcessMessages();
        Sleep(0);
    }
}

// Run to its end: the server has then taken what the hand did (xdotool's end waits for that).
inline void Xdotool(const std::vector<std::string>& args) {
    std::vector<std::string> argv{"xdotool"};
    argv.insert(argv.end(), args.begin(), args.end());
    std::string output;
    ASSERT_EQ(testing_support::RunProgram(argv, {}, &output), 0) << output;
}

inline std::string Text(TPoint p) {
    return std::to_string(p.X) + "," + std::to_string(p.Y);
}

// A test whose hand works a control: the pointer moved to a point of the control, the button pressed
// and let go, each step once the program has seen the one before. Skipped where there is no server.
class HandTest : public ::testing::Test {
public:
    static void SetUpTestSuite() { skip_ = StartServer(); }

protected:
    void SetUp() override {
        if (skip_) GTEST_SKIP() << *skip_;
    }
    void TearDown() override { form_testing::ResetApplication(); }

    static void Pump(int ms) { hand_on_display::Pump(ms); }
    static void Xdotool(const std::vector<std::string>& args) { hand_on_display::Xdotool(args); }
    // The pointer at a screen point, once the program has handled a mouse event there.
    static void MoveToScreen(TPoint p) {
        // A move to where the pointer is already makes no event: it comes from beside.
        TPoint now;
        Hand()->Pointer(now.X, now.Y);
        if (now == p) Hand()->MoveTo(p.X + 1, p.Y);
        Hand()->MoveTo(p.X, p.Y);
        ASSERT_TRUE(PumpUntil([p] { return vcl_internal::LastMouseScreenPos() == p; },
                              "the program sees the pointer at " + Text(p)));
    }
    static void MoveTo(TControl* c, int x, int y) { MoveToScreen(c->ClientToScreen(Point(x, y))); }
    // The hand's presses are single ones: each comes more than the double-click time (400 ms) after the
    // one before.
    static void Press(TControl* c, int x, int y) {
        MoveTo(c, x, y);
        Pump(static_cast<int>(lastPress_ + kSinglePress - GetTickCount()));
        Hand()->Button(1, true);
        lastPress_ = GetTickCount();
        ASSERT_TRUE(
            PumpUntil([] { return vcl_internal::LeftButtonHeld(); }, "the program sees the button down"));
    }
    static void Release() {
        Hand()->Button(1, false);
        ASSERT_TRUE(
            PumpUntil([] { return !vcl_internal::LeftButtonHeld(); }, "the program sees the button up"));
    }
    // Pressed, held 150 ms as a hand holds it, let go.
    static void ClickAt(TControl* c, int x, int y) {
        Press(c, x, y);
        Pump(150);
        Release();
    }
    // Everything the server gave the program so far is handled: the pointer, over a window of the
    // program's, moved a pixel aside and back, each move seen.
    static void Handled() {
        TPoint at;
        Hand()->Pointer(at.X, at.Y);
        MoveToScreen(Point(at.X + 1, at.Y));
        MoveToScreen(at);
    }
    static void Key(const std::string& name) {
        Xdotool({"key", name});
        Handled();
    }
    // A borderless form at `bounds`, not shown yet.
    static TForm* NewForm(const TRect& bounds) {
        auto* form = new TForm(Application);
        form->SetBorderStyle(bsNone);
        form->SetBounds(bounds.Left, bounds.Top, bounds.Right - bounds.Left, bounds.Bottom - bounds.Top);
        return form;
    }
    // Shown, and on the screen (OnScreen).
    static void ShowForm(TForm* form) {
        form->Show();
        ASSERT_TRUE(OnScreen(form));
    }
    // The shown form's window where the form says, mapped and taken by the manager, painted by the
    // program and given the keyboard. A form without a caption is given one to be found by.
    static ::testing::AssertionResult OnScreen(TForm* form) {
        if (form->Caption().empty())
            form->SetCaption("hand " + std::to_string(reinterpret_cast<std::uintptr_t>(form)));
        const TPoint origin = form->ClientOrigin();
        const testing_support::XRect at{origin.X, origin.Y, form->ClientWidth(), form->ClientHeight()};
        testing_support::XDesktop& x = *Desktop();
        return PumpUntil(
            [&] {
                const unsigned long w = x.Find(form->Caption());
                return w != 0 && x.Viewable(w) && x.Client(w) == at && x.Active() == w &&
                       form_testing::PaintEvents(form) > 0 && GetForegroundWindow() == form->Handle();
            },
            "the form \"" + form->Caption() + "\" shown, painted and active");
    }

    static constexpr DWORD kSinglePress = 500;
    static inline DWORD lastPress_ = GetTickCount() - kSinglePress;
    static inline const std::string* skip_ = nullptr;
};

} // namespace hand_on_display
