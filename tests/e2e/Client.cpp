#include "tests/e2e/Client.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <utility>

namespace e2e {

namespace {

// Groups in reading order: top row first, left to right.
std::vector<Box> ReadingOrder(std::vector<Box> boxes) {
    std::sort(boxes.begin(), boxes.end(), [](const Box& a, const Box& b) {
        if (std::abs(a.y - b.y) > 8) return a.y < b.y;
        return a.x < b.x;
    });
    return boxes;
}

Box Inside(const Window& w, Box b) {
    return Box{w.box.x + b.x, w.box.y + b.y, b.w, b.h};
}

// The first group of the tint in the box of the window, in reading order, once the window draws one;
// fails when it does not.
Box FirstMark(Session& s, const Window& w, Box area, Tint tint, const std::string& what) {
    std::vector<Box> marks;
    s.WaitFor([&] { return !(marks = s.Take(what).Groups(Inside(w, area), tint, 2, 12)).empty(); }, 15000,
              "no " + what + " is marked");
    return ReadingOrder(marks).front();
}

// How many times each command number was sent, and answered, in the client's trace from `from` on.
std::map<int, int> Unanswered(const std::string& trace, std::size_t from) {
    static const std::regex line(R"(Entering SendNetPacket\w*(?: msg:|\()(\d+)|retcommand (\d+))");
    std::map<int, int> open;
    for (auto it = std::sregex_iterator(
             trace.begin() + static_cast<std::ptrdiff_t>(std::min(from, trace.size())), trace.end(), line);
         it != std::sregex_iterator(); ++it) {
        if ((*it)[1].matched)
            ++open[std::stoi((*it)[1])];
        else if (--open[std::stoi((*it)[2])] <= 0)
            open.erase(std::stoi((*it)[2]));
    }
    return open;
}

} // namespace

Tint CameraTint(int camera) {
    static const Tint tints[] = {{Tint::Red}, {Tint::Green}, {Tint::Blue}, {Tint::Yellow}};
    return tints[(camera - 1) & 3];
}

Box Client::MainControl(const std::string& name) {
    const Window w = Main();
    return Inside(w, main.Bounds(name));
}

void Client::ClickMain(const std::string& control, int button) {
    const Box b = MainControl(control);
    s.Click(b.x + b.w / 2, b.y + b.h / 2, button);
}

Box Client::Screens() {
    return MainControl("PanelScreen");
}

Box Client::Quarter(int camera) {
    const Box p = Screens();
    const int k = camera - 1;
    return Box{p.x + (k % 2) * p.w / 2 + 6, p.y + (k / 2) * p.h / 2 + 6, p.w / 2 - 12, p.h / 2 - 12};
}

Box Client::QuadLabel(const std::string& name) {
    const Box p = Screens();
    const int k = name.back() - '1';
    if (k < 0 || k > 3) Fail(name + " is not a label of one of the four screens");
    // Its place in its panel; the panels of the quarters in PAL, the standard of the roads' recorder,
    // are 344 by 283, a pixel apart.
    const Box label = main.Bounds(name), panel = main.Bounds("Panel" + std::to_string(k + 1));
    return Box{p.x + 1 + (k % 2) * 345 + label.x - panel.x, p.y + 1 + (k / 2) * 284 + label.y - panel.y,
               label.w, label.h};
}

bool Client::LampOn() {
    return s.Take("lamp").Count(MainControl("ImgPoint"), Tint{Tint::Green}) > 0;
}

std::size_t Client::Mark() const {
    return s.Trace().size();
}

bool Client::Idle(std::size_t mark) {
    return Unanswered(s.Trace(), mark).empty() && !s.FindWindow("Wait");
}

void Client::WaitIdle(std::size_t mark, const std::string& what) {
    s.WaitFor([&] { return Idle(mark); }, 30000, what + ": the client is still waiting for the recorder");
}

bool Client::ModeShown(const std::string& tab) {
    auto frames = tabFrames_.find(tab);
    if (frames == tabFrames_.end()) frames = tabFrames_.emplace(tab, main.SkinFrames(tab)).first;
    const Box at = MainControl(tab);
    const Shot now = s.Take("tab");
    // The tab's frames: active, lit and pressed, then the same inactive. The nearest is the one shown.
    std::size_t shown = 0;
    for (std::size_t k = 1; k < frames->second.size(); ++k)
        if (now.Changed(frames->second[k], at, 0, 0) < now.Changed(frames->second[shown], at, 0, 0))
            shown = k;
    return shown < frames->second.size() / 2;
}

void Client::WaitMainAt(Box want, const std::string& what) {
    s.WaitFor(
        [&] {
            const auto w = s.FindWindow("Harbek");
            return w && w->box == want;
        },
        10000, what);
}

void Client::Connect(const std::string& password) {
    ClickMain("BtnConnect");
    const Window d = s.WaitWindow("Connect");
    const FormLayout log("formlog.dfm");
    s.ClickControl(d, log, "ebIP");
    s.Key("ctrl+a");
    s.Type("127.0.0.1");
    s.ClickControl(d, log, "ebPort");
    s.Key("ctrl+a");
    s.Type(std::to_string(s.RecorderPort()));
    s.ClickControl(d, log, "mePassword");
    s.Type(password);
    s.ClickControl(d, log, "rbtAdmin");
    const std::size_t mark = Mark();
    // The log-in ends with the recorder's status (command 109) and the password.
    ExpectCommand(
        109, [&] { s.ClickControl(d, log, "BtnOk"); }, "the log-in");
    if (!s.WaitGone("Connect")) Fail("the connect dialog stayed after OK");
    s.WaitFor([&] { return LampOn() && Idle(mark); }, 15000,
              "the link lamp did not turn green after the log-in");
}

void Client::Disconnect() {
    const std::size_t mark = Mark();
    ClickMain("BtnDisconnect");
    s.WaitFor([&] { return !LampOn() && Idle(mark); }, 15000, "the link lamp stayed green after DISCONNECT");
}

void Client::Mode(const std::string& tab) {
    const std::size_t mark = Mark();
    ClickMain(tab);
    // A question on the way (live view or a search to stop) is answered Yes.
    const std::string question = Text(59853);
    s.WaitFor(
        [&] {
            if (s.FindWindow(question)) Answer(question);
            return ModeShown(tab) && Idle(mark);
        },
        30000, tab + " did not bring its mode");
}

void Client::LiveOn() {
    Mode("btnLive_m");
    ClickMain("BtnLive");
    WaitFourCameras("live view");
}

void Client::WaitFourCameras(const std::string& what) {
    const bool shown = Session::WaitFor(
        [&] {
            const Shot shot = s.Take("four");
            for (int c = 1; c <= 4; ++c)
                if (shot.Share(Quarter(c), CameraTint(c)) < 0.2) return false;
            return true;
        },
        20000);
    if (!shown) Fail(what + ": the four screens do not show the four cameras");
}

Window Client::OpenSetupMenu() {
    Mode("btnLive_m");
    ClickMain("BtnSetup");
    return s.WaitWindow(Text(59931), 30000);
}

void Client::ScreenMenu(std::initializer_list<std::string> path) {
    const Box p = Screens();
    PopupAt(p.x + p.w / 2, p.y + p.h / 2 + 40, main, path);
}

void Client::PopupAt(int x, int y, const FormLayout& form, std::initializer_list<std::string> path) {
    s.Click(x, y, 3);
    s.WaitFor([&] { return s.MenuShown(); }, 15000, "the right button opened no menu");
    s.Take("popup-menu");
    bool first = true;
    for (const std::string& item : path) {
        // A menu opened by the pointer has no current item; a submenu opened by the keyboard starts on
        // its first one.
        const int downs = form.MenuIndex(item) + (first ? 1 : 0);
        for (int k = 0; k < downs; ++k)
            s.Key("Down");
        s.Key(&item == path.end() - 1 ? "Return" : "Right");
        first = false;
    }
    // The menu goes once its item has done its work.
    s.WaitFor([&] { return !s.MenuShown(); }, 15000, "the menu stayed after its item was chosen");
}

void Client::Choose(const std::string& caption, const std::string& path) {
    s.WaitKeyboard(s.WaitWindow(caption));
    // The pointer off every window: a completion list that comes up under it would take the entry there
    // for the one meant.
    s.MoveMouse(0, 0);
    s.Take("chooser");
    // The name field has the focus; what it holds is replaced.
    s.Key("ctrl+a");
    // The chooser's list selects each folder the text names on the way, a selection it keeps wins over
    // the text, and it lets go of one only while the name field has the focus, which a completion list
    // can hold a moment on a busy machine. So a space goes first and the path before it, and the space
    // goes last: no name here ends in a space, so the text names nothing that exists until the whole
    // path stands there.
    s.Type(" ");
    s.Key("Home");
    s.Type(path);
    s.Key("End");
    s.Key("BackSpace");
    s.ClientCaughtUp();
    s.ManagerCaughtUp();
    s.Key("Return");
    // A completion list may take the first Enter: once the client has taken the key and the manager
    // shows what it left, the chooser stays.
    s.ClientCaughtUp();
    s.ManagerCaughtUp();
    if (s.FindWindow(caption)) s.Key("Return");
    // A list that outlives the chooser a moment would take the next click for its own end.
    s.WaitFor([&] { return !s.FindWindow(caption) && !s.MenuShown(); }, 30000,
              "the chooser \"" + caption + "\" did not take " + path);
}

bool Client::Answer(const std::string& caption, const std::string& key, int ms) {
    std::optional<Window> box;
    if (!Session::WaitFor([&] { return (box = s.FindWindow(caption)).has_value(); }, ms)) return false;
    s.WaitKeyboard(*box);
    s.Key(key);
    if (!s.WaitGone(caption, 5000)) Fail("the box \"" + caption + "\" stayed after " + key);
    return true;
}

Window Client::BoxOver(const std::string& caption, const Window& under, const std::string& failure) {
    std::optional<Window> box;
    s.WaitFor(
        [&] {
            box.reset();
            for (const Window& w : s.FindWindows(caption))
                if (w.id != under.id) box = w;
            return box.has_value();
        },
        15000, failure);
    s.WaitKeyboard(*box);
    return *box;
}

std::vector<std::string> Client::BoxesSince(std::size_t mark) {
    const std::string trace = s.Trace(), line = "( TFrmMain::ShowMessageBox ) ]";
    std::vector<std::string> captions;
    for (std::size_t at = trace.find(line, mark); at != std::string::npos; at = trace.find(line, at + 1)) {
        const std::size_t from = at + line.size();
        captions.push_back(trace.substr(from, trace.find(": ", from) - from));
    }
    return captions;
}

Window Client::OpenMediumChooser() {
    ClickMain("BtnSer");
    return s.WaitWindow("SEARCH");
}

Window Client::OpenSearchOptions(const std::string& medium) {
    const Window chooser = OpenMediumChooser();
    s.ClickControl(chooser, FormLayout("SearchDevice.dfm"), medium);
    // The search options window, under the same caption, takes the chooser's place.
    std::optional<Window> options;
    Session::WaitFor(
        [&] {
            options = s.FindWindow("SEARCH");
            return options && options->id != chooser.id;
        },
        30000);
    if (!options || options->id == chooser.id) Fail("the search options did not follow the medium chooser");
    return s.WaitWindow("SEARCH");
}

Window Client::OpenCalendar() {
    s.ClickControl(OpenSearchOptions(), FormLayout("Search.dfm"), "btnAll");
    return s.WaitWindow("CALENDAR", 30000);
}

void Client::SpanTheCell(Box cell, const FormLayout& form) {
    const int x = cell.x + cell.w / 2, y = cell.y + cell.h / 2;
    s.Click(x, y);
    PopupAt(x, y, form, {"SetStartTime"});
    PopupAt(x, y, form, {"SetEndTime"});
}

Window Client::OpenHourTable(Box& hourCell) {
    const Window calendar = OpenCalendar();
    const FormLayout cal("Calendar.dfm");
    // Days with recordings are drawn red, days with events yellow.
    std::vector<Box> marked;
    s.WaitFor(
        [&] {
            const Shot days = s.Take("calendar");
            marked = days.Groups(Inside(calendar, cal.Bounds("Panel1")), Tint{Tint::Yellow}, 3, 12);
            for (const Box& b : days.Groups(Inside(calendar, cal.Bounds("Panel1")), Tint{Tint::Red}, 3, 12))
                marked.push_back(b);
            return !marked.empty();
        },
        15000, "the calendar marks no day");
    marked = ReadingOrder(marked);
    s.Click(marked.front().x + marked.front().w / 2, marked.front().y + marked.front().h / 2);
    s.ClickControl(calendar, cal, "btnOk");

    const Window hours = s.WaitWindow("HOUR TABLE", 30000);
    const FormLayout hourForm("HourTable.dfm");
    hourCell =
        FirstMark(s, hours, Box{0, 0, hours.box.w, hourForm.Bounds("btnOk").y - 4}, Tint{Tint::Red}, "hour");
    return hours;
}

Window Client::OpenMinuteTable(Box& minuteCell) {
    Box hour;
    const Window hours = OpenHourTable(hour);
    s.Click(hour.x + hour.w / 2, hour.y + hour.h / 2);
    s.ClickControl(hours, FormLayout("HourTable.dfm"), "btnOk");

    const Window minutes = s.WaitWindow("MINUTE TABLE", 30000);
    const FormLayout minuteForm("MinTable.dfm");
    minuteCell = FirstMark(s, minutes, Box{0, 0, minutes.box.w, minuteForm.Bounds("btnOk").y - 4},
                           Tint{Tint::Red}, "minute");
    return minutes;
}

void Client::PlayAMinute() {
    Mode("btnSer_m");
    ExpectCommand(
        114, [&] { SearchDownToAMinute(); }, "the minute");
    WaitFourCameras("playing the minute");
}

void Client::SearchDownToAMinute() {
    Box cell;
    const Window minutes = OpenMinuteTable(cell);
    s.Click(cell.x + cell.w / 2, cell.y + cell.h / 2);
    s.ClickControl(minutes, FormLayout("MinTable.dfm"), "btnOk");
    if (!s.WaitGone("MINUTE TABLE")) Fail("the minute table stayed after OK");
}

std::string Client::Text(int id) const {
    const char* code = language_ == 1041   ? "jpn"
                       : language_ == 1042 ? "kor"
                       : language_ == 3082 ? "esp"
                                           : "eng";
    const char* source = std::getenv("HARBEK_SOURCE");
    std::ifstream table(std::string(source ? source : ".") + "/resources/LANGUAGE/dll" + code + ".txt");
    const std::string key = std::to_string(id) + "\t";
    std::string line;
    while (std::getline(table, line))
        if (line.rfind(key, 0) == 0) return line.substr(key.size());
    Fail("the language table " + std::string(code) + " has no text " + std::to_string(id));
}

int Client::Commands(int command) {
    const std::string log = s.RecorderLog();
    const std::string needle = "NETMSG command " + std::to_string(command) + " ";
    int n = 0;
    for (std::size_t at = log.find(needle); at != std::string::npos; at = log.find(needle, at + 1))
        ++n;
    return n;
}

void Client::ExpectCommand(int command, const std::function<void()>& action, const std::string& what,
                           int ms) {
    const int before = Commands(command);
    action();
    if (!WaitCommand(command, before + 1, ms)) Fail(what + " sent no command " + std::to_string(command));
}

bool Client::WaitCommand(int command, int atLeast, int ms) {
    return Session::WaitFor([&] { return Commands(command) >= atLeast; }, ms);
}

void Client::MainKey(const std::string& keys) {
    s.WaitKeyboard(Main());
    s.Key(keys);
}

void Client::Shortcut(const std::string& keys, int command, const std::string& what) {
    s.WaitKeyboard(Main());
    const int before = Commands(command);
    if (!s.Key(keys, [&] { return Commands(command) > before; }))
        Fail(what + " sent no command " + std::to_string(command));
}

Shot Client::NextPicture(const Shot& last, Box area) {
    Shot next;
    s.WaitFor([&] { return (next = s.Take("next-picture")).Changed(last, area) > 0.01; }, 10000,
              "the pictures stand still");
    return next;
}

bool Client::Moving(Box area, int ms) {
    Shot last = s.Take("moving");
    int changes = 0;
    return Session::WaitFor(
        [&] {
            Shot now = s.Take("moving");
            if (now.Changed(last, area) <= 0.01) return false;
            last = std::move(now);
            return ++changes == 2;
        },
        ms);
}

bool Client::Still(Box area, int ms, int settleMs) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(settleMs);
    Shot a = s.Take("still-a");
    for (;;) {
        // The span of rest is the check itself.
        Session::Pause(ms);
        Shot b = s.Take("still-b");
        if (b.Changed(a, area) < 0.002) return true;
        if (std::chrono::steady_clock::now() >= until) return false;
        a = std::move(b);
    }
}

} // namespace e2e
