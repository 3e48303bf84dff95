// The LOG panel and the PLAY LIST beside the main window in its first (722 px) and connected NTSC
// (628 px) layouts on screens of several sizes: beside the window where there is room; else clear of
// the screens' texts, over the least of the screens, then of the controls.
#include "tests/setup/PagesRig.h"

#include "playback/FileList.h"
#include "setup/Syslog.h"

#include "formats/SetupIni.h"

#include <optional>
#include <set>

namespace setup_test {
namespace {

// A control of the main window, on the screen.
TRect OnScreen(const TControl* c) {
    const TRect r = c->BoundsRect();
    return Rect(FrmMain->Left() + r.Left, FrmMain->Top() + r.Top, FrmMain->Left() + r.Right,
                FrmMain->Top() + r.Bottom);
}

// The main window's controls as its rectangles on the screen: every control shown but the screens and
// the pictures behind other controls (the two backgrounds, the tabs' and the volume's frames).
std::vector<std::pair<std::string, TRect>> ShownControls() {
    static const std::set<std::string> behind{"PanelScreen", "ImgFrame1", "ImgFrame2", "ImgFrame3",
                                              "ImgFrame5"};
    std::vector<std::pair<std::string, TRect>> out;
    for (int i = 0; i < FrmMain->ControlCount(); ++i) {
        TControl* c = FrmMain->Controls(i);
        if (!c->Visible() || behind.count(c->Name()) != 0) continue;
        out.emplace_back(c->Name(), OnScreen(c));
    }
    return out;
}

// The overlay texts stand in the left 208 px of every shown screen.
std::vector<TRect> ScreenTexts() {
    const TRect screens = OnScreen(FrmMain->PanelScreen);
    std::vector<TRect> out;
    for (const TPanel* panel : {FrmMain->Panel1, FrmMain->Panel2, FrmMain->Panel3, FrmMain->Panel4}) {
        const TRect r = panel->BoundsRect();
        if (panel->Visible())
            out.push_back(Rect(screens.Left + r.Left, screens.Top + r.Top, screens.Left + r.Left + 208,
                               screens.Top + r.Bottom));
    }
    return out;
}

bool Meet(const TRect& a, const TRect& b) {
    return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

class LogPanel : public PagesRig {
protected:
    void SetUp() override {
        PagesRig::SetUp();
        Application->CreateForm(frmFileList);
    }
    // As a local playback of a folder shows it.
    static void ShowPlayList() {
        FrmMain->FileListShown = 1;
        frmFileList->Show();
    }
};

TEST_F(LogPanel, LeavesTheScreensFreeAndTheirTextsAboveAll) {
    // Screens with a 40 px task bar below; the window (912 wide) where the desktop centred it. With room
    // beside it the panel (280 x 599) meets neither screens nor controls. Without, it goes to the work
    // area's right edge, over the window's right column only, and as low as it can: there it clips the
    // ends of ABOUT and MAP alone (and of UPGRADE and POWER on 1280). On 1024 nothing but the screens'
    // right 25 px can be given up, and as little of their height as the work area allows. The play list
    // (178 x 599) goes left of the window first, its top the window's; on 1024 right of the screens,
    // as low as it can, where it clips the fewest controls.
    const struct {
        int screenWidth, screenHeight, mainLeft, mainTop, standard;
        TPoint at;
        bool clear;
        bool playList = false;
    } cases[] = {
        {1920, 1080, 504, 179, kVideoStandardPal, {1416, 207}, true},
        {1920, 1080, 504, 179, kVideoStandardNtsc, {1416, 207}, true},
        {1400, 1050, 244, 164, kVideoStandardPal, {1120, 411}, false},
        {1400, 1050, 244, 164, kVideoStandardNtsc, {1120, 411}, false},
        {1280, 1024, 184, 151, kVideoStandardPal, {1000, 385}, false},
        {1280, 1024, 184, 151, kVideoStandardNtsc, {1000, 385}, false},
        {1024, 768, 56, 23, kVideoStandardPal, {744, 129}, false},
        {1400, 1050, 244, 164, kVideoStandardPal, {66, 164}, true, true},
        {1024, 768, 56, 23, kVideoStandardPal, {846, 129}, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screenWidth << "x" << c.screenHeight << " standard "
                                        << c.standard << (c.playList ? " play list" : " log"));
        Screen->SetTestGeometry(Rect(0, 0, c.screenWidth, c.screenHeight),
                                Rect(0, 0, c.screenWidth, c.screenHeight - 40));
        FrmMain->ApplyVideoStandard(c.standard);
        ASSERT_EQ(FrmMain->Height(), c.standard == kVideoStandardNtsc ? 628 : 722);
        FrmMain->SetBounds(c.mainLeft, c.mainTop, FrmMain->Width(), FrmMain->Height());
        TForm* shown = c.playList ? static_cast<TForm*>(frmFileList) : frmSysLog;
        if (c.playList)
            ShowPlayList();
        else
            FrmMain->BtnLoglistClick(FrmMain->BtnLoglist);
        const TRect panel = shown->BoundsRect();
        EXPECT_EQ(Point(panel.Left, panel.Top), c.at);
        EXPECT_EQ(panel.Width(), c.playList ? 178 : 280);
        EXPECT_EQ(panel.Height(), 599);
        const TRect screens = OnScreen(FrmMain->PanelScreen);
        for (const TRect& texts : ScreenTexts())
            EXPECT_FALSE(Meet(panel, texts));
        if (c.clear) {
            EXPECT_FALSE(Meet(panel, screens));
            for (const auto& [name, control] : ShownControls())
                EXPECT_FALSE(Meet(panel, control)) << name;
        }
        frmSysLog->BtnCloseClick(frmSysLog->BtnClose);
        frmFileList->BtnCloseClick(frmFileList->BtnClose);
    }
}

TEST_F(LogPanel, FollowsTheMainWindowsPlaceAndLayout) {
    Screen->SetTestGeometry(Rect(0, 0, 1400, 1050), Rect(0, 0, 1400, 1010));
    FrmMain->ApplyVideoStandard(kVideoStandardPal);
    FrmMain->SetBounds(244, 164, FrmMain->Width(), FrmMain->Height());
    FrmMain->BtnLoglistClick(FrmMain->BtnLoglist);
    const auto placed = [](TForm* panel) {
        form_testing::ProcessEvents();
        return Point(panel->Left(), panel->Top());
    };
    // The user's own place holds until the window changes.
    frmSysLog->SetBounds(300, 300, frmSysLog->Width(), frmSysLog->Height());
    FrmMain->MenuItemCam2Click(FrmMain->MenuItemCam2);
    EXPECT_EQ(placed(frmSysLog), Point(1120, 411));
    // Moved to the screen's left edge: room on its right.
    FrmMain->SetBounds(0, 100, FrmMain->Width(), FrmMain->Height());
    EXPECT_EQ(placed(frmSysLog), Point(912, 128));
    // The play list takes the room beside the window; the log moves on beside it.
    ShowPlayList();
    EXPECT_EQ(placed(frmFileList), Point(912, 100));
    EXPECT_EQ(placed(frmSysLog), Point(1090, 128));
    FrmMain->ApplyVideoStandard(kVideoStandardNtsc);
    EXPECT_EQ(placed(frmFileList), Point(912, 100));
    EXPECT_EQ(placed(frmSysLog), Point(1090, 128));
    frmFileList->SetBounds(500, 300, frmFileList->Width(), frmFileList->Height());
    FrmMain->SetBounds(244, 164, FrmMain->Width(), FrmMain->Height());
    EXPECT_EQ(placed(frmFileList), Point(66, 164));
    EXPECT_EQ(placed(frmSysLog), Point(1120, 411));
    // Hidden in full mode, placed again when they come back.
    FrmMain->MenuItemFullModeClick(FrmMain->MenuItemFullMode);
    EXPECT_FALSE(frmSysLog->Visible());
    EXPECT_FALSE(frmFileList->Visible());
    FrmMain->MenuItemSkinModeClick(FrmMain->MenuItemSkinMode);
    EXPECT_TRUE(frmSysLog->Visible());
    EXPECT_EQ(placed(frmSysLog), Point(1120, 411));
    EXPECT_EQ(placed(frmFileList), Point(66, 164));
    frmSysLog->BtnCloseClick(frmSysLog->BtnClose);
    frmFileList->BtnCloseClick(frmFileList->BtnClose);
    // A closed panel stays closed whatever the window does.
    FrmMain->SetBounds(0, 100, FrmMain->Width(), FrmMain->Height());
    placed(frmSysLog);
    EXPECT_FALSE(frmSysLog->Visible());
    EXPECT_FALSE(frmFileList->Visible());
}

} // namespace
} // namespace setup_test
