// Sound through the main window: the built-in library at start-up, recorded sound by speed and
// direction, the volume slider and its software gain, and the stream's sound from the simulated
// recorder with live sound on and off.
#include "tests/client/LoginRig.h"

#include "client/AudioLibrary.h"
#include "client/G726Audio.h"

#include "controls/Slider.h"
#include "controls/imgframe.h"
#include "playback/Qelvidfile.h"
#include "tools/recgen/SynthAudio.h"

#include "platform/audio/Mixer.h"
#include "platform/audio/WaveOut.h"
#include "tests/support/PumpUntil.h"

#include <mutex>

namespace client_tests {
namespace {

// Each test runs against the built-in sound library with its output captured, so sound can be
// counted and compared sample by sample without a sound device.
class Sound : public LoginRig {
protected:
    // The switch is suite-wide: it is turned on once before the first test and turned off after
    // the last one.
    static void SetUpTestSuite() { UseBuiltInSoundWithoutDevice(true); }
    static void TearDownTestSuite() { UseBuiltInSoundWithoutDevice(false); }

    void SetUp() override {
        // The mixer card name is set before the rig starts and cleared only after the rig is torn
        // down, so it covers the whole test.
        mixer_testing::SetMixerCard("harbek_no_such_card");
        // Every sample written to the output is appended to seen_. The lock is shared with Seen
        // and Samples, so the test reads the buffer under the same mutex the capture writes under.
        wave_out_testing::SetCapture([this](const std::int16_t* s, std::size_t n) {
            std::lock_guard<std::mutex> lock(mutex_);
            seen_.insert(seen_.end(), s, s + n);
        });
        // The capture is installed before the base SetUp so that sound played during start-up is
        // caught too. TearDown undoes the steps in reverse order.
        LoginRig::SetUp();
    }
    void TearDown() override {
        LoginRig::TearDown();
        wave_out_testing::SetCapture(nullptr);
        mixer_testing::SetMixerCard("");
    }
    std::size_t Seen() {
        std::lock_guard<std::mutex> lock(mutex_);
        return seen_.size();
    }
    // Returns a copy taken under the lock, so the caller can compare it while capture goes on.
    std::vector<std::int16_t> Samples() {
        std::lock_guard<std::mutex> lock(mutex_);
        return seen_;
    }

    std::mutex mutex_;
    std::vector<std::int16_t> seen_;
};

TEST_F(Sound, StartUpMakesTheDecoderForBlocksOf160Bytes) {
    ASSERT_NE(FrmMain->AudioLibrary, nullptr);
    ASSERT_NE(FrmMain->G726Audio, nullptr);
    EXPECT_EQ(FrmMain->G726Audio->BlockBytes(), 160);
}

// These cases show 2 samples per byte, in whole 160-byte blocks, only when playing forward at X1.
TEST_F(Sound, RecordedSoundPlaysWholeBlocksOnlyForwardAtNormalSpeed) {
    struct Case {
        std::size_t bytes;
        BYTE forward;
        int speed;
        std::size_t samples;
    };
    // For example, 800 bytes are 5 blocks and give 1600 samples. 850 bytes also give 1600, because
    // the 50-byte tail is no whole block. 159 bytes give nothing and 160 give 320. X2, or any
    // backward speed, plays nothing.
    const Case cases[] = {{800, 1, 1, 1600}, {850, 1, 1, 1600}, {159, 1, 1, 0}, {160, 1, 1, 320},
                          {800, 1, 2, 0},    {800, 0, 1, 0},    {800, 0, 4, 0}};
    recgen::SynthAudio tone;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.bytes << " bytes, forward " << int(c.forward) << ", X" << c.speed);
        const std::vector<BYTE> data = tone.Next(c.bytes);
        FrmMain->PlayForward = c.forward;
        FrmMain->PlaySpeed = c.speed;
        // Cleared for each case so that each count stands alone.
        seen_.clear();
        FrmMain->PlayAudioData(data.data(), data.size());
        EXPECT_EQ(Seen(), c.samples);
    }
}

// The record sits in the ring's last slot with one record pending. Playing it should release its
// payload, wrap the read index to 0 and empty the count.
TEST_F(Sound, AnAudioRecordIsPlayedAndLeavesTheRing) {
    CQelVideoFile& reader = *FrmMain->VideoReader;
    std::vector<QelFrameRecord>& ring = reader.AudioRing();
    ASSERT_GE(ring.size(), 2u);
    QelRingHead& head = reader.AudioHead();
    head.readIndex = static_cast<int>(ring.size()) - 1;
    head.writeIndex = 0;
    head.count = 1;
    recgen::SynthAudio tone;
    const std::vector<BYTE> data = tone.Next(4000);
    QelFrameRecord& record = ring.back();
    record.payloadLen1 = 4000;
    record.payload1 = std::make_unique<BYTE[]>(4000);
    std::copy(data.begin(), data.end(), record.payload1.get());
    FrmMain->PlayForward = 1;
    FrmMain->PlaySpeed = 1;
    FrmMain->PlayAudioRecord(head.readIndex);
    // 4000 bytes are 25 blocks of 160, and at 2 samples per byte that gives 8000 samples.
    EXPECT_EQ(Seen(), 8000u);
    EXPECT_EQ(record.payload1, nullptr);
    EXPECT_EQ(head.readIndex, 0);
    EXPECT_EQ(head.count.load(), 0);
    // Out of the ring: nothing.
    FrmMain->PlayAudioRecord(-1);
    FrmMain->PlayAudioRecord(static_cast<int>(ring.size()));
    EXPECT_EQ(Seen(), 8000u);
}

TEST_F(Sound, TheVolumeSliderMapsToTheGain) {
    struct Case {
        int knob;
        double percent;
        int speakerFrame;
    };
    // The knob runs 0 to 1000 and the volume is knob / 10 percent, so 371 gives 37.1% and a gain
    // of 0.371. Only knob 0 changes the speaker image to frame 1.
    const Case cases[] = {{0, 0, 1}, {500, 50, 0}, {1000, 100, 0}, {371, 37.1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.knob);
        FrmMain->SliderVolume->SetKnobPos(c.knob);
        FrmMain->SliderVolumeMouseUp(FrmMain->SliderVolume, mbLeft, TShiftState(), 0, 0);
        EXPECT_NEAR(FrmMain->GetVolume(), c.percent, 0.01);
        EXPECT_NEAR(WaveOutGain(), c.percent / 100, 0.0001);
        EXPECT_EQ(FrmMain->ImgFrame4->CurrentFrame(), c.speakerFrame);
    }
}

TEST_F(Sound, TheKnobFollowsTheVolumeWithAMarkForAFraction) {
    struct Case {
        float percent;
        int knob;
    };
    // The cases show the knob takes ten times the whole percent, plus 1 when there is a fraction:
    // 37.5 gives 371 and 99.9 gives 991, while 40 gives exactly 400.
    for (const Case c : {Case{37.5F, 371}, Case{40, 400}, Case{0, 0}, Case{100, 1000}, Case{99.9F, 991}}) {
        SCOPED_TRACE(c.percent);
        FrmMain->SetVolume(c.percent);
        // The knob is checked only after the volume timer's tick, which is what carries the volume
        // over to the slider.
        FrmMain->TimerVolumeTimer(FrmMain->TimerVolume);
        EXPECT_EQ(FrmMain->SliderVolume->KnobPos(), c.knob);
    }
}

TEST_F(Sound, WhileLoggedInReleasingTheSliderChangesNothing) {
    recsim::RecSim& sim = StartSim();
    LogIn(sim);
    ASSERT_TRUE(PumpReal([&] { return FrmMain->LoggedIn == 1; }));
    // The volume is set to 60 before the knob is moved to 100 (10%). The volume staying at 60
    // shows that the release was ignored.
    FrmMain->SetVolume(60);
    FrmMain->SliderVolume->SetKnobPos(100);
    FrmMain->SliderVolumeMouseUp(FrmMain->SliderVolume, mbLeft, TShiftState(), 0, 0);
    EXPECT_NEAR(FrmMain->GetVolume(), 60, 0.01);
}

TEST_F(Sound, TheStreamsSoundReachesTheOutputInOrderOnlyWithLiveSoundOn) {
    // Live sound on first, then off, each with a fresh simulated recorder and log-in.
    for (BYTE live : {BYTE{1}, BYTE{0}}) {
        SCOPED_TRACE(int(live));
        recsim::RecSimOptions o = QuickSimOptions();
        o.recordAvFrames = true;
        o.cameras = 1;
        o.liveFps = 5;
        recsim::RecSim& sim = StartSim(o);
        LogIn(sim);
        ASSERT_TRUE(PumpReal([&] { return FrmMain->LoggedIn == 1; }));
        ASSERT_TRUE(sim.WaitForAvConnection(true, testing_support::kEventLimitMs));
        seen_.clear();
        FrmMain->LiveSound = live;
        FrmMain->BtnLiveClick(FrmMain->BtnLive);
        ASSERT_TRUE(FrmMain->LiveActive());
        // Counts the sent frames whose kind is non-zero; the test takes these as the audio frames.
        auto audioSent = [&] {
            std::size_t n = 0;
            for (const auto& s : sim.SentAvFrames())
                n += s.kind != 0;
            return n;
        };
        ASSERT_TRUE(PumpReal([&] { return audioSent() >= 4; }, 20000));
        // Live is stopped, and the test waits until the recorder is idle so that the sent count
        // stops growing. It then waits until the receiver has taken every sent frame, so that all
        // the sound has reached the output before it is compared.
        ASSERT_EQ(FrmMain->SendCommandAndWait(NETCMD_LIVE_STOP, 0, kReplyLimitMs), 1);
        ASSERT_TRUE(PumpReal([&] { return sim.StreamMode() == recsim::AvStreamer::Mode::Idle; }));
        const std::size_t sent = sim.SentAvFrames().size();
        ASSERT_TRUE(PumpReal([&] { return FrmMain->AvReceiver.Stats().frames >= sent; }, 20000));
        const std::size_t audioFrames = audioSent();
        if (live == 0) {
            EXPECT_EQ(Seen(), 0u);
            continue;
        }
        // The recorder's tone from its start, decoded as one stream: every block, none twice.
        recgen::SynthAudio tone;
        // Each audio frame carries one second of coded tone. A new SynthAudio starts the tone from
        // its beginning, as the recorder's did. Decoding the whole run at once gives the expected
        // samples, so equal vectors mean every block arrived, in order, and none twice.
        const std::vector<BYTE> coded = tone.Next(audioFrames * recgen::kG726BytesPerSecond);
        CG726Decoder decoder;
        const std::vector<std::int16_t> expected = decoder.Decode(coded.data(), coded.size());
        const std::vector<std::int16_t> got = Samples();
        EXPECT_EQ(got.size(), expected.size());
        EXPECT_TRUE(got == expected);
    }
}

} // namespace
} // namespace client_tests
