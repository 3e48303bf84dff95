// The window manager's close on each kind of the client's secondary windows, as a user gives it on a
// desktop: the close button the manager draws in the window's title bar (Alt+F4 where there is none).
// The close must leave the window as its own way out does, and the main window must then take a click:
// a window that disables the main one and goes without giving it back leaves the user stuck.
#include "tests/e2e/Roads.h"

#include "tests/support/HttpServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <ostream>
#include <vector>

namespace fs = std::filesystem;

namespace e2e {
namespace {

// A window left by its own way out: its caption, its form definition and the control.
struct WayOut {
    const char* caption;
    const char* form;
    const char* control;
};

struct ManagerClose {
    const char* name;
    // From a fresh start, the steps to the window; the window.
    Window (*open)(Session&, Client&);
    // The windows that show in turn after the close, as after the window's own way out, each left by
    // its own way out on the way back to the main window.
    std::vector<WayOut> back;
};
void PrintTo(const ManagerClose& row, std::ostream* out) {
    *out << row.name;
}

const WayOut kSearchOptions{"SEARCH", "Search.dfm", "btnCancel"};
const WayOut kMediumChooser{"SEARCH", "SearchDevice.dfm", "btnCancel"};
const WayOut kCalendar{"CALENDAR", "Calendar.dfm", "btnLive"};
const WayOut kHourTable{"HOUR TABLE", "HourTable.dfm", "btnBack"};
const WayOut kSetupMenu{"SETUP MENU", "Menu.dfm", "btnCancel"};

// Connected, in the search mode.
void ToSearch(Client& c) {
    c.Connect();
    c.Mode("btnSer_m");
}

Window SetupPage(Session& s, Client& c, const char* button, const char* caption) {
    c.Connect();
    s.ClickControl(c.OpenSetupMenu(), FormLayout("Menu.dfm"), button);
    return s.WaitWindow(caption, 30000);
}

// The folder chooser of the local playback, from the local search.
Window FolderChooser(Session& s, Client& c) {
    c.ClickMain("BtnSearch");
    s.ClickControl(s.WaitWindow("LOCAL SEARCH"), FormLayout("LocalSearch.dfm"), "btnFile");
    const Window chooser = s.WaitWindow("Select a folder");
    s.WaitKeyboard(chooser);
    return chooser;
}

// The play list of the recorder's first recorded hour, played from its folder.
Window PlayList(Session& s, Client& c) {
    std::vector<fs::path> hours;
    for (const auto& entry : fs::directory_iterator(s.Store() + "/avfiles"))
        if (entry.is_directory()) hours.push_back(entry.path());
    if (hours.empty()) Fail("the recorder's store holds no recordings");
    FolderChooser(s, c);
    c.Choose("Select a folder", std::min_element(hours.begin(), hours.end())->string());
    return s.WaitWindow("PLAY LIST");
}

const ManagerClose kCloses[] = {
    {"connect_dialog",
     [](Session& s, Client& c) {
         c.ClickMain("BtnConnect");
         return s.WaitWindow("Connect");
     },
     {}},
    {"about_box",
     [](Session& s, Client& c) {
         c.ClickMain("BtnAbout");
         return s.WaitWindow(c.Text(59967), 10000);
     },
     {}},
    {"message_box",
     [](Session& s, Client& c) {
         // UPGRADE, not connected, says so.
         c.ClickMain("BtnUpgrade");
         return s.WaitWindow(c.Text(59872), 10000);
     },
     {}},
    {"client_log",
     [](Session& s, Client& c) {
         c.ClickMain("BtnLoglist");
         return s.WaitWindow("Harbek Log", 10000);
     },
     {}},
    {"local_search",
     [](Session& s, Client& c) {
         c.ClickMain("BtnSearch");
         return s.WaitWindow("LOCAL SEARCH");
     },
     {}},
    {"folder_chooser", FolderChooser, {}},
    {"play_list", PlayList, {}},
    {"map",
     [](Session& s, Client& c) {
         PlayList(s, c);
         c.ClickMain("BtnQuad");
         c.ClickMain("BtnPlay");
         c.WaitFourCameras("playing");
         c.ClickMain("BtnOpenMap");
         // The window the map first shows in gives way to another once its engine has started: the
         // one that draws the tiles is closed.
         s.WaitWindow("Map", 15000);
         if (!Session::WaitFor(
                 [&] {
                     const std::optional<Window> map = s.FindWindow("Map");
                     return map && s.Take("map").Share(map->box, Tint{Tint::Green}) > 0.5;
                 },
                 60000))
             Fail("the map draws no tiles");
         return s.WaitWindow("Map");
     },
     {}},
    {"medium_chooser",
     [](Session&, Client& c) {
         ToSearch(c);
         return c.OpenMediumChooser();
     },
     {}},
    {"search_options",
     [](Session&, Client& c) {
         ToSearch(c);
         return c.OpenSearchOptions();
     },
     {kMediumChooser}},
    {"calendar",
     [](Session&, Client& c) {
         ToSearch(c);
         return c.OpenCalendar();
     },
     {kSearchOptions, kMediumChooser}},
    {"hour_table",
     [](Session&, Client& c) {
         ToSearch(c);
         Box cell;
         return c.OpenHourTable(cell);
     },
     {kCalendar, kSearchOptions, kMediumChooser}},
    {"minute_table",
     [](Session&, Client& c) {
         ToSearch(c);
         Box cell;
         return c.OpenMinuteTable(cell);
     },
     {kHourTable, kCalendar, kSearchOptions, kMediumChooser}},
    {"backup_window",
     [](Session& s, Client& c) {
         ToSearch(c);
         Box cell;
         const Window hours = c.OpenHourTable(cell);
         const FormLayout hourForm("HourTable.dfm");
         c.SpanTheCell(cell, hourForm);
         const std::size_t mark = c.Mark();
         s.ClickControl(hours, hourForm, "btnBackup");
         const Window backup = s.WaitWindow("BACKUP", 20000);
         // The recorder's answer to the size request enables the window.
         if (!c.WaitCommand(125, 1)) Fail("the backup window asked for no size (command 125)");
         c.WaitIdle(mark, "the backup window's size");
         return backup;
     },
     {kHourTable, kCalendar, kSearchOptions, kMediumChooser}},
    {"card_file_table",
     [](Session& s, Client& c) {
         ToSearch(c);
         s.ClickControl(c.OpenSearchOptions("btnCF"), FormLayout("Search.dfm"), "btnAll");
         return s.WaitWindow("SEARCH CF/SD", 30000);
     },
     {kSearchOptions, kMediumChooser}},
    {"setup_menu",
     [](Session&, Client& c) {
         c.Connect();
         return c.OpenSetupMenu();
     },
     {}},
    {"setup_page",
     [](Session& s, Client& c) { return SetupPage(s, c, "btnSystem", "SYSTEM"); },
     {kSetupMenu}},
    {"log_list",
     [](Session& s, Client& c) { return SetupPage(s, c, "btnLoglist", "LOG LIST"); },
     {kSetupMenu}},
};

void ClosedByTheManager(Session& s, const ManagerClose& row) {
    // The map's tiles through a proxy of the road's own.
    testing_support::HttpServer proxy(
        [](const std::string&, const std::string& target) { return testing_support::SvgTile(target); });
    s.Start({.clientEnv = {"HARBEK_MAP_TILES=http://tiles.harbek.test/{z}/{x}/{y}.svg",
                           "http_proxy=" + proxy.Address(), "no_proxy="}});
    Client c(s);
    const Window window = row.open(s, c);
    s.CloseByManager(window);
    if (!s.WaitGone(window, 5000)) Fail("the window manager's close left the window up");
    for (const WayOut& way : row.back) {
        if (!Session::WaitFor([&] { return s.FindWindow(way.caption).has_value(); }, 10000)) {
            s.Take("no-way-back");
            Fail(std::string("after the window manager's close ") + way.caption +
                 " did not show, as it does after the window's own way out");
        }
        const Window next = s.WaitWindow(way.caption);
        s.ClickControl(next, FormLayout(way.form), way.control);
        if (!s.WaitGone(next, 10000))
            Fail(std::string("on the way back, ") + way.control + " left " + way.caption + " up");
    }
    // The main window takes a click: its LOCAL tab (no live view is on, so the change asks nothing),
    // then ABOUT there.
    c.ClickMain("btnLocal_m");
    const std::string about = c.Text(59967);
    c.ClickMain("BtnAbout");
    if (!c.Answer(about, "Return", 10000)) {
        s.Take("main-takes-no-click");
        Fail("after the window manager's close the main window takes no click: ABOUT shows no About box");
    }
}

class ClosedByTheWindowManager : public ::testing::TestWithParam<ManagerClose> {};

TEST_P(ClosedByTheWindowManager, ThenTheMainWindowTakesAClick) {
    const ManagerClose& row = GetParam();
    WalkRoad(std::string("manager_close_") + row.name, [&](Session& s) { ClosedByTheManager(s, row); });
}

INSTANTIATE_TEST_SUITE_P(Client, ClosedByTheWindowManager, ::testing::ValuesIn(kCloses),
                         [](const ::testing::TestParamInfo<ManagerClose>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
} // namespace e2e
