/*
 * Maps Win32 window-manager calls onto the forms layer and Qt. A handle is first resolved through
 * FindControl to a TWinControl, and only when that fails through DialogOfHandle to an open
 * dialog's QWidget, so most calls have a control branch and a dialog branch. Keyboard and pointer
 * queries go to Qt, except offscreen, where the last recorded input event takes the device's
 * place. The forms layer keeps capture as a control, and GetCapture turns it back into a handle. A
 * process-wide atomic counter records every MessageBeep so tests can read it through BeepCount.
 */
#include "platform/vcl/WinUser.h"

#include "platform/vcl/ControlPeer.h"
#include "platform/vcl/DialogWindows.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/FormsInternal.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <atomic>

namespace {

// Incremented by every MessageBeep, offscreen too, and read by BeepCount. It is atomic, so it is
// read and written without a lock.
std::atomic<int> gBeeps{0};

// Converts Qt's left/top/width/height to TRect's left, top, right, bottom. A QRect at (10, 20)
// sized 300x200 becomes right 310, bottom 220. The right edge comes from width rather than
// QRect::right(), which is one less.
TRect ToRect(const QRect& r) {
    return Rect(r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
}

} // namespace

SHORT GetAsyncKeyState(int virtualKey) {
    vcl_internal::EnsureGuiApplication();
    bool down = false;
    // Offscreen there is no keyboard to ask: the last input event (a test's) stands for it.
    const Qt::KeyboardModifiers mods = vcl_internal::IsOffscreen()
                                           ? vcl_internal::LastInputModifiers()
                                           : QGuiApplication::queryKeyboardModifiers();
    // Mouse buttons come from Qt in both modes; only the modifiers have an offscreen substitute.
    const Qt::MouseButtons buttons = QGuiApplication::mouseButtons();
    // Only Shift, Control, Alt and the three mouse buttons are mapped. Any other code, letters and
    // function keys included, falls to default and reads as up.
    switch (virtualKey) {
    case VK_SHIFT:
        down = mods & Qt::ShiftModifier;
        break;
    case VK_CONTROL:
        down = mods & Qt::ControlModifier;
        break;
    case VK_MENU:
        down = mods & Qt::AltModifier;
        break;
    case VK_LBUTTON:
        down = buttons & Qt::LeftButton;
        break;
    case VK_RBUTTON:
        down = buttons & Qt::RightButton;
        break;
    case VK_MBUTTON:
        down = buttons & Qt::MiddleButton;
        break;
    default:
        break;
    }
    // Only bit 15 is ever set. As a SHORT, 0x8000 is negative, so a caller testing for a result
    // below 0 sees the key as down.
    return down ? static_cast<SHORT>(0x8000) : 0;
}

SHORT GetKeyState(int virtualKey) {
    // Returns the same live state as GetAsyncKeyState; nothing is tied to the message queue.
    return GetAsyncKeyState(virtualKey);
}

BOOL GetCursorPos(TPoint* point) {
    // A null out-pointer fails before the application is touched.
    if (!point) return FALSE;
    vcl_internal::EnsureGuiApplication();
    if (vcl_internal::IsOffscreen()) {
        // No pointer exists: the last mouse event (a test's) stands for it.
        *point = vcl_internal::LastMouseScreenPos();
        return TRUE;
    }
    const QPoint p = QCursor::pos();
    *point = Point(p.x(), p.y());
    return TRUE;
}

BOOL SetCursorPos(int x, int y) {
    vcl_internal::EnsureGuiApplication();
    QCursor::setPos(x, y);
    return TRUE;
}

HWND SetCapture(HWND window) {
    // Read before any change so it can be returned as the previous capture, or nullptr if there
    // was none.
    HWND previous = GetCapture();
    // A handle that FindControl does not resolve, a dialog's for example, leaves capture
    // unchanged, but the previous handle is still returned.
    if (TWinControl* control = FindControl(window)) SetCaptureControl(control);
    return previous;
}

BOOL ReleaseCapture() {
    SetCaptureControl(nullptr);
    return TRUE;
}

HWND GetCapture() {
    TControl* control = GetCaptureControl();
    // A graphic control has no handle of its own, so a capture it holds is reported under its
    // parent's handle. HandleAllocated is checked first, so only an existing handle is returned;
    // otherwise the result is nullptr.
    auto* windowed = dynamic_cast<TWinControl*>(control);
    if (!windowed && control) windowed = control->Parent();
    return windowed && windowed->HandleAllocated() ? windowed->Handle() : nullptr;
}

HWND GetForegroundWindow() {
    // An open dialog is checked first, so it is reported even while a form is active.
    if (HWND dialog = vcl_internal::ActiveDialogHandle()) return dialog;
    TForm* form = vcl_internal::ActiveFormRef();
    return form ? form->Handle() : nullptr;
}

HWND GetActiveWindow() {
    return GetForegroundWindow();
}

BOOL SetForegroundWindow(HWND window) {
    // Forms go through BringToFront, and dialogs are raised and activated through Qt. Any other
    // handle, a non-form windowed control included, returns FALSE.
    if (auto* form = dynamic_cast<TForm*>(FindControl(window))) {
        form->BringToFront();
        return TRUE;
    }
    if (QWidget* w = vcl_internal::DialogOfHandle(window)) {
        w->raise();
        w->activateWindow();
        return TRUE;
    }
    return FALSE;
}

BOOL GetWindowRect(HWND window, TRect* rect) {
    if (!rect) return FALSE;
    if (TWinControl* control = FindControl(window)) {
        // A form's BoundsRect is its screen rectangle with the frame. For a child control, the
        // screen origin comes from ClientOrigin and its size is added to it: origin (100, 50) and
        // size 80x20 give (100, 50, 180, 70).
        if (dynamic_cast<TForm*>(control)) {
            *rect = control->BoundsRect();
        } else {
            const TPoint origin = control->ClientOrigin();
            *rect = Rect(origin.X, origin.Y, origin.X + control->Width(), origin.Y + control->Height());
        }
        return TRUE;
    }
    if (QWidget* w = vcl_internal::DialogOfHandle(window)) {
        *rect = ToRect(w->frameGeometry());
        return TRUE;
    }
    return FALSE;
}

BOOL GetClientRect(HWND window, TRect* rect) {
    if (!rect) return FALSE;
    if (TWinControl* control = FindControl(window)) {
        *rect = control->ClientRect();
        return TRUE;
    }
    if (QWidget* w = vcl_internal::DialogOfHandle(window)) {
        *rect = Rect(0, 0, w->width(), w->height());
        return TRUE;
    }
    return FALSE;
}

BOOL IsWindowVisible(HWND window) {
    if (TWinControl* control = FindControl(window)) return control->Showing() ? TRUE : FALSE;
    QWidget* w = vcl_internal::DialogOfHandle(window);
    return w && w->isVisible() ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND window) {
    if (TWinControl* control = FindControl(window)) return control->Enabled() ? TRUE : FALSE;
    // An open dialog always counts as enabled.
    return vcl_internal::DialogOfHandle(window) ? TRUE : FALSE;
}

BOOL EnableWindow(HWND window, BOOL enable) {
    TWinControl* control = FindControl(window);
    if (!control) return FALSE;
    // Captured before the change because the return value reports the earlier state: TRUE means
    // the window was disabled before the call, whatever enable is.
    const bool wasDisabled = !control->Enabled();
    control->SetEnabled(enable != FALSE);
    return wasDisabled ? TRUE : FALSE;
}

BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags) {
    TWinControl* control = FindControl(window);
    QWidget* dialog = control ? nullptr : vcl_internal::DialogOfHandle(window);
    if (!control && !dialog) return FALSE;
    if (control) {
        // Z-order is honoured only for forms, and only for the two topmost values; HWND_TOP and
        // HWND_BOTTOM leave it unchanged.
        if (auto* form = dynamic_cast<TForm*>(control); form && !(flags & SWP_NOZORDER)) {
            if (insertAfter == HWND_TOPMOST)
                form->SetTopmost(true);
            else if (insertAfter == HWND_NOTOPMOST)
                form->SetTopmost(false);
        }
        // Each NOMOVE/NOSIZE flag keeps the current values, so a single SetBounds applies the
        // whole change. With SWP_NOSIZE, x=10 and y=20 on a 300x200 control, the call is
        // SetBounds(10, 20, 300, 200).
        const int left = (flags & SWP_NOMOVE) ? control->Left() : x;
        const int top = (flags & SWP_NOMOVE) ? control->Top() : y;
        const int w = (flags & SWP_NOSIZE) ? control->Width() : width;
        const int h = (flags & SWP_NOSIZE) ? control->Height() : height;
        control->SetBounds(left, top, w, h);
        // When both flags are given, Hide runs last and wins.
        if (flags & SWP_SHOWWINDOW) control->Show();
        if (flags & SWP_HIDEWINDOW) control->Hide();
        return TRUE;
    }
    // Above the program's other windows, as for a form.
    if (insertAfter == HWND_TOPMOST && !(flags & SWP_NOZORDER) && !vcl_internal::IsOffscreen())
        dialog->raise();
    // Dialog move and resize are separate Qt calls, so each flag skips only its own call.
    if (!(flags & SWP_NOMOVE)) dialog->move(x, y);
    if (!(flags & SWP_NOSIZE)) dialog->resize(width, height);
    return TRUE;
}

BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL) {
    // SWP_NOZORDER keeps a move from touching the topmost state; the repaint argument is ignored.
    return SetWindowPos(window, nullptr, x, y, width, height, SWP_NOZORDER);
}

BOOL ShowWindow(HWND window, int command) {
    TWinControl* control = FindControl(window);
    if (!control) return FALSE;
    // The control's own Visible flag is read before the command, because the return value reports
    // whether the control was visible before.
    const BOOL wasVisible = control->Visible() ? TRUE : FALSE;
    auto* form = dynamic_cast<TForm*>(control);
    // Window states apply only to forms; for other controls every command except SW_HIDE just
    // shows. SW_SHOWNORMAL, SW_SHOW and unknown commands take the default Show without changing a
    // form's state.
    switch (command) {
    case SW_HIDE:
        control->Hide();
        break;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
        if (form) form->SetWindowState(wsMinimized);
        control->Show();
        break;
    case SW_SHOWMAXIMIZED:
        if (form) form->SetWindowState(wsMaximized);
        control->Show();
        break;
    case SW_RESTORE:
        if (form) form->SetWindowState(wsNormal);
        control->Show();
        break;
    default:
        control->Show();
        break;
    }
    return wasVisible;
}

BOOL SystemParametersInfo(UINT action, UINT, void* value, UINT) {
    // Only SPI_GETWORKAREA is answered, and value must point to a TRect.
    if (action != SPI_GETWORKAREA || !value) return FALSE;
    *static_cast<TRect*>(value) = Screen->WorkAreaRect();
    return TRUE;
}

int GetSystemMetrics(int index) {
    // Only the screen width and height are answered; every other index returns 0.
    switch (index) {
    case SM_CXSCREEN:
        return Screen->Width();
    case SM_CYSCREEN:
        return Screen->Height();
    default:
        return 0;
    }
}

BOOL MessageBeep(UINT) {
    ++gBeeps;
    // The beep is counted even offscreen, where no sound is played, so tests can check that it
    // happened.
    if (!vcl_internal::IsOffscreen()) QApplication::beep();
    return TRUE;
}

int BeepCount() {
    return gBeeps.load();
}
