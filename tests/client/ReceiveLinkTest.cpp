// Files and packets from the simulated recorder through the receiver loop, including the reads that
// happen inside the handlers' own sends.
#include "LinkHarness.h"

#include "tests/support/PumpUntil.h"
#include "tests/support/TestSupport.h"

#include <filesystem>

namespace {

using namespace linktest;
using testing_support::FakeTick;
using testing_support::ReadFileBytes;
using testing_support::TempDir;

struct TransferCase {
    const char* name;
    recsim::SimFaults faults;
};

recsim::SimFaults Faults(const std::function<void(recsim::SimFaults&)>& set) {
    recsim::SimFaults f;
    set(f);
    return f;
}

// A link in a folder of its own and a recorder with these faults; the test connects them.
struct FaultyLink {
    explicit FaultyLink(const recsim::SimFaults& faults) : sim(WithFaults(faults)) {}
    static recsim::RecSimOptions WithFaults(const recsim::SimFaults& faults) {
        recsim::RecSimOptions o = QuickOptions();
        o.faults = faults;
        return o;
    }
    TempDir dir;
    Sim sim;
    TestLink link{dir.Str()};
};

TEST(ReceiveLink, FileRequestsEndTheirWaitAndStoreTheWholeFileInEveryArrangement) {
    const TransferCase cases[] = {
        {"reply, then the file", {}},
        {"reply, announcement and bytes in one send", Faults([](auto& f) { f.coalesceFile = true; })},
        {"file first, then the reply, in one send", Faults([](auto& f) {
             f.coalesceFile = true;
             f.fileBeforeReply = true;
         })},
        {"file held until the acknowledgement", Faults([](auto& f) { f.waitFileAck = true; })},
        {"every unit cut inside its first packet", Faults([](auto& f) {
             f.splitAt = {1, 60, 111, 113, 3000};
             f.splitGapMs = 5;
         })},
    };
    for (const TransferCase& c : cases) {
        SCOPED_TRACE(c.name);
        FaultyLink faulty(c.faults);
        auto& [dir, sim, link] = faulty;
        ASSERT_TRUE(sim.Connect(link));
        for (DWORD kind : {QELFILE_CONFIG, QELFILE_INFO}) {
            link.FileReceived = 0;
            ASSERT_EQ(link.SendCommandAndWait(NETCMD_FILE_REQUEST, kind, kReplyLimitMs), 1);
            ASSERT_TRUE(PumpReal([&] { return link.FileReceived == 1; }));
            const std::string name = QelFileName(kind);
            EXPECT_EQ(ReadFileBytes(dir.File(name)), *sim->ServedFile(kind));
            EXPECT_FALSE(std::filesystem::exists(dir.File(name + ".part")));
        }
        // What follows the files is read as packets.
        ASSERT_EQ(link.SendCommandAndWait(NETCMD_CAMERA_INFO, 0, kReplyLimitMs), 1);
        EXPECT_EQ(link.ReplySlot, 1);
        EXPECT_EQ(link.packets.back().Arg1(), 4u);
        EXPECT_EQ(sim->Log().Commands(NETCMD_REPLY).size(), 2u) << "one acknowledgement per request";
        for (const auto& p : link.packets)
            EXPECT_TRUE(p.Type() == NETMSG || p.Type() == QELMSG) << "file bytes taken for a packet";
    }
}

TEST(ReceiveLink, AReplyBehindAFileAnnouncedLongerThanSentWaitsAsTheFileMayAndNamesIt) {
    FaultyLink faulty(Faults([](auto& f) { f.announceExtra = 300; }));
    auto& [dir, sim, link] = faulty;
    ASSERT_TRUE(sim.Connect(link));
    FakeTick tick(1000, 0);
    ASSERT_EQ(link.SendCommandAndWait(NETCMD_FILE_REQUEST, QELFILE_CONFIG, kReplyLimitMs), 1);
    const std::size_t sent = sim->ServedFile(QELFILE_CONFIG)->size();
    ASSERT_TRUE(PumpReal([&] { return link.Receiver.RecvFileReceived() == sent; }));
    // The reply is taken for the file's bytes: its wait is the file's, not the recorder's silence, until
    // the file has paused too long and is given up by name.
    tick.SetStep(100);
    const DWORD asked = tick.Now();
    EXPECT_EQ(link.SendCommandAndWait(NETCMD_STATUS, 0, kReplyLimitMs), 0);
    EXPECT_EQ(link.LastWaitEnd(), TWaitEnd::TimedOut);
    EXPECT_EQ(link.LastWaitFileNotWhole(), "config.ini");
    EXPECT_GT(tick.Now() - asked, kFilePauseMs);
    ASSERT_EQ(link.abandoned.size(), 1u);
    EXPECT_EQ(link.abandoned[0].FileKind, QELFILE_CONFIG);
    EXPECT_EQ(link.abandoned[0].Size, sent + 300);
    EXPECT_EQ(link.Receiver.ReceiveMode(), 0);
    EXPECT_FALSE(std::filesystem::exists(dir.File("config.ini")));
    EXPECT_FALSE(std::filesystem::exists(dir.File("config.ini.part")));
    EXPECT_TRUE(link.files.empty());
    // The recorder's next answer is read as an answer.
    tick.SetStep(0);
    ASSERT_EQ(link.SendCommandAndWait(NETCMD_CAMERA_INFO, 0, kReplyLimitMs), 1);
    EXPECT_EQ(link.packets.back().RetCommand(), static_cast<DWORD>(NETCMD_CAMERA_INFO));
    EXPECT_TRUE(link.LastWaitFileNotWhole().empty());
}

// A setup file announced larger than any recorder sends is not followed: the bytes behind it are read
// as packets again at once, so the reply behind them counts, and whoever waits for the file hears its
// name.
TEST(ReceiveLink, ASetupFileAnnouncedLargerThanAnyIsNotFollowed) {
    FaultyLink faulty(Faults([](auto& f) { f.hugeAnnouncement = 4000; }));
    auto& [dir, sim, link] = faulty;
    ASSERT_TRUE(sim.Connect(link));
    // The recorder announces it, unasked, right behind the log-in's reply.
    link.SendNetPacketPassword("1234");
    EXPECT_EQ(link.SendCommandAndWait(NETCMD_STATUS, 0, kReplyLimitMs), 1);
    EXPECT_EQ(link.Receiver.ReceiveMode(), 0);
    EXPECT_TRUE(link.abandoned.empty()) << "nobody asked for it";
    // Asked for, it is named.
    link.Receiver.Expect(QELFILE_CONFIG, 0);
    sim->SendRaw(recsim::HugeAnnouncement(4000));
    EXPECT_EQ(link.WaitForFiles(TActivity::Link, [&] { return link.FileReceived != 0; }), TWaitEnd::TimedOut);
    EXPECT_EQ(link.LastWaitFileNotWhole(), "config.ini");
    EXPECT_EQ(link.SendCommandAndWait(NETCMD_STATUS, 0, kReplyLimitMs), 1);
}

TEST(ReceiveLink, LargeFileCoalescedWithItsReplyKeepsOrderWhileTheAcknowledgementPumps) {
    TempDir store;
    std::string big(60000, '\0');
    for (std::size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>('a' + i % 26);
    testing_support::WriteFileBytes(store.File("info.ini"), big);
    recsim::RecSimOptions o = QuickOptions();
    o.store = store.Path().string();
    o.faults.coalesceFile = true;
    Sim sim(o);
    TempDir dir;
    TestLink link(dir.Str());
    ASSERT_TRUE(sim.Connect(link));
    // An unsolicited event queued behind the file must come out after it, not inside it.
    link.onPacket = [&](const NetMsgPacket& p) {
        if (p.Command() == NETCMD_REPLY && p.RetCommand() == NETCMD_FILE_REQUEST)
            sim->SendDeviceEvent(DEVEVENT_RECORD_STATE, 2);
    };
    ASSERT_EQ(link.SendCommandAndWait(NETCMD_FILE_REQUEST, QELFILE_INFO, kReplyLimitMs), 1);
    ASSERT_TRUE(PumpReal([&] {
        return link.FileReceived == 1 && !link.packets.empty() &&
               link.packets.back().Command() == NETCMD_DEVICE_EVENT;
    }));
    EXPECT_TRUE(ReadFileBytes(dir.File("info.ini")) == big);
    ASSERT_EQ(link.packets.size(), 3u);
    EXPECT_EQ(link.packets[0].RetCommand(), static_cast<DWORD>(NETCMD_FILE_REQUEST));
    EXPECT_EQ(link.packets[1].Command(), static_cast<DWORD>(NETCMD_FILE));
    EXPECT_EQ(link.packets[2].Arg1(), 2u);
}

TEST(ReceiveLink, LinkLostMidFileThenReconnectStartsInPacketMode) {
    FaultyLink faulty(Faults([](auto& f) { f.closeMidFile = 40; }));
    auto& [dir, sim, link] = faulty;
    testing_support::WriteFileBytes(dir.File("config.ini"), "old copy");
    ASSERT_TRUE(sim.Connect(link));
    link.SendCommandAndWait(NETCMD_FILE_REQUEST, QELFILE_CONFIG, kReplyLimitMs);
    ASSERT_TRUE(PumpReal([&] { return link.closed == 1; }));
    EXPECT_EQ(link.Receiver.ReceiveMode(), 0);
    EXPECT_EQ(link.FileReceived, 0);
    EXPECT_FALSE(std::filesystem::exists(dir.File("config.ini.part")));
    EXPECT_EQ(ReadFileBytes(dir.File("config.ini")), "old copy");

    sim->ClearFaults();
    ASSERT_TRUE(sim->WaitForCommandConnection(false, testing_support::kEventLimitMs));
    ASSERT_TRUE(sim.Connect(link));
    ASSERT_EQ(link.SendCommandAndWait(NETCMD_SYSINFO, 3, kReplyLimitMs), 1);
    EXPECT_EQ(link.SysInfoResult, 3);
}

TEST(ReceiveLink, EmptyAnnouncementCompletesAndTheLinkStaysAlive) {
    FaultyLink faulty(Faults([](auto& f) { f.announceZero = true; }));
    auto& [dir, sim, link] = faulty;
    ASSERT_TRUE(sim.Connect(link));
    ASSERT_EQ(link.SendCommandAndWait(NETCMD_FILE_REQUEST, QELFILE_HOLIDAY, kReplyLimitMs), 1);
    ASSERT_TRUE(PumpReal([&] { return link.FileReceived == 1; }));
    EXPECT_EQ(std::filesystem::file_size(dir.File("holiday.ini")), 0u);
    ASSERT_EQ(link.SendCommandAndWait(NETCMD_HEARTBEAT, 0, kReplyLimitMs), 1);
}

} // namespace
