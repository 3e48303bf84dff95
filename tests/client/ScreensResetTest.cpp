// What a new connection clears from the screens, and the speed it leaves in the full mode's time labels.
#include "tests/client/ClientWindowsSupport.h"

namespace client_tests {
namespace {

class ScreensReset : public ClientWindows {
protected:
    void SetUp() override {
        ClientWindows::SetUp();
        CreateClientWindows();
        StartMain();
    }
};

TEST_F(ScreensReset, TheFullModesTimeLabelsShowTheSpeedAlone) {
    FrmMain->Label1->SetCaption("X4");
    for (TLabel* label : {FrmMain->LabelFullSearchTime1, FrmMain->LabelFullSearchTime2,
                          FrmMain->LabelFullSearchTime3, FrmMain->LabelFullSearchTime4})
        label->SetCaption("X1 2008/01/01 09:00:00");
    FrmMain->ResetScreens();
    for (TLabel* label : {FrmMain->LabelFullSearchTime1, FrmMain->LabelFullSearchTime2,
                          FrmMain->LabelFullSearchTime3, FrmMain->LabelFullSearchTime4})
        EXPECT_EQ(label->Caption(), "X4") << label->Name();
    EXPECT_EQ(FrmMain->LabelSearchTime->Caption(), "");
}

} // namespace
} // namespace client_tests
