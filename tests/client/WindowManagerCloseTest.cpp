// The window manager's close (the close button it draws on every window, Alt+F4) on each of the
// program's windows, reached as the user reaches it against the simulated recorder and closed by the
// window system's close event: one table whose rows name the window, the way out its close takes and,
// by hand, the windows that show and those that take no input afterwards. A window without a way out
// stays. Then the main window's close while a dialog is up, which ends the program as SIGTERM does.
//
// Where no button of the program leads to a window (the configuration window, the multicast page whose
// button is never enabled, a recorder that has not told its video standard) or a dialog would only come
// with a wait, the handler is called as the button would call it, or the window shown as its users show it.
#include "tests/client/SessionRig.h"

#include "client/formupdatestat.h"
#include "playback/Backup.h"
#include "playback/FileList.h"
#include "playback/FileTable.h"
#include "playback/HtmlMap.h"
#include "playback/LocalSearch.h"
#include "playback/Print.h"
#include "playback/download.h"
#include "recdb/Loglist.h"
#include "setup/Alarm.h"
#include "setup/Camera.h"
#include "setup/Config.h"
#include "setup/CreateFolder.h"
#include "setup/Device.h"
#include "setup/Info.h"
#include "setup/Menu.h"
#include "setup/Multicast.h"
#include "setup/Network.h"
#include "setup/PageSupport.h"
#include "setup/Record2.h"
#include "setup/SaveFolder.h"
#include "setup/Schedule.h"
#include "setup/Syslog.h"
#include "setup/System.h"
#include "setup/TimeTable.h"
#include "setup/Upload.h"
#include "setup/Vidstd.h"

#include "formats/SetupIni.h"
#include "platform/core/FileUtils.h"
#include "platform/core/IniFiles.h"
#include "platform/vcl/TestHooks.h"
#include "tests/support/PumpUntil.h"

#include <filesystem>
#include <functional>
#include <set>
#include <string>

namespace client_tests {
namespace {

namespace fs = std::filesystem;
using testing_support::FakeTick;
using testing_support::ReadFileBytes;

enum class TRow {
    Connect,
    UpgradeProgress,
    About,
    Wait,
    SetupMenu,
    DevicePage,
    CameraPage,
    AlarmPage,
    SystemPage,
    VideoStandard,
    RecordingPage,
    SchedulePage,
    TimeTable,
    HolidayCalendar,
    NetworkPage,
    MulticastPage,
    InfoPage,
    LogList,
    SaveFolder,
    CreateFolder,
    ConfigWindow,
    Upload,
    ClientLog,
    MediumChooser,
    SearchOptions,
    Calendar,
    HourTable,
    MinuteTable,
    CardTable,
    BackupWindow,
    Download,
    LocalSearch,
    PlayList,
    Map,
    Print,
};

using TNames = std::set<std::string>;

struct CloseRow {
    TRow row;
    const char* name;
    const char* form;
    // The control whose press the close is; "" where it is none: a window without a way out stays, the
    // map closes as its title bar's close does.
    const char* wayOut;
    // By hand: the windows that show once the close is handled, and those of them that take no input.
    TNames showing;
    TNames blocked;
};

void PrintTo(const CloseRow& r, std::ostream* out) {
    *out << r.name;
}

const std::string kMain = "TFrmMain";

const CloseRow kRows[] = {
    {TRow::Connect, "Connect", "TFrmLog", "BtnClose", {kMain}, {}},
    // Installing goes on; the recorder's next progress shows the window again, as after CLOSE.
    {TRow::UpgradeProgress, "UpgradeProgress", "TFrmUpdateStatus", "BtnClose", {kMain}, {}},
    {TRow::About, "About", "TfrmAboutDlg", "Button1", {kMain}, {}},
    {TRow::Wait, "Wait", "TFrmWait", "", {kMain, "TFrmWait"}, {kMain, "TFrmWait"}},
    {TRow::SetupMenu, "SetupMenu", "TfrmMenu", "btnCancel", {kMain}, {}},
    {TRow::DevicePage, "DevicePage", "TfrmDevice", "btnCancel", {kMain, "TfrmMenu"}, {kMain}},
    {TRow::CameraPage, "CameraPage", "TfrmCamera", "btnCancel", {kMain, "TfrmDevice"}, {kMain}},
    {TRow::AlarmPage, "AlarmPage", "TfrmAlarm", "btnCancel", {kMain, "TfrmDevice"}, {kMain}},
    {TRow::SystemPage, "SystemPage", "TfrmSystem", "btnCancel", {kMain, "TfrmMenu"}, {kMain}},
    {TRow::VideoStandard, "VideoStandard", "TfrmVidstd", "", {kMain, "TfrmVidstd"}, {kMain}},
    {TRow::RecordingPage, "RecordingPage", "TfrmRecord2", "btnCancel", {kMain, "TfrmMenu"}, {kMain}},
    {TRow::SchedulePage, "SchedulePage", "TfrmSchedule", "btnPrev", {kMain, "TfrmRecord2"}, {kMain}},
    {TRow::TimeTable, "TimeTable", "TfrmTimeTable", "btnPrev", {kMain, "TfrmSchedule"}, {kMain}},
    {TRow::HolidayCalendar, "HolidayCalendar", "TfrmCalendar", "btnLive", {kMain, "TfrmSchedule"}, {kMain}},
    {TRow::NetworkPage, "NetworkPage", "TfrmNetwork", "btnCancel", {kMain, "TfrmMenu"}, {kMain}},
    {TRow::MulticastPage,
     "MulticastPage",
     "TfrmMulticast",
     "btnCancel",
     {kMain, "TfrmMenu", "TfrmNetwork"},
     {kMain}},
    {TRow::InfoPage, "InfoPage", "TfrmInfo", "btnPrev", {kMain, "TfrmMenu"}, {kMain}},
    // EXIT's own close enables the main window beside the menu.
    {TRow::LogList, "LogList", "TfrmLoglist", "btnExit", {kMain, "TfrmMenu"}, {}},
    {TRow::SaveFolder, "SaveFolder", "TfrmSaveFolder", "btnCancel", {kMain, "TfrmMenu"}, {kMain}},
    {TRow::CreateFolder,
     "CreateFolder",
     "TfrmCreateFolder",
     "btnCancel",
     {kMain, "TfrmMenu", "TfrmSaveFolder"},
     {kMain}},
    {TRow::ConfigWindow, "ConfigWindow", "TfrmConfig", "BtnCancel", {kMain}, {}},
    {TRow::Upload, "Upload", "TfrmUpload", "BtnCancel", {kMain}, {}},
    {TRow::ClientLog, "ClientLog", "TfrmSysLog", "BtnClose", {kMain}, {}},
    {TRow::MediumChooser, "MediumChooser", "TFrmSerDevice", "btnCancel", {kMain}, {}},
    {TRow::SearchOptions, "SearchOptions", "TfrmSearch", "btnCancel", {kMain, "TFrmSerDevice"}, {kMain}},
    {TRow::Calendar, "Calendar", "TfrmCalendar", "btnLive", {kMain, "TfrmSearch"}, {kMain}},
    {TRow::HourTable, "HourTable", "TfrmHourTable", "btnBack", {kMain, "TfrmCalendar"}, {kMain}},
    {TRow::MinuteTable, "MinuteTable", "TfrmMinTable", "btnBack", {kMain, "TfrmHourTable"}, {kMain}},
    {TRow::CardTable, "CardTable", "TFrmFileTable", "btnCancel", {kMain, "TfrmSearch"}, {kMain}},
    {TRow::BackupWindow, "BackupWindow", "TfrmBackup", "btnCancel", {kMain, "TfrmCalendar"}, {kMain}},
    // CLOSE during a span backup ends it whole; the backup window comes back.
    {TRow::Download, "Download", "TfrmDownload", "BtnClose", {kMain, "TfrmBackup"}, {kMain}},
    {TRow::LocalSearch, "LocalSearch", "TfrmLocalSearch", "btnCancel", {kMain}, {}},
    {TRow::PlayList, "PlayList", "TfrmFileList", "BtnClose", {kMain}, {}},
    // No button of its own: the title bar's close, which its border icons ask for, hides it.
    {TRow::Map, "Map", "TFrmHtmlMap", "", {kMain}, {}},
    {TRow::Print, "Print", "TfrmPrint", "btnClose", {kMain}, {}},
};

class CloseRig : public SessionRig {
protected:
    static TNames Blocked() {
        TNames out;
        for (int i = 0; i < Screen->FormCount(); ++i)
            if (TForm* f = Screen->Forms(i); f->Visible() && f->InputBlocked()) out.insert(f->ClassName());
        return out;
    }

    void OpenSetupMenu() {
        FrmMain->btnLive_mClick(FrmMain->btnLive_m);
        FrmMain->BtnSetupClick(FrmMain->BtnSetup);
        ASSERT_TRUE(frmMenu->Visible());
    }
    void OpenSchedule() {
        ASSERT_NO_FATAL_FAILURE(OpenSetupMenu());
        frmMenu->btnRecordClick(frmMenu->btnRecord);
        form_testing::ProcessEvents();
        ASSERT_TRUE(frmRecord2->Visible());
        frmRecord2->btnScheduleClick(frmRecord2->btnSchedule);
    }
    void OpenChooser() {
        Answer(mrYes);
        FrmMain->btnSer_mClick(FrmMain->btnSer_m);
        whileBoxUp = nullptr;
        FrmMain->BtnSerClick(FrmMain->BtnSer);
        ASSERT_TRUE(FrmSerDevice->Visible());
    }
    void OpenCalendar() {
        ASSERT_NO_FATAL_FAILURE(OpenChooser());
        FrmSerDevice->btnHDD->OnClick(FrmSerDevice->btnHDD);
        frmSearch->btnAllClick(frmSearch->btnAll);
        ASSERT_TRUE(frmCalendar->Visible());
    }
    void OpenHourTable() {
        ASSERT_NO_FATAL_FAILURE(OpenCalendar());
        frmCalendar->DayCellClick(TfrmCalendar::FirstWeekday(2008, 1));
        frmCalendar->btnOkClick(frmCalendar->btnOk);
    }
    void OpenSpanBackup() {
        ASSERT_NO_FATAL_FAILURE(OpenCalendar());
        ASSERT_TRUE(frmBackup->SetStartTime("200801010900"));
        ASSERT_TRUE(frmBackup->SetEndTime("200801010902"));
        frmCalendar->btnBackupClick(frmCalendar->btnBackup);
        ASSERT_TRUE(frmBackup->Visible());
    }
    // The span backup running, the recorder caught half-way through it.
    void RunSpanBackup(recsim::RecSim& sim) {
        recsim::SimFaults f = sim.Faults();
        f.holdStreamAfterFrames = 60;
        sim.SetFaults(f);
        ASSERT_NO_FATAL_FAILURE(OpenSpanBackup());
        form_testing::ScopedFolderAnswer folder(backupFolder_.Str());
        frmBackup->btnBrowseClick(frmBackup->btnBrowse);
        frmBackup->btnBackupStartClick(frmBackup->btnBackupStart);
        ASSERT_TRUE(frmDownload->Visible());
        ASSERT_TRUE(PumpReal([&] { return sim.AvFramesSent() >= 60 && FrmMain->Saver.FramesInFile() > 0; }));
    }
    void OpenLocalSearch() {
        Disconnect();
        FrmMain->BtnSearchClick(FrmMain->BtnSearch);
        ASSERT_TRUE(frmLocalSearch->Visible());
    }

    // Opens the row's window as the user does; returns it.
    TForm* Reach(TRow row, recsim::RecSim& sim) {
        switch (row) {
        case TRow::Connect:
            Disconnect();
            FrmMain->BtnConnectClick(FrmMain->BtnConnect);
            return FrmLog;
        case TRow::UpgradeProgress: {
            testing_support::WriteFileBytes(HomeFile("fw.bin"), std::string(10000, 'F'));
            form_testing::ScopedFileAnswer file(HomeFile("fw.bin"));
            FrmMain->BtnUpgradeClick(FrmMain->BtnUpgrade);
            // Installing: the recorder reports its progress.
            EXPECT_TRUE(PumpReal([] { return FrmUpdateStatus->ProgressUpdate->CurrentLevel() > 0; }));
            return FrmUpdateStatus;
        }
        case TRow::About:
            return frmAboutDlg; // modal: opened by the row's own run
        case TRow::Wait:
            // As every wait of the program has it: the main window disabled under the wait window.
            FrmWait->Show();
            FrmMain->SetEnabled(false);
            return FrmWait;
        case TRow::SetupMenu:
            // An edit the close must take back: the system page's title, taken with its OK.
            OpenSetupMenu();
            frmMenu->btnSystemClick(frmMenu->btnSystem);
            frmSystem->edtTitle->SetText("COACH 7");
            frmSystem->btnOkClick(frmSystem->btnOk);
            EXPECT_NE(ReadFileBytes(setup_pages::SetupFolder() + "config.ini"),
                      *sim.ServedFile(QELFILE_CONFIG));
            return frmMenu;
        case TRow::DevicePage:
            OpenSetupMenu();
            frmMenu->btnDeviceClick(frmMenu->btnDevice);
            return frmDevice;
        case TRow::CameraPage:
        case TRow::AlarmPage:
            OpenSetupMenu();
            frmMenu->btnDeviceClick(frmMenu->btnDevice);
            if (row == TRow::AlarmPage) {
                frmDevice->btnAlarmClick(frmDevice->btnAlarm);
                return frmAlarm;
            }
            frmDevice->btnCameraClick(frmDevice->btnCamera);
            return frmCamera;
        case TRow::SystemPage:
            OpenSetupMenu();
            frmMenu->btnSystemClick(frmMenu->btnSystem);
            return frmSystem;
        case TRow::VideoStandard:
            OpenSetupMenu();
            // A recorder that has told no cameras on the first pass, and so not its video standard: the
            // page asks for it.
            FrmMain->MaxCamera = 0;
            frmMenu->VideoStandard = 0;
            frmMenu->btnRecordClick(frmMenu->btnRecord);
            return frmVidstd;
        case TRow::RecordingPage:
            // A schedule edit the close must take back: one row of the time table stepped.
            OpenSchedule();
            frmSchedule->btnTime_TableClick(frmSchedule->btnTime_Table);
            frmTimeTable->StepRow(0);
            frmTimeTable->btnPrevClick(frmTimeTable->btnPrev);
            frmSchedule->btnPrevClick(frmSchedule->btnPrev);
            EXPECT_NE(ReadFileBytes(setup_pages::SetupFolder() + "schedule.dat"),
                      *sim.ServedFile(QELFILE_SCHEDULE));
            return frmRecord2;
        case TRow::SchedulePage:
            OpenSchedule();
            return frmSchedule;
        case TRow::TimeTable:
            OpenSchedule();
            frmSchedule->btnTime_TableClick(frmSchedule->btnTime_Table);
            return frmTimeTable;
        case TRow::HolidayCalendar:
            OpenSchedule();
            frmSchedule->btnHolidayClick(frmSchedule->btnHoliday);
            return frmCalendar;
        case TRow::NetworkPage:
        case TRow::MulticastPage:
            OpenSetupMenu();
            frmMenu->btnNetworkClick(frmMenu->btnNetwork);
            if (row == TRow::NetworkPage) return frmNetwork;
            frmNetwork->btnMulticastClick(frmNetwork->btnMulticast);
            return frmMulticast;
        case TRow::InfoPage:
            OpenSetupMenu();
            frmMenu->btnInfoClick(frmMenu->btnInfo);
            return frmInfo;
        case TRow::LogList:
            OpenSetupMenu();
            frmMenu->btnLoglistClick(frmMenu->btnLoglist);
            EXPECT_TRUE(FileExists(FrmMain->ProgramFolder + "loglist.db"));
            return frmLoglist;
        case TRow::SaveFolder:
        case TRow::CreateFolder:
            OpenSetupMenu();
            frmMenu->btnSaveClick(frmMenu->btnSave);
            if (row == TRow::SaveFolder) return frmSaveFolder;
            frmSaveFolder->btnCreateFolderClick(frmSaveFolder->btnCreateFolder);
            return frmCreateFolder;
        case TRow::ConfigWindow:
            frmConfig->Show();
            return frmConfig;
        case TRow::Upload:
            FrmMain->Button3Click(FrmMain->Button3);
            return frmUpload;
        case TRow::ClientLog:
            FrmMain->BtnLoglistClick(FrmMain->BtnLoglist);
            return frmSysLog;
        case TRow::MediumChooser:
            OpenChooser();
            return FrmSerDevice;
        case TRow::SearchOptions:
            OpenChooser();
            FrmSerDevice->btnHDD->OnClick(FrmSerDevice->btnHDD);
            return frmSearch;
        case TRow::Calendar:
            OpenCalendar();
            return frmCalendar;
        case TRow::HourTable:
            OpenHourTable();
            return frmHourTable;
        case TRow::MinuteTable:
            OpenHourTable();
            frmHourTable->HourCellClick(0, 9);
            frmHourTable->btnOk2Click(frmHourTable->btnOk);
            return frmMinTable;
        case TRow::CardTable:
            OpenChooser();
            FrmSerDevice->btnCF->OnClick(FrmSerDevice->btnCF);
            frmSearch->btnAllClick(frmSearch->btnAll);
            return FrmFileTable;
        case TRow::BackupWindow:
            OpenSpanBackup();
            return frmBackup;
        case TRow::Download:
            RunSpanBackup(sim);
            return frmDownload;
        case TRow::LocalSearch:
            OpenLocalSearch();
            return frmLocalSearch;
        case TRow::PlayList: {
            OpenLocalSearch();
            fs::create_directories(HomeFile("plays"));
            recmaker::Write(HomeFile("plays/200801010900000"), recmaker::Stream(1199178000, 4, 30, 1, false),
                            1);
            form_testing::ScopedFolderAnswer answer(HomeFile("plays"));
            frmLocalSearch->btnFileClick(frmLocalSearch->btnFile);
            return frmFileList;
        }
        case TRow::Map:
            // As the map button shows it once the map can be reached.
            FrmHtmlMap->Show();
            return FrmHtmlMap;
        case TRow::Print:
            FrmMain->MenuItemPrintCam1->OnClick(FrmMain->MenuItemPrintCam1);
            return frmPrint;
        }
        return nullptr;
    }

    // What the row's way out leaves besides its windows, by hand.
    void ExpectRowOutcome(TRow row, recsim::RecSim& sim) {
        const std::string folder = setup_pages::SetupFolder();
        switch (row) {
        case TRow::SetupMenu:
            EXPECT_EQ(ReadFileBytes(folder + "config.ini"), *sim.ServedFile(QELFILE_CONFIG));
            EXPECT_FALSE(FileExists(folder + "temp_config.ini"));
            EXPECT_FALSE(FrmMain->Activities.Running(TActivity::SetupPass));
            break;
        case TRow::RecordingPage:
            EXPECT_EQ(ReadFileBytes(folder + "schedule.dat"), *sim.ServedFile(QELFILE_SCHEDULE));
            EXPECT_FALSE(FileExists(folder + "temp_schedule.dat"));
            EXPECT_TRUE(FrmMain->Activities.Running(TActivity::SetupPass));
            break;
        case TRow::LogList:
            EXPECT_FALSE(FileExists(FrmMain->ProgramFolder + "loglist.db"));
            break;
        case TRow::ClientLog:
            EXPECT_EQ(FrmMain->SysLogShown, 0);
            break;
        case TRow::PlayList:
            EXPECT_EQ(FrmMain->FileListShown, 0);
            break;
        case TRow::MediumChooser:
            EXPECT_EQ(FrmSerDevice->GetMedia(), 3); // cancelled
            EXPECT_TRUE(FrmMain->BtnSer->Visible());
            EXPECT_FALSE(FrmMain->BtnDisser->Visible());
            break;
        case TRow::Download:
            EXPECT_FALSE(FrmMain->Activities.Running(TActivity::Backup));
            EXPECT_FALSE(FrmMain->Saver.FileOpen());
            EXPECT_TRUE(sim.Log().WaitForCommand(NETCMD_SEARCH_STOP, testing_support::kEventLimitMs));
            break;
        case TRow::Connect:
        case TRow::LocalSearch:
        case TRow::Print:
            EXPECT_TRUE(Idle());
            break;
        default:
            break;
        }
    }

    testing_support::TempDir backupFolder_;
};

class WindowManagerClose : public CloseRig, public ::testing::WithParamInterface<CloseRow> {};

TEST_P(WindowManagerClose, TakesTheWindowsWayOut) {
    const CloseRow& r = GetParam();
    recsim::RecSim& sim = Recorder();
    ASSERT_NO_FATAL_FAILURE(LogInTo(sim));
    TForm* form = nullptr;
    if (r.row == TRow::About) {
        // A modal window of the program's own: its loop runs, no answer is given.
        const TModalHook answers = SetModalHook(nullptr);
        form_testing::RunLater([] {
            form_testing::RequestWindowClose(frmAboutDlg);
            // Answered here when the close was not taken.
            if (frmAboutDlg->ModalResult() == mrNone) frmAboutDlg->SetModalResult(mrOk);
        });
        FrmMain->BtnAboutClick(FrmMain->BtnAbout);
        SetModalHook(answers);
        form = frmAboutDlg;
        EXPECT_EQ(form->ModalResult(), mrCancel);
    } else {
        form = Reach(r.row, sim);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_NE(form, nullptr);
        ASSERT_TRUE(form->Visible());
        // The way out is there for the user to press.
        if (*r.wayOut != 0) {
            const TControl* control = form_testing::FindControlByName(form, r.wayOut);
            EXPECT_TRUE(control->Visible() && control->Enabled() && !form->InputBlocked()) << r.wayOut;
        }
        form_testing::RequestWindowClose(form);
    }
    EXPECT_EQ(form->ClassName(), r.form);
    // A window may go by a message it posts itself, taken later on a busy machine.
    EXPECT_TRUE(
        testing_support::PumpUntil([&] { return ShowingWindows() == r.showing; }, "the windows left"));
    EXPECT_EQ(ShowingWindows(), r.showing);
    EXPECT_EQ(Blocked(), r.blocked);
    ExpectRowOutcome(r.row, sim);
    EXPECT_TRUE(FrmMain->ProgramEnd() == TFrmMain::TProgramEnd::NotAsked);
}

INSTANTIATE_TEST_SUITE_P(EveryWindow, WindowManagerClose, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<CloseRow>& info) { return info.param.name; });

// The table names every window the program defines; the main window's close is the power button's.
TEST(WindowManagerCloseTable, HasARowForEveryFormDefinition) {
    TNames defined, tabled{kMain};
    for (const auto& entry : fs::directory_iterator(ClientWindows::BuildResources() + "/forms")) {
        const std::string text = ReadFileBytes(entry.path().string());
        const std::size_t colon = text.find(": "), end = text.find_first_of("\r\n");
        ASSERT_LT(colon, end) << entry.path();
        defined.insert(text.substr(colon + 2, end - colon - 2));
    }
    for (const CloseRow& r : kRows)
        tabled.insert(r.form);
    EXPECT_EQ(defined.size(), 35u);
    EXPECT_EQ(tabled, defined);
}

// The main window's close while a dialog is up: not dropped, but the orderly end a termination signal
// takes, the dialog's work ended with the rest.
class MainWindowBehindADialog : public CloseRig {};

TEST_F(MainWindowBehindADialog, EndsTheProgramAsATerminationSignalDoes) {
    struct Case {
        const char* name;
        std::function<void(recsim::RecSim&)> open;
        TActivity work;
        // Closed inside the wait of the chooser's hard disk press, the database coming slowly.
        bool inDatabaseWait;
    };
    const Case cases[] = {
        {"setup menu", [this](recsim::RecSim&) { OpenSetupMenu(); }, TActivity::SetupPass, false},
        {"DOWNLOAD window of a span backup", [this](recsim::RecSim& sim) { RunSpanBackup(sim); },
         TActivity::Backup, false},
        {"database wait",
         [this](recsim::RecSim& sim) {
             recsim::SimFaults f = sim.Faults();
             f.slowFilePiece = 64;
             f.slowFileGapMs = 40;
             sim.SetFaults(f);
             OpenChooser();
         },
         TActivity::SearchDownload, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recsim::RecSim& sim = Recorder();
        ASSERT_NO_FATAL_FAILURE(LogInTo(sim));
        fs::create_directories(Home() + "Temporary");
        FrmMain->VideoStandard = kVideoStandardNtsc;
        ASSERT_NO_FATAL_FAILURE(c.open(sim));
        bool workRan = false, mainDisabled = false;
        const auto close = [&] {
            workRan = FrmMain->Activities.Running(c.work);
            mainDisabled = !FrmMain->Enabled();
            form_testing::RequestWindowClose(FrmMain);
            // A close not taken leaves the program running: the test ends it.
            if (!form_testing::WaitUntil(
                    [] { return FrmMain->ProgramEnd() != TFrmMain::TProgramEnd::NotAsked; }, 3000))
                Application->Terminate();
        };
        {
            // The shut-down's pause runs on the tick source, here in fast steps.
            FakeTick tick(1000, 100);
            form_testing::RunLater([&] {
                if (!c.inDatabaseWait) return close();
                form_testing::RunLater(close);
                FrmSerDevice->btnHDD->OnClick(FrmSerDevice->btnHDD);
            });
            Application->Run();
        }
        EXPECT_TRUE(workRan);
        EXPECT_TRUE(mainDisabled);
        EXPECT_TRUE(Application->Terminated());
        EXPECT_TRUE(FrmMain->ProgramEnd() == TFrmMain::TProgramEnd::Closing);
        EXPECT_FALSE(FrmMain->Activities.Running(c.work));
        EXPECT_FALSE(FrmMain->Saver.FileOpen());
        EXPECT_TRUE(sim.WaitForCommandConnection(false, testing_support::kEventLimitMs));
        EXPECT_FALSE(fs::exists(Home() + "Temporary"));
        EXPECT_EQ(TIniFile(HomeFile("setup.ini")).ReadString("setup", "standard", ""), "NTSC");
        TearDown();
        SetUp();
    }
}

} // namespace
} // namespace client_tests
