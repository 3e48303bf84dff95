// Run under a window manager, on a real X server of the test's own (Xvfb): the manager maps the main
// window when it gets to it, and the windows still hidden are built only after the main one is painted,
// or after a second when the manager keeps it off the screen.
#include "platform/vcl/FormTesting.h"
#include "platform/vcl/Forms.h"
#include "tests/platform/vcl/MappingManager.h"
#include "tests/support/Display.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

class RunOnDisplay : public ::testing::Test {
public:
    static void SetUpTestSuite() {
        static testing_support::XvfbServer server;
        static std::string why;
        static const bool up = [] {
            if (!server.Start(1024, 768, why)) return false;
            setenv("DISPLAY", server.Display().c_str(), 1);
            setenv("QT_QPA_PLATFORM", "xcb", 1);
            return true;
        }();
        skip_ = up ? nullptr : &why;
    }

protected:
    void SetUp() override {
        if (skip_) GTEST_SKIP() << *skip_;
    }
    void TearDown() override { form_testing::ResetApplication(); }

    struct Seen {
        int mainPaintsAtBuild = -1;
        double builtAfterMs = -1;
    };

    // Runs a main form and one deferred form under a manager that holds the map for `holdMs`; what the
    // deferred form's creation saw.
    static Seen RunUnder(int holdMs) {
        testing_support::MappingManager manager(holdMs);
        EXPECT_TRUE(manager.Up());
        static TFormVar<TForm> later;
        TForm* main = nullptr;
        Application->CreateForm(main);
        main->SetBounds(100, 100, 320, 200);
        main->SetColor(clTeal);
        Application->DeferForm(later);
        Seen seen;
        const auto start = Clock::now();
        later.WhenCreated([&](TForm*) {
            seen.mainPaintsAtBuild = form_testing::PaintEvents(main);
            seen.builtAfterMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            form_testing::RunLater([main] { main->Close(); });
        });
        Application->Run();
        delete later;
        delete main;
        return seen;
    }

    static inline const std::string* skip_ = nullptr;
};

TEST_F(RunOnDisplay, TheHiddenWindowsAreBuiltOnceTheManagerHasShownTheMainOne) {
    const Seen seen = RunUnder(300);
    EXPECT_GT(seen.mainPaintsAtBuild, 0);
    EXPECT_GE(seen.builtAfterMs, 300);
}

TEST_F(RunOnDisplay, AMainWindowKeptOffTheScreenHoldsThemUpASecond) {
    const Seen seen = RunUnder(-1);
    EXPECT_EQ(seen.mainPaintsAtBuild, 0);
    EXPECT_GE(seen.builtAfterMs, 1000);
    EXPECT_LT(seen.builtAfterMs, 5000);
}

} // namespace
