/*
 * Gives each activity and each way out a readable name, and sorts the ways out into those that
 * lose the link, those that close it, those that end only the remote tabs' work, and those that
 * stop the recorder. Ending an activity in the record clears its bit and, for the remote search,
 * its playback hold.
 */
#include "client/Activities.h"

const char* ActivityName(TActivity activity) {
    switch (activity) {
    case TActivity::LiveView:
        return "live view";
    case TActivity::RemoteSearch:
        return "remote search";
    case TActivity::SearchBackup:
        return "saving the searched stream";
    case TActivity::Backup:
        return "backup";
    case TActivity::SetupPass:
        return "setup pass";
    case TActivity::Upgrade:
        return "firmware upgrade";
    case TActivity::Sound:
        return "sound";
    case TActivity::LocalPlayback:
        return "local playback";
    case TActivity::Link:
        return "link";
    case TActivity::SearchDownload:
        return "database download";
    case TActivity::LocalTask:
        return "local task";
    }
    // Reached only for a value outside the enumeration.
    return "";
}

const char* WayOutName(TWayOut way) {
    switch (way) {
    case TWayOut::Disconnect:
        return "disconnect";
    case TWayOut::PowerOff:
        return "power off";
    case TWayOut::CommandLinkLost:
        return "command link lost";
    case TWayOut::AvLinkLost:
        return "A/V link lost";
    case TWayOut::HeartbeatLost:
        return "heartbeat lost";
    case TWayOut::RemoteWorkEnded:
        return "remote work ended";
    case TWayOut::RecorderBusy:
        return "recorder busy";
    case TWayOut::NewConnect:
        return "new connect";
    case TWayOut::StopUnanswered:
        return "stop unanswered";
    }
    return "";
}

bool WayLosesLink(TWayOut way) {
    return way == TWayOut::CommandLinkLost || way == TWayOut::AvLinkLost || way == TWayOut::HeartbeatLost;
}

bool WayClosesLink(TWayOut way) {
    // Every way except the three that end only the remote tabs: Disconnect, PowerOff, the three
    // lost links and NewConnect.
    return !WayEndsRemoteTabsOnly(way);
}

bool WayEndsRemoteTabsOnly(TWayOut way) {
    return way == TWayOut::RemoteWorkEnded || way == TWayOut::RecorderBusy || way == TWayOut::StopUnanswered;
}

bool WayStopsRecorder(TWayOut way) {
    // This leaves five ways: Disconnect, PowerOff, RemoteWorkEnded, RecorderBusy and NewConnect.
    return !WayLosesLink(way) && way != TWayOut::StopUnanswered;
}

void CActivities::End(TActivity activity) {
    // Ending an activity that is not running only repeats the clearing below.
    running_.reset(Index(activity));
    if (activity == TActivity::RemoteSearch) {
        RemotePlayState = 0;
        QueueAvFrames = 0;
        AvFrameQueue.Clear();
    }
}
