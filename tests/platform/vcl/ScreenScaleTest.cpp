// The scale the program is drawn at, against the main window and the work area it must fit.
#include "platform/vcl/ScreenScale.h"

#include <gtest/gtest.h>

namespace {

TEST(ScreenScale, TheDesktopsScaleWhereTheWindowFitsElseTheLargestEighthNotBelowOne) {
    struct Row {
        double desktop;
        int areaWidth, areaHeight, width, height;
        double scale;
    };
    const Row rows[] = {
        {1.25, 1920, 1050, 912, 722, 1.25}, // fits as it is
        {1.5, 1368, 1083, 912, 722, 1.5},   // to the pixel
        {1.5, 1368, 1082, 912, 722, 1.375}, // a pixel short
        {1.5, 1367, 1083, 912, 722, 1.375}, // a pixel short in width
        {2, 1920, 1050, 912, 722, 1.375},   // 1.454
        {1.25, 1366, 737, 912, 722, 1},     // 1.02: not worth blurring the skins
        {2, 1280, 690, 912, 722, 1},        // not even at 1: never shrunk below
        {1, 1280, 690, 912, 722, 1},        // the desktop's own 1 stays
        {0.8, 640, 480, 912, 722, 0.8},     // and so does a desktop below 1
        {2, 1920, 1050, 0, 0, 2},           // no window given
        {2, 0, 0, 912, 722, 2},             // no work area known
    };
    for (const Row& r : rows)
        EXPECT_EQ(ScaleToFit(r.desktop, r.areaWidth, r.areaHeight, r.width, r.height), r.scale)
            << r.desktop << " on " << r.areaWidth << " x " << r.areaHeight;
}

} // namespace
