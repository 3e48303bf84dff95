// The fast buttons change the speed from the frame on the screen: through X1, X2, X4, X8 and back to X1,
// forwards and backwards, each camera's pictures go on from the last one shown, leaving out no more than
// the speeds around the click skip.
#include "tests/playback/EngineRig.h"

namespace engine_tests {
namespace {

constexpr DWORD kStart = 1199178000; // 2008-01-01 09:00:00
constexpr int kFps = 30;
constexpr int kTicksPerSpeed = 40;

// One leg of the walk: the speed a click sets, and the most frames of a camera that may be left out
// between two of its pictures on the screen (the larger skip of the speeds before and after the click).
struct Leg {
    int speed;
    int skip;
};
constexpr Leg kLegs[] = {{1, 1}, {2, 2}, {4, 4}, {8, 8}, {1, 8}};

// A picture that stayed on its screen at the end of a tick, and the leg it came in.
struct Seen {
    std::size_t leg;
    Shown frame;
};

// The frame's place in the recording, counted in frames of its camera.
long Place(const Shown& s) {
    return static_cast<long>(s.time - kStart) * kFps + static_cast<long>(s.stamp) - 1;
}

class SpeedChange : public EngineRig {
protected:
    // Plays the first leg, then clicks the fast button for each further one, ticking a while in each.
    std::vector<Seen> Walk(bool forward) {
        std::vector<Seen> seen;
        for (std::size_t leg = 0; leg < std::size(kLegs); ++leg) {
            if (leg > 0) {
                forward ? FrmMain->BtnFastPlayClick(FrmMain->BtnFastPlay)
                        : FrmMain->BtnFastReverseClick(FrmMain->BtnFastReverse);
            }
            EXPECT_EQ(FrmMain->PlaySpeed, kLegs[leg].speed);
            for (int tick = 0; tick < kTicksPerSpeed; ++tick) {
                const std::size_t before = shown.size();
                Tick(forward);
                // Of several pictures of one camera in a tick, the last is the one the user sees.
                for (DWORD channel = 1; channel <= 4; ++channel)
                    for (std::size_t i = shown.size(); i-- > before;)
                        if (shown[i].channel == channel) {
                            seen.push_back({leg, shown[i]});
                            break;
                        }
            }
        }
        return seen;
    }
};

TEST_F(SpeedChange, EachClickGoesOnFromTheFrameOnTheScreen) {
    // Four cameras at 30 pictures a second with sound, as a recorder records them.
    MakeList({recmaker::Stream(kStart, 50, kFps, 4, true)});
    for (const bool forward : {true, false}) {
        SCOPED_TRACE(forward ? "forward" : "reverse");
        // Forwards from the start, backwards from the end.
        FrmMain->BtnStopClick(FrmMain->BtnStop);
        if (forward) {
            FrmMain->BtnPlayClick(FrmMain->BtnPlay);
        } else {
            FrmMain->BtnLastClick(FrmMain->BtnLast);
            FrmMain->BtnReverseClick(FrmMain->BtnReverse);
        }
        const std::vector<Seen> seen = Walk(forward);
        for (DWORD channel = 1; channel <= 4; ++channel) {
            SCOPED_TRACE(channel);
            const Seen* previous = nullptr;
            for (const Seen& s : seen) {
                if (s.frame.channel != channel) continue;
                if (previous != nullptr) {
                    const long step = (Place(s.frame) - Place(previous->frame)) * (forward ? 1 : -1);
                    EXPECT_GE(step, 1) << "at " << Place(s.frame);
                    EXPECT_LE(step - 1, kLegs[s.leg].skip)
                        << "left out from " << Place(previous->frame) << " to " << Place(s.frame);
                }
                previous = &s;
            }
            // The camera was on the screen in the last leg too.
            ASSERT_NE(previous, nullptr);
            EXPECT_EQ(previous->leg, std::size(kLegs) - 1);
        }
    }
}

} // namespace
} // namespace engine_tests
