// The start on a real X server of the test's own (Xvfb), where the toolkit draws into the server's
// pictures: under a window manager that maps the main window when it gets to it, the windows still
// hidden are built only after the main one is painted, or after a second when the manager keeps it off
// the screen; tall pictures reach the screen without the toolkit's threads.
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/FormTesting.h"
#include "platform/vcl/Forms.h"
#include "tests/platform/vcl/HandOnDisplay.h"
#include "tests/platform/vcl/MappingManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// On the program's one server, as the hand-on-display tests; its window manager is the one the test
// plays.
class StartOnDisplay : public hand_on_display::HandTest {
public:
    static void SetUpTestSuite() { skip_ = hand_on_display::StartServer(false); }

protected:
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
};

TEST_F(StartOnDisplay, TheHiddenWindowsAreBuiltOnceTheManagerHasShownTheMainOne) {
    const Seen seen = RunUnder(300);
    EXPECT_GT(seen.mainPaintsAtBuild, 0);
    EXPECT_GE(seen.builtAfterMs, 300);
}

TEST_F(StartOnDisplay, AMainWindowKeptOffTheScreenHoldsThemUpASecond) {
    const Seen seen = RunUnder(-1);
    EXPECT_EQ(seen.mainPaintsAtBuild, 0);
    EXPECT_GE(seen.builtAfterMs, 1000);
    EXPECT_LT(seen.builtAfterMs, 5000);
}

TEST_F(StartOnDisplay, ATallPictureReachesTheScreenWholeWithoutTheToolkitsThreads) {
    auto* form = new TForm(Application);
    form->SetBorderStyle(bsNone);
    // Large pictures reach the screen in bands, which start no threads: no row at a band's edge may be
    // lost or doubled, whether a control paints its own picture or shows a picture that covers it.
    // As tall and wide as the main window's background.
    constexpr int W = 912, H = 722;
    const std::pair<TRect, TColor> parts[] = {{Rect(0, 0, W, H), clRed},
                                              {Rect(0, 64, W, 128), clBlue},
                                              {Rect(0, H - 1, W, H), clLime},
                                              {Rect(0, 0, W, 1), clYellow}};
    const auto paint = [&](TCanvas* canvas) {
        for (const auto& [r, c] : parts) {
            canvas->Brush()->SetColor(c);
            canvas->FillRect(r);
        }
    };
    class TStripes : public TCustomControl {
    public:
        TStripes(TComponent* owner, std::function<void(TCanvas*)> paint)
            : TCustomControl(owner), paint_(std::move(paint)) {}

    protected:
        void Paint() override { paint_(Canvas()); }

    private:
        std::function<void(TCanvas*)> paint_;
    };
    const std::function<TControl*()> makers[] = {[&] { return new TStripes(form, paint); },
                                                 [&] {
                                                     auto* image = new TImage(form);
                                                     TBitmap picture(W, H);
                                                     picture.SetPixelFormat(pf24bit);
                                                     paint(picture.Canvas());
                                                     image->Picture()->Assign(&picture);
                                                     return image;
                                                 }};
    form->SetBounds(0, 0, W + 20, H + 20);
    form->Show();
    for (const auto& make : makers) {
        TControl* stripes = make();
        stripes->SetBounds(0, 0, W, H);
        stripes->SetParent(form);
        // Controls over it, as over the main window's background, leave it a clip of many rows, several
        // rectangles on some.
        std::vector<std::unique_ptr<TPanel>> over;
        for (int left : {100, 300, 500, 700}) {
            over.push_back(std::make_unique<TPanel>(form));
            over.back()->SetBounds(left, 300, 40, 40);
            over.back()->SetParent(form);
        }
        ASSERT_TRUE(hand_on_display::PumpUntil(
            [&] {
                bool painted = form_testing::PaintEvents(form) > 0 && form_testing::PaintEvents(stripes) > 0;
                for (const auto& panel : over)
                    painted = painted && form_testing::PaintEvents(panel.get()) > 0;
                return painted;
            },
            "the form and its controls painted"));
        const int pool = form_testing::ToolkitPoolThreads();
        const form_testing::TSnapshot screen = form_testing::TakeScreenPicture(form);
        EXPECT_EQ(form_testing::ToolkitPoolThreads(), pool) << stripes->ClassName();
        const struct {
            int x, y;
            TColor colour;
        } points[] = {{5, 0, clYellow},
                      {W - 1, 1, clRed},
                      {5, 63, clRed},
                      {5, 64, clBlue},
                      {150, 127, clBlue},
                      {5, 128, clRed},
                      {W - 1, H - 2, clRed},
                      {5, H - 1, clLime},
                      {5, H + 5, ColorToRGB(clBtnFace)},
                      {W + 10, 100, ColorToRGB(clBtnFace)}};
        for (const auto& p : points)
            EXPECT_EQ(screen.At(p.x, p.y), p.colour) << stripes->ClassName() << " " << p.x << "," << p.y;
        over.clear();
        delete stripes;
    }
}

} // namespace
