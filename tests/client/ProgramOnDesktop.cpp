// The real program on desktops of the test's own: an X server (Xvfb), openbox and a panel that keeps
// the top 30 pixels. Where its windows go at each screen size and scale, what MAP says without the
// map's package, how it ends when its display goes away or cannot be reached, and a second start
// during the first's end. The windows are read over an X connection of the test's own; xdotool is the
// hand.
#include "tests/client/RealProgram.h"
#include "tests/platform/vcl/XDesktop.h"
#include "tests/support/HttpServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <memory>
#include <regex>
#include <set>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using real_program::Executable;
using real_program::Home;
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
    Desktop(int width, int height) {
        if (!server.Start(width, height, why) || !manager.Start(server.Display(), why)) return;
        x = std::make_unique<testing_support::XDesktop>(server.Display());
        if (!x->WaitForManager(15000)) {
            why = "openbox does not take windows on " + server.Display();
            return;
        }
        x->MakeTopPanel(kPanel);
        const XRect area{0, kPanel, width, height - kPanel};
        up = WaitFor([&] { return x->WorkArea() == area; }, 5s);
        if (!up) why = "openbox kept no room for the panel: the work area is " + Text(x->WorkArea());
    }
    // The program's window of that title, once it is managed and shown.
    unsigned long Window(const std::string& title) {
        unsigned long w = 0;
        WaitFor([&] { return (w = x->Find(title)) != 0 && x->Client(w).width > 0; }, 10s);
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

std::unique_ptr<Running> StartOn(const Desktop& desktop, const Home& home, const std::string& name,
                                 const testing_support::EnvList& extra = {},
                                 const std::string& program = Executable()) {
    testing_support::EnvList env = home.Environment("1033", desktop.server.Display());
    env.insert(env.end(), extra.begin(), extra.end());
    return std::make_unique<Running>(home, name, std::vector<std::string>{}, env, program);
}

TEST(ProgramOnDesktop, TheMainWindowAndADialogStayOnTheWorkAreaAtEachScale) {
    struct Row {
        int screenWidth, screenHeight;
        const char* scale;
        const char* standard; // the layout shown: PAL 722 pixels high, NTSC 628
        XRect main;           // the main window's area on the screen
        XRect about;          // the About box's area; empty where its button is off the screen
    };
    // Worked out by hand. The program's pixels are the screen's divided by the scale (rounded); its
    // work area starts below the panel (30 / scale). The main window is centred on the work area, then
    // pulled back so that its top-left corner is on it; the About box (401 x 254 inside a frame of 3 and
    // a caption of 19) is centred on the main window and pulled back inside the work area. The screen
    // gets each position and size times the scale, rounded half away from zero.
    const Row rows[] = {
        // 1280 x 720: work area 0, 30 .. 1280, 720.
        {1280, 720, "1", "PAL", {184, 30, 912, 722}, {439, 273, 401, 254}},
        // 1024 x 576, work area from 24, 552 high: main (56, 24), About at (308, 245).
        {1280, 720, "1.25", "PAL", {70, 30, 1140, 903}, {389, 334, 501, 318}},
        // 853 x 480, work area from 20: main (0, 20), About pulled up to 480 - 279 = 201.
        {1280, 720, "1.5", "PAL", {0, 30, 1368, 1083}, {383, 335, 602, 381}},
        // 640 x 360: main (0, 15); the About button lies at 1536, beyond the screen.
        {1280, 720, "2", "PAL", {0, 30, 1824, 1444}, {}},
        // 1600 x 1000: work area 0, 30 .. 1600, 1000 (970 high).
        {1600, 1000, "1", "PAL", {344, 154, 912, 722}, {599, 397, 401, 254}},
        {1600, 1000, "1", "NTSC", {344, 201, 912, 628}, {599, 397, 401, 254}},
        // 1280 x 800, work area from 24, 776 high: main (184, 51), NTSC (184, 98).
        {1600, 1000, "1.25", "PAL", {230, 64, 1140, 903}, {549, 368, 501, 318}},
        {1600, 1000, "1.25", "NTSC", {230, 123, 1140, 785}, {549, 368, 501, 318}},
        // 1067 x 667, work area from 20, 647 high: main (77, 20), NTSC (77, 29).
        {1600, 1000, "1.5", "PAL", {116, 30, 1368, 1083}, {498, 395, 602, 381}},
        {1600, 1000, "1.5", "NTSC", {116, 44, 1368, 942}, {498, 338, 602, 381}},
        // 800 x 500, work area from 15: main (0, 15), About pulled up to 500 - 279 = 221.
        {1600, 1000, "2", "PAL", {0, 30, 1824, 1444}, {510, 486, 802, 508}},
    };
    for (const auto& [width, height] : {std::pair{1280, 720}, std::pair{1600, 1000}}) {
        Desktop desktop(width, height);
        if (!desktop.up) GTEST_SKIP() << desktop.why;
        for (const Row& row : rows) {
            if (row.screenWidth != width) continue;
            SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height) + " at " + row.scale + ", " +
                         row.standard);
            Home home;
            fs::create_directories(home.Program());
            WriteFileBytes(home.File("setup.ini"), std::string("[setup]\nstandard=") + row.standard + "\n");
            auto program = StartOn(desktop, home, "program", {std::string("QT_SCALE_FACTOR=") + row.scale});
            ASSERT_TRUE(program->Up("every window is there")) << program->Trace();
            const unsigned long main = desktop.Window("Harbek");
            ASSERT_NE(main, 0u);
            EXPECT_TRUE(WaitFor([&] { return desktop.x->Client(main) == row.main; }, 5s))
                << desktop.x->Client(main);
            if (row.about.width > 0) {
                desktop.ClickMain(desktop.x->Client(main), std::stod(row.scale), kAbout[0], kAbout[1]);
                const unsigned long about = desktop.Window("About Harbek");
                ASSERT_NE(about, 0u);
                EXPECT_TRUE(WaitFor([&] { return desktop.x->Client(about) == row.about; }, 5s))
                    << desktop.x->Client(about);
                // Its title bar is on the work area.
                EXPECT_GE(desktop.x->Frame(about).y, kPanel);
            }
            EXPECT_EQ(program->process.Stop(), 0);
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
        10s))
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
    EXPECT_TRUE(WaitFor([&] { return added().empty(); }, 10s));
    EXPECT_EQ(program->process.Stop(), 0);
}

TEST(ProgramOnDesktop, ItsDisplayGoingAwayEndsItAsASignalDoesAndAGoneDisplayIsSaid) {
    Desktop desktop(1280, 720);
    if (!desktop.up) GTEST_SKIP() << desktop.why;
    Home home;
    auto program = StartOn(desktop, home, "program");
    ASSERT_TRUE(program->Up("every window is there")) << program->Trace();
    const unsigned long main = desktop.Window("Harbek");
    desktop.ClickMain(desktop.x->Client(main), 1, kConnect[0], kConnect[1]);
    ASSERT_NE(desktop.Window("Connect"), 0u);
    fs::create_directories(home.Program() / "Temporary");
    WriteFileBytes(home.File("Temporary/20240101120000.fdx"), "x");
    fs::remove(home.File("setup.ini"));
    ASSERT_TRUE(fs::exists(home.File("harbek.lock")));

    // The desktop's own connection goes first: the server's end would end this test program too.
    const std::string display = desktop.server.Display();
    desktop.x.reset();
    desktop.manager.Stop();
    desktop.server.Stop();
    EXPECT_EQ(program->process.Wait(20s), 0) << program->Trace();
    EXPECT_FALSE(fs::exists(home.Program() / "Temporary"));
    EXPECT_NE(ReadFileBytes(home.File("setup.ini")).find("standard=PAL"), std::string::npos);
    EXPECT_FALSE(fs::exists(home.File("harbek.lock")));

    // Started again on the display that is gone: said, and nothing started.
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
    // A recorder to be connected to: the end then gives it time to close its side.
    testing_support::ChildProcess recorder;
    recorder.Start({std::string(std::getenv("HARBEK_BINARY")) + "/tools/recsim/recsim", "--port", "0",
                    "--store", home.base.File("store"), "--standard", "pal"},
                   {}, home.base.File("recorder.out"), home.base.File("recorder.err"));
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

    ASSERT_EQ(::kill(first->process.Pid(), SIGTERM), 0);
    ASSERT_TRUE(WaitFor([&] { return first->Traced("TFrmMain::EndProgram"); }, 10s)) << first->Trace();
    auto second = StartOn(desktop, home, "second");
    EXPECT_TRUE(WaitFor([&] { return second->Traced("is ending") || !second->process.Running(); }, 20s));
    EXPECT_TRUE(second->Traced("the running copy is ending; waiting for its end")) << second->Trace();
    EXPECT_EQ(first->process.Wait(30s), 0);
    // The second starts once the first has gone, on the folder the first left.
    EXPECT_TRUE(second->Up("every window is there")) << second->Trace();
    EXPECT_NE(desktop.Window("Harbek"), 0u);
    EXPECT_EQ(second->process.Stop(), 0);
    recorder.Stop();
}

} // namespace
