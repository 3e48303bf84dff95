#include "client/Placement.h"

#include "platform/vcl/Forms.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

TPoint CentredPlacement(int areaLeft, int areaTop, int areaWidth, int areaHeight, int width, int height,
                        const TRect& workArea) {
    const int x = areaLeft + (areaWidth - width) / 2;
    const int y = areaTop + (areaHeight - height) / 2;
    return PlaceInWorkArea(Rect(x, y, x + width, y + height), workArea);
}

namespace {

long long Overlap(const TRect& a, const TRect& b) {
    const long long w = std::min(a.Right, b.Right) - std::max(a.Left, b.Left);
    const long long h = std::min(a.Bottom, b.Bottom) - std::max(a.Top, b.Top);
    return w > 0 && h > 0 ? w * h : 0;
}

long long Covered(const TRect& panel, const std::vector<TRect>& rects) {
    long long sum = 0;
    for (const TRect& r : rects)
        sum += Overlap(panel, r);
    return sum;
}

} // namespace

TPoint SidePanelPlace(const TRect& main, int width, int height, const TSidePanelSide& side,
                      const TRect& workArea, const TMainWindowParts& parts) {
    auto onArea = [&](int x, int y) { return PlaceInWorkArea(Rect(x, y, x + width, y + height), workArea); };
    const int top = onArea(main.Left, main.Top + side.belowTop).Y;
    // Beside the window where the work area has room, the liked side first, then beside the panels
    // already there; then against the work area's edges, left first, and beside each part; at the usual
    // top or just above or below a part.
    std::vector<int> xs;
    const bool roomRight = main.Right + width <= workArea.Right;
    const bool roomLeft = main.Left - width >= workArea.Left;
    if (roomRight && !side.leftFirst) xs.push_back(main.Right);
    if (roomLeft) xs.push_back(main.Left - width);
    if (roomRight && side.leftFirst) xs.push_back(main.Right);
    for (const TRect& r : parts.panels)
        xs.insert(xs.end(), {r.Right, r.Left - width});
    xs.insert(xs.end(), {workArea.Left, workArea.Right - width});
    std::vector<int> ys{top, workArea.Top, workArea.Bottom - height};
    for (const auto* rects : {&parts.texts, &parts.screens, &parts.panels, &parts.controls})
        for (const TRect& r : *rects) {
            xs.insert(xs.end(), {r.Right, r.Left - width});
            ys.insert(ys.end(), {r.Bottom, r.Top - height});
        }
    // A screen's texts say what the picture is (camera, position, speed): a place that hides less of
    // them wins over any other, then one that hides less of the pictures, of another panel, of the
    // controls.
    struct Cost {
        long long texts, screens, panels, controls, shift, window;
        auto operator<=>(const Cost&) const = default;
    };
    TPoint best = onArea(xs[0], top);
    std::optional<Cost> bestCost;
    for (const int x : xs)
        for (const int y : ys) {
            const TPoint at = onArea(x, y);
            const TRect panel = Rect(at.X, at.Y, at.X + width, at.Y + height);
            const Cost cost{Covered(panel, parts.texts),  Covered(panel, parts.screens),
                            Covered(panel, parts.panels), Covered(panel, parts.controls),
                            std::abs(at.Y - top),         Overlap(panel, main)};
            if (!bestCost || cost < *bestCost) {
                bestCost = cost;
                best = at;
            }
        }
    return best;
}
