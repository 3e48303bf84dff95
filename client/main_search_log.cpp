// The recorder's log list, asked for from the setup menu: the log database downloaded, read newest
// first into the log list window.
#include "client/main.h"

#include "client/LinkWait.h"
#include "net/WSocket.h"
#include "recdb/Loglist.h"
#include "recdb/QelDbResults.h"
#include "recdb/QelDbSql.h"
#include "recdb/SqliteDb.h"
#include "setup/Menu.h"

namespace {

// Pause after the log file arrives and before it is read.
constexpr DWORD kLogSettleMs = 1000;

// Brings the setup menu back enabled after the log could not be shown.
void ShowSetupMenuAgain() {
    if (frmMenu == nullptr) return;
    frmMenu->SetEnabled(true);
    frmMenu->Show();
}

} // namespace

void TFrmMain::ShowDeviceLog() {
    if (CliSocket->State() != wsConnected) {
        ShowMessageBox(LoadLangString(59869), LoadLangString(59856), 0);
        btnLocal_mClick(this);
        return;
    }
    SetEnabled(false);
    ShowWait();
    MaxCamera = 0;
    // Shared failure path for both requests: answered means the recorder replied with a refusal,
    // otherwise it stayed silent.
    const auto fail = [this](bool answered, DWORD command) {
        // A way out took the pass meanwhile and closed the menu: it stays closed.
        if (!Activities.Running(TActivity::SetupPass)) return;
        CloseWait();
        ShowSetupMenuAgain();
        if (answered)
            AddDebugLine("FAILED:", command);
        else
            NoAnswer(command);
    };
    // The camera count is asked for first; the log is requested only after that reply.
    if (SendCommandAndWait(NETCMD_CAMERA_INFO, 0, kReplyLimitMs, 0, TActivity::SetupPass) == 0) {
        fail(false, NETCMD_CAMERA_INFO);
        return;
    }
    if (ReplySlot == 2) {
        fail(true, NETCMD_CAMERA_INFO);
        return;
    }
    if (ReplySlot == 1) AddDebugLine("SUCCESS:", NETCMD_CAMERA_INFO);

    // Cleared so that only the log file arriving after this request ends the wait below.
    FileReceived = 0;
    if (SendCommandAndWait(NETCMD_FILE_REQUEST, QELFILE_LOGLIST, kReplyLimitMs, 0, TActivity::SetupPass) ==
        0) {
        fail(false, NETCMD_FILE_REQUEST);
        return;
    }
    // Reply 1 is logged as a success; replies above 2 go on without a debug line; 1 and 2 aside,
    // anything at or below 2 fails.
    if (ReplySlot == 1) {
        AddDebugLine("SUCCESS:", NETCMD_FILE_REQUEST);
    } else if (ReplySlot <= 2) {
        fail(true, NETCMD_FILE_REQUEST);
        return;
    }
    switch (WaitForFiles(TActivity::SetupPass, [this] { return FileReceived != 0; })) {
    case TWaitEnd::Terminated:
    case TWaitEnd::Ended:
        return;
    case TWaitEnd::TimedOut:
        // What the recorder sends next is not the log's.
        AbandonFile();
        // The wait stays open until here so the user sees it close together with the message.
        CloseWait();
        if (!LastWaitFileNotWhole().empty())
            TellFileNotWhole(59856);
        else
            ShowMessageBox(LoadLangString(59858), LoadLangString(59856), 0);
        ShowSetupMenuAgain();
        // Cleared again so a log arriving late is not taken as the next request's file.
        FileReceived = 0;
        return;
    case TWaitEnd::Done:
        break;
    }
    // The list is emptied before the pause, so a pass that ends meanwhile leaves no stale entries.
    frmLoglist->lbLogList->Items()->Clear();
    // Only a full second with the pass still running lets the log be read; any other end means a
    // way out already took the pass.
    if (PumpFor(TActivity::SetupPass, Activities, kLogSettleMs) != TWaitEnd::TimedOut) return;
    try {
        sqlite_db db;
        db.open(ProgramFolder + QelFileName(QELFILE_LOGLIST));
        const std::vector<std::string> lines = LogLines(db.query(QelDbSql::LogList()));
        db.close();
        TStrings* items = frmLoglist->lbLogList->Items();
        // BeginUpdate and EndUpdate bracket the adds so the list redraws once rather than once per
        // line.
        items->BeginUpdate();
        for (const std::string& line : lines)
            items->Add(line);
        items->EndUpdate();
    } catch (const sqlite_exception& e) {
        // A damaged log leaves the menu usable and says why.
        CloseWait();
        ShowMessageBox(e.what(), LoadLangString(59856), 0);
        ShowSetupMenuAgain();
        return;
    }
    CloseWait();
    frmLoglist->Show();
}
