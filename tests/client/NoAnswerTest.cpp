// A recorder that hangs while the user works: every command of the user's it leaves unanswered is told
// in one box, and leaving a running search ends it (its backup closed, its activity picture stopped)
// before the recorder is told of the mode, whether or not it answers.
#include "tests/client/SessionRig.h"

#include "controls/ImgAnimation.h"
#include "setup/Menu.h"

#include "platform/core/FileUtils.h"

namespace client_tests {
namespace {

using testing_support::FakeTick;

// Each test runs its cases in one loop, so LoggedIn opens a session per case and Again resets the
// rig before the next one.
class NoAnswer : public SessionRig {
protected:
    // Keeps the rig's recorder in sim_ before logging in, so the cases can mute it or give it
    // faults afterwards.
    void LoggedIn() {
        sim_ = &Recorder();
        LogInTo(*sim_);
    }
    // TearDown then SetUp gives the next case of the same loop a fresh rig; without it the next
    // LoggedIn would start from what the last case left.
    void Again() {
        TearDown();
        SetUp();
    }
    // Null until LoggedIn runs; the search lambda and the mute calls use it, so they must come
    // after it.
    recsim::RecSim* sim_ = nullptr;
    const TSeenBox told_{
        "Recorder Not Answering",
        "The recorder did not answer in time. Check the recorder and the network, then try again."};
};

TEST_F(NoAnswer, EveryCommandTheHungRecorderLeavesUnansweredIsToldOnce) {
    struct Row {
        const char* name;
        std::function<void()> prepare; // on a logged-in client, the recorder still answering
        std::function<void()> press;
        DWORD command; // the one left unanswered
        // Set when the press first asks to confirm: Yes is queued before the press, and this box
        // is expected before told_.
        std::optional<TSeenBox> question;
    };
    // Used both as a press and as the preparation that brings the LIVE tab up before its buttons
    // are pressed.
    const auto liveTab = [] { FrmMain->btnLive_mClick(FrmMain->btnLive_m); };
    const auto search = [this] { StartRemoteSearch(*sim_); };
    const Row rows[] = {
        {"LIVE tab", [] {}, liveTab, NETCMD_STATUS, {}},
        {"SEARCH tab", [] {}, [] { FrmMain->btnSer_mClick(FrmMain->btnSer_m); }, NETCMD_STATUS, {}},
        {"LIVE ON", liveTab, [] { FrmMain->BtnLiveClick(FrmMain->BtnLive); }, NETCMD_STATUS, {}},
        {"LIVE OFF",
         [this] { StartLive(); },
         [] { FrmMain->BtnDisliveClick(FrmMain->BtnDislive); },
         NETCMD_LIVE_STOP,
         {}},
        {"LOCAL from live view", [this] { StartLive(); },
         [] { FrmMain->btnLocal_mClick(FrmMain->btnLocal_m); }, NETCMD_LIVE_STOP,
         TSeenBox{"Change Mode", "Stop live view or remote search and switch to local mode?"}},
        {"RECORD ON",
         liveTab,
         [] { FrmMain->BtnRemote_recClick(FrmMain->BtnRemote_rec); },
         NETCMD_REMOTE_RECORD,
         {}},
        {"RECORD OFF",
         [this, liveTab] {
             liveTab();
             FrmMain->BtnRemote_recClick(FrmMain->BtnRemote_rec);
             // The recorder still answers here, so recording must have started (RemoteRecording 1)
             // before the stop press has something to stop.
             ASSERT_TRUE(PumpReal([] { return FrmMain->RemoteRecording == 1; }));
         },
         [] { FrmMain->BtnRemote_stopClick(FrmMain->BtnRemote_stop); }, NETCMD_REMOTE_RECORD,
         TSeenBox{"Remote Recording", "Stop recording on the recorder?"}},
        {"SETUP", liveTab, [] { FrmMain->BtnSetupClick(FrmMain->BtnSetup); }, NETCMD_STATUS, {}},
        {"the setup menu's LOG",
         [liveTab] {
             liveTab();
             FrmMain->BtnSetupClick(FrmMain->BtnSetup);
             // The LOG press goes to the setup menu, so the menu must be shown first.
             ASSERT_TRUE(frmMenu->Visible());
         },
         [] { frmMenu->btnLoglistClick(frmMenu->btnLoglist); },
         NETCMD_CAMERA_INFO,
         {}},
        {"SEARCH OFF", search, [] { FrmMain->BtnDisserClick(FrmMain->BtnDisser); }, NETCMD_SEARCH_STOP, {}},
        {"transport STOP", search, [] { FrmMain->BtnStopClick(FrmMain->BtnStop); }, NETCMD_SEARCH_STOP, {}},
        {"five seconds back",
         search,
         [] { FrmMain->BtnBack5Click(FrmMain->BtnBack5); },
         NETCMD_SEARCH_STOP,
         {}},
    };
    const TSeenBox told{
        "Recorder Not Answering",
        "The recorder did not answer in time. Check the recorder and the network, then try again."};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_NO_FATAL_FAILURE(LoggedIn());
        ASSERT_NO_FATAL_FAILURE(row.prepare());
        // Drops the boxes of logging in and preparing, so only the press's boxes are compared.
        seen_.clear();
        if (row.question) Answer(mrYes);
        // Muted only now, so the preparation's commands are answered and only the one the press
        // sends is left unanswered.
        sim_->SetMute(true);
        {
            FakeTick tick(1000, 10);
            // The fake tick lives in this block only, around the press that waits for the muted
            // recorder.
            row.press();
        }
        std::vector<TSeenBox> boxes;
        // For example LIVE OFF expects just told_, while LOCAL from live view expects Change Mode
        // and then told_.
        if (row.question) boxes.push_back(*row.question);
        boxes.push_back(told_);
        EXPECT_EQ(Boxes(), boxes);
        std::vector<std::string> timeOuts;
        for (const std::string& line : DebugLines())
            if (line.starts_with("TIME OUT:")) timeOuts.push_back(line);
        // Exactly one time-out, naming the row's command: a second time-out line or another
        // command fails the case.
        EXPECT_EQ(timeOuts, std::vector<std::string>{"TIME OUT:" + std::to_string(row.command)});
        // The link stays up and no wait form remains after the time-out.
        EXPECT_TRUE(LinkUp());
        EXPECT_FALSE(FrmWait->Visible());
        sim_->SetMute(false);
        Again();
    }
}

TEST_F(NoAnswer, LeavingARunningSearchEndsItAndItsBackupBeforeTheModeCommand) {
    struct Tab {
        const char* name;
        std::function<void()> press;
        // Commands the recorder gets from the press, in order: LIVE also asks for the status
        // before stopping the search.
        std::vector<DWORD> sent;
        TSeenBox question;
    };
    const Tab tabs[] = {
        {"LOCAL",
         [] { FrmMain->btnLocal_mClick(FrmMain->btnLocal_m); },
         {NETCMD_SEARCH_STOP, NETCMD_MODE},
         {"Change Mode", "Stop live view or remote search and switch to local mode?"}},
        {"LIVE",
         [] { FrmMain->btnLive_mClick(FrmMain->btnLive_m); },
         {NETCMD_STATUS, NETCMD_SEARCH_STOP, NETCMD_MODE},
         {"Change Mode", "Stop the remote search and switch to live mode?"}},
    };
    for (const Tab& tab : tabs) {
        SCOPED_TRACE(tab.name);
        ASSERT_NO_FATAL_FAILURE(LoggedIn());
        ASSERT_NO_FATAL_FAILURE(StartRemoteSearch(*sim_));
        testing_support::TempDir folder;
        {
            form_testing::ScopedFolderAnswer answer(folder.Str());
            // The backup press asks for a folder, answered with the temporary one while the answer
            // object lives.
            FrmMain->BtnBackupClick(FrmMain->BtnBackup);
        }
        // The backup file must be open before the press, or the checks that it was closed would
        // prove nothing.
        ASSERT_TRUE(PumpReal([] { return FrmMain->Saver.FileOpen(); }));
        // The searched stream's pictures keep its activity picture moving.
        ASSERT_TRUE(PumpReal([] { return FrmMain->ImgAniState->Play(); }));
        // The recorder stops the search and then leaves the mode command unanswered.
        sim_->SetReplyFault(NETCMD_MODE, SilentReply());
        // Clears earlier boxes and queues Yes for the Change Mode question the press asks.
        seen_.clear();
        Answer(mrYes);
        // Counts the commands so far, so only those sent by the press are compared below.
        const std::size_t before = Commands(*sim_).size();
        {
            FakeTick tick(1000, 10);
            tab.press();
        }
        const std::vector<DWORD> all = Commands(*sim_);
        EXPECT_EQ(std::vector<DWORD>(all.begin() + static_cast<std::ptrdiff_t>(before), all.end()), tab.sent);
        EXPECT_FALSE(FrmMain->RemoteSearchActive());
        EXPECT_FALSE(FrmMain->StreamSaving());
        EXPECT_FALSE(FrmMain->Saver.FileOpen());
        // Asserted, as back() on an empty list is not allowed.
        ASSERT_FALSE(FrmMain->Saver.Files().empty());
        EXPECT_TRUE(FileExists(FrmMain->Saver.Files().back() + ".fdx"));
        EXPECT_FALSE(FrmMain->ImgAniState->Visible());
        EXPECT_FALSE(FrmMain->ImgAniState->Play());
        EXPECT_EQ(Boxes(), (std::vector<TSeenBox>{tab.question, told_}));
        EXPECT_EQ(DebugLines().back(), "TIME OUT:108");
        Again();
    }
}

} // namespace
} // namespace client_tests
