/*
 * Runs one road's world. The constructor clears and lays out a fresh work folder. Start brings up
 * the X server and window manager, then the simulated recorder if asked (its command port is read
 * from its output), then the client with an environment pointed into the work folder, and waits
 * for the main window to paint and come to rest. Screen() and Hands() open their X connections at
 * first use; each press or drag ends by waiting for the manager and then the client to catch up.
 * Waits poll every 100 ms and every failure is a thrown runtime_error. The destructor and Discard
 * stop the client, the recorder, the X connections, the manager and the server, in that order.
 */
#include "tests/e2e/Session.h"

#include "tests/support/TestSupport.h"

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using testing_support::RunProgram;

namespace e2e {

namespace {

// What the file holds so far; empty while it does not exist yet.
std::string ReadAll(const std::string& path) {
    // The error_code overload keeps a failed existence check from throwing; such a file reads as
    // empty, like one not yet written.
    std::error_code ec;
    return fs::exists(path, ec) ? testing_support::ReadFileBytes(path) : std::string();
}

// Every program path and work folder hangs off this root; with the variable unset it is the
// current directory.
std::string BinaryRoot() {
    const char* binary = std::getenv("HARBEK_BINARY");
    return binary ? binary : ".";
}

} // namespace

// The one way the session reports a failure: the message travels in a std::runtime_error to
// whatever runs the road.
void Fail(const std::string& what) {
    throw std::runtime_error(what);
}

// Work and failure folders left by an earlier run of the same road are removed first, so their
// pictures and traces never mix with this run's; errors in the removal are ignored.
Session::Session(std::string road) : road_(std::move(road)), binary_(BinaryRoot()) {
    work_ = binary_ + "/e2e/" + road_;
    std::error_code ec;
    fs::remove_all(work_, ec);
    fs::remove_all(binary_ + "/e2e-failures/" + road_, ec);
    for (const char* sub : {"home", "config", "data", "cache", "runtime", "shots"})
        fs::create_directories(work_ + "/" + sub);
    // The runtime folder gets owner-only rights, replacing what the umask gave, since desktop
    // libraries expect XDG_RUNTIME_DIR to be private.
    fs::permissions(work_ + "/runtime", fs::perms::owner_all, fs::perm_options::replace, ec);
}

// The client goes first, while its display and recorder still exist; the two X connections are
// dropped before the manager and the server they talk to stop.
Session::~Session() {
    client_.Stop();
    recorder_.Stop();
    screen_.reset();
    hand_.reset();
    manager_.Stop();
    x_.Stop();
    if (control_ >= 0) ::close(control_);
}

void Session::Start(const SessionOptions& options) {
    // KeepForReader turns the kept pictures into PNG with convert, so its absence fails the road
    // before anything starts.
    if (!testing_support::HaveProgram("convert")) Fail("convert is not installed (make deps installs it)");
    std::string why;
    screen_.reset();
    hand_.reset();
    // The short-circuit keeps the manager from starting on a server that did not come up; `why`
    // carries whichever failure happened.
    if (!x_.Start(1280, 1024, why) || !manager_.Start(x_.Display(), why)) Fail(why);

    if (options.recorder) {
        // Port 0 lets the recorder pick a free port, which it prints and which is read back below.
        std::vector<std::string> argv{
            binary_ + "/tools/recsim/recsim", "--port", "0", "--store", Store(), "--standard", "pal", "--log",
            work_ + "/recorder.log"};
        argv.insert(argv.end(), options.recorderArgs.begin(), options.recorderArgs.end());
        std::string in;
        if (options.control) {
            // Held open for reading and writing here, the pipe never blocks the recorder's open of it nor
            // ends its lines while the session lasts.
            in = work_ + "/recorder.in";
            if (::mkfifo(in.c_str(), 0600) != 0 || (control_ = ::open(in.c_str(), O_RDWR | O_CLOEXEC)) < 0)
                Fail("no control pipe for the recorder at " + in);
            argv.push_back("--control");
        }
        recorder_.Start(argv, {}, work_ + "/recorder.out", work_ + "/recorder.err", in);
        const std::regex ports(R"(command port (\d+))");
        std::smatch m;
        // A fresh store is generated first: a few seconds.
        const bool up = WaitFor(
            [&] {
                const std::string out = ReadAll(work_ + "/recorder.out");
                // A recorder that dies ends the wait at once instead of after the full minute; the
                // check below then fails with its error output.
                return std::regex_search(out, m, ports) || !recorder_.Running();
            },
            60000);
        // Read again rather than reusing the lambda's match, whose sub-matches point into a string
        // that lived only inside the lambda.
        const std::string out = ReadAll(work_ + "/recorder.out");
        if (!up || !std::regex_search(out, m, ports))
            Fail("the simulated recorder did not start: " + ReadAll(work_ + "/recorder.err"));
        // For an output line "command port 40123", m[1] is "40123" and the port is 40123.
        port_ = std::stoi(m[1]);
    }

    // Home, registry, print file and every XDG folder point into the work folder, so no state of
    // the user running the tests leaks in; the session bus names a socket path this code never
    // creates.
    testing_support::EnvList env{"DISPLAY=" + x_.Display(),
                                 "QT_QPA_PLATFORM=xcb",
                                 "HARBEK_HOME=" + Home(),
                                 "HARBEK_REGISTRY=" + work_ + "/registry.ini",
                                 "HARBEK_TRACE=1",
                                 "HARBEK_LANGID=" + std::to_string(options.languageId),
                                 "HARBEK_PRINT_PDF=" + work_ + "/print.pdf",
                                 "HOME=" + Home(),
                                 "XDG_CONFIG_HOME=" + work_ + "/config",
                                 "XDG_DATA_HOME=" + work_ + "/data",
                                 "XDG_CACHE_HOME=" + work_ + "/cache",
                                 "XDG_RUNTIME_DIR=" + work_ + "/runtime",
                                 "DBUS_SESSION_BUS_ADDRESS=unix:path=" + work_ + "/no-bus",
                                 "NO_AT_BRIDGE=1"};
    // Entries from the options come after these defaults.
    env.insert(env.end(), options.clientEnv.begin(), options.clientEnv.end());
    // Kept so RestartClient starts the same command with the same environment.
    clientEnv_ = env;
    clientCommand_ =
        options.client.empty() ? std::vector<std::string>{binary_ + "/client/harbek"} : options.client;
    StartClient();
}

void Session::StartClient() {
    // The last file named here is the one Trace() reads.
    client_.Start(clientCommand_, clientEnv_, work_ + "/client.out", work_ + "/client.trace");
    const Window main = WaitWindow("Harbek", 30000);
    // The window id arrives as a decimal string; ClientCaughtUp pings this id and does nothing
    // while it is 0.
    main_ = std::stoul(main.id);
    // The first paint: the window shows something and comes to rest.
    WaitFor([&] { return Take("first-paint").Ink(main.box) > 0; }, 20000,
            "the main window was never painted");
    Settled(main.box, "the main window did not come to rest after its first paint", 300);
}

void Session::RestartClient() {
    client_.Stop();
    // The first run's trace is kept under its own name, and KeepForReader copies it as well when
    // present.
    fs::rename(work_ + "/client.trace", work_ + "/client-before-restart.trace");
    StartClient();
}

int Session::WaitClientEnd(int ms) {
    return client_.Wait(std::chrono::milliseconds(ms));
}

std::string Session::RecorderLog() const {
    return ReadAll(work_ + "/recorder.log");
}

void Session::Control(const std::string& line) {
    if (control_ < 0) Fail("the recorder was started without control lines");
    const std::string text = line + "\n";
    // A short write is not retried; the line either goes through whole with its newline or the
    // road fails.
    if (::write(control_, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
        Fail("the recorder's control pipe took no \"" + line + "\"");
}

std::string Session::Trace() const {
    return ReadAll(work_ + "/client.trace");
}

void Session::WaitClosed(const std::string& path, const std::string& failure, int ms) {
    // A file counts as open when any link under the client's /proc fd folder resolves to it;
    // equivalent compares the files themselves, so another spelling of the same path still
    // matches. Errors go to ec and count as not open.
    const auto open = [&] {
        std::error_code ec;
        for (const auto& fd : fs::directory_iterator("/proc/" + std::to_string(ClientPid()) + "/fd", ec))
            if (fs::equivalent(fs::read_symlink(fd.path(), ec), path, ec)) return true;
        return false;
    };
    WaitFor([&] { return fs::exists(path) && !open(); }, ms, failure);
}

// ---- windows ----

std::optional<Window> Session::FindWindow(const std::string& title) {
    // The first match in the order RootPicture::Windows lists them.
    std::vector<Window> all = FindWindows(title);
    if (all.empty()) return std::nullopt;
    return all.front();
}

RootPicture& Session::Screen() {
    // Opened on first use, so a look before Start's display exists never happens through this
    // path.
    if (!screen_) screen_ = std::make_unique<RootPicture>(x_.Display());
    return *screen_;
}

testing_support::XHand& Session::Hands() {
    if (!hand_) hand_ = std::make_unique<testing_support::XHand>(x_.Display());
    return *hand_;
}

std::vector<Window> Session::FindWindows(const std::string& title) {
    std::vector<Window> found;
    // Windows one pixel wide or high, or less, are left out of every search.
    for (const RootPicture::Shown& w : Screen().Windows())
        if (w.title == title && w.width > 1 && w.height > 1)
            found.push_back(Window{std::to_string(w.id), Box{w.x, w.y, w.width, w.height}});
    return found;
}

Window Session::WaitWindow(const std::string& title, int ms) {
    std::optional<Window> found, before;
    const auto same = [](const Window& a, const Window& b) { return a.id == b.id && a.box == b.box; };
    // Shown, and placed: a click at a place read now lands where it is meant to.
    WaitFor(
        [&] {
            // Each poll moves the last result into `before`, so the wait ends only when two polls
            // 100 ms apart see the same id at the same box; a window still moving by the manager's
            // placement keeps the wait going.
            before = found;
            found = FindWindow(title);
            return found && before && same(*found, *before);
        },
        ms);
    // On timeout the message says "at rest" when the window was seen but never stood still, and
    // lists every title shown then.
    if (!found || !before || !same(*found, *before)) {
        std::string seen;
        for (const std::string& t : VisibleTitles())
            seen += " \"" + t + "\"";
        Take("no-window");
        Fail("the window \"" + title + "\" did not show" + (found ? " at rest" : "") + "; showing:" + seen);
    }
    return *found;
}

void Session::WaitKeyboard(const Window& window, int ms) {
    const unsigned long id = std::stoul(window.id);
    if (!WaitFor([&] { return Screen().HasFocus(id); }, ms)) {
        Take("no-keyboard");
        Fail("the window " + window.id + " did not take the keyboard");
    }
}

bool Session::WaitGone(const std::string& title, int ms) {
    return WaitFor([&] { return !FindWindow(title); }, ms);
}

// Matches by id only, so the window counts as present under any title it has taken since.
bool Session::WaitGone(const Window& window, int ms) {
    const unsigned long id = std::stoul(window.id);
    return WaitFor(
        [&] {
            for (const RootPicture::Shown& w : Screen().Windows())
                if (w.id == id) return false;
            return true;
        },
        ms);
}

bool Session::MenuShown() {
    return FindWindow("harbek").has_value();
}

void Session::ManagerCaughtUp() {
    // Twice: a window the client mapped in the same breath as it unmapped the one seen gone has reached
    // the manager by the second answer.
    for (int k = 0; k < 2; ++k)
        if (!Screen().ManagerCaughtUp(15000)) Fail("the window manager does not answer");
}

void Session::ClientCaughtUp() {
    // Twice: the toolkit answers a ping as it reads it, and hands the input read with it to the windows
    // right after.
    for (int k = 0; k < 2; ++k)
        if (main_ != 0 && !Screen().ClientCaughtUp(main_, 15000)) Fail("the client does not answer");
}

std::vector<std::string> Session::VisibleTitles() {
    std::vector<std::string> titles;
    for (const RootPicture::Shown& w : Screen().Windows())
        titles.push_back(w.title);
    return titles;
}

// ---- input ----

void Session::ApartFromLastPress(int x, int y, int button) {
    // Closer in time and place, the toolkit takes two presses for a double click.
    constexpr auto kDoubleClick = std::chrono::milliseconds(500);
    constexpr int kDoubleClickDistance = 8;
    const auto since = std::chrono::steady_clock::now() - lastPress_.at;
    // Example: a button 1 press at (100,100) 300 ms ago and a new one at (105,98) lie within 8
    // pixels both ways, so the call sleeps 200 ms; a different button or a distance over 8 in
    // either direction never waits. The initial last press at (-1000,-1000) with button 0 makes
    // the first press never wait.
    if (button == lastPress_.button && std::abs(x - lastPress_.x) <= kDoubleClickDistance &&
        std::abs(y - lastPress_.y) <= kDoubleClickDistance && since < kDoubleClick)
        std::this_thread::sleep_for(kDoubleClick - since);
}

void Session::Click(int x, int y, int button) {
    Press(x, y, 0, button);
}

void Session::Press(int x, int y, int holdMs, int button) {
    ApartFromLastPress(x, y, button);
    Hands().MoveTo(x, y);
    Hands().Button(button, true);
    // The hand holds the button a moment.
    if (holdMs > 0) Pause(holdMs);
    Hands().Button(button, false);
    // The time recorded is that of the release, which the next press's double-click check measures
    // from.
    lastPress_ = {x, y, button, std::chrono::steady_clock::now()};
    PassedOn();
}

void Session::PassedOn() {
    // The manager holds the pointer's presses on a window until it has given the window the focus and
    // lets them go on; the keyboard it does not hold. Keys that follow must come after the press.
    ManagerCaughtUp();
    // Only after the manager has let the press through can the client's answer to a ping cover it.
    ClientCaughtUp();
}

void Session::Drag(int x0, int y0, int x1, int y1, int steps) {
    ApartFromLastPress(x0, y0, 1);
    // A hand's drag: the moves a moment apart, a moment at the end before letting go.
    Hands().MoveTo(x0, y0);
    Hands().Button(1, true);
    for (int k = 1; k <= steps; ++k) {
        Pause(50);
        // Integer steps: from x 10 to 110 in 4 steps the pointer visits 35, 60, 85 and 110, the
        // last step always landing on the end point; with steps 0 it never moves before the
        // release.
        Hands().MoveTo(x0 + (x1 - x0) * k / steps, y0 + (y1 - y0) * k / steps);
    }
    Pause(150);
    Hands().Button(1, false);
    lastPress_ = {x1, y1, 1, std::chrono::steady_clock::now()};
    PassedOn();
}

void Session::MoveMouse(int x, int y) {
    Hands().MoveTo(x, y);
}

void Session::Click(const Window& window, int x, int y, int button) {
    // Coordinates are taken from the top-left of the client area, inside the manager's frame.
    Click(window.box.x + x, window.box.y + y, button);
}

void Session::ClickControl(const Window& window, const FormLayout& form, const std::string& control,
                           int button) {
    const Box b = form.Bounds(control);
    // Integer halves: a 75 by 23 control is clicked at 37, 11 from its corner.
    Click(window, b.x + b.w / 2, b.y + b.h / 2, button);
}

void Session::CloseByManager(const Window& window) {
    const RootPicture::Frame frame = Screen().FrameOf(std::stoul(window.id));
    if (!frame.closable) Fail("the window manager offers no close for the window " + window.id);
    // openbox's frame: a border all round, the title bar above the window with a line under it. The
    // title bar's buttons are square, the close button last, as far from its right end as from its top.
    const int title = frame.top - 2 * frame.left;
    Take("before-manager-close");
    // A title bar of 8 pixels or less is taken as no title bar, and the keyboard's close is used
    // instead.
    if (title > 8) {
        Press(window.box.Right() - title / 2, window.box.y - frame.top + frame.left + title / 2);
    } else {
        WaitKeyboard(window);
        Key("alt+F4");
    }
}

bool Session::Key(const std::string& keys, const std::function<bool()>& handled) {
    std::vector<std::string> modifiers;
    std::string key = keys;
    // Each plus splits off a modifier unless it is the last character, so "ctrl+shift+a" holds
    // ctrl and shift around "a", and "ctrl++" holds ctrl around "+".
    for (auto plus = key.find('+'); plus != std::string::npos && plus + 1 < key.size();
         plus = key.find('+')) {
        modifiers.push_back(key.substr(0, plus));
        key = key.substr(plus + 1);
    }
    for (const std::string& modifier : modifiers)
        Hands().Key(modifier, true);
    Hands().Key(key, true);
    Hands().Key(key, false);
    const bool done = !handled || WaitFor(handled, 15000);
    // Modifiers are let go in the reverse of the order they went down, after `handled` held or its
    // 15 s ran out.
    for (auto it = modifiers.rbegin(); it != modifiers.rend(); ++it)
        Hands().Key(*it, false);
    return done;
}

void Session::Type(const std::string& text) {
    Hands().Type(text);
}

// ---- screen ----

Shot Session::Take(const std::string& name) {
    char prefix[16];
    // The count goes up before use, so the first picture is 001-; past 999 the number simply
    // grows, which the buffer still holds.
    std::snprintf(prefix, sizeof prefix, "%03d-", ++shots_);
    const std::string file = work_ + "/shots/" + prefix + name + ".ppm";
    const std::string ppm = Screen().Ppm();
    testing_support::WriteFileBytes(file, ppm);
    lastShot_ = file;
    // The kept file and the returned picture come from the same bytes, so what a failure folder
    // shows is exactly what was checked.
    return Shot::FromPpm(ppm);
}

Shot Session::Settled(Box box, const std::string& failure, int apartMs, int ms) {
    Shot last = Take("settled");
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        Pause(apartMs);
        Shot now = Take("settled");
        // Under 0.001 counts as unchanged: in a 100 by 100 box, 9 changed pixels pass and 10 do
        // not. The deadline is checked only after a comparison, so at least one is always made.
        if (now.Changed(last, box) < 0.001) return now;
        if (std::chrono::steady_clock::now() >= end) Fail(failure);
        last = std::move(now);
    }
}

Shot Session::Looks(const std::string& name, const std::function<std::string(const Shot&)>& fault, int ms) {
    Shot shot;
    std::string why;
    // WaitFor evaluates the condition at least once, so `why` always holds the last verdict and
    // `shot` the picture it was made on.
    WaitFor([&] { return (why = fault(shot = Take(name))).empty(); }, ms);
    if (!why.empty()) Fail(why);
    return shot;
}

// ---- waiting ----

bool Session::WaitFor(const std::function<bool()>& condition, int ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    // The condition is tried before the deadline is checked, so even ms 0 gives it one try.
    for (;;) {
        if (condition()) return true;
        if (std::chrono::steady_clock::now() >= end) return false;
        Pause(100);
    }
}

void Session::WaitFor(const std::function<bool()>& condition, int ms, const std::string& failure) {
    if (!WaitFor(condition, ms))
        Fail(failure + " (waited " + std::to_string(ms / 1000) + "." + std::to_string(ms % 1000 / 100) +
             " s)");
}

void Session::Pause(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void Session::Discard() {
    client_.Stop();
    recorder_.Stop();
    screen_.reset();
    hand_.reset();
    manager_.Stop();
    x_.Stop();
    // HARBEK_E2E_KEEP=1 keeps every road's pictures for a look at what a user would have seen.
    const char* keep = std::getenv("HARBEK_E2E_KEEP");
    // Only the exact value "1" keeps the folder.
    if (keep && std::string(keep) == "1") return;
    std::error_code ec;
    fs::remove_all(work_, ec);
}

std::string Session::KeepForReader(const std::string& failure) {
    const std::string folder = binary_ + "/e2e-failures/" + road_;
    std::error_code ec;
    // A failure folder from an earlier run of the road is replaced whole.
    fs::remove_all(folder, ec);
    fs::create_directories(folder);
    std::ofstream(folder + "/failure.txt") << failure << "\n";
    // The picture the road last looked at, and the screen as it is now: a passing moment shows in
    // the first only.
    if (!lastShot_.empty()) RunProgram({"convert", lastShot_, folder + "/checked.png"});
    if (!x_.Display().empty()) {
        try {
            // A fresh picture becomes the last one, so screen.png shows the screen now while
            // checked.png shows what the road last tested; when it cannot be taken, both come from
            // the same picture.
            Take("at-failure");
        } catch (const std::exception&) {
            // The display is gone: the last picture taken stays the one kept.
        }
    }
    if (!lastShot_.empty()) RunProgram({"convert", lastShot_, folder + "/screen.png"});
    // Only files that exist are copied, and copy errors are ignored so that one missing log does
    // not hide the others.
    for (const char* name :
         {"client.trace", "client-before-restart.trace", "client.out", "recorder.log", "recorder.err"})
        if (fs::exists(work_ + "/" + name))
            fs::copy_file(work_ + "/" + name, folder + "/" + name, fs::copy_options::overwrite_existing, ec);
    return folder;
}

} // namespace e2e
