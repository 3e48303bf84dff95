// The LOG panel beside the main window in its first (722 px) and connected NTSC (628 px) layouts on
// screens of several sizes: beside the window where there is room, else over no control of it.
#include "tests/setup/PagesRig.h"

#include "setup/Syslog.h"

#include "formats/SetupIni.h"

#include <optional>
#include <set>

namespace setup_test {
namespace {

// The main window's controls as its rectangles on the screen: every control shown but the screens and
// the pictures behind other controls (the two backgrounds, the tabs' and the volume's frames).
std::vector<std::pair<std::string, TRect>> ShownControls() {
    static const std::set<std::string> behind{"PanelScreen", "ImgFrame1", "ImgFrame2", "ImgFrame3",
                                              "ImgFrame5"};
    std::vector<std::pair<std::string, TRect>> out;
    for (int i = 0; i < FrmMain->ControlCount(); ++i) {
        TControl* c = FrmMain->Controls(i);
        if (!c->Visible() || behind.count(c->Name()) != 0) continue;
        const TRect r = c->BoundsRect();
        out.emplace_back(c->Name(), Rect(FrmMain->Left() + r.Left, FrmMain->Top() + r.Top,
                                         FrmMain->Left() + r.Right, FrmMain->Top() + r.Bottom));
    }
    return out;
}

bool Meet(const TRect& a, const TRect& b) {
    return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

class LogPanel : public PagesRig {};

TEST_F(LogPanel, CoversNoControlOfTheMainWindowWhereTheScreenHasRoom) {
    // Screens with a 40 px task bar below; the window (912 wide) where the desktop centred it. Without
    // room beside it the panel (280 x 599) goes to the screen's left edge, its bottom above the first
    // control under it: the labels of the search time, 604 (722 layout) or 510 (628) below the window's
    // top, so 599 + 23 or 117 px higher than 28 below the window's top.
    const struct {
        int screenWidth, screenHeight, mainLeft, mainTop, standard;
        TPoint at;
    } cases[] = {
        {1920, 1080, 504, 179, kVideoStandardPal, {1416, 207}},
        {1920, 1080, 504, 179, kVideoStandardNtsc, {1416, 207}},
        {1400, 1050, 244, 164, kVideoStandardPal, {0, 169}},
        {1400, 1050, 244, 164, kVideoStandardNtsc, {0, 75}},
        {1280, 1024, 184, 151, kVideoStandardPal, {0, 156}},
        {1280, 1024, 184, 151, kVideoStandardNtsc, {0, 62}},
        {1024, 768, 56, 23, kVideoStandardPal, {0, 28}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.screenWidth << "x" << c.screenHeight << " standard " << c.standard);
        Screen->SetTestGeometry(Rect(0, 0, c.screenWidth, c.screenHeight),
                                Rect(0, 0, c.screenWidth, c.screenHeight - 40));
        FrmMain->ApplyVideoStandard(c.standard);
        ASSERT_EQ(FrmMain->Height(), c.standard == kVideoStandardNtsc ? 628 : 722);
        FrmMain->SetBounds(c.mainLeft, c.mainTop, FrmMain->Width(), FrmMain->Height());
        FrmMain->BtnLoglistClick(FrmMain->BtnLoglist);
        const TRect panel = frmSysLog->BoundsRect();
        EXPECT_EQ(Point(panel.Left, panel.Top), c.at);
        EXPECT_EQ(panel.Width(), 280);
        EXPECT_EQ(panel.Height(), 599);
        for (const auto& [name, control] : ShownControls())
            EXPECT_FALSE(Meet(panel, control)) << name;
        frmSysLog->BtnCloseClick(frmSysLog->BtnClose);
    }
}

} // namespace
} // namespace setup_test
