// The file and folder choosers as a user meets them: a real X server, no test hook, keys typed through
// the server. Each chooser is first placed the way the program's windows place theirs (SetWindowPos
// HWND_TOPMOST on the foreground window); then it must stay up until it is answered, and afterwards a
// click on another window must reach that window.
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/FormTesting.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/WinUser.h"
#include "tests/platform/vcl/HandOnDisplay.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

namespace {

using namespace testing_support;
using hand_on_display::Desktop;

class ChooserOnDisplay : public hand_on_display::HandTest {
protected:
    void SetUp() override {
        HandTest::SetUp();
        if (IsSkipped()) return;
        form_ = NewForm(Rect(600, 500, 800, 600));
        other_ = new TButton(form_);
        other_->SetParent(form_);
        other_->SetBounds(20, 20, 120, 30);
        other_->OnClick = [this](TObject*) { ++clicks_; };
        ShowForm(form_);
    }

    // Runs `execute` (which opens one chooser); once the chooser has the keyboard it is placed, checked
    // still up once the manager has placed it, and answered by `answer`. Returns what `execute` returned.
    bool Drive(const std::function<bool()>& execute, const std::function<void(HWND)>& answer) {
        form_testing::RunLater([&] {
            HWND dialog = nullptr;
            unsigned long window = 0;
            const unsigned long mine = Desktop()->Find(form_->Caption());
            if (!PumpUntil(
                    [&] {
                        dialog = GetForegroundWindow();
                        window = Desktop()->Active();
                        return dialog != nullptr && dialog != form_->Handle() && IsWindowVisible(dialog) &&
                               window != 0 && window != mine;
                    },
                    "a chooser with the keyboard"))
                return;
            SetWindowPos(dialog, HWND_TOPMOST, 100, 80, 0, 0, SWP_NOSIZE);
            EXPECT_TRUE(PumpUntil([&] { return Desktop()->PlacedAt(window, 100, 80); }, "the chooser placed"))
                << Desktop()->Frame(window);
            stillUp_ =
                GetForegroundWindow() == dialog && IsWindowVisible(dialog) && Desktop()->Active() == window;
            answer(dialog);
        });
        return execute();
    }

    // A click on the other window after the chooser closed.
    bool OtherWindowTakesAClick() {
        const int before = clicks_;
        ClickAt(other_, 60, 15);
        return clicks_ > before;
    }

    TForm* form_ = nullptr;
    TButton* other_ = nullptr;
    int clicks_ = 0;
    bool stillUp_ = false;
};

TEST_F(ChooserOnDisplay, StaysUpUntilAnsweredAndGivesTheOtherWindowsBack) {
    TempDir dir;
    WriteFileBytes(dir.File("clip.bin"), "x");
    std::filesystem::create_directory(dir.Path() / "saved");
    const auto type = [](const std::string& text) {
        return [text](HWND) {
            Xdotool({"type", "--delay", "10", text});
            Xdotool({"key", "Return"});
        };
    };
    const auto key = [](const std::string& name) { return [name](HWND) { Xdotool({"key", name}); }; };
    const auto closeMessage = [](HWND dialog) { PostMessage(dialog, WM_CLOSE, 0, 0); };

    std::string chosen;
    const auto open = [&] {
        TOpenDialog d(nullptr);
        d.SetInitialDir(dir.Path().string());
        const bool ok = d.Execute();
        chosen = d.FileName();
        return ok;
    };
    const auto save = [&] {
        TSaveDialog d(nullptr);
        d.SetInitialDir(dir.Path().string());
        d.SetFilter("Text files (*.txt)|*.txt");
        d.SetDefaultExt("txt");
        const bool ok = d.Execute();
        chosen = d.FileName();
        return ok;
    };
    const auto folder = [&] {
        chosen = dir.Path().string();
        return SelectDirectory("Select a folder", "", chosen);
    };
    const struct {
        const char* name;
        std::function<bool()> execute;
        std::function<void(HWND)> answer;
        bool accepted;
        std::string result;
    } roads[] = {
        {"open, a typed name", open, type(dir.File("clip.bin")), true, dir.File("clip.bin")},
        {"open, Escape", open, key("Escape"), false, ""},
        {"open, WM_CLOSE", open, closeMessage, false, ""},
        {"save, the default extension", save, type("log"), true, dir.File("log.txt")},
        {"save, Escape", save, key("Escape"), false, ""},
        {"folder, a typed path", folder, type(dir.File("saved")), true, dir.File("saved")},
        {"folder, Escape", folder, key("Escape"), false, dir.Path().string()},
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.name);
        stillUp_ = false;
        chosen.clear();
        EXPECT_EQ(Drive(road.execute, road.answer), road.accepted);
        EXPECT_TRUE(stillUp_) << "the chooser went away before it was answered";
        EXPECT_EQ(chosen, road.result);
        EXPECT_TRUE(OtherWindowTakesAClick());
    }
}

} // namespace
