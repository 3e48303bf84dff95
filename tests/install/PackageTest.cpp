// make package as the build runs it: CPack into a folder of the test's own, then what dpkg-deb reads in the
// two packages.
#include "tests/support/Display.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using testing_support::RunProgram;
using testing_support::TempDir;

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

std::string Output(const std::vector<std::string>& argv) {
    std::string out;
    const int rc = RunProgram(argv, {}, &out, std::chrono::seconds(300));
    if (rc != 0) ADD_FAILURE() << argv[0] << " " << argv[1] << " ended with " << rc << ": " << out;
    return out;
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(Package, TheProgramAndItsMapWithTheirLibrariesTheProjectsVersionAndNoBuildPath) {
    TempDir dir;
    Output({HARBEK_CPACK, "--config", Env("HARBEK_BINARY") + "/CPackConfig.cmake", "-B", dir.File("out")});
    std::string arch = Output({"dpkg", "--print-architecture"});
    arch.erase(arch.find_last_not_of('\n') + 1);
    const std::string version = HARBEK_VERSION;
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
          "./usr/share/doc/harbek/copyright", "./usr/share/doc/harbek/changelog.gz"},
         {"./usr/lib/harbek/harbek_webengine.so"}},
        {"harbek-map",
         {"harbek (= " + version + ")", "libjs-leaflet", "libqt6webenginewidgets6", "libqt6webenginecore6"},
         {},
         {"./usr/lib/harbek/harbek_webengine.so", "./usr/share/harbek/leaflet -> ../javascript/leaflet",
          "./usr/share/doc/harbek-map/copyright", "./usr/share/doc/harbek-map/changelog.gz"},
         {"./usr/bin/harbek"}},
    };
    std::vector<std::string> debs;
    for (const Expected& p : packages) {
        SCOPED_TRACE(p.name);
        const std::string deb = dir.File("out/" + p.name + "_" + version + "_" + arch + ".deb");
        ASSERT_TRUE(fs::exists(deb)) << deb;
        debs.push_back(deb);
        EXPECT_EQ(Output({"dpkg-deb", "-f", deb, "Package"}), p.name + "\n");
        EXPECT_EQ(Output({"dpkg-deb", "-f", deb, "Version"}), version + "\n");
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
        const std::string files = Output({"dpkg-deb", "-c", deb});
        for (const std::string& f : p.files)
            EXPECT_TRUE(Contains(files, " " + f + "\n")) << f;
        for (const std::string& f : p.others)
            EXPECT_FALSE(Contains(files, " " + f + "\n")) << f;
        const std::string unpacked = dir.File("x-" + p.name);
        Output({"dpkg-deb", "-x", deb, unpacked});
        std::string found;
        EXPECT_EQ(RunProgram({"grep", "-r", "-l", "-a", "-F", "-e", Env("HARBEK_SOURCE"), "-e",
                              Env("HARBEK_BINARY"), unpacked},
                             {}, &found),
                  1)
            << found;
    }
    // Debian's own checks find no error and no warning.
    std::vector<std::string> lintian = {"lintian", "--fail-on", "error,warning", "--pedantic"};
    lintian.insert(lintian.end(), debs.begin(), debs.end());
    std::string lint;
    EXPECT_EQ(RunProgram(lintian, {}, &lint, std::chrono::seconds(240)), 0)
        << "lintian (make deps installs it): " << lint;
}

// Two packings of one commit give the same bytes, each file dated by the commit.
TEST(Package, TwoPackingsOfOneCommitAreTheSameAndCarryItsTime) {
    std::string when;
    if (RunProgram(
            {"git", "-C", Env("HARBEK_SOURCE"), "log", "-1", "--format=%cd", "--date=format-local:%F %R"},
            {"TZ=UTC"}, &when) != 0)
        GTEST_SKIP() << "the source is no git checkout: " << when;
    when.erase(when.find_last_not_of('\n') + 1);
    TempDir dir;
    for (const char* out : {"a", "b"})
        Output({HARBEK_CPACK, "--config", Env("HARBEK_BINARY") + "/CPackConfig.cmake", "-B", dir.File(out)});
    int debs = 0;
    for (const fs::path& path : fs::directory_iterator(dir.File("a"))) {
        if (path.extension() != ".deb") continue;
        ++debs;
        const std::string deb = path.string(), name = path.filename().string();
        SCOPED_TRACE(name);
        EXPECT_TRUE(testing_support::ReadFileBytes(deb) ==
                    testing_support::ReadFileBytes(dir.File("b/" + name)));
        std::string listing;
        ASSERT_EQ(RunProgram({"dpkg-deb", "--contents", deb}, {"TZ=UTC"}, &listing), 0) << listing;
        std::istringstream lines(listing);
        for (std::string line; std::getline(lines, line);)
            EXPECT_TRUE(Contains(line, " " + when + " ")) << line;
    }
    EXPECT_EQ(debs, 2);
}

} // namespace
