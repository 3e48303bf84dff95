// A remote search from the main window against the simulated recorder: the database downloaded, the
// calendar, hour and minute tables filled from it, the searched stream started and stopped; and the
// ways such a search ends early.
#include "tests/recdb/SearchRig.h"

#include "client/Wait.h"
#include "playback/Qelvidfile.h"
#include "recdb/KeyTime.h"
#include "recdb/SqliteDb.h"
#include "tests/sqlite2/SchemaImage.h"

#include "platform/core/FileUtils.h"
#include "platform/core/StrUtils.h"
#include "platform/vcl/FormTesting.h"
#include "platform/vcl/TestHooks.h"
#include "tests/support/PumpUntil.h"

#include <filesystem>
#include <map>

namespace search_tests {
namespace {

using client_tests::ReplyResult;
using client_tests::SilentReply;
using client_tests::TSeenBox;

// What a direct query of the database file gives for a month: day -> 2 with an event, else 1.
std::vector<std::pair<int, int>> DaysInFile(const std::string& path, int year, int month) {
    // Each day starts at 0 when first read, and each of its rows can only raise it, to 1 for a row
    // with event_type 0 and to 2 for any other. Row order therefore doesn't matter: a day with
    // rows of event_type 0 and 5 ends at 2 whichever comes first.
    sqlite_db db;
    db.open(path);
    std::map<int, int> days;
    for (const auto& row : db.query("SELECT day, event_type FROM daylist WHERE year = " +
                                    std::to_string(year) + " AND month = " + std::to_string(month))) {
        int& state = days[std::stoi(row.at("day"))];
        state = std::max(state, std::stoi(row.at("event_type")) != 0 ? 2 : 1);
    }
    // std::map keeps the days in ascending order. The pairs therefore compare element by element
    // with CalendarMarks(), which the tests read in the same day order.
    return {days.begin(), days.end()};
}

void SaveSnapshot(TForm* form, const std::string& name) {
    // The name "x" only serves to find the client rig's snapshot file. Two levels above it, a
    // "recdb" folder takes this file's pictures, so the folder doesn't depend on the name passed
    // in.
    const std::filesystem::path folder =
        std::filesystem::path(client_tests::ClientWindows::SnapshotPath("x")).parent_path().parent_path() /
        "recdb";
    // create_directories returns without error when the folder already exists, so every snapshot
    // may call it.
    std::filesystem::create_directories(folder);
    form_testing::SaveFormSnapshot(form, (folder / (name + ".png")).string());
}

// SearchFlow adds nothing to SearchRig. It gives these tests their suite name and is the base of
// DiskSearch.
class SearchFlow : public SearchRig {};

TEST_F(SearchFlow, CalendarHourAndMinuteTablesLeadToTheSearchedStream) {
    // ChooseHardDisk picks the recorder disk in the medium chooser. That makes the client request
    // the database, store it in the home folder and open the search options.
    recsim::RecSim& sim = LoggedIn(StoreOptions());
    ChooseHardDisk();
    const std::string db = HomeFile("qeldbfile_hdd.db");
    // The stored file must match, byte for byte, what the simulator served as the HDD database.
    ASSERT_EQ(testing_support::ReadFileBytes(db), *sim.ServedFile(QELFILE_DATABASE, QELDISK_HDD));
    EXPECT_TRUE(DebugHas("SUCCESS:105"));
    ASSERT_TRUE(frmSearch->Visible());
    EXPECT_FALSE(FrmSerDevice->Visible());
    EXPECT_FALSE(FrmWait->Visible());
    // The main window stays disabled while the search dialogs are open. It is enabled again only
    // once the searched stream plays.
    EXPECT_FALSE(FrmMain->Enabled());
    EXPECT_TRUE(FrmMain->BtnDisser->Visible());
    EXPECT_FALSE(FrmMain->BtnSer->Visible());
    // Channel search stays off for a recorder search. A disk database enables it, as
    // CalendarFromTheDiskDatabase shows.
    EXPECT_FALSE(frmSearch->btnChannel->Enabled());

    // The newest month, marked as the file has it.
    frmSearch->btnAllClick(frmSearch->btnAll);
    ASSERT_TRUE(frmCalendar->Visible());
    // The month key is YYYYMM, and the calendar opens on the newest month in the database.
    EXPECT_EQ(FrmMain->GetCalendarMonth(), "200801");
    EXPECT_EQ(frmCalendar->ShownYear(), 2008);
    // The direct query ties the marks to the file. The literal list fixes the store's content: 1
    // and 2 January, both with events.
    EXPECT_EQ(CalendarMarks(), DaysInFile(db, 2008, 1));
    EXPECT_EQ(CalendarMarks(), (std::vector<std::pair<int, int>>{{1, 2}, {2, 2}}));

    // Back across the year end and forward again; nothing lies before December.
    frmCalendar->IMFPreviousClick(frmCalendar->IMFPrevious);
    EXPECT_EQ(FrmMain->GetCalendarMonth(), "200712");
    EXPECT_EQ(CalendarMarks(), DaysInFile(db, 2007, 12));
    EXPECT_EQ(CalendarMarks().size(), 2u);
    // A second Previous at the oldest month with data stays on 200712 rather than moving to a
    // month with nothing in it.
    frmCalendar->IMFPreviousClick(frmCalendar->IMFPrevious);
    EXPECT_EQ(FrmMain->GetCalendarMonth(), "200712");
    EXPECT_EQ(CalendarMarks(), DaysInFile(db, 2007, 12));
    frmCalendar->IMFNextClick(frmCalendar->IMFNext);
    EXPECT_EQ(FrmMain->GetCalendarMonth(), "200801");
    EXPECT_EQ(CalendarMarks(), DaysInFile(db, 2008, 1));
    SaveSnapshot(frmCalendar, "calendar_200801");

    // 1 January 2008 is a Tuesday: cell 3.
    ASSERT_EQ(TfrmCalendar::FirstWeekday(2008, 1), 3);
    // The cell of day d is FirstWeekday + d - 1, so day 1 of January 2008 is cell 3, and day 2
    // would be cell 4.
    frmCalendar->DayCellClick(3);
    EXPECT_EQ(frmCalendar->GetSelectedDate(), "20080101");
    EXPECT_TRUE(frmCalendar->SelectionImage(3)->Visible());
    frmCalendar->btnOkClick(frmCalendar->btnOk);
    ASSERT_TRUE(frmHourTable->Visible());
    EXPECT_FALSE(frmCalendar->Visible());
    // The hour table's caption starts at midnight of the chosen day.
    EXPECT_EQ(frmHourTable->lbDateTime->Caption(), "2008/01/01  00:00:00");
    // Recordings start at 9, 13 and 17; the middle one has events on every camera.
    for (int channel = 0; channel < 4; ++channel)
        for (int hour = 0; hour < 24; ++hour) {
            // Frame 2 marks an hour with events, 1 an hour with recordings only, and 0 an empty
            // hour. For example, hour 13 gives 2, hour 17 gives 1 and hour 10 gives 0, on each of
            // the four channels.
            const int expected = hour == 13 ? 2 : (hour == 9 || hour == 17) ? 1 : 0;
            EXPECT_EQ(frmHourTable->Cell(channel, hour)->CurrentFrame(), expected) << channel << " " << hour;
        }
    SaveSnapshot(frmHourTable, "hourtable_20080101");

    // A four-camera recorder selects the whole column.
    frmHourTable->HourCellClick(2, 9);
    // The click on channel 2's cell chooses only the hour. The key is YYYYMMDDHH.
    EXPECT_EQ(frmHourTable->GetSelectedHour(), "2008010109");
    // Frame 4 is the selected look, and it is set on the chosen hour's cell of every channel.
    for (int channel = 0; channel < 4; ++channel)
        EXPECT_EQ(frmHourTable->Cell(channel, 9)->CurrentFrame(), 4);
    frmHourTable->btnOk2Click(frmHourTable->btnOk);
    ASSERT_TRUE(frmMinTable->Visible());
    EXPECT_FALSE(FrmMain->Enabled());
    // The minute table's caption starts at the top of the chosen hour.
    EXPECT_EQ(frmMinTable->lbDateTime->Caption(), "2008/01/01  09:00:00");
    // A recording of 90 s from 09:00: minutes 0 and 1.
    for (int minute = 0; minute < 60; ++minute)
        EXPECT_EQ(frmMinTable->Cell(0, minute)->CurrentFrame(), minute <= 1 ? 1 : 0) << minute;
    SaveSnapshot(frmMinTable, "mintable_2008010109");

    // The minute key extends the hour key by two digits, MM.
    frmMinTable->MinuteCellClick(0, 1);
    EXPECT_EQ(frmMinTable->GetSelectedMinute(), "200801010901");
    // The command count before OK lets the later check see only the commands that OK sent.
    const std::size_t before = Commands(sim).size();
    frmMinTable->btnOk2Click(frmMinTable->btnOk);
    // The search command leaves asynchronously, so the log is polled up to the event limit rather
    // than read at once.
    ASSERT_TRUE(sim.Log().WaitForCommand(NETCMD_SEARCH, testing_support::kEventLimitMs));
    const auto search = sim.Log().LastCommand(NETCMD_SEARCH);
    // KeyToUtcSeconds returns an optional, and the key here is known to convert. The packet's
    // first argument must be the minute's own UTC seconds, not the start of its recording.
    const DWORD minuteTime = static_cast<DWORD>(*KeyToUtcSeconds("200801010901"));
    EXPECT_EQ(search->packet.Arg0(), minuteTime);
    EXPECT_EQ(search->packet.Arg2(), 0u);
    EXPECT_EQ(search->packet.Arg1(), 0u);
    // The covering recording is found with bounds inclusive at both ends. Its seq is what the
    // search packet carries in its result field.
    const auto covering =
        std::find_if(Store().recordings.begin(), Store().recordings.end(),
                     [&](const auto& r) { return r.startTime <= minuteTime && r.endTime >= minuteTime; });
    ASSERT_NE(covering, Store().recordings.end());
    EXPECT_EQ(search->packet.Result(), covering->seq);
    // OK sends only the search, with no second database request or status query before it.
    EXPECT_EQ(CommandsFrom(sim, before), (std::vector<DWORD>{NETCMD_SEARCH}));
    EXPECT_TRUE(FrmMain->RemoteSearchActive());
    EXPECT_FALSE(frmMinTable->Visible());

    // The searched stream reaches the screens and ends the wait.
    ASSERT_TRUE(PumpReal([] { return FrmMain->lbState->Caption() == "SEARCH" && !FrmWait->Visible(); }));
    // The main window is usable again once the stream runs.
    EXPECT_TRUE(FrmMain->Enabled());
    // A non-empty search time shows that timestamps of the stream reached the window.
    EXPECT_NE(FrmMain->LabelSearchTime->Caption(), "");

    // Stop: 115, the screens blank, the search button back.
    FrmMain->BtnDisserClick(FrmMain->BtnDisser);
    // The stop command was sent, and the debug line records its reply.
    EXPECT_EQ(sim.Log().LastCommand(NETCMD_SEARCH_STOP).has_value(), true);
    EXPECT_TRUE(DebugHas("SUCCESS:115"));
    EXPECT_FALSE(FrmMain->RemoteSearchActive());
    EXPECT_EQ(FrmMain->lbState->Caption(), "");
    EXPECT_TRUE(FrmMain->BtnSer->Visible());
    EXPECT_FALSE(FrmMain->BtnDisser->Visible());
    // The stop also leaves the AV data socket reading, not paused.
    EXPECT_FALSE(FrmMain->AVDataCliSocket->Paused());
    EXPECT_TRUE(Idle());
}

TEST_F(SearchFlow, StopThatIsNotAnsweredStillEndsTheSearch) {
    recsim::RecSim& sim = LoggedIn(StoreOptions());
    EnterSearchMode();
    // The activity and the stop button are set by hand, so the stop is tried without starting a
    // real stream.
    FrmMain->Activities.Begin(TActivity::RemoteSearch);
    FrmMain->BtnDisser->SetVisible(true);
    // The simulator takes the stop command and never answers it.
    sim.SetReplyFault(NETCMD_SEARCH_STOP, SilentReply());
    // The tick count is faked while this object lives, so the unanswered stop reaches its time
    // limit without a real wait.
    testing_support::FakeTick tick(1000, 500);
    FrmMain->BtnDisserClick(FrmMain->BtnDisser);
    EXPECT_TRUE(DebugHas("TIME OUT:115"));
    // Even without an answer the client leaves search mode for local mode, and the search activity
    // ends.
    EXPECT_EQ(FrmMain->CurrentMode, kModeLocal);
    EXPECT_FALSE(FrmMain->RemoteSearchActive());
    // The local tab's own buttons: DISCONNECT where SEARCH would open the medium chooser.
    EXPECT_FALSE(FrmMain->BtnSer->Visible());
    EXPECT_FALSE(FrmMain->BtnDisser->Visible());
    EXPECT_TRUE(FrmMain->BtnDisconnect->Visible());
    EXPECT_TRUE(Idle());
}

TEST_F(SearchFlow, StopWithTheLinkClosedSendsNothing) {
    recsim::RecSim& sim = LoggedIn(StoreOptions());
    FrmMain->Activities.Begin(TActivity::RemoteSearch);
    // Closing the command socket leaves the stop with no link to send on.
    FrmMain->CliSocket->Close();
    const std::size_t before = Commands(sim).size();
    FrmMain->BtnDisserClick(FrmMain->BtnDisser);
    // No command reached the simulator after the count was taken.
    EXPECT_TRUE(CommandsFrom(sim, before).empty());
    // The local tab shows: no search button of its own.
    EXPECT_FALSE(FrmMain->BtnSer->Visible());
    EXPECT_FALSE(FrmMain->BtnDisser->Visible());
    EXPECT_TRUE(Idle());
}

// One way the database request can end. Each field sets up the simulator or names what the client
// must show afterwards.
struct DbRequestCase {
    const char* name;
    // The simulator swallows the file request's reply.
    bool silent;
    // The reply carries this result. nullopt leaves the simulator's usual answer.
    std::optional<DWORD> result;
    bool fileFirst;  // the file before the reply
    bool removeCard; // the store has no SD database
    // The expected text id comes with caption 59849. The comment's 0 case expects no box.
    int textId;      // 0: the request succeeds
    // This is the expected debug line. It is null where the request succeeds, and it is only
    // checked for failing cases.
    const char* debugLine;
};

TEST_F(SearchFlow, DatabaseRequestEndings) {
    // "No file on the card" has no fault: it fails only because the SD database is absent. Result
    // 3 passes only when the file arrives before the reply.
    const DbRequestCase cases[] = {
        {"no reply", true, std::nullopt, false, true, 59850, "TIME OUT:105"},
        {"refused", false, 2u, false, true, 59848, "FAILED:105"},
        {"no file on the card", false, std::nullopt, false, true, 59846, "FAILED:105"},
        {"result 3 after the file", false, 3u, true, false, 0, nullptr},
        {"result 3 without the file", false, 3u, false, true, 59847, "FAILED:105"},
    };
    // This folder holds just the HDD database and the log list. An SD request served from it finds
    // no database.
    testing_support::TempDir noCards;
    for (const char* name : {"qeldbfile_hdd.db", "loglist.db"})
        std::filesystem::copy_file(Store().dir.File(name), noCards.File(name));
    for (const DbRequestCase& c : cases) {
        SCOPED_TRACE(c.name);
        recsim::RecSimOptions o = StoreOptions(c.removeCard ? noCards.Str() : Store().Path());
        // No case sets both silent and result. If one did, the result fault would replace the
        // silent one.
        if (c.silent) o.faults.replies[NETCMD_FILE_REQUEST] = SilentReply();
        if (c.result) o.faults.replies[NETCMD_FILE_REQUEST] = ReplyResult(*c.result);
        o.faults.fileBeforeReply = c.fileFirst;
        // Each case logs in to a fresh simulator. The closes at the end of the loop make way for
        // the next one.
        recsim::RecSim& sim = LoggedIn(o);
        EnterSearchMode();
        seen_.clear();
        // The clock is faked only for the unanswered case, and only around the request. Other
        // waits, and the checks after it, run on the real clock.
        std::unique_ptr<testing_support::FakeTick> tick;
        if (c.silent) tick = std::make_unique<testing_support::FakeTick>(1000, 1000);
        // Cases without a card database ask for the SD disk, the others for the HDD.
        const bool ok = FrmMain->RequestDbFile(c.removeCard ? QELDISK_SD : QELDISK_HDD);
        tick.reset();
        if (c.textId == 0) {
            EXPECT_TRUE(ok);
            EXPECT_TRUE(Boxes().empty());
        } else {
            EXPECT_FALSE(ok);
            // Exactly one box shows, and nothing else.
            EXPECT_EQ(Boxes(), (std::vector<TSeenBox>{Box(59849, c.textId)}));
            EXPECT_TRUE(DebugHas(c.debugLine));
            // The receiver reads packets again, and the link still answers.
            EXPECT_EQ(FrmMain->CurrentMode, kModeSearch);
            EXPECT_TRUE(FrmMain->Enabled());
            // With the faults cleared, a status command answered with 1 and a receive mode of 0
            // show that the link and receiver recovered from the failed request.
            sim.ClearFaults();
            EXPECT_EQ(FrmMain->SendCommandAndWait(NETCMD_STATUS, 0, kReplyLimitMs), 1);
            EXPECT_EQ(FrmMain->Receiver.ReceiveMode(), 0);
        }
        FrmWait->Close();
        FrmMain->AVDataCliSocket->Close();
        FrmMain->CliSocket->Close();
        // The predicate never holds, so this pumps messages for the whole limit. It lets the
        // closes take effect before the next case logs in.
        client_tests::LoginRig::PumpReal([] { return false; }, 50);
    }
}

// A database of another layout whose day list is a view over nine copies of the schema table: a query
// that would run for hours.
std::string RunawayDatabase() {
    // Nine tables plus the view give sqlite_master ten rows. The view cross-joins nine copies of
    // it, so selecting from daylist walks 10^9 rows.
    std::vector<sqlite2_test::SchemaRow> rows;
    for (int i = 0; i < 9; ++i)
        rows.push_back(
            {"table", "f" + std::to_string(i), "3", "CREATE TABLE f" + std::to_string(i) + " (x)"});
    rows.push_back({"view", "daylist", "0",
                    "CREATE VIEW daylist AS SELECT a.name AS year, b.name AS month, c.name AS day, d.name AS "
                    "event_type FROM sqlite_master a, sqlite_master b, sqlite_master c, sqlite_master d, "
                    "sqlite_master e, sqlite_master f, sqlite_master g, sqlite_master h, sqlite_master i"});
    // SchemaImage turns the schema rows into the bytes of a database file, which the test then
    // serves as the HDD database.
    return sqlite2_test::SchemaImage(rows);
}

TEST_F(SearchFlow, DamagedDatabaseEndsTheSearchWithItsReason) {
    const struct {
        const char* what;
        std::string bytes;
        const char* reason; // part of the box's text
    } cases[] = {{"garbage", std::string(4096, 'x'), "not a database"},
                 {"runaway query", RunawayDatabase(), "interrupted"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::TempDir store;
        // The store holds only this file, so the request serves exactly these bytes.
        testing_support::WriteFileBytes(store.File("qeldbfile_hdd.db"), c.bytes);
        LoggedIn(StoreOptions(store.Str()));
        ChooseHardDisk();
        ASSERT_EQ(Boxes().size(), 1u);
        // The caption matches language string 59849, the caption the request failures above show
        // too.
        EXPECT_EQ(Boxes()[0].caption, FrmMain->LoadLangString(59849));
        // The text is printed on failure, so a missing reason shows what the box said instead.
        EXPECT_NE(Boxes()[0].text.find(c.reason), std::string::npos) << Boxes()[0].text;
        // The chooser is offered again; the main window and its buttons are usable.
        EXPECT_TRUE(FrmSerDevice->Visible());
        EXPECT_FALSE(frmSearch->Visible());
        EXPECT_FALSE(FrmWait->Visible());
        EXPECT_TRUE(FrmMain->BtnSer->Visible());
        EXPECT_FALSE(FrmMain->RemoteSearchActive());
        // Cancelling the chooser ends this search before the link is dropped.
        FrmSerDevice->btnCancel->OnClick(FrmSerDevice->btnCancel);
        EXPECT_TRUE(Idle());
        // sims_ holds each simulator started, and the last is this case's. Waiting for the link to
        // go down lets the next case log in afresh.
        sims_.back()->DropLink();
        ASSERT_TRUE(PumpReal([&] { return !LinkUp(); }));
    }
}

TEST_F(SearchFlow, EmptyDatabaseSaysThereIsNothingToSearch) {
    testing_support::TempDir store;
    std::filesystem::copy_file(testing_support::FixturePath("sqlite2/qeldbfile_empty.db"),
                               store.File("qeldbfile_hdd.db"));
    LoggedIn(StoreOptions(store.Str()));
    ChooseHardDisk();
    // The only box is caption 59849 with text 59844. The chooser is offered again, and the
    // calendar never opens.
    EXPECT_EQ(Boxes(), (std::vector<TSeenBox>{Box(59849, 59844)}));
    EXPECT_TRUE(FrmSerDevice->Visible());
    EXPECT_FALSE(frmCalendar->Visible());
    EXPECT_TRUE(FrmMain->BtnSer->Visible());
    EXPECT_FALSE(FrmMain->BtnDisser->Visible());
}

TEST_F(SearchFlow, SearchButtonWithoutLinkFallsBackToLocal) {
    // No LoggedIn call comes first, so the search button is pressed with no link at all.
    FrmMain->BtnSerClick(FrmMain->BtnSer);
    EXPECT_EQ(Boxes(), (std::vector<TSeenBox>{Box(59849, 59869)}));
    // The client falls back to local mode and offers Connect, not the medium chooser.
    EXPECT_EQ(FrmMain->CurrentMode, kModeLocal);
    EXPECT_TRUE(FrmMain->BtnConnect->Visible());
    EXPECT_FALSE(FrmSerDevice->Visible());
    EXPECT_TRUE(Idle());
}

TEST_F(SearchFlow, RecorderWithoutCardsOffersOnlyItsDiskAndTheNextWithCardsOffersThem) {
    recsim::RecSimOptions o = StoreOptions();
    // With the removable media set to 0, the simulated recorder reports no CF or SD cards.
    o.removableMedia = 0;
    recsim::RecSim& sim = LoggedIn(o);
    EnterSearchMode();
    FrmMain->BtnSerClick(FrmMain->BtnSer);
    EXPECT_TRUE(FrmSerDevice->Visible());
    EXPECT_FALSE(FrmMain->Enabled());
    // Only the HDD button can be pressed, and the main window waits disabled behind the chooser.
    EXPECT_TRUE(FrmSerDevice->btnHDD->Enabled());
    EXPECT_FALSE(FrmSerDevice->btnCF->Enabled());
    EXPECT_FALSE(FrmSerDevice->btnSD->Enabled());
    EXPECT_EQ(FrmMain->GetSearchSource(), 1);

    // The next recorder of the same run has its cards, and they can be searched.
    FrmSerDevice->btnCancel->OnClick(FrmSerDevice->btnCancel);
    // The link is dropped, and the pump waits until the client sees it down before the second
    // login.
    sim.DropLink();
    ASSERT_TRUE(PumpReal([&] { return !LinkUp(); }));
    LoggedIn(StoreOptions());
    EnterSearchMode();
    FrmMain->BtnSerClick(FrmMain->BtnSer);
    ASSERT_TRUE(FrmSerDevice->Visible());
    // The card buttons follow the recorder now logged in. The first recorder's missing cards are
    // not remembered.
    EXPECT_TRUE(FrmSerDevice->btnCF->Enabled());
    EXPECT_TRUE(FrmSerDevice->btnSD->Enabled());
}

TEST_F(SearchFlow, PrevInTheSearchOptionsReturnsToTheChooser) {
    LoggedIn(StoreOptions());
    ChooseHardDisk();
    ASSERT_TRUE(frmSearch->Visible());
    // Prev in the search options closes them and reopens the chooser, not the main window.
    frmSearch->btnCancelClick(frmSearch->btnCancel);
    EXPECT_EQ(frmSearch->GetSearchMode(), 3);
    EXPECT_FALSE(frmSearch->Visible());
    EXPECT_TRUE(FrmSerDevice->Visible());
    EXPECT_FALSE(FrmMain->Enabled());
    EXPECT_TRUE(FrmMain->BtnSer->Visible());
    // Channel search is the recorder disk's: from the recorder it starts nothing.
    frmSearch->btnChannelClick(frmSearch->btnChannel);
    EXPECT_EQ(frmSearch->GetSearchMode(), 2);
    EXPECT_EQ(frmSearch->GetSearchChannel(), 1);
    EXPECT_FALSE(frmCalendar->Visible());
}

TEST_F(SearchFlow, EventSearchMarksOnlyEventDaysAndHours) {
    LoggedIn(StoreOptions());
    ChooseHardDisk();
    // Event search uses channel -1, and the calendar shows only days with events, here the same
    // two days.
    frmSearch->btnEventClick(frmSearch->btnEvent);
    ASSERT_TRUE(frmCalendar->Visible());
    EXPECT_EQ(frmSearch->GetSearchChannel(), -1);
    EXPECT_EQ(CalendarMarks(), (std::vector<std::pair<int, int>>{{1, 2}, {2, 2}}));
    // Day 2 is cell FirstWeekday + 1 = 4.
    frmCalendar->DayCellClick(4); // 2 January
    frmCalendar->btnOkClick(frmCalendar->btnOk);
    ASSERT_TRUE(frmHourTable->Visible());
    for (int hour = 0; hour < 24; ++hour)
        EXPECT_EQ(frmHourTable->Cell(0, hour)->CurrentFrame(), hour == 13 ? 2 : 0) << hour;
    // An unmarked hour cannot be chosen; Prev clears the table and returns.
    frmHourTable->HourCellClick(0, 9);
    // SelectedHour stays 24, one past the last hour, because the click on an unmarked hour selects
    // nothing.
    EXPECT_EQ(frmHourTable->SelectedHour(), 24);
    frmHourTable->btnBackClick(frmHourTable->btnBack);
    EXPECT_TRUE(frmCalendar->Visible());
    // Prev clears the hour table, so the marks don't carry into the next day chosen.
    EXPECT_EQ(frmHourTable->Cell(0, 13)->CurrentFrame(), 0);
}

TEST_F(SearchFlow, MinuteWithoutRecordingPlaysNothingAndKeepsTheLocalTransport) {
    recsim::RecSimOptions o = StoreOptions();
    // A recorder whose searched stream gets the remote transport in place of the local one.
    o.sysinfoResult = 3;
    recsim::RecSim& sim = LoggedIn(o);
    ChooseHardDisk();
    frmSearch->btnAllClick(frmSearch->btnAll);
    frmCalendar->DayCellClick(3);
    frmCalendar->btnOkClick(frmCalendar->btnOk);
    frmHourTable->HourCellClick(0, 9);
    frmHourTable->btnOk2Click(frmHourTable->btnOk);
    // seen_ is cleared so only boxes raised from here on are compared.
    seen_.clear();
    // The play timer is stopped by hand, so its later running shows that a started search turned
    // it on.
    FrmMain->TimerPlayState->SetEnabled(false);
    ASSERT_TRUE(FrmMain->BtnFirst->Visible());
    // Marked by hand: the database has nothing at 09:30.
    frmMinTable->SetCellState(1, 0, 30);
    frmMinTable->MinuteCellClick(0, 30);
    frmMinTable->btnOk2Click(frmMinTable->btnOk);
    // No recording covers 09:30, so no search command goes out. A box names the time, and the
    // minute table stays open.
    EXPECT_FALSE(sim.Log().LastCommand(NETCMD_SEARCH).has_value());
    EXPECT_EQ(Boxes(), (std::vector<TSeenBox>{
                           {FrmMain->LoadLangString(59925),
                            Format(FrmMain->LoadLangString(60122).c_str(), "2008/01/01  09:30:00")}}));
    EXPECT_TRUE(frmMinTable->Visible());
    EXPECT_FALSE(FrmMain->RemoteSearchActive());
    EXPECT_FALSE(FrmMain->TimerPlayState->Enabled());
    // The local transport stays in place, with Back 5 hidden.
    EXPECT_TRUE(FrmMain->BtnFirst->Visible());
    EXPECT_FALSE(FrmMain->BtnBack5->Visible());

    // 09:01 has its recording: the play starts and the remote transport takes over.
    frmMinTable->MinuteCellClick(0, 1);
    frmMinTable->btnOk2Click(frmMinTable->btnOk);
    ASSERT_TRUE(sim.Log().WaitForCommand(NETCMD_SEARCH, testing_support::kEventLimitMs));
    EXPECT_TRUE(FrmMain->RemoteSearchActive());
    // Only a search that really starts switches the transport and runs the play timer.
    EXPECT_TRUE(FrmMain->TimerPlayState->Enabled());
    EXPECT_FALSE(FrmMain->BtnFirst->Visible());
    EXPECT_TRUE(FrmMain->BtnBack5->Visible());
}

TEST_F(SearchFlow, RealRecorderDatabaseDrillDown) {
    // A database written by the real SQLite 2 library: November 2007 to January 2008.
    testing_support::TempDir store;
    std::filesystem::copy_file(testing_support::FixturePath("sqlite2/qeldbfile_hdd.db"),
                               store.File("qeldbfile_hdd.db"));
    recsim::RecSim& sim = LoggedIn(StoreOptions(store.Str()));
    ChooseHardDisk();
    frmSearch->btnAllClick(frmSearch->btnAll);
    ASSERT_TRUE(frmCalendar->Visible());
    const std::string db = HomeFile("qeldbfile_hdd.db");
    struct Month {
        const char* key;
        std::vector<std::pair<int, int>> marks;
    };
    // The oldest month appears twice because Previous at November 2007 stays there. The fourth
    // pass checks that nothing moved.
    const Month months[] = {{"200801", {{1, 2}, {2, 2}}},
                            {"200712", {{30, 2}, {31, 2}}},
                            {"200711", {{28, 1}}},
                            {"200711", {{28, 1}}}};
    for (const Month& m : months) {
        SCOPED_TRACE(m.key);
        EXPECT_EQ(FrmMain->GetCalendarMonth(), m.key);
        EXPECT_EQ(CalendarMarks(), m.marks);
        // The key is split into year and month: "200712" gives 2007 and 12.
        EXPECT_EQ(CalendarMarks(), DaysInFile(db, std::stoi(std::string(m.key).substr(0, 4)),
                                              std::stoi(std::string(m.key).substr(4))));
        frmCalendar->IMFPreviousClick(frmCalendar->IMFPrevious);
    }
    // Two Next clicks go from 200711 through 200712 to 200801.
    frmCalendar->IMFNextClick(frmCalendar->IMFNext);
    frmCalendar->IMFNextClick(frmCalendar->IMFNext);
    ASSERT_EQ(FrmMain->GetCalendarMonth(), "200801");
    // FirstWeekday alone is the cell of day 1.
    frmCalendar->DayCellClick(TfrmCalendar::FirstWeekday(2008, 1));
    SaveSnapshot(frmCalendar, "real_calendar_200801");
    frmCalendar->btnOkClick(frmCalendar->btnOk);
    ASSERT_TRUE(frmHourTable->Visible());
    for (int channel = 0; channel < 4; ++channel) {
        EXPECT_EQ(frmHourTable->Cell(channel, 0)->CurrentFrame(), 1);
        // On channel 3, hour 12 has events (frame 2). The other channels show it as a plain
        // recording.
        EXPECT_EQ(frmHourTable->Cell(channel, 12)->CurrentFrame(), channel == 3 ? 2 : 1);
        EXPECT_EQ(frmHourTable->Cell(channel, 13)->CurrentFrame(), 1);
        EXPECT_EQ(frmHourTable->Cell(channel, 5)->CurrentFrame(), 0);
    }
    // Hour 12 is selected only for the snapshot. The click on hour 0 replaces it before OK.
    frmHourTable->HourCellClick(0, 12);
    SaveSnapshot(frmHourTable, "real_hourtable_20080101");
    frmHourTable->HourCellClick(0, 0);
    frmHourTable->btnOk2Click(frmHourTable->btnOk);
    ASSERT_TRUE(frmMinTable->Visible());
    // Ten files from 00:02:16 to 00:40:00.
    for (int minute = 0; minute < 60; ++minute)
        EXPECT_EQ(frmMinTable->Cell(3, minute)->CurrentFrame(), minute >= 2 && minute <= 40 ? 1 : 0)
            << minute;
    // The minute is chosen on channel 1, while the marks were read from channel 3.
    frmMinTable->MinuteCellClick(1, 2);
    SaveSnapshot(frmMinTable, "real_mintable_2008010100");
    frmMinTable->btnOk2Click(frmMinTable->btnOk);
    ASSERT_TRUE(sim.Log().WaitForCommand(NETCMD_SEARCH, testing_support::kEventLimitMs));
    // 00:02 is still covered by the recording that began before midnight (seq 108, to 00:02:15): the
    // lowest seq wins and playback starts at the minute itself.
    const auto search = sim.Log().LastCommand(NETCMD_SEARCH);
    EXPECT_EQ(search->packet.Arg0(), static_cast<DWORD>(*KeyToUtcSeconds("200801010002")));
    // The result is seq 108 rather than the recording starting at 00:02:16, because both cover
    // minute 00:02.
    EXPECT_EQ(search->packet.Result(), 108u);
    FrmMain->BtnDisserClick(FrmMain->BtnDisser);
    EXPECT_TRUE(Idle());
}

class DiskSearch : public SearchFlow {
protected:
    // A recorder disk's database volume on this computer.
    void UseDisk(const std::string& pyrdb) {
        // An empty path copies nothing, leaving the disk folder without a pyrdb file. The
        // missing-database test relies on that.
        if (!pyrdb.empty()) std::filesystem::copy_file(pyrdb, disk_.File("pyrdb"));
        // The root ends in a slash, and the database file inside it is named pyrdb.
        FrmMain->DiskDbRoot = disk_.Str() + "/";
        FrmMain->SearchSource = 0;
        FrmMain->LocalDbMode = 1;
    }
    std::string Pyrdb() const { return disk_.File("pyrdb"); }
    // Each test gets its own disk folder.
    testing_support::TempDir disk_;
};

TEST_F(DiskSearch, CalendarFromTheDiskDatabase) {
    UseDisk(testing_support::FixturePath("sqlite2/pyrdb_large.db"));
    FrmMain->QueryPyrDbYears();
    ASSERT_TRUE(frmSearch->Visible());
    EXPECT_FALSE(FrmWait->Visible());
    EXPECT_FALSE(FrmMain->Enabled());
    // Unlike the recorder search, a disk database enables channel search.
    EXPECT_TRUE(frmSearch->btnChannel->Enabled());
    frmSearch->btnAllClick(frmSearch->btnAll);
    ASSERT_TRUE(frmCalendar->Visible());
    EXPECT_EQ(FrmMain->GetCalendarMonth(), "200804");
    EXPECT_EQ(CalendarMarks(), DaysInFile(Pyrdb(), 2008, 4));
    EXPECT_FALSE(CalendarMarks().empty());
    frmCalendar->IMFPreviousClick(frmCalendar->IMFPrevious);
    EXPECT_EQ(FrmMain->GetCalendarMonth(), "200803");
    EXPECT_EQ(CalendarMarks(), DaysInFile(Pyrdb(), 2008, 3));

    // Channel search: events of camera 1 only.
    frmCalendar->btnLiveClick(frmCalendar->btnLive);
    // Live returns from the calendar to the search options without ending the search.
    ASSERT_TRUE(frmSearch->Visible());
    frmSearch->btnChannelClick(frmSearch->btnChannel);
    ASSERT_TRUE(frmCalendar->Visible());
    const std::vector<std::pair<int, int>> marks = CalendarMarks();
    ASSERT_FALSE(marks.empty());
    for (const auto& [day, state] : marks)
        EXPECT_EQ(state, 2) << day;
    const int day = marks.front().first;
    const std::string month = FrmMain->GetCalendarMonth();
    frmCalendar->DayCellClick(
        TfrmCalendar::FirstWeekday(std::stoi(month.substr(0, 4)), std::stoi(month.substr(4))) + day - 1);
    frmCalendar->btnOkClick(frmCalendar->btnOk);
    ASSERT_TRUE(frmHourTable->Visible());
    bool anyFirst = false;
    for (int hour = 0; hour < 24; ++hour) {
        anyFirst = anyFirst || frmHourTable->Cell(0, hour)->CurrentFrame() != 0;
        for (int channel = 1; channel < 4; ++channel)
            EXPECT_EQ(frmHourTable->Cell(channel, hour)->CurrentFrame(), 0) << channel << " " << hour;
    }
    EXPECT_TRUE(anyFirst);
}

TEST_F(DiskSearch, MissingOrDamagedDiskDatabase) {
    UseDisk("");
    FrmMain->QueryPyrDbYears();
    // A missing database shows no box, and the search options stay closed.
    EXPECT_TRUE(Boxes().empty());
    EXPECT_FALSE(frmSearch->Visible());
    EXPECT_TRUE(Idle());

    // The 3000 bytes of 'z' are not a database, so the box captioned 50486 follows.
    testing_support::WriteFileBytes(Pyrdb(), std::string(3000, 'z'));
    FrmMain->QueryPyrDbYears();
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].caption, FrmMain->LoadLangString(50486));
    EXPECT_FALSE(frmSearch->Visible());
    EXPECT_TRUE(Idle());
}

// A disk pulled while the recorder was writing a new day (20 May) into it: the search sees the
// database as it was before that write, and neither file on the disk changes. A journal that cannot
// be played back is a damaged database.
TEST_F(DiskSearch, UnfinishedWriteOnTheDiskIsRolledBackInMemory) {
    namespace fs = std::filesystem;
    // Following SQLite's naming, the rollback journal is the database path with "-journal"
    // appended.
    const std::string journal = Pyrdb() + "-journal";
    UseDisk(testing_support::FixturePath("sqlite2/hot/hot_append.db"));
    fs::copy_file(testing_support::FixturePath("sqlite2/hot/hot_append.db-journal"), journal);
    // The bytes and write times are read before the search, to show later that reading the disk
    // left both files as they were.
    const std::string dbBytes = testing_support::ReadFileBytes(Pyrdb());
    const std::string journalBytes = testing_support::ReadFileBytes(journal);
    const auto dbTime = fs::last_write_time(Pyrdb());
    const auto journalTime = fs::last_write_time(journal);

    FrmMain->QueryPyrDbYears();
    ASSERT_TRUE(frmSearch->Visible());
    frmSearch->btnAllClick(frmSearch->btnAll);
    ASSERT_TRUE(frmCalendar->Visible());
    const std::string original = testing_support::FixturePath("sqlite2/pyrdb_large.db");
    EXPECT_EQ(FrmMain->GetCalendarMonth(), "200804");
    // The marks match pyrdb_large, the database before the interrupted write.
    EXPECT_EQ(CalendarMarks(), DaysInFile(original, 2008, 4));
    frmCalendar->IMFNextClick(frmCalendar->IMFNext);
    // Next stays on April: the May day in the journal's write is not seen.
    EXPECT_EQ(FrmMain->GetCalendarMonth(), "200804");
    frmCalendar->IMFPreviousClick(frmCalendar->IMFPrevious);
    EXPECT_EQ(FrmMain->GetCalendarMonth(), "200803");
    EXPECT_EQ(CalendarMarks(), DaysInFile(original, 2008, 3));
    EXPECT_TRUE(Boxes().empty());
    frmCalendar->btnLiveClick(frmCalendar->btnLive);
    frmSearch->btnCancelClick(frmSearch->btnCancel);
    // The bytes compare with == rather than EXPECT_EQ, so a failure prints the short message
    // instead of both files.
    EXPECT_TRUE(testing_support::ReadFileBytes(Pyrdb()) == dbBytes) << "the database was written";
    EXPECT_TRUE(testing_support::ReadFileBytes(journal) == journalBytes) << "the journal was written";
    EXPECT_EQ(fs::last_write_time(Pyrdb()), dbTime);
    EXPECT_EQ(fs::last_write_time(journal), journalTime);

    // Only the copy is altered. The database file is left as it was.
    std::string unknown = journalBytes;
    unknown[7] = '\x01'; // no journal format ends its magic so
    testing_support::WriteFileBytes(journal, unknown);
    FrmMain->QueryPyrDbYears();
    // A journal that cannot be read gives caption 50486 with text 50487, and the database is not
    // touched.
    EXPECT_EQ(Boxes(), (std::vector<TSeenBox>{Box(50486, 50487)}));
    EXPECT_FALSE(frmSearch->Visible());
    EXPECT_TRUE(Idle());
    EXPECT_TRUE(testing_support::ReadFileBytes(Pyrdb()) == dbBytes);
}

TEST_F(DiskSearch, EmptyDiskDatabase) {
    UseDisk(testing_support::FixturePath("sqlite2/qeldbfile_empty.db"));
    FrmMain->QueryPyrDbYears();
    // An empty disk database gives the same box as an empty recorder database.
    EXPECT_EQ(Boxes(), (std::vector<TSeenBox>{Box(59849, 59844)}));
    EXPECT_FALSE(frmSearch->Visible());
    EXPECT_TRUE(Idle());
}

TEST_F(SearchFlow, BackupSpansFromTheCalendarAndTables) {
    recsim::RecSim& sim = LoggedIn(StoreOptions());
    ChooseHardDisk();
    frmSearch->btnAllClick(frmSearch->btnAll);
    frmCalendar->IMFPreviousClick(frmCalendar->IMFPrevious);
    ASSERT_EQ(FrmMain->GetCalendarMonth(), "200712");
    // No span yet: BACKUP says so and keeps the calendar.
    frmCalendar->btnBackupClick(frmCalendar->btnBackup);
    // Backup with no span chosen shows box 51000/50483 and leaves the calendar open.
    EXPECT_EQ(Boxes(), (std::vector<TSeenBox>{Box(51000, 50483)}));
    EXPECT_TRUE(frmCalendar->Visible());

    // 31 December: a right click takes the selected day for the span and selects nothing new.
    const int dec31 = TfrmCalendar::FirstWeekday(2007, 12) + 30;
    frmCalendar->DayCellClick(dec31);
    // The right click lands on 30 December's box. The span menu uses the day already selected, 31
    // December, not the one clicked.
    frmCalendar->DayBox(dec31 - 1)->OnMouseDown(frmCalendar->DayBox(dec31 - 1), mbRight, TShiftState(), 1, 1);
    EXPECT_EQ(frmCalendar->SelectedCell(), dec31);
    frmCalendar->SetStartTimeClick(frmCalendar->SetStartTime);
    frmCalendar->SetEndTimeClick(frmCalendar->SetEndTime);
    // A day gives a whole-day span: 31 December 00:00 to 1 January 00:00.
    EXPECT_EQ(frmBackup->GetStartTime(), static_cast<DWORD>(*KeyToUtcSeconds("20071231")));
    EXPECT_EQ(frmBackup->GetEndTime(), static_cast<DWORD>(*KeyToUtcSeconds("20080101")));

    // The hour table narrows the span to an hour: 23 ends at midnight.
    frmCalendar->btnOkClick(frmCalendar->btnOk);
    ASSERT_TRUE(frmHourTable->Visible());
    frmHourTable->HourCellClick(0, 17);
    // The right click on hour 0 keeps 17 selected.
    frmHourTable->Cell(0, 0)->OnMouseDown(frmHourTable->Cell(0, 0), mbRight, TShiftState(), 1, 1);
    EXPECT_EQ(frmHourTable->SelectedHour(), 17);
    frmHourTable->SetStartTimeClick(frmHourTable->SetStartTime);
    frmHourTable->SetEndTimeClick(frmHourTable->SetEndTime);
    // An hour gives a one-hour span, 17:00 to 18:00. Hour 23 would end at the next day's midnight.
    EXPECT_EQ(frmBackup->GetStartTime(), static_cast<DWORD>(*KeyToUtcSeconds("2007123117")));
    EXPECT_EQ(frmBackup->GetEndTime(), static_cast<DWORD>(*KeyToUtcSeconds("2007123118")));

    // BACKUP asks the recorder for the size of the span, all recordings.
    frmHourTable->btnBackup2Click(frmHourTable->btnBackup);
    // The size request carries the span's start and end, and a third argument of 0 for all
    // recordings.
    ASSERT_TRUE(sim.Log().WaitForCommand(NETCMD_BACKUP_SIZE, testing_support::kEventLimitMs));
    const auto size = sim.Log().LastCommand(NETCMD_BACKUP_SIZE);
    EXPECT_EQ(size->packet.Arg0(), frmBackup->GetStartTime());
    EXPECT_EQ(size->packet.Arg1(), frmBackup->GetEndTime());
    EXPECT_EQ(size->packet.Arg2(), 0u);
    // The hour table closes while the size request is out.
    EXPECT_FALSE(frmHourTable->Visible());
    EXPECT_EQ(frmBackup->GetReturnForm(), 2);
}

// What a recorder that answers the log-in with result 2 (an older one) and one that answers 3 offer on the
// way down to a remote playback: the backup span menus and BACKUP buttons, and the transport the playback
// gets. A skin button that cannot act shows its disabled look, frame 3.
struct LogInAnswer {
    // The result the simulator gives to the login.
    DWORD sysinfo;
    // Whether that login result offers span menus, BACKUP buttons and the remote transport.
    bool spans; // span menus and BACKUP buttons, and the remote transport
};

class RecorderGeneration : public SearchRig, public ::testing::WithParamInterface<LogInAnswer> {
protected:
    // The transport as it stands: each of the ten buttons (and Back 5) visible, enabled, base frame.
    static std::string Transport() {
        // Each button adds "-" when hidden, otherwise "E" or "d" followed by its frame. For
        // example, a disabled button at frame 3 adds "d3". The ten buttons plus Back 5 give eleven
        // entries and a trailing space.
        std::string out;
        for (TBmButton* b : {FrmMain->BtnFirst, FrmMain->BtnPrev, FrmMain->BtnFastReverse,
                             FrmMain->BtnReverse, FrmMain->BtnPlay, FrmMain->BtnPause, FrmMain->BtnStop,
                             FrmMain->BtnFastPlay, FrmMain->BtnNext, FrmMain->BtnLast, FrmMain->BtnBack5})
            out += !b->Visible() ? "-"
                                 : std::string(b->Enabled() ? "E" : "d") + std::to_string(b->CurrentFrame());
        return out + " ";
    }
};

TEST_P(RecorderGeneration, DecidesTheBackupSpansAndTheRemoteTransport) {
    const LogInAnswer answer = GetParam();
    recsim::RecSimOptions o = StoreOptions();
    o.sysinfoResult = answer.sysinfo;
    recsim::RecSim& sim = LoggedIn(o);
    int menus = 0;
    // The hook replaces showing a popup. It counts each span menu and returns no item, so nothing
    // is chosen. The earlier hook is put back once the menus are counted.
    const TPopupMenuHook previous = SetPopupMenuHook([&](TPopupMenu&, TPoint) -> TMenuItem* {
        ++menus;
        return nullptr;
    });
    // Logged in, nothing plays: the transport cannot act and looks so.
    EXPECT_EQ(Transport(), "d3d3d3d3d3d3d3d3d3d3- ");

    ChooseHardDisk();
    frmSearch->btnAllClick(frmSearch->btnAll);
    ASSERT_TRUE(frmCalendar->Visible());
    EXPECT_EQ(frmCalendar->btnBackup->Enabled(), answer.spans);
    frmCalendar->DayCellClick(TfrmCalendar::FirstWeekday(2008, 1));
    // The right clicks on the calendar, hour table and minute table each open a span menu, but
    // only when spans are offered.
    frmCalendar->DayBox(1)->OnMouseDown(frmCalendar->DayBox(1), mbRight, TShiftState(), 1, 1);
    frmCalendar->btnOkClick(frmCalendar->btnOk);
    ASSERT_TRUE(frmHourTable->Visible());
    EXPECT_EQ(frmHourTable->btnBackup->Enabled(), answer.spans);
    EXPECT_EQ(frmHourTable->btnBackup2->Enabled(), answer.spans);
    frmHourTable->HourCellClick(0, 9);
    frmHourTable->Cell(0, 0)->OnMouseDown(frmHourTable->Cell(0, 0), mbRight, TShiftState(), 1, 1);
    frmHourTable->btnOk2Click(frmHourTable->btnOk);
    ASSERT_TRUE(frmMinTable->Visible());
    EXPECT_EQ(frmMinTable->btnBackup->Enabled(), answer.spans);
    EXPECT_EQ(frmMinTable->btnBackup2->Enabled(), answer.spans);
    frmMinTable->MinuteCellClick(0, 1);
    frmMinTable->Cell(0, 0)->OnMouseDown(frmMinTable->Cell(0, 0), mbRight, TShiftState(), 1, 1);
    // The calendar's, the hour table's and the minute table's span menu.
    EXPECT_EQ(menus, answer.spans ? 3 : 0);
    SetPopupMenuHook(previous);

    frmMinTable->btnOk2Click(frmMinTable->btnOk);
    ASSERT_TRUE(sim.Log().WaitForCommand(NETCMD_SEARCH, testing_support::kEventLimitMs));
    ASSERT_TRUE(PumpReal([] { return FrmMain->lbState->Caption() == "SEARCH" && !FrmWait->Visible(); }));
    // The remote transport: Play, Pause, Stop, Next and Back 5; an older recorder keeps the local one,
    // which cannot act on a remote playback (its keys do).
    EXPECT_EQ(Transport(), answer.spans ? "----E0E0E0-E0-E0 " : "d3d3d3d3d3d3d3d3d3d3- ");
    if (answer.spans) {
        // Play moves left for the remote transport. After the stop it is back at 240.
        EXPECT_EQ(FrmMain->BtnPlay->Left(), 116);
    }

    FrmMain->BtnDisserClick(FrmMain->BtnDisser);
    EXPECT_EQ(Transport(), "d3d3d3d3d3d3d3d3d3d3- ");
    EXPECT_EQ(FrmMain->BtnPlay->Left(), 240);
    EXPECT_TRUE(Idle());
}

// The instances are named after the login result, LogInResult2 and LogInResult3.
INSTANTIATE_TEST_SUITE_P(SearchFlow, RecorderGeneration,
                         ::testing::Values(LogInAnswer{2, false}, LogInAnswer{3, true}),
                         [](const ::testing::TestParamInfo<LogInAnswer>& info) {
                             return "LogInResult" + std::to_string(info.param.sysinfo);
                         });

TEST_F(SearchFlow, SavingTheSearchedStreamAsksItsFolderAndEndsOnlyTheSaving) {
    recsim::RecSim& sim = LoggedIn(StoreOptions());
    EnterSearchMode();
    testing_support::TempDir chosen;
    // Without a running search the buttons do nothing, and ask nothing.
    {
        // While in scope, the folder chooser is answered with this path, and each time it is asked
        // is recorded.
        form_testing::ScopedFolderAnswer answer(chosen.Str());
        FrmMain->BtnBackupClick(FrmMain->BtnBackup);
        // Without a running search, the backup button never opens the folder chooser.
        EXPECT_TRUE(answer.Asked().empty());
    }
    EXPECT_FALSE(FrmMain->BackupActive());
    FrmMain->Activities.Begin(TActivity::RemoteSearch);
    // The folder chooser cancelled: nothing is saved.
    {
        // An empty answer cancels the chooser.
        form_testing::ScopedFolderAnswer cancel("");
        FrmMain->BtnBackupClick(FrmMain->BtnBackup);
        EXPECT_EQ(cancel.Asked().size(), 1u);
    }
    EXPECT_FALSE(FrmMain->StreamSaving());
    EXPECT_TRUE(FrmMain->BtnBackup->Visible());
    // The second press comes with saving already on. It keeps the saving and asks for no folder.
    for (int press = 0; press < 2; ++press) {
        form_testing::ScopedFolderAnswer answer(chosen.Str());
        FrmMain->BtnBackupClick(FrmMain->BtnBackup);
        // The second press, with the saving on, asks nothing.
        EXPECT_EQ(answer.Asked().size(), press == 0 ? 1u : 0u);
        EXPECT_TRUE(FrmMain->BackupActive());
        EXPECT_TRUE(FrmMain->StreamSaving());
        EXPECT_TRUE(FrmMain->BtnBackup_on->Visible());
        EXPECT_FALSE(FrmMain->BtnBackup->Visible());
    }
    // The folder chosen on the first press is kept for the saving.
    EXPECT_EQ(FrmMain->SearchBackupFolder, chosen.Str());
    // The count of stops taken before turning the saving off lets the pump below look for a new
    // one.
    const std::size_t stops = sim.Log().Commands(NETCMD_SEARCH_STOP).size();
    FrmMain->BtnBackup_onClick(FrmMain->BtnBackup_on);
    EXPECT_FALSE(FrmMain->BackupActive());
    EXPECT_TRUE(FrmMain->BtnBackup->Visible());
    EXPECT_FALSE(FrmMain->BtnBackup_on->Visible());
    // Only the saving ended: the search goes on, the recorder was told nothing, no backup window shows.
    EXPECT_TRUE(FrmMain->RemoteSearchActive());
    // The pump gives up after 500, returning false, because no stop command reaches the simulator.
    EXPECT_FALSE(PumpReal([&] { return sim.Log().Commands(NETCMD_SEARCH_STOP).size() > stops; }, 500));
    // frmBackup may not exist yet, and either way no backup window shows.
    EXPECT_TRUE(frmBackup == nullptr || !frmBackup->Visible());
    // Pressing the on button again with saving already off changes nothing.
    FrmMain->BtnBackup_onClick(FrmMain->BtnBackup_on);
    EXPECT_FALSE(FrmMain->BackupActive());
}

TEST_F(DiskSearch, MinutePlaysTheRecordingFromTheDisk) {
    // The store's own folders serve as the disk: infofiles for the database, avfiles for the
    // recordings.
    FrmMain->DiskDbRoot = Store().Path() + "/infofiles/";
    FrmMain->DiskAvRoot = Store().Path() + "/avfiles/";
    FrmMain->SearchSource = 0;
    FrmMain->LocalDbMode = 1;
    FrmMain->QueryPyrDbYears();
    ASSERT_TRUE(frmSearch->Visible());
    frmSearch->btnAllClick(frmSearch->btnAll);
    ASSERT_EQ(FrmMain->GetCalendarMonth(), "200801");
    frmCalendar->DayCellClick(TfrmCalendar::FirstWeekday(2008, 1));
    frmCalendar->btnOkClick(frmCalendar->btnOk);
    frmHourTable->HourCellClick(0, 9);
    frmHourTable->btnOk2Click(frmHourTable->btnOk);
    ASSERT_TRUE(frmMinTable->Visible());
    frmMinTable->MinuteCellClick(0, 1);
    frmMinTable->btnOk2Click(frmMinTable->btnOk);
    const DWORD minuteTime = static_cast<DWORD>(*KeyToUtcSeconds("200801010901"));
    const auto covering =
        std::find_if(Store().recordings.begin(), Store().recordings.end(),
                     [&](const auto& r) { return r.startTime <= minuteTime && r.endTime >= minuteTime; });
    ASSERT_NE(covering, Store().recordings.end());
    // The seq played is that of the recording covering 09:01, and the reader lists it as its first
    // item, as a string.
    EXPECT_EQ(frmMinTable->PlaySeq(), covering->seq);
    EXPECT_EQ(FrmMain->VideoReader->GetListItem(0), std::to_string(covering->seq));
    EXPECT_EQ(FrmMain->PlayState, kPlayForward);
    // Playback runs forward from a position past the file's start, since 09:01 lies a minute into
    // the recording.
    EXPECT_GT(FrmMain->CurrentIndexPos, 0);
    EXPECT_FALSE(frmMinTable->Visible());
    EXPECT_TRUE(FrmMain->Enabled());
    EXPECT_TRUE(FrmMain->BtnRecStart->Visible());
    // Pictures of that minute reach the screens.
    const DWORD before = FrmMain->FramesShown;
    // Three or more new frames show that pictures are arriving, not a single leftover frame.
    EXPECT_TRUE(PumpReal([&] { return FrmMain->FramesShown > before + 2; }));
    // The playback timer and the reader are stopped so nothing keeps reading the files after the
    // test ends.
    FrmMain->MMTimerPlayback->SetEnabled(false);
    FrmMain->VideoReader->StopReader();
}

} // namespace
} // namespace search_tests
