// Backups through the client's windows against the simulated recorder: a span chosen, its size asked,
// BACKUP START, and the files the stream saver wrote read back and compared frame by frame with the
// recordings the recorder streamed; the gauge, a link lost half-way, a folder that is not there and a
// disk that fills up.
#include "tests/client/LoginRig.h"
#include "tests/client/SavedFrames.h"

#include "controls/BmGauge.h"
#include "formats/NetPacket.h"
#include "formats/QelAvFile.h"
#include "formats/QelNames.h"
#include "playback/Backup.h"
#include "playback/SearchDevice.h"
#include "playback/download.h"
#include "recdb/Calendar.h"
#include "recdb/HourTable.h"
#include "recdb/MinTable.h"
#include "recdb/Search.h"
#include "setup/Menu.h"
#include "tools/recgen/StoreGenerator.h"

#include "platform/core/SysTime.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <sys/resource.h>

namespace {

using client_tests::LoginRig;
using client_tests::TSeenBox;
namespace fs = std::filesystem;

// Recordings of 90 seconds at 9, 13 and 17 o'clock on 30 and 31 December 2007, four cameras, two
// pictures a second each; the 13 o'clock ones carry events.
struct BackupStore {
    // The store's folder lives as long as the shared BackupStore object.
    testing_support::TempDir dir;
    std::vector<recgen::StoreRecording> recordings;
    BackupStore() {
        recgen::StoreOptions s;
        s.year = 2007;
        s.month = 12;
        s.day = 30;
        s.days = 2;
        s.hours = {9, 13, 17};
        s.secondsPerRecording = 90;
        s.stream.framesPerSecond = 2;
        s.stream.cameras = 4;
        // GenerateStore returns the recordings it wrote. The tests use them for seq numbers, file
        // names and start and end times.
        recordings = recgen::GenerateStore(dir.Path().string(), s, recgen::RecorderIdentity{});
    }
    std::string Path() const { return dir.Path().string(); }
};

// The store is a function-local static, built on the first call and shared by every test here, so
// it is generated only once.
const BackupStore& Store() {
    static BackupStore store;
    return store;
}

// Turns a UTC calendar time into seconds since 1970 as a DWORD, to match packet arguments and
// frame times. For example, Utc(2007, 12, 30, 13, 1) is 60 more than Utc(2007, 12, 30, 13, 0).
DWORD Utc(int y, int mo, int d, int h, int mi, int s = 0) {
    return static_cast<DWORD>(UtcToUnix(y, mo, d, h, mi, s));
}

using client_tests::ReadAll;

// The recorder's own frames of the recordings from `seq` on, from `from` to `to`.
std::vector<QelAvFrame> StoredFrames(DWORD seq, DWORD from, DWORD to) {
    std::vector<QelAvFrame> out;
    // Recordings whose seq is below `seq` are skipped whole. In the rest, frames count when their
    // time lies within from..to, both ends included, kept in recording order and then file order.
    for (const auto& r : Store().recordings) {
        if (r.seq < seq) continue;
        for (auto& f : ReadAll(Store().Path() + "/avfiles/" + r.fileName))
            if (f.frame.info.frameTime >= from && f.frame.info.frameTime <= to) out.push_back(f.frame);
    }
    return out;
}

// Every recorded file under a folder, in name order.
std::vector<std::string> RecordedFiles(const std::string& folder) {
    std::vector<std::string> out;
    // Index files have extensions such as ".fdx" and ".tdx", so only regular files with no
    // extension count as recordings.
    for (const auto& e : fs::recursive_directory_iterator(folder))
        if (e.is_regular_file() && e.path().extension().empty()) out.push_back(e.path().string());
    // Sorting by path puts the files in name order, so they can be compared with a fixed list.
    std::sort(out.begin(), out.end());
    return out;
}

class BackupFlow : public LoginRig {
protected:
    void SetUp() override {
        LoginRig::SetUp();
        Application->CreateForm(frmMenu);
        Application->CreateForm(frmCalendar);
        Application->CreateForm(frmHourTable);
        Application->CreateForm(frmMinTable);
        Application->CreateForm(frmDownload);
        Application->CreateForm(FrmSerDevice);
        Application->CreateForm(frmSearch);
        Application->CreateForm(frmBackup);
        // Each test gets a fresh target folder.
        target_ = std::make_unique<testing_support::TempDir>();
    }
    void TearDown() override {
        // Any backup activity a test left open is ended while the main form still exists.
        if (FrmMain != nullptr) FrmMain->Activities.End(TActivity::Backup);
        LoginRig::TearDown();
        // The form pointers are cleared after the rig's teardown, so no test sees a form left by
        // the one before.
        frmMenu = nullptr;
        frmCalendar = nullptr;
        frmHourTable = nullptr;
        frmMinTable = nullptr;
        FrmSerDevice = nullptr;
        frmSearch = nullptr;
        frmBackup = nullptr;
    }

    recsim::RecSim& LoggedInWithStore(recsim::RecSimOptions o = client_tests::QuickSimOptions()) {
        o.store = Store().Path();
        // The simulator serves the shared store and records the AV frames it sends, so tests can
        // compare them with what was saved.
        o.recordAvFrames = true;
        recsim::RecSim& sim = StartSim(o);
        LogIn(sim);
        EXPECT_TRUE(PumpReal([&] { return FrmMain->LoggedIn == 1; }));
        // The search tab with the hard disk's database downloaded, as the medium chooser leaves it.
        FrmMain->CurrentMode = kModeSearch;
        FrmMain->SearchSource = 1;
        EXPECT_TRUE(FrmMain->RequestDbFile(QELDISK_HDD));
        FrmMain->SetEnabled(true);
        FrmWait->Close();
        // Boxes seen during login and the database download are dropped, so Boxes() lists only
        // those shown afterwards.
        seen_.clear();
        return sim;
    }

    // Start and end marked in the minute table, the size asked and answered, the folder chosen.
    void ChooseSpan(recsim::RecSim& sim, const std::string& start, const std::string& end, int type = 0) {
        // Times are given as year, month, day, hour and minute digits: "200712301300" is 30
        // December 2007, 13:00.
        ASSERT_TRUE(frmBackup->SetStartTime(start));
        ASSERT_TRUE(frmBackup->SetEndTime(end));
        frmBackup->SetReturnForm(3);
        // The BACKUP SIZE count is taken before asking, so exactly one new request can be checked.
        const std::size_t before = sim.Log().Commands(NETCMD_BACKUP_SIZE).size();
        frmBackup->RequestBackupSize(type);
        // The size answer shows by the window being visible and enabled again.
        ASSERT_TRUE(PumpReal([&] { return frmBackup->Visible() && frmBackup->Enabled(); }));
        EXPECT_EQ(sim.Log().Commands(NETCMD_BACKUP_SIZE).size(), before + 1);
        // While this object lives, the folder chooser answers with the target folder, so clicking
        // Browse picks it without a dialog.
        form_testing::ScopedFolderAnswer folder(target_->Path().string());
        frmBackup->btnBrowseClick(frmBackup->btnBrowse);
        EXPECT_EQ(frmBackup->GetBackupPath(), target_->Path().string());
    }

    // BACKUP START, then pumped until saving is over; the gauge levels seen on the way.
    std::vector<int> RunBackup() {
        std::vector<int> levels;
        frmBackup->btnBackupStartClick(frmBackup->btnBackupStart);
        EXPECT_TRUE(PumpReal(
            [&] {
                // The gauge is sampled on each pump only while the download window shows. Pumping
                // stops when stream saving ends or the limit of 30000 runs out.
                if (frmDownload->Visible()) levels.push_back(frmDownload->ProgressTransfer->CurrentLevel());
                return !FrmMain->StreamSaving();
            },
            30000));
        return levels;
    }

    // The folder is held by pointer so a test can delete it with reset() after choosing it.
    std::unique_ptr<testing_support::TempDir> target_;
};

TEST_F(BackupFlow, SpanIsSavedFrameByFrameAsTheRecorderSentIt) {
    recsim::RecSim& sim = LoggedInWithStore();
    ChooseSpan(sim, "200712301300", "200712301301");
    EXPECT_EQ(frmBackup->lbStartTime->Caption(), "2007/12/30  13:00:00");
    EXPECT_EQ(frmMinTable->lbEndTime->Caption(), "2007/12/30  13:01:00");
    EXPECT_TRUE(frmMinTable->lbEndTime->Visible());
    const std::vector<int> levels = RunBackup();

    // The request: from the span's start, ALL, the first recording's seq, flagged as a backup.
    const auto request = sim.Log().LastCommand(NETCMD_SEARCH);
    ASSERT_TRUE(request.has_value());
    EXPECT_TRUE(request->packet.BackupFlag());
    EXPECT_EQ(request->packet.Arg0(), Utc(2007, 12, 30, 13, 0));
    // The loop keeps the last recording that overlaps 13:00 to 13:01 (it starts no later than
    // 13:01 and ends no earlier than 13:00). The request's Result must carry that recording's seq.
    const recgen::StoreRecording* first = nullptr;
    for (const auto& r : Store().recordings)
        if (r.startTime <= Utc(2007, 12, 30, 13, 0) + 60 && r.endTime >= Utc(2007, 12, 30, 13, 0)) first = &r;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(request->packet.Result(), first->seq);

    const DWORD end = Utc(2007, 12, 30, 13, 1);
    // The expected frames are the recorder's stored frames from that seq, from 13:00 to 13:01 with
    // both ends included.
    const std::vector<QelAvFrame> expected = StoredFrames(first->seq, Utc(2007, 12, 30, 13, 0), end);
    ASSERT_FALSE(expected.empty());
    // The saved file sits in a folder named by the span's hour and is named by its start second.
    const std::string path = target_->Path().string() + "/2007123013/20071230130000";
    EXPECT_EQ(RecordedFiles(target_->Path().string()), std::vector<std::string>{path});
    const auto saved = ReadAll(path);
    ASSERT_EQ(saved.size(), expected.size());
    const auto sent = sim.SentAvFrames();
    ASSERT_GE(sent.size(), saved.size());
    // Payload and raw info must match the stored frames. Time, channel and sub-second must match
    // what the simulator actually sent, in the same order.
    for (std::size_t i = 0; i < saved.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(saved[i].frame.payload, expected[i].payload);
        EXPECT_EQ(saved[i].frame.info.raw, expected[i].info.raw);
        EXPECT_EQ(saved[i].frame.info.frameTime, sent[i].frameTime);
        EXPECT_EQ(saved[i].frame.info.channel, sent[i].channel);
        EXPECT_EQ(saved[i].frame.info.subSecond, sent[i].subSecond);
        EXPECT_EQ(saved[i].header.fileStartTime, Utc(2007, 12, 30, 13, 0));
    }
    // The .fdx file holds each saved frame's offset and the .tdx file its time, one entry per
    // frame.
    const auto offsets = ReadQelIndexFile(path + ".fdx");
    const auto times = ReadQelIndexFile(path + ".tdx");
    ASSERT_EQ(offsets.size(), saved.size());
    ASSERT_EQ(times.size(), saved.size());
    for (std::size_t i = 0; i < saved.size(); ++i) {
        EXPECT_EQ(offsets[i], saved[i].offset);
        EXPECT_EQ(times[i], saved[i].frame.info.frameTime);
    }
    // The finished backup is padded to 2 MiB with filler the readers stop at.
    EXPECT_GE(fs::file_size(path), kQelBackupPadBytes);

    // The gauge never falls while saving and ends above zero. Once the download window hides, the
    // gauge is back at 0.
    EXPECT_TRUE(std::is_sorted(levels.begin(), levels.end()));
    EXPECT_FALSE(levels.empty());
    EXPECT_GT(levels.back(), 0);
    EXPECT_FALSE(frmDownload->Visible());
    EXPECT_EQ(frmDownload->ProgressTransfer->CurrentLevel(), 0);
    EXPECT_EQ(Boxes(), (std::vector<TSeenBox>{Box(51000, 51001)}));
    EXPECT_TRUE(frmBackup->Visible());
    // SEARCH STOP may reach the simulator later, so the test pumps until it is logged.
    EXPECT_TRUE(PumpReal([&] { return sim.Log().Commands(NETCMD_SEARCH_STOP).size() >= 1; }));
}

TEST_F(BackupFlow, TheLinkLostHalfWayKeepsWholeFramesUnderTheirIndex) {
    recsim::RecSimOptions o = client_tests::QuickSimOptions();
    // The simulator closes the AV link after 150 frames, so no more than 150 can be saved.
    o.faults.closeAvAfterFrames = 150;
    recsim::RecSim& sim = LoggedInWithStore(o);
    FrmMain->HeartbeatArmed = 1;
    // At four cameras and two pictures a second the store sends 8 frames a second, so a ten-minute
    // span runs well past 150 frames.
    ChooseSpan(sim, "200712301300", "200712301310");
    RunBackup();
    EXPECT_TRUE(PumpReal([&] { return !LinkUp(); }));
    const auto files = RecordedFiles(target_->Path().string());
    ASSERT_EQ(files.size(), 1u);
    const auto saved = ReadAll(files[0]);
    EXPECT_GT(saved.size(), 0u);
    EXPECT_LE(saved.size(), 150u);
    // The frame count matching the index entries shows that only whole frames were kept.
    EXPECT_EQ(ReadQelIndexFile(files[0] + ".fdx").size(), saved.size());
    // Nothing padded, nothing called complete: the user hears that the backup is incomplete and where
    // its part lies, then that the link was lost.
    EXPECT_LT(fs::file_size(files[0]), kQelBackupPadBytes);
    EXPECT_EQ(Boxes(), (std::vector<TSeenBox>{{"Backup", "The backup is incomplete: the connection to the "
                                                         "recorder was lost while it was saved. The part "
                                                         "saved is in this folder:\n" +
                                                             target_->Path().string()},
                                              Box(59878, 59879)}));
    EXPECT_FALSE(frmDownload->Visible());
}

TEST_F(BackupFlow, AFolderThatIsGoneIsRefusedBeforeAnythingIsAsked) {
    recsim::RecSim& sim = LoggedInWithStore();
    ChooseSpan(sim, "200712301300", "200712301301");
    // Deleting the chosen folder means its path is gone when BACKUP START is pressed.
    target_.reset();
    const std::size_t searches = sim.Log().Commands(NETCMD_SEARCH).size();
    frmBackup->btnBackupStartClick(frmBackup->btnBackupStart);
    // The refusal is immediate: the box is there straight after the click, before any event is
    // pumped.
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].caption, FrmMain->LoadLangString(51000));
    EXPECT_NE(Boxes()[0].text.find(FrmMain->LoadLangString(59883)), std::string::npos);
    EXPECT_FALSE(FrmMain->StreamSaving());
    EXPECT_FALSE(frmDownload->Visible());
    // Events are processed here so that a SEARCH sent later would still show in the count.
    form_testing::ProcessEvents();
    EXPECT_EQ(sim.Log().Commands(NETCMD_SEARCH).size(), searches);
}

TEST_F(BackupFlow, AFullDiskEndsTheBackupWithABoxAndWholeFrames) {
    recsim::RecSim& sim = LoggedInWithStore();
    ChooseSpan(sim, "200712301300", "200712301301");
    // Ignoring SIGXFSZ makes writes past the limit fail with EFBIG instead of ending the process.
    // The 100000-byte file size limit makes the saver's writes fail partway through.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    small.rlim_cur = 100000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    RunBackup();
    // The old limit is restored before the checks, so reading the results is not limited.
    setrlimit(RLIMIT_FSIZE, &old);
    // The language's own words first, then the file and the system's reason.
    const auto files = RecordedFiles(target_->Path().string());
    ASSERT_EQ(files.size(), 1u);
    // The box text is the language string, the file's path and strerror(EFBIG), joined by
    // newlines.
    EXPECT_EQ(Boxes(), (std::vector<TSeenBox>{
                           {FrmMain->LoadLangString(59849), FrmMain->LoadLangString(60111) + "\n" + files[0] +
                                                                "\n" + std::strerror(EFBIG)}}));
    const auto saved = ReadAll(files[0]);
    EXPECT_GT(saved.size(), 0u);
    EXPECT_EQ(ReadQelIndexFile(files[0] + ".fdx").size(), saved.size());
    EXPECT_TRUE(PumpReal([&] { return sim.Log().Commands(NETCMD_SEARCH_STOP).size() >= 1; }));
    EXPECT_FALSE(frmDownload->Visible());
}

TEST_F(BackupFlow, ABackupSizeThatNeverComesGivesTheWindowBack) {
    recsim::RecSim& sim = LoggedInWithStore();
    // The simulator never answers BACKUP SIZE.
    sim.SetReplyFault(NETCMD_BACKUP_SIZE, client_tests::SilentReply());
    ASSERT_TRUE(frmBackup->SetStartTime("200712301300"));
    ASSERT_TRUE(frmBackup->SetEndTime("200712301301"));
    FrmMain->lbDebug->Items()->Clear();
    {
        // FakeTick supplies the ticks while the size is asked, so the wait runs out without real
        // waiting. The window then comes back enabled with size 0, and the timeout is logged in
        // the debug list.
        testing_support::FakeTick tick(1000, 25);
        frmBackup->RequestBackupSize(0);
    }
    EXPECT_EQ(sim.Log().Commands(NETCMD_BACKUP_SIZE).size(), 1u);
    EXPECT_TRUE(frmBackup->Visible());
    EXPECT_TRUE(frmBackup->Enabled());
    EXPECT_FALSE(FrmWait->Visible());
    EXPECT_EQ(frmBackup->GetBackupSize(), 0u);
    EXPECT_EQ(FrmMain->lbDebug->Items()->Strings(0), "TIME OUT:125");
    // BACKUP START then says there is nothing to save.
    frmBackup->btnBackupStartClick(frmBackup->btnBackupStart);
    // With no size known, START gives the same box as an empty span.
    EXPECT_EQ(Boxes(), (std::vector<TSeenBox>{Box(51000, 50999)}));
}

TEST_F(BackupFlow, AnEmptySpanStartsNothing) {
    recsim::RecSim& sim = LoggedInWithStore();
    // 30 December, 11 o'clock: nothing was recorded.
    ChooseSpan(sim, "200712301100", "200712301110");
    EXPECT_EQ(frmBackup->GetBackupSize(), 0u);
    frmBackup->btnBackupStartClick(frmBackup->btnBackupStart);
    EXPECT_EQ(Boxes(), (std::vector<TSeenBox>{Box(51000, 50999)}));
    EXPECT_FALSE(FrmMain->StreamSaving());
    // No SEARCH was sent at all, so the empty span stopped the backup before the recorder was
    // asked.
    EXPECT_EQ(sim.Log().Commands(NETCMD_SEARCH).size(), 0u);
}

// The recorder was asked for more than the span now ends at: the saver itself ends the backup at the
// first frame past the chosen end and stops the stream.
TEST_F(BackupFlow, TheSaverEndsTheSpanWhenTheRecorderStreamsOn) {
    recsim::RecSim& sim = LoggedInWithStore();
    // The size is asked for ten minutes, then the end moves to 13:01 without asking again, so the
    // recorder streams past the span.
    ChooseSpan(sim, "200712301300", "200712301310");
    ASSERT_TRUE(frmBackup->SetEndTime("200712301301"));
    RunBackup();
    const auto files = RecordedFiles(target_->Path().string());
    ASSERT_EQ(files.size(), 1u);
    const auto saved = ReadAll(files[0]);
    ASSERT_FALSE(saved.empty());
    // The last saved frame falls exactly at 13:01, because the end is included.
    EXPECT_EQ(saved.back().frame.info.frameTime, Utc(2007, 12, 30, 13, 1));
    EXPECT_EQ(saved.size(), StoredFrames(1, Utc(2007, 12, 30, 13, 0), Utc(2007, 12, 30, 13, 1)).size());
    // The recorder had more to send: it was the saver that stopped.
    EXPECT_GT(sim.SentAvFrames().size(), saved.size());
    EXPECT_EQ(Boxes(), (std::vector<TSeenBox>{Box(51000, 51001)}));
    EXPECT_TRUE(PumpReal([&] { return sim.Log().Commands(NETCMD_SEARCH_STOP).size() >= 1; }));
}

// EVENT chosen in the type box: the size is asked again for events only, and only the recording with
// events is saved.
TEST_F(BackupFlow, EventTypeSavesOnlyTheRecordingWithEvents) {
    recsim::RecSim& sim = LoggedInWithStore();
    ChooseSpan(sim, "200712300900", "200712301710");
    // Item 1 of the type box is EVENT. The change handler asks the size again, with Arg2 set to 1.
    frmBackup->cmbType->SetItemIndex(1);
    frmBackup->cmbTypeChange(frmBackup->cmbType);
    ASSERT_TRUE(PumpReal([&] { return frmBackup->Enabled(); }));
    const auto asked = sim.Log().LastCommand(NETCMD_BACKUP_SIZE);
    ASSERT_TRUE(asked.has_value());
    EXPECT_EQ(asked->packet.Arg2(), 1u);
    EXPECT_EQ(frmBackup->GetBackupType(), 1);
    RunBackup();
    const recgen::StoreRecording* events = nullptr;
    // This finds the first recording in store order that has events.
    for (const auto& r : Store().recordings)
        if (r.HasEvent() && events == nullptr) events = &r;
    ASSERT_NE(events, nullptr);
    const auto request = sim.Log().LastCommand(NETCMD_SEARCH);
    ASSERT_TRUE(request.has_value());
    EXPECT_EQ(request->packet.Arg2(), 1u);
    // The search request carries that recording's seq in Result, its start time in Arg0 and the
    // type in Arg2.
    EXPECT_EQ(request->packet.Result(), events->seq);
    EXPECT_EQ(request->packet.Arg0(), events->startTime);
    const auto files = RecordedFiles(target_->Path().string());
    ASSERT_EQ(files.size(), 1u);
    const auto saved = ReadAll(files[0]);
    const auto expected = StoredFrames(events->seq, events->startTime, events->endTime);
    ASSERT_EQ(saved.size(), expected.size());
    for (std::size_t i = 0; i < saved.size(); ++i)
        ASSERT_EQ(saved[i].frame.payload, expected[i].payload) << i;
    EXPECT_EQ(Boxes(), (std::vector<TSeenBox>{Box(51000, 51001)}));
}

// Two recordings of 3,700 frames each: the backup's first file closes at its 7200th frame and the rest
// goes into a second file named by its own first frame.
TEST_F(BackupFlow, AFileRollsOverAtItsFrameLimit) {
    // This test builds its own store: two recordings at 9 and 13 o'clock on 1 March 2008, large
    // enough to pass the per-file frame limit.
    testing_support::TempDir store;
    recgen::StoreOptions s;
    s.year = 2008;
    s.month = 3;
    s.day = 1;
    s.days = 1;
    s.hours = {9, 13};
    s.secondsPerRecording = 100;
    s.stream.framesPerSecond = 9;
    s.stream.cameras = 4;
    s.stream.quality = 20;
    const auto recordings = recgen::GenerateStore(store.Path().string(), s, recgen::RecorderIdentity{});
    ASSERT_EQ(recordings.size(), 2u);
    recsim::RecSimOptions o = client_tests::QuickSimOptions();
    o.store = store.Path().string();
    recsim::RecSim& sim = StartSim(o);
    LogIn(sim);
    ASSERT_TRUE(PumpReal([&] { return FrmMain->LoggedIn == 1; }));
    FrmMain->CurrentMode = kModeSearch;
    ASSERT_TRUE(FrmMain->RequestDbFile(QELDISK_HDD));
    FrmMain->SetEnabled(true);
    FrmWait->Close();
    seen_.clear();
    ChooseSpan(sim, "200803010900", "200803011310");
    frmBackup->btnBackupStartClick(frmBackup->btnBackupStart);
    // The larger backup gets a longer pump limit.
    ASSERT_TRUE(PumpReal([&] { return !FrmMain->StreamSaving(); }, 240000));

    std::vector<QelAvFrame> expected;
    for (const auto& r : recordings)
        for (auto& f : ReadAll(store.Path().string() + "/avfiles/" + r.fileName))
            expected.push_back(f.frame);
    ASSERT_GT(expected.size(), kQelFileMaxFrames);
    const auto files = RecordedFiles(target_->Path().string());
    ASSERT_EQ(files.size(), 2u);
    // The frame at index kQelFileMaxFrames is the first one in the second file, and its time names
    // that file.
    const DWORD secondStart = expected[kQelFileMaxFrames].info.frameTime;
    EXPECT_EQ(files[0], QelRecordingPath(target_->Path().string(), recordings[0].startTime));
    EXPECT_EQ(files[1], QelRecordingPath(target_->Path().string(), secondStart));
    const auto first = ReadAll(files[0]);
    const auto second = ReadAll(files[1]);
    ASSERT_EQ(first.size(), kQelFileMaxFrames);
    ASSERT_EQ(first.size() + second.size(), expected.size());
    EXPECT_EQ(ReadQelIndexFile(files[0] + ".tdx").size(), kQelFileMaxFrames);
    EXPECT_EQ(ReadQelIndexFile(files[1] + ".tdx").size(), second.size());
    // Taken in order across both files, the frames must match the two recordings joined end to
    // end.
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const QelRecordedFrame& got = i < first.size() ? first[i] : second[i - first.size()];
        ASSERT_EQ(got.frame.payload, expected[i].payload) << i;
        ASSERT_EQ(got.frame.info.raw, expected[i].info.raw) << i;
    }
    EXPECT_EQ(second.front().header.fileStartTime, secondStart);
    EXPECT_EQ(Boxes(), (std::vector<TSeenBox>{Box(51000, 51001)}));
}

} // namespace
