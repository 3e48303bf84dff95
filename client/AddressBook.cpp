/*
 * Parses and prints dotted IPv4 addresses, checks port text, and splits and adds "address:port"
 * lines. It also reads and writes the book file as a whole. TAddressBookFile keeps the lines it
 * loaded and refuses to save over a file it failed to read, so Load has to come before Save.
 */
#include "client/AddressBook.h"

#include "platform/core/StrUtils.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

bool ParseDottedAddress(std::string_view text, TIPv4& address) {
    std::size_t pos = 0;
    for (int group = 0; group < 4; ++group) {
        if (group > 0) {
            if (pos >= text.size() || text[pos] != '.') return false;
            ++pos;
        }
        const std::size_t first = pos;
        int value = 0;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
            value = value * 10 + (text[pos] - '0');
            // Checked while reading, so a long run of digits cannot overflow.
            if (value > 255) return false;
            ++pos;
        }
        if (pos == first) return false;
        address[static_cast<std::size_t>(group)] = static_cast<BYTE>(value);
    }
    return pos == text.size();
}

std::string DottedAddress(const TIPv4& address) {
    return Format("%u.%u.%u.%u", address[0], address[1], address[2], address[3]);
}

bool ValidPortText(std::string_view text) {
    // At most five digits, so the value stays within 99999; "0" and "65535" are refused, while
    // "00080" passes as 80.
    if (text.empty() || text.size() > 5) return false;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return value >= 1 && value <= 65534;
}

std::string AddressBookEntry(const std::string& address, const std::string& port) {
    return address + ":" + port;
}

void SplitAddressBookEntry(const std::string& line, std::string& address, std::string& port, bool& hasPort) {
    const std::size_t colon = line.find(':');
    hasPort = colon != std::string::npos;
    // Without a colon, port is left as it was passed in.
    if (!hasPort) {
        address = line;
        return;
    }
    // Only the first colon splits: "a:b:c" gives address "a" and port "b:c".
    address = line.substr(0, colon);
    port = line.substr(colon + 1);
}

bool AddAddressBookEntry(std::vector<std::string>& lines, const std::string& entry) {
    if (std::find(lines.begin(), lines.end(), entry) != lines.end()) return false;
    lines.insert(lines.begin(), entry);
    return true;
}

namespace {

// A book is a few lines: anything larger is no book this program wrote.
constexpr std::size_t kMaxAddressBookBytes = 1 << 20;

std::string Reason(int error) {
    return std::strerror(error);
}

} // namespace

bool ReadAddressBook(const std::string& path, std::vector<std::string>& lines, std::string& why) {
    lines.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // A missing file returns true with no lines and leaves why untouched.
        if (errno == ENOENT) return true;
        why = Reason(errno);
        return false;
    }
    std::string bytes;
    char block[4096];
    int error = 0;
    while (error == 0) {
        const ssize_t got = ::read(fd, block, sizeof block);
        if (got == 0) break;
        if (got < 0 && errno != EINTR) error = errno;
        if (got > 0) bytes.append(block, static_cast<std::size_t>(got));
        // Checked after each append: a file of exactly 1 MiB reads, one more byte fails with
        // EFBIG.
        if (bytes.size() > kMaxAddressBookBytes) error = EFBIG;
    }
    ::close(fd);
    if (error != 0) {
        why = Reason(error);
        return false;
    }
    std::size_t at = 0;
    // A final newline adds no empty line, but a blank line between entries is kept as an empty
    // string; an empty file gives no lines.
    while (at < bytes.size()) {
        std::size_t end = bytes.find('\n', at);
        if (end == std::string::npos) end = bytes.size();
        std::string line = bytes.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        at = end + 1;
    }
    return true;
}

bool WriteAddressBook(const std::string& path, const std::vector<std::string>& lines, std::string& why) {
    // Written beside and renamed, so a failed write never leaves half a book.
    const std::string partial = path + ".part";
    std::string bytes;
    for (const std::string& line : lines)
        bytes += line + "\n";
    // O_TRUNC drops anything left by an earlier failed write to the same partial file.
    const int fd = ::open(partial.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        why = Reason(errno);
        return false;
    }
    std::size_t done = 0;
    int error = 0;
    while (done < bytes.size() && error == 0) {
        const ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (put < 0 && errno != EINTR) error = errno;
        if (put > 0) done += static_cast<std::size_t>(put);
    }
    // A close error counts only when the writes succeeded, so the first reason is the one
    // reported.
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error == 0 && std::rename(partial.c_str(), path.c_str()) != 0) error = errno;
    if (error != 0) {
        // The partial file goes on any failure after it was opened; path is touched only by a
        // successful rename.
        std::remove(partial.c_str());
        why = Reason(error);
        return false;
    }
    return true;
}

bool TAddressBookFile::Load(const std::string& path) {
    path_ = path;
    why_.clear();
    // The path is kept even when reading fails, and the unreadable flag then blocks every later
    // Save.
    unreadable_ = !ReadAddressBook(path, lines_, why_);
    return !unreadable_;
}

bool TAddressBookFile::Save(const std::vector<std::string>& lines) {
    // Refused before any write; why_ is not cleared here, so after a failed Load it still holds
    // that reason.
    if (unreadable_ || path_.empty()) return false;
    why_.clear();
    if (!WriteAddressBook(path_, lines, why_)) return false;
    // Lines() changes only after the file was replaced, so on failure it still shows what the file
    // holds.
    lines_ = lines;
    return true;
}
