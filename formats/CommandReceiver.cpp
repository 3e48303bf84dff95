/*
 * Splits the bytes read from the command connection into fixed-size packets and the files
 * announced among them. Append queues bytes and Next hands out one unit at a time: either a
 * packet, found again by its step words after any junk, or, after a NETCMD_FILE announcement, the
 * file's bytes. Those bytes are written to a partial file beside the file's name, which is renamed
 * into place only when whole. ReadSize keeps a read from going past the file's end. Expect marks
 * which files were asked for, and Reset forgets all of it, the partial file included.
 */
#include "formats/CommandReceiver.h"

#include "formats/ByteOrder.h"
#include "platform/core/Debug.h"
#include "platform/core/StrUtils.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Where the word 1 and the magic of a packet lie, and their bytes: a packet begins 2 bytes before them.
constexpr std::size_t kStepOffset = 2;
constexpr std::size_t kStepSize = kNetMsgHeaderSize - kStepOffset;

std::array<BYTE, kStepSize> StepBytes() {
    std::array<BYTE, kStepSize> step{};
    PutU16(step.data(), 1);
    PutU32(step.data() + 2, kNetMsgMagic);
    return step;
}

// The disk names the file of a recorder database only.
std::pair<DWORD, DWORD> FileKey(DWORD kind, DWORD disk) {
    return {kind, kind == QELFILE_DATABASE ? disk : 0};
}

} // namespace

CCommandReceiver::~CCommandReceiver() {
    DropPartialFile();
}

void CCommandReceiver::Append(const BYTE* data, std::size_t length) {
    if (length == 0) return;
    // Reclaim what the front has given out before the queue grows.
    if (head_ > 0 && (head_ == queue_.size() || head_ >= 65536)) {
        queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(head_));
        head_ = 0;
    }
    queue_.insert(queue_.end(), data, data + length);
}

// n must not exceed Queued(). Once everything is given out the vector is emptied, so the next
// Append starts from the front.
void CCommandReceiver::Consume(std::size_t n) {
    head_ += n;
    if (head_ == queue_.size()) {
        queue_.clear();
        head_ = 0;
    }
}

int CCommandReceiver::ReadSize() const {
    if (!fileMode_) return kReadSize;
    // Example: a 10000-byte file with 9000 received asks for at most 1000 bytes, so a read stops
    // at the file's end and the packet behind it is not mixed into the file.
    const std::uint64_t rest = fileSize_ - fileReceived_;
    // A file that is complete but not yet reported still leaves the next packet to be read.
    if (rest == 0) return kReadSize;
    return static_cast<int>(std::min<std::uint64_t>(rest, kReadSize));
}

void CCommandReceiver::Expect(DWORD kind, DWORD disk) {
    // The requests are counted, so two requests for the same file each accept one announcement.
    // BeginFile takes one off and erases the key at zero.
    ++expected_[FileKey(kind, disk)];
}

bool CCommandReceiver::FindStep() {
    static const std::array<BYTE, kStepSize> step = StepBytes();
    while (Queued() >= kNetMsgHeaderSize) {
        const BYTE* begin = queue_.data() + head_;
        const BYTE* end = queue_.data() + queue_.size();
        if (StartsNetPacket(begin)) return true;
        // The next packet's words past the first byte; without them, the last 7 bytes may still begin
        // one whose rest is to come.
        const BYTE* found = std::search(begin + 1 + kStepOffset, end, step.begin(), step.end());
        const std::size_t drop = found != end ? static_cast<std::size_t>(found - kStepOffset - begin)
                                              : Queued() - (kNetMsgHeaderSize - 1);
        Consume(drop);
        skipped_ += drop;
    }
    return false;
}

bool CCommandReceiver::Next(TReceivedUnit& unit) {
    if (fileMode_) {
        // A zero-size file has no bytes to wait for, so its FileDone comes on the next call even
        // with nothing queued.
        if (emptyFileDue_) {
            emptyFileDue_ = false;
            FinishFile(unit);
            return true;
        }
        const std::size_t available = Queued();
        if (available == 0) return false;
        const std::size_t n =
            static_cast<std::size_t>(std::min<std::uint64_t>(available, fileSize_ - fileReceived_));
        WriteFileBytes(queue_.data() + head_, n);
        Consume(n);
        fileReceived_ += n;
        if (fileReceived_ >= fileSize_)
            FinishFile(unit);
        else
            FillFileUnit(unit, TReceivedUnit::FileProgress);
        return true;
    }
    // Nothing is given out until a whole packet is queued; a partial one stays at the head
    // FindStep found.
    if (!FindStep() || Queued() < kNetMsgPacketSize) return false;
    unit = TReceivedUnit{};
    unit.Kind = TReceivedUnit::Packet;
    std::memcpy(unit.packet.bytes.data(), queue_.data() + head_, kNetMsgPacketSize);
    Consume(kNetMsgPacketSize);
    // Skipped reports the junk dropped since the last packet, and the count starts again.
    unit.Skipped = skipped_;
    skipped_ = 0;
    // The announcement decides how the bytes behind it are read, so it takes effect here, before
    // anyone acts on it.
    if (unit.packet.Type() == NETMSG && unit.packet.Command() == NETCMD_FILE) {
        BeginFile(unit.packet);
        unit.FileKind = fileKind_;
        unit.Disk = disk_;
        unit.Size = fileSize_;
        unit.Gauge = gauge_;
        unit.Path = path_;
        unit.Unasked = unasked_;
    }
    return true;
}

void CCommandReceiver::BeginFile(const NetMsgPacket& announcement) {
    // A file still open from an earlier announcement is closed, and its partial removed, before
    // the new one starts.
    DropPartialFile();
    fileMode_ = true;
    fileSize_ = announcement.Arg0();
    fileReceived_ = 0;
    fileKind_ = announcement.Arg1();
    disk_ = FileKey(fileKind_, announcement.Arg2()).second;
    writeFailed_ = false;
    failure_.clear();
    emptyFileDue_ = fileSize_ == 0;
    // A file nobody asked for replaces nothing of the client's.
    const auto asked = expected_.find(FileKey(fileKind_, disk_));
    unasked_ = asked == expected_.end();
    if (!unasked_ && --asked->second == 0) expected_.erase(asked);
    gauge_ = fileKind_ == QELFILE_DATABASE && !unasked_;
    // An unasked file gets no name and no path, so no file is opened for it and its bytes are only
    // consumed.
    const std::string name = unasked_ ? std::string() : QelFileName(fileKind_, disk_);
    path_ = name.empty() ? std::string() : folder_ + name;
    if (path_.empty()) return;
    const std::string partial = PartialName(path_);
    // O_TRUNC empties a partial left by an earlier pass, and O_NOFOLLOW refuses a symbolic link at
    // the partial's name. If the open fails, the bytes are still consumed, and the failure is
    // reported at FinishFile.
    fd_ = ::open(partial.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd_ < 0) {
        writeFailed_ = true;
        failure_ = std::strerror(errno);
        DebugTrace("CCommandReceiver::BeginFile",
                   Format("cannot create %s: %s", partial.c_str(), failure_.c_str()));
    }
}

void CCommandReceiver::WriteFileBytes(const BYTE* data, std::size_t length) {
    if (fd_ < 0 || writeFailed_) return;
    while (length > 0) {
        const ssize_t n = ::write(fd_, data, length);
        if (n < 0 && errno == EINTR) continue;
        // A write of zero bytes sets no errno, so it is reported as a full disk.
        if (n <= 0) {
            writeFailed_ = true;
            failure_ = std::strerror(n < 0 ? errno : ENOSPC);
            DebugTrace("CCommandReceiver::WriteFileBytes",
                       Format("cannot write %s: %s", path_.c_str(), failure_.c_str()));
            return;
        }
        data += n;
        length -= static_cast<std::size_t>(n);
    }
}

void CCommandReceiver::FillFileUnit(TReceivedUnit& unit, TReceivedUnit::TKind kind) const {
    unit = TReceivedUnit{};
    unit.Kind = kind;
    unit.FileKind = fileKind_;
    unit.Disk = disk_;
    unit.Size = fileSize_;
    unit.Received = fileReceived_;
    unit.Gauge = gauge_;
    unit.Path = path_;
    unit.Unasked = unasked_;
}

void CCommandReceiver::FinishFile(TReceivedUnit& unit) {
    FillFileUnit(unit, TReceivedUnit::FileDone);
    bool stored = false;
    if (fd_ >= 0) {
        const bool closed = ::close(fd_) == 0;
        if (!closed && failure_.empty()) failure_ = std::strerror(errno);
        fd_ = -1;
        const std::string partial = PartialName(path_);
        // The rename happens only when every write and the close succeeded. Otherwise the partial
        // is removed, and the first failure recorded is the one reported.
        if (closed && !writeFailed_ && std::rename(partial.c_str(), path_.c_str()) == 0) {
            stored = true;
        } else {
            if (failure_.empty()) failure_ = std::strerror(errno);
            DebugTrace("CCommandReceiver::FinishFile", Format("%s not stored", path_.c_str()));
            std::remove(partial.c_str());
        }
    }
    unit.Stored = stored;
    if (!stored) unit.Failure = failure_;
    fileMode_ = false;
    emptyFileDue_ = false;
    gauge_ = false;
    unasked_ = false;
    fileSize_ = 0;
    fileReceived_ = 0;
    path_.clear();
}

// Closes and removes the partial without renaming it; the state fields are left to the caller.
void CCommandReceiver::DropPartialFile() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
        std::remove(PartialName(path_).c_str());
    }
}

// Reports the file as done with what had come so far, but nothing is renamed into place. Returns
// false when no file is under way.
bool CCommandReceiver::AbandonFile(TReceivedUnit& unit) {
    if (!fileMode_) return false;
    FillFileUnit(unit, TReceivedUnit::FileDone);
    EndFile();
    return true;
}

void CCommandReceiver::EndFile() {
    DropPartialFile();
    fileMode_ = false;
    emptyFileDue_ = false;
    gauge_ = false;
    unasked_ = false;
    writeFailed_ = false;
    failure_.clear();
    fileSize_ = 0;
    fileReceived_ = 0;
    path_.clear();
}

// Unlike EndFile, this also drops the queued bytes, the junk count and the expected files, so a
// file asked for before is taken as unasked afterwards.
void CCommandReceiver::Reset() {
    EndFile();
    queue_.clear();
    head_ = 0;
    skipped_ = 0;
    expected_.clear();
    fileKind_ = 0;
    disk_ = 0;
}
