/*
 * Plays the recorder side of the command connection. Input buffers incoming bytes and cuts them
 * into fixed-size packets for HandlePacket, except while an upload announced by NETCMD_FILE is
 * still owed bytes, when they are taken as file content. HandleCommand answers through Reply,
 * which applies per-command SimFaults, and Answer, which can hold replies until ReleaseReplies
 * frees them; stream commands go to StreamControl. A firmware upgrade only queues timed messages,
 * which Tick sends once due, so Tick has to be called regularly. Reset clears the per-connection
 * state, but not the pass counts or the record state.
 */
#include "tools/recsim/CommandHandler.h"

#include "formats/FormatError.h"
#include "platform/core/StrUtils.h"

#include <algorithm>

namespace recsim {

namespace {

std::vector<BYTE> Bytes(const NetMsgPacket& p) {
    return {p.bytes.begin(), p.bytes.end()};
}

bool ParseGroup(const std::string& text, DWORD& group, DWORD& port) {
    unsigned a, b, c, d, p;
    char tail;
    if (std::sscanf(text.c_str(), "%u.%u.%u.%u:%u%c", &a, &b, &c, &d, &p, &tail) != 5) return false;
    if (a > 255 || b > 255 || c > 255 || d > 255 || p > 65535) return false;
    group = MulticastGroupParam(static_cast<BYTE>(a), static_cast<BYTE>(b), static_cast<BYTE>(c),
                                static_cast<BYTE>(d));
    port = p;
    return true;
}

} // namespace

// Unasked-for replies and messages for a client to skip, followed by a config and a database file
// announcement, each with its content in the same unit.
std::vector<std::vector<BYTE>> StrayUnits() {
    std::vector<std::vector<BYTE>> units;
    for (const NetMsgPacket& p :
         {MakeReply(NETCMD_PASSWORD, 0), MakeReply(NETCMD_SYSINFO, 1), MakeReply(NETCMD_CAMERA_INFO, 1, 2, 1),
          MakeReply(NETCMD_STATUS, 1, 3, RECSTATE_RECORDING), MakeReply(NETCMD_BACKUP_SIZE, 1, 123456),
          MakeReply(NETCMD_FILE_REQUEST, 1), MakeReply(NETCMD_FILE, 0), MakeReply(NETCMD_LIVE_START, 2),
          MakeReply(NETCMD_HEARTBEAT, 1), MakeQelMsg(MSG_FM_UPGRADE_PROGRESS, 0, 0, {1, 2}),
          MakeQelMsg(MSG_REPLY, MSG_FM_NETWORK_SYSTEM_UPGRADE, 0),
          MakeQelMsg(MSG_REPLY, MSG_FM_NETWORK_SYSTEM_UPGRADE, 1)})
        units.push_back(Bytes(p));
    const std::string config = kStrayConfig;
    const std::string database = "not a database\n";
    for (const auto& [kind, content] :
         {std::pair{QELFILE_CONFIG, config}, std::pair{QELFILE_DATABASE, database}}) {
        std::vector<BYTE> unit =
            Bytes(MakeFileAnnouncement(static_cast<DWORD>(content.size()), kind, QELDISK_HDD));
        unit.insert(unit.end(), content.begin(), content.end());
        units.push_back(std::move(unit));
    }
    return units;
}

std::vector<BYTE> HugeAnnouncement(std::size_t sent) {
    // Announces nearly 4 GB but sends only `sent` bytes, the letters A to Z repeated.
    std::vector<BYTE> unit = Bytes(MakeFileAnnouncement(0xFFFFFFF0u, QELFILE_CONFIG));
    for (std::size_t i = 0; i < sent; ++i)
        unit.push_back(static_cast<BYTE>('A' + i % 26));
    return unit;
}

std::vector<BYTE> MulticastBurst(int count) {
    std::vector<BYTE> unit;
    for (int i = 1; i <= count; ++i) {
        const DWORD group = MulticastGroupParam(239, 0, static_cast<BYTE>(i >> 8), static_cast<BYTE>(i));
        const NetMsgPacket p =
            MakeQelMsg(MSG_REPLY, MSG_MULTICAST_GROUP, 1, {group, static_cast<DWORD>(6000 + i - 1)});
        unit.insert(unit.end(), p.bytes.begin(), p.bytes.end());
    }
    return unit;
}

// Only config, schedule and holiday uploads can be turned away: when the NETCMD_FILE reply is
// silenced or forced to 0, the file is logged but not stored.
bool UploadTurnedAway(const SimFaults& f, DWORD kind) {
    if (kind != QELFILE_CONFIG && kind != QELFILE_SCHEDULE && kind != QELFILE_HOLIDAY) return false;
    const auto it = f.replies.find(NETCMD_FILE);
    return it != f.replies.end() && (it->second.silent || it->second.result == DWORD{0});
}

CommandHandler::CommandHandler(const RecSimOptions& options, std::function<SimFaults()> faults,
                               Outbox& outbox, SimFiles& files, PacketLog& log, StreamControl& streams,
                               std::vector<recgen::StoreRecording> recordings)
    : options_(options), faults_(std::move(faults)), outbox_(outbox), files_(files), log_(log),
      streams_(streams), recordings_(std::move(recordings)), recordState_(options.recordState),
      status_(options.status) {}

void CommandHandler::Reset() {
    pending_.clear();
    unreadWaiting_ = false;
    firmwareSchedule_.clear();
    uploadRemaining_ = 0;
    upload_.clear();
    heldFile_.clear();
    loggedIn_ = false;
    std::lock_guard lock(heldMutex_);
    heldReplies_.clear();
}

// A held command's reply is queued instead of sent, unless PassBeforeHold still has passes left
// for it. The delay is not kept, so held replies go out without one when released.
void CommandHandler::Answer(const SimFaults& f, DWORD command, std::vector<BYTE> unit, int delayMs,
                            const std::vector<std::size_t>& splitAt, int gapMs, Stall stall) {
    if (f.holdReplies.count(command) != 0) {
        std::lock_guard lock(heldMutex_);
        const auto pass = passesLeft_.find(command);
        const bool passes = pass != passesLeft_.end() && pass->second > 0;
        if (passes) --pass->second;
        // Asked again under the lock: a release that came meanwhile must not leave this one behind.
        if (!passes && faults_().holdReplies.count(command) != 0) {
            heldReplies_.push_back({command, std::move(unit), splitAt, gapMs, stall});
            return;
        }
    }
    outbox_.Send(std::move(unit), delayMs, splitAt, gapMs, stall);
}

// Command 0 matches every held reply. At most `most` are sent, the rest stay queued in their
// order.
std::size_t CommandHandler::ReleaseReplies(DWORD command, std::size_t most) {
    std::lock_guard lock(heldMutex_);
    std::size_t released = 0;
    std::vector<HeldReply> kept;
    for (HeldReply& held : heldReplies_) {
        if ((command != 0 && held.command != command) || released == most) {
            kept.push_back(std::move(held));
            continue;
        }
        outbox_.Send(std::move(held.unit), 0, held.splitAt, held.gapMs, held.stall);
        ++released;
    }
    heldReplies_ = std::move(kept);
    return released;
}

void CommandHandler::PassBeforeHold(DWORD command, std::size_t replies) {
    std::lock_guard lock(heldMutex_);
    passesLeft_[command] = replies;
}

std::size_t CommandHandler::HeldReplies(DWORD command) const {
    std::lock_guard lock(heldMutex_);
    return static_cast<std::size_t>(
        std::count_if(heldReplies_.begin(), heldReplies_.end(),
                      [&](const auto& h) { return command == 0 || h.command == command; }));
}

Stall CommandHandler::FileStall(const SimFaults& f, DWORD kind) {
    // With no stallFileAfter, or a kind filter that does not match, there is no stall. Otherwise
    // the stall comes that many bytes after the announcement packet.
    if (!f.stallFileAfter || (f.stallFileKind && *f.stallFileKind != kind)) return {};
    return {kNetMsgPacketSize + *f.stallFileAfter, f.stallFileMs};
}

std::vector<std::size_t> CommandHandler::FileCuts(const SimFaults& f, std::size_t size) const {
    if (f.slowFilePiece == 0) return f.splitAt;
    // The announcement first, then the bytes piece by piece.
    std::vector<std::size_t> cuts;
    // For a unit of kNetMsgPacketSize+250 bytes with pieces of 100, the cuts fall at P, P+100 and
    // P+200, where P is kNetMsgPacketSize.
    for (std::size_t at = kNetMsgPacketSize; at < size; at += f.slowFilePiece)
        cuts.push_back(at);
    return cuts;
}

void CommandHandler::SendUnit(const std::vector<BYTE>& unit, int delayMs) {
    const SimFaults f = faults_();
    outbox_.Send(unit, delayMs, f.splitAt, f.splitGapMs);
}

void CommandHandler::SendPacket(const NetMsgPacket& packet, int delayMs) {
    SendUnit(Bytes(packet), delayMs);
}

// Stops after handling the first packet whose command is stopAfter; the rest stays in pending_ and
// unreadWaiting_ records that it is there. A stopAfter of 0 never stops.
bool CommandHandler::Input(const BYTE* data, std::size_t length, DWORD stopAfter) {
    if (length > 0) pending_.insert(pending_.end(), data, data + length);
    std::size_t pos = 0;
    bool stopped = false;
    while (pos < pending_.size() && !stopped) {
        // Upload bytes are taken before any packet parsing, so file content is never read as
        // commands.
        if (uploadRemaining_ > 0) {
            const std::size_t n = std::min(uploadRemaining_, pending_.size() - pos);
            upload_.append(reinterpret_cast<const char*>(pending_.data() + pos), n);
            pos += n;
            uploadRemaining_ -= n;
            if (uploadRemaining_ == 0) FinishUpload();
            continue;
        }
        // A partial packet waits in pending_ for the next call.
        if (pending_.size() - pos < kNetMsgPacketSize) break;
        const DWORD command = HandlePacket(pending_.data() + pos);
        pos += kNetMsgPacketSize;
        stopped = stopAfter != 0 && command == stopAfter;
    }
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(pos));
    unreadWaiting_ = stopped && !pending_.empty();
    return stopped;
}

DWORD CommandHandler::HandlePacket(const BYTE* bytes) {
    NetMsgPacket p;
    try {
        p = DecodeNetPacket(bytes, kNetMsgPacketSize);
    } catch (const EQelFormatError& e) {
        // Logged as received; nothing in it can be trusted enough to answer.
        log_.AddPacket(NetMsgPacket::FromBytes(bytes, kNetMsgPacketSize), e.Message);
        // Returns 0, like messages do, so a packet that cannot be decoded never counts as the
        // stopAfter command.
        return 0;
    }
    log_.AddPacket(p, NetPacketPaddingProblem(p));
    const SimFaults f = faults_();
    if (p.Type() == QELMSG) {
        HandleMessage(p, f);
        return 0;
    }
    // Closing the A/V connection still lets the command be answered, while closeOnCommand closes
    // this connection without answering.
    if (f.closeAvOnCommand && *f.closeAvOnCommand == p.Command()) streams_.CloseAv();
    if (f.closeOnCommand && *f.closeOnCommand == p.Command()) {
        outbox_.Close();
        return p.Command();
    }
    HandleCommand(p, f);
    return p.Command();
}

std::vector<BYTE> CommandHandler::OutOfStepBytes(const SimFaults& f, const NetMsgPacket& reply) {
    // Counts every reply that is not silenced; the bad-magic and junk faults fire on multiples of
    // their own intervals.
    ++replies_;
    std::vector<BYTE> bytes;
    if (f.badMagicEvery != 0 && replies_ % f.badMagicEvery == 0) {
        NetMsgPacket wrong = reply;
        wrong.SetWord(4, 0xDEADBEEF);
        wrong.SetResult(2);
        bytes = Bytes(wrong);
    }
    if (f.junkEvery != 0 && replies_ % f.junkEvery == 0) {
        // Never the word 1 and the magic in a row: nothing in it begins a packet.
        for (std::size_t i = 0; i < f.junkBytes; ++i)
            bytes.push_back(static_cast<BYTE>(0x20 + (i * 7 + replies_) % 0x5F));
    }
    return bytes;
}

void CommandHandler::Reply(const SimFaults& f, DWORD command, DWORD result, DWORD arg0, DWORD arg1,
                           DWORD arg2) {
    int delay = 0;
    // A fault on a command can silence its reply, override the result, or add a delay.
    if (const auto it = f.replies.find(command); it != f.replies.end()) {
        if (it->second.silent) return;
        if (it->second.result) result = *it->second.result;
        delay = it->second.delayMs;
    }
    const NetMsgPacket reply = MakeReply(command, result, arg0, arg1, arg2);
    std::vector<BYTE> unit = OutOfStepBytes(f, reply);
    unit.insert(unit.end(), reply.bytes.begin(), reply.bytes.end());
    Answer(f, command, std::move(unit), delay, f.splitAt, f.splitGapMs);
}

void CommandHandler::HandleCommand(const NetMsgPacket& p, const SimFaults& f) {
    const DWORD cmd = p.Command();
    switch (cmd) {
    case NETCMD_REPLY:
        // The client's acknowledgement of a file reply.
        if (p.Arg0() == NETCMD_FILE && !heldFile_.empty()) {
            const std::vector<std::size_t> cuts = FileCuts(f, heldFile_.size());
            outbox_.Send(std::move(heldFile_), 0, cuts, f.slowFilePiece != 0 ? f.slowFileGapMs : f.splitGapMs,
                         FileStall(f, heldFileKind_));
            heldFile_.clear();
        }
        return;
    case NETCMD_SYSINFO:
        Reply(f, cmd, options_.sysinfoResult, options_.heartbeat, options_.removableMedia);
        return;
    case NETCMD_PASSWORD: {
        const std::string password = p.Password();
        // With checkPassword off any login passes. Otherwise arg0 1 checks the admin password, 2
        // the user password, and any other arg0 fails.
        bool ok = !options_.checkPassword;
        if (p.Arg0() == 1)
            ok = ok || password == options_.adminPassword;
        else if (p.Arg0() == 2)
            ok = ok || password == options_.userPassword;
        loggedIn_ = ok;
        Reply(f, cmd, ok ? 1 : 0);
        DWORD group, port;
        // These extras are queued after the login reply, so the client meets them only once logged
        // in.
        if (ok && !options_.multicast.empty() && ParseGroup(options_.multicast, group, port))
            SendPacket(MakeQelMsg(MSG_REPLY, MSG_MULTICAST_GROUP, 1, {group, port}));
        if (ok && options_.multicastBurst > 0) SendUnit(MulticastBurst(options_.multicastBurst));
        if (ok && f.straysAfterLogin)
            for (const std::vector<BYTE>& unit : StrayUnits())
                SendUnit(unit);
        if (ok && f.hugeAnnouncement) SendUnit(HugeAnnouncement(*f.hugeAnnouncement));
        return;
    }
    case NETCMD_FILE:
        // An oversized announced upload is logged with empty content and the connection is closed
        // without a reply.
        if (p.Arg0() > kMaxUploadBytes) {
            log_.AddUpload(p.Arg1(), {});
            outbox_.Close();
            return;
        }
        uploadKind_ = p.Arg1();
        uploadRemaining_ = p.Arg0();
        upload_.clear();
        upload_.reserve(uploadRemaining_);
        // A zero-length upload is finished at once, since no data bytes will follow.
        if (uploadRemaining_ == 0) FinishUpload();
        return;
    case NETCMD_FILE_REQUEST:
        SendFile(f, p.Arg0(), p.Arg1());
        return;
    case NETCMD_CAMERA_INFO:
        Reply(f, cmd, 1, options_.standard, static_cast<DWORD>(options_.cameras));
        return;
    case NETCMD_STATUS:
        Reply(f, cmd, 1, status_, recordState_);
        return;
    case NETCMD_LIVE_START:
        streams_.StartLive();
        Reply(f, cmd, 1);
        return;
    case NETCMD_LIVE_STOP:
    case NETCMD_SEARCH_STOP:
        streams_.StopStream();
        Reply(f, cmd, 1);
        return;
    case NETCMD_SEARCH:
        if (p.BackupFlag())
            streams_.StartBackup(p.Arg0(), lastBackupEnd_, p.Arg2(), p.Result());
        else
            streams_.StartSearch(p.Arg0());
        Reply(f, cmd, 1);
        return;
    case NETCMD_REMOTE_RECORD:
        recordState_ = p.Arg0() ? RECSTATE_RECORDING : RECSTATE_OFF;
        Reply(f, cmd, 1);
        SendPacket(MakeDeviceEvent(DEVEVENT_RECORD_STATE, recordState_));
        return;
    case NETCMD_LOGIN_OPTION:
        Reply(f, cmd, 1, options_.loginArg0, options_.loginArg1);
        return;
    case NETCMD_MODE:
    case NETCMD_APPLY:
    case NETCMD_HEARTBEAT:
        Reply(f, cmd, 1);
        return;
    case NETCMD_PAUSE:
    case NETCMD_PLAY:
        if (cmd == NETCMD_PAUSE)
            streams_.Pause();
        else
            streams_.Play();
        // Pause and play are answered only when the options ask for it or a reply fault is set for
        // the command.
        if (options_.replyPausePlay || f.replies.count(cmd)) Reply(f, cmd, 1);
        return;
    case NETCMD_BACKUP_SIZE: {
        lastBackupEnd_ = p.Arg1();
        const std::uint64_t bytes = BackupBytes(p.Arg0(), p.Arg1(), p.Arg2());
        // The size is capped at the largest 32-bit value.
        Reply(f, cmd, 1, static_cast<DWORD>(std::min<std::uint64_t>(bytes, 0xFFFFFFFF)));
        return;
    }
    default:
        Reply(f, cmd, 2);
        return;
    }
}

void CommandHandler::HandleMessage(const NetMsgPacket& p, const SimFaults& f) {
    // Messages other than the firmware upgrade get no answer.
    if (p.MsgId() != MSG_FM_NETWORK_SYSTEM_UPGRADE) return;
    if (!files_.Firmware()) {
        SendPacket(MakeQelMsg(MSG_REPLY, MSG_FM_NETWORK_SYSTEM_UPGRADE, 2));
        return;
    }
    RunFirmware(f);
}

void CommandHandler::RunFirmware(const SimFaults& f) {
    int delay = 0;
    if (const auto it = f.replies.find(MSG_FM_NETWORK_SYSTEM_UPGRADE); it != f.replies.end()) {
        if (it->second.silent) return;
        delay = it->second.delayMs;
    }
    SendPacket(MakeQelMsg(MSG_REPLY, MSG_FM_NETWORK_SYSTEM_UPGRADE, 0), delay);
    // total is the step count, or 0 when the fault asks for that.
    const DWORD total = f.firmwareTotalZero ? 0 : static_cast<DWORD>(options_.firmwareSteps);
    auto due = std::chrono::steady_clock::now() + std::chrono::milliseconds(delay);
    const auto step = std::chrono::milliseconds(options_.firmwareStepMs);
    // With delay 0, 3 steps and 100 ms steps, progress goes out at 100, 200 and 300 ms, the final
    // reply at 400 ms, and the close at 400 ms plus firmwareCloseMs.
    for (int k = 1; k <= options_.firmwareSteps; ++k) {
        due += step;
        firmwareSchedule_.push_back(
            {due, MakeQelMsg(MSG_FM_UPGRADE_PROGRESS, 0, 0, {static_cast<DWORD>(k), total}), false});
    }
    due += step;
    firmwareSchedule_.push_back({due, MakeQelMsg(MSG_REPLY, MSG_FM_NETWORK_SYSTEM_UPGRADE, 1), false});
    // The recorder restarts.
    firmwareSchedule_.push_back({due + std::chrono::milliseconds(options_.firmwareCloseMs), {}, true});
}

void CommandHandler::Tick() {
    const auto now = std::chrono::steady_clock::now();
    std::size_t sent = 0;
    // Items are queued in due order, so sending stops at the first one not yet due.
    while (sent < firmwareSchedule_.size() && firmwareSchedule_[sent].due <= now) {
        const Scheduled& item = firmwareSchedule_[sent++];
        if (item.close)
            outbox_.Close();
        else
            SendPacket(item.packet);
    }
    firmwareSchedule_.erase(firmwareSchedule_.begin(),
                            firmwareSchedule_.begin() + static_cast<std::ptrdiff_t>(sent));
}

void CommandHandler::FinishUpload() {
    // Every upload is logged, even one turned away. The buffer's memory is released afterwards,
    // since uploads can be large.
    log_.AddUpload(uploadKind_, upload_);
    const SimFaults f = faults_();
    if (!UploadTurnedAway(f, uploadKind_)) files_.Put(uploadKind_, upload_);
    Reply(f, NETCMD_FILE, 1);
    upload_.clear();
    upload_.shrink_to_fit();
}

void CommandHandler::SendFile(const SimFaults& f, DWORD kind, DWORD disk) {
    const std::optional<std::string> content = files_.Get(kind, disk);
    // The content is fetched first, but an unknown name is answered with 2 before a missing file,
    // which gets 4.
    if (QelFileName(kind, disk).empty()) {
        Reply(f, NETCMD_FILE_REQUEST, 2);
        return;
    }
    if (!content) {
        Reply(f, NETCMD_FILE_REQUEST, 4);
        return;
    }
    // The reply and its fault.
    ReplyFault rf;
    if (const auto it = f.replies.find(NETCMD_FILE_REQUEST); it != f.replies.end()) rf = it->second;
    std::vector<BYTE> reply;
    if (!rf.silent) reply = Bytes(MakeReply(NETCMD_FILE_REQUEST, rf.result.value_or(1)));

    std::vector<BYTE> file;
    // announceZero announces 0 bytes and sends none; announceExtra announces more bytes than are
    // sent.
    const std::size_t size = f.announceZero ? 0 : content->size();
    const NetMsgPacket announce =
        MakeFileAnnouncement(static_cast<DWORD>(size + (f.announceZero ? 0 : f.announceExtra)), kind,
                             kind == QELFILE_DATABASE ? disk : 0);
    file = Bytes(announce);
    std::size_t dataBytes = size;
    // closeMidFile cuts the content short, and the connection is closed once the cut file has been
    // queued.
    if (f.closeMidFile) dataBytes = std::min(dataBytes, *f.closeMidFile);
    file.insert(file.end(), content->begin(), content->begin() + static_cast<std::ptrdiff_t>(dataBytes));

    const int fileGap = f.slowFilePiece != 0 ? f.slowFileGapMs : f.splitGapMs;
    if (f.coalesceFile) {
        // Coalesced, the reply and the file share one unit in the chosen order, without the
        // slow-piece cuts or the stall.
        std::vector<BYTE> unit = f.fileBeforeReply ? file : reply;
        const std::vector<BYTE>& second = f.fileBeforeReply ? reply : file;
        unit.insert(unit.end(), second.begin(), second.end());
        Answer(f, NETCMD_FILE_REQUEST, unit, rf.delayMs, f.splitAt, f.splitGapMs);
    } else if (f.fileBeforeReply) {
        Answer(f, NETCMD_FILE_REQUEST, file, 0, FileCuts(f, file.size()), fileGap, FileStall(f, kind));
        if (!reply.empty()) Answer(f, NETCMD_FILE_REQUEST, reply, rf.delayMs, f.splitAt, f.splitGapMs);
    } else {
        if (!reply.empty()) Answer(f, NETCMD_FILE_REQUEST, reply, rf.delayMs, f.splitAt, f.splitGapMs);
        // Holding the file needs a reply for the client to acknowledge. Under closeMidFile the
        // held file is emptied, so nothing follows the reply.
        if (f.waitFileAck && !reply.empty()) {
            heldFile_ = std::move(file);
            heldFileKind_ = kind;
            if (f.closeMidFile) heldFile_.clear();
        } else {
            Answer(f, NETCMD_FILE_REQUEST, file, 0, FileCuts(f, file.size()), fileGap, FileStall(f, kind));
        }
    }
    if (f.closeMidFile) outbox_.Close();
}

std::uint64_t CommandHandler::BackupBytes(DWORD start, DWORD end, DWORD type) const {
    std::uint64_t total = 0;
    for (const auto& r : recordings_) {
        // Counts recordings that overlap the window: a recording from 100 to 160 counts for 150 to
        // 300. Type 1 counts only recordings with events.
        if (r.startTime > end || r.endTime < start) continue;
        if (type == 1 && !r.HasEvent()) continue;
        total += r.bytes;
    }
    if (recordings_.empty() && end >= start) {
        // Synthesised: about 8 KB a picture.
        const std::uint64_t rate = options_.standard == 2 ? 25 : 30;
        // Uses 25 pictures a second for standard 2 and 30 otherwise, and the window includes both
        // ends: start 0, end 9, 30 per second and 4 cameras give 10*30*4*8192 = 9,830,400.
        total = (std::uint64_t{end} - start + 1) * rate * static_cast<std::uint64_t>(options_.cameras) * 8192;
    }
    return total;
}

} // namespace recsim
