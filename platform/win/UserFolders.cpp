/*
 * Resolves the user's videos, pictures and documents folders from QStandardPaths' writable
 * locations, falling back to HomeFolder(). The videos folder is created with ForceDirectories when
 * it is missing. Pictures and documents are used only when they already exist.
 */
#include "platform/win/UserFolders.h"

#include "platform/core/AppPaths.h"
#include "platform/core/FileUtils.h"

#include <QStandardPaths>

namespace {

std::string ExistingOrHome(QStandardPaths::StandardLocation location) {
    const std::string folder = QStandardPaths::writableLocation(location).toStdString();
    return !folder.empty() && DirectoryExists(folder) ? folder : HomeFolder();
}

} // namespace

std::string UserVideosFolder() {
    const std::string folder = QStandardPaths::writableLocation(QStandardPaths::MoviesLocation).toStdString();
    return !folder.empty() && ForceDirectories(folder) ? folder : HomeFolder();
}

std::string UserPicturesFolder() {
    return ExistingOrHome(QStandardPaths::PicturesLocation);
}

std::string UserDocumentsFolder() {
    return ExistingOrHome(QStandardPaths::DocumentsLocation);
}
