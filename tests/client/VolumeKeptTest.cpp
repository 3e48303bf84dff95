// The volume without a sound mixer is the program's own gain: what the user left it at comes back at
// the next start, kept in setup.ini.
#include "tests/client/ClientWindowsSupport.h"

#include "controls/Slider.h"
#include "controls/imgframe.h"

#include "platform/audio/Mixer.h"
#include "platform/core/IniFiles.h"

namespace client_tests {
namespace {

using testing_support::FakeTick;

constexpr const char* kNoMixer = "harbek_no_such_card";

class VolumeKept : public ClientWindows {
protected:
    void SetUp() override {
        mixer_testing::SetMixerCard(kNoMixer);
        ClientWindows::SetUp();
    }
    void TearDown() override {
        ClientWindows::TearDown();
        mixer_testing::SetMixerCard("");
    }
    // The program started afresh: a new process, whose gain starts at full.
    void Start() {
        form_testing::ResetApplication();
        ForgetHarbekWindows();
        mixer_testing::SetMixerCard(kNoMixer);
        CreateClientWindows();
        StartMain();
    }
    static void PowerOff() {
        FakeTick tick(1000, 100);
        FrmMain->BtnPowerClick(FrmMain->BtnPower);
        ASSERT_TRUE(Application->Terminated());
    }
};

TEST_F(VolumeKept, WithoutAMixerTheVolumeComesBackAtTheNextStart) {
    // The knob shows whole percents, and a mark for a fraction (the volume timer's way).
    const struct {
        int knob;
        const char* kept;
        double percent;
        int knobShown;
        int speakerFrame;
    } cases[] = {
        {371, "37.1", 37.1, 371, 0}, {0, "0", 0, 0, 1}, {1000, "100", 100, 1000, 0}, {55, "5.5", 5.5, 51, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.knob);
        Start();
        FrmMain->SliderVolume->SetKnobPos(c.knob);
        FrmMain->SliderVolumeMouseUp(FrmMain->SliderVolume, mbLeft, TShiftState(), 0, 0);
        PowerOff();
        EXPECT_EQ(TIniFile(HomeFile("setup.ini")).ReadString("sound", "volume", ""), c.kept);

        Start();
        EXPECT_NEAR(FrmMain->GetVolume(), c.percent, 0.001);
        EXPECT_NEAR(WaveOutGain(), c.percent / 100, 0.00001);
        EXPECT_EQ(FrmMain->SliderVolume->KnobPos(), c.knobShown);
        EXPECT_EQ(FrmMain->ImgFrame4->CurrentFrame(), c.speakerFrame);
        PowerOff();
    }
}

TEST_F(VolumeKept, AKeptVolumeThatIsNoNumberStartsAtFullAndOneOutsideIsClamped) {
    for (const char* kept : {"loud", "nan", "-inf", "250", "-3"}) {
        SCOPED_TRACE(kept);
        TIniFile(HomeFile("setup.ini")).WriteString("sound", "volume", kept);
        Start();
        const double expected = std::string(kept) == "-3" ? 0 : 100;
        EXPECT_EQ(FrmMain->GetVolume(), expected);
        EXPECT_EQ(WaveOutGain(), expected / 100);
    }
}

} // namespace
} // namespace client_tests
