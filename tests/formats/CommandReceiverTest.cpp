/*
 * Checks CCommandReceiver, which cuts a byte stream arriving in reads of any size into units:
 * fixed-size packets, and files whose size and kind a packet announces, with their bytes following
 * and stored in a folder. Feeder replays a stream in given read sizes and drains every unit after
 * each read, so a test states the exact sequence of unit kinds. The tests cover packets cut at
 * every offset, files in many read patterns, files that are empty, unknown, unasked, unwritable,
 * cut off or announced too long, and junk between packets, which must be dropped and counted until
 * the next good packet. They expect a file to be written under a .part name and to replace the old
 * copy only once complete.
 */
#include "formats/CommandReceiver.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

namespace {

using testing_support::ReadFileBytes;
using testing_support::TempDir;

std::vector<BYTE> Bytes(const NetMsgPacket& p) {
    return {p.bytes.begin(), p.bytes.end()};
}

// Bytes that vary from one position to the next: with seed 7 they begin 7, 38, 69; the i/251 term
// shifts the value by one every 251 bytes.
std::vector<BYTE> Pattern(std::size_t n, BYTE seed = 7) {
    std::vector<BYTE> out(n);
    for (std::size_t i = 0; i < n; ++i)
        out[i] = static_cast<BYTE>(seed + i * 31 + i / 251);
    return out;
}

void Append(std::vector<BYTE>& to, const std::vector<BYTE>& more) {
    to.insert(to.end(), more.begin(), more.end());
}

std::string Str(const std::vector<BYTE>& b) {
    return {b.begin(), b.end()};
}

// Feeds reads of the given sizes and takes every unit after each read, as the socket handler does.
struct Feeder {
    explicit Feeder(CCommandReceiver& r) : rx(r) {}
    // The read sizes must add up to the stream's length, which the assert at the end checks; reads
    // here are never checked against the stream's end before they are taken.
    void Feed(const std::vector<BYTE>& stream, const std::vector<std::size_t>& reads) {
        std::size_t pos = 0;
        for (std::size_t n : reads) {
            rx.Append(stream.data() + pos, n);
            pos += n;
            Drain();
        }
        ASSERT_EQ(pos, stream.size());
    }
    void Drain() {
        // Next is called until it has nothing more, so units completed by one read are all taken
        // before the next read arrives.
        TReceivedUnit u;
        while (rx.Next(u))
            units.push_back(u);
    }
    std::vector<TReceivedUnit::TKind> Kinds() const {
        std::vector<TReceivedUnit::TKind> k;
        for (const auto& u : units)
            k.push_back(u.Kind);
        return k;
    }
    CCommandReceiver& rx;
    std::vector<TReceivedUnit> units;
};

using K = TReceivedUnit::TKind;

TEST(CommandReceiver, PacketSplitAtEveryOffsetIsJoined) {
    const NetMsgPacket a = MakeReply(NETCMD_STATUS, 1, 1, 2);
    const NetMsgPacket b = MakeReply(NETCMD_HEARTBEAT, 1);
    std::vector<BYTE> stream = Bytes(a);
    Append(stream, Bytes(b));
    // Every cut from 1 to 111 bytes: with cut 40 the reads are 40, 112 and 72, so the second read
    // finishes the first packet and starts the second, and the third finishes it, leaving nothing
    // queued.
    for (std::size_t cut = 1; cut < kNetMsgPacketSize; ++cut) {
        SCOPED_TRACE(cut);
        CCommandReceiver rx;
        Feeder f(rx);
        f.Feed(stream, {cut, kNetMsgPacketSize, kNetMsgPacketSize - cut});
        ASSERT_EQ(f.units.size(), 2u);
        EXPECT_EQ(f.units[0].packet.bytes, a.bytes);
        EXPECT_EQ(f.units[1].packet.bytes, b.bytes);
        EXPECT_EQ(rx.Queued(), 0u);
    }
}

TEST(CommandReceiver, TailShorterThanAPacketWaitsForTheRest) {
    CCommandReceiver rx;
    const NetMsgPacket a = MakeReply(NETCMD_MODE, 1);
    // One byte short of a packet gives no unit and keeps all 111 bytes queued; the next byte
    // completes it.
    rx.Append(a.bytes.data(), 111);
    TReceivedUnit u;
    EXPECT_FALSE(rx.Next(u));
    EXPECT_EQ(rx.Queued(), 111u);
    rx.Append(a.bytes.data() + 111, 1);
    ASSERT_TRUE(rx.Next(u));
    EXPECT_EQ(u.packet.bytes, a.bytes);
}

struct FileCase {
    const char* name;
    std::size_t size;
    std::vector<std::size_t> reads; // how the stream (announcement, bytes, trailing reply) arrives
    std::vector<K> kinds;
};

TEST(CommandReceiver, FileTakesExactlyItsSizeAndThePacketsAfterItFollow) {
    // The announcement comes out as a Packet whose Size is the announced length; each read that
    // adds file bytes without finishing yields FileProgress, the read that ends the file yields
    // FileDone, and the reply then arrives as a Packet. In the first case the read of 212 brings
    // the announcement and 100 file bytes, so a progress unit follows at once.
    const std::vector<FileCase> cases = {
        {"announcement and first bytes in one read",
         300,
         {112 + 100, 200, 112},
         {K::Packet, K::FileProgress, K::FileDone, K::Packet}},
        {"10000 bytes read 4096, 4096, 1808",
         10000,
         {112, 4096, 4096, 1808, 112},
         {K::Packet, K::FileProgress, K::FileProgress, K::FileDone, K::Packet}},
        {"file and reply in one segment", 500, {112 + 500 + 112}, {K::Packet, K::FileDone, K::Packet}},
        {"reply glued to the last file bytes",
         5000,
         {112 + 4000, 1000 + 112},
         {K::Packet, K::FileProgress, K::FileDone, K::Packet}},
        {"byte by byte across the boundaries", 3, std::vector<std::size_t>(112 + 3 + 112, 1),
         std::vector<K>{}},
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        CCommandReceiver rx;
        rx.SetFolder(dir.Str());
        rx.Expect(QELFILE_CONFIG, 0);
        const std::vector<BYTE> content = Pattern(c.size);
        const NetMsgPacket reply = MakeReply(NETCMD_STATUS, 1, 1, 0);
        std::vector<BYTE> stream = Bytes(MakeFileAnnouncement(static_cast<DWORD>(c.size), QELFILE_CONFIG));
        Append(stream, content);
        Append(stream, Bytes(reply));
        Feeder f(rx);
        f.Feed(stream, c.reads);
        // Byte-by-byte delivery yields a progress unit per byte, so that case checks only the
        // first and last units.
        if (!c.kinds.empty()) {
            EXPECT_EQ(f.Kinds(), c.kinds);
        }
        ASSERT_GE(f.units.size(), 3u);
        EXPECT_EQ(f.units.front().Kind, K::Packet);
        EXPECT_EQ(f.units.front().Size, c.size);
        // The unit before the trailing reply must be the file's completion.
        const TReceivedUnit& done = f.units[f.units.size() - 2];
        EXPECT_EQ(done.Kind, K::FileDone);
        EXPECT_TRUE(done.Stored);
        EXPECT_EQ(done.Received, c.size);
        EXPECT_EQ(f.units.back().packet.bytes, reply.bytes);
        EXPECT_TRUE(ReadFileBytes(dir.File("config.ini")) == Str(content));
        EXPECT_FALSE(std::filesystem::exists(dir.File("config.ini.part")));
        // After a file the receiver is back to reading packets with the usual 4096-byte read.
        EXPECT_EQ(rx.ReceiveMode(), 0);
        EXPECT_EQ(rx.ReadSize(), 4096);
    }
}

TEST(CommandReceiver, ReadsAskForNoMoreThanTheRestOfTheFile) {
    TempDir dir;
    CCommandReceiver rx;
    rx.SetFolder(dir.Str());
    rx.Expect(QELFILE_SCHEDULE, 0);
    const NetMsgPacket ann = MakeFileAnnouncement(10000, QELFILE_SCHEDULE);
    rx.Append(ann.bytes.data(), ann.bytes.size());
    TReceivedUnit u;
    ASSERT_TRUE(rx.Next(u));
    std::vector<int> asked;
    const std::vector<BYTE> content = Pattern(10000);
    std::size_t pos = 0;
    // ReceiveMode stays 1 while file bytes are due; each read asks only for what is left, capped
    // at 4096: 10000 bytes give 4096, 4096 and then 10000 minus 8192, which is 1808.
    while (rx.ReceiveMode() == 1) {
        const int n = rx.ReadSize();
        asked.push_back(n);
        rx.Append(content.data() + pos, static_cast<std::size_t>(n));
        pos += static_cast<std::size_t>(n);
        // The inner loop drains every unit, leaving u as the last, the file's completion.
        while (rx.Next(u)) {
        }
    }
    EXPECT_EQ(asked, (std::vector<int>{4096, 4096, 1808}));
    EXPECT_EQ(u.Kind, K::FileDone);
    EXPECT_TRUE(ReadFileBytes(dir.File("schedule.dat")) == Str(content));
}

TEST(CommandReceiver, EmptyFileCompletesAtOnce) {
    TempDir dir;
    CCommandReceiver rx;
    rx.SetFolder(dir.Str());
    rx.Expect(QELFILE_HOLIDAY, 0);
    std::vector<BYTE> stream = Bytes(MakeFileAnnouncement(0, QELFILE_HOLIDAY));
    Append(stream, Bytes(MakeReply(NETCMD_HEARTBEAT, 1)));
    Feeder f(rx);
    f.Feed(stream, {stream.size()});
    // A zero-length file completes right after its announcement with no byte read, and still
    // leaves an empty file behind.
    EXPECT_EQ(f.Kinds(), (std::vector<K>{K::Packet, K::FileDone, K::Packet}));
    EXPECT_TRUE(f.units[1].Stored);
    EXPECT_TRUE(std::filesystem::exists(dir.File("holiday.ini")));
    EXPECT_EQ(std::filesystem::file_size(dir.File("holiday.ini")), 0u);
    EXPECT_EQ(rx.ReceiveMode(), 0);
    EXPECT_EQ(rx.ReadSize(), 4096);
}

TEST(CommandReceiver, FilesThatNameNothingAreReadPastButNotStored) {
    struct Case {
        const char* name;
        DWORD kind;
        DWORD disk;
        bool gauge;
    };
    // An unknown kind, a firmware kind and a database kind with an unknown disk number are all
    // read past; only the database kind shows the gauge.
    const Case cases[] = {
        {"unknown kind", 9, 0, false},
        {"firmware kind from the recorder", QELFILE_FIRMWARE, 0, false},
        {"database of an unknown disk", QELFILE_DATABASE, 7, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        CCommandReceiver rx;
        rx.SetFolder(dir.Str());
        rx.Expect(c.kind, c.disk);
        std::vector<BYTE> stream = Bytes(MakeFileAnnouncement(200, c.kind, c.disk));
        Append(stream, Pattern(200));
        const NetMsgPacket reply = MakeReply(NETCMD_MODE, 1);
        Append(stream, Bytes(reply));
        Feeder f(rx);
        // The first read of 150 brings the 112-byte announcement and 38 file bytes, hence the
        // progress unit before the completion.
        f.Feed(stream, {150, stream.size() - 150});
        ASSERT_EQ(f.Kinds(), (std::vector<K>{K::Packet, K::FileProgress, K::FileDone, K::Packet}));
        EXPECT_EQ(f.units[0].Gauge, c.gauge);
        EXPECT_TRUE(f.units[0].Path.empty());
        EXPECT_FALSE(f.units[2].Stored);
        EXPECT_EQ(f.units[3].packet.bytes, reply.bytes);
        // Nothing, not even a partial file, is written for these.
        EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
    }
}

TEST(CommandReceiver, DatabaseKindsChooseTheFileByDiskAndShowTheGauge) {
    const std::pair<DWORD, const char*> disks[] = {
        {QELDISK_HDD, "qeldbfile_hdd.db"}, {QELDISK_CF, "qeldbfile_cf.db"}, {QELDISK_SD, "qeldbfile_sd.db"}};
    for (const auto& [disk, name] : disks) {
        TempDir dir;
        CCommandReceiver rx;
        rx.SetFolder(dir.Str());
        rx.Expect(QELFILE_DATABASE, disk);
        std::vector<BYTE> stream = Bytes(MakeFileAnnouncement(5000, QELFILE_DATABASE, disk));
        Append(stream, Pattern(5000));
        Feeder f(rx);
        // 122 bytes are the announcement and the first 10 bytes of the database: the gauge shows
        // while it comes in and goes once it is done.
        rx.Append(stream.data(), 122);
        f.Drain();
        EXPECT_TRUE(rx.ShowDownloadGauge());
        rx.Append(stream.data() + 122, stream.size() - 122);
        f.Drain();
        EXPECT_FALSE(rx.ShowDownloadGauge());
        ASSERT_EQ(f.units.back().Kind, K::FileDone);
        EXPECT_TRUE(f.units.back().Gauge);
        EXPECT_EQ(ReadFileBytes(dir.File(name)).size(), 5000u);
    }
}

TEST(CommandReceiver, LinkLostMidFileLeavesNoFileModeAndKeepsTheOldCopy) {
    TempDir dir;
    testing_support::WriteFileBytes(dir.File("config.ini"), "[config]\nold=1\n");
    CCommandReceiver rx;
    rx.SetFolder(dir.Str());
    rx.Expect(QELFILE_CONFIG, 0);
    std::vector<BYTE> stream = Bytes(MakeFileAnnouncement(8000, QELFILE_CONFIG));
    Append(stream, Pattern(3000));
    Feeder f(rx);
    // 3000 of the 8000 announced bytes arrive: the receiver still waits for file bytes, written so
    // far under the .part name.
    f.Feed(stream, {stream.size()});
    EXPECT_EQ(rx.ReceiveMode(), 1);
    EXPECT_TRUE(std::filesystem::exists(dir.File("config.ini.part")));

    // Reset stands for the connection ending: the partial file goes and the old copy is kept
    // untouched.
    rx.Reset();
    EXPECT_EQ(rx.ReceiveMode(), 0);
    EXPECT_EQ(rx.ReadSize(), 4096);
    EXPECT_FALSE(std::filesystem::exists(dir.File("config.ini.part")));
    EXPECT_EQ(ReadFileBytes(dir.File("config.ini")), "[config]\nold=1\n");

    // The next connection's first reply is a packet again, not file bytes.
    const NetMsgPacket sys = MakeReply(NETCMD_SYSINFO, 2, 1, 1);
    f.units.clear();
    f.Feed(Bytes(sys), {kNetMsgPacketSize});
    ASSERT_EQ(f.units.size(), 1u);
    EXPECT_EQ(f.units[0].packet.bytes, sys.bytes);
}

TEST(CommandReceiver, FileThatCannotBeCreatedIsReadPastAndNotReportedStored) {
    TempDir dir;
    CCommandReceiver rx;
    rx.SetFolder(dir.Str() + "missing-folder/");
    rx.Expect(QELFILE_INFO, 0);
    std::vector<BYTE> stream = Bytes(MakeFileAnnouncement(700, QELFILE_INFO));
    Append(stream, Pattern(700));
    const NetMsgPacket reply = MakeReply(NETCMD_HEARTBEAT, 1);
    Append(stream, Bytes(reply));
    Feeder f(rx);
    f.Feed(stream, {stream.size()});
    ASSERT_EQ(f.Kinds(), (std::vector<K>{K::Packet, K::FileDone, K::Packet}));
    EXPECT_FALSE(f.units[1].Stored);
    EXPECT_EQ(f.units[1].Failure, "No such file or directory");
    EXPECT_EQ(f.units[2].packet.bytes, reply.bytes);
}

TEST(CommandReceiver, AFileAnnouncedLongerThanSentIsGivenUpAndWhatFollowsIsReadAsPackets) {
    TempDir dir;
    testing_support::WriteFileBytes(dir.File("config.ini"), "[config]\nold=1\n");
    CCommandReceiver rx;
    rx.SetFolder(dir.Str());
    rx.Expect(QELFILE_INFO, 0);
    // Both kinds are asked for, since a file nobody asked for is not stored.
    rx.Expect(QELFILE_CONFIG, 0);
    // A file's bytes may look like anything, a reply too: they are the file's while it is due.
    const NetMsgPacket lookalike = MakeReply(NETCMD_LIVE_START, 1);
    std::vector<BYTE> content = Bytes(lookalike);
    Append(content, Pattern(400));
    // The file's first 112 bytes form a valid reply, yet they must end up in the file, not as a
    // packet.
    std::vector<BYTE> whole = Bytes(MakeFileAnnouncement(static_cast<DWORD>(content.size()), QELFILE_INFO));
    Append(whole, content);
    Feeder f(rx);
    f.Feed(whole, {whole.size()});
    EXPECT_EQ(f.Kinds(), (std::vector<K>{K::Packet, K::FileDone}));
    EXPECT_EQ(ReadFileBytes(dir.File("info.ini")), Str(content));

    // Announced 300 bytes longer than sent: the reply behind it goes into the file until it is given up.
    std::vector<BYTE> lying =
        Bytes(MakeFileAnnouncement(static_cast<DWORD>(content.size()) + 300, QELFILE_CONFIG));
    Append(lying, content);
    Append(lying, Bytes(MakeReply(NETCMD_STATUS, 1)));
    f.units.clear();
    f.Feed(lying, {lying.size()});
    EXPECT_EQ(f.Kinds(), (std::vector<K>{K::Packet, K::FileProgress}));
    TReceivedUnit given;
    ASSERT_TRUE(rx.AbandonFile(given));
    EXPECT_EQ(given.FileKind, QELFILE_CONFIG);
    EXPECT_EQ(given.Size, 812u);
    EXPECT_EQ(given.Received, 624u);
    EXPECT_FALSE(given.Stored);
    EXPECT_EQ(rx.ReceiveMode(), 0);
    EXPECT_EQ(rx.ReadSize(), 4096);
    EXPECT_FALSE(std::filesystem::exists(dir.File("config.ini.part")));
    EXPECT_EQ(ReadFileBytes(dir.File("config.ini")), "[config]\nold=1\n");
    // Once given up there is no file left to give up.
    EXPECT_FALSE(rx.AbandonFile(given));

    const NetMsgPacket next = MakeReply(NETCMD_STATUS, 1);
    f.units.clear();
    f.Feed(Bytes(next), {kNetMsgPacketSize});
    // After giving up, the next bytes are read as a packet again.
    ASSERT_EQ(f.Kinds(), std::vector<K>{K::Packet});
    EXPECT_EQ(f.units[0].packet.bytes, next.bytes);
}

TEST(CommandReceiver, LargeAnnouncedSizesStayUnsigned) {
    TempDir dir;
    CCommandReceiver rx;
    rx.SetFolder(dir.Str());
    // A size near the 32-bit limit must come back unchanged and not turn negative; reads stay
    // capped at 4096.
    const NetMsgPacket ann = MakeFileAnnouncement(0xFFFFFFF0u, QELFILE_DATABASE, QELDISK_HDD);
    rx.Append(ann.bytes.data(), ann.bytes.size());
    TReceivedUnit u;
    ASSERT_TRUE(rx.Next(u));
    EXPECT_EQ(u.Size, 0xFFFFFFF0u);
    EXPECT_EQ(rx.RecvFileSize(), 0xFFFFFFF0u);
    EXPECT_EQ(rx.ReadSize(), 4096);
    // No Expect is made here; after Reset the folder is still empty.
    rx.Reset();
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
}

// What a recorder out of step puts between two good packets, and how many of its bytes are dropped.
struct HostileCase {
    std::string name;
    std::vector<BYTE> between;
    std::uint64_t dropped;
};

std::vector<HostileCase> HostileCases() {
    NetMsgPacket wrongMagic = MakeReply(NETCMD_HEARTBEAT, 1);
    // The word at offset 4 is overwritten and the second byte set to 2, so each packet is whole
    // and of the right length yet not accepted; its 112 bytes count as dropped.
    wrongMagic.SetWord(4, 0xDEADBEEF);
    NetMsgPacket wrongWord = MakeReply(NETCMD_STATUS, 2, 2);
    wrongWord.bytes[2] = 2;
    const std::vector<BYTE> whole = Bytes(MakeReply(NETCMD_LIVE_START, 2));
    // The start of a packet, its magic one byte short, at the very end of the junk.
    std::vector<BYTE> almost = Pattern(30, 3);
    // The 30 pattern bytes and these 7 are all dropped once a good packet follows, 37 bytes.
    Append(almost, {0x10, 0x00, 0x01, 0x00, 0xAB, 0xEF, 0xCD});
    std::vector<HostileCase> cases = {
        {"a stray byte", {0x10}, 1},
        {"a packet with a wrong magic", Bytes(wrongMagic), 112},
        {"a packet whose word at 2 is not 1", Bytes(wrongWord), 112},
        {"a packet without its first half", std::vector<BYTE>(whole.begin() + 56, whole.end()), 56},
        {"junk ending in a packet's start short of one byte", almost, 37},
    };
    // Plain junk of every length from 1 to 200 bytes, each wholly dropped.
    for (std::size_t n = 1; n <= 200; ++n)
        cases.push_back({"junk of " + std::to_string(n) + " bytes", Pattern(n, static_cast<BYTE>(n)), n});
    return cases;
}

TEST(CommandReceiver, BytesThatBeginNoPacketAreDroppedUpToTheNextPacket) {
    const NetMsgPacket a = MakeReply(NETCMD_STATUS, 1, 1, 2);
    const NetMsgPacket b = MakeReply(NETCMD_HEARTBEAT, 1);
    for (const HostileCase& c : HostileCases()) {
        std::vector<BYTE> stream = Bytes(a);
        Append(stream, c.between);
        Append(stream, Bytes(b));
        // All at once, byte by byte, and in reads that cut the packets anywhere.
        for (std::size_t piece : {stream.size(), std::size_t{1}, std::size_t{7}, std::size_t{113}}) {
            SCOPED_TRACE(c.name + ", reads of " + std::to_string(piece));
            std::vector<std::size_t> reads;
            for (std::size_t at = 0; at < stream.size(); at += piece)
                reads.push_back(std::min(piece, stream.size() - at));
            CCommandReceiver rx;
            Feeder f(rx);
            f.Feed(stream, reads);
            ASSERT_EQ(f.units.size(), 2u);
            EXPECT_EQ(f.units[0].packet.bytes, a.bytes);
            EXPECT_EQ(f.units[0].Skipped, 0u);
            EXPECT_EQ(f.units[1].packet.bytes, b.bytes);
            // The count of dropped bytes travels with the first good packet after them, and the
            // running count goes back to 0.
            EXPECT_EQ(f.units[1].Skipped, c.dropped);
            EXPECT_EQ(rx.OutOfStep(), 0u);
            EXPECT_EQ(rx.Queued(), 0u);
        }
    }
}

TEST(CommandReceiver, APacketOfAnUnknownTypeIsStillInStep) {
    NetMsgPacket odd = MakeReply(NETCMD_SYSINFO, 7);
    // The type byte plays no part in finding packets: a packet with type 99 is taken and nothing
    // is dropped before the next.
    odd.bytes[0] = 99;
    const NetMsgPacket b = MakeReply(NETCMD_HEARTBEAT, 1);
    std::vector<BYTE> stream = Bytes(odd);
    Append(stream, Bytes(b));
    CCommandReceiver rx;
    Feeder f(rx);
    f.Feed(stream, {stream.size()});
    ASSERT_EQ(f.units.size(), 2u);
    EXPECT_EQ(f.units[0].packet.Type(), 99);
    EXPECT_EQ(f.units[1].Skipped, 0u);
}

TEST(CommandReceiver, JunkWithoutAPacketIsCountedAndAllButItsLastSevenBytesDropped) {
    CCommandReceiver rx;
    Feeder f(rx);
    const std::vector<BYTE> junk = Pattern(1000, 9);
    f.Feed(junk, {400, 600});
    EXPECT_TRUE(f.units.empty());
    // Of 1000 junk bytes 993 are counted as dropped and the last 7 kept, since they might begin a
    // packet; the packet that follows then reports all 1000 as skipped.
    EXPECT_EQ(rx.OutOfStep(), 993u);
    EXPECT_EQ(rx.Queued(), 7u);
    const NetMsgPacket b = MakeReply(NETCMD_MODE, 1);
    f.Feed(Bytes(b), {kNetMsgPacketSize});
    ASSERT_EQ(f.units.size(), 1u);
    EXPECT_EQ(f.units[0].Skipped, 1000u);
    EXPECT_EQ(rx.OutOfStep(), 0u);
    rx.Append(junk.data(), 50);
    f.Drain();
    // Reset forgets junk counted but not yet reported.
    rx.Reset();
    EXPECT_EQ(rx.OutOfStep(), 0u);
}

TEST(CommandReceiver, AFileNobodyAskedForIsReadPastAndReplacesNothing) {
    TempDir dir;
    testing_support::WriteFileBytes(dir.File("config.ini"), "[config]\nold=1\n");
    CCommandReceiver rx;
    rx.SetFolder(dir.Str());
    const std::vector<BYTE> hostile = Pattern(300, 1);
    const NetMsgPacket reply = MakeReply(NETCMD_MODE, 1);
    auto stream = [&](DWORD kind, DWORD disk) {
        std::vector<BYTE> out = Bytes(MakeFileAnnouncement(300, kind, disk));
        Append(out, hostile);
        Append(out, Bytes(reply));
        return out;
    };
    Feeder f(rx);
    // Asked for the hard disk's database once: the card's is not asked for, nor a second of the disk's.
    rx.Expect(QELFILE_DATABASE, QELDISK_HDD);
    // Only a database on disk 0 was asked for, once: a config file and a database on disk 1 are
    // unasked, the first database on disk 0 is stored, and a second one is unasked again since the
    // request was used up. The stored gauge goes with the stored flag, and Received is 300 in
    // every case.
    for (const auto& [kind, disk, stored] :
         {std::tuple{QELFILE_CONFIG, 0u, false}, std::tuple{QELFILE_DATABASE, 1u, false},
          std::tuple{QELFILE_DATABASE, 0u, true}, std::tuple{QELFILE_DATABASE, 0u, false}}) {
        SCOPED_TRACE(std::to_string(kind) + " " + std::to_string(disk));
        // Removed each round so the existence check reflects only that round's file.
        std::filesystem::remove(dir.File("qeldbfile_hdd.db"));
        f.units.clear();
        f.Feed(stream(kind, disk), {stream(kind, disk).size()});
        ASSERT_EQ(f.Kinds(), (std::vector<K>{K::Packet, K::FileDone, K::Packet}));
        EXPECT_EQ(f.units[0].Unasked, !stored);
        EXPECT_EQ(f.units[0].Gauge, stored);
        EXPECT_EQ(f.units[1].Stored, stored);
        EXPECT_EQ(f.units[1].Received, 300u);
        EXPECT_EQ(f.units[2].packet.bytes, reply.bytes);
        EXPECT_EQ(std::filesystem::exists(dir.File("qeldbfile_hdd.db")), stored);
    }
    EXPECT_EQ(ReadFileBytes(dir.File("config.ini")), "[config]\nold=1\n");
    EXPECT_FALSE(std::filesystem::exists(dir.File("qeldbfile_cf.db")));
    // What was asked for is forgotten with the connection.
    rx.Expect(QELFILE_CONFIG, 0);
    // A request made before Reset is forgotten, so the config file that follows is unasked and the
    // old copy stays.
    rx.Reset();
    f.units.clear();
    f.Feed(stream(QELFILE_CONFIG, 0), {stream(QELFILE_CONFIG, 0).size()});
    EXPECT_TRUE(f.units[0].Unasked);
    EXPECT_EQ(ReadFileBytes(dir.File("config.ini")), "[config]\nold=1\n");
}

} // namespace
