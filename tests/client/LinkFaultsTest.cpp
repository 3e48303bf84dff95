// The link told truly against the simulated recorder: stops without an answer, a file announced longer
// than it is, a picture connection that is never taken and a database the disk cannot hold.
#include "tests/client/SessionRig.h"

#include "setup/Syslog.h"

#include "platform/core/FileUtils.h"
#include "platform/core/StrUtils.h"
#include "tests/support/PumpUntil.h"

#include <sys/mount.h>
#include <unistd.h>

#include <fstream>

namespace client_tests {
namespace {

using testing_support::FakeTick;

class LinkFaults : public SessionRig {
protected:
    recsim::RecSim& LoggedIn(recsim::RecSimOptions options = QuickSimOptions()) {
        options.store = StorePath();
        recsim::RecSim& sim = StartSim(options);
        LogIn(sim);
        EXPECT_TRUE(PumpReal([] { return FrmMain->LoggedIn == 1; }));
        return sim;
    }
    // The search tab, no search running yet.
    void EnterSearchTab() {
        Answer(mrYes);
        FrmMain->btnSer_mClick(FrmMain->btnSer_m);
        whileBoxUp = nullptr;
        ASSERT_EQ(FrmMain->CurrentMode, kModeSearch);
    }
    std::string LastLogLine() const {
        TStrings* log = frmSysLog->lbLog->Items();
        return log->Count() > 0 ? log->Strings(log->Count() - 1) : std::string();
    }
};

TEST_F(LinkFaults, TheSearchTabWhoseLiveStopIsNotAnsweredShowsTheLocalTabWithoutLiveView) {
    recsim::RecSim& sim = Recorder();
    LogInTo(sim);
    StartLive();
    sim.SetReplyFault(NETCMD_LIVE_STOP, SilentReply());
    Answer(mrYes);
    {
        FakeTick tick(1000, 10);
        FrmMain->btnSer_mClick(FrmMain->btnSer_m);
    }
    ExpectTheLocalLook();
    EXPECT_FALSE(FrmMain->LiveActive());
    EXPECT_EQ(DebugLines().back(), "TIME OUT:113");
}

TEST_F(LinkFaults, AFileAnnouncedLongerThanSentIsNamedAndTheNextTabIsAnsweredAtOnce) {
    recsim::RecSimOptions o = QuickSimOptions();
    o.faults.announceExtra = 5000;
    LoggedIn(o);
    seen_.clear();
    {
        FakeTick tick(1000, 10);
        FrmMain->btnLive_mClick(FrmMain->btnLive_m);
    }
    const std::string notWhole = "The file config.ini did not come whole from the recorder.";
    EXPECT_EQ(Boxes(), (std::vector<TSeenBox>{{FrmMain->LoadLangString(59857), notWhole}}));
    EXPECT_EQ(LastLogLine(), notWhole);
    EXPECT_EQ(FrmMain->CurrentMode, kModeLocal);
    EXPECT_FALSE(FileExists(FrmMain->ProgramFolder + "config.ini.part"));
    // The recorder's next answers are read as answers, not as the file's bytes.
    FrmMain->btnSer_mClick(FrmMain->btnSer_m);
    EXPECT_EQ(FrmMain->CurrentMode, kModeSearch);
    EXPECT_TRUE(LinkUp());
}

TEST_F(LinkFaults, APictureConnectionNeverTakenIsToldAtLogInAndByTheLiveTab) {
    recsim::RecSim& sim = StartSim();
    sim.HoldAccepts(true, true);
    {
        FakeTick tick(1000, 50);
        LogIn(sim);
        ASSERT_TRUE(PumpReal([] { return FrmMain->LoggedIn == 1; }));
    }
    const std::string missing = Format(
        "The recorder's picture connection (port %d) could not be made. Live view and the search need it; "
        "setup and the recorder's log work without it.",
        sim.AvPort());
    TStrings* log = frmSysLog->lbLog->Items();
    ASSERT_GE(log->Count(), 2);
    EXPECT_EQ(log->Strings(log->Count() - 2), missing);
    FrmMain->btnLive_mClick(FrmMain->btnLive_m);
    EXPECT_EQ(Boxes(),
              (std::vector<TSeenBox>{{FrmMain->LoadLangString(59870), missing},
                                     {"Live", "The recorder's picture connection is not open. Disconnect and "
                                              "connect again to watch or search."}}));
    EXPECT_EQ(FrmMain->ImgPoint->CurrentFrame(), 1);
}

// A file that stands after its first bytes, as on a vehicle's cellular link: for a while it comes whole,
// and what waits behind it (the next request's reply) waits with it; past its allowance it is given up,
// named, and the link goes on.
TEST_F(LinkFaults, AFileThatPausesComesWholeOrIsNamedAndTheLinkStays) {
    constexpr std::size_t kStandsAfter = 50;
    const auto liveTab = [] { FrmMain->btnLive_mClick(FrmMain->btnLive_m); };
    const auto setup = [] { FrmMain->BtnSetupClick(FrmMain->BtnSetup); };
    const auto searchHdd = [] {
        FrmMain->BtnSerClick(FrmMain->BtnSer);
        FrmSerDevice->btnHDD->OnClick(FrmSerDevice->btnHDD);
    };
    struct Row {
        const char* name;
        DWORD kind;
        std::function<void()> prepare, press;
        int seconds; // it stands this long; 0: until it is given up
        std::vector<TSeenBox> boxes;
        int mode;
        std::function<TForm*()> opens; // the window the press ends in, if any
    };
    const auto menu = []() -> TForm* { return frmMenu; };
    const auto options = []() -> TForm* { return frmSearch; };
    const auto searchTab = [this] { EnterSearchTab(); };
    const TSeenBox scheduleNotWhole{"Setup", "The file schedule.dat did not come whole from the recorder."};
    const TSeenBox databaseNotWhole{
        "Search", "The recording database qeldbfile_hdd.db did not come whole from the recorder."};
    // clang-format off
    const Row rows[] = {
        {"config.ini at the LIVE tab, half a minute", QELFILE_CONFIG, [] {}, liveTab, 30, {}, kModeLive, nullptr},
        {"schedule.dat in the setup pass, nine seconds", QELFILE_SCHEDULE, liveTab, setup, 9, {}, kModeLive, menu},
        {"the database, half a minute", QELFILE_DATABASE, searchTab, searchHdd, 30, {}, kModeSearch, options},
        {"schedule.dat in the setup pass, past its allowance", QELFILE_SCHEDULE, liveTab, setup, 0,
         {scheduleNotWhole}, kModeLive, nullptr},
        {"the database, past its allowance", QELFILE_DATABASE, searchTab, searchHdd, 0, {databaseNotWhole},
         kModeSearch, nullptr},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        recsim::RecSimOptions o = QuickSimOptions();
        o.faults.stallFileAfter = kStandsAfter;
        o.faults.stallFileKind = row.kind;
        recsim::RecSim& sim = LoggedIn(o);
        FakeTick tick(1000, 0);
        ASSERT_NO_FATAL_FAILURE(row.prepare());
        seen_.clear();
        // Each turn of the loop while the file stands is a second; after the row's seconds it goes on, and no
        // more time passes.
        auto standing = std::make_shared<int>(0);
        auto pressing = std::make_shared<bool>(true);
        std::function<void()> second = [&, standing, pressing] {
            if (!*pressing) return;
            form_testing::RunLater(second);
            const CCommandReceiver& rx = FrmMain->Receiver;
            if (rx.ReceiveMode() != 1 || rx.RecvFileReceived() != kStandsAfter ||
                (row.seconds != 0 && *standing == row.seconds))
                return;
            tick.Advance(1000);
            if (++*standing == row.seconds) sim.ReleaseStalls();
        };
        form_testing::RunLater(second);
        row.press();
        *pressing = false;
        EXPECT_EQ(Boxes(), row.boxes);
        EXPECT_EQ(FrmMain->CurrentMode, row.mode);
        if (row.opens) {
            EXPECT_TRUE(row.opens()->Visible());
        }
        // The rest of a file given up is read past; the link answers.
        sim.ReleaseStalls();
        EXPECT_TRUE(Settled(sim));
        EXPECT_TRUE(LinkUp());
        TearDown();
        SetUp();
    }
}

// A tmpfs of `kb` kilobytes, filled to its last byte; the test is skipped where it cannot be mounted.
class FullDisk {
public:
    explicit FullDisk(int kb) {
        if (::geteuid() != 0) return;
        if (::mount("tmpfs", dir_.Str().c_str(), "tmpfs", 0, Format("size=%dk", kb).c_str()) != 0) return;
        mounted_ = true;
        std::ofstream fill(dir_.File("fill"), std::ios::binary);
        const std::string block(4096, 'x');
        while (fill.write(block.data(), static_cast<std::streamsize>(block.size())))
            fill.flush();
    }
    ~FullDisk() {
        if (mounted_) ::umount2(dir_.Str().c_str(), MNT_DETACH);
    }
    bool Mounted() const { return mounted_; }
    std::string Folder() const { return dir_.Str(); }

private:
    testing_support::TempDir dir_;
    bool mounted_ = false;
};

TEST_F(LinkFaults, ADatabaseTheDiskCannotHoldIsToldWithItsFolderAndTheSystemsReason) {
    recsim::RecSim& sim = LoggedIn();
    const FullDisk disk(256);
    if (!disk.Mounted()) GTEST_SKIP() << "a tmpfs needs root";
    // The received files go to the full folder; the program's own stay where they are.
    FrmMain->Receiver.SetFolder(disk.Folder());
    FrmMain->btnSer_mClick(FrmMain->btnSer_m);
    ASSERT_EQ(FrmMain->CurrentMode, kModeSearch);
    seen_.clear();
    FrmMain->BtnSerClick(FrmMain->BtnSer);
    FrmSerDevice->btnHDD->OnClick(FrmSerDevice->btnHDD);
    ASSERT_TRUE(sim.Log().WaitForCommand(NETCMD_FILE_REQUEST, testing_support::kEventLimitMs));
    EXPECT_EQ(Boxes(), (std::vector<TSeenBox>{{FrmMain->LoadLangString(59849),
                                               "The recording database could not be stored.\n" +
                                                   disk.Folder().substr(0, disk.Folder().size() - 1) +
                                                   "\nNo space left on device"}}));
    EXPECT_FALSE(FileExists(disk.Folder() + "qeldbfile_hdd.db.part"));
    EXPECT_FALSE(FrmWait->Visible());
    EXPECT_TRUE(FrmMain->Enabled());
}

} // namespace
} // namespace client_tests
