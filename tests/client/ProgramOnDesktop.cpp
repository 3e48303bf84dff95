// The real program on desktops of the test's own: an X server (Xvfb), openbox and a panel that keeps
// the top 30 pixels. Where its windows go at each screen size and scale, what MAP says without the
// map's package, how it ends when its display goes away (also after the map was shown) or cannot be
// reached, and a second start during the first's end. The windows are read over an X connection of the
// test's own; xdotool is the hand.
#include "tests/client/RealProgram.h"
#include "tests/platform/vcl/XDesktop.h"
#include "tests/support/HttpServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <fcntl.h>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using real_program::Executable;
using real_program::Home;
using real_program::kStepLimit;
using real_program::Running;
using real_program::WaitFor;
using testing_support::ReadFileBytes;
using testing_support::WriteFileBytes;
using testing_support::XRect;
using namespace std::chrono_literals;

constexpr int kPanel = 30;

std::string Text(const XRect& r) {
    std::ostringstream out;
    out << r;
    return out.str();
}

struct Desktop {
    // `firstNumber`: see XvfbServer::Start.
    Desktop(int width, int height, int firstNumber = -1) {
        if (!server.Start(width, height, why, firstNumber) || !manager.Start(server.Display(), why)) return;
        x = std::make_unique<testing_support::XDesktop>(server.Display());
        if (!x->Up()) {
            why = "cannot open " + server.Display();
            return;
        }
        x->MakeTopPanel(kPanel);
        const XRect area{0, kPanel, width, height - kPanel};
        up = WaitFor([&] { return x->WorkArea() == area; }, kStepLimit);
        if (!up) why = "openbox kept no room for the panel: the work area is " + Text(x->WorkArea());
    }
    // The program's window of that title, once it is managed and shown.
    unsigned long Window(const std::string& title) {
        unsigned long w = 0;
        WaitFor([&] { return (w = x->Find(title)) != 0 && x->Client(w).width > 0; }, kStepLimit);
        return w;
    }
    void Hand(const std::vector<std::string>& args) const {
        std::vector<std::string> argv{"xdotool"};
        argv.insert(argv.end(), args.begin(), args.end());
        std::string output;
        EXPECT_EQ(testing_support::RunProgram(argv, {"DISPLAY=" + server.Display()}, &output), 0) << output;
    }
    // Mouse down, a pause, mouse up, at a point of the screen.
    void Click(int px, int py) const {
        Hand({"mousemove", std::to_string(px), std::to_string(py)});
        Hand({"mousedown", "1"});
        std::this_thread::sleep_for(80ms);
        Hand({"mouseup", "1"});
    }
    // A point of the main window given in the program's own pixels.
    void ClickMain(const XRect& main, double scale, int x, int y) const {
        Click(main.x + static_cast<int>(std::lround(x * scale)),
              main.y + static_cast<int>(std::lround(y * scale)));
    }

    testing_support::XvfbServer server;
    testing_support::OpenboxManager manager;
    std::unique_ptr<testing_support::XDesktop> x;
    bool up = false;
    std::string why;
};

// The main window's buttons, where its form puts them (left + 30, top + 12: inside each picture).
constexpr int kConnect[] = {738 + 30, 160 + 12};
constexpr int kAbout[] = {738 + 30, 268 + 12};
constexpr int kMap[] = {818 + 30, 642 + 12};
constexpr int kPower[] = {790 + 22, 340 + 22};
constexpr int kPowerBottom = 340 + 44;
// The About box's OK button, in its own client area.
constexpr int kAboutOk[] = {163 + 37, 212 + 12};

std::unique_ptr<Running> StartOn(const Desktop& desktop, const Home& home, const std::string& name,
                                 const testing_support::EnvList& extra = {},
                                 const std::string& program = Executable()) {
    testing_support::EnvList env = home.Environment("1033", desktop.server.Display());
    env.insert(env.end(), extra.begin(), extra.end());
    return std::make_unique<Running>(home, name, std::vector<std::string>{}, env, program);
}

TEST(ProgramOnDesktop, TheMainWindowFitsTheWorkAreaAtEachScaleAndScreen) {
    struct Row {
        int screenWidth, screenHeight;
        const char* scale;    // the desktop's: QT_SCALE_FACTOR, or the variable and its value
        const char* standard; // the layout shown at the start: PAL 722 pixels high, NTSC 628
        XRect main;           // the main window's area on the screen
        bool whole;           // all of it on the work area; else its top down to the power button
    };
    // Worked out by hand. The work area starts below the panel. The program draws at the desktop's scale
    // where PAL's 912 x 722 fits the work area at it, else at the largest eighth at which it fits, never
    // below 1. The main window is centred on the work area in the program's pixels (the screen's divided
    // by the scale, rounded), then pulled back so that its top-left corner is on it; the screen gets each
    // position and size times the scale, rounded.
    const Row rows[] = {
        // 1280 x 690 below the panel: not even 722 pixels high at 1. At 1, centred and held below the panel.
        {1280, 720, "1", "PAL", {184, 30, 912, 722}, false},
        {1280, 720, "1.25", "PAL", {184, 30, 912, 722}, false},
        {1280, 720, "1.5", "PAL", {184, 30, 912, 722}, false},
        {1280, 720, "2", "PAL", {184, 30, 912, 722}, false},
        // 1366 x 738: fits at 1, and at 1.25 only 1.02 times as large: 1.
        {1366, 768, "1", "PAL", {227, 38, 912, 722}, true},
        {1366, 768, "1.25", "PAL", {227, 38, 912, 722}, true},
        {1366, 768, "QT_SCREEN_SCALE_FACTORS=1.25", "PAL", {227, 38, 912, 722}, true},
        {1366, 768, "1.5", "PAL", {227, 38, 912, 722}, true},
        {1366, 768, "2", "PAL", {227, 38, 912, 722}, true},
        // 1920 x 1050: 1.25 fits (1536 x 864, work area from 24, 840 high: main (312, 83)). At 1.5 and 2
        // it would not: 1050 / 722 = 1.45, so 1.375 (1396 x 785, work area from 22, 764 high: main (242,
        // 43); NTSC (242, 90), the scale chosen by PAL's height all the same).
        {1920, 1080, "1", "PAL", {504, 194, 912, 722}, true},
        {1920, 1080, "1.25", "PAL", {390, 104, 1140, 903}, true},
        {1920, 1080, "1.5", "PAL", {333, 59, 1254, 993}, true},
        {1920, 1080, "2", "PAL", {333, 59, 1254, 993}, true},
        {1920, 1080, "2", "NTSC", {333, 124, 1254, 864}, true},
    };
    for (const auto& [width, height] : {std::pair{1280, 720}, std::pair{1366, 768}, std::pair{1920, 1080}}) {
        Desktop desktop(width, height);
        if (!desktop.up) GTEST_SKIP() << desktop.why;
        const XRect area = desktop.x->WorkArea();
        const auto within = [&](const XRect& r, int bottom) {
            return r.x >= area.x && r.y >= area.y && r.x + r.width <= area.x + area.width &&
                   bottom <= area.y + area.height;
        };
        for (const Row& row : rows) {
            if (row.screenWidth != width) continue;
            SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height) + " at " + row.scale + ", " +
                         row.standard);
            Home home;
            fs::create_directories(home.Program());
            WriteFileBytes(home.File("setup.ini"), std::string("[setup]\nstandard=") + row.standard + "\n");
            const std::string variable = row.scale;
            auto program =
                StartOn(desktop, home, "program",
                        {variable.find('=') != std::string::npos ? variable : "QT_SCALE_FACTOR=" + variable});
            ASSERT_TRUE(program->Up("every window is there")) << program->Trace();
            const unsigned long main = desktop.Window("Harbek");
            ASSERT_NE(main, 0u);
            EXPECT_TRUE(WaitFor([&] { return desktop.x->Client(main) == row.main; }, kStepLimit))
                << desktop.x->Client(main);
            const XRect frame = desktop.x->Frame(main);
            const double scale = static_cast<double>(row.main.width) / 912;
            EXPECT_EQ(within(frame, frame.y + frame.height), row.whole) << frame;
            EXPECT_TRUE(within(frame, frame.y + static_cast<int>(std::lround(kPowerBottom * scale))))
                << frame;

            // A box stays on the work area too.
            desktop.ClickMain(row.main, scale, kAbout[0], kAbout[1]);
            const unsigned long about = desktop.Window("About Harbek");
            ASSERT_NE(about, 0u);
            XRect box;
            EXPECT_TRUE(WaitFor(
                [&] { return box = desktop.x->Frame(about), within(box, box.y + box.height); }, kStepLimit))
                << box;
            desktop.ClickMain(desktop.x->Client(about), scale, kAboutOk[0], kAboutOk[1]);
            ASSERT_TRUE(WaitFor([&] { return desktop.x->Find("About Harbek") == 0; }, kStepLimit));

            // And its own power button ends it.
            desktop.ClickMain(row.main, scale, kPower[0], kPower[1]);
            EXPECT_EQ(program->process.Wait(20s), 0) << program->Trace();
            EXPECT_TRUE(program->Traced("TFrmMain::EndProgram ) ]power button")) << program->Trace();
        }
    }
}

TEST(ProgramOnDesktop, WithoutTheMapsPackageMapOnlySaysWhichPackageItNeeds) {
    Desktop desktop(1280, 720);
    if (!desktop.up) GTEST_SKIP() << desktop.why;
    // Installed without the map's package: the program and its resources, no browser engine beside it.
    Home home;
    const fs::path bin = home.base.Path() / "bin";
    fs::create_directories(bin);
    fs::copy_file(Executable(), bin / "harbek");
    fs::create_directory_symlink(fs::path(Executable()).parent_path() / "resources", bin / "resources");
    // The map's tiles can be reached: only the missing engine stands in the way.
    testing_support::HttpServer tiles(
        [](const std::string&, const std::string& target) { return testing_support::SvgTile(target); });
    auto program =
        StartOn(desktop, home, "program", {"HARBEK_MAP_TILES=" + tiles.Address() + "/{z}/{x}/{y}.svg"},
                (bin / "harbek").string());
    ASSERT_TRUE(program->Up("every window is there")) << program->Trace();
    const unsigned long main = desktop.Window("Harbek");
    const XRect at = desktop.x->Client(main);
    // Centred on the work area, the main window is held below the panel: its centre is not the work
    // area's, where a box centred on the screen would come.
    ASSERT_EQ(at, (XRect{184, 30, 912, 722}));

    const std::vector<unsigned long> before = desktop.x->Stacking();
    const auto added = [&] {
        std::vector<unsigned long> windows;
        for (unsigned long w : desktop.x->Stacking())
            if (std::find(before.begin(), before.end(), w) == before.end()) windows.push_back(w);
        return windows;
    };
    desktop.ClickMain(at, 1, kMap[0], kMap[1]);
    ASSERT_TRUE(WaitFor(
        [&] { return program->Traced("Map: The map needs the package harbek-map") && !added().empty(); },
        kStepLimit))
        << program->Trace();
    // One window came, the program's box that says so, and no map window before or with it.
    ASSERT_EQ(added().size(), 1u);
    const unsigned long box = added().front();
    EXPECT_EQ(desktop.x->TransientFor(box), main);
    // The box with its frame is centred on the main window.
    const XRect frame = desktop.x->Frame(box);
    EXPECT_LE(std::abs(frame.x + frame.width / 2 - (at.x + at.width / 2)), 1) << frame;
    EXPECT_LE(std::abs(frame.y + frame.height / 2 - (at.y + at.height / 2)), 1) << frame;

    desktop.Hand({"key", "Return"});
    EXPECT_TRUE(WaitFor([&] { return added().empty(); }, kStepLimit));
    EXPECT_EQ(program->process.Stop(), 0);
}

// Also once the map's browser engine has run, whose own end comes after the program's.
TEST(ProgramOnDesktop, ItsDisplayGoingAwayEndsItInOrderAlsoAfterTheMapAndAGoneDisplayIsSaid) {
    std::string display;
    for (const bool map : {false, true}) {
        SCOPED_TRACE(map ? "after the map was shown" : "with the connect dialog up");
        // On a display number no other test's server takes meanwhile: the display stays gone.
        Desktop desktop(1280, 720, 600);
        if (!desktop.up) GTEST_SKIP() << desktop.why;
        Home home;
        testing_support::HttpServer tiles(
            [](const std::string&, const std::string& target) { return testing_support::SvgTile(target); });
        auto program =
            StartOn(desktop, home, "program", {"HARBEK_MAP_TILES=" + tiles.Address() + "/{z}/{x}/{y}.svg"});
        ASSERT_TRUE(program->Up("every window is there")) << program->Trace();
        const unsigned long main = desktop.Window("Harbek");
        desktop.ClickMain(desktop.x->Client(main), 1, map ? kMap[0] : kConnect[0],
                          map ? kMap[1] : kConnect[1]);
        ASSERT_NE(desktop.Window(map ? "Map" : "Connect"), 0u);
        if (map) {
            ASSERT_TRUE(
                WaitFor([&] { return program->Traced("TFrmHtmlMap::CppWebBrowserDocumentComplete"); }, 60s))
                << program->Trace();
        }
        fs::create_directories(home.Program() / "Temporary");
        WriteFileBytes(home.File("Temporary/20240101120000.fdx"), "x");
        fs::remove(home.File("setup.ini"));
        ASSERT_TRUE(fs::exists(home.File("harbek.lock")));

        // The desktop's own connection goes first: the server's end would end this test program too.
        display = desktop.server.Display();
        desktop.x.reset();
        desktop.manager.Stop();
        desktop.server.Stop();
        // Not a success, for whoever started it; after the program's own end.
        EXPECT_EQ(program->process.Wait(20s), 1) << program->Trace();
        EXPECT_TRUE(program->Traced("the display is gone")) << program->Trace();
        EXPECT_FALSE(fs::exists(home.Program() / "Temporary"));
        const std::string settings =
            fs::exists(home.File("setup.ini")) ? ReadFileBytes(home.File("setup.ini")) : "";
        EXPECT_NE(settings.find("standard=PAL"), std::string::npos);
        EXPECT_FALSE(fs::exists(home.File("harbek.lock")));
    }

    // Started again on the display that is gone: said, and nothing started.
    Home home;
    std::string output;
    EXPECT_EQ(testing_support::RunProgram({Executable()}, home.Environment("1033", display), &output, 30s),
              1);
    EXPECT_EQ(output, "harbek: the display " + display +
                          " cannot be reached. Start the program in a running desktop session, or name a "
                          "running display with DISPLAY or -display.\n");
    EXPECT_FALSE(fs::exists(home.File("harbek.lock")));
}

TEST(ProgramOnDesktop, ASecondStartDuringTheFirstsEndWaitsForItAndThenStarts) {
    Desktop desktop(1280, 1024);
    if (!desktop.up) GTEST_SKIP() << desktop.why;
    Home home;
    // A recorder to be connected to: the end then waits for it, and it is made to hang while the second
    // copy starts, so that the first's end outlasts the second's start on any machine.
    const std::string control = home.base.File("control");
    ASSERT_EQ(::mkfifo(control.c_str(), 0600), 0);
    const int controlFd = ::open(control.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(controlFd, 0);
    const auto tell = [&](const std::string& line) {
        return ::write(controlFd, (line + "\n").data(), line.size() + 1) ==
               static_cast<ssize_t>(line.size() + 1);
    };
    testing_support::ChildProcess recorder;
    recorder.Start({std::string(std::getenv("HARBEK_BINARY")) + "/tools/recsim/recsim", "--port", "0",
                    "--store", home.base.File("store"), "--standard", "pal", "--control"},
                   {}, home.base.File("recorder.out"), home.base.File("recorder.err"), control);
    std::smatch port;
    const std::regex announced(R"(command port (\d+))");
    std::string out;
    ASSERT_TRUE(WaitFor(
        [&] {
            out = fs::exists(home.base.File("recorder.out")) ? ReadFileBytes(home.base.File("recorder.out"))
                                                             : "";
            return std::regex_search(out, port, announced);
        },
        60s))
        << ReadFileBytes(home.base.File("recorder.err"));
    const std::string portText = port[1];

    auto first = StartOn(desktop, home, "first");
    ASSERT_TRUE(first->Up("every window is there")) << first->Trace();
    const unsigned long main = desktop.Window("Harbek");
    desktop.ClickMain(desktop.x->Client(main), 1, kConnect[0], kConnect[1]);
    const unsigned long dialog = desktop.Window("Connect");
    ASSERT_NE(dialog, 0u);
    const XRect d = desktop.x->Client(dialog);
    const auto field = [&](int left, int top, const std::string& text) {
        desktop.Click(d.x + left + 20, d.y + top + 10);
        desktop.Hand({"key", "ctrl+a"});
        desktop.Hand({"type", "--delay", "20", text});
    };
    field(128, 42, "127.0.0.1");
    field(128, 68, portText);
    field(128, 94, "1234");
    desktop.Click(d.x + 128 + 8, d.y + 121 + 8);   // ADMINISTRATOR
    desktop.Click(d.x + 192 + 30, d.y + 274 + 12); // OK
    ASSERT_TRUE(WaitFor([&] { return desktop.x->Find("Connect") == 0; }, 20s)) << first->Trace();

    ASSERT_TRUE(tell("mute"));
    ASSERT_EQ(::kill(first->process.Pid(), SIGTERM), 0);
    ASSERT_TRUE(WaitFor([&] { return first->Traced("TFrmMain::EndProgram"); }, kStepLimit)) << first->Trace();
    auto second = StartOn(desktop, home, "second");
    EXPECT_TRUE(
        WaitFor([&] { return second->Traced("is ending") || !second->process.Running(); }, kStepLimit));
    EXPECT_TRUE(second->Traced("the running copy is ending; waiting for its end")) << second->Trace();
    ASSERT_TRUE(tell("unmute"));
    EXPECT_EQ(first->process.Wait(30s), 0);
    // The second starts once the first has gone, on the folder the first left.
    EXPECT_TRUE(second->Up("every window is there")) << second->Trace();
    EXPECT_NE(desktop.Window("Harbek"), 0u);
    EXPECT_EQ(second->process.Stop(), 0);
    recorder.Stop();
    ::close(controlFd);
}

} // namespace
