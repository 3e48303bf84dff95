/*
 * Keeps the reply bookkeeping per command in one map. Asked and TakeDue count the requests still
 * owed an answer, ForgetDue zeroes those counts when the connection ends, and Record stores each
 * reply's slot value with running counts. An entry is created by the first Asked or Record. The
 * const readers return 0 for a command never seen and add no entry.
 */
#include "client/ReplyBook.h"

// A command without a case here leaves the slot untouched, so a command that should fill the slot
// needs its own case.
std::optional<int> ReplySlotValue(DWORD retcommand, DWORD result) {
    switch (retcommand) {
    case NETCMD_SYSINFO:
    case NETCMD_FILE:
    case NETCMD_FILE_REQUEST:
    case NETCMD_CAMERA_INFO:
    case NETCMD_MODE:
    case NETCMD_STATUS:
    case NETCMD_LIVE_START:
    case NETCMD_LIVE_STOP:
    case NETCMD_SEARCH:
    case NETCMD_SEARCH_STOP:
    case NETCMD_RECORDER_116:
    case NETCMD_REMOTE_RECORD:
        return static_cast<int>(result);
    case NETCMD_LOGIN_OPTION:
    case NETCMD_HEARTBEAT:
        return 1;
    default:
        // 102 posts a message instead, 121 has its own field, 117 and anything else change nothing.
        return std::nullopt;
    }
}

void CReplyBook::Asked(DWORD command) {
    ++entries_[command].due;
}

bool CReplyBook::TakeDue(DWORD command) {
    const auto it = entries_.find(command);
    // A reply to a command never asked for, or one whose due count is already 0, is refused
    // without adding an entry.
    if (it == entries_.end() || it->second.due == 0) return false;
    --it->second.due;
    return true;
}

// Only the due counts are reset; values, counts and endings stay until Clear.
void CReplyBook::ForgetDue() {
    for (auto& [command, entry] : entries_)
        entry.due = 0;
}

// Record does not check due. Example: values 0, 5, 0 leave count 3, endings 1 and value 0.
void CReplyBook::Record(DWORD command, int value) {
    Entry& e = entries_[command];
    e.value = value;
    ++e.count;
    if (value != 0) ++e.endings;
}

std::uint64_t CReplyBook::Endings(DWORD command) const {
    const auto it = entries_.find(command);
    return it == entries_.end() ? 0 : it->second.endings;
}

std::uint64_t CReplyBook::Count(DWORD command) const {
    const auto it = entries_.find(command);
    return it == entries_.end() ? 0 : it->second.count;
}

int CReplyBook::Value(DWORD command) const {
    const auto it = entries_.find(command);
    return it == entries_.end() ? 0 : it->second.value;
}
