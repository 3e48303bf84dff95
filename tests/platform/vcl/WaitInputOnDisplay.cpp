// The input a pumping wait holds, given by a hand on a real X server of the test's own (Xvfb, openbox,
// xdotool): the window system routes each press and release, and a release may go to no window of ours.
#include "platform/vcl/WaitInput.h"

#include "platform/vcl/FormTesting.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/PrintDialog.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/WinUser.h"
#include "platform/win/Messages.h"
#include "tests/platform/vcl/HandOnDisplay.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

class WaitInputOnDisplay : public hand_on_display::HandTest {
public:
    void SetUp() override {
        HandTest::SetUp();
        if (IsSkipped()) return;
        form_ = NewForm(Rect(300, 200, 620, 400));
        button_ = MakeButton(form_, 20, clicks_);
        kept_ = MakeButton(form_, 80, keptClicks_);
        form_->KeepInputWhileDisabled(kept_);
        ShowForm(form_);
        // The form takes the keyboard: a press on its empty part.
        ClickAt(form_, 250, 150);
        button_->SetFocus();
        Pump(100);
    }

    static TButton* MakeButton(TForm* form, int top, int& clicks) {
        auto* button = new TButton(form);
        button->SetParent(form);
        button->SetBounds(20, top, 120, 30);
        button->OnClick = [&clicks](TObject*) { ++clicks; };
        return button;
    }
    static void Key(const char* key) {
        Xdotool({"key", key});
        Pump(100);
    }

    TForm* form_ = nullptr;
    TButton* button_ = nullptr;
    TButton* kept_ = nullptr;
    int clicks_ = 0;
    int keptClicks_ = 0;
};

TEST_F(WaitInputOnDisplay, PressesAreRefusedButTheStatedExceptions) {
    using TUse = std::function<void(WaitInputOnDisplay&)>;
    const TUse none = [](WaitInputOnDisplay&) {};
    const TUse click = [](WaitInputOnDisplay& t) { ClickAt(t.button_, 60, 15); };
    const struct {
        const char* name;
        TUse before, during, after;
        int clicksDuring, clicksAfter, keptClicks;
    } rows[] = {
        {"a click is refused, its release later too; the next click works", none, click, click, 0, 1, 0},
        {"a key is refused; the next one works", none, [](WaitInputOnDisplay&) { Key("space"); },
         [](WaitInputOnDisplay&) { Key("space"); }, 0, 1, 0},
        {"a control the form keeps live takes the click", none,
         [](WaitInputOnDisplay& t) { ClickAt(t.kept_, 60, 15); }, none, 0, 0, 1},
        {"a press made before the wait clicks once it ends",
         [](WaitInputOnDisplay& t) { Press(t.button_, 60, 15); }, [](WaitInputOnDisplay&) { Release(); },
         none, 0, 1, 0},
        {"a refused press whose release went to no window of ours leaves the next click whole", none,
         [](WaitInputOnDisplay& t) {
             Press(t.button_, 60, 15);
             t.form_->Hide();
             Pump(200);
             Release();
         },
         [](WaitInputOnDisplay& t) {
             t.form_->Show();
             Pump(300);
             ClickAt(t.button_, 60, 15);
         },
         0, 1, 0},
        {"the window manager's close of a window other than the main one is refused", none,
         [](WaitInputOnDisplay& t) { form_testing::RequestWindowClose(t.form_); }, none, 0, 0, 0},
        {"a modal window opened meanwhile takes the click", none,
         [](WaitInputOnDisplay&) {
             TForm box(Application);
             box.SetBorderStyle(bsNone);
             box.SetBounds(500, 450, 200, 100);
             auto* ok = new TButton(&box);
             ok->SetParent(&box);
             ok->SetBounds(40, 30, 120, 30);
             ok->SetModalResult(mrOk);
             form_testing::RunLater([ok] {
                 Pump(300);
                 ClickAt(ok, 60, 15);
             });
             EXPECT_EQ(box.ShowModal(), mrOk);
         },
         none, 0, 0, 0},
        {"the toolkit's own dialog, opened on the form meanwhile, takes its keys", none,
         [](WaitInputOnDisplay& t) {
             TPrintDialog dialog(nullptr);
             bool keyTaken = false;
             form_testing::RunLater([&t, &keyTaken] {
                 ASSERT_TRUE(form_testing::WaitUntil(
                     [&t] { return GetForegroundWindow() != t.form_->Handle(); }, 5000));
                 const HWND shown = GetForegroundWindow();
                 Pump(300);
                 Key("Escape");
                 Pump(200);
                 // Refused, the key left the dialog on the screen: closed then as the program would.
                 std::string found;
                 keyTaken = testing_support::RunProgram(
                                {"xdotool", "search", "--onlyvisible", "--name", "^Print$"}, {}, &found) != 0;
                 if (!keyTaken) PostMessage(shown, WM_CLOSE, 0, 0);
             });
             EXPECT_FALSE(dialog.Execute());
             EXPECT_TRUE(keyTaken);
         },
         none, 0, 0, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        clicks_ = keptClicks_ = 0;
        row.before(*this);
        {
            const TWaitInput held;
            row.during(*this);
            Pump(200);
            EXPECT_EQ(clicks_, row.clicksDuring);
        }
        Pump(200);
        row.after(*this);
        EXPECT_EQ(clicks_, row.clicksAfter);
        EXPECT_EQ(keptClicks_, row.keptClicks);
        // No refused close took it away.
        EXPECT_TRUE(form_->Visible());
        EXPECT_FALSE(WaitHoldsInput());
    }
}

} // namespace
