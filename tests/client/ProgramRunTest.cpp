// The real program as the desktop starts and ends it: its command line, the signals that end it, a
// second start on the same folder, also while the first is still starting, and the lock a killed copy
// leaves. Offscreen, each run on a program folder of its own.
#include "tests/client/RealProgram.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using real_program::Executable;
using real_program::Home;
using real_program::kStepLimit;
using real_program::Running;
using real_program::WaitFor;
using testing_support::ReadFileBytes;
using testing_support::WriteFileBytes;
using namespace std::chrono_literals;

TEST(ProgramRun, TheCommandLine) {
    struct Case {
        std::vector<std::string> arguments;
        const char* language;
        int status;
        std::string output; // the start of what it printed
    };
    const Case cases[] = {
        {{"--help"}, "1033", 0, "Usage: harbek [options]\nDesktop client for vehicle video recorders"},
        {{"--help"}, "3082", 0, "Uso: harbek [opciones]\n"},
        {{"--version"}, "1033", 0, "harbek 2.2.4\n"},
        {{"-v", "--frobnicate"}, "1033", 0, "harbek 2.2.4\n"},
        {{}, "1033", 1, "harbek: there is no display to show the program on"},
        {{"-platform", "offscreen", "--frobnicate"}, "1033", 1, "harbek: unknown argument '--frobnicate'."},
        {{"-platform", "offscreen", "-style", "fusion", "stray"},
         "1033",
         1,
         "harbek: unknown argument 'stray'."},
        {{"-platform", "offscreen", "-x"}, "1042", 1, "harbek: 알 수 없는 인수 '-x'입니다."},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const std::string& a : c.arguments)
            line += a + " ";
        SCOPED_TRACE(line + c.language);
        Home home;
        std::vector<std::string> argv{Executable()};
        argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
        std::string output;
        EXPECT_EQ(testing_support::RunProgram(argv, home.Environment(c.language), &output, 30s), c.status);
        EXPECT_EQ(output.substr(0, c.output.size()), c.output) << output;
        // Nothing was started: no program folder.
        EXPECT_FALSE(fs::exists(home.Program()));
    }
}

TEST(ProgramRun, EachSignalEndsItThroughTheShutDown) {
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(signal);
        Home home;
        Running program(home, "a");
        ASSERT_TRUE(program.Up()) << program.Trace();
        fs::create_directories(home.Program() / "Temporary");
        WriteFileBytes(home.File("Temporary/20240101120000.fdx"), "x");
        ASSERT_EQ(::kill(program.process.Pid(), signal), 0);
        EXPECT_EQ(program.process.Wait(20s), 0);
        EXPECT_FALSE(fs::exists(home.Program() / "Temporary"));
        EXPECT_NE(ReadFileBytes(home.File("setup.ini")).find("standard=PAL"), std::string::npos);
        EXPECT_FALSE(fs::exists(home.Program() / "harbek.lock"));
    }
}

TEST(ProgramRun, ASecondStartLeavesTheFirstAndItsFilesAlone) {
    Home home;
    Running first(home, "first");
    ASSERT_TRUE(first.Up()) << first.Trace();
    fs::create_directories(home.Program() / "Temporary");
    WriteFileBytes(home.File("Temporary/20240101120000.fdx"), "first's");
    const std::string settings = ReadFileBytes(home.File("setup.ini"));

    // The first answers and comes forward; the second ends at once.
    std::string output;
    EXPECT_EQ(testing_support::RunProgram({Executable(), "-platform", "offscreen"}, home.Environment(),
                                          &output, 30s),
              0)
        << output;
    EXPECT_TRUE(first.process.Running());
    EXPECT_EQ(ReadFileBytes(home.File("Temporary/20240101120000.fdx")), "first's");
    EXPECT_EQ(ReadFileBytes(home.File("setup.ini")), settings);

    // A copy on another folder is no second start.
    Home other;
    Running beside(other, "beside");
    EXPECT_TRUE(beside.Up()) << beside.Trace();

    // Killed, the first leaves its lock behind; the next start takes the folder all the same.
    ASSERT_EQ(::kill(first.process.Pid(), SIGKILL), 0);
    EXPECT_EQ(first.process.Wait(kStepLimit), 128 + SIGKILL);
    ASSERT_TRUE(fs::exists(home.Program() / "harbek.lock"));
    Running next(home, "next");
    EXPECT_TRUE(next.Up()) << next.Trace();
    // Its start-up cleared the working folder of the dead copy.
    EXPECT_FALSE(fs::exists(home.Program() / "Temporary"));
}

TEST(ProgramRun, ASecondStartWaitsForAFirstThatIsStillStarting) {
    Home home;
    Running first(home, "first");
    ASSERT_TRUE(first.Up()) << first.Trace();
    // Stopped, the first stands for a copy whose start keeps it from its messages for a while.
    ASSERT_EQ(::kill(first.process.Pid(), SIGSTOP), 0);
    Running second(home, "second");
    const auto asking = [&] { return second.Traced("another copy has the folder"); };
    EXPECT_TRUE(WaitFor([&] { return asking() || !second.process.Running(); }, 30s) && asking())
        << second.Trace();
    // Longer than a start used to be waited for: the second neither gives up nor says anything.
    EXPECT_EQ(second.process.Wait(4s), -1) << second.Trace();
    ASSERT_EQ(::kill(first.process.Pid(), SIGCONT), 0);
    // Once the first handles its messages it comes forward, and the second ends.
    EXPECT_EQ(second.process.Wait(20s), 0) << second.Trace();
    EXPECT_FALSE(second.Traced("does not answer")) << second.Trace();
    EXPECT_TRUE(first.process.Running());
}

} // namespace
