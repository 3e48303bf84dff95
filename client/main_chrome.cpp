// The borderless window's chrome: its rectangle for everyone's placement, message boxes, dragging by
// the skin, minimising and the placement of dialogs opened over it.
#include "client/main.h"

#include "client/Placement.h"
#include "playback/FileList.h"
#include "setup/Syslog.h"

#include "platform/core/Debug.h"
#include "platform/vcl/WinUser.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace {

// Ticks the placement timer waits for the dialog it was switched on for.
constexpr int kDialogTimerTicks = 200;

TForm* VisibleFormOfClass(const char* className) {
    for (int i = 0; i < Screen->FormCount(); ++i) {
        TForm* form = Screen->Forms(i);
        if (form->ClassName() == className && form->Visible()) return form;
    }
    return nullptr;
}

TRect OnScreen(const TWinControl* parent, const TRect& r) {
    const TPoint at = parent->ClientToScreen(Point(r.Left, r.Top));
    return Rect(at.X, at.Y, at.X + r.Width(), at.Y + r.Height());
}

// The window's screens and their texts, and the controls the user works with: every shown one but the
// screens and the pictures that lie behind other controls.
TMainWindowParts MainWindowParts(TFrmMain& main) {
    TMainWindowParts parts;
    TPanel* screens = main.PanelScreen;
    for (int camera = 0; camera < 4 && screens->Visible(); ++camera) {
        TPanel* panel = main.ScreenPanel(camera);
        if (!panel->Visible()) continue;
        const TRect r = OnScreen(screens, panel->BoundsRect());
        int textRight = 0;
        for (TControl* text :
             {static_cast<TControl*>(main.CameraLabel(camera)), static_cast<TControl*>(main.GpsLabel(camera)),
              static_cast<TControl*>(main.TachoLabel(camera))})
            textRight = std::max(textRight, text->Left() + text->Width());
        parts.screens.push_back(r);
        parts.texts.push_back(Rect(r.Left, r.Top, std::min(r.Right, r.Left + textRight), r.Bottom));
    }
    std::vector<TControl*> shown;
    for (int i = 0; i < main.ControlCount(); ++i)
        if (TControl* control = main.Controls(i);
            control != nullptr && control->Visible() && control != screens)
            shown.push_back(control);
    for (TControl* control : shown) {
        const TRect r = control->BoundsRect();
        const bool backdrop = std::any_of(shown.begin(), shown.end(), [&](TControl* other) {
            const TRect o = other->BoundsRect();
            return other != control && o.Left >= r.Left && o.Top >= r.Top && o.Right <= r.Right &&
                   o.Bottom <= r.Bottom;
        });
        if (!backdrop) parts.controls.push_back(OnScreen(&main, r));
    }
    return parts;
}

} // namespace

int TFrmMain::RunMessageBox(const std::string& text, const std::string& caption, int type, int areaLeft,
                            int areaTop, int areaWidth, int areaHeight) {
    TMsgDlgButtons buttons;
    switch (type) {
    case 0:
        buttons = TMsgDlgButtons{mbOK};
        break;
    case 1:
        buttons = TMsgDlgButtons{mbOK, mbCancel};
        break;
    case 4:
        buttons = TMsgDlgButtons{mbYes, mbNo};
        break;
    default:
        return -1;
    }
    DebugTrace("TFrmMain::ShowMessageBox", caption + ": " + text);
    std::unique_ptr<TForm> dialog(CreateMessageDialog(text, mtCustom, buttons));
    dialog->SetCaption(caption);
    PlaceOnArea(dialog.get(), areaLeft, areaTop, areaWidth, areaHeight, dialog->Width(), dialog->Height());
    MessageBeep(0);
    return dialog->ShowModal();
}

int TFrmMain::ShowMessageBox(const std::string& text, const std::string& caption, int type) {
    return RunMessageBox(text, caption, type, MainWindowRect.Left, MainWindowRect.Top, ClientWidth(),
                         ClientHeight());
}

int TFrmMain::ShowMessageBoxEx(const std::string& text, const std::string& caption, int type, int width,
                               int height, int left, int top) {
    return RunMessageBox(text, caption, type, left, top, width, height);
}

void TFrmMain::BtnLoglistClick(TObject*) {
    if (frmSysLog == nullptr) return;
    SysLogShown = 1;
    frmSysLog->Show();
}

void TFrmMain::MainWindowChanged() {
    // Dialogs centre on the place the window has now, also while the window manager still moves it.
    StoreMainWindowRect();
    // Placed once the change is whole: a new layout moves the controls after it has sized the window.
    if (SysLogShown != 0 || FileListShown != 0) PostMessage(Handle(), kMsgPlaceSidePanels, 0, 0);
}

void TFrmMain::PlaceSidePanels() {
    if (FullMode != 0) return;
    TMainWindowParts parts = MainWindowParts(*this);
    // The play list stands left of the window, where playback has always put it; the log right of it.
    // Their flags are set before they show: a panel never shown is not created for this.
    TForm* list = FileListShown != 0 ? static_cast<TForm*>(frmFileList) : nullptr;
    TForm* log = SysLogShown != 0 ? static_cast<TForm*>(frmSysLog) : nullptr;
    const std::pair<TForm*, TSidePanelSide> panels[] = {{list, {.leftFirst = true, .belowTop = 0}},
                                                        {log, {.leftFirst = false, .belowTop = 28}}};
    for (const auto& [panel, side] : panels) {
        if (panel == nullptr || !panel->Visible()) continue;
        const TPoint at = SidePanelPlace(BoundsRect(), panel->Width(), panel->Height(), side,
                                         Screen->WorkAreaRect(), parts);
        panel->SetBounds(at.X, at.Y, panel->Width(), panel->Height());
        parts.panels.push_back(panel->BoundsRect());
    }
}

void TFrmMain::BringSidePanelsToFront() {
    if (SysLogShown != 0)
        if (TForm* log = VisibleFormOfClass("TfrmSysLog")) log->BringToFront();
    if (FileListShown != 0)
        if (TForm* list = VisibleFormOfClass("TfrmFileList")) list->BringToFront();
}

void TFrmMain::DragWindow(TMouseButton button) {
    BringSidePanelsToFront();
    if (button != mbLeft) return;
    ReleaseCapture();
    Perform(WM_SYSCOMMAND, SC_DRAGMOVE, 0);
    BringSidePanelsToFront();
}

void TFrmMain::ImgFrame1MouseDown(TObject*, TMouseButton button, TShiftState, int, int) {
    DragWindow(button);
}

void TFrmMain::ImgFrame2MouseDown(TObject*, TMouseButton button, TShiftState, int, int) {
    DragWindow(button);
}

void TFrmMain::ImgFrame3MouseDown(TObject*, TMouseButton button, TShiftState, int, int) {
    DragWindow(button);
}

void TFrmMain::ImgHideBtnMouseDown(TObject*, TMouseButton button, TShiftState, int, int) {
    DragWindow(button);
}

void TFrmMain::ImgFrame1MouseMove(TObject*, TShiftState, int, int) {
    StoreMainWindowRect();
}

void TFrmMain::ImgFrame2MouseMove(TObject*, TShiftState, int, int) {
    StoreMainWindowRect();
}

void TFrmMain::ImgFrame3MouseMove(TObject*, TShiftState, int, int) {
    StoreMainWindowRect();
}

void TFrmMain::ImgHideBtnMouseMove(TObject*, TShiftState, int, int) {
    StoreMainWindowRect();
}

void TFrmMain::BtnMinimizeClick(TObject*) {
    Application->Minimize();
}

void TFrmMain::TimerDialogPositionTimer(TObject*) {
    // Only a dialog of this program may be moved; while the one the timer was switched on for is not
    // up yet, the main window itself is the foreground window and the timer waits for the next tick.
    const HWND window = GetForegroundWindow();
    if (window == nullptr || window == Handle()) {
        if (++dialogTimerTicks_ < kDialogTimerTicks) return;
    } else {
        TRect bounds{};
        if (GetWindowRect(window, &bounds)) {
            const TPoint at =
                CentredPlacement(MainWindowRect.Left, MainWindowRect.Top, ClientWidth(), ClientHeight(),
                                 bounds.Width(), bounds.Height(), Screen->WorkAreaRect());
            SetWindowPos(window, HWND_TOPMOST, at.X, at.Y, 0, 0, SWP_NOSIZE);
        }
    }
    dialogTimerTicks_ = 0;
    TimerDialogPosition->SetEnabled(false);
}
