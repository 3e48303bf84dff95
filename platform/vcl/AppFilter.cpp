// The application-wide routing of input: the last mouse position, mouse capture by controls, forms
// that take no input (disabled, but for the controls they keep live, or behind a modal form), the
// input a wait holds (WaitInput.h) and window moves by dragging.
#include "platform/vcl/WaitInput.h"

#include "platform/vcl/ControlPeer.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/FormsInternal.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

namespace vcl_internal {

namespace {

TPoint gLastMouse;
Qt::KeyboardModifiers gLastModifiers;
bool gLeftHeld = false;

// The form whose window follows the mouse, how, and from where.
struct TDrag {
    TForm* Form = nullptr;
    TFormDrag Kind = TFormDrag::None;
    TPoint Anchor;
    TRect Origin;
} gDrag;

// A window sized by hand keeps at least this much of itself.
constexpr int MinTrackSize = 32;

void FollowMouse() {
    TForm* form = gDrag.Form;
    const int dx = gLastMouse.X - gDrag.Anchor.X, dy = gLastMouse.Y - gDrag.Anchor.Y;
    const TRect& o = gDrag.Origin;
    Guarded([&] {
        if (gDrag.Kind == TFormDrag::Move)
            form->MoveBy(o.Left + dx - form->Left(), o.Top + dy - form->Top());
        else
            form->SetBounds(o.Left, o.Top, std::max(o.Width() + dx, MinTrackSize),
                            std::max(o.Height() + dy, MinTrackSize));
    });
}

bool IsInputEvent(QEvent::Type type) {
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ContextMenu:
    case QEvent::Enter:
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
        return true;
    default:
        return false;
    }
}

bool IsKeyEvent(QEvent::Type type) {
    return type == QEvent::KeyPress || type == QEvent::KeyRelease || type == QEvent::ShortcutOverride;
}

bool IsMouseEvent(QEvent::Type type) {
    return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
           type == QEvent::MouseButtonDblClick || type == QEvent::MouseMove;
}

// ---- The input a wait holds ----

int gWaitHolds = 0;
// Releases of presses made before the wait began, handed back when it ends.
struct THeldRelease {
    QPointer<QObject> target;
    std::unique_ptr<QEvent> event;
};
std::vector<THeldRelease> gHeldReleases;
// Buttons and keys whose press a wait refused: their releases go nowhere.
Qt::MouseButtons gRefusedButtons;
std::set<int> gRefusedKeys;

bool IsPress(QEvent::Type type) {
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
    case QEvent::Close:
        return true;
    default:
        return false;
    }
}

bool IsRelease(QEvent::Type type) {
    return type == QEvent::MouseButtonRelease || type == QEvent::KeyRelease;
}

// The stated exceptions (WaitInput.h).
bool PassesWait(QWidget* widget, QEvent::Type type) {
    // A window of the toolkit's own (a print dialog opened on a form) runs a loop of its own; a popup
    // (a combo box's list) belongs to its control.
    const QWidget* window = widget->window();
    if (dynamic_cast<const TPeerWidget*>(window) == nullptr && window->windowType() != Qt::Popup) return true;
    TForm* form = FormOfWidget(widget);
    if (form == nullptr || form->Modal()) return true;
    if (type == QEvent::Close) return form == MainFormOrNull();
    return form->KeepsInput(ControlOfWidget(widget));
}

bool ReleaseOfRefusedPress(QEvent* event) {
    if (event->type() == QEvent::KeyRelease)
        return gRefusedKeys.erase(static_cast<QKeyEvent*>(event)->key()) > 0;
    const Qt::MouseButton button = static_cast<QMouseEvent*>(event)->button();
    if (!(gRefusedButtons & button)) return false;
    gRefusedButtons &= ~button;
    return true;
}

void ForgetRefusedPress(QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
        gRefusedButtons &= ~static_cast<QMouseEvent*>(event)->button();
    else if (event->type() == QEvent::KeyPress)
        gRefusedKeys.erase(static_cast<QKeyEvent*>(event)->key());
}

// The wait takes the event: refused, or held until it ends.
bool HeldByWait(QWidget* widget, QEvent* event) {
    const QEvent::Type type = event->type();
    const bool release = IsRelease(type);
    if (!release && !IsPress(type)) return false;
    if (release && ReleaseOfRefusedPress(event)) return true;
    if (gWaitHolds == 0 || PassesWait(widget, type)) {
        // A refused press whose release never came (its window went meanwhile) takes no later release.
        ForgetRefusedPress(event);
        return false;
    }
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick)
        gRefusedButtons |= static_cast<QMouseEvent*>(event)->button();
    else if (type == QEvent::KeyPress)
        gRefusedKeys.insert(static_cast<QKeyEvent*>(event)->key());
    else if (type == QEvent::Close)
        event->ignore();
    if (release) gHeldReleases.push_back({widget, std::unique_ptr<QEvent>(event->clone())});
    return true;
}

class ApplicationFilter : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type == QEvent::Close) {
            auto* window = qobject_cast<QWidget*>(watched);
            return window != nullptr && window->isWindow() && HeldByWait(window, event);
        }
        if (!IsInputEvent(type)) return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget) return false;
        if (type == QEvent::KeyPress || type == QEvent::KeyRelease || IsMouseEvent(type))
            gLastModifiers = static_cast<QInputEvent*>(event)->modifiers();
        if (IsMouseEvent(type)) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            // A release happens where the last move left the mouse; the screen position of a release
            // queued behind moves (a drag made by a test) may be another event's.
            if (type != QEvent::MouseButtonRelease) {
                const QPoint global = mouse->globalPosition().toPoint();
                gLastMouse = Point(global.x(), global.y());
            }
            gLeftHeld = (mouse->buttons() & Qt::LeftButton) != 0;
            if (gDrag.Form) return HandleDrag(type, mouse);
        }
        if (HeldByWait(widget, event)) return true;
        TForm* form = FormOfWidget(widget);
        if (form && !form->Visible() && IsKeyEvent(type)) return RedirectToActiveForm(form, event);
        if (form && !form->TakesInput(ControlOfWidget(widget))) return true;
        if (IsMouseEvent(type) && type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick)
            return RedirectToCapture(widget, static_cast<QMouseEvent*>(event));
        return false;
    }

private:
    static bool HandleDrag(QEvent::Type type, QMouseEvent* mouse) {
        if (type == QEvent::MouseMove)
            FollowMouse();
        else if (type == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton)
            gDrag.Form->EndDrag();
        return true;
    }

    // The toolkit may still hold a window it was asked to activate, and the manager mapped only after it
    // was hidden again, as the one that has the keyboard: its keys go to the form that is active.
    static bool RedirectToActiveForm(TForm* hidden, QEvent* event) {
        TForm* active = ActiveFormRef();
        if (!active || active == hidden || !active->Visible() || !active->Peer()) return true;
        TWinControl* focus = active->ActiveControl();
        QWidget* target = focus && focus->CanFocus() && focus->Peer() ? focus->Peer()->FocusWidget()
                                                                      : active->Peer()->widget;
        std::unique_ptr<QEvent> copy(event->clone());
        QApplication::sendEvent(target, copy.get());
        return true;
    }

    // Mouse events of a captured control go to it wherever the mouse is.
    static bool RedirectToCapture(QWidget* widget, QMouseEvent* mouse) {
        TControl* capture = GetCaptureControl();
        if (!capture || !capture->Peer() || ControlOfWidget(widget) == capture) return false;
        QWidget* target = capture->Peer()->widget;
        const QPointF global = mouse->globalPosition();
        const QPointF local = target->mapFromGlobal(global);
        QMouseEvent copy(mouse->type(), local, global, mouse->button(), mouse->buttons(), mouse->modifiers());
        QApplication::sendEvent(target, &copy);
        return true;
    }
};

} // namespace

void InstallApplicationFilter() {
    static ApplicationFilter* filter = nullptr;
    if (filter) return;
    filter = new ApplicationFilter();
    QCoreApplication::instance()->installEventFilter(filter);
}

TPoint LastMouseScreenPos() {
    return gLastMouse;
}

Qt::KeyboardModifiers LastInputModifiers() {
    return gLastModifiers;
}

void BeginFormDrag(TForm* form, TFormDrag kind, TPoint anchor) {
    gDrag = TDrag{form, kind, anchor, form->BoundsRect()};
    // Where the mouse went since the press (in messages handled before the drag began) counts too.
    FollowMouse();
}

void EndFormDrag(TForm* form) {
    if (gDrag.Form == form) gDrag = TDrag{};
}

bool LeftButtonHeld() {
    return gLeftHeld;
}

void ControlDestroying(TControl* control) {
    if (control == gDrag.Form) {
        gDrag.Form->EndDrag();
        gDrag = TDrag{};
    }
}

} // namespace vcl_internal

using namespace vcl_internal;

TWaitInput::TWaitInput() {
    ++gWaitHolds;
}

TWaitInput::~TWaitInput() {
    if (--gWaitHolds > 0) return;
    std::vector<THeldRelease> held;
    held.swap(gHeldReleases);
    for (THeldRelease& r : held)
        if (r.target) QCoreApplication::postEvent(r.target, r.event.release());
}

bool WaitHoldsInput() {
    return gWaitHolds > 0;
}
