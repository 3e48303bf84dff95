// The real program as the desktop starts it, each run on a program folder of its own in a scratch home:
// no display at all unless a run names one.
#pragma once

#include "tests/support/Display.h"
#include "tests/support/TestSupport.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace real_program {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

inline std::string Executable() {
    return std::string(std::getenv("HARBEK_BINARY")) + "/client/harbek";
}

// Far beyond what a loaded machine takes for the program or its desktop to answer one step.
inline constexpr std::chrono::seconds kStepLimit{30};

inline bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

struct Home {
    Home() {
        fs::create_directory(base.Path() / "run");
        fs::permissions(base.Path() / "run", fs::perms::owner_all, fs::perm_options::replace);
    }
    testing_support::TempDir base;
    fs::path Program() const { return base.Path() / "program"; }
    std::string File(const std::string& name) const { return (Program() / name).string(); }
    // `display` empty: none at all; otherwise the X display, drawn on through the toolkit's X platform.
    testing_support::EnvList Environment(const char* language = "1033",
                                         const std::string& display = "") const {
        return {"HARBEK_HOME=" + Program().string(),
                "HARBEK_REGISTRY=" + base.File("registry.ini"),
                "HARBEK_LANGID=" + std::string(language),
                "HARBEK_TRACE=1",
                "HOME=" + base.Path().string(),
                "XDG_CONFIG_HOME=" + base.File("config"),
                "XDG_CACHE_HOME=" + base.File("cache"),
                "XDG_DATA_HOME=" + base.File("data"),
                "XDG_RUNTIME_DIR=" + base.File("run"),
                "QT_QPA_PLATFORM=" + std::string(display.empty() ? "" : "xcb"),
                "DISPLAY=" + display,
                "WAYLAND_DISPLAY=",
                "DBUS_SESSION_BUS_ADDRESS=unix:path=" + base.File("no-bus"),
                "NO_AT_BRIDGE=1"};
    }
};

// A copy of the program running on the folder; its trace goes to a file of the home.
class Running {
public:
    Running(const Home& home, const std::string& name, const std::vector<std::string>& arguments,
            const testing_support::EnvList& environment, const std::string& program = Executable())
        : trace_(home.base.File(name + ".trace")) {
        std::vector<std::string> argv{program};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        process.Start(argv, environment, "", trace_);
    }
    // Offscreen, on the home's folder.
    Running(const Home& home, const std::string& name)
        : Running(home, name, {"-platform", "offscreen"}, home.Environment()) {}

    // Until the trace has `line` (the message loop by default); false when the program ended first.
    bool Up(const std::string& line = "TApplication::Run") {
        return WaitFor([&] { return Traced(line) || !process.Running(); }, 30s) && process.Running();
    }
    bool Traced(const std::string& text) const { return Trace().find(text) != std::string::npos; }
    std::string Trace() const {
        return fs::exists(trace_) ? testing_support::ReadFileBytes(trace_) : std::string();
    }
    testing_support::ChildProcess process;

private:
    std::string trace_;
};

} // namespace real_program
