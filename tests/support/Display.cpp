/*
 * Starts and watches helper programs for tests through posix_spawnp, with the test's environment
 * merged with extra variables and descriptors 0 to 2 redirected to files, a pipe or /dev/null.
 * ChildProcess keeps one child's pid_ and its last exit status, reaping it with non-blocking
 * waitpid polls; RunProgram runs a program against a deadline and collects its output. XvfbServer
 * launches Xvfb with -displayfd, reads the display number from a pipe and hands the pid to a
 * ChildProcess. OpenboxManager starts openbox with an empty settings folder and returns once
 * ManagerTakesWindows sees a probe window in _NET_CLIENT_LIST. Each Start calls Stop first, so an
 * object holds at most one process.
 */
#include "tests/support/Display.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <poll.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

// The process environment, which MergedEnvironment reads so that children inherit the test's own
// variables.
extern char** environ;

namespace testing_support {

namespace {

using Clock = std::chrono::steady_clock;

// The test's environment with `env` laid over it.
std::vector<std::string> MergedEnvironment(const EnvList& env) {
    // Keyed by the text before '=', so an entry in `env` replaces the inherited one: PATH=/bin
    // from environ and PATH=/x from `env` leave only PATH=/x. The result is sorted by name, and an
    // entry with no '=' is keyed by its whole text.
    std::map<std::string, std::string> values;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        values[entry.substr(0, entry.find('='))] = entry;
    }
    for (const std::string& entry : env)
        values[entry.substr(0, entry.find('='))] = entry;
    std::vector<std::string> out;
    for (auto& [name, entry] : values)
        out.push_back(std::move(entry));
    return out;
}

// The pointers point into `texts`, which must stay alive and unresized while they are used; the
// trailing null ends the list as the exec family expects.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> out;
    for (std::string& t : texts)
        out.push_back(t.data());
    out.push_back(nullptr);
    return out;
}

// Pairs init with destroy so the actions are released on every path, the throwing ones included.
struct FileActions {
    posix_spawn_file_actions_t actions;
    FileActions() { posix_spawn_file_actions_init(&actions); }
    ~FileActions() { posix_spawn_file_actions_destroy(&actions); }
};

pid_t Spawn(const std::vector<std::string>& argv, const EnvList& env, FileActions& files) {
    if (argv.empty()) throw std::invalid_argument("no program to start");
    // Copied because Pointers needs writable character data.
    std::vector<std::string> args = argv;
    std::vector<std::string> environment = MergedEnvironment(env);
    std::vector<char*> argp = Pointers(args);
    std::vector<char*> envp = Pointers(environment);
    pid_t pid = -1;
    // posix_spawnp searches PATH for args[0] and returns an error number instead of setting errno,
    // hence strerror(rc).
    const int rc = posix_spawnp(&pid, args[0].c_str(), &files.actions, nullptr, argp.data(), envp.data());
    if (rc != 0) throw std::runtime_error("cannot start " + args[0] + ": " + std::strerror(rc));
    return pid;
}

// The display's programs end with the test program however it ends: the browser engine ends the process
// without running destructors, and a server left behind holds its display number and its memory.
std::vector<std::string> EndingWithThisProcess(std::vector<std::string> argv) {
    // Checked once per process. With setpriv, --pdeathsig TERM makes the child get SIGTERM when
    // its parent dies; without it, argv is returned unchanged.
    static const bool setpriv = HaveProgram("setpriv");
    if (setpriv) argv.insert(argv.begin(), {"setpriv", "--pdeathsig", "TERM", "--"});
    return argv;
}

// Exit 3 gives 3; death by SIGTERM (15) gives 128 + 15 = 143; any other status gives -1.
int ExitStatus(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

} // namespace

ChildProcess::~ChildProcess() {
    Stop();
}

void ChildProcess::Start(const std::vector<std::string>& argv, const EnvList& env, const std::string& outFile,
                         const std::string& errFile, const std::string& inFile) {
    // Ends and reaps any earlier child before pid_ is overwritten.
    Stop();
    FileActions files;
    posix_spawn_file_actions_addopen(&files.actions, 0, inFile.empty() ? "/dev/null" : inFile.c_str(),
                                     O_RDONLY, 0);
    // Output files are created if missing and truncated, with mode 0644.
    posix_spawn_file_actions_addopen(&files.actions, 1, outFile.empty() ? "/dev/null" : outFile.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&files.actions, 2, errFile.empty() ? "/dev/null" : errFile.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_ = Spawn(argv, env, files);
    status_ = -1;
}

// The pid must be a child of this process, because Wait reaps it with waitpid.
void ChildProcess::Adopt(pid_t pid) {
    Stop();
    pid_ = pid;
    status_ = -1;
}

bool ChildProcess::Running() {
    // Wait(0) comes first so an ended child is reaped; it returns -1 both while running and after
    // ECHILD, and only pid_ tells the two apart.
    return Wait(std::chrono::milliseconds(0)) == -1 && pid_ > 0;
}

// Polls with WNOHANG every 10 ms until `limit`; a limit of 0 makes one check. Once pid_ is
// cleared, the stored status is returned unchanged.
int ChildProcess::Wait(std::chrono::milliseconds limit) {
    if (pid_ <= 0) return status_;
    const auto end = Clock::now() + limit;
    for (;;) {
        int status = 0;
        const pid_t done = ::waitpid(pid_, &status, WNOHANG);
        // ECHILD means the pid is not a waitable child, so no status is known: it is recorded as
        // -1 and the pid is dropped.
        if (done == pid_ || (done < 0 && errno == ECHILD)) {
            status_ = done == pid_ ? ExitStatus(status) : -1;
            pid_ = -1;
            return status_;
        }
        if (Clock::now() >= end) return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// Sends SIGTERM, waits up to `grace`, then sends SIGKILL and waits up to 5 s more. If the child is
// still not reaped, pid_ stays set and -1 is returned.
int ChildProcess::Stop(std::chrono::milliseconds grace) {
    if (pid_ <= 0) return status_;
    ::kill(pid_, SIGTERM);
    if (Wait(grace) == -1 && pid_ > 0) {
        ::kill(pid_, SIGKILL);
        Wait(std::chrono::milliseconds(5000));
    }
    return status_;
}

int RunProgram(const std::vector<std::string>& argv, const EnvList& env, std::string* output,
               std::chrono::milliseconds limit) {
    int fds[2];
    // Stdout and stderr share the one pipe, so their text arrives interleaved. O_CLOEXEC closes
    // the child's extra pipe descriptors at exec, while the dup2 copies on 1 and 2 stay open.
    if (::pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    FileActions files;
    posix_spawn_file_actions_addopen(&files.actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&files.actions, fds[1], 1);
    posix_spawn_file_actions_adddup2(&files.actions, fds[1], 2);
    pid_t pid = -1;
    try {
        pid = Spawn(argv, env, files);
    } catch (...) {
        ::close(fds[0]);
        ::close(fds[1]);
        // Both pipe ends are closed before the spawn error passes on.
        throw;
    }
    ::close(fds[1]);
    const auto end = Clock::now() + limit;
    std::string text;
    bool killed = false;
    for (;;) {
        // Recomputed each round: with a 20000 ms limit and 19990 ms gone, poll waits at most 10
        // ms.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
        if (left <= 0) {
            ::kill(pid, SIGKILL);
            killed = true;
            break;
        }
        pollfd p{fds[0], POLLIN, 0};
        // A poll timeout or interruption goes back to the deadline check.
        if (::poll(&p, 1, static_cast<int>(left)) <= 0) continue;
        char buffer[4096];
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        // 0 is end of file; an error also ends the reading.
        if (n <= 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (output) *output = std::move(text);
    // A killed program gives -1, but `output` still receives what it wrote before.
    return killed ? -1 : ExitStatus(status);
}

bool HaveProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    // An unset PATH falls back to /usr/bin:/bin. Empty components are skipped, so "/usr/bin::/bin"
    // checks only /usr/bin and /bin.
    std::string rest = path ? path : "/usr/bin:/bin";
    while (!rest.empty()) {
        const auto colon = rest.find(':');
        const std::string dir = rest.substr(0, colon);
        if (!dir.empty() && ::access((dir + "/" + name).c_str(), X_OK) == 0) return true;
        if (colon == std::string::npos) break;
        rest.erase(0, colon + 1);
    }
    return false;
}

bool XvfbServer::Start(int width, int height, std::string& why, int firstNumber) {
    Stop();
    if (!HaveProgram("Xvfb")) {
        why = "Xvfb is not installed (make deps installs it)";
        return false;
    }
    // 1280 by 1024 gives "1280x1024x24", a 24-bit screen 0.
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    // With no number, Xvfb picks its own display and reports it through -displayfd.
    if (firstNumber < 0) return Launch({}, screen, why);
    // A number another server holds makes that one end at once: the next is tried.
    for (int number = firstNumber; number < firstNumber + 100; ++number)
        if (Launch(":" + std::to_string(number), screen, why)) return true;
    // After 100 failed numbers, `why` holds the reason from the last Launch.
    return false;
}

// Returns once Xvfb has written its display number followed by a newline to descriptor 3, or after
// 15 s.
bool XvfbServer::Launch(const std::string& number, const std::string& screen, std::string& why) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    // The server writes the display number it took to descriptor 3 once it takes connections.
    FileActions files;
    posix_spawn_file_actions_addopen(&files.actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files.actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files.actions, 2, "/dev/null", O_WRONLY, 0);
    // The pipe's write end becomes the server's descriptor 3, the one named by -displayfd 3.
    posix_spawn_file_actions_adddup2(&files.actions, fds[1], 3);
    // No key repeats (-r): a typing hand that a busy machine holds up would type a letter twice.
    std::vector<std::string> argv{"Xvfb", "-displayfd", "3",   "-screen",  "0",
                                  screen, "-nolisten",  "tcp", "-noreset", "-r"};
    // The number goes right after the program name: {"Xvfb", ":120", "-displayfd", ...}.
    if (!number.empty()) argv.insert(argv.begin() + 1, number);
    pid_t pid = -1;
    try {
        // An empty EnvList leaves the test's environment unchanged.
        pid = Spawn(EndingWithThisProcess(argv), {}, files);
    } catch (...) {
        ::close(fds[0]);
        ::close(fds[1]);
        throw;
    }
    ::close(fds[1]);
    std::string reported;
    const auto end = Clock::now() + std::chrono::seconds(15);
    while (reported.find('\n') == std::string::npos && Clock::now() < end) {
        pollfd p{fds[0], POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0) continue;
        char buffer[32];
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n <= 0) break;
        reported.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fds[0]);
    // Adopted before the check, so the failure path below can stop and reap the server.
    process_.Adopt(pid);
    const auto newline = reported.find('\n');
    // A newline at position 0 means an empty number.
    if (newline == std::string::npos || newline == 0) {
        process_.Stop();
        why = "Xvfb did not report a display";
        return false;
    }
    // A report of "121\n" gives ":121".
    display_ = ":" + reported.substr(0, newline);
    return true;
}

void XvfbServer::Stop() {
    process_.Stop();
    display_.clear();
}

bool OpenboxManager::Start(const std::string& display, std::string& why) {
    Stop();
    if (!HaveProgram("openbox")) {
        why = "openbox is not installed (make deps installs it)";
        return false;
    }
    // An empty configuration folder: openbox falls back to its packaged settings (click focus, a
    // close button in every title bar), whatever the user running the tests has set up.
    char folder[] = "/tmp/harbek-openbox-XXXXXX";
    // mkdtemp replaces the XXXXXX in `folder` itself, so `folder` then holds the created path.
    if (::mkdtemp(folder) == nullptr) throw std::runtime_error("mkdtemp");
    home_ = folder;
    // HOME and every XDG folder point at the empty folder, so openbox finds no user settings.
    const EnvList env{"DISPLAY=" + display, "HOME=" + home_, "XDG_CONFIG_HOME=" + home_,
                      "XDG_CACHE_HOME=" + home_, "XDG_DATA_HOME=" + home_};
    process_.Start(EndingWithThisProcess({"openbox", "--sm-disable"}), env);
    // The callback ends the wait early once openbox has exited.
    if (ManagerTakesWindows(display, std::chrono::seconds(30), [this] { return process_.Running(); })) {
        // Its settings are read: the folder goes now, not with a destructor the test's end may skip.
        std::error_code ignored;
        std::filesystem::remove_all(home_, ignored);
        home_.clear();
        return true;
    }
    why = "openbox does not take windows on " + display;
    // Stop kills openbox and removes the folder.
    Stop();
    return false;
}

bool ManagerTakesWindows(const std::string& display, std::chrono::milliseconds limit,
                         const std::function<bool()>& alive) {
    // A window mapped while the manager still starts may be passed over, the manager's announcement on
    // the root window notwithstanding: a window of the test's own is mapped, again if need be, until the
    // manager lists it among its clients.
    Display* x = XOpenDisplay(display.c_str());
    // A display that cannot be opened gives false at once, without waiting.
    if (x == nullptr) return false;
    const Window root = DefaultRootWindow(x);
    const Atom clientList = XInternAtom(x, "_NET_CLIENT_LIST", False);
    // Reads up to 4096 entries of _NET_CLIENT_LIST. Xlib returns 32-bit format data as an array of
    // long, hence unsigned long. A missing property gives no data or format 0, and so false.
    const auto listed = [&](Window probe) {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        bool found = false;
        if (XGetWindowProperty(x, root, clientList, 0, 4096, False, XA_WINDOW, &type, &format, &count, &after,
                               &data) == Success &&
            data != nullptr && format == 32) {
            const auto* windows = reinterpret_cast<const unsigned long*>(data);
            found = std::find(windows, windows + count, probe) != windows + count;
        }
        if (data != nullptr) XFree(data);
        return found;
    };
    bool managed = false;
    const auto end = Clock::now() + limit;
    // Each round maps a new 10x10 window, checks the list every 10 ms for up to 500 ms, then
    // destroys the window; XSync makes the server handle the destroy before the next round.
    while (!managed && Clock::now() < end && alive()) {
        const Window probe = XCreateSimpleWindow(x, root, 0, 0, 10, 10, 0, 0, 0);
        XMapWindow(x, probe);
        XFlush(x);
        const auto again = Clock::now() + std::chrono::milliseconds(500);
        while (!(managed = listed(probe)) && Clock::now() < again)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        XDestroyWindow(x, probe);
        XSync(x, False);
    }
    XCloseDisplay(x);
    return managed;
}

void OpenboxManager::Stop() {
    process_.Stop();
    // The folder is still present only when Start failed after creating it.
    if (!home_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(home_, ignored);
        home_.clear();
    }
}

} // namespace testing_support
