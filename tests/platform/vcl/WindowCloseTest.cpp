// The window manager's close (its close button, Alt+F4) sent to forms as the window system sends it: a
// secondary form takes the way out its definition names, a message box the answer of Esc, the main form
// closes, and behind a modal window it ends the application as the end of the session does.
#include "tests/platform/vcl/VclTestSupport.h"
#include "tests/support/PumpUntil.h"

namespace {

using namespace vcl_test;

// A form whose definition may name a way out for the close.
class TDoorForm : public TForm {
public:
    TDoorForm(TComponent* owner, const std::string& file) : TForm(owner) {
        LoadDefinitionFile(file, Bindings());
    }
    TButton* BtnCancel = nullptr;
    std::vector<TObject*> cancels;
    int closes = 0;
    void BtnCancelClick(TObject* sender) { cancels.push_back(sender); }
    void FormClose(TObject*, TCloseAction&) { ++closes; }
    static const TFormBindings& Bindings() {
        static const TFormBindings b = TFormBindings()
                                           .AddField("BtnCancel", &TDoorForm::BtnCancel)
                                           .AddMethod("BtnCancelClick", &TDoorForm::BtnCancelClick)
                                           .AddMethod("FormClose", &TDoorForm::FormClose);
        return b;
    }
};

class WindowCloseTest : public VclTest {
protected:
    TDoorForm* MakeDoor(const std::string& formLines) {
        const std::string file = dir_.File("door" + std::to_string(++made_) + ".dfm");
        testing_support::WriteFileBytes(file, "object DoorForm" + std::to_string(made_) + ": TDoorForm\n" +
                                                  formLines +
                                                  "  OnClose = FormClose\n"
                                                  "  object BtnCancel: TButton\n"
                                                  "    Caption = 'CANCEL'\n"
                                                  "    OnClick = BtnCancelClick\n"
                                                  "  end\n"
                                                  "end\n");
        return new TDoorForm(Application, file);
    }
    testing_support::TempDir dir_;
    int made_ = 0;
};

TEST_F(WindowCloseTest, ASecondaryFormTakesItsDeclaredWayOutOnlyWhenItTakesInput) {
    TForm* main = nullptr;
    Application->CreateForm(main);
    main->Show();
    // The window as the close request finds it: shown, shown disabled, or hidden before the request came.
    enum class TState { Shown, Disabled, Hidden };
    const struct {
        const char* name;
        const char* formLines;
        TState state;
        // By hand: the way out ran; the form was closed.
        bool wayOut;
        bool closed;
    } cases[] = {
        {"way out declared", "  BorderIcons = []\n  OnCloseRequest = BtnCancelClick\n", TState::Shown, true,
         false},
        {"way out declared, form disabled", "  OnCloseRequest = BtnCancelClick\n", TState::Disabled, false,
         false},
        {"way out declared, form hidden", "  OnCloseRequest = BtnCancelClick\n", TState::Hidden, false,
         false},
        {"no way out, no system menu", "  BorderIcons = []\n", TState::Shown, false, false},
        {"no way out, system menu", "  BorderIcons = [biSystemMenu]\n", TState::Shown, false, true},
        {"no way out, system menu, form disabled", "  BorderIcons = [biSystemMenu]\n", TState::Disabled,
         false, false},
        {"no way out, system menu, form hidden", "  BorderIcons = [biSystemMenu]\n", TState::Hidden, false,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TDoorForm* door = MakeDoor(c.formLines);
        door->Show();
        door->SetEnabled(c.state != TState::Disabled);
        if (c.state == TState::Hidden) door->Hide();
        form_testing::RequestWindowClose(door);
        form_testing::ProcessEvents();
        EXPECT_EQ(door->cancels, c.wayOut ? std::vector<TObject*>{door} : std::vector<TObject*>{});
        EXPECT_EQ(door->closes, c.closed ? 1 : 0);
        EXPECT_EQ(door->Visible(), c.state != TState::Hidden && !c.closed);
    }
    EXPECT_FALSE(Application->Terminated());
}

TEST_F(WindowCloseTest, AFormBehindAModalWindowIgnoresTheClose) {
    TForm* main = nullptr;
    Application->CreateForm(main);
    main->Show();
    TDoorForm* door = MakeDoor("  OnCloseRequest = BtnCancelClick\n");
    door->Show();
    auto* modal = new TForm(Application);
    form_testing::RunLater([&] {
        form_testing::RequestWindowClose(door);
        modal->SetModalResult(mrOk);
    });
    EXPECT_EQ(modal->ShowModal(), mrOk);
    EXPECT_TRUE(door->cancels.empty());
    EXPECT_TRUE(door->Visible());
    // Once the modal window is gone, the close takes the way out.
    form_testing::RequestWindowClose(door);
    EXPECT_EQ(door->cancels.size(), 1u);
}

TEST_F(WindowCloseTest, AMessageBoxClosedGivesTheAnswerOfEscape) {
    const struct {
        TMsgDlgButtons buttons;
        TModalResult answer; // by hand
    } cases[] = {
        {TMsgDlgButtons{mbOK}, mrOk},
        {TMsgDlgButtons{mbOK, mbCancel}, mrCancel},
        {TMsgDlgButtons{mbYes, mbNo}, mrNo},
        {mbYesNoCancel, mrCancel},
    };
    for (const auto& c : cases) {
        std::unique_ptr<TForm> box(CreateMessageDialog("Text", mtCustom, c.buttons));
        box->Show();
        form_testing::RequestWindowClose(box.get());
        EXPECT_EQ(box->ModalResult(), c.answer) << c.answer;
    }
}

TEST_F(WindowCloseTest, TheMainFormClosesAndWhileItTakesNoInputTheCloseEndsTheApplication) {
    enum class Blocked { No, Disabled, ModalWindow };
    for (const Blocked blocked : {Blocked::No, Blocked::Disabled, Blocked::ModalWindow}) {
        SCOPED_TRACE(static_cast<int>(blocked));
        TDoorForm* main = MakeDoor("  BorderIcons = []\n");
        Application->FormCreated(main);
        main->Show();
        main->SetEnabled(blocked != Blocked::Disabled);
        const auto closeAndWait = [main] {
            form_testing::RequestWindowClose(main);
            return form_testing::WaitUntil([] { return Application->Terminated(); },
                                           testing_support::kEventLimitMs);
        };
        if (blocked == Blocked::ModalWindow) {
            auto* modal = new TForm(Application);
            form_testing::RunLater([&] {
                // Answered only when the close left the application running.
                if (!closeAndWait()) modal->SetModalResult(mrOk);
            });
            EXPECT_EQ(modal->ShowModal(), mrCancel);
        }
        EXPECT_TRUE(blocked == Blocked::ModalWindow ? Application->Terminated() : closeAndWait());
        // The main form's own close (OnClose) runs only where it could be reached.
        EXPECT_EQ(main->closes, blocked == Blocked::No ? 1 : 0);
        form_testing::ResetApplication();
    }
}

} // namespace
