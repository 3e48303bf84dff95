// Keys the recorder sent with their default value spelled out, through a whole setup pass: the pages
// the user left delete them, a page the user never opened leaves its keys as they came.
#include "tests/setup/PagesRig.h"

#include "setup/Camera.h"
#include "setup/Device.h"
#include "setup/Menu.h"
#include "setup/Record2.h"

#include "platform/core/FileUtils.h"

#include <functional>

namespace setup_test {
namespace {

class DefaultKeys : public PagesRig {
protected:
    // DEVICE, CAMERA, cameras 3 and 4 chosen in turn, Prev twice: cameras 1, 3 and 4 are left.
    static void LeaveCameras3And4() {
        frmMenu->btnDeviceClick(frmMenu->btnDevice);
        frmDevice->btnCameraClick(frmDevice->btnCamera);
        for (int index : {2, 3}) {
            frmCamera->cmbCam->SetItemIndex(index);
            frmCamera->cmbCamChange(frmCamera->cmbCam);
        }
        frmCamera->btnPrevClick(frmCamera->btnPrev);
        frmDevice->btnPrevClick(frmDevice->btnPrev);
    }
    // RECORD, then the page's OK, which sends the schedule files and brings the menu back.
    static void RecordingPageOk() {
        frmMenu->btnRecordClick(frmMenu->btnRecord);
        form_testing::ProcessEvents();
        ASSERT_TRUE(frmRecord2->Visible());
        frmRecord2->btnOkClick(frmRecord2->btnOk);
        ASSERT_TRUE(frmMenu->Visible());
    }
};

TEST_F(DefaultKeys, PagesLeftDeleteKeysAtTheirDefaultAndOnlyThose) {
    // Contrast 50 and covert off (cameras 3 and 4), group 1, overwrite on, MANUAL RECORD on: defaults.
    // Camera 2, never left, has its brightness at the default too. Beside them keys that are not at
    // their default: brightness 70, camera 2's contrast 80, a title, group 2's rate.
    const std::string served = "; written by the recorder\r\n[config]\r\n26_1_3=50\r\n23_1_4=0\r\n1_1_1=1\r\n"
                               "2_1_1=1\r\n41_3_4=1\r\n25_1_2=50\r\n25_1_3=70\r\n26_1_2=80\r\n"
                               "34_1_4=CABIN\r\n55_2_1=9\r\n27_1_1=BUS 12\r\n";
    const struct {
        const char* name;
        bool cameras;
        bool recording;
        const char* applied;
    } cases[] = {
        {"both_pages", true, true,
         "; written by the recorder\r\n[config]\r\n25_1_2=50\r\n25_1_3=70\r\n26_1_2=80\r\n34_1_4=CABIN\r\n"
         "55_2_1=9\r\n27_1_1=BUS 12\r\n"},
        {"cameras_only", true, false,
         "; written by the recorder\r\n[config]\r\n1_1_1=1\r\n2_1_1=1\r\n41_3_4=1\r\n25_1_2=50\r\n"
         "25_1_3=70\r\n26_1_2=80\r\n34_1_4=CABIN\r\n55_2_1=9\r\n27_1_1=BUS 12\r\n"},
        {"recording_only", false, true,
         "; written by the recorder\r\n[config]\r\n26_1_3=50\r\n23_1_4=0\r\n25_1_2=50\r\n25_1_3=70\r\n"
         "26_1_2=80\r\n34_1_4=CABIN\r\n55_2_1=9\r\n27_1_1=BUS 12\r\n"},
        {"none", false, false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        recsim::RecSim& sim = OpenSetupMenu(served);
        ASSERT_TRUE(frmMenu->Visible());
        if (c.cameras) LeaveCameras3And4();
        if (c.recording) RecordingPageOk();
        AnswerYes();
        frmMenu->btnOkClick(frmMenu->btnOk);
        whileBoxUp = nullptr;
        ASSERT_TRUE(sim.Log().LastCommand(121).has_value());
        EXPECT_EQ(sim.ServedFile(QELFILE_CONFIG), std::string(c.applied != nullptr ? c.applied : served));
        FrmMain->CliSocket->Close();
        form_testing::ProcessEvents();
        DeleteFile(HomeFile("config.ini"));
    }
}

} // namespace
} // namespace setup_test
