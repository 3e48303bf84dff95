/*
 * Checks the recgen synthesizers against independent readers. The G.726 audio is decoded with
 * spandsp and measured, and the camera picture is checked for refused arguments and its leading
 * bytes. The stream's interleaving of audio and video frames is walked by time, along with its
 * rates and event window. The side data is parsed block by block for each camera. Each test builds
 * a generator, pulls output from it and judges that output through the format's own types, such as
 * QelAvFrame and QelFrameSideData.
 */
#include "formats/QelSideData.h"
#include "platform/core/Exceptions.h"
#include "tools/recgen/SynthAudio.h"
#include "tools/recgen/SynthCamera.h"
#include "tools/recgen/SynthStream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <spandsp.h>

namespace {

TEST(SynthAudio, DecodesToTheTone) {
    recgen::SynthAudio audio(500.0);
    // One second of coded audio: at 32 kbit/s G.726 carries four bits per sample, so 8000 samples
    // fit into 4000 bytes, two samples to a byte.
    const std::vector<BYTE> coded = audio.Next(recgen::kG726BytesPerSecond);
    ASSERT_EQ(coded.size(), 4000u);
    // The decoder uses the same 32000 bit rate and right-hand packing, so each byte yields two
    // 16-bit linear samples; a packing mismatch would change the sample count or turn the tone
    // into noise.
    g726_state_t* dec = g726_init(nullptr, 32000, G726_ENCODING_LINEAR, G726_PACKING_RIGHT);
    std::vector<int16_t> pcm(8000);
    const int n = g726_decode(dec, pcm.data(), coded.data(), static_cast<int>(coded.size()));
    g726_free(dec);
    ASSERT_EQ(n, 8000);
    // Skip the coder's start-up, then count sign changes: a 500 Hz tone crosses zero 1000 times a second.
    int crossings = 0;
    double energy = 0;
    // Starting at 801 drops the first tenth of a second; the loop then compares 7199 neighbouring
    // pairs, about 0.9 s, so about 900 crossings are expected, with 30 either way allowed.
    for (int i = 801; i < 8000; ++i) {
        if ((pcm[i - 1] < 0) != (pcm[i] < 0)) ++crossings;
        energy += double(pcm[i]) * pcm[i];
    }
    EXPECT_NEAR(crossings, 900, 30);
    // The RMS over those 7199 samples must exceed 1500, so a near-silent decode fails even if
    // low-level noise happened to cross zero the right number of times.
    EXPECT_GT(std::sqrt(energy / 7199), 1500.0);
}

TEST(SynthCamera, RefusesImpossibleCameras) {
    // The first argument is refused at 0 and at 5 but accepted at 2 below; the second is refused
    // at 8 and the third at 5000.
    EXPECT_THROW(recgen::SynthCamera(0, 352, 240), EInvalidArgument);
    EXPECT_THROW(recgen::SynthCamera(5, 352, 240), EInvalidArgument);
    EXPECT_THROW(recgen::SynthCamera(1, 8, 240), EInvalidArgument);
    EXPECT_THROW(recgen::SynthCamera(1, 352, 5000), EInvalidArgument);
    recgen::SynthCamera cam(2, 352, 240);
    // The same first argument with a second argument of 0 and then 1 must give different bytes;
    // both pictures begin with 0xFF 0xD8, the JPEG start-of-image marker.
    const auto a = cam.Picture(100, 0), b = cam.Picture(100, 1);
    EXPECT_NE(a, b); // the pattern moves
    ASSERT_GT(a.size(), 4u);
    EXPECT_EQ(a[0], 0xFF);
    EXPECT_EQ(a[1], 0xD8);
}

TEST(SynthStream, OrderRatesAndEvents) {
    recgen::SynthStreamOptions o;
    o.standard = QELSTD_PAL;
    o.framesPerSecond = 3;
    o.events = {{1002, 1010}};
    // PAL at 3 frames a second, starting at time 1000, with one event window from 1002 up to 1010.
    recgen::SynthStream s(o, 1000);
    EXPECT_EQ(s.Rate(), 3);
    DWORD last = 0;
    int audio = 0, video = 0, events = 0;
    // Stopping once Time() reaches 1012 covers seconds 1000 through 1011, which is twelve seconds.
    while (s.Time() < 1012) {
        const QelAvFrame f = s.Next();
        // frameTime must never step back across the interleaved audio and video frames.
        EXPECT_GE(f.info.frameTime, last);
        last = f.info.frameTime;
        EXPECT_EQ(f.info.standard, QELSTD_PAL);
        if (!f.info.IsVideo()) {
            ++audio;
            continue;
        }
        ++video;
        EXPECT_EQ(f.info.width, 352u);
        EXPECT_EQ(f.info.height, 288u);
        // subSecond numbers the frame within its second, so at 3 frames a second it stays in 0..2.
        EXPECT_LT(f.info.subSecond, 3u);
        if (f.info.eventState) {
            ++events;
            EXPECT_GE(f.info.frameTime, 1002u);
            EXPECT_LT(f.info.frameTime, 1010u);
        }
    }
    EXPECT_EQ(audio, 12);
    // Twelve seconds give one audio frame each, and 12 × 3 × 4 = 144 video frames.
    EXPECT_EQ(video, 12 * 3 * 4);
    EXPECT_GT(events, 0);
    // After a seek the stream starts the new second with its audio frame, and the frame after that
    // carries the new time of 5000.
    s.Seek(5000);
    EXPECT_FALSE(s.Next().info.IsVideo());
    EXPECT_EQ(s.Next().info.frameTime, 5000u);
}

TEST(SynthSideData, PatternsOfTheVehicle) {
    using P = recgen::SideDataPattern;
    constexpr int L = QELSIDE_LAMPS, G = QELSIDE_GPS, T = QELSIDE_TACHO, X = QELSIDE_TEXT;
    struct Case {
        const char* name;
        P pattern;
        std::vector<int> kinds[4]; // cameras 1..4
    };
    const Case cases[] = {
        {"gps", P::Gps, {{L, G, X}, {L, G, X}, {L, G, X}, {L, G, X}}},
        {"tacho", P::Tacho, {{L, T, X}, {L, T, X}, {L, T, X}, {L, T, X}}},
        {"mixed", P::Mixed, {{L, G, X}, {L, T, X}, {L, G, X}, {L, T, X}}},
        {"none", P::None, {{}, {}, {}, {}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(recgen::SideDataPatternNamed(c.name), c.pattern);
        // One moment of the vehicle: the cameras' frames differ only in their titles, the last block
        // (its code and "CAMERA n").
        constexpr std::ptrdiff_t kTitleBlock = 4 + 8;
        std::vector<BYTE> first;
        for (int channel = 1; channel <= 4; ++channel) {
            // Every channel is built for the same moment (1000, 7), so any difference between
            // channels comes from the channel number alone.
            const auto bytes = recgen::SynthSideData(c.pattern, channel, 1000, 7);
            QelFrameSideData side(bytes);
            QelSideBlock b;
            std::vector<int> kinds;
            // Next fills b with one block at a time until it returns false; the kinds are
            // collected in order and compared as a whole list.
            while (side.Next(b)) {
                kinds.push_back(b.kind);
                if (b.kind == X) {
                    EXPECT_EQ(b.Text(), "CAMERA " + std::to_string(channel));
                }
            }
            EXPECT_EQ(kinds, c.kinds[channel - 1]) << channel;
            if (channel == 1) first = bytes;
            // Only Gps and Tacho are compared byte for byte: Mixed alternates GPS and tacho blocks
            // between cameras, and None has no blocks. Equal sizes are required before std::equal
            // skips the final 12 bytes.
            if ((c.pattern == P::Gps || c.pattern == P::Tacho) && channel > 1) {
                ASSERT_EQ(bytes.size(), first.size());
                EXPECT_TRUE(std::equal(bytes.begin(), bytes.end() - kTitleBlock, first.begin())) << channel;
            }
        }
    }
    // Name lookup ignores case, and a comma-separated list or an empty name gives no pattern.
    EXPECT_EQ(recgen::SideDataPatternNamed("TACHO"), P::Tacho);
    EXPECT_FALSE(recgen::SideDataPatternNamed("gps,tacho"));
    EXPECT_FALSE(recgen::SideDataPatternNamed(""));
    // Two fixes whose first argument differs by 60 must differ, while the first fix sits at
    // degrees 37 and 126.
    const QelGpsFix a = recgen::SynthGpsFix(0, 0), b = recgen::SynthGpsFix(60, 0);
    EXPECT_EQ(a.latDegrees, 37);
    EXPECT_EQ(a.lonDegrees, 126);
    EXPECT_NE(a, b);
}

} // namespace
