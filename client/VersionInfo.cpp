/*
 * Gives the compiled-in file version and builds the about box's version line from it by fixed
 * character positions, without splitting on the dots.
 */
#include "client/VersionInfo.h"

#ifndef HARBEK_FILE_VERSION
#error "HARBEK_FILE_VERSION comes from the project's version in CMake"
#endif

std::string ReadVersionValue(const std::string& name) {
    return name == "FileVersion" ? std::string(HARBEK_FILE_VERSION) : std::string();
}

std::string FormatVersionLine(const std::string& fileVersion) {
    const std::string major = fileVersion.substr(0, 5);
    // Character 6 is skipped, and a version of 6 characters or fewer gives an empty build.
    const std::string build = fileVersion.size() > 6 ? fileVersion.substr(6, 15) : std::string();
    return "Version " + major + ".B1 (Build " + build + ")"; // untranslated: the version line's fixed form
}
