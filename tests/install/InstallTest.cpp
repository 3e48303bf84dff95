// The program as a user gets it: make install's cmake --install from the build into a fresh prefix, what lies
// where and what it holds; then the installed copy run as an ordinary user with an empty home from the
// read-only tree, under a real display against the simulated recorder, and ended by SIGTERM as a desktop ends
// it.
#include "tests/e2e/Client.h"
#include "tests/e2e/Session.h"
#include "tests/support/Display.h"
#include "tests/support/HttpServer.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <iostream>
#include <map>
#include <regex>
#include <sstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using testing_support::ReadFileBytes;
using testing_support::RunProgram;
using testing_support::TempDir;

constexpr uid_t kNobody = 65534;

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Each entry under the folder with its kind, size and time: nothing written shows as a difference.
std::map<std::string, std::string> Listing(const fs::path& root) {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        const auto status = e.symlink_status();
        std::string what = std::to_string(static_cast<int>(status.type()));
        if (fs::is_regular_file(status))
            what += " " + std::to_string(e.file_size()) + " " +
                    std::to_string(e.last_write_time().time_since_epoch().count());
        out[fs::relative(e.path(), root).string()] = what;
    }
    return out;
}

class Installed : public testing::Test {
protected:
    // One install per test program run, into DESTDIR <temp>/root with the prefix /usr.
    static void SetUpTestSuite() {
        dir_ = new TempDir;
        // The ordinary user reaches the tree through it.
        fs::permissions(dir_->Path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                          fs::perms::others_read | fs::perms::others_exec);
        status_ = RunProgram({HARBEK_CMAKE, "--install", Env("HARBEK_BINARY"), "--prefix", "/usr", "--strip"},
                             {"DESTDIR=" + Root()}, &output_, std::chrono::seconds(120));
    }
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }
    void SetUp() override { ASSERT_EQ(status_, 0) << "cmake --install failed: " << output_; }

    static std::string Root() { return dir_->File("root"); }
    static std::string Usr(const std::string& path) { return Root() + "/usr/" + path; }

    static TempDir* dir_;
    static int status_;
    static std::string output_;
};

TempDir* Installed::dir_ = nullptr;
int Installed::status_ = -1;
std::string Installed::output_;

TEST_F(Installed, EachPartInItsPlaceAndTheSourceTreesLinksAsCopies) {
    using ft = fs::file_type;
    const std::pair<const char*, ft> entries[] = {
        {"bin/harbek", ft::regular},
        {"share/harbek/forms", ft::directory},
        {"share/harbek/forms/main.dfm", ft::regular},
        {"share/harbek/LANGUAGE", ft::directory},
        {"share/harbek/LANGUAGE/dlleng.txt", ft::regular},
        {"share/harbek/LANGUAGE/dlljpn.txt", ft::regular},
        {"share/harbek/LANGUAGE/dllkor.txt", ft::regular},
        {"share/harbek/LANGUAGE/dllesp.txt", ft::regular},
        {"share/harbek/skins/about_icon.bmp", ft::regular},
        {"share/harbek/client_Gmap.html", ft::regular},
        {"share/harbek/leaflet", ft::symlink},
        {"lib/harbek/harbek_webengine.so", ft::regular},
        {"share/applications/harbek.desktop", ft::regular},
        {"share/metainfo/org.example.harbek.metainfo.xml", ft::regular},
        {"share/icons/hicolor/16x16/apps/harbek.png", ft::regular},
        {"share/icons/hicolor/48x48/apps/harbek.png", ft::regular},
        {"share/icons/hicolor/256x256/apps/harbek.png", ft::regular},
        {"share/icons/hicolor/scalable/apps/harbek.svg", ft::regular},
        {"share/man/man1/harbek.1", ft::regular},
    };
    for (const auto& [path, type] : entries)
        EXPECT_EQ(fs::symlink_status(Usr(path)).type(), type) << path;
    // Relative, as Debian's policy wants links within /usr.
    EXPECT_EQ(fs::read_symlink(Usr("share/harbek/leaflet")), "../javascript/leaflet");
    EXPECT_NE(fs::status(Usr("bin/harbek")).permissions() & fs::perms::others_exec, fs::perms::none);
    // The build's own folders of resources are not installed, nor its links.
    for (const char* absent : {"bin/resources", "share/harbek/resources", "share/harbek/icons",
                               "share/harbek/LANGUAGE/README.md", "bin/harbek_webengine.so"})
        EXPECT_FALSE(fs::exists(fs::symlink_status(Usr(absent)))) << absent;
    int links = 0;
    for (const auto& e : fs::recursive_directory_iterator(Root()))
        links += e.is_symlink();
    EXPECT_EQ(links, 1) << "only Leaflet is linked";
}

TEST_F(Installed, NoFileNamesTheBuildOrTheSource) {
    std::string found;
    // grep -r does not follow the link to Debian's Leaflet.
    const int rc = RunProgram(
        {"grep", "-r", "-l", "-a", "-F", "-e", Env("HARBEK_SOURCE"), "-e", Env("HARBEK_BINARY"), Root()}, {},
        &found);
    EXPECT_EQ(rc, 1) << found;
}

TEST_F(Installed, TheDesktopsCheckersTakeTheEntryTheMetainfoAndTheManPage) {
    std::string out;
    if (testing_support::HaveProgram("desktop-file-validate")) {
        EXPECT_EQ(RunProgram({"desktop-file-validate", Usr("share/applications/harbek.desktop")}, {}, &out),
                  0)
            << out;
    } else {
        std::cout << "desktop-file-validate is not installed (make deps installs it)\n";
    }
    // The window's class, which xprop shows as "harbek", is what docks match the entry by.
    EXPECT_TRUE(
        Contains(ReadFileBytes(Usr("share/applications/harbek.desktop")), "\nStartupWMClass=harbek\n"));
    if (testing_support::HaveProgram("appstreamcli")) {
        RunProgram({"appstreamcli", "validate", "--no-net", "--pedantic",
                    Usr("share/metainfo/org.example.harbek.metainfo.xml")},
                   {}, &out);
        // The metadata's own licence is the owners' choice, still to be made: the one complaint allowed.
        std::istringstream lines(out);
        for (std::string line; std::getline(lines, line);)
            if (line.starts_with("E:") || line.starts_with("W:") || line.starts_with("I:") ||
                line.starts_with("P:")) {
                EXPECT_TRUE(Contains(line, "metadata-license-missing")) << line;
            }
    } else {
        std::cout << "appstreamcli is not installed (make deps installs it)\n";
    }
    out = ReadFileBytes(Usr("share/man/man1/harbek.1"));
    EXPECT_TRUE(out.starts_with(".TH HARBEK 1 ")) << out.substr(0, 80);
    for (const char* section : {"\n.SH SYNOPSIS\n", "\n.SH OPTIONS\n", "\n.SH ENVIRONMENT\n", "\n.SH FILES\n",
                                "\n.SH \"EXIT STATUS\"\n", "\\-\\-help", "\\-\\-version", "HARBEK_HOME"})
        EXPECT_TRUE(Contains(out, section)) << section;
}

// The version the about box shows, 2.2.4 of the file version 2.2.4.454, is the one of --version, the man
// page, the metainfo, the project and the packages' history.
TEST_F(Installed, OneVersionEverywhere) {
    std::string out;
    EXPECT_EQ(RunProgram({Usr("bin/harbek"), "--version"}, {"DISPLAY=", "WAYLAND_DISPLAY="}, &out), 0);
    EXPECT_EQ(out, "harbek 2.2.4\n");
    EXPECT_TRUE(Contains(ReadFileBytes(Usr("share/man/man1/harbek.1")), " \"Harbek 2.2.4\" "));
    EXPECT_TRUE(Contains(ReadFileBytes(Usr("share/metainfo/org.example.harbek.metainfo.xml")),
                         "<release version=\"2.2.4\" "));
    EXPECT_TRUE(Contains(ReadFileBytes(Env("HARBEK_SOURCE") + "/CMakeLists.txt"),
                         "\nproject(Harbek VERSION 2.2.4.454 "));
    EXPECT_TRUE(ReadFileBytes(Env("HARBEK_SOURCE") + "/debian/changelog").starts_with("harbek (2.2.4) "));
}

// Debian's default hardening and immediate binding, as readelf shows them in what is installed.
TEST_F(Installed, TheProgramAndItsModuleAreHardened) {
    std::string symbols;
    for (const char* path : {"lib/harbek/harbek_webengine.so", "bin/harbek"}) {
        SCOPED_TRACE(path);
        std::string dynamic;
        ASSERT_EQ(RunProgram({"readelf", "--dynamic", Usr(path)}, {}, &dynamic), 0) << dynamic;
        EXPECT_TRUE(Contains(dynamic, "BIND_NOW")) << dynamic;
        ASSERT_EQ(RunProgram({"readelf", "--dyn-syms", "--wide", Usr(path)}, {}, &symbols), 0) << symbols;
        EXPECT_TRUE(Contains(symbols, " __stack_chk_fail@")) << "no stack protector";
    }
    // The program's: _FORTIFY_SOURCE turns checkable calls (memcpy, snprintf, ...) into their __*_chk
    // forms. It needs optimisation, which a Debug build lacks.
    EXPECT_EQ(std::regex_search(symbols, std::regex(R"( __\w+_chk@)")), HARBEK_FORTIFIED != 0);
}

// The map's pixels of the marker's blue in the box.
int MarkerPixels(const e2e::Shot& shot, e2e::Box box) {
    int n = 0;
    for (int y = box.y; y < box.Bottom(); ++y)
        for (int x = box.x; x < box.Right(); ++x) {
            const e2e::Rgb p = shot.At(x, y);
            n += p.b > 150 && p.r < 110 && p.g > 90 && p.g < 170;
        }
    return n;
}

TEST_F(Installed, AnOrdinaryUserRunsItReadOnlyAndSigtermKeepsTheSettingsAndClears) {
    if (::geteuid() != 0) GTEST_SKIP() << "starting the program as another user (setpriv) needs root";
    // Debian's Leaflet where libjs-leaflet puts it, for the relative link.
    fs::create_directories(Usr("share/javascript"));
    fs::create_directory_symlink("/usr/share/javascript/leaflet", Usr("share/javascript/leaflet"));
    ASSERT_EQ(RunProgram({"chmod", "-R", "a-w", Root()}), 0);
    const auto before = Listing(Root());

    e2e::Session s("installed_program");
    std::string failure;
    try {
        // A new user: an empty home, no variable of the build's or the tests'. The home and the played
        // recordings lie beside the installed tree, where the user reaches them wherever the build is.
        const std::string home = dir_->File("user");
        fs::create_directories(home);
        if (::chown(home.c_str(), kNobody, kNobody) != 0) e2e::Fail("cannot give " + home + " to the user");
        testing_support::HttpServer tiles(
            [](const std::string&, const std::string& target) { return testing_support::SvgTile(target); });
        e2e::SessionOptions options;
        options.client = {"setpriv",
                          "--reuid=65534",
                          "--regid=65534",
                          "--clear-groups",
                          "sh",
                          "-c",
                          "exec env -i DISPLAY=\"$DISPLAY\" HOME=" + home +
                              " PATH=/usr/bin:/bin LANG=C.UTF-8 HARBEK_TRACE=1 HARBEK_MAP_TILES=" +
                              tiles.Address() + "/{z}/{x}/{y}.svg \"$0\"",
                          Usr("bin/harbek")};
        s.Start(options);
        e2e::Client c(s);
        const std::string data = home + "/.local/share/harbek";
        // A working file of this run, which the shut-down removes with its folder.
        fs::create_directories(data + "/Temporary");
        testing_support::WriteFileBytes(data + "/Temporary/20261210123000.fdx", "index");
        for (const std::string& p : {data + "/Temporary", data + "/Temporary/20261210123000.fdx"})
            if (::chown(p.c_str(), kNobody, kNobody) != 0) e2e::Fail("cannot give " + p + " to the user");

        // The windows carry the program's icon and the class its desktop entry names.
        const e2e::Window main = c.Main();
        std::string props;
        RunProgram({"xprop", "-display", s.DisplayName(), "-id", main.id, "WM_CLASS", "_NET_WM_ICON"}, {},
                   &props);
        if (!Contains(props, "WM_CLASS(STRING) = \"harbek\", \"harbek\""))
            e2e::Fail("the main window's class is not harbek: " + props.substr(0, 200));
        if (!Contains(props, "Icon (16 x 16)")) e2e::Fail("the main window carries no icon of 16 x 16");

        // The recorder's recordings played from their folder, and the map of their GPS: the installed
        // browser engine loads the page, and Debian's Leaflet through the link.
        std::vector<fs::path> hours;
        for (const auto& entry : fs::directory_iterator(s.Store() + "/avfiles"))
            if (entry.is_directory()) hours.push_back(entry.path());
        if (hours.empty()) e2e::Fail("the recorder's store holds no recordings");
        const fs::path hour = *std::min_element(hours.begin(), hours.end());
        const std::string played = dir_->File(hour.filename().string());
        fs::copy(hour, played, fs::copy_options::recursive);
        c.ClickMain("BtnSearch");
        s.ClickControl(s.WaitWindow("LOCAL SEARCH"), e2e::FormLayout("LocalSearch.dfm"), "btnFile");
        c.Choose("Select a folder", played);
        s.WaitWindow("PLAY LIST");
        c.ClickMain("BtnQuad");
        c.ClickMain("BtnPlay");
        c.WaitFourCameras("playing from the folder");
        c.ClickMain("BtnOpenMap");
        const e2e::Box map = s.WaitWindow("Map", 15000).box;
        if (!e2e::Session::WaitFor(
                [&] { return s.Take("map").Share(map, e2e::Tint{e2e::Tint::Green}) > 0.5; }, 60000))
            e2e::Fail("the installed map draws no tiles");
        const e2e::Box centre{map.x + map.w / 2 - 20, map.y + map.h / 2 - 45, 40, 50};
        if (MarkerPixels(s.Take("marker"), centre) < 50) e2e::Fail("no marker stands at the map's centre");
        c.ClickMain("BtnPause");

        // The recorder: logged in, its cameras live.
        c.Connect();
        c.LiveOn();

        // The log-in wrote setup.ini; what is there after SIGTERM is the shut-down's.
        fs::remove(data + "/setup.ini");
        if (s.ClientPid() <= 0 || ::kill(s.ClientPid(), SIGTERM) != 0) e2e::Fail("no client to take SIGTERM");
        if (s.WaitClientEnd(20000) == -1) e2e::Fail("the client runs on 20 s after SIGTERM");
        const std::string settings =
            fs::exists(data + "/setup.ini") ? ReadFileBytes(data + "/setup.ini") : "";
        if (!Contains(settings, "[setup]")) e2e::Fail("SIGTERM left setup.ini unsaved: \"" + settings + "\"");
        if (fs::exists(data + "/Temporary")) e2e::Fail("SIGTERM left Temporary/ behind");
        auto after = Listing(Root());
        for (const auto& [path, what] : before)
            if (after.count(path) == 0 || after.at(path) != what) e2e::Fail("the program changed " + path);
        if (after.size() != before.size()) e2e::Fail("the program wrote into the installed tree");
    } catch (const std::exception& e) {
        failure = e.what();
        ADD_FAILURE() << failure;
    }
    if (HasFailure())
        std::cout << "kept for the reader: " << s.KeepForReader(failure) << std::endl;
    else
        s.Discard();
}

} // namespace
