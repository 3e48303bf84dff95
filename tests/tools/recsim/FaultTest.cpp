/*
 * Drives the recsim recorder simulator through client connections to its ports, checking each
 * fault it can inject. These cover silent, delayed, wrong-result and held replies, split and
 * junk-prefixed sends, dropped connections, unsolicited packets and stopped reading. Each test
 * starts a SimHarness and connects TestConnection clients. Faults are set either through
 * RecSimOptions before the start or with the simulator's setters while it runs, and the test then
 * reads what arrives. Held replies are counted and released per command through HeldReplies,
 * ReleaseReplies and ReleaseFirstReply. Soon and PumpUntilHeld poll for such state, because the
 * recorder takes a request some time after the client's send returns.
 */
#include "SimHarness.h"
#include "tests/support/PumpUntil.h"

#include <functional>
#include <thread>

using namespace recsim_test;
using Clock = std::chrono::steady_clock;

namespace {

long long MsSince(Clock::time_point t) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count();
}

// The recorder's state comes to hold within two seconds.
bool Soon(const std::function<bool()>& holds) {
    // The predicate is tried before the deadline is checked, so state that already holds returns
    // true at once, and state that never holds fails after about two seconds of 2 ms sleeps.
    const auto end = Clock::now() + std::chrono::seconds(2);
    while (!holds())
        if (Clock::now() > end)
            return false;
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return true;
}

// The recorder holds `count` replies to the command within two seconds.
bool PumpUntilHeld(recsim::RecSim& sim, DWORD command, std::size_t count) {
    // The count must match exactly, so more held replies than expected also end in false after the
    // two seconds.
    return Soon([&] { return sim.HeldReplies(command) == count; });
}

TEST(RecSimFaults, EveryCommandIsAnswered) {
    SimHarness sim;
    TestConnection cmd(sim->CommandPort());
    struct Case {
        DWORD command;
        DWORD arg0;
        DWORD result;
    };
    // Each case is a command code, its first argument and the expected result; codes 99 and 126
    // still get a reply, with result 2.
    const Case cases[] = {{101, 3, 3}, {107, 0, 1}, {108, 1, 1}, {108, 2, 1}, {109, 0, 1}, {112, 0, 1},
                          {113, 0, 1}, {114, 0, 1}, {115, 0, 1}, {118, 1, 1}, {118, 0, 1}, {119, 0, 1},
                          {121, 4, 1}, {122, 0, 1}, {125, 0, 1}, {99, 0, 2},  {126, 0, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        const auto r = Request(cmd, MakeNetCommand(c.command, c.arg0));
        ASSERT_TRUE(r);
        EXPECT_EQ(r->Result(), c.result);
    }
    // 123 and 124 are not answered unless asked to be.
    cmd.Send(MakeNetCommand(NETCMD_PAUSE, 0));
    cmd.Send(MakeNetCommand(NETCMD_PLAY, 0));
    // 200 ms of silence after both sends shows that neither was answered.
    EXPECT_FALSE(cmd.ReadPacket(200));
}

TEST(RecSimFaults, RemoteRecordingReportsTheNewState) {
    SimHarness sim;
    TestConnection cmd(sim->CommandPort());
    // For on and then off, the reply is followed by a device event carrying the new record state,
    // and a later status reports Arg1 as 2 while recording and 0 when off.
    for (DWORD on : {1u, 0u}) {
        ASSERT_TRUE(Request(cmd, MakeNetCommand(NETCMD_REMOTE_RECORD, on)));
        const auto event = cmd.ReadPacket();
        ASSERT_TRUE(event);
        EXPECT_EQ(event->Command(), NETCMD_DEVICE_EVENT);
        EXPECT_EQ(event->Arg0(), DEVEVENT_RECORD_STATE);
        EXPECT_EQ(event->Arg1(), on ? RECSTATE_RECORDING : RECSTATE_OFF);
        EXPECT_EQ(Request(cmd, MakeNetCommand(NETCMD_STATUS, 0))->Arg1(), on ? 2u : 0u);
    }
}

TEST(RecSimFaults, SilentDelayedAndWrongReplies) {
    SimHarness sim;
    TestConnection cmd(sim->CommandPort());
    sim->SetReplyFault(NETCMD_HEARTBEAT, Silent());
    // A silent fault sends nothing, so the request times out after 300 ms.
    EXPECT_FALSE(Request(cmd, MakeNetCommand(NETCMD_HEARTBEAT, 0), 300));

    sim->SetReplyFault(NETCMD_STATUS, WithResult(0));
    EXPECT_EQ(Request(cmd, MakeNetCommand(NETCMD_STATUS, 0))->Result(), 0u);

    sim->SetReplyFault(NETCMD_CAMERA_INFO, Delayed(300));
    const auto t = Clock::now();
    ASSERT_TRUE(Request(cmd, MakeNetCommand(NETCMD_CAMERA_INFO, 0)));
    // Delayed(300) is checked against 290 ms, leaving 10 ms of slack for timer rounding.
    EXPECT_GE(MsSince(t), 290);
    // The silent heartbeat was still logged exactly once, so Silent drops only the reply, not the
    // request's receipt.
    EXPECT_EQ(sim->Log().Commands(NETCMD_HEARTBEAT).size(), 1u);
}

TEST(RecSimFaults, LateReplyArrivesWhileTheNextRequestWaits) {
    SimHarness sim;
    sim->SetReplyFault(NETCMD_SYSINFO, Delayed(400));
    TestConnection cmd(sim->CommandPort());
    cmd.Send(MakeNetCommand(NETCMD_SYSINFO, 3));
    // 100 ms is well short of the 400 ms delay, so the client gives up before the reply exists.
    EXPECT_FALSE(cmd.ReadPacket(100)); // the client gives up on it
    cmd.Send(MakeNetCommand(NETCMD_STATUS, 0));
    // The late SYSINFO reply arrives ahead of the STATUS reply, so a reader must match RetCommand
    // rather than assume the next packet answers the last request.
    const auto first = cmd.ReadPacket();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->RetCommand(), NETCMD_SYSINFO);
    const auto second = cmd.ReadPacket();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->RetCommand(), NETCMD_STATUS);
}

TEST(RecSimFaults, HeldReplyWaitsForItsReleaseWhileOthersPass) {
    SimHarness sim;
    TestConnection cmd(sim->CommandPort());
    sim->HoldReplies(NETCMD_STATUS, true);
    cmd.Send(MakeNetCommand(NETCMD_STATUS, 0));
    cmd.Send(MakeNetCommand(NETCMD_STATUS, 0));
    EXPECT_FALSE(cmd.ReadPacket(200));
    // Waiting until the log shows a STATUS ensures the held requests were taken before the camera
    // request below is sent.
    ASSERT_TRUE(sim->Log().WaitForCommand(NETCMD_STATUS, testing_support::kEventLimitMs));
    // The recorder answers the rest, and tells what it has to tell, past the held replies.
    const auto camera = Request(cmd, MakeNetCommand(NETCMD_CAMERA_INFO, 0));
    ASSERT_TRUE(camera);
    sim->SendDeviceEvent(DEVEVENT_REMOTE_WORK, 1);
    const auto event = cmd.ReadPacket();
    ASSERT_TRUE(event);
    EXPECT_EQ(event->Command(), NETCMD_DEVICE_EVENT);
    // Both STATUS replies are still held after the camera reply and the event went out past them.
    EXPECT_EQ(sim->HeldReplies(NETCMD_STATUS), 2u);
    EXPECT_EQ(sim->HeldReplies(NETCMD_CAMERA_INFO), 0u);
    // Releasing another command sends nothing of these.
    EXPECT_EQ(sim->ReleaseReplies(NETCMD_CAMERA_INFO), 0u);
    EXPECT_FALSE(cmd.ReadPacket(150));
    EXPECT_EQ(sim->ReleaseReplies(NETCMD_STATUS), 2u);
    for (int k = 0; k < 2; ++k) {
        const auto r = cmd.ReadPacket();
        ASSERT_TRUE(r) << k;
        EXPECT_EQ(r->RetCommand(), NETCMD_STATUS);
        // Released replies keep the result they would have had, 1.
        EXPECT_EQ(r->Result(), 1u);
    }
    // Released means no longer held: the next one is answered at once.
    EXPECT_TRUE(Request(cmd, MakeNetCommand(NETCMD_STATUS, 0), 1000));
    // With 0 standing for every command, nothing of any kind is still held.
    EXPECT_EQ(sim->HeldReplies(0), 0u);
}

// One late reply: the oldest held goes out alone, and the hold goes on for the rest.
TEST(RecSimFaults, ReleaseTheFirstHeldReplyOnly) {
    SimHarness sim;
    TestConnection cmd(sim->CommandPort());
    sim->HoldReplies(NETCMD_MODE, true);
    // Releasing the first reply fails cleanly when nothing is held yet.
    EXPECT_FALSE(sim->ReleaseFirstReply(NETCMD_MODE)) << "none held yet";
    cmd.Send(MakeNetCommand(NETCMD_MODE, 1));
    cmd.Send(MakeNetCommand(NETCMD_MODE, 2));
    // Both requests must be held before the release, or the release could reach an empty queue.
    ASSERT_TRUE(PumpUntilHeld(*sim, NETCMD_MODE, 2));
    EXPECT_TRUE(sim->ReleaseFirstReply(NETCMD_MODE));
    EXPECT_TRUE(cmd.ReadPacket());
    EXPECT_FALSE(cmd.ReadPacket(200)) << "the second stays held";
    cmd.Send(MakeNetCommand(NETCMD_MODE, 3));
    // The hold is still on, so the third request joins the second and two are held again.
    ASSERT_TRUE(PumpUntilHeld(*sim, NETCMD_MODE, 2));
    EXPECT_EQ(sim->ReleaseReplies(NETCMD_MODE), 2u);
}

// A caller that asks the same command twice: the first reply passes, the second waits for its release.
TEST(RecSimFaults, HoldAfterTheFirstReplies) {
    SimHarness sim;
    TestConnection cmd(sim->CommandPort());
    // The third argument lets one reply pass before holding starts.
    sim->HoldReplies(NETCMD_STATUS, true, 1);
    EXPECT_TRUE(Request(cmd, MakeNetCommand(NETCMD_STATUS, 0), 1000));
    cmd.Send(MakeNetCommand(NETCMD_STATUS, 0));
    // The second request is held, and the ones after it are held too.
    ASSERT_TRUE(PumpUntilHeld(*sim, NETCMD_STATUS, 1));
    EXPECT_FALSE(cmd.ReadPacket(200));
    cmd.Send(MakeNetCommand(NETCMD_STATUS, 0));
    ASSERT_TRUE(PumpUntilHeld(*sim, NETCMD_STATUS, 2));
    EXPECT_EQ(sim->ReleaseReplies(NETCMD_STATUS), 2u);
    for (int k = 0; k < 2; ++k) {
        const auto r = cmd.ReadPacket();
        ASSERT_TRUE(r) << k;
        EXPECT_EQ(r->RetCommand(), NETCMD_STATUS);
    }
    // A later hold without a count holds the very next one.
    sim->HoldReplies(NETCMD_STATUS, true);
    cmd.Send(MakeNetCommand(NETCMD_STATUS, 0));
    ASSERT_TRUE(PumpUntilHeld(*sim, NETCMD_STATUS, 1));
    EXPECT_FALSE(cmd.ReadPacket(200));
}

TEST(RecSimFaults, HeldRepliesGoWithTheConnection) {
    SimHarness sim;
    sim->HoldReplies(NETCMD_MODE, true);
    {
        TestConnection cmd(sim->CommandPort());
        cmd.Send(MakeNetCommand(NETCMD_MODE, 1));
        ASSERT_TRUE(sim->Log().WaitForCommand(NETCMD_MODE, testing_support::kEventLimitMs));
        ASSERT_TRUE(PumpUntilHeld(*sim, NETCMD_MODE, 1));
    }
    // Leaving the block closes the client; the wait lets the simulator see the close before the
    // held count is checked.
    ASSERT_TRUE(sim->WaitForCommandConnection(false, testing_support::kEventLimitMs));
    // Held replies are dropped along with their connection.
    EXPECT_EQ(sim->HeldReplies(NETCMD_MODE), 0u);
    // A new client does not get the old client's reply on release.
    TestConnection again(sim->CommandPort());
    ASSERT_TRUE(sim->WaitForCommandConnection(true, testing_support::kEventLimitMs));
    // ReleaseReplies(0) finds nothing to send to the new client.
    EXPECT_EQ(sim->ReleaseReplies(0), 0u);
    EXPECT_FALSE(again.ReadPacket(200));
}

TEST(RecSimFaults, RepliesSplitIntoSeparateSends) {
    SimHarness sim;
    recsim::SimFaults f;
    // The cuts are offsets into one reply: cuts at 20 and 50 give pieces of 20, 30 and the
    // remaining 62 bytes of a 112-byte reply, and the cut at 500 lies past its end. The 150 ms gap
    // keeps the client's reads from joining pieces.
    f.splitAt = {20, 50, 500};
    f.splitGapMs = 150;
    sim->SetFaults(f);
    TestConnection cmd(sim->CommandPort());
    cmd.Send(MakeNetCommand(NETCMD_STATUS, 0));
    EXPECT_EQ(cmd.ReadSome(4096, 2000).size(), 20u);
    EXPECT_EQ(cmd.ReadSome(4096, 2000).size(), 30u);
    EXPECT_EQ(cmd.ReadSome(4096, 2000).size(), 62u);
}

TEST(RecSimFaults, ClosingTheCommandConnection) {
    recsim::RecSimOptions o = QuickOptions();
    // Any STATUS request makes the simulator close the command connection.
    o.faults.closeOnCommand = NETCMD_STATUS;
    SimHarness sim(o);
    TestConnection cmd, av;
    cmd.Connect(sim->CommandPort());
    ASSERT_TRUE(Request(cmd, MakeNetCommand(NETCMD_SYSINFO, 3)));
    av.Connect(sim->AvPort());
    // The AV connection must be seen before the closing command, so that its close below is caused
    // by the fault.
    ASSERT_TRUE(sim->WaitForAvConnection(true, testing_support::kEventLimitMs));
    cmd.Send(MakeNetCommand(NETCMD_STATUS, 0));
    EXPECT_TRUE(cmd.WaitClosed());
    // The recorder drops the whole client.
    EXPECT_TRUE(av.WaitClosed());
    // and takes the next one.
    TestConnection again(sim->CommandPort());
    EXPECT_TRUE(Request(again, MakeNetCommand(NETCMD_SYSINFO, 3)));

    // With faults cleared, closing happens only on demand through CloseCommandConnection.
    sim->ClearFaults();
    sim->CloseCommandConnection();
    EXPECT_TRUE(again.WaitClosed());
}

TEST(RecSimFaults, UnsolicitedPackets) {
    SimHarness sim;
    TestConnection cmd(sim->CommandPort());
    // Waiting for the connection gives the pushed packets a client to go to.
    ASSERT_TRUE(sim->WaitForCommandConnection(true, testing_support::kEventLimitMs));
    sim->SendDeviceEvent(DEVEVENT_DISK_ERROR, 2);
    sim->SendMulticastGroup(0xEF010203, 6000);
    sim->SendPacket(MakeReply(126, 1));
    NetMsgPacket odd = MakeNetCommand(NETCMD_STATUS, 0);
    // The first byte is read back as Type(), so a packet with an unknown type is passed on as
    // given.
    odd.bytes[0] = 99;
    sim->SendPacket(odd);
    // Packets arrive in the order they were pushed: event, multicast group, reply, odd type.
    auto p = cmd.ReadPacket();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->Command(), NETCMD_DEVICE_EVENT);
    EXPECT_EQ(p->Arg0(), 2u);
    EXPECT_EQ(p->Arg1(), 2u);
    p = cmd.ReadPacket();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->MsgRet(), MSG_MULTICAST_GROUP);
    EXPECT_EQ(p->Param(1), 0xEF010203u);
    p = cmd.ReadPacket();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->RetCommand(), 126u);
    p = cmd.ReadPacket();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->Type(), 99);
}

TEST(RecSimFaults, UnsolicitedCycleAfterLogin) {
    recsim::RecSimOptions o = QuickOptions();
    o.unsolicitedEverySec = 1;
    SimHarness sim(o);
    TestConnection cmd(sim->CommandPort());
    // Nothing before the log-in.
    EXPECT_FALSE(cmd.ReadPacket(1300));
    ASSERT_EQ(Request(cmd, MakePasswordPacket(1, "1234"))->Result(), 1u);
    // After the log-in a device event comes within 2.5 s.
    const auto p = cmd.ReadPacket(2500);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->Command(), NETCMD_DEVICE_EVENT);
}

TEST(RecSimFaults, BackupSizeWithoutAStoreIsAnEstimate) {
    SimHarness sim;
    TestConnection cmd(sim->CommandPort());
    // Arguments 100 and 109 span ten units inclusive, and the estimate is 10 × 30 × 4 × 8192; an
    // end below the start gives 0.
    EXPECT_EQ(Request(cmd, MakeNetCommand(NETCMD_BACKUP_SIZE, 100, 109, 0))->Arg0(), 10u * 30 * 4 * 8192);
    EXPECT_EQ(Request(cmd, MakeNetCommand(NETCMD_BACKUP_SIZE, 100, 99, 0))->Arg0(), 0u);
}

// Told to stop reading, the recorder leaves what the client sends in the sockets' buffers until the
// client's sends wait, while it still sends what it has to say; then it closes, or reads on where it
// stopped.
TEST(RecSimFaults, StopsReadingUntilTold) {
    // The image exceeds what loopback buffering can hold by 1 MiB, so the client's sends must
    // stall once the recorder stops reading. The fill varies with i and with i / 65536, so bytes
    // placed out of order change the content.
    std::string image(LoopbackBufferCeiling() + (1u << 20), '\0');
    for (std::size_t i = 0; i < image.size(); ++i)
        image[i] = static_cast<char>(i * 7 + i / 65536);
    // A receive buffer of its own bounds what the client's sends take before they wait.
    constexpr int kReceiveBuffer = 64 * 1024;
    for (const bool closes : {true, false}) {
        SCOPED_TRACE(closes ? "closes" : "reads on, a small receive buffer");
        recsim::RecSimOptions o = QuickOptions();
        // Only the reads-on pass sets its own receive buffer, which makes the bound checked below
        // small enough to test.
        if (!closes) o.commandReceiveBuffer = kReceiveBuffer;
        SimHarness sim(o);
        TestConnection cmd(sim->CommandPort());
        // A reply is held before reading stops, so there is something left to release while the
        // recorder is not reading.
        sim->HoldReplies(NETCMD_CAMERA_INFO, true);
        cmd.Send(MakeNetCommand(NETCMD_CAMERA_INFO, 0));
        ASSERT_TRUE(PumpUntilHeld(*sim, NETCMD_CAMERA_INFO, 1));
        // Stopped at once, or by the upload's announcement.
        recsim::SimFaults f = sim->Faults();
        if (closes)
            f.stopReading = true;
        else
            f.stopReadingOn = NETCMD_FILE;
        sim->SetFaults(f);
        cmd.Send(MakeNetCommand(NETCMD_FILE, static_cast<DWORD>(image.size()), QELFILE_FIRMWARE));
        // Returns how much of the image the client's sends took before they stalled for 500 ms.
        const std::size_t taken = cmd.SendUntilStalled(image, 500);
        EXPECT_LT(taken, image.size()) << "the recorder went on reading";
        // At most one read of the recorder's came with the announcement.
        if (!closes) {
            // The bound is the largest send buffer, twice the receive buffer, and 4096 bytes of
            // slack.
            EXPECT_LT(taken, LargestSendBuffer() + 2 * kReceiveBuffer + 4096);
        }
        // In the closes pass reading stops before the announcement is read, so none is logged; in
        // the other pass it stops right after the announcement.
        EXPECT_EQ(sim->Log().Commands(NETCMD_FILE).size(), closes ? 0u : 1u);

        // A held reply, an unasked status and event 4 still go out.
        EXPECT_EQ(sim->ReleaseReplies(NETCMD_CAMERA_INFO), 1u);
        // An unasked status, with Arg0 2.
        sim->SetStatus(2, true);
        // Sends the DEVEVENT_REMOTE_WORK event checked below.
        sim->EndRemoteWork(1);
        const auto camera = cmd.ReadPacket();
        ASSERT_TRUE(camera);
        EXPECT_EQ(camera->RetCommand(), NETCMD_CAMERA_INFO);
        const auto status = cmd.ReadPacket();
        ASSERT_TRUE(status);
        EXPECT_EQ(status->RetCommand(), NETCMD_STATUS);
        EXPECT_EQ(status->Arg0(), 2u);
        const auto event = cmd.ReadPacket();
        ASSERT_TRUE(event);
        EXPECT_EQ(event->Command(), NETCMD_DEVICE_EVENT);
        EXPECT_EQ(event->Arg0(), DEVEVENT_REMOTE_WORK);

        if (closes) {
            sim->CloseCommandConnection();
            EXPECT_TRUE(cmd.WaitClosed());
            EXPECT_TRUE(sim->WaitForCommandConnection(false, testing_support::kEventLimitMs));
            // The upload never finished, so no firmware is kept.
            EXPECT_FALSE(sim->Firmware());
        } else {
            // Reading resumes where it stopped, and the client sends the rest from `taken`
            // onwards, so the whole image must arrive in order.
            sim->SetStopReading(false);
            cmd.Send(image.substr(taken));
            const auto up = cmd.ReadPacket();
            ASSERT_TRUE(up);
            EXPECT_EQ(up->RetCommand(), NETCMD_FILE);
            EXPECT_EQ(up->Result(), 1u);
            EXPECT_TRUE(sim->Firmware() == image) << "the image came in whole and in order";
        }
    }
}

} // namespace

namespace {

// Replies out of step: a copy with a wrong magic before every reply, junk before every second one.
TEST(RecSimFaults, RepliesOutOfStepComeBehindAWrongMagicAndJunk) {
    recsim::RecSimOptions o = QuickOptions();
    // A wrong-magic copy goes before every reply, and 5 junk bytes go before every second reply.
    o.faults.badMagicEvery = 1;
    o.faults.junkEvery = 2;
    o.faults.junkBytes = 5;
    SimHarness sim(o);
    TestConnection cmd(sim->CommandPort());
    for (int k = 1; k <= 2; ++k) {
        SCOPED_TRACE(k);
        cmd.Send(MakeNetCommand(NETCMD_STATUS, 0));
        // The wrong copy is read as raw bytes of one packet's size and then parsed with FromBytes;
        // its result is 2, while the real reply's is 1.
        const auto wrong = cmd.Read(kNetMsgPacketSize);
        ASSERT_TRUE(wrong);
        const NetMsgPacket copy = NetMsgPacket::FromBytes(wrong->data(), wrong->size());
        EXPECT_EQ(copy.Magic(), 0xDEADBEEFu);
        EXPECT_EQ(copy.RetCommand(), static_cast<DWORD>(NETCMD_STATUS));
        EXPECT_EQ(copy.Result(), 2u);
        if (k == 2) {
            const auto junk = cmd.Read(5);
            ASSERT_TRUE(junk);
            for (BYTE b : *junk)
                EXPECT_TRUE(b >= 0x20 && b < 0x7F) << int(b);
        }
        const auto reply = cmd.ReadPacket();
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->Magic(), kNetMsgMagic);
        EXPECT_EQ(reply->RetCommand(), static_cast<DWORD>(NETCMD_STATUS));
        EXPECT_EQ(reply->Result(), 1u);
    }
}

TEST(RecSimFaults, AMulticastBurstComesRightAfterTheLogIn) {
    recsim::RecSimOptions o = QuickOptions();
    o.multicastBurst = 20;
    SimHarness sim(o);
    TestConnection cmd, av;
    ASSERT_EQ(FullLogin(*sim, cmd, av), 1u);
    // Group i carries 0xEF000000 + i and 5999 + i, so i = 1 gives 6000 and i = 20 gives 6019, each
    // with error code 1.
    for (DWORD i = 1; i <= 20; ++i) {
        const auto p = cmd.ReadPacket();
        ASSERT_TRUE(p);
        EXPECT_EQ(p->MsgRet(), static_cast<DWORD>(MSG_MULTICAST_GROUP));
        EXPECT_EQ(p->ErrCode(), 1u);
        EXPECT_EQ(p->Param(1), 0xEF000000u + i) << "239.0.0." << i;
        EXPECT_EQ(p->Param(2), 5999u + i);
    }
}

TEST(RecSimFaults, StraysComeRightAfterTheLogIn) {
    recsim::RecSimOptions o = QuickOptions();
    o.faults.straysAfterLogin = true;
    SimHarness sim(o);
    TestConnection cmd, av;
    ASSERT_EQ(FullLogin(*sim, cmd, av), 1u);
    struct Stray {
        WORD type;
        DWORD answered; // retcommand of a reply, ret of a device message (msgid 1), else msgid
        DWORD result;   // result, or errcode
    };
    // Twelve packets come in fixed order: nine NETMSG replies, then three QELMSG packets.
    const Stray strays[] = {{NETMSG, 102, 0}, {NETMSG, 101, 1}, {NETMSG, 107, 1}, {NETMSG, 109, 1},
                            {NETMSG, 125, 1}, {NETMSG, 105, 1}, {NETMSG, 104, 0}, {NETMSG, 112, 2},
                            {NETMSG, 122, 1}, {QELMSG, 527, 0}, {QELMSG, 525, 0}, {QELMSG, 525, 1}};
    for (const Stray& s : strays) {
        SCOPED_TRACE(s.answered);
        const auto p = cmd.ReadPacket();
        ASSERT_TRUE(p);
        ASSERT_EQ(p->Type(), s.type);
        if (s.type == NETMSG) {
            EXPECT_EQ(p->Command(), static_cast<DWORD>(NETCMD_REPLY));
            EXPECT_EQ(p->RetCommand(), s.answered);
            EXPECT_EQ(p->Result(), s.result);
        } else {
            // For a QELMSG reply the answered message is in MsgRet; any other message is
            // identified by its MsgId.
            EXPECT_EQ(p->MsgId() == MSG_REPLY ? p->MsgRet() : p->MsgId(), s.answered);
            EXPECT_EQ(p->ErrCode(), s.result);
        }
    }
    // After the packets, two unasked files follow, each as an announcement with Arg0 as the
    // length, Arg1 as the kind and Arg2 as 0, then that many bytes.
    for (const auto& [kind, content] :
         {std::pair<DWORD, std::string>{QELFILE_CONFIG, recsim::kStrayConfig},
          std::pair<DWORD, std::string>{QELFILE_DATABASE, "not a database\n"}}) {
        const auto announcement = cmd.ReadPacket();
        ASSERT_TRUE(announcement);
        EXPECT_EQ(announcement->Command(), static_cast<DWORD>(NETCMD_FILE));
        EXPECT_EQ(announcement->Arg0(), content.size());
        EXPECT_EQ(announcement->Arg1(), kind);
        EXPECT_EQ(announcement->Arg2(), 0u);
        const auto bytes = cmd.Read(content.size());
        ASSERT_TRUE(bytes);
        EXPECT_EQ(std::string(bytes->begin(), bytes->end()), content);
    }
    // The connection still answers normally after the strays.
    EXPECT_TRUE(Request(cmd, MakeNetCommand(NETCMD_HEARTBEAT, 0)));
}

TEST(RecSimFaults, AHugeAnnouncementNobodyAskedForThenSaneAgain) {
    recsim::RecSimOptions o = QuickOptions();
    o.faults.hugeAnnouncement = 5000;
    SimHarness sim(o);
    TestConnection cmd, av;
    ASSERT_EQ(FullLogin(*sim, cmd, av), 1u);
    const auto announcement = cmd.ReadPacket();
    ASSERT_TRUE(announcement);
    EXPECT_EQ(announcement->Command(), static_cast<DWORD>(NETCMD_FILE));
    // The announcement claims 0xFFFFFFF0 bytes, but only the 5000 of the option follow, and
    // nothing more within 150 ms.
    EXPECT_EQ(announcement->Arg0(), 0xFFFFFFF0u);
    EXPECT_EQ(announcement->Arg1(), static_cast<DWORD>(QELFILE_CONFIG));
    EXPECT_TRUE(cmd.Read(5000));
    EXPECT_TRUE(cmd.ReadSome(4096, 150).empty());
    const auto reply = Request(cmd, MakeNetCommand(NETCMD_STATUS, 0));
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->Result(), 1u);
}

TEST(RecSimFaults, StopsReadingOnceTheLogInHasCome) {
    recsim::RecSimOptions o = QuickOptions();
    o.faults.stopReadingOn = NETCMD_PASSWORD;
    SimHarness sim(o);
    TestConnection cmd, av;
    ASSERT_EQ(FullLogin(*sim, cmd, av), 1u);
    cmd.Send(MakeNetCommand(NETCMD_SYSINFO, 3));
    EXPECT_FALSE(cmd.ReadPacket(300));
    EXPECT_EQ(sim->Log().Commands(NETCMD_SYSINFO).size(), 1u);
    // Once the log-in arrives, the on-command trigger has set the standing stopReading flag.
    EXPECT_TRUE(sim->Faults().stopReading);
}

// An image that comes in one piece with its announcement is still not taken: reading stops right after
// the announcement, and the image is read only once the recorder reads again.
TEST(RecSimFaults, StopsReadingRightAfterAnUploadsAnnouncement) {
    recsim::RecSimOptions o = QuickOptions();
    o.faults.stopReadingOn = NETCMD_FILE;
    SimHarness sim(o);
    TestConnection cmd(sim->CommandPort());
    const NetMsgPacket announcement = MakeNetCommand(NETCMD_FILE, 3000, QELFILE_FIRMWARE);
    // The announcement and 3000 image bytes go out as one send, so they can reach the recorder in
    // a single read.
    std::string unit(announcement.bytes.begin(), announcement.bytes.end());
    unit += std::string(3000, 'I');
    cmd.Send(unit);
    // The flag is polled because it is set on the recorder's side after the send.
    ASSERT_TRUE(Soon([&] { return sim->Faults().stopReading; }));
    EXPECT_EQ(sim->Log().Commands(NETCMD_FILE).size(), 1u);
    // The announcement was logged, but none of the image was taken.
    EXPECT_FALSE(sim->Firmware());
    sim->SetStopReading(false);
    const auto reply = cmd.ReadPacket();
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->RetCommand(), static_cast<DWORD>(NETCMD_FILE));
    // After reading resumes, the whole 3000-byte image is stored.
    EXPECT_EQ(sim->Firmware(), std::string(3000, 'I'));
}

} // namespace
