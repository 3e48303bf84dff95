// The bitmap button's looks and clicks through hover, press, drag out and back, release and leave.
#include "controls/BmButton.h"
#include "tests/controls/ControlsTestSupport.h"

#include "platform/vcl/WinUser.h"
#include "tests/support/PumpUntil.h"

namespace {

using namespace controls_test;
using form_testing::MouseDown;
using form_testing::MouseMove;
using form_testing::MouseUp;

// Fixture for the bitmap button. Each test builds a button from a strip of solid-coloured frames
// with Make, then reads back which frame is drawn by matching a screen pixel against the frame
// colours. Clicks and enter/leave events are counted in the fields so that tests can compare them
// with what the pointer did.
class BmButtonTest : public ControlsTest {
protected:
    TBmButton* button = nullptr;
    int clicks = 0;
    std::vector<std::string> events;
    // The button is placed at 100,50 and takes one frame's size, 40 by 20, from the strip. The
    // pointer then goes to 5,5 on the form, outside the button, so every test starts with the
    // button neither hovered nor pressed.
    void Make(int frames, int base = 0, bool horizontal = true) {
        button = Place<TBmButton>(100, 50);
        auto strip = Strip(40, 20, frames, horizontal);
        button->SetDirection(horizontal ? Bmframe::_Horizontal : Bmframe::_Vertical);
        button->SetTotalFrames(frames);
        button->SetBitmap(strip.get());
        button->SetCurrentFrame(base);
        button->OnClick = [this](TObject*) { ++clicks; };
        button->OnMouseEnter = [this](TObject*) { events.push_back("enter"); };
        button->OnMouseLeave = [this](TObject*) { events.push_back("leave"); };
        MouseMove(form, Point(5, 5));
    }
    // The colour the button shows, and the frame it stands for.
    int Shown() {
        // This is 20 right and 10 below the button's corner, so it is inside any frame size used
        // here.
        const TColor c = At(120, 60);
        // Eight candidate frames cover every strip built in these tests, which have at most six.
        // The result is -1 when no frame colour matches, e.g. when a fill was drawn instead of the
        // bitmap.
        for (int k = 0; k < 8; ++k)
            if (FrameColour(k) == c) return k;
        return -1;
    }
};

// The looks follow the base frame 0: hover shows 1 and press shows 2. The click fires on the
// release, not on the press. The release brings back the base look even though the pointer stays
// on the button, and it raises no leave event.
TEST_F(BmButtonTest, PressAndReleaseInsideClicksOnceAtTheRelease) {
    Make(4);
    EXPECT_EQ(button->Width(), 40);
    EXPECT_EQ(button->Height(), 20);
    MouseMove(button, Point(10, 10));
    EXPECT_EQ(Shown(), 1);
    MouseDown(button, mbLeft, Point(10, 10));
    EXPECT_EQ(Shown(), 2);
    EXPECT_EQ(clicks, 0);
    MouseUp(button, mbLeft, Point(10, 10));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(Shown(), 0);
    EXPECT_FALSE(button->Pressed());
    EXPECT_EQ(events, (std::vector<std::string>{"enter"}));
}

TEST_F(BmButtonTest, DraggedOutAndReleasedOutsideGivesNoClick) {
    Make(4);
    MouseMove(button, Point(10, 10));
    MouseDown(button, mbLeft, Point(10, 10));
    // While the button is held and dragged out, it still reports Pressed but is no longer armed,
    // and it shows the base frame. A release outside therefore gives no click and leaves the base
    // look.
    std::vector<int> shown = {Shown()};
    MouseMove(button, Point(60, 10), TShiftState{ssLeft});
    shown.push_back(Shown());
    EXPECT_FALSE(button->ClickArmed());
    EXPECT_TRUE(button->Pressed());
    MouseUp(button, mbLeft, Point(60, 10));
    shown.push_back(Shown());
    EXPECT_EQ(shown, (std::vector<int>{2, 0, 0}));
    EXPECT_EQ(clicks, 0);
}

TEST_F(BmButtonTest, DraggedOutAndBackShowsHoverAndClicks) {
    Make(4);
    MouseMove(button, Point(10, 10));
    MouseDown(button, mbLeft, Point(10, 10));
    // Dragging back in re-arms the click, and the look becomes hover (1) rather than pressed (2).
    MouseMove(button, Point(-20, 10), TShiftState{ssLeft});
    EXPECT_EQ(Shown(), 0);
    MouseMove(button, Point(12, 10), TShiftState{ssLeft});
    EXPECT_EQ(Shown(), 1); // hover, not pressed
    EXPECT_TRUE(button->ClickArmed());
    MouseUp(button, mbLeft, Point(12, 10));
    EXPECT_EQ(clicks, 1);
}

TEST_F(BmButtonTest, TheLeftAndTopEdgesAreOutside) {
    Make(4);
    MouseMove(button, Point(10, 10));
    MouseDown(button, mbLeft, Point(10, 10));
    struct Case {
        int x, y;
        bool inside;
    };
    // The cases show that a point counts as inside only for 0 < x < 40 and 0 < y < 20. So the left
    // and top edges at 0 are outside, and so are x = 40 and y = 20. The release at y = 20 is
    // outside, so no click follows.
    const Case cases[] = {{0, 10, false}, {1, 10, true},   {10, 0, false},
                          {39, 19, true}, {40, 10, false}, {10, 20, false}};
    for (const Case& c : cases) {
        MouseMove(button, Point(c.x, c.y), TShiftState{ssLeft});
        EXPECT_EQ(button->ClickArmed(), c.inside) << c.x << "," << c.y;
    }
    MouseUp(button, mbLeft, Point(10, 20));
    EXPECT_EQ(clicks, 0);
}

TEST_F(BmButtonTest, LooksAreCappedAtTheLastFrame) {
    struct Case {
        int frames, base, hover, pressed;
        bool horizontal;
    };
    // Hover is base + 1 and pressed is base + 2, each capped at frames - 1. For example, 4 frames
    // with base 3 give 3, 3, 3, and 2 frames with base 0 give 0, 1, 1.
    const Case cases[] = {
        {6, 3, 4, 5, true},                      // the inactive mode tab
        {6, 0, 1, 2, true},                      // the active one
        {4, 3, 3, 3, true}, {2, 0, 1, 1, false}, // the small arrows: stacked frames
        {1, 0, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frames << " frames, base " << c.base);
        Make(c.frames, c.base, c.horizontal);
        EXPECT_EQ(button->ShownFrame(), c.base);
        MouseMove(button, Point(10, 10));
        EXPECT_EQ(button->ShownFrame(), c.hover);
        MouseDown(button, mbLeft, Point(10, 10));
        EXPECT_EQ(button->ShownFrame(), c.pressed);
        EXPECT_EQ(Shown(), c.pressed);
        MouseUp(button, mbLeft, Point(10, 10));
        // The pointer leaves and the button is deleted before the next Make overwrites the
        // pointer, so each case starts from a fresh, unhovered button.
        MouseMove(form, Point(5, 5));
        delete button;
    }
}

TEST_F(BmButtonTest, RefusesAFrameCountOfZero) {
    Make(4);
    // A count of zero is ignored and the previous count of 4 is kept, so hover still maps to frame
    // 1.
    button->SetTotalFrames(0);
    EXPECT_EQ(button->TotalFrames(), 4);
    MouseMove(button, Point(10, 10));
    EXPECT_EQ(button->ShownFrame(), 1);
}

TEST_F(BmButtonTest, CurrentFrameIsTheBaseOfTheLooks) {
    Make(4);
    // The current frame becomes the base, so hover now shows 2 + 1 = 3.
    button->SetCurrentFrame(2);
    EXPECT_EQ(Shown(), 2);
    MouseMove(button, Point(10, 10));
    EXPECT_EQ(Shown(), 3);
}

TEST_F(BmButtonTest, TheRightButtonNeverClicks) {
    Make(4);
    int downs = 0;
    // A right press still reaches OnMouseDown but neither presses the button nor leads to a click.
    button->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { ++downs; };
    MouseMove(button, Point(10, 10));
    MouseDown(button, mbRight, Point(10, 10));
    EXPECT_FALSE(button->Pressed());
    MouseUp(button, mbRight, Point(10, 10));
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(downs, 1);
}

TEST_F(BmButtonTest, CheckMouseRestoresTheLookWhenThePointerIsGone) {
    Make(4);
    MouseMove(button, Point(10, 10));
    // Hovering starts a 200 ms check timer.
    EXPECT_TRUE(button->CheckTimer()->Enabled());
    EXPECT_EQ(button->CheckTimer()->Interval(), 200u);
    button->CheckMouse(nullptr); // the pointer is still on it
    EXPECT_EQ(button->ShownFrame(), 1);
    // The pointer is elsewhere but the button got no leave message (another program's window).
    MouseMove(form, Point(5, 5));
    events.clear();
    // A forced enter with the pointer elsewhere imitates a missed leave message. CheckMouse then
    // finds the pointer gone, restores the base look, stops the timer and raises the leave event.
    button->Perform(CM_MOUSEENTER, 0, 0);
    EXPECT_EQ(button->ShownFrame(), 1);
    button->CheckMouse(nullptr);
    EXPECT_EQ(button->ShownFrame(), 0);
    EXPECT_FALSE(button->CheckTimer()->Enabled());
    EXPECT_EQ(events, (std::vector<std::string>{"enter", "leave"}));
}

// Here the timer alone, run by the message loop, undoes the forced enter within the event limit.
TEST_F(BmButtonTest, CheckTimerFiresWithinItsPeriod) {
    Make(4);
    events.clear();
    button->Perform(CM_MOUSEENTER, 0, 0);
    EXPECT_EQ(button->ShownFrame(), 1);
    EXPECT_TRUE(
        form_testing::WaitUntil([&] { return button->ShownFrame() == 0; }, testing_support::kEventLimitMs));
    EXPECT_EQ(events, (std::vector<std::string>{"enter", "leave"}));
}

// The repeat timer first waits 400 ms and then switches to the set interval. Each tick counts as a
// click, the release adds one more, and the timer is freed afterwards.
TEST_F(BmButtonTest, AutoRepeatWaits400ThenRepeatsEveryInterval) {
    Make(4);
    button->SetRepeated(true);
    button->SetRepeatInterval(100);
    MouseMove(button, Point(10, 10));
    MouseDown(button, mbLeft, Point(10, 10));
    ASSERT_NE(button->RepeatTimer(), nullptr);
    EXPECT_EQ(button->RepeatTimer()->Interval(), 400u);
    EXPECT_TRUE(button->RepeatTimer()->Enabled());
    button->OnTimer(button->RepeatTimer());
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button->RepeatTimer()->Interval(), 100u);
    button->OnTimer(button->RepeatTimer());
    EXPECT_EQ(clicks, 2);
    // Outside the repeat clock stops; back inside it runs again.
    MouseMove(button, Point(60, 10), TShiftState{ssLeft});
    EXPECT_FALSE(button->RepeatTimer()->Enabled());
    MouseMove(button, Point(10, 10), TShiftState{ssLeft});
    EXPECT_TRUE(button->RepeatTimer()->Enabled());
    MouseUp(button, mbLeft, Point(10, 10));
    EXPECT_EQ(clicks, 3); // and one at the release
    EXPECT_EQ(button->RepeatTimer(), nullptr);
}

// The check uses 350 ms, below the 400 ms first delay. The 100 ms pump after the release shows
// that the repeats have stopped.
TEST_F(BmButtonTest, AutoRepeatOnTheMessageLoop) {
    Make(4);
    button->SetRepeated(true);
    button->SetRepeatInterval(20);
    MouseMove(button, Point(10, 10));
    MouseDown(button, mbLeft, Point(10, 10));
    const DWORD start = GetTickCount();
    ASSERT_TRUE(form_testing::WaitUntil([&] { return clicks >= 1; }, 5000));
    EXPECT_GE(GetTickCount() - start, 350u); // not before the first-repeat delay
    EXPECT_TRUE(form_testing::WaitUntil([&] { return clicks >= 4; }, 5000));
    MouseUp(button, mbLeft, Point(10, 10));
    const int held = clicks;
    form_testing::WaitUntil([] { return false; }, 100);
    EXPECT_EQ(clicks, held);
}

// With no bitmap set, the button paints itself yellow and uses the hand cursor.
TEST_F(BmButtonTest, EmptyButtonIsYellow) {
    auto* empty = Place<TBmButton>(300, 100);
    (void)empty;
    EXPECT_EQ(At(320, 120), clYellow);
    EXPECT_EQ(empty->Cursor(), crHandPoint);
}

TEST_F(BmButtonTest, EraseIsAnsweredAndNothingErased) {
    // A button wider than its strip: its picture covers only the left part, so what the paint cycle
    // leaves on the right shows whether the background was filled first.
    Make(4, 0, false);
    button->SetColor(clNavy);
    button->SetWidth(60);
    form_testing::ProcessEvents();
    // Returning 1 answers the erase message, so no background fill happens. At 150,60, 50 pixels
    // into the 60-wide button and past the 40-wide frame, the form's own pixel shows instead of
    // navy.
    EXPECT_EQ(button->Perform(WM_ERASEBKGND, 0, 0), 1);
    EXPECT_EQ(At(120, 60), FrameColour(0));
    EXPECT_NE(At(150, 60), clNavy);
    EXPECT_EQ(At(150, 60), At(95, 45)) << "the form shows through";
}

} // namespace
