// The backup, download and play-list windows with the main window up: span texts and the grid
// windows' labels, the backup buttons by search source, the download window's close, the play list
// built from a folder with and without frame indexes, and pictures of the windows.
#include "tests/client/ClientWindowsSupport.h"

#include "formats/QelAvFile.h"
#include "formats/QelFrameIndex.h"
#include "playback/Backup.h"
#include "playback/FileList.h"
#include "playback/FrameIndexScan.h"
#include "playback/LocalSearch.h"
#include "playback/Qelvidfile.h"
#include "playback/download.h"
#include "recdb/Calendar.h"
#include "recdb/HourTable.h"
#include "recdb/MinTable.h"
#include "recdb/Search.h"
#include "setup/Menu.h"

#include "platform/vcl/FormTesting.h"

#include <filesystem>

namespace {

using client_tests::ClientWindows;
namespace fs = std::filesystem;

// Brings up the main window with the setup menu, calendar, hour and minute tables, download,
// backup, play-list and local-search windows, and answers every modal form with OK while keeping
// each message box's text in boxes, so tests can check what would have been shown.
class BackupWindows : public ClientWindows {
protected:
    void SetUp() override {
        ClientWindows::SetUp();
        CreateClientWindows();
        StartMain();
        Application->CreateForm(frmMenu);
        Application->CreateForm(frmCalendar);
        Application->CreateForm(frmHourTable);
        Application->CreateForm(frmMinTable);
        Application->CreateForm(frmDownload);
        Application->CreateForm(frmBackup);
        Application->CreateForm(frmFileList);
        Application->CreateForm(frmLocalSearch);
        // Any form shown modally gets mrOk; only message boxes add their text.
        boxes_ = std::make_unique<form_testing::ScopedModalAnswer>([this](TForm& form) {
            if (auto* box = dynamic_cast<TMessageForm*>(&form)) boxes.push_back(box->MessageText());
            return mrOk;
        });
    }
    void TearDown() override {
        // The modal answer is removed first, before the base tear-down runs.
        boxes_.reset();
        ClientWindows::TearDown();
        // The global form pointers are cleared after the base tear-down, so no later test reaches
        // a form from this one.
        frmMenu = nullptr;
        frmCalendar = nullptr;
        frmHourTable = nullptr;
        frmMinTable = nullptr;
        frmDownload = nullptr;
        frmBackup = nullptr;
        frmFileList = nullptr;
        frmLocalSearch = nullptr;
    }
    // The main window's language text for id, to compare with what a message box showed.
    std::string Text(int id) const { return FrmMain->LoadLangString(id); }

    std::vector<std::string> boxes;
    std::unique_ptr<form_testing::ScopedModalAnswer> boxes_;
};

TEST_F(BackupWindows, SpanTextsBecomeTimesAndLabels) {
    struct Case {
        const char* text;
        bool ok;
        const char* label;
        int y, mo, d, h, mi;
    };
    // Span texts are yyyymmddhhmm, yyyymmdd or yyyymmddhh: 8 digits mean midnight and 10 the start
    // of the hour. 2008/02/29 is a leap day and passes, 2007/02/29 fails, as do month 13, hour 24
    // with minute 60, 7 or 11 digits, a letter and the empty text.
    const Case cases[] = {
        {"200710011230", true, "2007/10/01  12:30:00", 2007, 10, 1, 12, 30},
        {"20071001", true, "2007/10/01  00:00:00", 2007, 10, 1, 0, 0},
        {"2007100123", true, "2007/10/01  23:00:00", 2007, 10, 1, 23, 0},
        {"200802291259", true, "2008/02/29  12:59:00", 2008, 2, 29, 12, 59},
        {"200702291259", false, "", 0, 0, 0, 0, 0},
        {"200713011200", false, "", 0, 0, 0, 0, 0},
        {"200710012460", false, "", 0, 0, 0, 0, 0},
        {"2007100", false, "", 0, 0, 0, 0, 0},
        {"20071001123", false, "", 0, 0, 0, 0, 0},
        {"2007x0011230", false, "", 0, 0, 0, 0, 0},
        {"", false, "", 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Cleared each round so a refused case is judged from an empty selection, not the last
        // accepted one.
        frmBackup->ClearSelection();
        EXPECT_EQ(frmBackup->SetStartTime(c.text), c.ok);
        EXPECT_EQ(frmBackup->SetEndTime(c.text), c.ok);
        if (!c.ok) {
            // A refused text leaves the start time at 0 and the hour table's span label hidden.
            EXPECT_EQ(frmBackup->GetStartTime(), 0u);
            EXPECT_FALSE(frmHourTable->lbStartTime->Visible());
            continue;
        }
        // The expected value is the Unix time of that moment read as UTC, e.g. 2007/10/01 12:30.
        const DWORD t = static_cast<DWORD>(UtcToUnix(c.y, c.mo, c.d, c.h, c.mi, 0));
        EXPECT_EQ(frmBackup->GetStartTime(), t);
        EXPECT_EQ(frmBackup->GetEndTime(), t);
        EXPECT_EQ(frmBackup->lbStartTime->Caption(), c.label);
        // One accepted span shows on the calendar, hour and minute tables alike, each label
        // visible with the same caption.
        for (TLabel* label : {frmCalendar->lbStartTime, frmHourTable->lbStartTime, frmMinTable->lbEndTime}) {
            EXPECT_EQ(label->Caption(), c.label);
            EXPECT_TRUE(label->Visible());
        }
        EXPECT_TRUE(frmMinTable->lbSTime->Visible());
        EXPECT_TRUE(frmCalendar->lbETime->Visible());
    }
}

TEST_F(BackupWindows, ClearSelectionHidesTheSpanAndShowsBackupButtonsForTheRecorderOnly) {
    struct Case {
        int source;
        int cameras;     // the setup menu's
        int mainCameras; // the main window's, from the recorder's last answer
        bool backup;
        bool backup2;
    };
    // After APPLY the menu's count is 0 until a page asks again: the recorder's answer still counts.
    for (const Case c : {Case{1, 4, 4, true, false}, Case{1, 1, 1, true, true}, Case{0, 1, 1, false, false},
                         Case{1, 0, 1, true, true}, Case{1, 0, 4, true, false}}) {
        // Backup buttons show only for search source 1; the second button shows only for one
        // camera, counted by the menu or, when the menu's count is 0, by the main window: {1,0,1}
        // shows it, {1,0,4} does not.
        FrmMain->SearchSource = c.source;
        frmMenu->MaxCamera = c.cameras;
        FrmMain->MaxCamera = c.mainCameras;
        ASSERT_TRUE(frmBackup->SetStartTime("200801011200"));
        ASSERT_TRUE(frmBackup->SetEndTime("200801011300"));
        frmBackup->ClearSelection();
        // Clearing zeroes both ends and hides the span labels on all three tables.
        EXPECT_EQ(frmBackup->GetStartTime(), 0u);
        EXPECT_EQ(frmBackup->GetEndTime(), 0u);
        for (TLabel* label :
             {frmCalendar->lbSTime, frmHourTable->lbStartTime, frmMinTable->lbETime, frmMinTable->lbEndTime})
            EXPECT_FALSE(label->Visible());
        EXPECT_EQ(frmCalendar->btnBackup->Visible(), c.backup);
        EXPECT_EQ(frmHourTable->btnBackup->Visible(), c.backup);
        EXPECT_EQ(frmMinTable->btnBackup->Visible(), c.backup);
        EXPECT_EQ(frmHourTable->btnBackup2->Visible(), c.backup2);
        EXPECT_EQ(frmMinTable->btnBackup2->Visible(), c.backup2);
    }
}

TEST_F(BackupWindows, SizesShowInWholeMegabytes) {
    struct Case {
        DWORD kb;
        const char* shown;
    };
    // Kilobytes are shown rounded up to whole megabytes: 1024 is 1M, 1025 is 2M, 2097152 is 2048M;
    // the stored size stays in kilobytes and the window stays enabled.
    for (const Case c :
         {Case{0, "0M"}, Case{1, "1M"}, Case{1024, "1M"}, Case{1025, "2M"}, Case{2097152, "2048M"}}) {
        frmBackup->SetBackupSize(c.kb);
        EXPECT_EQ(frmBackup->lbSize->Caption(), c.shown);
        EXPECT_EQ(frmBackup->GetBackupSize(), c.kb);
        EXPECT_TRUE(frmBackup->Enabled());
    }
}

TEST_F(BackupWindows, DownloadCloseEndsOnlyARunningBackup) {
    // In mode 0 the close only hides the window; the running backup keeps saving.
    frmDownload->SetMode(0);
    frmDownload->Show();
    FrmMain->Activities.Begin(TActivity::Backup);
    frmDownload->BtnCloseClick(frmDownload->BtnClose);
    EXPECT_FALSE(frmDownload->Visible());
    EXPECT_TRUE(FrmMain->StreamSaving());

    // In mode 1 the close ends the saving and sets the progress back to 0.
    frmDownload->SetMode(1);
    frmDownload->Show();
    frmDownload->ProgressTransfer->SetCurrentLevel(40);
    frmDownload->BtnCloseClick(frmDownload->BtnClose);
    EXPECT_FALSE(frmDownload->Visible());
    EXPECT_FALSE(FrmMain->StreamSaving());
    EXPECT_EQ(frmDownload->ProgressTransfer->CurrentLevel(), 0);
    // The backup window comes back for the next span; nothing claims the backup complete.
    EXPECT_TRUE(frmBackup->Visible());
    EXPECT_TRUE(boxes.empty());
}

// Writes a recording of `frames` frames named `name` into `folder`.
void WriteRecording(const std::string& folder, const std::string& name, int frames) {
    // Frames are encoded one after another into one byte string, frame i timed 1000 + i with a
    // payload of 50 + i bytes of 1.
    std::string bytes;
    for (int i = 0; i < frames; ++i) {
        QelFrameInfo info;
        info.frameTime = 1000 + static_cast<DWORD>(i);
        const auto frame = EncodeRecordedFrame(QelAvFrame::Make(info, std::vector<BYTE>(50 + i, 1)), 1000);
        bytes.append(frame.begin(), frame.end());
    }
    testing_support::WriteFileBytes(folder + name, bytes);
}

TEST_F(BackupWindows, PlayListListsRecordingsAndBuildsMissingIndexes) {
    testing_support::TempDir folder;
    WriteRecording(folder.Str(), "20080101120000", 3);
    // This recording gets its frame index beside it, so the list has no index to build for it.
    WriteFrameOffsets(folder.Str() + "20080101120000.fdx", ScanFrameOffsets(folder.Str() + "20080101120000"));
    WriteRecording(folder.Str(), "20080101110000", 5);
    // A 10-digit name and an empty file must both be left out of the list.
    WriteRecording(folder.Str(), "2008010110", 2);                        // too short a name
    testing_support::WriteFileBytes(folder.Str() + "20080101100000", ""); // empty
    // Only the two 14-digit recordings with content are listed, in name order (110000 before
    // 120000) although written the other way round, and the reader's list holds their full paths
    // in the same order.
    ASSERT_TRUE(frmFileList->LoadFolder(folder.Str(), std::string(16, '?')));
    EXPECT_EQ(frmFileList->GetFileCount(), 2);
    ASSERT_EQ(frmFileList->lbFileList->Items()->Count(), 2);
    EXPECT_EQ(frmFileList->lbFileList->Items()->Strings(0), "20080101110000");
    EXPECT_EQ(frmFileList->lbFileList->Items()->Strings(1), "20080101120000");
    EXPECT_EQ(FrmMain->VideoReader->GetListItem(0), folder.Str() + "20080101110000");
    EXPECT_EQ(FrmMain->VideoReader->GetListItem(1), folder.Str() + "20080101120000");
    // The recording with no index beside it gets one built in the home Temporary folder, equal to
    // a fresh scan: 5 entries for its 5 frames.
    const std::string built = HomeFile("Temporary/20080101110000.fdx");
    EXPECT_EQ(ReadQelIndexFile(built), ScanFrameOffsets(folder.Str() + "20080101110000"));
    EXPECT_EQ(ReadQelIndexFile(built).size(), 5u);
    EXPECT_FALSE(fs::exists(HomeFile("Temporary/20080101120000.fdx")));
    EXPECT_TRUE(boxes.empty());

    // A folder with nothing that matches lists nothing.
    testing_support::TempDir empty;
    // An empty folder gives false and a count of 0.
    EXPECT_FALSE(frmFileList->LoadFolder(empty.Str(), std::string(16, '?')));
    EXPECT_EQ(frmFileList->GetFileCount(), 0);
}

TEST_F(BackupWindows, PlayListStopsWhenTheWorkingFolderCannotBeMade) {
    testing_support::TempDir folder;
    WriteRecording(folder.Str(), "20080101110000", 2);
    // A plain file where the Temporary folder should be keeps the folder from being made, so
    // loading stops with one box that starts with language text 59883.
    fs::remove_all(HomeFile("Temporary"));
    testing_support::WriteFileBytes(HomeFile("Temporary"), "not a folder");
    EXPECT_FALSE(frmFileList->LoadFolder(folder.Str(), std::string(16, '?')));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].rfind(Text(59883), 0), 0u) << boxes[0];
    // The blocking file is removed so the folder can be made again.
    fs::remove(HomeFile("Temporary"));
}

TEST_F(BackupWindows, AClickOnARecordingThatVanishedKeepsThePlayedRow) {
    testing_support::TempDir folder;
    WriteRecording(folder.Str(), "20080101110000", 2);
    WriteRecording(folder.Str(), "20080101120000", 2);
    ASSERT_TRUE(frmFileList->LoadFolder(folder.Str(), std::string(16, '?')));
    // Row 0 is the one playing.
    FrmMain->PlayListPos = 0;
    // The second recording is deleted after listing, so clicking its row finds no file: one box
    // shows text 59880 and the missing path, and the selection goes back to row 0.
    fs::remove(folder.Str() + "20080101120000");
    frmFileList->lbFileList->SetItemIndex(1);
    frmFileList->lbFileListClick(frmFileList->lbFileList);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], Text(59880) + "\n" + folder.Str() + "20080101120000");
    EXPECT_EQ(frmFileList->lbFileList->ItemIndex(), 0);
}

TEST_F(BackupWindows, LocalSearchCancelLeavesNoReaderAndNoFile) {
    testing_support::TempDir folder;
    WriteRecording(folder.Str(), "20080101110000", 40);
    WriteFrameOffsets(folder.Str() + "20080101110000.fdx", ScanFrameOffsets(folder.Str() + "20080101110000"));
    // A file open and its reader running, with the main window disabled, as while the search
    // window is up.
    ASSERT_TRUE(FrmMain->VideoReader->Open(folder.Str() + "20080101110000"));
    FrmMain->VideoReader->StartReader(1, 1, 4);
    FrmMain->SetEnabled(false);
    frmLocalSearch->Show();
    EXPECT_EQ(frmLocalSearch->btnFile->Caption(), Text(50988));
    // Cancel must stop the reader, close the file, enable the main window and hide the search
    // window.
    frmLocalSearch->btnCancelClick(frmLocalSearch->btnCancel);
    EXPECT_FALSE(FrmMain->VideoReader->IsReaderRunning());
    EXPECT_FALSE(FrmMain->VideoReader->IsOpen());
    EXPECT_TRUE(FrmMain->Enabled());
    EXPECT_FALSE(frmLocalSearch->Visible());
}

TEST_F(BackupWindows, LocalSearchChoosesFilesOrTheCalendar) {
    frmMenu->MaxCamera = 1;
    FrmMain->SetLocalDbMode(1);
    frmLocalSearch->Show();
    {
        // An empty answer cancels the folder choice; the window still closes, local mode drops to
        // 0 and the main window is enabled again.
        form_testing::ScopedFolderAnswer cancel("");
        frmLocalSearch->btnFileClick(frmLocalSearch->btnFile);
        EXPECT_EQ(cancel.Asked().size(), 1u);
    }
    EXPECT_EQ(FrmMain->GetLocalDbMode(), 0);
    EXPECT_FALSE(frmLocalSearch->Visible());
    EXPECT_TRUE(FrmMain->Enabled());

    frmLocalSearch->Show();
    // The calendar choice sets local mode 1 and the menu's camera count to 4.
    frmLocalSearch->btnCalendarClick(frmLocalSearch->btnCalendar);
    EXPECT_EQ(FrmMain->GetLocalDbMode(), 1);
    EXPECT_EQ(frmMenu->MaxCamera, 4);
    EXPECT_FALSE(frmLocalSearch->Visible());
    // No recorder disk: the calendar query finds no database and gives the main window back.
    EXPECT_TRUE(FrmMain->Enabled());
}

TEST_F(BackupWindows, TypeStartsAsTheSearchOptionsChose) {
    struct Case {
        int mode;
        int item;
    };
    Application->CreateForm(frmSearch);
    // Search mode 2 starts the type list at item 1, modes 1 and 3 at item 0; a new window is built
    // for each mode and its type is checked right after construction.
    for (const Case c : {Case{2, 1}, Case{1, 0}, Case{3, 0}}) {
        frmSearch->SetSearchMode(c.mode);
        const std::unique_ptr<TfrmBackup> window(new TfrmBackup(nullptr));
        EXPECT_EQ(window->cmbType->ItemIndex(), c.item) << c.mode;
    }
}

TEST_F(BackupWindows, Pictures) {
    FrmMain->SearchSource = 1;
    ASSERT_TRUE(frmBackup->SetStartTime("200801011200"));
    ASSERT_TRUE(frmBackup->SetEndTime("200801011300"));
    // 123456 KB, which the window shows as 121M.
    frmBackup->SetBackupSize(123456);
    frmBackup->Show();
    // No folder chosen yet: the videos folder of a fresh account, made for the backup.
    EXPECT_EQ(frmBackup->edtPath->Text(), std::string(std::getenv("HOME")) + "/Videos/");
    // Each window is shown with its data before its picture is saved.
    form_testing::SaveFormSnapshot(frmBackup, SnapshotPath("backup_window"));
    frmDownload->ProgressTransfer->SetMaximumLevel(100);
    frmDownload->ProgressTransfer->SetCurrentLevel(60);
    frmDownload->Show();
    form_testing::SaveFormSnapshot(frmDownload, SnapshotPath("download_window"));
    testing_support::TempDir folder;
    WriteRecording(folder.Str(), "20080101110000", 2);
    WriteRecording(folder.Str(), "20080101120000", 2);
    ASSERT_TRUE(frmFileList->LoadFolder(folder.Str(), std::string(16, '?')));
    frmFileList->Show();
    form_testing::SaveFormSnapshot(frmFileList, SnapshotPath("play_list_window"));
    // The play list picture is checked on disk as the last of the three written.
    EXPECT_TRUE(fs::exists(SnapshotPath("play_list_window")));
}

} // namespace
