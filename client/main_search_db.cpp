// The search start on a downloaded recorder database: whether it holds recordings, then the newest month
// into the calendar. The SQL texts and the reading of their rows come from recdb/.
#include "client/main.h"

#include "controls/BmButton.h"
#include "playback/FileTable.h"
#include "recdb/Calendar.h"
#include "recdb/HourTable.h"
#include "recdb/MinTable.h"
#include "recdb/QelDbResults.h"
#include "recdb/QelDbSql.h"
#include "recdb/Search.h"
#include "recdb/SqliteDb.h"

#include "platform/core/FileUtils.h"
#include "platform/core/StrUtils.h"

namespace {

// Joins a four-digit year with a zero-padded two-digit month, so month 7 gives "07" right after
// the year, making a six-character text for the main window's month.
std::string MonthText(const YearMonth& ym) {
    return Format("%d%02d", ym.year, ym.month);
}

// Filled means the calendar is shown; NoRows means the newest-month query gave no rows; NoMonth
// means rows came but no year and month could be read from them. Only NoRows makes callers show
// the search window again.
enum class TCalendarFill { Filled, NoRows, NoMonth };

// The newest month of the mode with its day marks into the calendar, which is then shown.
TCalendarFill FillCalendar(sqlite_db& db, int mode) {
    // Everything below depends on this one row: without a newest month there are no day marks to
    // ask for.
    const sqlite_result months = db.query(QelDbSql::NewestMonth(mode));
    if (months.empty()) return TCalendarFill::NoRows;
    const std::optional<YearMonth> ym = MonthOf(months);
    if (!ym) return TCalendarFill::NoMonth;
    frmCalendar->SetMonth(ym->year, ym->month);
    const sqlite_result days = db.query(QelDbSql::DaysOfMonth(mode, ym->year, ym->month));
    // The month's day count is passed along with the rows, so the marks are bounded by the days
    // that month actually has.
    for (const auto& [day, state] : DayMarks(days, TfrmCalendar::DaysInMonth(ym->year, ym->month)))
        frmCalendar->SetDayMark(state, day);
    // The database is closed here only on the filled path; on the other outcomes the callers close
    // it themselves.
    db.close();
    FrmMain->SetCalendarMonth(MonthText(*ym));
    frmCalendar->SetHolidayMode(0);
    frmCalendar->ShowCalendar();
    return TCalendarFill::Filled;
}

} // namespace

// Puts the window back to its idle search look after a database with nothing to show: stop-search
// button swapped back to search, the RemoteSearch activity ended, the window enabled, and the user
// told there is no data.
void TFrmMain::EndSearchWithoutData() {
    CloseWait();
    SetEnabled(true);
    BtnDisser->Hide();
    Activities.End(TActivity::RemoteSearch);
    BtnSer->SetVisible(true);
    ShowMessageBox(LoadLangString(59844), LoadLangString(59849), 0);
}

bool TFrmMain::QueryQelDbYears() {
    const std::string name = QelFileName(QELFILE_DATABASE, static_cast<DWORD>(SearchMedium));
    const std::string path = ProgramFolder + name;
    // An empty name and a missing file get the same message; the buttons have not been swapped
    // yet, so nothing needs undoing.
    if (name.empty() || !FileExists(path)) {
        CloseWait();
        ShowMessageBox(LoadLangString(59881), LoadLangString(59849), 0);
        SetEnabled(true);
        return false;
    }
    try {
        sqlite_db db;
        db.open(path);
        const bool hasData = HasRecordings(db.query(QelDbSql::NewestYear()));
        // The buttons are swapped before the data check, so EndSearchWithoutData can swap them
        // back on the empty path just as on the others.
        BtnSer->Hide();
        BtnDisser->SetVisible(true);
        if (!hasData) {
            EndSearchWithoutData();
            return false;
        }
        if (frmCalendar != nullptr) frmCalendar->ClearDayMarks();
        // Only recorder status 4 needs the camera count; any other status goes on with the search
        // at once.
        if (RecorderStatus != 4) return true;
        if (frmSearch != nullptr) frmSearch->SetSearchMode(0);
        MaxCamera = 0;
        // The mode is read before the wait, so WorkEndedMeanwhile can tell whether this tab's work
        // ended while the request was out.
        const int tab = CurrentMode;
        const int replied = SendCommandAndWait(NETCMD_CAMERA_INFO, 0, kReplyLimitMs);
        if (WorkEndedMeanwhile(tab)) return false;
        // With no answer, the window falls back to local mode and reports the silent command.
        if (replied == 0) {
            CloseWait();
            SetEnabled(true);
            CurrentMode = kModeLocal;
            ShowLocalMode();
            NoAnswer(NETCMD_CAMERA_INFO);
            return false;
        }
        // Reply 2 is a refusal: the window is enabled again but the stop-search button stays
        // shown.
        if (ReplySlot == 2) {
            CloseWait();
            SetEnabled(true);
            AddDebugLine("FAILED:", NETCMD_CAMERA_INFO);
            return false;
        }
        if (ReplySlot == 1) AddDebugLine("SUCCESS:", NETCMD_CAMERA_INFO);
        CloseWait();
        return true;
    } catch (const sqlite_exception& e) {
        // A damaged file ends the search with its reason instead of a disabled window.
        CloseWait();
        BtnDisser->Hide();
        Activities.End(TActivity::RemoteSearch);
        BtnSer->SetVisible(true);
        ShowMessageBox(e.what(), LoadLangString(59849), 0);
        SetEnabled(true);
        return false;
    }
}

void TFrmMain::QueryQelDbCalendar() {
    const std::string name = QelFileName(QELFILE_DATABASE, static_cast<DWORD>(SearchMedium));
    // An empty name ends quietly here, with no message and the wait left open.
    if (name.empty()) return;
    const std::string path = ProgramFolder + name;
    if (!FileExists(path)) {
        CloseWait();
        ShowMessageBox(LoadLangString(59881), LoadLangString(59849), 0);
        SetEnabled(true);
        return;
    }
    const int mode = frmSearch != nullptr ? frmSearch->GetSearchMode() : 0;
    // Only the all and event search modes fill a calendar; other modes leave it as it is.
    if (mode != smAll && mode != smEvent) return;
    if (SearchMedium != QELDISK_HDD) {
        // A card lists its newest recordings in the file table instead of a calendar.
        if (FrmFileTable != nullptr && FrmFileTable->ShowFiles() && FrmFileTable->GetPageCount() > 0) return;
        // The file table is hidden when it could not show files or had no pages, and the search
        // ends as empty.
        if (FrmFileTable != nullptr) FrmFileTable->Hide();
        EndSearchWithoutData();
        return;
    }
    try {
        sqlite_db db;
        db.open(path);
        const TCalendarFill fill = FillCalendar(db, mode);
        if (fill == TCalendarFill::Filled) return;
        // FillCalendar left the database open on these outcomes.
        db.close();
        EndSearchWithoutData();
        // With NoMonth the search window is not reopened.
        if (fill == TCalendarFill::NoRows && frmSearch != nullptr) frmSearch->Show();
    } catch (const sqlite_exception& e) {
        CloseWait();
        BtnDisser->Hide();
        Activities.End(TActivity::RemoteSearch);
        BtnSer->SetVisible(true);
        ShowMessageBox(e.what(), LoadLangString(59849), 0);
        SetEnabled(true);
    }
}

// ---- The disk database of a recorder disk on this computer ----

void TFrmMain::QueryPyrDbYears() {
    // Playback is reset to normal speed, forward, before a disk database is read.
    PlaySpeed = 1;
    PlayForward = 1;
    SetEnabled(false);
    ShowWait();
    const std::string path = DiskDbRoot + "pyrdb";
    if (!FileExists(path)) {
        CloseWait();
        SetEnabled(true);
        return;
    }
    try {
        sqlite_db db;
        // A failed trial open gets its own message instead of an exception, and the database is
        // opened properly only after it succeeds.
        if (db.try_open(path) == -1) {
            CloseWait();
            SetEnabled(true);
            ShowMessageBox(LoadLangString(50487), LoadLangString(50486), 0);
            return;
        }
        db.open(path);
        // With no recordings the window is just enabled again; no buttons or activity are involved
        // here, unlike the remote search.
        if (!HasRecordings(db.query(QelDbSql::NewestYear()))) {
            CloseWait();
            SetEnabled(true);
            ShowMessageBox(LoadLangString(59844), LoadLangString(59849), 0);
            return;
        }
        if (frmCalendar != nullptr) frmCalendar->ClearDayMarks();
        if (frmHourTable != nullptr) frmHourTable->ClearCells();
        if (frmMinTable != nullptr) frmMinTable->ClearCells();
        if (frmSearch != nullptr) {
            frmSearch->SetSearchMode(0);
            frmSearch->Show();
        }
        CloseWait();
    } catch (const sqlite_exception& e) {
        CloseWait();
        SetEnabled(true);
        ShowMessageBox(e.what(), LoadLangString(50486), 0);
    }
}

void TFrmMain::QueryPyrDbCalendar() {
    const int mode = frmSearch != nullptr ? frmSearch->GetSearchMode() : 0;
    try {
        sqlite_db db;
        if (FileExists(DiskDbRoot + "pyrdb")) db.open(DiskDbRoot + "pyrdb");
        const TCalendarFill fill = FillCalendar(db, mode);
        if (fill == TCalendarFill::Filled) return;
        db.close();
        CloseWait();
        SetEnabled(true);
        ShowMessageBox(LoadLangString(59844), LoadLangString(59849), 0);
        if (fill == TCalendarFill::NoRows && frmSearch != nullptr) frmSearch->Show();
    } catch (const sqlite_exception& e) {
        CloseWait();
        SetEnabled(true);
        ShowMessageBox(e.what(), LoadLangString(59849), 0);
    }
}
