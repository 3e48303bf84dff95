#include "platform/vcl/ScreenScale.h"

#include "platform/core/Debug.h"
#include "platform/core/StrUtils.h"
#include "platform/vcl/QtSupport.h"

#include <QApplication>
#include <QByteArray>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

int largestWidth = 0;
int largestHeight = 0;

constexpr char kScaleVariable[] = "QT_SCALE_FACTOR";

} // namespace

void SetLargestMainWindow(int width, int height) {
    largestWidth = width;
    largestHeight = height;
}

double ScaleToFit(double desktop, int areaWidth, int areaHeight, int width, int height) {
    if (width <= 0 || height <= 0 || areaWidth <= 0 || areaHeight <= 0 || desktop <= 1) return desktop;
    const double fit =
        std::min(static_cast<double>(areaWidth) / width, static_cast<double>(areaHeight) / height);
    if (fit >= desktop) return desktop;
    // Eighths: the skins are resampled at a plain ratio, and a scale a hair above 1 would only blur them.
    return std::max(1.0, std::floor(fit * 8) / 8);
}

namespace vcl_internal {

QApplication* MakeFittingApplication(const std::function<QApplication*()>& make) {
    QApplication* app = make();
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr || largestWidth <= 0 || largestHeight <= 0) return app;
    const double desktop = screen->devicePixelRatio();
    // The toolkit gives the work area in its own pixels, rounded: on the screen it is at least this.
    const QRect area = screen->availableGeometry();
    const auto device = [desktop](int side) { return static_cast<int>(std::ceil((side - 0.5) * desktop)); };
    const double scale =
        ScaleToFit(desktop, device(area.width()), device(area.height()), largestWidth, largestHeight);
    if (scale == desktop) return app;

    // The toolkit reads its factor once, as its application object is made: it is made again with the
    // factor that gives `scale`, the desktop's other factors staying as they are.
    std::optional<QByteArray> asked;
    if (qEnvironmentVariableIsSet(kScaleVariable)) asked = qgetenv(kScaleVariable);
    bool valid = false;
    double factor = asked ? asked->toDouble(&valid) : 1.0;
    if (!valid || !(factor > 0)) factor = 1.0;
    delete app;
    qputenv(kScaleVariable, QByteArray::number(factor * scale / desktop, 'g', 17));
    app = make();
    // The programs this one starts (a file manager, a browser) are drawn at the desktop's scale.
    if (asked)
        qputenv(kScaleVariable, *asked);
    else
        qunsetenv(kScaleVariable);
    DebugTrace("TScreen",
               Format("drawn at a scale of %g, not the desktop's %g: the main window (%d x %d) on a "
                      "work area of %d x %d",
                      scale, desktop, largestWidth, largestHeight, device(area.width()),
                      device(area.height())));
    return app;
}

} // namespace vcl_internal
