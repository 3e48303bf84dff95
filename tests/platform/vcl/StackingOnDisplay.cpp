// The program's windows on a desktop with a real window manager (openbox) beside another program's
// window: a dialog made topmost, whichever way, stays over the program's main window and goes under the
// other program once that one is active; a window the program shows later is over those it showed
// before, a message box over a browser window too.
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/FormTesting.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/WebBrowser.h"
#include "platform/vcl/WinUser.h"
#include "tests/platform/vcl/HandOnDisplay.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using hand_on_display::Desktop;
using testing_support::PumpUntil;

class StackingOnDisplay : public hand_on_display::HandTest {
protected:
    static TForm* MakeForm(const std::string& title, TFormBorderStyle border, TRect at) {
        auto* form = new TForm(Application);
        form->SetBorderStyle(border);
        form->SetCaption(title);
        form->SetBounds(at.Left, at.Top, at.Width(), at.Height());
        return form;
    }
    // The application's main form, borderless as the program's, shown.
    static TForm* ShowMainForm() {
        TForm* main = nullptr;
        Application->CreateForm(main);
        main->SetBorderStyle(bsNone);
        main->SetCaption("harbek main");
        main->SetBounds(100, 100, 500, 400);
        main->Show();
        return main;
    }
    // The managed window of that title, once the manager has it.
    static unsigned long Managed(const std::string& title) {
        unsigned long window = 0;
        EXPECT_TRUE(
            PumpUntil([&] { return (window = Desktop()->Find(title)) != 0; }, "the manager has " + title));
        return window;
    }

    // The windows from bottom to top, as the manager stacks them, once they are in this order.
    static ::testing::AssertionResult StackedInOrder(const std::vector<unsigned long>& bottomFirst) {
        std::vector<unsigned long> seen;
        const auto inOrder = [&] {
            seen = Desktop()->Stacking();
            std::size_t at = 0;
            for (unsigned long w : seen)
                if (at < bottomFirst.size() && w == bottomFirst[at]) ++at;
            return at == bottomFirst.size();
        };
        if (PumpUntil(inOrder, "the stacking")) return ::testing::AssertionSuccess();
        auto failure = ::testing::AssertionFailure() << "stacking, bottom first:";
        for (unsigned long w : seen)
            failure << " " << w;
        return failure;
    }
    static bool Above(unsigned long window) {
        const std::vector<std::string> states = Desktop()->States(window);
        return std::find(states.begin(), states.end(), "_NET_WM_STATE_ABOVE") != states.end();
    }
};

TEST_F(StackingOnDisplay, ATopmostDialogIsOverItsMainWindowAndUnderAnotherActiveProgram) {
    TForm* main = ShowMainForm();
    // The ways a dialog is made topmost: on its showing (as dialogs place themselves), by its style,
    // and moved there afterwards.
    TForm* placed = MakeForm("placed dialog", bsDialog, Rect(150, 150, 350, 300));
    placed->OnShow = [placed](TObject*) { placed->SetTopmost(true); };
    TForm* styled = MakeForm("styled dialog", bsSingle, Rect(200, 200, 400, 350));
    styled->SetFormStyle(fsStayOnTop);
    TForm* moved = MakeForm("moved dialog", bsDialog, Rect(250, 250, 450, 400));
    for (TForm* dialog : {placed, styled, moved})
        dialog->Show();
    ASSERT_TRUE(SetWindowPos(moved->Handle(), HWND_TOPMOST, 260, 260, 0, 0, SWP_NOSIZE));

    const unsigned long mainWindow = Managed("harbek main");
    std::vector<unsigned long> dialogs;
    for (const char* title : {"placed dialog", "styled dialog", "moved dialog"})
        dialogs.push_back(Managed(title));
    ASSERT_NE(mainWindow, 0u);
    for (unsigned long d : dialogs) {
        ASSERT_NE(d, 0u);
        EXPECT_FALSE(Above(d)) << d;
        EXPECT_EQ(Desktop()->TransientFor(d), mainWindow) << d;
        EXPECT_TRUE(StackedInOrder({mainWindow, d}));
    }

    // The manager has handled the program's requests once it has put the dialog moved last where it was
    // moved: the test's own requests come after them.
    const TPoint origin = moved->ClientOrigin();
    ASSERT_TRUE(PumpUntil(
        [&] {
            const testing_support::XRect r = Desktop()->Client(dialogs.back());
            return r.x == origin.X && r.y == origin.Y;
        },
        "the moved dialog placed"));
    // Each painted: the program has handled its showing, and its own request to bring it to the front has
    // reached the manager.
    ASSERT_TRUE(PumpUntil(
        [&] {
            return std::ranges::all_of(std::vector<TForm*>{main, placed, styled, moved},
                                       [](TForm* f) { return form_testing::PaintEvents(f) > 0; });
        },
        "the windows painted"));
    const unsigned long other = Desktop()->MakeWindow("another program", {300, 200, 300, 200});
    ASSERT_NE(Managed("another program"), 0u);
    Desktop()->Activate(other);
    for (unsigned long d : dialogs)
        EXPECT_TRUE(StackedInOrder({mainWindow, d, other}));

    // Back to the program: its dialogs come along over its main window.
    Desktop()->Activate(mainWindow);
    for (unsigned long d : dialogs)
        EXPECT_TRUE(StackedInOrder({other, mainWindow, d}));

    // A chooser of the toolkit, moved over the program as the client's dialog timer does.
    TOpenDialog chooser(nullptr);
    chooser.SetTitle("chooser");
    bool checked = false;
    form_testing::RunLater([&] {
        HWND shown = nullptr;
        EXPECT_TRUE(
            PumpUntil([&] { return (shown = GetForegroundWindow()) != nullptr && shown != main->Handle(); },
                      "the chooser in front"));
        EXPECT_TRUE(SetWindowPos(shown, HWND_TOPMOST, 120, 120, 0, 0, SWP_NOSIZE));
        const unsigned long window = Managed("chooser");
        EXPECT_FALSE(Above(window));
        EXPECT_EQ(Desktop()->TransientFor(window), mainWindow);
        EXPECT_TRUE(PumpUntil([&] { return Desktop()->PlacedAt(window, 120, 120); }, "the chooser placed"));
        // The pointer over the chooser, seen by the program: it has handled the chooser's showing before,
        // and its own request to bring the chooser to the front has reached the manager.
        const testing_support::XRect inside = Desktop()->Client(window);
        MoveToScreen(Point(inside.x + 10, inside.y + 10));
        Desktop()->Activate(other);
        EXPECT_TRUE(StackedInOrder({mainWindow, window, other}));
        checked = true;
        PostMessage(shown, WM_CLOSE, 0, 0);
    });
    EXPECT_FALSE(chooser.Execute());
    EXPECT_TRUE(checked);
}

TEST_F(StackingOnDisplay, AWindowShownLaterIsOverTheOnesBeforeAMessageBoxOverABrowserWindowToo) {
    testing_support::TempDir dir;
    testing_support::WriteFileBytes(dir.File("page.html"), "<html><body>a page</body></html>");
    ShowMainForm();
    // As the map window: topmost when shown, a browser inside that starts its engine once shown.
    TForm* map = MakeForm("map", bsSingle, Rect(200, 150, 536, 465));
    map->OnShow = [map](TObject*) { map->SetTopmost(true); };
    auto* browser = new TCppWebBrowser(map);
    browser->SetParent(map);
    browser->SetBounds(0, 0, 300, 250);
    bool loaded = false;
    browser->OnDocumentComplete = [&loaded](TObject*, const std::string&) { loaded = true; };
    browser->Navigate(dir.File("page.html"));
    map->Show();
    ASSERT_TRUE(PumpUntil([&] { return loaded; }, "the page loaded", std::chrono::seconds(60)));

    const unsigned long mainWindow = Managed("harbek main");
    const unsigned long mapWindow = Managed("map");
    ASSERT_NE(mapWindow, 0u);
    EXPECT_FALSE(Above(mapWindow));
    EXPECT_EQ(Desktop()->TransientFor(mapWindow), mainWindow);

    bool checked = false;
    form_testing::RunLater([&] {
        const unsigned long box = Managed("map box");
        EXPECT_NE(box, 0u);
        EXPECT_TRUE(StackedInOrder({mainWindow, mapWindow, box}));
        checked = true;
        for (int i = 0; i < Screen->FormCount(); ++i)
            if (auto* shown = dynamic_cast<TMessageForm*>(Screen->Forms(i))) shown->SetModalResult(mrOk);
    });
    EXPECT_EQ(Application->MessageBox("The page could not be loaded.", "map box", MB_OK), IDOK);
    EXPECT_TRUE(checked);
}

} // namespace
