// make package as the build runs it (tools/package.sh: debhelper in the build's own copy of the source),
// then what dpkg-deb reads in the packages and their debugging symbols, and lintian's verdict.
#include "tests/support/Display.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing_support::RunProgram;
using testing_support::TempDir;

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

std::string Output(const std::vector<std::string>& argv, std::chrono::milliseconds limit = 300s) {
    std::string out;
    const int rc = RunProgram(argv, {"TZ=UTC"}, &out, limit);
    if (rc != 0)
        ADD_FAILURE() << argv[0] << " " << argv[1] << " ended with " << rc << ": "
                      << out.substr(out.size() - std::min<std::size_t>(out.size(), 6000));
    out.erase(out.find_last_not_of('\n') + 1);
    return out;
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(Package, TheProgramItsMapAndTheirDebugSymbolsWithTheirLibrariesAndNoBuildPath) {
    const std::string build = Env("HARBEK_BINARY");
    // make test compiles the packages' program before the tests; a build folder without it takes minutes.
    Output({Env("HARBEK_SOURCE") + "/tools/package.sh", build, "4"}, 1500s);
    const std::string arch = Output({"dpkg", "--print-architecture"});
    struct Expected {
        std::string name;
        std::vector<std::string> depends; // each a package named in Depends
        std::vector<std::string> recommends;
        std::vector<std::string> files;  // in the package
        std::vector<std::string> others; // in the other one
    };
    const Expected packages[] = {
        {"harbek",
         {"libqt6core6", "libqt6gui6", "libqt6widgets6", "libqt6network6", "libqt6printsupport6",
          "libjpeg62-turbo", "libsqlite3-0", "libspandsp2", "libasound2", "libblkid1"},
         {"harbek-map", "udisks2", "xdg-utils", "fonts-ipafont-gothic", "fonts-nanum"},
         {"./usr/bin/harbek", "./usr/share/harbek/forms/main.dfm", "./usr/share/applications/harbek.desktop",
          "./usr/share/man/man1/harbek.1.gz", "./usr/share/doc/harbek/copyright",
          "./usr/share/doc/harbek/changelog.gz"},
         {"./usr/lib/harbek/harbek_webengine.so"}},
        {"harbek-map",
         {"harbek (= 2.2.4)", "libjs-leaflet", "libqt6webenginewidgets6", "libqt6webenginecore6"},
         {},
         {"./usr/lib/harbek/harbek_webengine.so", "./usr/share/harbek/leaflet -> ../javascript/leaflet",
          "./usr/share/doc/harbek-map/copyright", "./usr/share/doc/harbek-map/changelog.gz"},
         {"./usr/bin/harbek"}},
        {"harbek-dbgsym", {"harbek (= 2.2.4)"}, {}, {}, {"./usr/bin/harbek"}},
        {"harbek-map-dbgsym", {"harbek-map (= 2.2.4)"}, {}, {}, {}},
    };
    // dpkg-deb lists each file's time as "2026-12-13 15:30": the changelog's entry's, whenever the source
    // was checked out.
    const std::string entry =
        Output({"date", "-u", "+%F %R", "-d",
                "@" + Output({"dpkg-parsechangelog", "-l", Env("HARBEK_SOURCE") + "/debian/changelog", "-S",
                              "Timestamp"})});
    const std::regex time(R"( (\d{4}-\d\d-\d\d \d\d:\d\d) \./)");
    TempDir dir;
    std::vector<std::string> debs;
    for (const Expected& p : packages) {
        SCOPED_TRACE(p.name);
        const std::string deb = build + "/packages/" + p.name + "_2.2.4_" + arch + ".deb";
        ASSERT_TRUE(fs::exists(deb)) << deb;
        debs.push_back(deb);
        EXPECT_EQ(Output({"dpkg-deb", "-f", deb, "Package"}), p.name);
        EXPECT_EQ(Output({"dpkg-deb", "-f", deb, "Version"}), "2.2.4");
        const std::string depends = ", " + Output({"dpkg-deb", "-f", deb, "Depends"});
        for (const std::string& d : p.depends)
            EXPECT_TRUE(Contains(depends, ", " + d)) << d << " not in " << depends;
        // The browser engine's libraries come with the map alone.
        if (p.name == "harbek") {
            EXPECT_FALSE(Contains(depends, "webengine")) << depends;
        }
        const std::string recommends = Output({"dpkg-deb", "-f", deb, "Recommends"});
        for (const std::string& r : p.recommends)
            EXPECT_TRUE(Contains(recommends, r)) << r << " not in " << recommends;
        const std::string files = Output({"dpkg-deb", "-c", deb}) + "\n";
        for (const std::string& f : p.files)
            EXPECT_TRUE(Contains(files, " " + f + "\n")) << f;
        for (const std::string& f : p.others)
            EXPECT_FALSE(Contains(files, " " + f + "\n")) << f;
        std::istringstream lines(files);
        for (std::string line; std::getline(lines, line);) {
            std::smatch m;
            EXPECT_TRUE(std::regex_search(line, m, time) && m[1].str() == entry)
                << line << " not at " << entry;
        }
        const std::string unpacked = dir.File("x-" + p.name);
        Output({"dpkg-deb", "-x", deb, unpacked});
        std::string found;
        EXPECT_EQ(
            RunProgram({"grep", "-r", "-l", "-a", "-F", "-e", Env("HARBEK_SOURCE"), "-e", build, unpacked},
                       {}, &found),
            1)
            << found;
    }
    // Each binary's debugging symbols under its build ID, naming its sources by their place in the source
    // alone: a build folder in them would make the build ID depend on where the source lies.
    const std::pair<std::string, std::string> binaries[] = {
        {"harbek/usr/bin/harbek", "client/Harbek.cpp"},
        {"harbek-map/usr/lib/harbek/harbek_webengine.so", "platform/vcl/webengine/WebEngineView.cpp"}};
    for (const auto& [binary, source] : binaries) {
        SCOPED_TRACE(binary);
        std::smatch id;
        const std::string notes = Output({"readelf", "--notes", dir.File("x-" + binary)});
        ASSERT_TRUE(std::regex_search(notes, id, std::regex("Build ID: ([0-9a-f]{2})([0-9a-f]+)"))) << notes;
        const std::string package = binary.substr(0, binary.find('/'));
        const std::string debug = dir.File("x-" + package + "-dbgsym/usr/lib/debug/.build-id/" + id[1].str() +
                                           "/" + id[2].str() + ".debug");
        ASSERT_TRUE(fs::exists(debug)) << debug;
        std::string names;
        RunProgram(
            {"readelf", "--decompress", "--string-dump=.debug_line_str", "--string-dump=.debug_str", debug},
            {}, &names);
        EXPECT_TRUE(Contains(names, "./" + source)) << names.substr(0, 2000);
        EXPECT_FALSE(Contains(names, build)) << build;
        EXPECT_FALSE(Contains(names, Env("HARBEK_SOURCE"))) << Env("HARBEK_SOURCE");
    }
    // Debian's own checks find no error and no warning.
    std::vector<std::string> lintian = {"lintian", "--fail-on", "error,warning", "--pedantic"};
    lintian.insert(lintian.end(), debs.begin(), debs.end());
    std::string lint;
    EXPECT_EQ(RunProgram(lintian, {}, &lint, 240s), 0) << "lintian (make deps installs it): " << lint;
}

} // namespace
