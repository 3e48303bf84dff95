// Remote single steps against a simulated recorder that paces its stream as a real one: each press shows
// the next picture, whether the recorder holds its stream at once on 123 or a few frames late, and
// whether the step comes while paused or while playing.
#include "tests/client/LoginRig.h"

#include "formats/NetPacket.h"
#include "platform/vcl/WaitInput.h"
#include "tests/support/PumpUntil.h"

#include <utility>

namespace engine_tests {
namespace {

constexpr DWORD kSearchStart = 1199178000; // 2008-01-01 09:00:00

// The recorder's second and sub-second stamp of the picture on screen.
std::pair<DWORD, DWORD> Shown() {
    return {FrmMain->AvShow.lastShownTime, FrmMain->AvShow.lastShownStamp};
}

class RemoteStep : public client_tests::LoginRig {
protected:
    // One camera at ten pictures a second, streamed at its own pace from a searched time.
    recsim::RecSim& PacedSearch() {
        recsim::RecSimOptions o = client_tests::QuickSimOptions();
        o.realtime = true;
        o.cameras = 1;
        o.liveFps = 10;
        // Some recorders answer 123 and 124; the answers come while a step waits.
        o.replyPausePlay = true;
        recsim::RecSim& sim = StartSim(o);
        LogIn(sim);
        EXPECT_TRUE(PumpReal([] { return FrmMain->LoggedIn == 1; }));
        FrmMain->Activities.Begin(TActivity::RemoteSearch);
        FrmMain->ExpectFirstPicture();
        TNetCommandArgs args;
        args.arg0 = kSearchStart;
        FrmMain->SendNetPacketCommand3(NETCMD_SEARCH, args);
        EXPECT_TRUE(PumpReal([] { return FrmMain->AvShow.lastShownTime != 0; }));
        return sim;
    }

    std::vector<DWORD> SentSince(recsim::RecSim& sim, std::size_t from, std::size_t expected) {
        PumpReal([&] { return Commands(sim).size() >= from + expected; }, 2000);
        const std::vector<DWORD> all = Commands(sim);
        return {all.begin() + static_cast<std::ptrdiff_t>(std::min(from, all.size())), all.end()};
    }
};

struct StepCase {
    const char* name;
    std::uint64_t framesAfterPause;
    bool paused; // PAUSE before the steps; else the first step comes while playing
    std::vector<DWORD> commands;
};

constexpr DWORD P = NETCMD_PAUSE;
constexpr DWORD G = NETCMD_PLAY;

TEST_F(RemoteStep, EveryPressShowsTheNextPicture) {
    const StepCase cases[] = {
        {"paused, held at once", 0, true, {P, G, P, G, P, G, P, G, P}},
        {"paused, held three frames late", 3, true, {P, G, P, G, P, G, P, G, P}},
        {"playing, held at once", 0, false, {P, G, P, G, P, G, P}},
        {"playing, held three frames late", 3, false, {P, G, P, G, P, G, P}},
    };
    recsim::RecSim& sim = PacedSearch();
    std::size_t heard = Commands(sim).size();
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.name);
        recsim::SimFaults faults = sim.Faults();
        faults.framesAfterPause = c.framesAfterPause;
        sim.SetFaults(faults);
        // Playing again (with 124 after the steps before), the pictures moving.
        const std::size_t from = heard + (FrmMain->Activities.RemotePlayState != 0 ? 1 : 0);
        FrmMain->BtnPlayClick(FrmMain->BtnPlay);
        const auto playing = Shown();
        ASSERT_TRUE(PumpReal([&] { return Shown() > playing && Commands(sim).size() >= from; }));
        if (c.paused) FrmMain->BtnPauseClick(FrmMain->BtnPause);
        for (int press = 0; press < 4; ++press) {
            SCOPED_TRACE(press);
            const auto before = Shown();
            FrmMain->BtnNextClick(FrmMain->BtnNext);
            EXPECT_GT(Shown(), before);
            // Shown alone: the stream rests until the next press.
            EXPECT_EQ(FrmMain->Activities.RemotePlayState, 2);
            EXPECT_TRUE(FrmMain->AVDataCliSocket->Paused());
            EXPECT_FALSE(FrmMain->BtnBack5->Enabled());
        }
        EXPECT_EQ(SentSince(sim, from, c.commands.size()), c.commands);
        heard = from + c.commands.size();
    }

    // A picture received already is shown without asking the recorder.
    const auto before = Shown();
    ASSERT_TRUE(PumpReal([] {
        const QelAvFrameNode* last = FrmMain->Activities.AvFrameQueue.Tail();
        if (last != nullptr && last->Info().IsVideo()) return true;
        if (FrmMain->AVDataCliSocket->Paused()) FrmMain->AVDataCliSocket->Resume();
        return false;
    }));
    const std::size_t from = Commands(sim).size();
    FrmMain->BtnNextClick(FrmMain->BtnNext);
    EXPECT_GT(Shown(), before);
    EXPECT_TRUE(FrmMain->Activities.AvFrameQueue.Empty());
    // PLAY is the first the recorder hears after it.
    FrmMain->BtnPlayClick(FrmMain->BtnPlay);
    EXPECT_EQ(SentSince(sim, from, 1), std::vector<DWORD>{G});
}

TEST_F(RemoteStep, AStepWithoutAPictureGivesUpAndLeavesTheRecorderPaused) {
    recsim::RecSim& sim = PacedSearch();
    // The stream stalls: no picture comes, and the client has taken the last one sent.
    recsim::SimFaults stalled = sim.Faults();
    stalled.holdStreamAfterFrames = 0;
    sim.SetFaults(stalled);
    ASSERT_TRUE(PumpReal(
        [&] { return sim.StreamResting() && FrmMain->AvReceiver.Stats().frames == sim.AvFramesSent(); }));
    FrmMain->BtnPauseClick(FrmMain->BtnPause);
    ASSERT_TRUE(sim.Log().WaitForCommand(P, testing_support::kEventLimitMs));
    const auto before = Shown();
    const std::size_t from = Commands(sim).size();
    testing_support::FakeTick tick(1000, 1000);
    FrmMain->BtnNextClick(FrmMain->BtnNext);
    EXPECT_EQ(Shown(), before);
    EXPECT_FALSE(WaitHoldsInput());
    EXPECT_EQ(SentSince(sim, from, 2), (std::vector<DWORD>{G, P}));
}

} // namespace
} // namespace engine_tests
