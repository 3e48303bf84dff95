/*
 * Creates the program's windows and runs the application under a single-instance guard.
 * CreateHarbekWindows makes the main window first and then every other window in a fixed order.
 * HarbekWindowOrder lists the same windows' class names in that same order. RunHarbek claims the
 * program folder before any window exists, then creates the windows and runs the message loop.
 */
#include "client/HarbekWindows.h"

#include "client/AboutDlg.h"
#include "client/Wait.h"
#include "client/formlog.h"
#include "client/formupdatestat.h"
#include "client/main.h"
#include "playback/Backup.h"
#include "playback/FileList.h"
#include "playback/FileTable.h"
#include "playback/HtmlMap.h"
#include "playback/LocalSearch.h"
#include "playback/Print.h"
#include "playback/SearchDevice.h"
#include "playback/download.h"
#include "recdb/Calendar.h"
#include "recdb/HourTable.h"
#include "recdb/Loglist.h"
#include "recdb/MinTable.h"
#include "recdb/Search.h"
#include "setup/Alarm.h"
#include "setup/Camera.h"
#include "setup/Config.h"
#include "setup/CreateFolder.h"
#include "setup/Device.h"
#include "setup/Info.h"
#include "setup/Menu.h"
#include "setup/Multicast.h"
#include "setup/Network.h"
#include "setup/Record2.h"
#include "setup/SaveFolder.h"
#include "setup/Schedule.h"
#include "setup/Syslog.h"
#include "setup/System.h"
#include "setup/TimeTable.h"
#include "setup/Upload.h"
#include "setup/Vidstd.h"

#include "client/ProgramStart.h"

#include "platform/core/AppPaths.h"
#include "platform/core/Exceptions.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/SingleInstance.h"

// Built once on first call and returned by reference; its 35 names match, place by place, the 35
// windows CreateHarbekWindows makes, so a window added there needs its name at the same place
// here.
const std::vector<std::string>& HarbekWindowOrder() {
    static const std::vector<std::string> order{
        "TFrmMain",      "TFrmLog",      "TFrmUpdateStatus", "TfrmAboutDlg",     "TfrmMenu",
        "TfrmDevice",    "TfrmSystem",   "TfrmMulticast",    "TfrmNetwork",      "TfrmCamera",
        "TfrmAlarm",     "TfrmRecord2",  "TfrmCalendar",     "TfrmHourTable",    "TfrmMinTable",
        "TFrmWait",      "TfrmVidstd",   "TfrmSaveFolder",   "TfrmCreateFolder", "TfrmUpload",
        "TfrmLoglist",   "TfrmSchedule", "TfrmPrint",        "TfrmTimeTable",    "TfrmConfig",
        "TfrmSysLog",    "TfrmFileList", "TfrmInfo",         "TfrmDownload",     "TFrmSerDevice",
        "TFrmFileTable", "TfrmSearch",   "TfrmBackup",       "TfrmLocalSearch",  "TFrmHtmlMap"};
    return order;
}

namespace {

template <class T>
void Make(TWindowStart start, TFormVar<T>& window) {
    // AllAtOnce creates the window now; any other start hands it to DeferForm instead.
    if (start == TWindowStart::AllAtOnce)
        Application->CreateForm(window);
    else
        Application->DeferForm(window);
}

} // namespace

void CreateHarbekWindows(TWindowStart start) {
    // The main window is created at once whatever the start, and before every other window.
    Application->CreateForm(FrmMain);
    Make(start, FrmLog);
    Make(start, FrmUpdateStatus);
    Make(start, frmAboutDlg);
    Make(start, frmMenu);
    Make(start, frmDevice);
    Make(start, frmSystem);
    Make(start, frmMulticast);
    Make(start, frmNetwork);
    Make(start, frmCamera);
    Make(start, frmAlarm);
    Make(start, frmRecord2);
    Make(start, frmCalendar);
    Make(start, frmHourTable);
    Make(start, frmMinTable);
    Make(start, FrmWait);
    Make(start, frmVidstd);
    Make(start, frmSaveFolder);
    Make(start, frmCreateFolder);
    Make(start, frmUpload);
    Make(start, frmLoglist);
    Make(start, frmSchedule);
    Make(start, frmPrint);
    Make(start, frmTimeTable);
    Make(start, frmConfig);
    Make(start, frmSysLog);
    Make(start, frmFileList);
    Make(start, frmInfo);
    Make(start, frmDownload);
    Make(start, FrmSerDevice);
    Make(start, FrmFileTable);
    Make(start, frmSearch);
    Make(start, frmBackup);
    Make(start, frmLocalSearch);
    Make(start, FrmHtmlMap);
}

// Returns 1 only when another start is already running and its message was shown; a raised
// instance, a normal end and a caught exception all return 0.
int RunHarbek() {
    // Held until the program ends: a later start on the same folder finds this one.
    TInstanceGuard instance;
    try {
        Application->Initialize();
        // A later start during this one's end waits for it, then starts on its own.
        const auto ending = [] {
            // True once the main window exists and an end of the program has been asked, whatever
            // kind.
            return FrmMain != nullptr && FrmMain->ProgramEnd() != TFrmMain::TProgramEnd::NotAsked;
        };
        switch (instance.Claim(ProgramFolder(), ending)) {
        case TInstanceClaim::Claimed:
            break;
        case TInstanceClaim::Raised:
            // Nothing is created and the loop never runs on this path.
            return 0;
        case TInstanceClaim::Running:
            Application->MessageBox(StartupLangString(60400), StartupLangString(60401), MB_OK);
            return 1;
        }
        // Without its display, or told twice, the program neither shows a window nor waits for the
        // recorder.
        Application->OnEndNow = [&instance](TObject*) {
            // The main window is checked because this can fire before or after it exists;
            // releasing the guard lets a later start claim the folder.
            if (FrmMain != nullptr) FrmMain->EndAtOnce();
            instance.Release();
        };
        CreateHarbekWindows(TWindowStart::MainFirst);
        Application->Run();
        // The handler holds `instance` by reference, so it is cleared before the guard goes out of
        // scope.
        Application->OnEndNow = nullptr;
    } catch (const std::exception& e) {
        Application->ShowException(e);
    } catch (...) {
        // Exceptions of any other type are shown as one with an empty message.
        Application->ShowException(Exception(""));
    }
    return 0;
}
