// What skinned controls build on: message maps, painting without erasing, enter and leave, the order
// of mouse events and clicks.
#include "tests/platform/vcl/VclTestSupport.h"

#include <string>

namespace {

using namespace vcl_test;

// TProbe records what reaches it in `log` ("enter", "leave", "Down", "Up", "Click", "DblClick").
// It paints `colour` over the whole control, or over only its top-left 10 x 10 corner. It can also
// answer the erase message itself, so the base class never clears its background.
class TProbe : public TCustomControl {
public:
    explicit TProbe(TComponent* owner) : TCustomControl(owner) {
        SetColor(clWhite);
        SetBounds(10, 10, 40, 30);
    }
    // When true, Dispatch answers WM_ERASEBKGND with Result 1 and returns before the base class
    // sees it. The part of the old picture outside a partial paint then survives.
    bool keepBackground = false;
    // False limits Paint to Rect(0, 0, 10, 10), so a test can tell what Paint drew from what
    // erasing left.
    bool fullPaint = true;
    TColor colour = clRed;
    std::vector<std::string> log;

    // Enter and leave are logged and then still passed on to TCustomControl::Dispatch, so the base
    // handling keeps firing OnMouseEnter. Only the erase message can stop here.
    void Dispatch(TMessage& m) override {
        switch (m.Msg) {
        case WM_ERASEBKGND:
            if (keepBackground) {
                m.Result = 1;
                return;
            }
            break;
        case CM_MOUSEENTER:
            log.push_back("enter");
            break;
        case CM_MOUSELEAVE:
            log.push_back("leave");
            break;
        default:
            break;
        }
        TCustomControl::Dispatch(m);
    }

protected:
    void Paint() override {
        Canvas()->Brush()->SetColor(colour);
        Canvas()->FillRect(fullPaint ? Rect(0, 0, Width(), Height()) : Rect(0, 0, 10, 10));
    }
    void Click() override {
        log.push_back("Click");
        TCustomControl::Click();
    }
    void DblClick() override {
        log.push_back("DblClick");
        TCustomControl::DblClick();
    }
    void MouseDown(TMouseButton b, TShiftState s, int x, int y) override {
        // A right-button double press logs "Down double right"; a plain left press logs just
        // "Down".
        log.push_back(std::string("Down") + (s.Contains(ssDouble) ? " double" : "") +
                      (b == mbRight ? " right" : ""));
        TCustomControl::MouseDown(b, s, x, y);
    }
    void MouseUp(TMouseButton b, TShiftState s, int x, int y) override {
        log.push_back("Up");
        TCustomControl::MouseUp(b, s, x, y);
    }
};

class CustomControlTest : public VclTest {
protected:
    TForm* form = nullptr;
    TProbe* probe = nullptr;
    // The form is borderless at 0, 0 and 100 x 80. The probe's SetBounds(10, 10, 40, 30) covers x
    // 10 to 49 and y 10 to 39, so (40, 30) is inside it, (12, 12) is in its 10 x 10 corner and
    // (80, 70) is bare form.
    void SetUp() override {
        form = new TForm(Application);
        form->SetBorderStyle(bsNone);
        form->SetBounds(0, 0, 100, 80);
        probe = new TProbe(form);
        probe->SetParent(form);
        form->Show();
    }
    // A new snapshot is taken on each call, so every check reads the form as painted after the
    // Invalidate just before it.
    TColor At(int x, int y) { return form_testing::TakeSnapshot(form).At(x, y); }
};

TEST_F(CustomControlTest, AControlThatAnswersEraseKeepsItsLastPicture) {
    EXPECT_EQ(At(40, 30), clRed);
    // Erasing (the default): a partial paint leaves the background colour around it.
    probe->fullPaint = false;
    probe->colour = clLime;
    probe->Invalidate();
    EXPECT_EQ(At(12, 12), clLime);
    EXPECT_EQ(At(40, 30), clWhite);
    // Answering WM_ERASEBKGND: the rest of the last picture stays.
    probe->fullPaint = true;
    probe->colour = clBlue;
    probe->Invalidate();
    EXPECT_EQ(At(40, 30), clBlue);
    // The last full paint was blue, so with erasing answered the yellow corner sits on blue rather
    // than white.
    probe->keepBackground = true;
    probe->fullPaint = false;
    probe->colour = clYellow;
    probe->Invalidate();
    EXPECT_EQ(At(12, 12), clYellow);
    EXPECT_EQ(At(40, 30), clBlue);
    // The form's background is outside the control.
    EXPECT_EQ(At(80, 70), ColorToRGB(clBtnFace));
}

TEST_F(CustomControlTest, EnterAndLeaveReachTheMessageMap) {
    int baseEnters = 0;
    probe->OnMouseEnter = [&baseEnters](TObject*) { ++baseEnters; };
    // The two moves inside the probe give one "enter" between them; the move back onto the form
    // gives the "leave".
    form_testing::MouseMove(form, Point(80, 70));
    form_testing::MouseMove(probe, Point(5, 5));
    form_testing::MouseMove(probe, Point(6, 6));
    form_testing::MouseMove(form, Point(90, 70));
    EXPECT_EQ(probe->log, (std::vector<std::string>{"enter", "leave"}));
    EXPECT_EQ(baseEnters, 1); // the base handling fires the event
    // keepBackground is false here, so the 1 for WM_ERASEBKGND comes from the base class's own
    // handling.
    EXPECT_EQ(probe->Perform(CM_MOUSEENTER, 0, 0), 0);
    EXPECT_EQ(probe->Perform(WM_ERASEBKGND, 0, 0), 1);
}

TEST_F(CustomControlTest, MouseEventsComeInTheClassLibrarysOrder) {
    form_testing::DoubleClick(probe);
    // "enter" comes first because the double click brings the pointer onto the probe. The second
    // press carries ssDouble and follows DblClick.
    EXPECT_EQ(probe->log,
              (std::vector<std::string>{"enter", "Down", "Click", "Up", "DblClick", "Down double", "Up"}));
    probe->log.clear();
    // Released outside: no click. The right button never clicks.
    form_testing::MouseDown(probe, mbLeft, Point(5, 5));
    form_testing::MouseUp(probe, mbLeft, Point(60, 50));
    form_testing::Click(probe, Point(5, 5), mbRight);
    for (const std::string& entry : probe->log)
        EXPECT_NE(entry, "Click");
    // The right-button press still reaches MouseDown, so its absence from the clicks is not for
    // lack of a press.
    EXPECT_NE(std::find(probe->log.begin(), probe->log.end(), "Down right"), probe->log.end());
}

TEST_F(CustomControlTest, AControlDeletedByItsOwnHandlerLeavesTheFormWorking) {
    auto* victim = new TPanel(form);
    victim->SetBounds(60, 10, 30, 30);
    victim->SetParent(form);
    // The panel deletes itself inside its own MouseDown. The release is sent through the form at
    // the same point, so the form must cope with the target being gone; afterwards only the probe
    // is left among its controls.
    victim->OnMouseDown = [victim](TObject*, TMouseButton, TShiftState, int, int) { delete victim; };
    // Through the form: the victim is gone by the time the button comes up.
    form_testing::MouseDown(form, mbLeft, Point(75, 25));
    form_testing::MouseUp(form, mbLeft, Point(75, 25));
    form_testing::ProcessEvents();
    EXPECT_EQ(form->ControlCount(), 1);
    form_testing::Click(probe);
    EXPECT_NE(std::find(probe->log.begin(), probe->log.end(), "Click"), probe->log.end());
}

TEST_F(CustomControlTest, PanelFrameMovesItsClientArea) {
    auto* panel = new TPanel(form);
    panel->SetBounds(50, 0, 50, 50);
    panel->SetParent(form);
    auto* inner = new TPanel(form);
    inner->SetBounds(0, 0, 10, 10);
    inner->SetParent(panel);
    int seenX = -1, seenY = -1;
    panel->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int x, int y) {
        seenX = x;
        seenY = y;
    };
    // bsSingle takes 2 pixels from each side: 50 - 4 = 46. The client origin is then at form
    // client x 50 + 2 = 52, the inner panel is placed from that origin, and the click at (20, 30)
    // arrives in client coordinates.
    panel->SetBorderStyle(bsSingle);
    EXPECT_EQ(panel->ClientRect(), Rect(0, 0, 46, 46));
    EXPECT_EQ(inner->ClientToScreen(Point(0, 0)).X - panel->ClientToScreen(Point(0, 0)).X, 0);
    EXPECT_EQ(panel->ClientToScreen(Point(0, 0)).X, form->ClientOrigin().X + 52);
    form_testing::Click(panel, Point(20, 30));
    EXPECT_EQ(seenX, 20);
    EXPECT_EQ(seenY, 30);
}

TEST_F(CustomControlTest, LabelAutoSizeKeepsTheEdgeItsAlignmentNames) {
    const struct {
        TAlignment alignment;
        bool keepsLeft;
        bool keepsRight;
    } cases[] = {{taLeftJustify, true, false}, {taRightJustify, false, true}, {taCenter, false, false}};
    for (const auto& c : cases) {
        auto* label = new TLabel(form);
        label->SetParent(form);
        label->SetAlignment(c.alignment);
        label->SetBounds(100, 0, 200, 13);
        label->SetCaption("short");
        const int width = label->Width();
        EXPECT_LT(width, 200);
        EXPECT_GT(width, 10);
        if (c.keepsLeft) {
            EXPECT_EQ(label->Left(), 100);
        } else if (c.keepsRight) {
            EXPECT_EQ(label->Left() + width, 300);
        } else {
            EXPECT_EQ(label->Left(), 100 + (200 - width) / 2);
        }
        label->SetCaption("a much longer caption than before");
        EXPECT_GT(label->Width(), width);
        // An empty caption must not collapse the label to a height of zero.
        label->SetCaption("");
        EXPECT_GT(label->Height(), 0); // an empty label keeps the height of a line
    }
}

TEST_F(CustomControlTest, BitButtonKindsSetCaptionResultAndRole) {
    const struct {
        TBitBtnKind kind;
        const char* caption;
        int result;
        bool isDefault;
        bool isCancel;
    } cases[] = {
        {bkOK, "OK", mrOk, true, false},           {bkCancel, "Cancel", mrCancel, false, true},
        {bkYes, "&Yes", mrYes, true, false},       {bkNo, "&No", mrNo, false, true},
        {bkAbort, "Abort", mrAbort, false, false},
    };
    // SetKind alone sets caption, modal result, Default and Cancel together, on buttons that have
    // no parent.
    for (const auto& c : cases) {
        auto* button = new TBitBtn(form);
        button->SetKind(c.kind);
        EXPECT_EQ(button->Caption(), c.caption);
        EXPECT_EQ(button->ModalResult(), c.result);
        EXPECT_EQ(button->Default(), c.isDefault);
        EXPECT_EQ(button->Cancel(), c.isCancel);
    }
    auto* close = new TBitBtn(form);
    close->SetParent(form);
    // Clicking a bkClose button hides the form it sits on.
    close->SetKind(bkClose);
    close->Click();
    EXPECT_FALSE(form->Visible());
    TBitmap glyph(32, 16);
    close->SetGlyph(&glyph);
    // Two glyphs in a 32-pixel bitmap leave Glyph() holding the whole 32-pixel-wide bitmap.
    close->SetNumGlyphs(2);
    EXPECT_EQ(close->Glyph()->Width(), 32);
}

TEST_F(CustomControlTest, KeysReachTheFocusedControlUnlessSwallowed) {
    auto* edit = new TEdit(form);
    edit->SetParent(form);
    edit->SetBounds(0, 50, 80, 20);
    std::vector<WORD> downs, ups;
    edit->OnKeyDown = [&downs](TObject*, WORD& key, TShiftState shift) {
        downs.push_back(key);
        // Zeroing the key in OnKeyDown swallows Ctrl+Delete, so the text stays "abc". OnKeyUp
        // still sees VK_DELETE both times. The plain Delete at SelStart 0 then removes the "a".
        if (key == VK_DELETE && shift.Contains(ssCtrl)) key = 0;
    };
    edit->OnKeyUp = [&ups](TObject*, WORD& key, TShiftState) { ups.push_back(key); };
    edit->SetText("abc");
    edit->SetFocus();
    edit->SetSelStart(0);
    form_testing::PressKey(edit, VK_DELETE, TShiftState(ssCtrl));
    EXPECT_EQ(edit->Text(), "abc");
    form_testing::PressKey(edit, VK_DELETE);
    EXPECT_EQ(edit->Text(), "bc");
    EXPECT_EQ(downs, (std::vector<WORD>{VK_DELETE, VK_DELETE}));
    EXPECT_EQ(ups, (std::vector<WORD>{VK_DELETE, VK_DELETE}));
    // The backspace character comes with the key, but with the caret at 0 there is nothing before
    // it to delete.
    form_testing::PressKey(edit, VK_BACK, TShiftState(), "\b");
    EXPECT_EQ(edit->Text(), "bc"); // the cursor is at the start: nothing to delete
}

} // namespace
