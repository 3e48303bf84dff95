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

using hand_on_display::Desktop;
using hand_on_display::PumpUntil;

// Every row runs on one shared form with two buttons at x 20, one counting into clicks_ and the
// other into keptClicks_; kept_ is the control the form keeps taking input while disabled, so rows
// can tell a refused click from one that is let through.
class WaitInputOnDisplay : public hand_on_display::HandTest {
public:
    void SetUp() override {
        HandTest::SetUp();
        // On a skipped suite the pointers stay null and the test body is skipped as well.
        if (IsSkipped()) return;
        form_ = NewForm(Rect(300, 200, 620, 400));
        button_ = MakeButton(form_, 20, clicks_);
        kept_ = MakeButton(form_, 80, keptClicks_);
        form_->KeepInputWhileDisabled(kept_);
        ShowForm(form_);
        // The pointer rests on the form's empty part, and the keys go to the button.
        ClickAt(form_, 250, 150);
        button_->SetFocus();
        // The focus comes back from the window system later than SetFocus returns, so the setup
        // waits for it; the key rows depend on button_ holding it.
        ASSERT_TRUE(PumpUntil([this] { return button_->Focused(); }, "the button takes the focus"));
    }

    // The click handler holds a reference to the counter, so the counter must outlive the button;
    // here both live in the fixture.
    static TButton* MakeButton(TForm* form, int top, int& clicks) {
        auto* button = new TButton(form);
        button->SetParent(form);
        button->SetBounds(20, top, 120, 30);
        button->OnClick = [&clicks](TObject*) { ++clicks; };
        return button;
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
    // (60, 15) is the middle of a 120 by 30 button.
    const TUse click = [](WaitInputOnDisplay& t) { ClickAt(t.button_, 60, 15); };
    // A row runs before outside any wait, during inside a TWaitInput, and after once the wait has
    // ended; the three counts are the clicks on button_ seen at the end of during, the clicks on
    // button_ at the end, and the clicks on kept_.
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
             // The form is hidden while button 1 is still down, so the release lands where no
             // window of ours is.
             Press(t.button_, 60, 15);
             const unsigned long window = Desktop()->Find(t.form_->Caption());
             t.form_->Hide();
             ASSERT_TRUE(
                 PumpUntil([window] { return !Desktop()->Viewable(window); }, "the form's window gone"));
             hand_on_display::Hand()->Button(1, false);
         },
         [](WaitInputOnDisplay& t) {
             // The previous step left the form hidden, so it is shown again before the click that
             // must come through whole.
             ShowForm(t.form_);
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
             box.SetCaption("modal box");
             // The click runs from inside ShowModal's own loop, once the box is on the screen; its
             // button's modal result ends ShowModal with mrOk.
             form_testing::RunLater([&box, ok] {
                 ASSERT_TRUE(OnScreen(&box));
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
                 HWND shown = nullptr;
                 EXPECT_TRUE(PumpUntil(
                     [&t, &shown] {
                         shown = GetForegroundWindow();
                         const unsigned long w = Desktop()->Find("Print");
                         // The dialog has the keyboard only when it is the program's foreground
                         // window and also the window the manager has made active.
                         return shown != t.form_->Handle() && w != 0 && Desktop()->Active() == w;
                     },
                     "the print dialog has the keyboard"));
                 Xdotool({"key", "Escape"});
                 keyTaken =
                     PumpUntil([] { return Desktop()->Find("Print") == 0; }, "Escape closes the dialog");
                 // Refused, the key left the dialog on the screen: closed then as the program would.
                 if (!keyTaken && shown != t.form_->Handle()) PostMessage(shown, WM_CLOSE, 0, 0);
             });
             EXPECT_FALSE(dialog.Execute());
             EXPECT_TRUE(keyTaken);
         },
         none, 0, 0, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The form, the buttons and the focus carry over from row to row, so each row must leave
        // the form shown and no button held down.
        clicks_ = keptClicks_ = 0;
        row.before(*this);
        {
            // The wait holds input only while this object lives, and the closing brace ends it.
            const TWaitInput held;
            row.during(*this);
            EXPECT_EQ(clicks_, row.clicksDuring);
        }
        // The releases the wait held come back as posted events.
        form_testing::ProcessEvents();
        row.after(*this);
        EXPECT_EQ(clicks_, row.clicksAfter);
        EXPECT_EQ(keptClicks_, row.keptClicks);
        // No refused close took it away.
        EXPECT_TRUE(form_->Visible());
        // Ending the scope must have removed the hold, or the next row would begin with input
        // still held.
        EXPECT_FALSE(WaitHoldsInput());
    }
}

} // namespace
