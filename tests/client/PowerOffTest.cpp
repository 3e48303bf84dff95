// The power button with a recorder connected and a recording playing on this computer: the playback and
// its sound end before the program waits for the recorder.
#include "tests/client/SessionRig.h"

#include "platform/vcl/FormTesting.h"

namespace client_tests {
namespace {

class PowerOff : public SessionRig {};

struct InThePause {
    bool caught = false;
    bool clockRuns = false;
    bool readerRuns = false;
    bool soundRuns = false;
};

// Looks once the way out waits for the recorder, from inside that wait.
void LookInThePause(const std::shared_ptr<InThePause>& seen) {
    form_testing::RunLater([seen] {
        if (!FrmMain->Activities.Ending() || !FrmMain->Activities.Waited(TActivity::Link)) {
            LookInThePause(seen);
            return;
        }
        seen->caught = true;
        seen->clockRuns = FrmMain->MMTimerPlayback->Enabled();
        seen->readerRuns = FrmMain->VideoReader->IsReaderRunning();
        seen->soundRuns = FrmMain->Activities.Running(TActivity::Sound);
    });
}

TEST_F(PowerOff, ThePlaybackAndItsSoundStopBeforeTheRecorderIsWaitedFor) {
    recsim::RecSim& sim = Recorder();
    ASSERT_NO_FATAL_FAILURE(LogInTo(sim));
    ASSERT_NO_FATAL_FAILURE(StartLocalPlayback(true));
    const auto seen = std::make_shared<InThePause>();
    LookInThePause(seen);
    {
        testing_support::FakeTick tick(1000, 10);
        FrmMain->BtnPowerClick(FrmMain->BtnPower);
    }
    EXPECT_TRUE(Application->Terminated());
    ASSERT_TRUE(seen->caught);
    EXPECT_FALSE(seen->clockRuns);
    EXPECT_FALSE(seen->readerRuns);
    EXPECT_FALSE(seen->soundRuns);
    RestartProgram();
}

} // namespace
} // namespace client_tests
