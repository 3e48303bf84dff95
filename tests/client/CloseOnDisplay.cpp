// The window manager itself closes the program's windows: a real X server of the test's own (Xvfb) with
// openbox managing it, xdotool as the hand and the keyboard, wmctrl asking the manager to close a window.
// A dialog closed with Alt+F4 gives the main window back, which then takes a click; a message box
// closed so gives the answer of Esc; the main window closed behind a dialog ends the program.
#include "tests/client/ClientWindowsSupport.h"
#include "tests/support/Display.h"
#include "tests/support/PumpUntil.h"

#include "controls/BmButton.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace client_tests {
namespace {

using testing_support::PumpUntil;
using testing_support::RunProgram;

// The program's one server and its manager, up until the program ends; why they are not, or nullptr.
const std::string* StartDesktop() {
    static testing_support::XvfbServer server;
    static testing_support::OpenboxManager manager;
    static std::string why;
    static const bool up = [] {
        for (const char* tool : {"xdotool", "wmctrl"})
            if (!testing_support::HaveProgram(tool)) {
                why = std::string(tool) + " is not installed (make deps installs it)";
                return false;
            }
        if (!server.Start(1920, 1080, why) || !manager.Start(server.Display(), why)) return false;
        setenv("DISPLAY", server.Display().c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        return true;
    }();
    return up ? nullptr : &why;
}

// What a tool prints, without its last line end; empty when it fails.
std::string Output(const std::vector<std::string>& argv) {
    std::string out;
    if (RunProgram(argv, {}, &out) != 0) return {};
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
        out.pop_back();
    return out;
}

std::string ActiveWindowName() {
    return Output({"xdotool", "getactivewindow", "getwindowname"});
}

class CloseOnDisplay : public ClientWindows {
public:
    static void SetUpTestSuite() { skip_ = StartDesktop(); }

protected:
    void SetUp() override {
        if (skip_) GTEST_SKIP() << *skip_;
        ClientWindows::SetUp();
        CreateClientWindows();
        StartMain();
        // The manager has mapped the main window and given it the focus, and the program has handled its
        // showing: its own request to bring the window to the front, sent then, cannot take the focus
        // from a dialog later.
        ASSERT_TRUE(Focused(FrmMain->Caption()));
        ASSERT_TRUE(PumpUntil([] { return form_testing::PaintEventsWithin(FrmMain) > 0; },
                              "the main window painted"));
        mainWindow_ = Output({"xdotool", "getactivewindow"});
    }

    // Waits, pumping, until the manager has given the focus to the window of that title.
    static ::testing::AssertionResult Focused(const std::string& title) {
        return PumpUntil([&] { return ActiveWindowName() == title; }, "the focus on " + title);
    }

    // The hand on a button of the main window: pointer to its middle, press, the button down, release.
    void ClickOnMain(Bmbutton::TBmButton* button) {
        const TPoint at = button->ClientToScreen(Point(button->Width() / 2, button->Height() / 2));
        const TPoint origin = FrmMain->ClientOrigin();
        ASSERT_EQ(
            RunProgram({"xdotool", "mousemove", "--window", mainWindow_, std::to_string(at.X - origin.X),
                        std::to_string(at.Y - origin.Y), "mousedown", "1"}),
            0);
        const ::testing::AssertionResult pressed =
            PumpUntil([button] { return button->Pressed(); }, "the press");
        // Let go whatever came of the press, so no button stays down for the next test.
        ASSERT_EQ(RunProgram({"xdotool", "mouseup", "1"}), 0);
        ASSERT_TRUE(pressed);
        // Its click is done once the button is up again.
        ASSERT_TRUE(PumpUntil([button] { return !button->Pressed(); }, "the release"));
    }

    static void AltF4() { ASSERT_EQ(RunProgram({"xdotool", "key", "alt+F4"}), 0); }

    std::string mainWindow_;
    static inline const std::string* skip_ = nullptr;
};

TEST_F(CloseOnDisplay, ADialogClosedByTheManagerGivesTheMainWindowBackForTheNextClick) {
    ASSERT_NO_FATAL_FAILURE(ClickOnMain(FrmMain->BtnConnect));
    ASSERT_TRUE(FrmLog->Visible());
    ASSERT_FALSE(FrmMain->Enabled());
    ASSERT_TRUE(Focused(FrmLog->Caption()));
    AltF4();
    EXPECT_TRUE(PumpUntil([] { return !FrmLog->Visible() && FrmMain->Enabled(); }, "the dialog closed"));
    // The main window takes the next click: CONNECT opens the dialog again.
    ASSERT_TRUE(Focused(FrmMain->Caption()));
    ASSERT_NO_FATAL_FAILURE(ClickOnMain(FrmMain->BtnConnect));
    EXPECT_TRUE(FrmLog->Visible());
    EXPECT_FALSE(FrmMain->Enabled());
}

TEST_F(CloseOnDisplay, AMessageBoxClosedByTheManagerGivesTheAnswerOfEscape) {
    const struct {
        int type; // the program's box types: 0 OK, 1 OK and Cancel, 4 Yes and No
        int answer;
    } cases[] = {{0, mrOk}, {1, mrCancel}, {4, mrNo}};
    for (const auto& c : cases) {
        const std::string caption = "Box " + std::to_string(c.type);
        bool closed = false;
        form_testing::RunLater([&] {
            // Inside the box's own loop.
            TMessageForm* box = nullptr;
            for (int i = 0; i < Screen->FormCount(); ++i)
                if (auto* b = dynamic_cast<TMessageForm*>(Screen->Forms(i)); b && b->Caption() == caption)
                    box = b;
            if (box == nullptr || !Focused(caption)) return;
            AltF4();
            closed =
                static_cast<bool>(PumpUntil([box] { return box->ModalResult() != mrNone; }, "the answer"));
            // A box the close left up is ended by the test, with no answer of its own.
            if (!closed) box->SetModalResult(mrIgnore);
        });
        EXPECT_EQ(FrmMain->ShowMessageBox("Text", caption, c.type), c.answer) << caption;
        EXPECT_TRUE(closed) << caption;
    }
}

TEST_F(CloseOnDisplay, TheMainWindowClosedByTheManagerBehindADialogEndsTheProgram) {
    ASSERT_NO_FATAL_FAILURE(ClickOnMain(FrmMain->BtnConnect));
    ASSERT_TRUE(FrmLog->Visible());
    ASSERT_FALSE(FrmMain->Enabled());
    // The manager's close of a window (_NET_CLOSE_WINDOW), as its task bar or window list asks it.
    ASSERT_EQ(RunProgram({"wmctrl", "-i", "-c", mainWindow_}), 0);
    EXPECT_TRUE(PumpUntil([] { return Application->Terminated(); }, "the program's end"));
    EXPECT_TRUE(FrmMain->ProgramEnd() == TFrmMain::TProgramEnd::Closing);
}

} // namespace
} // namespace client_tests
