// The command receiver's window side: what each packet from the recorder changes on screen, the
// recorder's status and device events, the application messages and the multicast join.
#include "client/main.h"

#include "client/LinkNumbers.h"
#include "client/Placement.h"
#include "client/formupdatestat.h"

#include "controls/BmButton.h"
#include "controls/BmGauge.h"
#include "net/WSocket.h"
#include "playback/Backup.h"
#include "playback/FileList.h"
#include "playback/download.h"
#include "setup/Menu.h"

#include "platform/core/Debug.h"
#include "platform/core/StrUtils.h"
#include "platform/vcl/WinUser.h"

#include <memory>

namespace {

// Prefixes the method name with "TFrmMain::" so each trace line says which handler wrote it.
void Trace(const char* method, const std::string& message) {
    DebugTrace((std::string("TFrmMain::") + method).c_str(), message);
}

// Caption of the disk-error box: a further error event shows nothing new while one is open.
constexpr const char* kDiskErrorCaption = "Disk_Error"; // untranslated: the box is found again by this title

// Set when an error event of detail 1 or 2 arrives and cleared once the box has closed. An event
// that comes while the box is open sets it again, and the clearing after the box closes drops it,
// so no second box follows.
BYTE DiskErrorPending = 0;

// One row per record state: the colour painted on the "REC" label and the value copied into
// RemoteRecording.
struct TRecordStateLook {
    TColor color;
    BYTE remoteRecording;
};
// By record state 0..3: the "REC" label's colour, and whether the recorder records on our request.
constexpr TRecordStateLook kRecordStateLooks[] = {{0xFFFFFF, 0}, {0x008000, 0}, {0x0000FF, 1}, {0x00FFFF, 0}};

} // namespace

// Every read on the command link goes to the shared receiver with this socket. The socket's error
// word is not looked at.
void TFrmMain::CliSocketDataAvailable(TObject* sender, WORD) {
    ReceiveCommandData(CliSocket, sender);
}

// Routes by packet type: NETMSG packets by their command, QELMSG packets to the device-message
// handler. Any other type is only traced.
void TFrmMain::ExecuteMsgCommands(TObject*, const NetMsgPacket& packet) {
    switch (packet.Type()) {
    case NETMSG:
        Trace("ExecuteMsgCommands",
              Format("Type:NETMSG command %u retcommand %u arg0 %u arg1 %u arg2 %u result %u",
                     packet.Command(), packet.RetCommand(), packet.Arg0(), packet.Arg1(), packet.Arg2(),
                     packet.Result()));
        switch (packet.Command()) {
        case NETCMD_REPLY:
            ExecuteReply(packet);
            break;
        case NETCMD_FILE:
            Trace("ExecuteMsgCommands", Format("PACKET_CMD_FILE_RECEIVE Size:%u", packet.Arg0()));
            // A file announcement clears the failure flag left by an earlier file.
            FileReceiveFailed = 0;
            break;
        case NETCMD_DEVICE_EVENT:
            ExecuteDeviceEvent(packet.Arg0(), packet.Arg1());
            break;
        default:
            break;
        }
        break;
    case QELMSG:
        ExecuteDeviceMessage(packet);
        break;
    default:
        Trace("ExecuteMsgCommands", "Error, Msg Type:Undefined!");
        break;
    }
}

void TFrmMain::ExecuteReply(const NetMsgPacket& reply) {
    // Slot, reply fields and the file request's acknowledgement; the acknowledgement pumps, so
    // whatever follows may be handled before the rest of this. A reply to nothing asked changes nothing.
    if (!NoteReply(reply)) return;
    // Branches on the command that the reply answers, not on the reply's own command.
    switch (reply.RetCommand()) {
    case NETCMD_PASSWORD:
        PasswordAnswered = 1;
        // A nonzero result is an accepted login. The rest of the login work is posted and runs
        // later from Dispatch, after this reply has been handled.
        if (reply.Result() != 0) {
            PostMessage(Handle(), kMsgLoginAccepted, 0, 0);
            SetControlsEnabled(false);
            if (frmFileList != nullptr) frmFileList->Hide();
            FileListShown = 0;
        } else {
            PostMessage(Handle(), kMsgLoginRefused, 0, 0);
        }
        break;
    case NETCMD_CAMERA_INFO:
        // Arg0 is the recorder's video standard and Arg1 its camera count. The menu window keeps
        // its own copies, so both are pushed to it when it exists.
        VideoStandard = static_cast<int>(reply.Arg0());
        MaxCamera = static_cast<int>(reply.Arg1());
        if (frmMenu != nullptr) {
            frmMenu->VideoStandard = VideoStandard;
            frmMenu->MaxCamera = MaxCamera;
        }
        Trace("ExecuteMsgCommands", Format("received Max Camera %d ", MaxCamera));
        break;
    case NETCMD_STATUS:
        ShowRecorderStatus(reply.Arg0(), reply.Arg1());
        break;
    case NETCMD_BACKUP_SIZE:
        BackupSizeBytes = reply.Arg0();
        // The kilobyte figure is what the backup window shows. The window appears only when it is
        // waiting for a size, so an unasked size reply is stored but shows nothing.
        BackupSizeKB = BackupKilobytes(BackupSizeBytes);
        if (frmBackup != nullptr && frmBackup->AwaitsSize()) {
            frmBackup->SetBackupSize(BackupSizeKB);
            frmBackup->Show();
        }
        break;
    default:
        break;
    }
}

void TFrmMain::ShowRecordState(DWORD state, bool fromEvent) {
    // Only states 0..3 have a row in kRecordStateLooks. A larger state would index past the table,
    // so it is dropped before anything changes.
    if (state > 3) return;
    lbDebug->Items()->Add(RecordStateLogText(fromEvent, state)); // untranslated: the hidden debug list
    Label2->SetCaption("REC");                                   // untranslated: link-state word
    Label2->Font()->SetColor(kRecordStateLooks[state].color);
    RemoteRecording = kRecordStateLooks[state].remoteRecording;
    // The label and RemoteRecording follow every state. The record and stop buttons are switched
    // only in live mode, and only for the off and recording states.
    if (CurrentMode != kModeLive) return;
    if (state == RECSTATE_OFF) {
        BtnRemote_stop->Hide();
        BtnRemote_rec->SetVisible(true);
    } else if (state == RECSTATE_RECORDING) {
        BtnRemote_rec->Hide();
        BtnRemote_stop->SetVisible(true);
    }
}

// Status 1 is a recorder that serves us: its record state is shown and ForcedLocal is cleared.
// Statuses 2 and 3 mean it is busy, which ends a running live view or search. Any other status is
// stored and nothing else happens.
void TFrmMain::ShowRecorderStatus(DWORD status, DWORD recordState) {
    RecorderStatus = static_cast<int>(status);
    RecordState = static_cast<int>(recordState);
    if (status == 1) {
        ShowRecordState(recordState, false);
        ForcedLocal = 0;
        return;
    }
    if (status != 2 && status != 3) return;
    // Inside a way out the road under way owns the window and the boxes.
    if (Activities.Ending()) return;
    if (CurrentMode == kModeLive || CurrentMode == kModeSearch) {
        ForcedLocal = 1;
        EndActivities(TWayOut::RecorderBusy);
    }
    // Status 2 picks text 59838 and status 3 picks 59837.
    DisplayConnectionStatus(LoadLangString(status == 2 ? 59838 : 59837));
    SetEnabled(true);
}

void TFrmMain::ExecuteDeviceEvent(DWORD kind, DWORD detail) {
    switch (kind) {
    case DEVEVENT_DISK_ERROR:
        ShowDiskError(detail);
        break;
    case DEVEVENT_RECORD_STATE:
        RecordState = static_cast<int>(detail);
        ShowRecordState(detail, true);
        break;
    case DEVEVENT_REMOTE_WORK:
        // Details 1 and 2 end live view or search the way a busy status does, then tell the user
        // in a box. Detail 3 gives back the live and search buttons.
        if (detail == 1 || detail == 2) {
            if (Activities.Ending()) break;
            if (CurrentMode == kModeLive || CurrentMode == kModeSearch) {
                ForcedLocal = 1;
                EndActivities(TWayOut::RemoteWorkEnded);
                // As the LOCAL tab leaves it when it completes.
                ForcedLocal = 0;
                ShowMessageBox(LoadLangString(59868), LoadLangString(59878), 0);
            }
            DisplayConnectionStatus(LoadLangString(detail == 1 ? 59838 : 59837));
            SetEnabled(true);
        } else if (detail == 3) {
            DisplayConnectionStatus(LoadLangString(59836));
            btnLive_m->SetEnabled(true);
            btnSer_m->SetEnabled(true);
            SetEnabled(true);
        }
        break;
    case DEVEVENT_BACKUP:
        // At the stream's end, the AV data still queued is drained first. Draining can itself end
        // the saving, so the files are finished only if saving still runs after it.
        if (detail == kBackupStreamEnd && StreamSaving()) {
            DrainAvStream();
            if (StreamSaving()) FinishBackupFiles(1);
        }
        break;
    default:
        break;
    }
}

void TFrmMain::ShowDiskError(DWORD detail) {
    // Static, so an event without a new code keeps showing the last code set.
    static std::string text;
    if (detail == 0) {
        // Detail 0 closes an open box through its modal result, and the modal loop below then
        // returns.
        if (DiskErrorBox != nullptr) DiskErrorBox->SetModalResult(mrOk);
        return;
    }
    if (detail == 1) {
        DiskErrorPending = 1;
        text = "          EDISK_001HDD          "; // untranslated: the recorder's disk error code
    } else if (detail == 2) {
        DiskErrorPending = 1;
        text = "          EDISK_001CF          "; // untranslated: the recorder's disk error code
    }
    // The box is modal, so events keep arriving while it is open. A set DiskErrorBox stops them
    // from opening a second box.
    if (DiskErrorPending == 0 || DiskErrorBox != nullptr) return;
    // The unique_ptr owns the box. DiskErrorBox is cleared after ShowModalBox returns and before
    // the box is destroyed at the end of the scope.
    std::unique_ptr<TForm> box(CreateMessageDialog(text, mtCustom, TMsgDlgButtons{mbOK}));
    box->SetCaption(kDiskErrorCaption);
    DiskErrorBox = box.get();
    ShowModalBox(box.get());
    DiskErrorBox = nullptr;
    DiskErrorPending = 0;
}

void TFrmMain::ExecuteDeviceMessage(const NetMsgPacket& message) {
    Trace("ExecuteMsgCommands", Format("Type:QELMSG msgid(%u) ret:%u errcode:%u", message.MsgId(),
                                       message.MsgRet(), message.ErrCode()));
    // What the recorder says of an installation counts only while this client's upgrade runs.
    const bool upgradeMessage =
        (message.MsgId() == MSG_REPLY && message.MsgRet() == MSG_FM_NETWORK_SYSTEM_UPGRADE) ||
        message.MsgId() == MSG_FM_UPGRADE_PROGRESS;
    // Upgrade replies and progress reports that arrive while no upgrade of ours runs are traced
    // and dropped.
    if (upgradeMessage && !UpgradeRunning()) {
        Trace("ExecuteMsgCommands", "no upgrade runs: ignored");
        return;
    }
    if (message.MsgId() == MSG_REPLY) {
        if (message.MsgRet() == MSG_FM_NETWORK_SYSTEM_UPGRADE) {
            // Every installation reply is counted, whatever its error code.
            ++InstallAnswers;
            // Code 0 only shows text 59834. Code 1 ends the upgrade. Any other code is posted as
            // WParam to UpgradeRefused.
            if (message.ErrCode() == 0)
                DisplayConnectionStatus(LoadLangString(59834));
            else if (message.ErrCode() == 1) {
                // Over now: the recorder's restart may close the link before the message is handled,
                // and that is no loss.
                HeartbeatArmed = 0;
                Activities.End(TActivity::Upgrade);
                PostMessage(Handle(), kMsgUpgradeFinished, 0, 0);
            } else {
                PostMessage(Handle(), kMsgUpgradeRefused, message.ErrCode(), 0);
            }
        } else if (message.MsgRet() == MSG_MULTICAST_GROUP && message.ErrCode() == 1) {
            // The join is posted rather than done here. Params 1 and 2 carry the group and the
            // port, and Dispatch hands them to JoinAnnouncedGroup.
            PostMessage(Handle(), kMsgJoinMulticast, message.Param(1), static_cast<LPARAM>(message.Param(2)));
        }
        return;
    }
    if (message.MsgId() == MSG_FM_UPGRADE_PROGRESS) {
        const DWORD done = message.Param(1), total = message.Param(2);
        Trace("ExecuteMsgCommands", Format("Updated %u, total %u", done, total));
        if (FrmUpdateStatus == nullptr) return;
        if (!FrmUpdateStatus->Visible()) FrmUpdateStatus->Show();
        // The gauge counts in percent. When ProgressPercent gives no value, the level stays where
        // it was.
        FrmUpdateStatus->ProgressUpdate->SetMaximumLevel(100);
        if (const std::optional<int> percent = ProgressPercent(done, total))
            FrmUpdateStatus->ProgressUpdate->SetCurrentLevel(*percent);
    }
}

void TFrmMain::FileProgress(const TReceivedUnit& unit) {
    // Only units that carry a gauge move the download window.
    if (!unit.Gauge || frmDownload == nullptr) return;
    // The first progress report of a unit closes the wait box and shows the download window.
    if (!frmDownload->Visible()) {
        // The gauge shows the wait from here.
        CloseWait();
        frmDownload->Show();
    }
    frmDownload->ProgressTransfer->SetMaximumLevel(100);
    if (const std::optional<int> percent = ProgressPercent(unit.Received, unit.Size))
        frmDownload->ProgressTransfer->SetCurrentLevel(*percent);
}

void TFrmMain::FileFinished(const TReceivedUnit& unit) {
    // The temporary ini's separators are fixed for every finished unit, gauge or not.
    FixTempIniSeparators();
    if (!unit.Gauge || frmDownload == nullptr) return;
    frmDownload->ProgressTransfer->SetCurrentLevel(0);
    frmDownload->Hide();
}

void TFrmMain::FileAbandoned(const TReceivedUnit& unit, bool) {
    // Whoever waited for it tells the user in a box, once its wait has ended.
    DisplayConnectionStatus(Format(LoadLangString(kFileNotWhole).c_str(), AnnouncedFileName(unit).c_str()));
}

void TFrmMain::LinkOutOfStep(std::uint64_t dropped) {
    Trace("LinkOutOfStep", Format("%llu bytes without a packet", static_cast<unsigned long long>(dropped)));
    // Not inside the socket's own event: the connection is closed from the message queue.
    PostMessage(Handle(), kMsgLinkUnreadable, 0, 0);
}

// Messages handled here return Result 0. The rest go to TForm::Dispatch, which sets its own
// result, hence the early return.
void TFrmMain::Dispatch(TMessage& message) {
    switch (message.Msg) {
    // WM_USER is taken and does nothing.
    case WM_USER:
        break;
    case kMsgUpgradeFinished:
        UpgradeFinished();
        break;
    case kMsgLinkUnreadable:
        EndUnreadableLink();
        break;
    case kMsgUpgradeRefused:
        UpgradeRefused(static_cast<DWORD>(message.WParam));
        break;
    case kMsgLoginRefused:
        LoginRefused();
        break;
    case kMsgJoinMulticast:
        JoinAnnouncedGroup(static_cast<DWORD>(message.WParam), static_cast<DWORD>(message.LParam));
        break;
    case kMsgLoginAccepted:
        LoginAccepted();
        break;
    case WM_MOVE:
    case WM_SIZE:
        MainWindowChanged();
        break;
    case kMsgPlaceSidePanels:
        PlaceSidePanels();
        break;
    case WM_ENDSESSION:
        // Posted by the application for a termination signal (its number) or the desktop session's end.
        if (message.WParam != 0)
            EndProgram(message.LParam != 0 ? TEndRequest::Signal : TEndRequest::SessionEnd);
        break;
    default:
        TForm::Dispatch(message);
        return;
    }
    message.Result = 0;
}

void TFrmMain::JoinAnnouncedGroup(DWORD group, DWORD port) {
    // A nonzero McastPort means a group is already joined. A link that is not connected has nobody
    // announcing. In both cases the announcement is only traced.
    if (McastPort != 0 || CliSocket->State() != wsConnected) {
        Trace("JoinAnnouncedGroup", Format("group %08X port %u not joined: one a connection", group, port));
        return;
    }
    JoinMulticastGroup(group, port);
}

void TFrmMain::JoinMulticastGroup(DWORD group, DWORD port, DWORD bufferBytes) {
    // Group and port are stored even when the port is 0, and a port of 0 then joins nothing.
    McastGroup = group;
    McastPort = port;
    if (port == 0) return;
    // A second announcement joins afresh instead of listening twice.
    if (SocketMcast->State() != wsClosed && SocketMcast->State() != wsInvalidState) SocketMcast->Close();
    try {
        SocketMcast->SetProto("udp");
        SocketMcast->SetAddr("0.0.0.0");
        SocketMcast->SetMultiCast(true);
        SocketMcast->SetReuseAddr(true);
        SocketMcast->SetMultiCastAddrStr(Format("%u.%u.%u.%u : %u", group >> 24, (group >> 16) & 0xFF,
                                                (group >> 8) & 0xFF, group & 0xFF, port));
        SocketMcast->SetPort(Format("%u", port));
        SocketMcast->Listen();
    } catch (const std::exception& e) {
        Trace("JoinMulticastGroup", e.what());
        return;
    }
    SocketMcast->SetBufSize(static_cast<int>(bufferBytes));
    // The receive buffer is read before and after it is set, so the trace shows what the system
    // actually granted next to what it had.
    int size = 0, length = sizeof size;
    WSocket_getsockopt(SocketMcast->HSocket(), winsock::SOL_SOCKET, winsock::SO_RCVBUF,
                       reinterpret_cast<char*>(&size), &length);
    Trace("JoinMulticastGroup", Format("SO_RCVBUF %d", size));
    size = static_cast<int>(bufferBytes);
    WSocket_setsockopt(SocketMcast->HSocket(), winsock::SOL_SOCKET, winsock::SO_RCVBUF,
                       reinterpret_cast<const char*>(&size), sizeof size);
    length = sizeof size;
    WSocket_getsockopt(SocketMcast->HSocket(), winsock::SOL_SOCKET, winsock::SO_RCVBUF,
                       reinterpret_cast<char*>(&size), &length);
    Trace("JoinMulticastGroup", Format("SO_RCVBUF %d", size));
}

// Centres the box over the main window's area, from its left-top corner and client size, then
// beeps and blocks in ShowModal until the box closes.
void TFrmMain::ShowModalBox(TForm* box) {
    PlaceOnArea(box, MainWindowRect.Left, MainWindowRect.Top, ClientWidth(), ClientHeight(), box->Width(),
                box->Height());
    MessageBeep(0);
    box->ShowModal();
}
