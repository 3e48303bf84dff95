// Keeping the link alive and losing it: the heartbeat over minutes of ticks, a silent recorder, a
// recorder that hangs up, and the user's own disconnect.
#include "tests/client/LoginRig.h"

#include "platform/core/FileUtils.h"

#include "tests/support/PumpUntil.h"
#include "tests/support/TestSupport.h"
#include <filesystem>

namespace client_tests {
namespace {

using testing_support::FakeTick;

class LinkLoss : public LoginRig {
protected:
    // Clears the simulator's command log and the seen boxes after logging in, so each test counts
    // only the beats and boxes that follow the log-in.
    recsim::RecSim& LoggedIn(recsim::RecSimOptions options = QuickSimOptions()) {
        recsim::RecSim& sim = StartSim(options);
        LogIn(sim);
        EXPECT_TRUE(PumpReal([&] { return FrmMain->LoggedIn == 1; }));
        EXPECT_TRUE(Idle());
        sim.Log().Clear();
        seen_.clear();
        return sim;
    }
    // One second of the timer and of the clock.
    void Second(FakeTick& tick) {
        // The clock moves before the timer handler runs, so the handler reads the new second.
        tick.Advance(1000);
        HeartbeatTick();
    }
};

TEST_F(LinkLoss, HeartbeatKeepsTheLinkForMinutes) {
    recsim::RecSim& sim = LoggedIn();
    // With a step of 0 the tick moves only through Second's Advance, one second per iteration.
    FakeTick tick(1000, 0);
    // Ten minutes: a beat every 30 ticks.
    for (int second = 0; second < 600; ++second)
        Second(tick);
    // 600 seconds at one beat per 30 ticks gives 20; the bound of 21 leaves room for a beat on the
    // very first tick.
    const auto beats = sim.Log().Commands(NETCMD_HEARTBEAT);
    EXPECT_GE(beats.size(), 20u);
    EXPECT_LE(beats.size(), 21u);
    for (const auto& b : beats)
        EXPECT_EQ(b.problem, "");
    EXPECT_TRUE(LinkUp());
    EXPECT_EQ(FrmMain->HeartbeatMisses, 0);
    EXPECT_EQ(FrmMain->LoggedIn, 1);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_TRUE(FrmMain->TimerHeartBeat->Enabled());
}

TEST_F(LinkLoss, SilentRecorderIsGivenUpAfterThreeMissedBeatsWithOneBox) {
    recsim::RecSim& sim = LoggedIn();
    sim.SetReplyFault(NETCMD_HEARTBEAT, SilentReply());
    // Each unanswered beat waits its 5 s on the tick.
    FakeTick tick(1000, 25);
    // Bounded at 200 turns and stops once the link drops. With the tick moving 25 ms per reading,
    // each unanswered beat's wait runs out, and exactly three beats are sent before the give-up.
    for (int second = 0; second < 200 && LinkUp(); ++second)
        HeartbeatTick();
    EXPECT_FALSE(LinkUp());
    EXPECT_EQ(sim.Log().Commands(NETCMD_HEARTBEAT).size(), 3u);
    EXPECT_TRUE(sim.WaitForCommandConnection(false, testing_support::kEventLimitMs));
    EXPECT_TRUE(sim.WaitForAvConnection(false, testing_support::kEventLimitMs));
    form_testing::ProcessEvents();
    // Three missed beats still produce a single box.
    EXPECT_EQ(Boxes(), (std::vector<TSeenBox>{Box(59878, 59879)}));
    EXPECT_EQ(FrmMain->CurrentMode, kModeLocal);
    EXPECT_EQ(FrmMain->HeartbeatArmed, 0);
    EXPECT_EQ(FrmMain->HeartbeatMisses, 0);
    EXPECT_EQ(FrmMain->LoggedIn, 0);
    EXPECT_FALSE(FrmMain->TimerHeartBeat->Enabled());
    EXPECT_TRUE(FrmMain->BtnConnect->Visible());
    EXPECT_TRUE(Idle());
}

TEST_F(LinkLoss, TwoMissesThenAnAnswerKeepTheLink) {
    recsim::RecSim& sim = LoggedIn();
    sim.SetReplyFault(NETCMD_HEARTBEAT, SilentReply());
    FakeTick tick(1000, 25);
    // Stops as soon as the second beat is logged, leaving two misses counted.
    for (int second = 0; second < 100 && sim.Log().Commands(NETCMD_HEARTBEAT).size() < 2; ++second)
        HeartbeatTick();
    EXPECT_EQ(FrmMain->HeartbeatMisses, 2);
    sim.ClearFaults();
    // With the fault cleared, the third beat is answered, and that answer resets the miss count to
    // 0.
    for (int second = 0; second < 100 && sim.Log().Commands(NETCMD_HEARTBEAT).size() < 3; ++second)
        HeartbeatTick();
    ASSERT_EQ(sim.Log().Commands(NETCMD_HEARTBEAT).size(), 3u);
    EXPECT_EQ(FrmMain->HeartbeatMisses, 0);
    EXPECT_TRUE(LinkUp());
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(LinkLoss, RecorderHangingUpShowsTheLinkLostBoxOnce) {
    recsim::RecSim& sim = LoggedIn();
    sim.CloseCommandConnection();
    // The hang-up arrives through the socket, so the wait is in real time rather than on the tick.
    ASSERT_TRUE(PumpReal([&] { return !LinkUp(); }));
    form_testing::ProcessEvents();
    EXPECT_EQ(Boxes(), (std::vector<TSeenBox>{Box(59878, 59879)}));
    EXPECT_TRUE(sim.WaitForAvConnection(false, testing_support::kEventLimitMs));
    EXPECT_EQ(FrmMain->LoggedIn, 0);
    EXPECT_EQ(FrmMain->HeartbeatArmed, 0);
    EXPECT_EQ(FrmMain->CurrentMode, kModeLocal);
    EXPECT_TRUE(FrmMain->BtnConnect->Visible());
    EXPECT_FALSE(FrmMain->BtnDisconnect->Visible());
    EXPECT_EQ(FrmMain->ImgPoint->CurrentFrame(), 0);
    EXPECT_TRUE(Idle());
    // The beats stop with the link.
    FakeTick tick(1000, 25);
    // The log was cleared at log-in, so an empty list shows that no tick after the loss sent a
    // beat.
    for (int second = 0; second < 100; ++second)
        HeartbeatTick();
    EXPECT_TRUE(sim.Log().Commands(NETCMD_HEARTBEAT).empty());
}

TEST_F(LinkLoss, UserDisconnectTakesFourSecondsAndShowsNoBox) {
    recsim::RecSim& sim = LoggedIn();
    // One fake millisecond per reading lets the disconnect's waits advance the tick; the check
    // below needs at least 4000 ms to have passed.
    FakeTick tick(1000, 1);
    const DWORD start = tick.Now();
    bool waitUp = false;
    // Runs while the disconnect pumps messages, recording whether the wait window was up and the
    // main form disabled at that moment.
    form_testing::RunLater([&] { waitUp = FrmWait->Visible() && !FrmMain->Enabled(); });
    FrmMain->BtnDisconnectClick(FrmMain->BtnDisconnect);
    EXPECT_GE(TickDistance(start, tick.Now()), 4000u);
    EXPECT_TRUE(waitUp);
    EXPECT_FALSE(LinkUp());
    EXPECT_TRUE(sim.WaitForCommandConnection(false, testing_support::kEventLimitMs));
    form_testing::ProcessEvents();
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(FrmMain->LoggedIn, 0);
    EXPECT_TRUE(FrmMain->BtnConnect->Visible());
    EXPECT_TRUE(Idle());
}

TEST_F(LinkLoss, TheApplicationEndingDuringThePowerOffPauseEndsTheShutDownThere) {
    LoggedIn();
    // Created so that its survival shows the shutdown steps after the pause never ran.
    std::filesystem::create_directories(Home() + "Temporary");
    FakeTick tick(1000, 1);
    form_testing::RunLater([] { Application->Terminate(); });
    FrmMain->BtnPowerClick(FrmMain->BtnPower);
    // Steps after the pause did not run.
    EXPECT_TRUE(std::filesystem::exists(Home() + "Temporary"));
    EXPECT_NE(FrmMain->AudioLibrary, nullptr);
}

TEST_F(LinkLoss, LinkLostMidFileLeavesNoPartialFileAndTheNextLogInWorks) {
    recsim::RecSim& sim = LoggedIn();
    // Written beforehand so the test can show that an interrupted transfer leaves the earlier copy
    // intact.
    testing_support::WriteFileBytes(HomeFile("holiday.ini"), "kept");
    recsim::SimFaults f;
    f.closeMidFile = 30;
    sim.SetFaults(f);
    FrmMain->FileReceived = 0;
    FrmMain->SendCommandAndWait(NETCMD_FILE_REQUEST, QELFILE_HOLIDAY, kReplyLimitMs);
    ASSERT_TRUE(PumpReal([&] { return !LinkUp(); }));
    EXPECT_EQ(FrmMain->FileReceived, 0);
    EXPECT_EQ(FrmMain->Receiver.ReceiveMode(), 0);
    EXPECT_FALSE(FileExists(HomeFile("holiday.ini.part")));
    EXPECT_EQ(testing_support::ReadFileBytes(HomeFile("holiday.ini")), "kept");

    sim.ClearFaults();
    // The second log-in waits until the simulator has seen the old connection close.
    ASSERT_TRUE(sim.WaitForCommandConnection(false, testing_support::kEventLimitMs));
    seen_.clear();
    LogIn(sim);
    ASSERT_TRUE(PumpReal([&] { return FrmMain->LoggedIn == 1; }));
    EXPECT_TRUE(Idle());
}

} // namespace
} // namespace client_tests
