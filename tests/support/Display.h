// A private X server for tests that need a real display, and the programs a test starts beside it:
// Xvfb on the first free display number (it reports the number itself), a real window manager on it
// (openbox: title bars, click focus, a close button on every window), child processes with their own
// environment and output files, and short tools (xdotool, import) run to their end.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace testing_support {

// NAME=value pairs added to (or replacing in) the test's own environment.
using EnvList = std::vector<std::string>;

// A program running beside the test; stopped (SIGTERM, then SIGKILL) when the object goes.
class ChildProcess {
public:
    ChildProcess() = default;
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // stdin comes from `inFile`, stdout and stderr go to the files (empty: /dev/null). Throws when the
    // program cannot start.
    void Start(const std::vector<std::string>& argv, const EnvList& env, const std::string& outFile = "",
               const std::string& errFile = "", const std::string& inFile = "");
    // Takes over a child started elsewhere.
    void Adopt(pid_t pid);
    bool Running();
    // Waits up to `limit` for the end; the exit status (128 + signal for a signal), or -1 when still running.
    int Wait(std::chrono::milliseconds limit);
    // SIGTERM, up to `grace` for the end, then SIGKILL; returns the exit status.
    int Stop(std::chrono::milliseconds grace = std::chrono::milliseconds(3000));
    pid_t Pid() const { return pid_; }

private:
    pid_t pid_ = -1;
    int status_ = -1;
};

// Runs a program to its end (at most `limit`); returns its exit status, or -1 when it had to be killed.
int RunProgram(const std::vector<std::string>& argv, const EnvList& env = {}, std::string* output = nullptr,
               std::chrono::milliseconds limit = std::chrono::milliseconds(20000));

// True when `name` is an executable on PATH.
bool HaveProgram(const std::string& name);

// Until the window manager on `display` takes new windows: false after `limit`, or once `alive` is false.
bool ManagerTakesWindows(const std::string& display, std::chrono::milliseconds limit,
                         const std::function<bool()>& alive);

// Xvfb on a display of its own choosing.
class XvfbServer {
public:
    XvfbServer() = default;
    ~XvfbServer() { Stop(); }
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    // False (with `why`) when Xvfb is missing or does not come up. The server takes the first free display
    // number, or with `firstNumber` the first free one from there: far above the numbers the other
    // servers take, a number stays unserved after its server's end.
    bool Start(int width, int height, std::string& why, int firstNumber = -1);
    void Stop();
    // ":N" once started.
    const std::string& Display() const { return display_; }

private:
    bool Launch(const std::string& number, const std::string& screen, std::string& why);

    ChildProcess process_;
    std::string display_;
};

// openbox managing a display, as on a user's desktop; its own settings, so no user's file changes it.
class OpenboxManager {
public:
    OpenboxManager() = default;
    ~OpenboxManager() { Stop(); }
    OpenboxManager(const OpenboxManager&) = delete;
    OpenboxManager& operator=(const OpenboxManager&) = delete;

    // Returns once the manager takes the windows mapped on the display; false (with `why`) when openbox
    // is missing or does not take them.
    bool Start(const std::string& display, std::string& why);
    void Stop();
    bool Running() { return process_.Running(); }

private:
    ChildProcess process_;
    std::string home_;
};

} // namespace testing_support
