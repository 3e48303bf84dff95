// The live stream against the simulated recorder: thousands of frames with faults mixed in, scripted
// write sizes, the queue of the step-wise playback with its paused socket, and the JPEG path.
#include "LiveRig.h"

#include "tests/support/PumpUntil.h"
#include "tools/recgen/SynthCamera.h"

using namespace live_test;

namespace {

// What the client must have seen of what was sent: every frame but the lost ones, in order, each good
// picture drawn.
std::vector<ArrivedFrame> ExpectedArrivals(const std::vector<recsim::SentAvFrame>& sent) {
    // Built in the order the recorder sent, so comparing it index by index with rig.arrived also
    // checks that frames came in order.
    std::vector<ArrivedFrame> out;
    for (const auto& s : sent) {
        // Only these two faults take a frame out of the expected list. A frame with any other
        // recorded fault is still expected to arrive.
        if (s.fault == recsim::AvFrameFault::Oversized || s.fault == recsim::AvFrameFault::BadHeader)
            continue;
        // Kind 0 is a picture frame. Only pictures can be drawn or have their side data walked,
        // because OnFrame does both only when the route says drawPicture.
        const bool video = s.kind == 0;
        // The fields follow ArrivedFrame's order. A picture with TruncatedJpeg expects drawn false
        // and sideFault false. A picture with BadSideData expects drawn true and sideFault true. A
        // non-picture frame expects both false.
        out.push_back({s.kind, s.channel, s.frameTime, s.subSecond,
                       video && s.fault != recsim::AvFrameFault::TruncatedJpeg,
                       video && s.fault == recsim::AvFrameFault::BadSideData});
    }
    return out;
}

// Counts over everything sent, including frames the client never receives.
std::size_t CountFault(const std::vector<recsim::SentAvFrame>& sent, recsim::AvFrameFault fault) {
    return static_cast<std::size_t>(
        std::count_if(sent.begin(), sent.end(), [&](const auto& s) { return s.fault == fault; }));
}

// Stops the stream and waits until everything sent has arrived.
std::vector<recsim::SentAvFrame> Drain(LiveRig& rig, int ms) {
    // Sends the stop on the command connection directly rather than through StopLive.
    // switches.live stays true, so frames still in flight are routed as before.
    EXPECT_TRUE(recsim_test::Request(rig.cmd, MakeNetCommand(NETCMD_LIVE_STOP, 0)));
    // Waiting for the streamer to go idle first means SentAvFrames is complete when the expected
    // count is taken from it.
    EXPECT_TRUE(PumpUntil([&] { return rig.sim->StreamMode() == recsim::AvStreamer::Mode::Idle; }, 5000));
    const auto sent = rig.sim->SentAvFrames();
    // Counts only the frames the client can receive, so the wait below can end even though
    // oversized and bad-header frames never arrive.
    const std::size_t want = ExpectedArrivals(sent).size();
    // Uses >= rather than ==, so surplus arrivals are caught by the size checks in the test rather
    // than by a timeout here.
    EXPECT_TRUE(PumpUntil([&] { return rig.arrived.size() >= want; }, ms))
        << rig.arrived.size() << " of " << want;
    return sent;
}

// The fault periods are all prime, so faults seldom fall on the same frame. Over at least 10000
// frames the expected counts are roughly 10000/61 ≈ 163 truncated, 10000/211 ≈ 47 oversized,
// 10000/53 ≈ 188 bad headers and 10000/13 ≈ 769 bad side data. These are the figures the lower
// bounds below sit under.
TEST(LiveStream, TenThousandFramesWithFaultsMixedIn) {
    recsim::RecSimOptions o = QuickSim();
    o.recordAvFrames = true;
    o.faults.garbageEvery = 97;
    o.faults.garbageBytes = 37;
    o.faults.zeroSizeFrameEvery = 89;
    o.faults.oversizedFrameEvery = 211;
    o.faults.badHeaderEvery = 53;
    o.faults.truncatedJpegEvery = 61;
    o.faults.badSideDataEvery = 13;
    LiveRig rig(o);
    ASSERT_NO_FATAL_FAILURE(rig.StartLive());
    // The simulator is not real-time, yet the limit is generous, since ten thousand frames go
    // through one message-pumping thread.
    ASSERT_TRUE(PumpUntil([&] { return rig.sim->AvFramesSent() >= 10000; }, 240000))
        << rig.sim->AvFramesSent() << " frames sent";
    const auto sent = Drain(rig, 30000);
    ASSERT_GE(sent.size(), 10000u);

    const std::vector<ArrivedFrame> expected = ExpectedArrivals(sent);
    // The sizes are checked first and fatally, so the indexed loop below never reads past either
    // vector.
    ASSERT_EQ(rig.arrived.size(), expected.size());
    std::size_t mismatches = 0;
    // Reporting stops after five mismatches, so one lost or extra frame early on does not print
    // thousands of failures.
    for (std::size_t i = 0; i < expected.size() && mismatches < 5; ++i)
        if (!(rig.arrived[i] == expected[i])) {
            ++mismatches;
            ADD_FAILURE() << "frame " << i << ": channel " << rig.arrived[i].channel << " time "
                          << rig.arrived[i].frameTime << "." << rig.arrived[i].subSecond << " drawn "
                          << rig.arrived[i].drawn << ", expected channel " << expected[i].channel << " time "
                          << expected[i].frameTime << "." << expected[i].subSecond << " drawn "
                          << expected[i].drawn;
        }
    // Every fault happened, and was met as it should be.
    const std::size_t truncated = CountFault(sent, recsim::AvFrameFault::TruncatedJpeg);
    EXPECT_GT(truncated, 100u);
    // pictureErrors counts each failed ShowJpegPicture. Equality means every truncated picture
    // failed and every other picture decoded.
    EXPECT_EQ(static_cast<std::size_t>(rig.pictureErrors), truncated);
    EXPECT_EQ(rig.receiver.Stats().oversized, CountFault(sent, recsim::AvFrameFault::Oversized));
    EXPECT_GT(rig.receiver.Stats().oversized, 30u);
    EXPECT_GT(CountFault(sent, recsim::AvFrameFault::BadHeader), 100u);
    EXPECT_GT(CountFault(sent, recsim::AvFrameFault::BadSideData), 500u);
    // Skipped bytes come from the garbage written between frames every 97th frame.
    EXPECT_GT(rig.receiver.Stats().bytesSkipped, 0u);
    EXPECT_EQ(rig.receiver.Stats().misfit, 0u);
    // StartLive sets awaitingFirstPicture once, so exactly one routed frame closes the wait. No
    // later picture may close it again.
    EXPECT_EQ(rig.waitsClosed, 1);
    // After the drain the receiver must not be left holding part of a frame.
    EXPECT_TRUE(rig.receiver.BetweenFrames());
    // Each screen is indexed by route.timeChannel - 1, so every screen having a picture shows that
    // all four channels were drawn.
    for (TImage* screen : rig.screens)
        EXPECT_EQ(screen->Picture()->Width(), 352);
    // The stream was stopped by command. The A/V socket must not have seen the peer close.
    EXPECT_EQ(rig.closedEvents, 0);
}

TEST(LiveStream, ScriptedWriteSizesReassembleExactly) {
    recsim::RecSimOptions o = QuickSim();
    o.recordAvFrames = true;
    // Both tiny pieces and a whole-buffer piece are written, with a 100 µs gap between writes, so
    // a single frame header or payload is split across many reads.
    o.faults.avWriteSizes = {1, 7, 20, 12, 10, 54, 333, 4096};
    o.faults.avWriteGapUs = 100;
    o.faults.garbageEvery = 7;
    o.faults.garbageBytes = 45;
    LiveRig rig(o);
    ASSERT_NO_FATAL_FAILURE(rig.StartLive());
    ASSERT_TRUE(PumpUntil([&] { return rig.sim->AvFramesSent() >= 120; }, 60000));
    const auto sent = Drain(rig, 30000);
    // Exact equality of the whole list covers order, times and drawn flags, since no frame here is
    // lost.
    EXPECT_EQ(rig.arrived, ExpectedArrivals(sent));
    EXPECT_GT(rig.receiver.Stats().shortReads, 0u);
    // Garbage goes before every 7th frame, 45 bytes each time. For 120 frames sent, 120/7 = 17
    // runs give 765 skipped bytes (integer division).
    EXPECT_EQ(rig.receiver.Stats().bytesSkipped, 45u * (sent.size() / 7));
}

TEST(LiveStream, QueuedFramesPauseTheSocketUntilResumed) {
    LiveRig rig(QuickSim());
    // Queueing is switched on before the start, so the very first frame is already queued and
    // never drawn.
    rig.switches.queue = true;
    ASSERT_NO_FATAL_FAILURE(rig.StartLive());
    for (std::size_t n = 1; n <= 4; ++n) {
        // OnFrame pauses the socket right after each push, so each round should add exactly one
        // node.
        ASSERT_TRUE(PumpUntil([&] { return rig.queue.Size() >= n; }, 5000)) << n;
        EXPECT_TRUE(rig.av->Paused());
        // Paused: nothing more comes, though the recorder has sent more.
        PumpUntil([] { return false; }, 150);
        EXPECT_EQ(rig.queue.Size(), n);
        // The data already waiting is announced again after Resume.
        rig.av->Resume();
    }
    // Every frame went to the queue, so nothing was routed to a screen.
    EXPECT_TRUE(rig.arrived.empty());
    for (TImage* screen : rig.screens)
        EXPECT_TRUE(screen->Picture()->Graphic() == nullptr || screen->Picture()->Graphic()->Empty());
    // The nodes hold whole pictures.
    while (auto node = rig.queue.PopFront()) {
        // Only picture frames are decoded. Other kinds are popped and skipped.
        if (node->Info().kind != 0) continue;
        TJPEGImage picture;
        // A queued node that held only part of a JPEG would make the load throw.
        EXPECT_NO_THROW(picture.LoadFromMemory(node->data.data(), node->data.size()));
        EXPECT_EQ(picture.Width(), 352);
    }
}

TEST(LiveStream, PeerClosingWhilePausedStillDeliversWhatWasSent) {
    recsim::RecSimOptions o = QuickSim();
    // The recorder closes the A/V connection after its third frame. By then the client has read
    // only the first and is paused.
    o.faults.closeAvAfterFrames = 3;
    LiveRig rig(o);
    rig.switches.queue = true;
    ASSERT_NO_FATAL_FAILURE(rig.StartLive());
    ASSERT_TRUE(PumpUntil([&] { return rig.queue.Size() >= 1; }, 5000));
    // Waits until the recorder's side is closed, so the rest of the data is already waiting at the
    // client when the Resumes begin.
    ASSERT_TRUE(rig.sim->WaitForAvConnection(false, 5000));
    // One frame for every Resume, then the close.
    for (int i = 0; i < 10 && rig.closedEvents == 0; ++i) {
        rig.av->Resume();
        // The round ends on whichever comes first: the next pause or the close.
        PumpUntil([&] { return rig.av->Paused() || rig.closedEvents > 0; }, testing_support::kEventLimitMs);
    }
    EXPECT_EQ(rig.queue.Size(), 3u);
    EXPECT_EQ(rig.closedEvents, 1);
    EXPECT_EQ(rig.av->State(), wsClosed);
}

TEST(LiveStream, JpegPicturesIntoAScreen) {
    recgen::SynthCamera camera(2, 704, 480);
    const std::vector<BYTE> picture = camera.Picture(1199188800, 1);
    LiveRig rig(QuickSim());
    TImage& screen = *rig.screens[0];
    TJPEGImage jpeg;
    // No picture width is given, so the picture is decoded at its full 704 by 480.
    ASSERT_TRUE(ShowJpegPicture(jpeg, screen, picture.data(), picture.size()));
    EXPECT_EQ(screen.Picture()->Width(), 704);
    EXPECT_EQ(screen.Picture()->Height(), 480);
    struct Case {
        const char* name;
        std::vector<BYTE> bytes;
    };
    // Each damaged input must fail and leave the screen's previous picture in place.
    const Case bad[] = {
        {"cut in half", {picture.begin(), picture.begin() + static_cast<std::ptrdiff_t>(picture.size() / 2)}},
        {"header only", {picture.begin(), picture.begin() + 20}},
        {"garbage", std::vector<BYTE>(5000, 0x5A)},
        {"nothing", {}},
    };
    for (const auto& c : bad) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(ShowJpegPicture(jpeg, screen, c.bytes.data(), c.bytes.size()));
        // The screen keeps the last good picture.
        EXPECT_EQ(screen.Picture()->Width(), 704);
    }
    // And the next good one still shows.
    recgen::SynthCamera small(3, 352, 240);
    const std::vector<BYTE> next = small.Picture(1199188801, 2);
    EXPECT_TRUE(ShowJpegPicture(jpeg, screen, next.data(), next.size()));
    EXPECT_EQ(screen.Picture()->Width(), 352);

    // A screen of half the picture's width or less gets it decoded at half its size; the scale follows
    // each screen, also when frames for screens of both sizes alternate.
    struct Scaled {
        int screenWidth;
        DWORD pictureWidth;
        int decodedWidth;
    };
    // The cases alternate between small and large screens, so a scale left over from the previous
    // call would show. A 360-wide screen with a 704 picture gets 352; 400 or wider gets the full
    // 704. A picture width of 0 always decodes at full size.
    const Scaled scaled[] = {{360, 704, 352}, {720, 704, 704}, {352, 704, 352},  {704, 704, 704},
                             {360, 0, 704},   {400, 704, 704}, {1950, 704, 704}, {360, 704, 352}};
    for (const auto& c : scaled) {
        SCOPED_TRACE(c.screenWidth);
        // The height is kept at two thirds of the width, for example 360 by 240.
        screen.SetBounds(-8, -3, c.screenWidth, c.screenWidth * 2 / 3);
        ASSERT_TRUE(ShowJpegPicture(jpeg, screen, picture.data(), picture.size(), c.pictureWidth));
        EXPECT_EQ(screen.Picture()->Width(), c.decodedWidth);
    }
}

} // namespace
