// A recorder that loses its step, answers what was never asked, sends files nobody asked for, stops
// reading, or is asked by a user to replace its software: one table of what each does and what the user
// then sees, written out by hand. Where the recorder is sane again the link goes on and answers; where it
// is not, the user is told why.
#include "tests/client/SessionRig.h"
#include "tests/tools/recsim/TestClient.h"

#include "client/formupdatestat.h"
#include "setup/Syslog.h"

#include "platform/core/FileUtils.h"

namespace client_tests {
namespace {

using testing_support::FakeTick;

enum class TPress { Nothing, LiveTab, SearchHdd, Upgrade };

// Caption and text ids; a text of kImagePath is the image's path, of kDatabaseNotWhole the text below.
using TBoxIds = std::vector<std::pair<int, int>>;
constexpr int kImagePath = -1;
constexpr int kDatabaseNotWhole = -2;
constexpr const char* kDatabaseNotWholeText =
    "The recording database qeldbfile_hdd.db did not come whole from the recorder.";

// What the client held before the recorder spoke: no recorder may replace it unasked.
constexpr const char* kOwnDatabase = "the client's own copy";

// Sends more than the client's send buffer and a small receive buffer of the recorder's hold.
constexpr int kSmallReceiveBuffer = 64 * 1024;
std::size_t ImageTheSocketsCannotHold() {
    return recsim_test::LargestSendBuffer() + 2 * kSmallReceiveBuffer + (1u << 20);
}

struct HostileRow {
    const char* name;
    // The recorder before the log-in, and what it does once the client is logged in.
    std::function<void(recsim::RecSimOptions&)> recorder;
    std::function<void(recsim::RecSim&, FakeTick&)> afterLogIn;
    int level; // 1 administrator, 2 user
    TPress press;
    // While this holds, each turn of the press's pumps is a second of the heartbeat's timer; otherwise
    // the clock stands still, and no limit passes (for a while: a press that would hang fails instead).
    std::function<bool(recsim::RecSim&)> secondsPass;
    // By hand: the boxes from the press on; a line of the client's log (empty: none looked for); the tab;
    // the link; commands the recorder must not have received from the press on.
    TBoxIds boxes;
    std::string logLine;
    int mode;
    bool linkUp;
    std::vector<DWORD> notReceived;
    // The image's size (0: more than the sockets hold); the client asked the recorder to install it.
    std::size_t imageBytes = 0;
    bool installAsked = false;
};

void SetFaults(recsim::RecSim& sim, const std::function<void(recsim::SimFaults&)>& set) {
    recsim::SimFaults f = sim.Faults();
    set(f);
    sim.SetFaults(f);
}

// What the recorder does before the log-in.
void Strays(recsim::RecSimOptions& o) {
    o.faults.straysAfterLogin = true;
}
void HugeAnnouncement(recsim::RecSimOptions& o) {
    o.faults.hugeAnnouncement = 4000;
}
void StopsReadingAfterTheLogIn(recsim::RecSimOptions& o) {
    o.faults.stopReadingOn = NETCMD_PASSWORD;
}
void NoCheckBeforeTheImage(recsim::RecSimOptions& o) {
    // The recorder's log-in option asks for no check.
    o.loginArg0 = 0;
    o.commandReceiveBuffer = kSmallReceiveBuffer;
}
void NeverAnswersTheRequestToInstall(recsim::RecSimOptions& o) {
    NoCheckBeforeTheImage(o);
    o.faults.replies[MSG_FM_NETWORK_SYSTEM_UPGRADE].silent = true;
}
// Lies whole in the sockets' buffers however little the recorder reads.
constexpr std::size_t kSmallImage = 100000;

// What it does once the client is logged in.
void WrongMagic(recsim::RecSim& sim, FakeTick&) {
    SetFaults(sim, [](auto& f) { f.badMagicEvery = 1; });
}
void Junk(recsim::RecSim& sim, FakeTick&) {
    SetFaults(sim, [](auto& f) {
        f.junkEvery = 1;
        f.junkBytes = 37;
    });
}
void JunkAndWrongMagic(recsim::RecSim& sim, FakeTick&) {
    SetFaults(sim, [](auto& f) {
        f.junkEvery = 2;
        f.junkBytes = 200;
        f.badMagicEvery = 2;
    });
}
void AnnounceLonger(recsim::RecSim& sim, FakeTick&) {
    SetFaults(sim, [](auto& f) { f.announceExtra = 5000; });
}
void StopsReadingAtTheImage(recsim::RecSim& sim, FakeTick&) {
    SetFaults(sim, [](auto& f) { f.stopReadingOn = NETCMD_FILE; });
}

// While the press runs: a file is being received; the recorder reads no more.
bool Receiving(recsim::RecSim&) {
    return FrmMain->Receiver.ReceiveMode() == 1;
}
bool Stopped(recsim::RecSim& sim) {
    return sim.Faults().stopReading;
}
bool InstallAsked(recsim::RecSim& sim) {
    return sim.Log().WaitForMessage(MSG_FM_NETWORK_SYSTEM_UPGRADE, 0);
}

class HostileRecorder : public SessionRig {
protected:
    // The huge file's bytes go on: with them, megabytes begin no packet.
    static void HugeFileGoesOn(recsim::RecSim& sim, FakeTick&) {
        sim.SendRaw(std::vector<BYTE>(kOutOfStepLimitBytes + (1u << 20), 'A'));
        ASSERT_TRUE(PumpReal([] { return FrmMain->CliSocket->State() != wsConnected; }));
    }

    static std::vector<HostileRow> Rows() {
        const std::string notWhole = "The file qeldbfile_hdd.db did not come whole from the recorder.";
        const std::vector<DWORD> none;
        // clang-format off
        return {
            {"a copy with a wrong magic before every reply", nullptr, WrongMagic, 1, TPress::LiveTab, nullptr,
             {}, "", kModeLive, true, none},
            {"37 bytes of junk before every reply", nullptr, Junk, 1, TPress::LiveTab, nullptr,
             {}, "", kModeLive, true, none},
            {"200 bytes of junk and a wrong magic before every second reply", nullptr, JunkAndWrongMagic, 1,
             TPress::LiveTab, nullptr, {}, "", kModeLive, true, none},
            // A refused log-in, a busy status, the install's progress and end, config.ini and a database:
            // none acted on, not even a stray file request's reply acknowledged.
            {"replies, upgrade messages and files nobody asked for", Strays, nullptr, 1, TPress::Nothing, nullptr,
             {}, "", kModeLocal, true, {NETCMD_REPLY}},
            {"the database announced 5000 bytes longer than sent", nullptr, AnnounceLonger, 1, TPress::SearchHdd,
             Receiving, {{59849, kDatabaseNotWhole}}, notWhole, kModeSearch, true, none},
            // No setup file is that large: the announcement is not followed, and the next command is
            // answered at once.
            {"config.ini of 0xFFFFFFF0 bytes nobody asked for, 4000 of them sent", HugeAnnouncement,
             nullptr, 1, TPress::LiveTab, nullptr, {}, "", kModeLive, true, none},
            {"config.ini of 0xFFFFFFF0 bytes nobody asked for, then megabytes more", HugeAnnouncement,
             HugeFileGoesOn, 1, TPress::Nothing, nullptr, {{59878, 61001}}, "", kModeLocal, false, none},
            {"a recorder that stops reading after the log-in, asked for an upgrade", StopsReadingAfterTheLogIn,
             nullptr, 1, TPress::Upgrade, Stopped, {{59872, 61002}}, "", kModeLocal, true, {NETCMD_FILE}},
            {"a recorder that stops reading at the image", NoCheckBeforeTheImage, StopsReadingAtTheImage, 1,
             TPress::Upgrade, Stopped, {{59867, kImagePath}, {59872, 61003}}, "", kModeLocal, false, none},
            {"a recorder that stops reading at an image the sockets hold", NoCheckBeforeTheImage,
             StopsReadingAtTheImage, 1, TPress::Upgrade, Stopped, {{59867, kImagePath}, {59872, 61003}}, "",
             kModeLocal, false, none, kSmallImage},
            {"a recorder that takes the image and never answers the request to install",
             NeverAnswersTheRequestToInstall, nullptr, 1, TPress::Upgrade, InstallAsked,
             {{59867, kImagePath}, {59872, 61003}}, "", kModeLocal, false, none, kSmallImage, true},
            {"a user asks for an upgrade", nullptr, nullptr, 2, TPress::Upgrade, nullptr,
             {{59872, 59882}}, "", kModeLocal, true, {NETCMD_SYSINFO, NETCMD_STATUS, NETCMD_FILE}},
        };
        // clang-format on
    }

    // The heartbeat's timer, a second a turn, while the row says its seconds pass and the press runs, or
    // once the press has taken far longer than any answer could. The next second is due before this one
    // is handled: time passes inside the waits it starts too, and the timer fires while it is on.
    void TickWhile(recsim::RecSim& sim, FakeTick& tick, const std::function<bool(recsim::RecSim&)>& passes,
                   std::chrono::steady_clock::time_point hung) {
        form_testing::RunLater([this, &sim, &tick, passes, hung] {
            if (!pressing_) return;
            TickWhile(sim, tick, passes, hung);
            if ((passes && passes(sim)) || std::chrono::steady_clock::now() > hung) {
                tick.Advance(1000);
                if (FrmMain->TimerHeartBeat->Enabled()) HeartbeatTick();
            }
        });
    }

    void Press(TPress press, const std::string& image) {
        switch (press) {
        case TPress::Nothing:
            break;
        case TPress::LiveTab:
            FrmMain->btnLive_mClick(FrmMain->btnLive_m);
            break;
        case TPress::SearchHdd:
            FrmMain->btnSer_mClick(FrmMain->btnSer_m);
            ASSERT_EQ(FrmMain->CurrentMode, kModeSearch);
            FrmMain->BtnSerClick(FrmMain->BtnSer);
            FrmSerDevice->btnHDD->OnClick(FrmSerDevice->btnHDD);
            break;
        case TPress::Upgrade: {
            form_testing::ScopedFileAnswer files(image);
            FrmMain->BtnUpgradeClick(FrmMain->BtnUpgrade);
            break;
        }
        }
    }

    bool LogHas(const std::string& line) const {
        TStrings* log = frmSysLog->lbLog->Items();
        for (int i = 0; i < log->Count(); ++i)
            if (log->Strings(i) == line) return true;
        return false;
    }

    bool pressing_ = false;
};

TEST_F(HostileRecorder, TheLinkGoesOnWhereTheRecorderIsSaneAgainAndTellsWhereItIsNot) {
    for (const HostileRow& row : Rows()) {
        SCOPED_TRACE(row.name);
        recsim::RecSimOptions o = QuickSimOptions();
        o.store = StorePath();
        if (row.recorder) row.recorder(o);
        recsim::RecSim& sim = StartSim(o);
        const std::string image = HomeFile("fw.bin");
        testing_support::WriteFileBytes(
            image, std::string(row.imageBytes ? row.imageBytes : ImageTheSocketsCannotHold(), 'F'));
        testing_support::WriteFileBytes(FrmMain->ProgramFolder + "qeldbfile_hdd.db", kOwnDatabase);
        // No limit passes unless the row lets the seconds pass.
        FakeTick tick(1000, 0);
        LogIn(sim, row.level == 1 ? "1234" : "", row.level);
        ASSERT_TRUE(PumpReal([] { return FrmMain->LoggedIn == 1; }));
        seen_.clear();
        if (row.afterLogIn) {
            ASSERT_NO_FATAL_FAILURE(row.afterLogIn(sim, tick));
        }
        const std::size_t from = sim.Log().Packets().size();

        pressing_ = true;
        TickWhile(sim, tick, row.secondsPass, std::chrono::steady_clock::now() + std::chrono::seconds(20));
        ASSERT_NO_FATAL_FAILURE(Press(row.press, image));
        pressing_ = false;
        form_testing::ProcessEvents();
        // What was left unread is read now, and what is on its way in either direction is handled.
        sim.SetStopReading(false);
        ASSERT_TRUE(Settled(sim));

        std::vector<TSeenBox> expected;
        for (const auto& [caption, text] : row.boxes)
            expected.push_back(text == kImagePath ? TSeenBox{FrmMain->LoadLangString(caption), image}
                               : text == kDatabaseNotWhole
                                   ? TSeenBox{FrmMain->LoadLangString(caption), kDatabaseNotWholeText}
                                   : Box(caption, text));
        EXPECT_EQ(Boxes(), expected);
        if (!row.logLine.empty()) {
            EXPECT_TRUE(LogHas(row.logLine)) << row.logLine;
        }
        EXPECT_EQ(FrmMain->CurrentMode, row.mode);
        EXPECT_EQ(LinkUp(), row.linkUp);
        EXPECT_EQ(FrmMain->LoggedIn, row.linkUp ? 1 : 0);
        EXPECT_TRUE(Idle());
        EXPECT_FALSE(FrmUpdateStatus->Visible());
        EXPECT_FALSE(FrmMain->UpgradeRunning());
        // Nothing of the client's was replaced by what it did not ask for.
        EXPECT_EQ(testing_support::ReadFileBytes(FrmMain->ProgramFolder + "qeldbfile_hdd.db"), kOwnDatabase);
        if (FileExists(FrmMain->ProgramFolder + "config.ini")) {
            EXPECT_EQ(testing_support::ReadFileBytes(FrmMain->ProgramFolder + "config.ini").find("HOSTILE"),
                      std::string::npos);
        }
        const auto packets = sim.Log().Packets();
        bool installAsked = false;
        for (std::size_t i = from; i < packets.size(); ++i) {
            const NetMsgPacket& p = packets[i].packet;
            installAsked = installAsked || (p.Type() == QELMSG && p.MsgId() == MSG_FM_NETWORK_SYSTEM_UPGRADE);
            for (DWORD command : row.notReceived)
                EXPECT_FALSE(p.Type() == NETMSG && p.Command() == command) << command;
        }
        EXPECT_EQ(installAsked, row.installAsked);

        if (LinkUp()) Disconnect();
        seen_.clear();
    }
}

} // namespace
} // namespace client_tests
