/*
 * Streams A/V frames to one client connection from a single worker thread. Calls from other
 * threads (Adopt, CloseConnection, StartLive, StartSearch, StartBackup, StopStream) only record
 * the connection or a pending Request under mutex_. On each turn, Run picks these up. Apply turns
 * the request into a SynthStream or a StoreCursor, Produce takes one frame, WaitUntilDue paces it,
 * WithFaults rewrites its bytes as SimFaults asks, and SendPieces and SendAll send them with short
 * polls so that stop and close requests are noticed mid-frame. Pause and Play only set atomics
 * that Run reads.
 */
#include "tools/recsim/AvStreamer.h"

#include "formats/ByteOrder.h"
#include "formats/NetPacket.h"
#include "platform/core/Exceptions.h"
#include "tools/recsim/StoreCursor.h"

#include <cerrno>
#include <ctime>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace recsim {

namespace {

using Clock = std::chrono::steady_clock;

// One byte past the largest allowed frame, so this header announces a frame no receiver should
// accept.
constexpr DWORD kOversizedAnnounced = kQelAvMaxFrameSize + 1;
// Sent after an oversized header: the info block and filler up to the next 32-byte step after it, so a
// receiver that drops the frame after its info block finds the next header by 32-byte steps.
constexpr std::size_t kOversizedBody = kQelAvMaxFrameSize + 32;

} // namespace

// Adds the local offset to the UTC seconds, so local wall-clock time is read as if it were UTC; at
// UTC+2 that adds 7200.
DWORD RecorderNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return static_cast<DWORD>(now + local.tm_gmtoff);
}

AvStreamer::AvStreamer(Config config, Outbox& commandOutbox, std::function<SimFaults()> faults)
    : config_(std::move(config)), outbox_(commandOutbox), faults_(std::move(faults)) {}

AvStreamer::~AvStreamer() {
    Stop();
}

// stop_ is cleared first, so a streamer that was stopped can be started again.
void AvStreamer::Start() {
    stop_ = false;
    thread_ = std::thread([this] { Run(); });
}

// The thread is joined before the descriptor is closed, so it is never closed while Run may still
// be sending on it.
void AvStreamer::Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    std::lock_guard lock(mutex_);
    connected_ = false;
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    CloseRetired();
}

void AvStreamer::Adopt(int fd) {
    // Small pieces leave as their own segments, so a client sees the reads they make.
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    std::lock_guard lock(mutex_);
    // The old connection is shut, not closed. Run closes it in CloseRetired on its next turn, so
    // its number cannot be reused while Run still holds it.
    if (fd_ >= 0) {
        ::shutdown(fd_, SHUT_RDWR);
        retired_.push_back(fd_);
    }
    fd_ = fd;
    // A close asked for the old connection must not end this one. newConnection_ makes Run restart
    // connectionFrames_ at zero.
    closeRequested_ = false;
    connected_ = true;
    newConnection_ = true;
    // A new client starts without a stream.
    pending_ = Request{};
}

void AvStreamer::CloseConnection() {
    std::lock_guard lock(mutex_);
    closeRequested_ = true;
}

void AvStreamer::StartLive() {
    std::lock_guard lock(mutex_);
    // A new request overwrites one Run has not taken yet, so only the latest request before Run's
    // next turn is applied.
    pending_ = Request{Mode::Live};
    paused_ = false;
}

void AvStreamer::StartSearch(DWORD time) {
    std::lock_guard lock(mutex_);
    pending_ = Request{Mode::Search, time};
    paused_ = false;
}

void AvStreamer::StartBackup(DWORD start, DWORD end, DWORD type, DWORD seq) {
    std::lock_guard lock(mutex_);
    pending_ = Request{Mode::Backup, start, end, type, seq};
    paused_ = false;
}

void AvStreamer::StopStream() {
    std::lock_guard lock(mutex_);
    pending_ = Request{};
    paused_ = false;
}

void AvStreamer::Pause() {
    // The fault's frame count is read here, so that many frames still go out before Run rests.
    afterPause_ = faults_().framesAfterPause;
    paused_ = true;
}
void AvStreamer::Play() {
    paused_ = false;
}

// All per-stream state is reset, so pacing, the frame counts and the backup bound all start again
// from this request.
void AvStreamer::Apply(const Request& r) {
    mode_ = r.mode;
    streamFrames_ = 0;
    paceSet_ = false;
    synth_.reset();
    cursor_.reset();
    backupEnd_ = 0;
    switch (r.mode) {
    case Mode::Idle:
        break;
    case Mode::Live:
        synth_ = std::make_unique<recgen::SynthStream>(
            config_.live, config_.liveStart != 0 ? config_.liveStart : RecorderNow());
        break;
    case Mode::Search:
    case Mode::Backup: {
        const bool backup = r.mode == Mode::Backup;
        if (!config_.store.empty()) {
            cursor_ = std::make_unique<StoreCursor>(config_.store, config_.recordings);
            // A failed Seek leaves no cursor. With a store configured, no synth is made either, so
            // Produce ends the stream at once.
            if (!cursor_->Seek(r.start, backup && r.type == 1, backup ? r.seq : 0)) cursor_.reset();
        }
        // An explicit end is used as given. Without one, a store backup runs until the cursor runs
        // out, and a synthesised backup stops after 30 seconds: start 1000 stops after frame time
        // 1030.
        if (backup) backupEnd_ = r.end != 0 ? r.end : (cursor_ ? 0xFFFFFFFF : r.start + 30);
        // Without a store the recorder makes its recordings up; with one, a time it has nothing for
        // streams nothing.
        if (config_.store.empty()) synth_ = std::make_unique<recgen::SynthStream>(config_.live, r.start);
        break;
    }
    }
    // modeShown_ is published only after the new source is set up.
    modeShown_ = mode_;
}

// Reads from the cursor if there is one, otherwise from the synth. A synth never runs out, so a
// live stream ends only by another request or by the backup bound. ended tells an exhausted source
// apart from an exception, which Run also treats as an end.
bool AvStreamer::Produce(QelAvFrame& frame, bool& ended) {
    ended = false;
    if (cursor_) {
        if (!cursor_->Next(frame)) {
            ended = true;
            return false;
        }
    } else if (synth_) {
        frame = synth_->Next();
    } else {
        ended = true;
        return false;
    }
    if (mode_ == Mode::Backup && frame.info.frameTime > backupEnd_) {
        ended = true;
        return false;
    }
    return true;
}

bool AvStreamer::CheckPeer(int fd, int timeoutMs) {
    pollfd p{fd, POLLIN, 0};
    // A timeout, or a failed poll, counts as the peer still being there.
    if (::poll(&p, 1, timeoutMs) <= 0) return true;
    if (p.revents & (POLLERR | POLLNVAL)) return false;
    // Data the client sends on this connection is read and discarded, so it cannot fill the
    // buffer. A read of 0 bytes means the peer has closed.
    if (p.revents & (POLLIN | POLLHUP)) {
        BYTE sink[512];
        const ssize_t n = ::recv(fd, sink, sizeof sink, MSG_DONTWAIT);
        if (n == 0) return false;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) return false;
    }
    return true;
}

void AvStreamer::CloseRetired() {
    for (int old : retired_)
        ::close(old);
    retired_.clear();
}

// Also resets the mode and source, so the next connection starts idle until it asks for a stream.
void AvStreamer::DropConnection(int fd) {
    std::lock_guard lock(mutex_);
    // Replaced meanwhile: the new client's connection is not this one's to end.
    if (fd != fd_) return;
    // Marked closed before the peer can see the close: whoever reacts to it must find it closed here.
    connected_ = false;
    fd_ = -1;
    if (fd >= 0) ::close(fd);
    closeRequested_ = false;
    mode_ = Mode::Idle;
    modeShown_ = Mode::Idle;
    synth_.reset();
    cursor_.reset();
}

bool AvStreamer::WaitUntilDue(int fd, const QelAvFrame& frame) {
    // Backups, and streams with realtime off, go out as fast as the socket takes them.
    if (!config_.realtime || mode_ == Mode::Backup) return true;
    const DWORD t = frame.info.frameTime;
    // Searched recordings jump over the gaps between them.
    if (!paceSet_ || t < paceTime_ || t > paceTime_ + 2) {
        paceSet_ = true;
        paceBase_ = Clock::now();
        paceTime_ = t;
    }
    // A frame is due at the base plus its seconds since paceTime_, plus its fraction of a second
    // for synthesised video; at rate 2, subSecond 1 adds 500 ms.
    auto due = paceBase_ + std::chrono::seconds(t - paceTime_);
    if (synth_ && frame.info.IsVideo())
        due += std::chrono::milliseconds(1000 * frame.info.subSecond / static_cast<DWORD>(synth_->Rate()));
    while (!stop_) {
        const auto now = Clock::now();
        if (now >= due) return true;
        {
            std::lock_guard lock(mutex_);
            // Returning false drops the frame; Run's next turn takes up the request or the close.
            if (pending_ || closeRequested_) return false;
        }
        const int ms =
            static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(due - now).count());
        // Waits in slices of at most 20 ms, so new requests and a closed peer are noticed during
        // long waits.
        if (!CheckPeer(fd, std::min(ms + 1, 20))) return false;
    }
    return false;
}

namespace {

// Payload 2 with its second typed block (its first when it has one only) reaching past the end;
// nothing when it has no typed block.
std::optional<std::vector<BYTE>> SideDataPastItsEnd(std::span<const BYTE> side) {
    std::vector<BYTE> out(side.begin(), side.end());
    // target starts at the size, which fails the 12-byte check below, so no typed first block
    // means no result. After a non-text first block, target is the second block if a typed one
    // starts there, and otherwise the first block.
    std::size_t target = out.size();
    try {
        QelFrameSideData walker(side);
        QelSideBlock block;
        if (walker.Next(block) && block.kind != QELSIDE_TEXT) {
            const std::size_t next = walker.Cursor();
            target = next + 12 <= out.size() && GetU32(out.data() + next) == kQelSideTypedCode ? next : 0;
        }
    } catch (const Exception&) {
        return std::nullopt;
    }
    if (target + 12 > out.size()) return std::nullopt;
    // Writes a length of 12 plus the whole payload into the chosen block, so it always runs past
    // the end; for a 40-byte payload with target 0 it claims 52.
    PutU32(out.data() + target + 8, static_cast<DWORD>(12 + out.size()));
    return out;
}

} // namespace

std::vector<BYTE> AvStreamer::WithFaults(const QelAvFrame& frame, const SimFaults& f, SentAvFrame& sent) {
    // n is this connection's 1-based frame number; every(k) holds on multiples of k, and 0 turns a
    // fault off. With garbageEvery 3, garbage goes before frames 3, 6, 9 and so on.
    const std::uint64_t n = connectionFrames_ + 1;
    auto every = [n](DWORD k) { return k != 0 && n % k == 0; };
    sent.kind = frame.info.kind;
    sent.channel = frame.info.channel;
    sent.frameTime = frame.info.frameTime;
    sent.subSecond = frame.info.subSecond;
    std::vector<BYTE> out;
    if (every(f.garbageEvery)) {
        sent.garbageBefore = true;
        for (std::size_t i = 0; i < f.garbageBytes; ++i)
            out.push_back(static_cast<BYTE>(0x5A ^ (i * 7)));
    }
    if (every(f.zeroSizeFrameEvery)) {
        sent.zeroHeaderBefore = true;
        BYTE h[kQelAvHeaderSize];
        QelAvFrameHeader{0, 1}.Encode(h);
        out.insert(out.end(), h, h + sizeof h);
    }
    // An oversized fault replaces the frame entirely: its header, then its info block padded with
    // zeros. The other body faults are never applied to it.
    if (every(f.oversizedFrameEvery)) {
        sent.fault = AvFrameFault::Oversized;
        BYTE h[kQelAvHeaderSize];
        QelAvFrameHeader{0, 1}.Encode(h);
        PutU32(h + 12, kOversizedAnnounced);
        out.insert(out.end(), h, h + sizeof h);
        std::vector<BYTE> body(kOversizedBody, 0);
        frame.info.Encode(body.data());
        out.insert(out.end(), body.begin(), body.end());
        return out;
    }
    std::vector<BYTE> bytes;
    // At most one of these applies, in this order. A side-data fault falls through to the plain
    // encoding when SideDataPastItsEnd finds no block to alter.
    if (every(f.badHeaderEvery)) {
        sent.fault = AvFrameFault::BadHeader;
        bytes = frame.Encode();
        PutU32(bytes.data() + 20, 1);
    } else if (frame.info.IsVideo() && every(f.truncatedJpegEvery)) {
        sent.fault = AvFrameFault::TruncatedJpeg;
        const auto picture = frame.Payload1();
        // Keeps the first half of the picture, rounded down for an odd size; the side data is kept
        // whole.
        bytes = QelAvFrame::Make(frame.info, picture.first(picture.size() / 2), frame.Payload2()).Encode();
    } else if (const auto side = frame.info.IsVideo() && every(f.badSideDataEvery)
                                     ? SideDataPastItsEnd(frame.Payload2())
                                     : std::nullopt) {
        sent.fault = AvFrameFault::BadSideData;
        bytes = QelAvFrame::Make(frame.info, frame.Payload1(), *side).Encode();
    } else {
        bytes = frame.Encode();
    }
    out.insert(out.end(), bytes.begin(), bytes.end());
    return out;
}

std::vector<SentAvFrame> AvStreamer::SentFrames() const {
    // Returns a copy taken under the lock, since the stream thread keeps appending.
    std::lock_guard lock(sentMutex_);
    return sent_;
}

bool AvStreamer::SendPieces(int fd, const std::vector<BYTE>& bytes, const SimFaults& f) {
    // writePiece_ carries over between frames, so the sizes cycle across the stream: with sizes
    // {3, 5}, a 10-byte frame goes out as 3, 5 and 2, and the next frame starts with 5.
    if (f.avWriteSizes.empty()) return SendAll(fd, bytes.data(), bytes.size());
    std::size_t at = 0;
    while (at < bytes.size()) {
        const std::size_t n =
            std::min(f.avWriteSizes[writePiece_++ % f.avWriteSizes.size()], bytes.size() - at);
        if (!SendAll(fd, bytes.data() + at, n)) return false;
        at += n;
        if (f.avWriteGapUs > 0) std::this_thread::sleep_for(std::chrono::microseconds(f.avWriteGapUs));
    }
    return true;
}

bool AvStreamer::SendAll(int fd, const BYTE* bytes, std::size_t size) {
    std::size_t sent = 0;
    // Sends without blocking after 50 ms polls, so stop_ and a close request are seen between
    // pieces. Any socket error returns false, and the caller drops the connection.
    while (sent < size) {
        if (stop_) return false;
        {
            std::lock_guard lock(mutex_);
            if (closeRequested_) return false;
        }
        pollfd p{fd, POLLOUT, 0};
        const int r = ::poll(&p, 1, 50);
        if (r < 0 && errno != EINTR) return false;
        if (r <= 0) continue;
        if (p.revents & (POLLERR | POLLHUP | POLLNVAL)) return false;
        const ssize_t n = ::send(fd, bytes + sent, size - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0)
            sent += static_cast<std::size_t>(n);
        else if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
            return false;
    }
    return true;
}

void AvStreamer::Run() {
    while (!stop_) {
        int fd;
        std::optional<Request> request;
        bool close;
        bool fresh;
        {
            // Everything the other threads set is read in one locked snapshot. The swap takes the
            // pending request and leaves it empty, so each request is applied once.
            std::lock_guard lock(mutex_);
            CloseRetired();
            fd = fd_;
            request.swap(pending_);
            close = closeRequested_;
            fresh = newConnection_;
            newConnection_ = false;
        }
        if (fresh) connectionFrames_ = 0;
        if (fd < 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            continue;
        }
        if (close) {
            DropConnection(fd);
            continue;
        }
        if (request) {
            try {
                // A request that throws while starting leaves the streamer idle instead of ending
                // the thread.
                Apply(*request);
            } catch (const Exception&) {
                mode_ = Mode::Idle;
                modeShown_ = mode_;
            }
        }
        const SimFaults f = faults_();
        // A hung recorder and a stalled stream keep the stream started and send nothing.
        const bool held = f.mute || (f.holdStreamAfterFrames && streamFrames_ >= *f.holdStreamAfterFrames);
        // While pause still has frames to send, the stream goes on; it rests only once they are
        // used up.
        resting_ = mode_ == Mode::Idle || (paused_ && afterPause_ == 0) || held;
        if (resting_) {
            // While resting, the peer is still polled every 20 ms, so a client that hangs up is
            // dropped even when nothing is being sent.
            if (!CheckPeer(fd, 20)) DropConnection(fd);
            continue;
        }
        if (!CheckPeer(fd, 0)) {
            DropConnection(fd);
            continue;
        }
        QelAvFrame frame;
        bool ended = false;
        bool produced = false;
        try {
            produced = Produce(frame, ended);
        } catch (const Exception&) {
            ended = true;
        }
        if (!produced) {
            // Only a backup reports its end, as a device event on the command connection; live and
            // search streams just go idle.
            if (ended && mode_ == Mode::Backup) {
                const NetMsgPacket end = MakeDeviceEvent(DEVEVENT_BACKUP, kBackupStreamEnd);
                outbox_.Send(std::vector<BYTE>(end.bytes.begin(), end.bytes.end()));
            }
            mode_ = Mode::Idle;
            modeShown_ = mode_;
            continue;
        }
        if (!WaitUntilDue(fd, frame)) continue;
        SentAvFrame sent;
        if (!SendPieces(fd, WithFaults(frame, f, sent), f)) {
            DropConnection(fd);
            continue;
        }
        ++connectionFrames_;
        ++streamFrames_;
        // connectionFrames_ counts frames for the whole connection, and streamFrames_ only since
        // the last request; the close and drop faults test the matching one.
        if (paused_ && afterPause_ > 0) --afterPause_;
        ++framesSent_;
        if (config_.recordSent) {
            std::lock_guard lock(sentMutex_);
            sent_.push_back(sent);
        }
        if (f.dropLinkAfterFrames && streamFrames_ >= *f.dropLinkAfterFrames) {
            // The command connection closes behind what is queued on it; the A/V one at once.
            outbox_.Close();
            DropConnection(fd);
            continue;
        }
        // Frames the client has not yet read may still be in transit when this close happens.
        if (f.closeAvAfterFrames && connectionFrames_ >= *f.closeAvAfterFrames) DropConnection(fd);
    }
}

} // namespace recsim
