/*
 * Removes and moves file trees on POSIX systems and reports failures as errno values through the
 * thread's last error. DeleteTree removes a path, and for a folder it works through descriptors,
 * where EmptyFolder lists, recurses and unlinks relative to an open folder and never enters a
 * symbolic link. MoveTree moves one path, or each entry matching a '*' or '?' mask in its last
 * part, and creates the destination's folders first. MoveOne renames, merges a folder into an
 * existing one through MergeInto, or on another file system copies with CopyTree and then deletes
 * the source.
 */
#include "platform/core/FileTree.h"

#include "platform/core/FileCopy.h"
#include "platform/core/FilePaths.h"
#include "platform/core/FileSearch.h"
#include "platform/core/FileUtils.h"
#include "platform/core/SysError.h"
#include "platform/core/Threads.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Names in a folder other than "." and "..". The folder descriptor stays open for the caller.
bool ListFolder(int folderFd, std::vector<std::string>& names) {
    // closedir closes the descriptor it owns, so a duplicate is handed to it and folderFd stays
    // open. The duplicate shares folderFd's read position, which is why the stream is rewound
    // before reading.
    const int copy = ::dup(folderFd);
    if (copy < 0) return false;
    DIR* dir = ::fdopendir(copy);
    if (dir == nullptr) {
        ::close(copy);
        return false;
    }
    ::rewinddir(dir);
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(dir);
    return true;
}

// O_NOFOLLOW makes the open fail on a symbolic link and O_DIRECTORY on anything but a folder, so a
// link pointing at a folder is not entered.
int OpenFolderAt(int parentFd, const char* name) {
    return ::openat(parentFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// Empties the folder open at folderFd. Works on descriptors only, so a link swapped in for a folder
// along the way is never followed.
bool EmptyFolder(int folderFd, int& error) {
    // All names are read before any is removed, so the directory stream is closed before the
    // folder's contents change.
    std::vector<std::string> names;
    if (!ListFolder(folderFd, names)) {
        error = errno;
        return false;
    }
    bool ok = true;
    for (const std::string& name : names) {
        struct stat st {};
        // AT_SYMLINK_NOFOLLOW reports a link as a link, so it is unlinked rather than followed. An
        // entry that vanished in the meantime is skipped without counting as a failure.
        if (::fstatat(folderFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (S_ISDIR(st.st_mode)) {
            int sub = OpenFolderAt(folderFd, name.c_str());
            // The retry only happens for EACCES on a folder the effective user owns, since
            // changing its mode needs that ownership; the owner's rwx bits are added to the
            // existing mode.
            if (sub < 0 && errno == EACCES && st.st_uid == ::geteuid()) {
                // A folder without read or search permission is opened up before it is emptied.
                if (::fchmodat(folderFd, name.c_str(), (st.st_mode & 07777) | S_IRWXU, 0) == 0)
                    sub = OpenFolderAt(folderFd, name.c_str());
            }
            if (sub < 0) {
                error = errno;
                ok = false;
                continue;
            }
            // Entries cannot be unlinked from a folder without write permission, so owner rwx is
            // added through the open descriptor before it is emptied.
            if ((st.st_mode & S_IWUSR) == 0) ::fchmod(sub, (st.st_mode & 07777) | S_IRWXU);
            const bool emptied = EmptyFolder(sub, error);
            ::close(sub);
            // A folder whose emptying failed is left in place. Only an rmdir failure takes errno
            // here, because the recursive call already stored its own error. The loop continues
            // after a failure, so error ends up holding the last failure seen.
            if (!emptied || ::unlinkat(folderFd, name.c_str(), AT_REMOVEDIR) != 0) {
                if (emptied) error = errno;
                ok = false;
            }
        } else if (::unlinkat(folderFd, name.c_str(), 0) != 0) {
            error = errno;
            ok = false;
        }
    }
    return ok;
}

// Only '*' and '?' count as a mask, so a name with neither is moved as one path.
bool HasMask(const std::string& name) {
    return name.find_first_of("*?") != std::string::npos;
}

// The absolute form of a path whose last parts may not exist yet; links in the existing part resolved.
std::string Canonical(const std::string& path) {
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved) != nullptr) return resolved;
    const std::string trimmed = ExcludeTrailingPathDelimiter(path);
    const std::string parent = ExtractFileDir(trimmed);
    const std::string name = ExtractFileName(trimmed);
    // A trailing "." or ".." cannot be appended to a resolved parent, so such a path is returned
    // as it stands.
    if (name.empty() || name == "." || name == "..") return trimmed;
    // A bare name, or a path that is its own parent, would recurse forever, so it is resolved
    // against the current folder.
    if (parent.empty() || parent == trimmed) return IncludeTrailingPathDelimiter(Canonical(".")) + name;
    return IncludeTrailingPathDelimiter(Canonical(parent)) + name;
}

// The prefix must end at a '/' boundary: "/a/b/c" is inside "/a/b", but "/a/bc" is not.
bool Inside(const std::string& path, const std::string& folder) {
    return path == folder || (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
                              path[folder.size()] == '/');
}

// Copies a tree onto a destination that does not exist yet; links are copied as links.
bool CopyTree(const std::string& source, const std::string& destination, int& error) {
    struct stat st {};
    if (::lstat(source.c_str(), &st) != 0) {
        error = errno;
        return false;
    }
    if (S_ISLNK(st.st_mode)) {
        // One byte more than the link claims, so that a link that grew meanwhile shows as cut short.
        std::vector<char> target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : PATH_MAX) + 2);
        const ssize_t n = ::readlink(source.c_str(), target.data(), target.size() - 1);
        if (n < 0 || static_cast<std::size_t>(n) >= target.size() - 1) {
            error = n < 0 ? errno : ENAMETOOLONG;
            return false;
        }
        // readlink does not terminate the text, so the terminator is written at the returned
        // length.
        target[static_cast<std::size_t>(n)] = '\0';
        if (::symlink(target.data(), destination.c_str()) != 0) {
            error = errno;
            return false;
        }
        return true;
    }
    if (S_ISREG(st.st_mode)) return CopyRegularFile(source, destination, false, error);
    if (!S_ISDIR(st.st_mode)) {
        error = EINVAL; // devices, pipes and sockets do not travel
        return false;
    }
    // The owner's rwx bits are added so that children can be created inside the new folder; the
    // source's exact mode is set once the children are copied.
    if (::mkdir(destination.c_str(), (st.st_mode & 07777) | S_IRWXU) != 0) {
        error = errno;
        return false;
    }
    TSearchRec rec;
    bool ok = true;
    // Copying stops at the first child that fails and leaves a partial tree; MoveOne deletes that
    // tree.
    for (int r = FindFirst(IncludeTrailingPathDelimiter(source) + "*", faAnyFile, rec); r == 0 && ok;
         r = FindNext(rec)) {
        if (rec.Name == "." || rec.Name == "..") continue;
        ok = CopyTree(IncludeTrailingPathDelimiter(source) + rec.Name,
                      IncludeTrailingPathDelimiter(destination) + rec.Name, error);
    }
    FindClose(rec);
    ::chmod(destination.c_str(), st.st_mode & 07777);
    return ok;
}

// Declared ahead because MergeInto and MoveOne call each other.
bool MoveOne(const std::string& source, const std::string& destination, int& error);

// Moves one entry of a group; the group's error is that of its first failure.
bool MoveKeepingFirstError(const std::string& source, const std::string& destination, bool okSoFar,
                           int& error) {
    // Each entry gets its own error slot so that later failures cannot overwrite the first one.
    // Example: A fails with ENOENT and B with EACCES, so the group returns false with ENOENT.
    int itemError = 0;
    if (MoveOne(source, destination, itemError)) return okSoFar;
    if (okSoFar) error = itemError;
    return false;
}

// Moves every entry of source into the existing destination folder, then removes source. The names
// are gathered before anything moves, so the search never reads a folder that is changing.
bool MergeInto(const std::string& source, const std::string& destination, int& error) {
    TSearchRec rec;
    std::vector<std::string> names;
    for (int r = FindFirst(IncludeTrailingPathDelimiter(source) + "*", faAnyFile, rec); r == 0;
         r = FindNext(rec))
        if (rec.Name != "." && rec.Name != "..") names.push_back(rec.Name);
    FindClose(rec);
    bool ok = true;
    for (const std::string& name : names)
        ok = MoveKeepingFirstError(IncludeTrailingPathDelimiter(source) + name,
                                   IncludeTrailingPathDelimiter(destination) + name, ok, error);
    // The source folder is removed only when every entry moved; otherwise it stays with the
    // entries that did not move.
    if (ok && ::rmdir(source.c_str()) != 0) {
        error = errno;
        ok = false;
    }
    return ok;
}

bool MoveOne(const std::string& source, const std::string& destination, int& error) {
    struct stat src {};
    if (::lstat(source.c_str(), &src) != 0) {
        error = errno;
        return false;
    }
    const bool sourceIsFolder = S_ISDIR(src.st_mode);
    // Canonical forms keep links and relative paths from hiding a move into the folder itself.
    // Example: moving "/a" to "/a/b" fails with EINVAL.
    if (sourceIsFolder && Inside(Canonical(destination), Canonical(source))) {
        error = EINVAL;
        return false;
    }
    struct stat dst {};
    const bool exists = ::lstat(destination.c_str(), &dst) == 0;
    // lstat treats a link as a non-folder. A file onto a folder gives EISDIR, and a folder onto a
    // file gives ENOTDIR.
    if (exists && S_ISDIR(dst.st_mode) != sourceIsFolder) {
        error = S_ISDIR(dst.st_mode) ? EISDIR : ENOTDIR;
        return false;
    }
    // A folder onto an existing folder is merged entry by entry instead of renamed.
    if (exists && sourceIsFolder) return MergeInto(source, destination, error);
    if (::rename(source.c_str(), destination.c_str()) == 0) return true;
    if (errno != EXDEV) {
        error = errno;
        return false;
    }
    // Another file system: copy, then remove the source only when the copy is whole.
    if (S_ISREG(src.st_mode)) {
        if (!CopyRegularFile(source, destination, true, error)) return false;
    } else {
        // The types match at this point, so an existing destination is a non-folder; CopyTree
        // needs the name free, so it is unlinked first.
        if (exists && ::unlink(destination.c_str()) != 0) {
            error = errno;
            return false;
        }
        // A partial copy is deleted, and the copy's error is the one reported.
        if (!CopyTree(source, destination, error)) {
            const int saved = error;
            DeleteTree(destination);
            error = saved;
            return false;
        }
    }
    // If the source cannot be deleted after a full copy, both trees now exist and EBUSY is
    // reported.
    if (!DeleteTree(source)) {
        error = EBUSY;
        return false;
    }
    return true;
}

} // namespace

// Empty paths and "/" are refused. A missing path counts as already deleted, and a symbolic link
// is unlinked, not followed.
bool DeleteTree(const std::string& path) {
    const std::string target = ExcludeTrailingPathDelimiter(path);
    if (target.empty() || target == "/") {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    struct stat st {};
    if (::lstat(target.c_str(), &st) != 0) return errno == ENOENT;
    if (!S_ISDIR(st.st_mode)) {
        if (::unlink(target.c_str()) == 0) return true;
        SetLastErrorFromErrno(errno);
        return false;
    }
    // The top folder gets the same opening-up for its owner as the subfolders in EmptyFolder.
    int folder = ::open(target.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0 && errno == EACCES && st.st_uid == ::geteuid()) {
        ::chmod(target.c_str(), (st.st_mode & 07777) | S_IRWXU);
        folder = ::open(target.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    }
    if (folder < 0) {
        SetLastErrorFromErrno(errno);
        return false;
    }
    if ((st.st_mode & S_IWUSR) == 0) ::fchmod(folder, (st.st_mode & 07777) | S_IRWXU);
    int error = 0;
    const bool emptied = EmptyFolder(folder, error);
    ::close(folder);
    if (emptied && ::rmdir(target.c_str()) == 0) return true;
    // After a successful emptying, errno comes from rmdir; otherwise the error that EmptyFolder
    // recorded is used.
    SetLastErrorFromErrno(emptied ? errno : error);
    return false;
}

bool MoveTree(const std::string& source, const std::string& destination) {
    int error = 0;
    bool ok = true;
    const std::string name = ExtractFileName(source);
    if (HasMask(name)) {
        const std::string folder = ExtractFilePath(source);
        const std::string target = ExcludeTrailingPathDelimiter(destination);
        if (!ForceDirectories(target)) return false;
        TSearchRec rec;
        std::vector<std::string> names;
        // The whole match list is gathered before moving, so moved entries do not disturb the
        // search.
        for (int r = FindFirst(source, faAnyFile, rec); r == 0; r = FindNext(rec))
            if (rec.Name != "." && rec.Name != "..") names.push_back(rec.Name);
        FindClose(rec);
        for (const std::string& entry : names)
            ok = MoveKeepingFirstError(folder + entry, IncludeTrailingPathDelimiter(target) + entry, ok,
                                       error);
    } else {
        struct stat st {};
        // The trailing delimiter is stripped so that lstat looks at a link itself and does not
        // follow it.
        if (::lstat(ExcludeTrailingPathDelimiter(source).c_str(), &st) != 0) {
            SetLastErrorFromErrno(errno);
            return false;
        }
        const std::string target = ExcludeTrailingPathDelimiter(destination);
        const std::string parent = ExtractFileDir(target);
        // Only the parent is created, leaving the target's own name free for a rename or present
        // for a merge.
        if (!parent.empty() && !ForceDirectories(parent)) return false;
        ok = MoveOne(ExcludeTrailingPathDelimiter(source), target, error);
    }
    if (!ok) SetLastErrorFromErrno(error);
    return ok;
}
