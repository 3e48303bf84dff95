#include "setup/Syslog.h"

#include "client/main.h"

#include "platform/vcl/WinUser.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

TFormVar<TfrmSysLog> frmSysLog;

TfrmSysLog::TfrmSysLog(TComponent* owner) : TForm(owner) {
    LoadDefinition("Syslog", Bindings());
}

const TFormBindings& TfrmSysLog::Bindings() {
    static const TFormBindings bindings =
        TFormBindings()
            .AddField("ImgFrame1", &TfrmSysLog::ImgFrame1)
            .AddField("BtnClose", &TfrmSysLog::BtnClose)
            .AddField("lbLog", &TfrmSysLog::lbLog)
            .AddMethod("FormShow", &TfrmSysLog::FormShow)
            .AddMethod("ImgFrame1MouseDown", &TfrmSysLog::ImgFrame1MouseDown)
            .AddMethod("BtnCloseClick", &TfrmSysLog::BtnCloseClick);
    return bindings;
}

namespace {

long long Overlap(const TRect& a, const TRect& b) {
    const long long w = std::min(a.Right, b.Right) - std::max(a.Left, b.Left);
    const long long h = std::min(a.Bottom, b.Bottom) - std::max(a.Top, b.Top);
    return w > 0 && h > 0 ? w * h : 0;
}

// What the user works with on the main window: its visible controls but the screens (which the panel
// may cover) and the pictures that lie behind other controls.
std::vector<TRect> MainWindowControls() {
    std::vector<TRect> out;
    std::vector<TControl*> shown;
    for (int i = 0; i < FrmMain->ControlCount(); ++i) {
        TControl* control = FrmMain->Controls(i);
        if (control != nullptr && control->Visible() && control != FrmMain->PanelScreen)
            shown.push_back(control);
    }
    for (TControl* control : shown) {
        const TRect r = control->BoundsRect();
        const bool backdrop = std::any_of(shown.begin(), shown.end(), [&](TControl* other) {
            const TRect o = other->BoundsRect();
            return other != control && o.Left >= r.Left && o.Top >= r.Top && o.Right <= r.Right &&
                   o.Bottom <= r.Bottom;
        });
        if (backdrop) continue;
        const TPoint at = FrmMain->ClientToScreen(Point(r.Left, r.Top));
        out.push_back(Rect(at.X, at.Y, at.X + r.Width(), at.Y + r.Height()));
    }
    return out;
}

} // namespace

TPoint LogPanelPlace(const TRect& main, int width, int height, const TRect& workArea,
                     const std::vector<TRect>& controls) {
    constexpr int kBelowTop = 28;
    auto clampX = [&](int x) { return std::max(workArea.Left, std::min(x, workArea.Right - width)); };
    auto clampY = [&](int y) { return std::max(workArea.Top, std::min(y, workArea.Bottom - height)); };
    const int top = clampY(main.Top + kBelowTop);
    // Beside the window where the work area has room, right before left; then against the work area's
    // edges, left first, and beside each control; at the usual top or just above or below a control.
    std::vector<int> xs;
    if (main.Right + width <= workArea.Right) xs.push_back(main.Right);
    if (main.Left - width >= workArea.Left) xs.push_back(main.Left - width);
    xs.insert(xs.end(), {workArea.Left, workArea.Right - width});
    std::vector<int> ys{top, workArea.Top, workArea.Bottom - height};
    for (const TRect& c : controls) {
        xs.insert(xs.end(), {c.Right, c.Left - width});
        ys.insert(ys.end(), {c.Bottom, c.Top - height});
    }
    struct Cost {
        long long controls, shift, window;
        auto operator<=>(const Cost&) const = default;
    };
    TPoint best = Point(clampX(xs[0]), top);
    std::optional<Cost> bestCost;
    for (const int candidateX : xs) {
        const int x = clampX(candidateX);
        for (const int candidateY : ys) {
            const int y = clampY(candidateY);
            const TRect panel = Rect(x, y, x + width, y + height);
            Cost cost{0, std::abs(y - top), Overlap(panel, main)};
            for (const TRect& c : controls)
                cost.controls += Overlap(panel, c);
            if (!bestCost || cost < *bestCost) {
                bestCost = cost;
                best = Point(x, y);
            }
        }
    }
    return best;
}

void TfrmSysLog::FormShow(TObject*) {
    SetClientWidth(ImgFrame1->Width());
    SetClientHeight(ImgFrame1->Height());
    if (FrmMain == nullptr) return;
    const TRect main = Rect(FrmMain->Left(), FrmMain->Top(), FrmMain->Left() + FrmMain->Width(),
                            FrmMain->Top() + FrmMain->Height());
    const TPoint at = LogPanelPlace(main, Width(), Height(), Screen->WorkAreaRect(), MainWindowControls());
    SetLeft(at.X);
    SetTop(at.Y);
}

void TfrmSysLog::ImgFrame1MouseDown(TObject*, TMouseButton button, TShiftState, int, int) {
    if (button != mbLeft) return;
    ReleaseCapture();
    Perform(WM_SYSCOMMAND, SC_DRAGMOVE, 0);
}

void TfrmSysLog::BtnCloseClick(TObject*) {
    Close();
    if (FrmMain != nullptr) FrmMain->SysLogShown = 0;
}
