// The main window's chrome: message boxes, placement on small screens, dragging, the dialog placement
// timer and activation.
#include "tests/client/ClientWindowsSupport.h"

#include "platform/vcl/WinUser.h"

namespace client_tests {
namespace {

// Each test starts with the client's windows created and the main window started.
class MainChrome : public ClientWindows {
protected:
    void SetUp() override {
        ClientWindows::SetUp();
        CreateClientWindows();
        StartMain();
    }
};

// Type 0 gives OK, type 1 gives OK and Cancel, and type 4 gives Yes and No; each call returns the
// button pressed and beeps once.
TEST_F(MainChrome, MessageBoxTypesGiveTheirButtonsAndResults) {
    struct Case {
        int type;
        TMsgDlgButtons buttons;
        int answer;
    };
    const Case cases[] = {
        {0, TMsgDlgButtons{mbOK}, mrOk},
        {1, TMsgDlgButtons{mbOK, mbCancel}, mrOk},
        {1, TMsgDlgButtons{mbOK, mbCancel}, mrCancel},
        {4, TMsgDlgButtons{mbYes, mbNo}, mrYes},
        {4, TMsgDlgButtons{mbYes, mbNo}, mrNo},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // Answers the next message box with c.answer and records what was asked.
        form_testing::ScopedMessageAnswer answer(c.answer);
        const int beeps = BeepCount();
        EXPECT_EQ(FrmMain->ShowMessageBox("text", "caption", c.type), c.answer);
        ASSERT_EQ(answer.Asked().size(), 1u);
        EXPECT_EQ(answer.Asked()[0].Caption, "caption");
        EXPECT_EQ(answer.Asked()[0].Text, "text");
        // Every valid type shows a custom box, whatever its buttons.
        EXPECT_EQ(answer.Asked()[0].Type, mtCustom);
        EXPECT_EQ(answer.Asked()[0].Buttons, c.buttons);
        EXPECT_EQ(BeepCount(), beeps + 1);
    }
}

// Any other type returns -1 from both calls, with no box and no beep.
TEST_F(MainChrome, AnInvalidTypeShowsNothing) {
    for (int type : {2, 3, 5, -1, 16}) {
        SCOPED_TRACE(type);
        form_testing::ScopedMessageAnswer answer(mrOk);
        const int beeps = BeepCount();
        EXPECT_EQ(FrmMain->ShowMessageBox("text", "caption", type), -1);
        EXPECT_EQ(FrmMain->ShowMessageBoxEx("text", "caption", type, 300, 200, 10, 10), -1);
        EXPECT_TRUE(answer.Asked().empty());
        EXPECT_EQ(BeepCount(), beeps);
    }
}

TEST_F(MainChrome, BoxesStayInsideTheWorkAreaOfASmallScreen) {
    // A screen of 800 by 600 with a work area of 800 by 560.
    Screen->SetTestGeometry(Rect(0, 0, 800, 600), Rect(0, 0, 800, 560));
    FrmMain->SetBounds(500, 400, FrmMain->Width(), FrmMain->Height());
    // The activation records the window's place on the small screen before the boxes are shown.
    FrmMain->FormActivate(FrmMain);
    form_testing::ScopedMessageAnswer answer(mrOk);
    FrmMain->ShowMessageBox("A message near the corner of a small screen", "Corner", 0);
    // A window left of the screen: the box starts at 0.
    FrmMain->ShowMessageBoxEx("left", "Left", 0, 100, 80, -600, 100);
    // The normal geometry is restored before the asserts, so a failing assert does not leave the
    // small screen in place.
    Screen->SetTestGeometry(Rect(0, 0, 1920, 1080), Rect(0, 0, 1920, 1040));
    ASSERT_EQ(answer.Asked().size(), 2u);
    const TRect corner = answer.Asked()[0].Bounds;
    // The box is pulled back inside the work area, ending at 800 and 560, not at the bottom of the
    // screen.
    EXPECT_EQ(corner.Right, 800);
    EXPECT_EQ(corner.Bottom, 560);
    EXPECT_EQ(answer.Asked()[1].Bounds.Left, 0);
    EXPECT_TRUE(corner.Width() > 0 && corner.Height() > 0);
}

TEST_F(MainChrome, BoxesAreCentredOnTheMainWindow) {
    // Moved without an activation, as the window manager ends a drag: the boxes follow all the same.
    FrmMain->SetBounds(100, 60, FrmMain->Width(), FrmMain->Height());
    TRect main{};
    FrmMain->GetWorkArea(main);
    EXPECT_EQ(main, FrmMain->BoundsRect());
    form_testing::ScopedMessageAnswer answer(mrOk);
    FrmMain->ShowMessageBox("centred", "Centre", 0);
    ASSERT_EQ(answer.Asked().size(), 1u);
    const TRect box = answer.Asked()[0].Bounds;
    // Centred on the client area from the window's left edge: a client width of 640 and a box
    // width of 300 give 100 + 170 = 270.
    EXPECT_EQ(box.Left, 100 + (FrmMain->ClientWidth() - box.Width()) / 2);
    EXPECT_EQ(box.Top, 60 + (FrmMain->ClientHeight() - box.Height()) / 2);
}

TEST_F(MainChrome, DraggingTheSkinMovesTheWindowWithTheLeftButtonOnly) {
    FrmMain->SetBounds(100, 100, FrmMain->Width(), FrmMain->Height());
    form_testing::ProcessEvents();
    // A drag of 40 right and 30 down moves the window from (100, 100) to (140, 130).
    form_testing::Drag(FrmMain->ImgFrame1, Point(300, 10), Point(340, 40));
    form_testing::ProcessEvents();
    EXPECT_EQ(FrmMain->Left(), 140);
    EXPECT_EQ(FrmMain->Top(), 130);
    // The stored window rectangle follows the drag as well.
    EXPECT_EQ(FrmMain->MainWindowRect.Left, 140);
    EXPECT_EQ(FrmMain->MainWindowRect.Top, 130);

    // The same drag with the right button must leave the window where it is.
    form_testing::MouseDown(FrmMain->ImgFrame1, mbRight, Point(300, 10));
    form_testing::MouseMove(FrmMain->ImgFrame1, Point(360, 60), TShiftState{ssRight});
    form_testing::MouseUp(FrmMain->ImgFrame1, mbRight, Point(360, 60));
    form_testing::ProcessEvents();
    EXPECT_EQ(FrmMain->Left(), 140);
    EXPECT_EQ(FrmMain->Top(), 130);
}

TEST_F(MainChrome, TheDialogTimerPlacesOurDialogAndStops) {
    FrmMain->SetBounds(200, 100, FrmMain->Width(), FrmMain->Height());
    FrmMain->FormActivate(FrmMain);
    FrmLog->SetBounds(0, 0, FrmLog->Width(), FrmLog->Height());
    FrmLog->Show();
    form_testing::ProcessEvents();
    // The log dialog is in the foreground, so the timer has a dialog to place.
    ASSERT_EQ(GetForegroundWindow(), FrmLog->Handle());
    FrmMain->TimerDialogPosition->SetEnabled(true);
    FrmMain->TimerDialogPositionTimer(FrmMain->TimerDialogPosition);
    // Once the dialog is placed the timer turns itself off.
    EXPECT_FALSE(FrmMain->TimerDialogPosition->Enabled());
    EXPECT_EQ(FrmLog->Left(), 200 + (FrmMain->ClientWidth() - FrmLog->Width()) / 2);
    EXPECT_EQ(FrmLog->Top(), 100 + (FrmMain->ClientHeight() - FrmLog->Height()) / 2);
    EXPECT_TRUE(FrmLog->Topmost());
}

TEST_F(MainChrome, TheDialogTimerNeverMovesTheMainWindowItself) {
    FrmMain->BringToFront();
    form_testing::ProcessEvents();
    // The main window itself is in the foreground, so there is no dialog to place.
    ASSERT_EQ(GetForegroundWindow(), FrmMain->Handle());
    const TRect before = FrmMain->BoundsRect();
    FrmMain->TimerDialogPosition->SetEnabled(true);
    FrmMain->TimerDialogPositionTimer(FrmMain->TimerDialogPosition);
    // Still waiting for a dialog to come up.
    EXPECT_TRUE(FrmMain->TimerDialogPosition->Enabled());
    EXPECT_EQ(FrmMain->BoundsRect(), before);
    // It gives up after a while instead of running for ever.
    for (int i = 0; i < 500 && FrmMain->TimerDialogPosition->Enabled(); ++i)
        FrmMain->TimerDialogPositionTimer(FrmMain->TimerDialogPosition);
    EXPECT_FALSE(FrmMain->TimerDialogPosition->Enabled());
    EXPECT_EQ(FrmMain->BoundsRect(), before);
}

TEST_F(MainChrome, ActivationBringsTheVisibleDialogsForwardAndKeepsTheRectangle) {
    FrmWait->Show();
    FrmMain->SetBounds(50, 40, FrmMain->Width(), FrmMain->Height());
    FrmMain->BringToFront();
    FrmMain->FormActivate(FrmMain);
    form_testing::ProcessEvents();
    // Activating the main window brings the visible wait window to the foreground.
    EXPECT_EQ(GetForegroundWindow(), FrmWait->Handle());
    EXPECT_EQ(FrmMain->MainWindowRect, FrmMain->BoundsRect());
}

} // namespace
} // namespace client_tests
