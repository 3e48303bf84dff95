/*
 * Runs a RecSim recorder simulator in the test process and checks what a client receives on the
 * A/V connection, read through the client's own CAvStreamReceiver. The tests cover live frames
 * decoded as JPEG with their side data, frame timing, stalls and new connections, pause and play,
 * injected stream faults, closed and dropped links, and playback and backup from a generated
 * store. Each test logs in with FullLogin, starts a stream with a command packet and collects
 * frames with ReadFrames. It then compares them with what the simulator reports, such as
 * AvFramesSent, StreamMode, SentAvFrames and its command log. The JPEG helper turns libjpeg errors
 * into a false result through longjmp, so one bad picture does not end the process.
 */
#include "SimHarness.h"

#include "formats/AvStreamReceiver.h"
#include "formats/FormatError.h"
#include "formats/QelAvFile.h"
#include "formats/QelSideData.h"
#include "tests/support/PumpUntil.h"
#include "tests/support/TestSupport.h"
#include "tools/recgen/StoreGenerator.h"

#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>
#include <map>
#include <optional>
#include <set>
#include <thread>

using namespace recsim_test;

namespace {

// The libjpeg error manager is the first member, so the pointer libjpeg keeps to it can be cast
// back to the whole struct in OnError to reach the jump buffer.
struct JpegError {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

// Replaces libjpeg's default error exit, which ends the process, with a jump back to the setjmp in
// DecodeJpeg.
void OnError(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}

// Decodes a picture fully; false when libjpeg refuses it.
bool DecodeJpeg(std::span<const BYTE> data, int& width, int& height) {
    jpeg_decompress_struct info;
    JpegError err;
    info.err = jpeg_std_error(&err.base);
    err.base.error_exit = OnError;
    // setjmp returns nonzero when any libjpeg call below ends in OnError; the decompressor is
    // destroyed before the function returns false.
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    // jpeg_mem_src takes a non-const pointer, hence the cast; the picture bytes are only read.
    jpeg_mem_src(&info, const_cast<unsigned char*>(data.data()), static_cast<unsigned long>(data.size()));
    jpeg_read_header(&info, TRUE);
    jpeg_start_decompress(&info);
    // One row buffer is reused for every scanline, and the pixels are thrown away, because only a
    // complete decode without error is checked. A 352-wide picture with three components needs a
    // buffer of 1056 bytes.
    std::vector<BYTE> row(static_cast<std::size_t>(info.output_width) * info.output_components);
    while (info.output_scanline < info.output_height) {
        JSAMPROW r = row.data();
        jpeg_read_scanlines(&info, &r, 1);
    }
    // The width and height are set only after every scanline has been read without error.
    width = static_cast<int>(info.output_width);
    height = static_cast<int>(info.output_height);
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

// Reads frames from the A/V connection through the client's receiver until `count` arrived or the time
// is up. `stats`, when given, gets the receiver's counts as they stood when the last frame came, so that
// no fault is counted half.
std::vector<QelAvFrame> ReadFrames(TestConnection& av, std::size_t count, int timeoutMs = 10000,
                                   CAvStreamReceiver::Statistics* stats = nullptr) {
    std::vector<QelAvFrame> frames;
    CAvStreamReceiver receiver;
    // The sink runs inside Feed once for each complete frame, so frames only grows within the read
    // loop below.
    receiver.SetSink([&](const CAvReceivedFrame& f) {
        frames.push_back(f.Copy());
        if (stats) *stats = receiver.Stats();
    });
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // The loop ends on whichever comes first: enough frames, the peer closing, or the deadline.
    // The deadline is checked only between reads, so the last read can run past it. Bytes that
    // form no complete frame yet stay in the receiver until a later Feed.
    while (frames.size() < count && !av.PeerClosed() && std::chrono::steady_clock::now() < end) {
        const auto bytes = av.ReadSome(65536, 100);
        receiver.Feed(bytes.data(), bytes.size());
    }
    // One read can carry more frames than were asked for.
    if (frames.size() > count) frames.resize(count);
    // The result may hold fewer than count frames after a timeout or a close; callers check the
    // size themselves.
    return frames;
}

// Polls every 5 ms for up to 3 seconds and returns false if the stream mode has not reached Idle
// by then.
bool WaitForIdle(recsim::RecSim& sim) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (sim.StreamMode() != recsim::AvStreamer::Mode::Idle) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

TEST(RecSimLive, ThreeHundredFramesDecodeAsJpegWithSideData) {
    struct Case {
        const char* name;
        BYTE standard;
        bool large;
        int width, height;
        recgen::SideDataPattern side;
        int readingKind; // the one reading block every camera's frames carry
    };
    // The standard byte must come back in every frame, and the JPEG size must match the standard
    // and the large flag. Only the chosen reading kind may appear in the side data.
    const Case cases[] = {
        {"NTSC small, GPS", 1, false, 352, 240, recgen::SideDataPattern::Gps, QELSIDE_GPS},
        {"PAL large, tacho", 2, true, 704, 576, recgen::SideDataPattern::Tacho, QELSIDE_TACHO}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        recsim::RecSimOptions o = QuickOptions();
        o.standard = c.standard;
        o.large = c.large;
        o.sideData = c.side;
        SimHarness sim(o);
        TestConnection cmd, av;
        // 1 is the password reply's success result.
        ASSERT_EQ(FullLogin(*sim, cmd, av), 1u);
        const auto live = Request(cmd, MakeNetCommand(NETCMD_LIVE_START, 0));
        ASSERT_TRUE(live);
        EXPECT_EQ(live->Result(), 1u);
        // ReadFrames trims its result to 300, so ASSERT_GE fails only when too few frames arrived
        // in time.
        const std::vector<QelAvFrame> frames = ReadFrames(av, 300);
        ASSERT_GE(frames.size(), 300u);
        int video = 0, audio = 0, readings = 0, others = 0;
        std::set<DWORD> channels;
        // The vehicle's reading at each moment, as its cameras' frames carry it.
        std::map<std::pair<DWORD, DWORD>, std::set<std::vector<BYTE>>> moments;
        for (std::size_t i = 0; i < 300; ++i) {
            const QelAvFrame& f = frames[i];
            EXPECT_EQ(f.info.standard, c.standard);
            // Every frame that is not video is counted as sound and must carry a payload of
            // exactly 4000 bytes.
            if (!f.info.IsVideo()) {
                ++audio;
                EXPECT_EQ(f.Payload1().size(), 4000u);
                EXPECT_EQ(f.Payload1().size() / 160, 25u);
                continue;
            }
            ++video;
            channels.insert(f.info.channel);
            int w = 0, h = 0;
            // A failed ASSERT here returns from the whole test, so the cases after this one are
            // skipped as well.
            ASSERT_TRUE(DecodeJpeg(f.Payload1(), w, h)) << i;
            EXPECT_EQ(w, c.width);
            EXPECT_EQ(h, c.height);
            EXPECT_EQ(f.info.width, static_cast<DWORD>(c.width));
            // The side data travels in the second payload and is walked one block at a time.
            QelFrameSideData side(f.Payload2());
            QelSideBlock b;
            std::string title;
            while (side.Next(b)) {
                if (b.kind == c.readingKind) {
                    ++readings;
                    // Frames are grouped by frameTime and subSecond, and each group is a set of
                    // distinct reading bytes. Cameras that agree at a moment leave exactly one
                    // entry in it.
                    moments[{f.info.frameTime, f.info.subSecond}].insert({b.data.begin(), b.data.end()});
                } else if (b.kind == QELSIDE_GPS || b.kind == QELSIDE_TACHO) {
                    ++others;
                }
                if (b.kind == QELSIDE_TEXT) title = b.Text();
            }
            // The last text block in each frame must name that frame's channel, for example CAMERA
            // 3 on channel 3.
            EXPECT_EQ(title, "CAMERA " + std::to_string(f.info.channel));
        }
        EXPECT_GT(audio, 0);
        EXPECT_EQ(video + audio, 300);
        // All four camera channels must appear within the 300 frames.
        EXPECT_EQ(channels, (std::set<DWORD>{1, 2, 3, 4}));
        // Equal totals of readings and pictures, together with the check for other kinds, give one
        // reading block per picture on the whole.
        EXPECT_EQ(readings, video);
        EXPECT_EQ(others, 0);
        for (const auto& [moment, blocks] : moments)
            EXPECT_EQ(blocks.size(), 1u) << "cameras disagree at " << moment.first << "." << moment.second;

        ASSERT_TRUE(Request(cmd, MakeNetCommand(NETCMD_LIVE_STOP, 0)));
        // Drain what was under way, then nothing more comes.
        while (!av.ReadSome(1 << 20, 300).empty()) {
        }
        // The counter staying the same over 200 ms shows that the simulator itself stopped
        // sending, not only that the client stopped receiving.
        const auto sent = sim->AvFramesSent();
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        EXPECT_EQ(sim->AvFramesSent(), sent);
    }
}

TEST(RecSimLive, GpsMovesAndFrameTimesAdvanceInRealTime) {
    recsim::RecSimOptions o = QuickOptions();
    o.realtime = true;
    o.cameras = 1;
    // Realtime pacing with one camera at 10 frames a second lets frame times and positions change
    // while the frames are read.
    o.liveFps = 10;
    SimHarness sim(o);
    TestConnection cmd, av;
    ASSERT_EQ(FullLogin(*sim, cmd, av), 1u);
    ASSERT_TRUE(Request(cmd, MakeNetCommand(NETCMD_LIVE_START, 0)));
    const auto frames = ReadFrames(av, 25);
    ASSERT_GE(frames.size(), 25u);
    // Each coordinate is folded into one number of thousandths of a second. For example, 12
    // seconds and 345 thousandths give 12345.
    std::set<std::pair<int, int>> positions;
    DWORD first = frames.front().info.frameTime, last = first;
    for (const auto& f : frames) {
        // Frame times must never go backwards, frame to frame.
        EXPECT_GE(f.info.frameTime, last);
        last = f.info.frameTime;
        QelFrameSideData side(f.Payload2());
        QelSideBlock b;
        while (side.Next(b))
            if (b.kind == QELSIDE_GPS)
                positions.insert({b.gps.latSeconds * 1000 + b.gps.latThousandths,
                                  b.gps.lonSeconds * 1000 + b.gps.lonThousandths});
    }
    // 22 video frames at 10 a second span two seconds or more.
    EXPECT_GE(last - first, 1u);
    // More than five distinct positions show that the GPS reading moved during the stream.
    EXPECT_GT(positions.size(), 5u);
}

// A live stream set to start at a chosen time: one sound frame, then each camera, second after second.
TEST(RecSimLive, StartsAtTheTimeGiven) {
    recsim::RecSimOptions o = QuickOptions();
    o.liveFps = 1;
    o.liveStart = 1199188800; // 2008-01-01 12:00:00
    SimHarness sim(o);
    TestConnection cmd, av;
    ASSERT_EQ(FullLogin(*sim, cmd, av), 1u);
    ASSERT_TRUE(Request(cmd, MakeNetCommand(NETCMD_LIVE_START, 0)));
    const auto frames = ReadFrames(av, 10);
    // ReadFrames trims to the count, so ASSERT_EQ fails only when fewer than 10 frames arrived.
    ASSERT_EQ(frames.size(), 10u);
    constexpr DWORD t = 1199188800;
    const struct {
        bool sound;
        DWORD channel;
        DWORD time;
    } expected[] = {{true, 1, t},      {false, 1, t},    {false, 2, t},     {false, 3, t},
                    {false, 4, t},     {true, 1, t + 1}, {false, 1, t + 1}, {false, 2, t + 1},
                    {false, 3, t + 1}, {false, 4, t + 1}};
    for (std::size_t n = 0; n < frames.size(); ++n) {
        SCOPED_TRACE(n);
        // A nonzero kind marks a sound frame, and sound frames carry channel 1.
        EXPECT_EQ(frames[n].info.kind != 0, expected[n].sound);
        EXPECT_EQ(frames[n].info.channel, expected[n].channel);
        EXPECT_EQ(frames[n].info.frameTime, expected[n].time);
    }
}

// Frames sent once the stream has stalled on a client that does not read; nothing when it never stalls.
std::optional<std::uint64_t> StalledAt(recsim::RecSim& sim) {
    // Starting the two samples at different values makes the loop run at least once. After that it
    // stops as soon as two samples 300 ms apart are equal, or after 50 tries, about 15 seconds.
    std::uint64_t before = 0, after = 1;
    for (int i = 0; i < 50 && before != after; ++i) {
        before = sim.AvFramesSent();
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        after = sim.AvFramesSent();
    }
    if (before != after) return std::nullopt;
    return after;
}

TEST(RecSimLive, ClientThatStopsReadingStallsTheStream) {
    SimHarness sim;
    TestConnection cmd, av;
    ASSERT_EQ(FullLogin(*sim, cmd, av), 1u);
    ASSERT_TRUE(Request(cmd, MakeNetCommand(NETCMD_LIVE_START, 0)));
    // Not reading: the socket buffers fill and the simulator waits.
    const auto stalled = StalledAt(*sim);
    ASSERT_TRUE(stalled.has_value());
    // The count at the stall is every frame the simulator managed to send before the socket
    // buffers were full.
    const std::uint64_t after = *stalled;
    // The command side still answers while the A/V side is stalled.
    EXPECT_TRUE(Request(cmd, MakeNetCommand(NETCMD_HEARTBEAT, 0)));
    // Reading again lets it go on: more frames arrive than were sent before it stalled.
    const auto frames = ReadFrames(av, after + 20);
    EXPECT_GE(frames.size(), after + 20);
    EXPECT_GT(sim->AvFramesSent(), after);
}

// A client that connects again while the stream is still stuck on its old connection keeps the new one:
// the end of the old connection, seen late, ends only that one.
TEST(RecSimLive, ANewConnectionOutlivesTheStalledOneItReplaces) {
    SimHarness sim;
    TestConnection cmd, old;
    ASSERT_EQ(FullLogin(*sim, cmd, old), 1u);
    ASSERT_TRUE(Request(cmd, MakeNetCommand(NETCMD_LIVE_START, 0)));
    ASSERT_TRUE(StalledAt(*sim).has_value());
    // The constructor connects the new A/V connection at once.
    TestConnection av(sim->AvPort());
    // Taking the new connection makes the simulator close the old one.
    EXPECT_TRUE(old.WaitClosed());
    // Long enough for the stream's wait on the old connection to find it gone.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // With a wait of 0, this checks that the new connection is still the simulator's current one
    // after the stream found the old one gone.
    EXPECT_TRUE(sim->WaitForAvConnection(true, 0));
    // A second live start sends the stream to the new connection, and it must stay open while
    // frames arrive.
    ASSERT_TRUE(Request(cmd, MakeNetCommand(NETCMD_LIVE_START, 0)));
    EXPECT_GE(ReadFrames(av, 5).size(), 5u);
    EXPECT_FALSE(av.PeerClosed());
}

TEST(RecSimLive, PauseAndPlayHoldTheStream) {
    recsim::RecSimOptions o = QuickOptions();
    // replyPausePlay makes the simulator answer the pause and play commands, which Request waits
    // for.
    o.replyPausePlay = true;
    SimHarness sim(o);
    TestConnection cmd, av;
    ASSERT_EQ(FullLogin(*sim, cmd, av), 1u);
    // A search starts a playback stream at the given time even though no store is set.
    ASSERT_TRUE(Request(cmd, MakeNetCommand(NETCMD_SEARCH, 1199188800)));
    EXPECT_GE(ReadFrames(av, 10).size(), 10u);
    ASSERT_TRUE(Request(cmd, MakeNetCommand(NETCMD_PAUSE, 0)));
    // Everything already in flight is drained, so any later change in AvFramesSent would show the
    // pause did not hold.
    while (!av.ReadSome(1 << 20, 300).empty()) {
    }
    const auto held = sim->AvFramesSent();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(sim->AvFramesSent(), held);
    ASSERT_TRUE(Request(cmd, MakeNetCommand(NETCMD_PLAY, 0)));
    const auto frames = ReadFrames(av, 10);
    ASSERT_GE(frames.size(), 10u);
    // After play, the stream goes on from the searched time or later.
    EXPECT_GE(frames.back().info.frameTime, 1199188800u);
}

TEST(RecSimLive, AvFaultsStillLeaveFramesToFind) {
    struct Case {
        const char* name;
        recsim::SimFaults faults;
        std::uint64_t skipped; // bytes skipped per faulty frame
        bool oversized;        // the faulty frame is dropped after its info block
    };
    recsim::SimFaults garbage, zero, oversized;
    // Every third frame is followed by 64 bytes of garbage that the receiver must skip.
    garbage.garbageEvery = 3;
    garbage.garbageBytes = 64;
    zero.zeroSizeFrameEvery = 2;
    oversized.oversizedFrameEvery = 4;
    // An oversized frame's header and info block are read; the rest of its body is passed over.
    const Case cases[] = {{"garbage", garbage, 64, false},
                          {"zero size", zero, 32, false},
                          {"oversized", oversized, 0x20020 - 64, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        recsim::RecSimOptions o = QuickOptions();
        o.cameras = 1;
        o.faults = c.faults;
        SimHarness sim(o);
        TestConnection cmd, av;
        ASSERT_EQ(FullLogin(*sim, cmd, av), 1u);
        ASSERT_TRUE(Request(cmd, MakeNetCommand(NETCMD_LIVE_START, 0)));
        CAvStreamReceiver::Statistics stats;
        const auto frames = ReadFrames(av, 40, 10000, &stats);
        ASSERT_GE(frames.size(), 40u);
        EXPECT_GT(stats.bytesSkipped, 0u);
        // Every faulty frame skips the same number of bytes, so the total is a whole multiple. For
        // example, three garbage runs give 192.
        EXPECT_EQ(stats.bytesSkipped % c.skipped, 0u);
        if (c.oversized) {
            EXPECT_GT(stats.oversized, 0u);
            // In the oversized case, oversized frames are the only source of skipped bytes.
            EXPECT_EQ(stats.bytesSkipped, stats.oversized * c.skipped);
        } else {
            EXPECT_EQ(stats.oversized, 0u);
        }
        // No fault case may leave the receiver with a frame it counts as a misfit.
        EXPECT_EQ(stats.misfit, 0u);
        // Pictures around the faulty frames must still decode fully.
        for (const auto& f : frames)
            if (f.info.IsVideo()) {
                int w, h;
                EXPECT_TRUE(DecodeJpeg(f.Payload1(), w, h));
            }
    }
}

TEST(RecSimLive, FramesSpoiltOnTheWayAreRecordedAsSo) {
    recsim::RecSimOptions o = QuickOptions();
    // recordAvFrames makes the simulator keep a list of each frame it sent with its injected
    // fault, read back below through SentAvFrames.
    o.recordAvFrames = true;
    o.faults.badHeaderEvery = 5;
    o.faults.truncatedJpegEvery = 7;
    o.faults.badSideDataEvery = 3;
    o.faults.avWriteSizes = {1, 7, 20, 12, 10, 54, 3000};
    SimHarness sim(o);
    TestConnection cmd, av;
    ASSERT_EQ(FullLogin(*sim, cmd, av), 1u);
    ASSERT_TRUE(Request(cmd, MakeNetCommand(NETCMD_LIVE_START, 0)));
    const auto frames = ReadFrames(av, 60);
    ASSERT_GE(frames.size(), 60u);
    ASSERT_TRUE(Request(cmd, MakeNetCommand(NETCMD_LIVE_STOP, 0)));
    // Idle once the stream thread is past its last frame and has recorded it.
    for (int i = 0; i < 200 && sim->StreamMode() != recsim::AvStreamer::Mode::Idle; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The list is read only after the stream is idle, so it includes every frame the client could
    // have received.
    const auto sent = sim->SentAvFrames();
    std::size_t next = 0, bad = 0, truncated = 0, side = 0;
    // Walks the sent list in order and pairs each entry with the next received frame. Frames with
    // a bad header never arrive, so they use up no received frame.
    for (const auto& s : sent) {
        if (next == 60) break;
        if (s.fault == recsim::AvFrameFault::BadHeader) {
            ++bad;
            continue; // never arrives
        }
        const QelAvFrame& f = frames[next++];
        // The ASSERTs stop at the first mismatch, because a pairing that is out of step would make
        // every later comparison meaningless.
        ASSERT_EQ(f.info.frameTime, s.frameTime);
        ASSERT_EQ(f.info.subSecond, s.subSecond);
        ASSERT_EQ(f.info.channel, s.channel);
        if (!f.info.IsVideo()) continue;
        int w, h;
        const bool cut = s.fault == recsim::AvFrameFault::TruncatedJpeg;
        truncated += cut;
        // A cut picture lacks its end marker (libjpeg's memory source would make one up).
        const auto pic = f.Payload1();
        // A complete JPEG ends with the bytes 0xFF 0xD9, and only truncated pictures may lack
        // them.
        const bool ended = pic.size() >= 2 && pic[pic.size() - 2] == 0xFF && pic.back() == 0xD9;
        EXPECT_EQ(ended, !cut) << next;
        if (!cut) {
            EXPECT_TRUE(DecodeJpeg(pic, w, h)) << next;
        }
        QelFrameSideData walker(f.Payload2());
        QelSideBlock b;
        const bool spoilt = s.fault == recsim::AvFrameFault::BadSideData;
        side += spoilt;
        // Walking the side data must throw EQelFormatError exactly for frames sent with spoilt
        // side data, and never for others.
        bool threw = false;
        try {
            while (walker.Next(b)) {
            }
        } catch (const EQelFormatError&) {
            threw = true;
        }
        EXPECT_EQ(threw, spoilt) << next;
    }
    EXPECT_EQ(next, 60u);
    // These lower bounds make sure each injected fault actually occurred among the first 60
    // frames.
    EXPECT_GT(bad, 5u);
    EXPECT_GT(truncated, 2u);
    EXPECT_GT(side, 2u);
}

TEST(RecSimLive, ClosingTheAvConnection) {
    struct Case {
        const char* name;
        recsim::SimFaults faults;
        std::size_t framesFirst;
    };
    recsim::SimFaults onCommand, afterFrames;
    // The simulator closes the A/V connection when it receives the live start command, so no frame
    // is expected.
    onCommand.closeAvOnCommand = NETCMD_LIVE_START;
    afterFrames.closeAvAfterFrames = 3;
    const Case cases[] = {{"on 112", onCommand, 0}, {"after three frames", afterFrames, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        recsim::RecSimOptions o = QuickOptions();
        o.faults = c.faults;
        SimHarness sim(o);
        TestConnection cmd, av;
        ASSERT_EQ(FullLogin(*sim, cmd, av), 1u);
        ASSERT_TRUE(Request(cmd, MakeNetCommand(NETCMD_LIVE_START, 0)));
        // 1000 frames are never reached; ReadFrames returns when the peer closes, so the size is
        // what came before the close.
        const auto frames = ReadFrames(av, 1000, 10000); // ends at the close
        EXPECT_EQ(frames.size(), c.framesFirst);
        EXPECT_TRUE(av.WaitClosed(100));
        // The simulator must report that it no longer holds an A/V connection.
        EXPECT_TRUE(sim->WaitForAvConnection(false, testing_support::kEventLimitMs));
        // The command connection stays.
        EXPECT_TRUE(Request(cmd, MakeNetCommand(NETCMD_HEARTBEAT, 0)));
    }
    SimHarness sim;
    TestConnection cmd, av;
    ASSERT_EQ(FullLogin(*sim, cmd, av), 1u);
    // Closing is triggered from the test here, with no fault set, and the simulator must then take
    // a new connection and stream to it.
    sim->CloseAvConnection();
    EXPECT_TRUE(av.WaitClosed());
    // A new A/V connection is taken.
    av.Connect(sim->AvPort());
    EXPECT_TRUE(sim->WaitForAvConnection(true, testing_support::kEventLimitMs));
    ASSERT_TRUE(Request(cmd, MakeNetCommand(NETCMD_LIVE_START, 0)));
    EXPECT_GE(ReadFrames(av, 5).size(), 5u);
}

// The ways a recorder ends the client's work, each at the point the test chooses: a stream that stalls
// half-way, a drop after some frames or at once, a hang, the end of remote work and a busy status.
TEST(RecSimLive, TheRecorderEndsTheClientsWorkWhereTheTestChooses) {
    enum class End { HoldAfterFive, DropAfterFive, DropNow, Mute, EndRemoteWork, Busy, PauseLagsThree };
    struct Case {
        const char* name;
        End end;
    };
    const Case cases[] = {{"stream stalls after five frames", End::HoldAfterFive},
                          {"link dropped after five frames", End::DropAfterFive},
                          {"link dropped now", End::DropNow},
                          {"recorder hangs", End::Mute},
                          {"remote work ended", End::EndRemoteWork},
                          {"recorder busy", End::Busy},
                          {"pause three frames late", End::PauseLagsThree}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recsim::RecSimOptions o = QuickOptions();
        // Only the faults for the current case are set; the other cases run with QuickOptions
        // unchanged.
        if (c.end == End::HoldAfterFive) o.faults.holdStreamAfterFrames = 5;
        if (c.end == End::DropAfterFive) o.faults.dropLinkAfterFrames = 5;
        if (c.end == End::PauseLagsThree) {
            // One burst a second (four pictures and a sound frame): the pause falls between two.
            o.realtime = true;
            o.liveFps = 1;
            o.faults.framesAfterPause = 3;
        }
        SimHarness sim(o);
        TestConnection cmd, av;
        ASSERT_EQ(FullLogin(*sim, cmd, av), 1u);
        ASSERT_TRUE(Request(cmd, MakeNetCommand(NETCMD_LIVE_START, 0)));
        switch (c.end) {
        case End::HoldAfterFive:
            // Exactly five frames arrive within one second, yet the mode stays Live, so the stream
            // is held, not ended.
            EXPECT_EQ(ReadFrames(av, 100, 1000).size(), 5u);
            EXPECT_EQ(sim->StreamMode(), recsim::AvStreamer::Mode::Live);
            EXPECT_TRUE(Request(cmd, MakeNetCommand(NETCMD_HEARTBEAT, 0)));
            // A new stream is held after its own five frames.
            ASSERT_TRUE(Request(cmd, MakeNetCommand(NETCMD_LIVE_START, 0)));
            EXPECT_EQ(ReadFrames(av, 100, 1000).size(), 5u);
            break;
        case End::DropAfterFive:
            // Five frames arrive, then both connections close because the link is dropped.
            EXPECT_EQ(ReadFrames(av, 100, 3000).size(), 5u);
            EXPECT_TRUE(av.WaitClosed());
            EXPECT_TRUE(cmd.WaitClosed());
            break;
        case End::DropNow:
            ASSERT_GE(ReadFrames(av, 3).size(), 3u);
            sim->DropLink();
            EXPECT_TRUE(cmd.WaitClosed());
            EXPECT_TRUE(av.WaitClosed());
            // The simulator must also report that it has lost the command connection.
            EXPECT_TRUE(sim->WaitForCommandConnection(false, testing_support::kEventLimitMs));
            break;
        case End::Mute: {
            ASSERT_GE(ReadFrames(av, 3).size(), 3u);
            sim->SetMute(true);
            // Frames already in flight are drained before the sent count is taken.
            while (!av.ReadSome(1 << 20, 300).empty()) {
            }
            const std::uint64_t held = sim->AvFramesSent();
            cmd.Send(MakeNetCommand(NETCMD_HEARTBEAT, 0));
            // While muted there is no reply within 300 ms, no frame is sent, and the command log
            // has no heartbeat. The simulator has not read the command at all, yet the connection
            // stays open.
            EXPECT_FALSE(cmd.ReadPacket(300));
            EXPECT_EQ(sim->AvFramesSent(), held);
            EXPECT_TRUE(sim->Log().Commands(NETCMD_HEARTBEAT).empty());
            EXPECT_TRUE(cmd.Open());
            // Let go, it takes up what it was sent meanwhile and streams on.
            sim->SetMute(false);
            // The heartbeat sent during the mute is answered once the mute ends.
            const auto late = cmd.ReadPacket();
            ASSERT_TRUE(late);
            EXPECT_EQ(late->RetCommand(), NETCMD_HEARTBEAT);
            EXPECT_GE(ReadFrames(av, 3).size(), 3u);
            break;
        }
        case End::EndRemoteWork: {
            ASSERT_GE(ReadFrames(av, 3).size(), 3u);
            // Ending remote work sends a device event whose second argument is the value passed
            // here. The stream goes idle while the command connection stays open.
            sim->EndRemoteWork(2);
            const auto event = cmd.ReadPacket();
            ASSERT_TRUE(event);
            EXPECT_EQ(event->Command(), NETCMD_DEVICE_EVENT);
            EXPECT_EQ(event->Arg0(), DEVEVENT_REMOTE_WORK);
            EXPECT_EQ(event->Arg1(), 2u);
            EXPECT_TRUE(WaitForIdle(*sim));
            EXPECT_TRUE(cmd.Open());
            break;
        }
        case End::Busy:
            ASSERT_GE(ReadFrames(av, 3).size(), 3u);
            // The first status packet is not asked for and is read directly. The second comes from
            // an explicit request and must report the same value.
            sim->SetStatus(3, true);
            // The status comes as a 109 reply nobody asked for, and every later 109 says the same.
            for (int ask = 0; ask < 2; ++ask) {
                const auto status =
                    ask == 0 ? cmd.ReadPacket() : Request(cmd, MakeNetCommand(NETCMD_STATUS, 0));
                ASSERT_TRUE(status);
                EXPECT_EQ(status->RetCommand(), NETCMD_STATUS);
                EXPECT_EQ(status->Arg0(), 3u);
            }
            EXPECT_TRUE(WaitForIdle(*sim));
            sim->SetStatus(1, false);
            EXPECT_EQ(Request(cmd, MakeNetCommand(NETCMD_STATUS, 0))->Arg0(), 1u);
            // After the status is set back, nothing further is waiting on the command connection.
            EXPECT_TRUE(cmd.ReadSome(112, 200).empty());
            break;
        case End::PauseLagsThree:
            // Five frames make one burst, four pictures and a sound frame, as the case's comment
            // describes.
            ASSERT_EQ(ReadFrames(av, 5).size(), 5u);
            // Between two bursts.
            while (!av.ReadSome(1 << 20, 300).empty()) {
            }
            // Sent without waiting for the reply, so the frames that still come after the pause
            // can be counted. Exactly three must arrive within 2.5 seconds.
            cmd.Send(MakeNetCommand(NETCMD_PAUSE, 0));
            EXPECT_EQ(ReadFrames(av, 100, 2500).size(), 3u);
            break;
        }
    }
}

// A store of two days with one 10-second recording at 10:00 and one with events at 14:00.
struct SmallStore {
    testing_support::TempDir dir;
    std::vector<recgen::StoreRecording> recordings;
    SmallStore() {
        recgen::StoreOptions s;
        s.year = 2008;
        s.month = 1;
        s.day = 1;
        s.days = 2;
        // Two hours on each of two days give four recordings, ordered day one 10:00 and 14:00,
        // then day two 10:00 and 14:00.
        s.hours = {10, 14};
        s.secondsPerRecording = 10;
        s.stream.framesPerSecond = 1;
        s.stream.cameras = 4;
        recordings = recgen::GenerateStore(dir.Path().string(), s, recgen::RecorderIdentity{});
    }
};

// Each stored frame is encoded back to bytes, so a received frame's Encode can be compared with it
// byte for byte.
std::vector<std::vector<BYTE>> StoredFrames(const std::string& path) {
    QelAvFileReader reader(path);
    QelRecordedFrame rec;
    std::vector<std::vector<BYTE>> out;
    while (reader.Next(rec))
        out.push_back(rec.frame.Encode());
    return out;
}

TEST(RecSimStore, SearchStreamsTheRecordingAtTheTime) {
    SmallStore store;
    ASSERT_EQ(store.recordings.size(), 4u);
    recsim::RecSimOptions o = QuickOptions();
    o.store = store.dir.Path().string();
    SimHarness sim(o);
    EXPECT_EQ(sim->RecordingCount(), 4u);
    TestConnection cmd, av;
    ASSERT_EQ(FullLogin(*sim, cmd, av), 1u);
    const auto& second = store.recordings[1]; // 2008-01-01 14:00
    // Searches 5 seconds into the day-one 14:00 recording.
    ASSERT_TRUE(Request(cmd, MakeNetCommand(NETCMD_SEARCH, second.startTime + 5)));
    const auto stored = StoredFrames(store.dir.File("avfiles/" + second.fileName));
    std::size_t from = 0;
    // Skips the stored frames before the searched second; streaming must start at the first frame
    // at or after it.
    while (from < stored.size() &&
           QelAvFrame::Decode(stored[from].data(), stored[from].size()).info.frameTime < second.startTime + 5)
        ++from;
    const std::size_t n = stored.size() - from;
    // Past the end of a recording the next one follows.
    const auto frames = ReadFrames(av, n + 1);
    ASSERT_GE(frames.size(), n + 1);
    for (std::size_t i = 0; i < n; ++i)
        EXPECT_EQ(frames[i].Encode(), stored[from + i]) << i;
    // The frame right after the 14:00 recording's last one must be the first frame of day two's
    // 10:00 recording.
    EXPECT_EQ(frames[n].info.frameTime, store.recordings[2].startTime);

    // After the last recording there is nothing to stream.
    ASSERT_TRUE(Request(cmd, MakeNetCommand(NETCMD_SEARCH, store.recordings.back().endTime + 1000)));
    while (!av.ReadSome(1 << 20, 300).empty()) {
    }
    // After draining, no frame arrives and the counter stays the same, and the stream has gone
    // back to Idle.
    const auto sent = sim->AvFramesSent();
    EXPECT_TRUE(av.ReadSome(4096, 300).empty());
    EXPECT_EQ(sim->AvFramesSent(), sent);
    EXPECT_EQ(sim->StreamMode(), recsim::AvStreamer::Mode::Idle);
}

TEST(RecSimStore, BackupStreamsTheSpanAndEndsWithTheEvent) {
    SmallStore store;
    ASSERT_EQ(store.recordings.size(), 4u);
    for (std::size_t r = 0; r < 4; ++r)
        EXPECT_EQ(store.recordings[r].HasEvent(), r % 2 == 1) << r;
    recsim::RecSimOptions o = QuickOptions();
    o.store = store.dir.Path().string();
    SimHarness sim(o);
    TestConnection cmd, av;
    ASSERT_EQ(FullLogin(*sim, cmd, av), 1u);
    struct Case {
        const char* name;
        DWORD type;
        std::vector<std::size_t> recordings;
    };
    // Day one 10:00 to day two 10:00; EVENT keeps only the 14:00 recordings.
    const Case cases[] = {{"all", 0, {0, 1, 2}}, {"event", 1, {1}}};
    // The span runs from the first recording's start to the end of the third, so the fourth is
    // never included.
    const DWORD start = store.recordings[0].startTime, end = store.recordings[2].endTime;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::uint64_t bytes = 0;
        std::vector<std::vector<BYTE>> expected;
        for (std::size_t r : c.recordings) {
            // The size reply must equal the sum of the stored sizes of the recordings in the span.
            bytes += store.recordings[r].bytes;
            const auto f = StoredFrames(store.dir.File("avfiles/" + store.recordings[r].fileName));
            expected.insert(expected.end(), f.begin(), f.end());
        }
        const auto size = Request(cmd, MakeNetCommand(NETCMD_BACKUP_SIZE, start, end, c.type, 0));
        ASSERT_TRUE(size);
        EXPECT_EQ(size->Arg0(), bytes);
        // The backup starts from the sequence number of the case's first recording. It is sent
        // without Request, because both its reply and the end event come on the command
        // connection.
        cmd.Send(MakeBackupRequest(start, 0, c.type, store.recordings[c.recordings[0]].seq));
        const auto frames = ReadFrames(av, expected.size());
        ASSERT_EQ(frames.size(), expected.size());
        for (std::size_t i = 0; i < frames.size(); ++i)
            EXPECT_EQ(frames[i].Encode(), expected[i]) << i;
        // The reply to 114, then the end of the backup stream.
        std::optional<NetMsgPacket> event;
        // Reads up to three command packets to find the device event among the replies.
        for (int i = 0; i < 3 && !event; ++i) {
            const auto p = cmd.ReadPacket();
            ASSERT_TRUE(p);
            if (p->Command() == NETCMD_DEVICE_EVENT) event = p;
        }
        ASSERT_TRUE(event);
        EXPECT_EQ(event->Arg0(), DEVEVENT_BACKUP);
        EXPECT_EQ(event->Arg1(), kBackupStreamEnd);
        // Nothing may follow on the A/V connection after the end event.
        EXPECT_TRUE(av.ReadSome(4096, 200).empty());
        const auto logged = sim->Log().LastCommand(NETCMD_SEARCH);
        ASSERT_TRUE(logged);
        // The backup must reach the simulator as a search packet with the backup flag set and no
        // problem logged.
        EXPECT_TRUE(logged->packet.BackupFlag());
        EXPECT_EQ(logged->problem, "");
    }
}

} // namespace
