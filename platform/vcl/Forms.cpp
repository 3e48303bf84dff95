/*
 * Implements TForm, the top-level window, over a Qt widget held by the control's peer. The form's
 * Left, Top, Width and Height are outer bounds that include a nominal frame computed from the
 * border style, while the widget's geometry is the client area alone: UpdateWindowGeometry pushes
 * bounds to the widget and WindowGeometryChanged pulls widget changes back. Every form enters the
 * shared FormList when built and leaves it when destroyed, and one shared active-form reference,
 * kept in step with OnActivate and OnDeactivate by Activated, names the active form. Showing
 * places, raises and activates the form; closing runs CloseQuery and OnClose before hiding,
 * minimising, terminating or releasing; ShowModal either takes an installed hook's answer or
 * blocks the other visible forms and runs its own message loop. The vcl_internal functions at the
 * end carry widget-side notifications to the form.
 */
#include "platform/vcl/Forms.h"

#include "platform/core/Debug.h"
#include "platform/core/StrUtils.h"
#include "platform/vcl/ControlPeer.h"
#include "platform/vcl/DialogWindows.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/FormsInternal.h"
#include "platform/vcl/PropertyReaders.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TestHooks.h"

#include <QGuiApplication>
#include <QMetaObject>
#include <QScreen>
#include <QWindow>

#include <algorithm>

using vcl_internal::FormList;

namespace {

// Offscreen windows have no stacking; asking for it only prints warnings.
void RaiseWindow(QWidget* w) {
    if (!vcl_internal::IsOffscreen()) w->raise();
    // The activation request is still made offscreen; only the raise is skipped there.
    w->activateWindow();
}

} // namespace

TForm::TForm(TComponent* owner) : TWinControl(owner) {
    // The form is entered in the shared list before anything else in construction runs.
    FormList().push_back(this);
    // The base-class setter keeps the form hidden without running TForm's show or hide logic.
    TControl::SetVisible(false);
    SetParentFont(false);
    SetColor(clBtnFace);
    // The flags depend on whether a main form exists at this point; each later show applies them
    // again.
    ApplyWindowFlags();
    // Outer bounds default to 320 by 240, frame included.
    SetBounds(0, 0, 320, 240);
}

TForm::~TForm() {
    // The form is marked as being destroyed before anything else is torn down.
    SetDestroying();
    // A drag still in progress is ended before the form goes.
    if (drag_ != TFormDrag::None) EndDrag();
    auto& forms = FormList();
    forms.erase(std::remove(forms.begin(), forms.end(), this), forms.end());
    // The shared active-form reference is cleared if it names this form, without OnDeactivate
    // firing.
    if (vcl_internal::ActiveFormRef() == this) vcl_internal::ActiveFormRef() = nullptr;
    if (forgetReference_) forgetReference_();
}

void TForm::BeforeDestruction() {
    // OnDestroy fires only while the form is not yet marked as destroying, which is why Release
    // calls this before the delete.
    if (!ComponentState().Contains(csDestroying)) OnDestroy(this);
}

void TForm::LoadDefinition(const std::string& unitName, const TFormBindings& bindings) {
    // The unit name becomes a resource path, so unit "Main" reads forms/Main.dfm through
    // ResolveResourceFile.
    LoadDefinitionFile(ResolveResourceFile("forms/" + unitName + ".dfm"), bindings);
}

void TForm::LoadDefinitionFile(const std::string& fileName, const TFormBindings& bindings) {
    // Only the address of the bindings is kept and Notification uses it later, so the bindings
    // must outlive the form.
    bindings_ = &bindings;
    LoadComponentDefinitionFile(this, fileName, &bindings);
    // OnCreate fires once the whole definition has been read, so its handlers find every component
    // in place.
    OnCreate(this);
}

void TForm::Notification(TComponent* component, TOperation operation) {
    TWinControl::Notification(component, operation);
    // Only the removal of an actual component matters here.
    if (operation != opRemove || !component) return;
    // A removed active control leaves ActiveControl null instead of pointing at it.
    if (component == activeControl_) activeControl_ = nullptr;
    // A component that goes away leaves no dangling field behind.
    if (bindings_ && component->Owner() == this && !component->Name().empty())
        if (const auto* field = bindings_->FindField(component->Name())) field->assign(this, nullptr);
}

// Nominal frame sizes in pixels: none for bsNone, 3 and 15 for bsToolWindow, 4 and 15 for
// bsSizeToolWin, 4 and 19 for bsSizeable, and 3 and 19 for every other style, bsSingle and
// bsDialog among them.
void TForm::FrameSize(int& border, int& caption) const {
    switch (borderStyle_) {
    case bsNone:
        border = 0;
        caption = 0;
        break;
    case bsToolWindow:
        border = 3;
        caption = 15;
        break;
    case bsSizeToolWin:
        border = 4;
        caption = 15;
        break;
    case bsSizeable:
        border = 4;
        caption = 19;
        break;
    default:
        border = 3;
        caption = 19;
        break;
    }
}

TRect TForm::ClientRect() const {
    int border = 0, caption = 0;
    FrameSize(border, caption);
    // The client area is the bounds less a border on each side and the caption, never negative: a
    // 320 by 240 bsSizeable form gives 312 by 213.
    return Rect(0, 0, std::max(Width() - 2 * border, 0), std::max(Height() - 2 * border - caption, 0));
}

TPoint TForm::ClientOrigin() const {
    int border = 0, caption = 0;
    FrameSize(border, caption);
    // Screen position of the client area's top-left: a bsSingle form at (100, 50) has its client
    // origin at (103, 72).
    return Point(Left() + border, Top() + border + caption);
}

void TForm::SetBorderStyle(TFormBorderStyle value) {
    if (borderStyle_ == value) return;
    // The client area keeps its size; the frame around it changes.
    const TRect client = ClientRect();
    borderStyle_ = value;
    // The flags follow the new style before the old client size is restored around the new frame.
    ApplyWindowFlags();
    SetClientWidth(client.Width());
    SetClientHeight(client.Height());
    UpdateWindowGeometry();
}

void TForm::SetBorderIcons(TBorderIcons value) {
    // There is no early return here because ApplyWindowFlags itself returns when the flags come
    // out unchanged.
    borderIcons_ = value;
    ApplyWindowFlags();
}

void TForm::SetFormStyle(TFormStyle value) {
    formStyle_ = value;
    // Only fsStayOnTop makes the form topmost; the other styles are only stored.
    SetTopmost(value == fsStayOnTop);
}

void TForm::SetTopmost(bool value) {
    topmost_ = value;
    // Over the program's own windows, not over other programs': the window is transient for the main
    // window, which keeps it above that one, and goes over the others now.
    QWidget* w = Peer()->widget;
    // Only a shown form is raised, and never on the offscreen platform; a hidden form just keeps
    // the flag.
    if (value && w->isVisible() && !vcl_internal::IsOffscreen()) w->raise();
}

void TForm::SetAlphaBlend(bool value) {
    alphaBlend_ = value;
    ApplyOpacity();
}

void TForm::SetAlphaBlendValue(BYTE value) {
    alphaBlendValue_ = value;
    ApplyOpacity();
}

void TForm::ApplyOpacity() {
    // Maps 0 to 255 onto opacity 0.0 to 1.0, so 128 gives about 0.502; with AlphaBlend off the
    // window is fully opaque.
    Peer()->widget->setWindowOpacity(alphaBlend_ ? alphaBlendValue_ / 255.0 : 1.0);
}

void TForm::ApplyWindowFlags() {
    QWidget* w = Peer()->widget;
    TForm* main = vcl_internal::MainFormOrNull();
    // Every window but the main one stands for it on the desktop: no task-bar entry of its own.
    Qt::WindowFlags flags = main != nullptr && main != this ? Qt::Dialog : Qt::Window;
    // The tool styles replace the dialog or window choice with Qt::Tool.
    if (borderStyle_ == bsToolWindow || borderStyle_ == bsSizeToolWin) flags = Qt::Tool;
    if (borderStyle_ == bsNone) {
        flags |= Qt::FramelessWindowHint;
    } else {
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        if (borderIcons_.Contains(biSystemMenu))
            flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        // Minimise needs any style but bsDialog and maximise needs exactly bsSizeable, so
        // bsSizeToolWin never gets a maximise button.
        if (borderIcons_.Contains(biMinimize) && borderStyle_ != bsDialog)
            flags |= Qt::WindowMinimizeButtonHint;
        if (borderIcons_.Contains(biMaximize) && borderStyle_ == bsSizeable)
            flags |= Qt::WindowMaximizeButtonHint;
    }
    // Unchanged flags return at once; Qt's setWindowFlags hides the widget, so a shown form is
    // shown again afterwards with its geometry and transient parent reapplied.
    if (w->windowFlags() == flags) return;
    const bool shown = w->isVisible();
    // settingGeometry is raised around this change, as around every geometry change the form makes
    // itself.
    Peer()->settingGeometry = true;
    w->setWindowFlags(flags);
    Peer()->settingGeometry = false;
    if (shown) {
        UpdateWindowGeometry();
        ApplyTransientParent();
        w->show();
    }
}

void TForm::ApplyTransientParent() {
    // The widget is made transient for the main form's window.
    vcl_internal::MakeTransientForMainForm(Peer()->widget);
}

// The widget gets only the client area, placed at the client origin. Fixed-size styles pin the
// widget to the client size, while the sizeable ones lift any earlier pin.
void TForm::UpdateWindowGeometry() {
    int border = 0, caption = 0;
    FrameSize(border, caption);
    const TRect client = ClientRect();
    QWidget* w = Peer()->widget;
    Peer()->settingGeometry = true;
    w->setGeometry(Left() + border, Top() + border + caption, client.Width(), client.Height());
    if (borderStyle_ == bsSizeable || borderStyle_ == bsSizeToolWin) {
        w->setMinimumSize(0, 0);
        w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    } else {
        w->setFixedSize(client.Width(), client.Height());
    }
    Peer()->settingGeometry = false;
}

void TForm::BoundsChanged() {
    TWinControl::BoundsChanged();
    UpdateWindowGeometry();
    // Every move and resize, the program's own and the window manager's, reaches the form's message
    // handler as it reaches a window procedure: WM_MOVE with the client area's origin, WM_SIZE with its size.
    const TRect now = BoundsRect();
    const bool moved = now.Left != reportedBounds_.Left || now.Top != reportedBounds_.Top;
    const bool sized = now.Width() != reportedBounds_.Width() || now.Height() != reportedBounds_.Height();
    // The bounds last reported are kept, so only a real change sends a message and a call that
    // changes nothing sends neither.
    reportedBounds_ = now;
    if (moved) {
        const TPoint origin = ClientOrigin();
        // MAKELONG puts X in the low word and Y in the high word, each cut to 16 bits: a client
        // origin of (103, 72) gives 0x00480067.
        Perform(WM_MOVE, 0,
                static_cast<LPARAM>(MAKELONG(static_cast<WORD>(origin.X), static_cast<WORD>(origin.Y))));
    }
    if (sized) {
        const TRect client = ClientRect();
        // WM_SIZE carries the client size, not the outer size, always as SIZE_RESTORED.
        Perform(WM_SIZE, SIZE_RESTORED,
                static_cast<LPARAM>(
                    MAKELONG(static_cast<WORD>(client.Width()), static_cast<WORD>(client.Height()))));
    }
}

void TForm::WindowGeometryChanged() {
    QWidget* w = Peer()->widget;
    // Changes are ignored while the form is hidden or not in the normal state, so a maximised
    // window's size never becomes the form's bounds.
    if (!w->isVisible() || windowState_ != wsNormal) return;
    int border = 0, caption = 0;
    FrameSize(border, caption);
    const QRect g = w->geometry();
    Peer()->settingGeometry = true;
    // Adds the frame back: a bsSingle widget at (103, 72) sized 314 by 215 gives bounds (100, 50,
    // 320, 240).
    SetBounds(g.x() - border, g.y() - border - caption, g.width() + 2 * border,
              g.height() + 2 * border + caption);
    Peer()->settingGeometry = false;
}

void TForm::TextChanged() {
    // The caption becomes the native window title before the base class handles the change.
    Peer()->widget->setWindowTitle(vcl_internal::ToQString(Caption()));
    TWinControl::TextChanged();
}

void TForm::ColorChanged() {
    QWidget* w = Peer()->widget;
    QPalette p = w->palette();
    p.setColor(QPalette::Window, vcl_internal::ToQColor(Color()));
    w->setPalette(p);
    // Auto fill makes the widget paint its palette's Window colour behind its children.
    w->setAutoFillBackground(true);
    TWinControl::ColorChanged();
}

void TForm::SetWindowState(TWindowState value) {
    if (windowState_ == value) return;
    windowState_ = value;
    QWidget* w = Peer()->widget;
    // A hidden form only stores the state; SetVisible applies it when the form is shown.
    if (!Visible()) return;
    if (value == wsMinimized)
        w->showMinimized();
    else if (value == wsMaximized)
        w->showMaximized();
    else
        w->showNormal();
}

void TForm::WindowStateChanged() {
    const Qt::WindowStates s = Peer()->widget->windowState();
    // Minimised wins when the widget reports both minimised and maximised.
    windowState_ = (s & Qt::WindowMinimized)   ? wsMinimized
                   : (s & Qt::WindowMaximized) ? wsMaximized
                                               : wsNormal;
}

bool TForm::Showing() const {
    // For a form, showing depends on its own Visible alone, not on any parent.
    return Visible();
}

bool TForm::Active() const {
    return vcl_internal::ActiveFormRef() == this;
}

void TForm::SetActiveControl(TWinControl* control) {
    if (control == activeControl_) return;
    // The form itself or a control outside it raises EInvalidOperation; null just clears the
    // active control.
    if (control && (control == this || !ContainsControl(control)))
        throw EInvalidOperation("Invalid active control");
    activeControl_ = control;
    // Focus moves now only for a shown form and a focusable control that is not already focused;
    // otherwise the control is only remembered, and SetVisible focuses it at the next show.
    if (control && Visible() && control->CanFocus() && !control->Focused())
        control->Peer()->FocusWidget()->setFocus(Qt::OtherFocusReason);
}

// Centres by Position: poScreenCenter and poDesktopCenter on the screen's work area,
// poMainFormCenter on the main form, and poOwnerFormCenter on the owning form, or the main form
// when the owner is no form. Every other position leaves the bounds as they are. A 320 by 240 form
// on a work area of (0, 0, 1920, 1040) goes to (800, 400).
void TForm::PlaceByPosition() {
    TForm* centreOn = nullptr;
    switch (position_) {
    case poScreenCenter:
    case poDesktopCenter: {
        const TRect area = Screen->WorkAreaRect();
        SetBounds(area.Left + (area.Width() - Width()) / 2, area.Top + (area.Height() - Height()) / 2,
                  Width(), Height());
        return;
    }
    case poMainFormCenter:
        centreOn = Application->MainForm();
        break;
    case poOwnerFormCenter:
        centreOn = dynamic_cast<TForm*>(Owner());
        if (!centreOn) centreOn = Application->MainForm();
        break;
    default:
        return;
    }
    // Centring on no form, or on the form itself, as for a main form with poMainFormCenter,
    // changes nothing.
    if (centreOn && centreOn != this) {
        const TRect r = centreOn->BoundsRect();
        SetBounds(r.Left + (r.Width() - Width()) / 2, r.Top + (r.Height() - Height()) / 2, Width(), Height());
    }
}

// Clamps the window's top-left so that it fits inside the area; min comes before max, so a window
// larger than the area lines up with the area's left or top edge. A 320 by 240 window at (1800,
// 10) on (0, 0, 1920, 1040) moves to (1600, 10), and an empty area leaves the position unchanged.
TPoint PlaceInWorkArea(const TRect& window, const TRect& area) {
    if (area.Width() <= 0 || area.Height() <= 0) return Point(window.Left, window.Top);
    return Point(std::max(std::min(window.Left, area.Right - window.Width()), area.Left),
                 std::max(std::min(window.Top, area.Bottom - window.Height()), area.Top));
}

void TForm::KeepOnWorkArea() {
    const TPoint at = PlaceInWorkArea(BoundsRect(), Screen->WorkAreaRect());
    // SetBounds runs only when the position actually changes.
    if (at.X != Left() || at.Y != Top()) SetBounds(at.X, at.Y, Width(), Height());
}

void TForm::SetVisible(bool value) {
    if (value == Visible()) return;
    QWidget* w = Peer()->widget;
    if (value) {
        // Waiting fonts are applied once, on the first show.
        if (!everShown_) {
            everShown_ = true;
            ApplyWaitingFonts();
        }
        // The form is visible before OnShow runs, so its handlers see Visible true.
        TControl::SetVisible(true);
        // Position placement is done on the first show only; later shows keep wherever the form
        // was left.
        const bool first = !placed_;
        placed_ = true;
        if (first) PlaceByPosition();
        const TRect placed = BoundsRect();
        DoShow();
        // OnShow may hide or destroy the form, and then nothing more is done.
        if (!Visible() || ComponentState().Contains(csDestroying)) return;
        // OnShow may lay the form out anew (another size) without placing it itself: it is centred for
        // the layout it shows.
        const TRect shown = BoundsRect();
        if (first && shown.Left == placed.Left && shown.Top == placed.Top &&
            (shown.Width() != placed.Width() || shown.Height() != placed.Height()))
            PlaceByPosition();
        // The form is kept on the work area, and then its geometry, flags and transient parent
        // reach the widget before it is mapped in the stored window state.
        KeepOnWorkArea();
        UpdateWindowGeometry();
        ApplyWindowFlags();
        ApplyTransientParent();
        if (windowState_ == wsMinimized)
            w->showMinimized();
        else if (windowState_ == wsMaximized)
            w->showMaximized();
        else
            w->show();
        RaiseWindow(w);
        // A shown form becomes the active one, which deactivates the form that was active before.
        Activated(true);
        TWinControl* focus = activeControl_;
        // The remembered active control gets the focus if it can take it.
        if (focus && focus->CanFocus()) focus->Peer()->FocusWidget()->setFocus(Qt::ActiveWindowFocusReason);
    } else {
        // Visible is false before OnHide runs.
        TControl::SetVisible(false);
        DoHide();
        w->hide();
        if (Active()) {
            Activated(false);
            // The activation goes back to the newest visible form, as the window manager would do it.
            auto& forms = FormList();
            // The newest form is the one nearest the end of FormList, which holds forms in
            // construction order.
            for (auto it = forms.rbegin(); it != forms.rend(); ++it)
                if (*it != this && (*it)->Visible()) {
                    (*it)->Activated(true);
                    break;
                }
        }
    }
}

void TForm::SetEnabled(bool value) {
    TWinControl::SetEnabled(value);
}

void TForm::Activated(bool active) {
    // A reference into the one shared slot, so at most one form is active at a time.
    TForm*& current = vcl_internal::ActiveFormRef();
    if (active) {
        if (current == this) return;
        if (current) {
            TForm* previous = current;
            // The slot is cleared before the previous form's OnDeactivate runs, so that handler
            // sees no active form; the slot names this form before OnActivate runs.
            current = nullptr;
            previous->active_ = false;
            previous->OnDeactivate(previous);
        }
        current = this;
        active_ = true;
        OnActivate(this);
    } else if (current == this) {
        current = nullptr;
        active_ = false;
        OnDeactivate(this);
    }
}

void TForm::DoShow() {
    OnShow(this);
}
void TForm::DoHide() {
    OnHide(this);
}
void TForm::DoClose(TCloseAction& action) {
    OnClose(this, action);
}

void TForm::Show() {
    // BringToFront does nothing if OnShow left the form hidden.
    SetVisible(true);
    BringToFront();
}

void TForm::Hide() {
    SetVisible(false);
}

void TForm::BringToFront() {
    if (!Visible()) return;
    RaiseWindow(Peer()->widget);
    Activated(true);
}

bool TForm::CloseQuery() {
    // With no handler the answer stays true.
    bool canClose = true;
    OnCloseQuery(this, canClose);
    return canClose;
}

void TForm::Close() {
    // Inside ShowModal, Close only sets mrCancel; the modal loop then runs CloseModal, which asks
    // CloseQuery and OnClose.
    if (modal_) {
        modalResult_ = mrCancel;
        return;
    }
    if (!CloseQuery()) return;
    // caHide is the action OnClose starts from.
    TCloseAction action = caHide;
    DoClose(action);
    if (action == caNone) return;
    // For the main form any action but caNone terminates the application; other forms hide,
    // minimise, or for any other action, caFree among them, are released.
    if (Application->MainForm() == this)
        Application->Terminate();
    else if (action == caHide)
        Hide();
    else if (action == caMinimize)
        SetWindowState(wsMinimized);
    else
        Release();
}

void TForm::CloseRequested() {
    // A request that comes after the window went away closes nothing.
    if (!Visible()) return;
    if (Application->MainForm() == this) {
        // An input block on the main form, as during a modal loop, keeps the request from closing
        // it directly.
        if (!InputBlocked()) {
            Close();
            return;
        }
        // Not dropped while the form is out of reach: a request from outside to end, as a termination
        // signal is.
        DebugTrace("TForm::CloseRequested", "the main window is closed while it takes no input");
        // The posted WM_ENDSESSION with a nonzero WParam reaches Dispatch, which terminates the
        // application.
        PostMessage(Handle(), WM_ENDSESSION, TRUE, 0);
        return;
    }
    // What the user could not press now, the close does not press either.
    if (InputBlocked()) return;
    // A form with OnCloseRequest leaves the close to that handler; without one, only a form
    // showing the system-menu icon closes.
    if (OnCloseRequest)
        OnCloseRequest(this);
    else if (borderIcons_.Contains(biSystemMenu))
        Close();
}

void TForm::Release() {
    // A second Release before the queued deletion runs is ignored.
    if (releasing_) return;
    releasing_ = true;
    // The deletion is queued and looks the form up again by its handle, so nothing happens if
    // FindControl no longer maps that handle to a form.
    const HWND handle = Handle();
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [handle] {
            if (auto* form = dynamic_cast<TForm*>(FindControl(handle))) {
                // OnDestroy fires through BeforeDestruction before the delete.
                form->BeforeDestruction();
                delete form;
            }
        },
        Qt::QueuedConnection);
}

void TForm::CloseModal() {
    // A veto from CloseQuery counts as caNone.
    TCloseAction action = caNone;
    if (CloseQuery()) {
        action = caHide;
        DoClose(action);
    }
    // caNone puts the result back to mrNone so that the modal loop goes on; caFree queues the
    // deletion while the loop still ends, and ShowModal does the hiding for the other actions.
    if (action == caNone)
        modalResult_ = mrNone;
    else if (action == caFree)
        Release();
}

TModalResult TForm::ShowModal() {
    // A shown, disabled or already modal form raises EInvalidOperation.
    if (Visible() || !Enabled() || modal_) throw EInvalidOperation("Cannot make a visible window modal");
    // Any mouse capture is dropped before the modal state begins.
    SetCaptureControl(nullptr);
    modal_ = true;
    modalResult_ = mrNone;
    // ModalEnd's destructor runs on every way out, whether a hook answer, an early return or an
    // exception, unblocking only the forms still in FormList and clearing modal_.
    struct ModalEnd {
        TForm* form;
        std::vector<TForm*> blocked;
        ~ModalEnd() {
            for (TForm* f : blocked)
                if (std::find(FormList().begin(), FormList().end(), f) != FormList().end())
                    f->BlockInput(false);
            form->modal_ = false;
        }
    } end{this, {}};

    const TModalHook& hook = vcl_internal::ModalHook();
    // An installed hook answers without the form being shown or any loop being run.
    if (hook) {
        const int answer = hook(*this);
        // The hook's answer wins unless it is mrNone; then a result set on the form during the
        // hook, and mrCancel last, so a hook answering mrNone with nothing set gives mrCancel.
        modalResult_ = answer != mrNone ? answer : modalResult_ != mrNone ? modalResult_ : mrCancel;
        return modalResult_;
    }
    // On the offscreen platform a message box without a hook takes its CancelResult at once, with
    // a trace naming its text.
    if (auto* message = dynamic_cast<TMessageForm*>(this); message && vcl_internal::IsOffscreen()) {
        modalResult_ = message->CancelResult();
        DebugTrace("TForm::ShowModal", "no answer set for the box \"" + message->MessageText() +
                                           "\"; taking " + IntToStr(modalResult_));
        return modalResult_;
    }

    // The form active before the modal one is remembered so it can be brought back afterwards.
    TForm* previous = vcl_internal::ActiveFormRef();
    // Every other visible form has its input blocked for the length of the loop and is recorded
    // for unblocking.
    for (TForm* f : FormList())
        if (f != this && f->Visible()) {
            f->BlockInput(true);
            end.blocked.push_back(f);
        }
    Show();
    // Each pass handles one message; termination ends the loop with mrCancel, and a result set by
    // a handler goes through CloseModal, which may reset it to mrNone and keep the loop going.
    while (modalResult_ == mrNone) {
        Application->HandleMessage();
        if (Application->Terminated())
            modalResult_ = mrCancel;
        else if (modalResult_ != mrNone)
            CloseModal();
    }
    // The form is hidden, and the previous active form is brought back to the front if it still
    // exists and is shown.
    Hide();
    if (previous && previous != this && previous->Visible() &&
        std::find(FormList().begin(), FormList().end(), previous) != FormList().end())
        previous->BringToFront();
    return modalResult_;
}

bool TForm::TakesInput(const TControl* control) const {
    // Any input block shuts all input out; a disabled form still takes input for the controls it
    // keeps input for.
    if (inputBlocks_ > 0) return false;
    return Enabled() || KeepsInput(control);
}

bool TForm::KeepsInput(const TControl* control) const {
    // Walks from the control up through its parents, stopping before the form itself, so a kept
    // panel passes input on to everything inside it.
    for (const TControl* c = control; c != nullptr && c != this; c = c->Parent())
        if (std::find(keptInput_.begin(), keptInput_.end(), c) != keptInput_.end()) return true;
    return false;
}

bool TForm::MainShortCutsHeld() {
    // True when any shown form on Screen holds the main shortcuts; a hidden one does not count.
    for (int i = 0; i < Screen->FormCount(); ++i) {
        const TForm* form = Screen->Forms(i);
        if (form->holdsMainShortCuts_ && form->Visible()) return true;
    }
    return false;
}

bool TForm::IsShortCut(WORD key, TShiftState shift) {
    // With no handler nothing is a shortcut; otherwise the handler's handled flag is the answer.
    if (!OnShortCut) return false;
    TWMKey message;
    message.CharCode = key;
    message.KeyData = shift.Contains(ssAlt) ? 0x20000000 : 0;
    bool handled = false;
    OnShortCut(message, handled);
    return handled;
}

bool TForm::DialogKey(TWinControl* source, WORD key) {
    // Only Return and Escape are dialog keys, and a memo that wants returns keeps Return for
    // itself.
    if (key != VK_RETURN && key != VK_ESCAPE) return false;
    if (auto* memo = dynamic_cast<TMemo*>(source); key == VK_RETURN && memo && memo->WantReturns())
        return false;
    // Owned components are searched in order, and the first visible, enabled button that is
    // Default (for Return) or Cancel (for Escape) is clicked; buttons owned by anything but the
    // form are not considered.
    for (int i = 0; i < ComponentCount(); ++i) {
        auto* button = dynamic_cast<TButton*>(Components(i));
        if (!button || !button->Visible() || !button->Enabled()) continue;
        if ((key == VK_RETURN && button->Default()) || (key == VK_ESCAPE && button->Cancel())) {
            button->Click();
            return true;
        }
    }
    return false;
}

void TForm::StartMoving() {
    // Any capture is dropped so that the move gets the pointer.
    SetCaptureControl(nullptr);
    if (!vcl_internal::IsOffscreen()) {
        // Off the offscreen platform a system move that the window accepts is left to the window
        // manager; otherwise the form runs its own drag from the last mouse position.
        if (QWindow* window = Peer()->widget->windowHandle(); window && window->startSystemMove()) return;
    }
    RunDrag(TFormDrag::Move, vcl_internal::LastMouseScreenPos());
}

void TForm::StartSizing(TPoint from) {
    SetCaptureControl(nullptr);
    if (!vcl_internal::IsOffscreen()) {
        // System resizing is asked for from the bottom-right corner only.
        if (QWindow* window = Peer()->widget->windowHandle();
            window && window->startSystemResize(Qt::BottomEdge | Qt::RightEdge))
            return;
    }
    RunDrag(TFormDrag::Size, from);
}

void TForm::RunDrag(TFormDrag kind, TPoint anchor) {
    drag_ = kind;
    vcl_internal::BeginFormDrag(this, kind, anchor);
    // The drag runs as a loop of its own, as the platform's does: the caller goes on when it ends. A
    // release that never reaches the program (taken by another window) ends it too, and so does one
    // handled before the loop began.
    const bool realPointer = !vcl_internal::IsOffscreen();
    // The loop stops when the drag is ended elsewhere, the left button is no longer held, the
    // application terminates or the form is being destroyed.
    while (drag_ != TFormDrag::None && vcl_internal::LeftButtonHeld() && !Application->Terminated() &&
           !ComponentState().Contains(csDestroying)) {
        Application->HandleMessage();
        // With a real pointer the platform's button state is read too, so a release that never
        // arrived still ends the drag.
        if (realPointer && !(QGuiApplication::mouseButtons() & Qt::LeftButton)) break;
    }
    // EndDrag runs only if nothing inside the loop has already ended the drag.
    if (drag_ != TFormDrag::None) EndDrag();
}

void TForm::MoveBy(int dx, int dy) {
    // The form moves by the offset and keeps its size.
    SetBounds(Left() + dx, Top() + dy, Width(), Height());
}

void TForm::EndDrag() {
    drag_ = TFormDrag::None;
    vcl_internal::EndFormDrag(this);
}

void TForm::Dispatch(TMessage& message) {
    switch (message.Msg) {
    case WM_SYSCOMMAND:
        // The low four bits of WParam are masked off before matching; SC_MOVE starts a move,
        // SC_MINIMIZE minimises, SC_CLOSE closes, and any other command is swallowed with result
        // 0.
        switch (message.WParam & 0xFFF0) {
        case SC_MOVE:
            StartMoving();
            break;
        case SC_MINIMIZE:
            SetWindowState(wsMinimized);
            break;
        case SC_CLOSE:
            Close();
            break;
        default:
            break;
        }
        message.Result = 0;
        break;
    case WM_CLOSE:
        // WM_CLOSE takes the same path as the form's own Close.
        Close();
        message.Result = 0;
        break;
    case WM_ENDSESSION:
        // A form that has nothing to save lets the program end.
        if (message.WParam != 0) Application->Terminate();
        message.Result = 0;
        break;
    case WM_NCLBUTTONDOWN:
        // Only the bottom-right hit code starts sizing; the short casts keep negative screen
        // coordinates, so a low word of 0xFFF6 gives x = -10, and other hit codes go to
        // TWinControl.
        if (message.WParam == HTBOTTOMRIGHT)
            StartSizing(Point(static_cast<short>(LOWORD(static_cast<DWORD>(message.LParam))),
                              static_cast<short>(HIWORD(static_cast<DWORD>(message.LParam)))));
        else
            TWinControl::Dispatch(message);
        message.Result = 0;
        break;
    default:
        TWinControl::Dispatch(message);
        break;
    }
}

void TForm::Loaded() {
    TWinControl::Loaded();
    // Visible = True in a definition shows the form once its constructor is done.
    if (Visible()) {
        // The form is hidden again now, and a queued call shows it later if its handle still leads
        // to a form.
        TControl::SetVisible(false);
        const HWND handle = Handle();
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [handle] {
                if (auto* form = dynamic_cast<TForm*>(FindControl(handle)))
                    vcl_internal::Guarded([form] { form->Show(); });
            },
            Qt::QueuedConnection);
    }
}

// Each known property is read and applied through its setter, and true says it was handled;
// unknown names go to TWinControl::ReadProperty.
bool TForm::ReadProperty(TPropertyReader& r) {
    if (r.Is("BorderStyle")) {
        SetBorderStyle(r.Enum<TFormBorderStyle>({{"bsNone", bsNone},
                                                 {"bsSingle", bsSingle},
                                                 {"bsSizeable", bsSizeable},
                                                 {"bsDialog", bsDialog},
                                                 {"bsToolWindow", bsToolWindow},
                                                 {"bsSizeToolWin", bsSizeToolWin}}));
    } else if (r.Is("BorderIcons")) {
        SetBorderIcons(r.EnumSet<TBorderIcon>({{"biSystemMenu", biSystemMenu},
                                               {"biMinimize", biMinimize},
                                               {"biMaximize", biMaximize},
                                               {"biHelp", biHelp}}));
    } else if (r.Is("Position")) {
        SetPosition(r.Enum<TPosition>({{"poDesigned", poDesigned},
                                       {"poDefault", poDefault},
                                       {"poDefaultPosOnly", poDefaultPosOnly},
                                       {"poDefaultSizeOnly", poDefaultSizeOnly},
                                       {"poScreenCenter", poScreenCenter},
                                       {"poDesktopCenter", poDesktopCenter},
                                       {"poMainFormCenter", poMainFormCenter},
                                       {"poOwnerFormCenter", poOwnerFormCenter}}));
    } else if (r.Is("FormStyle")) {
        SetFormStyle(r.Enum<TFormStyle>({{"fsNormal", fsNormal},
                                         {"fsMDIChild", fsMDIChild},
                                         {"fsMDIForm", fsMDIForm},
                                         {"fsStayOnTop", fsStayOnTop}}));
    } else if (r.Is("WindowState")) {
        SetWindowState(r.Enum<TWindowState>(
            {{"wsNormal", wsNormal}, {"wsMinimized", wsMinimized}, {"wsMaximized", wsMaximized}}));
    } else if (r.Is("AlphaBlend")) {
        SetAlphaBlend(r.Boolean());
    } else if (r.Is("AlphaBlendValue")) {
        const int value = r.Integer();
        // Values outside 0 to 255 are reported through r.Fail before the BYTE cast.
        if (value < 0 || value > 255) r.Fail("AlphaBlendValue is 0 to 255");
        SetAlphaBlendValue(static_cast<BYTE>(value));
    } else if (r.Is("KeyPreview")) {
        SetKeyPreview(r.Boolean());
    } else if (r.Is("ActiveControl")) {
        // The callback accepts only a windowed control inside this form, never the form itself,
        // and returns false for anything else; it stores the field directly without moving focus.
        r.Reference([this](TComponent* c) {
            auto* control = dynamic_cast<TWinControl*>(c);
            if (!control || !ContainsControl(control) || control == this) return false;
            activeControl_ = control;
            return true;
        });
    } else if (r.Is("Visible")) {
        // Forms appear when they are shown, never while they are being built.
        TControl::SetVisible(r.Boolean());
    } else if (r.Is("OnCreate")) {
        OnCreate = r.Event<TNotifyEvent>();
    } else if (r.Is("OnDestroy")) {
        OnDestroy = r.Event<TNotifyEvent>();
    } else if (r.Is("OnShow")) {
        OnShow = r.Event<TNotifyEvent>();
    } else if (r.Is("OnHide")) {
        OnHide = r.Event<TNotifyEvent>();
    } else if (r.Is("OnActivate")) {
        OnActivate = r.Event<TNotifyEvent>();
    } else if (r.Is("OnDeactivate")) {
        OnDeactivate = r.Event<TNotifyEvent>();
    } else if (r.Is("OnClose")) {
        OnClose = r.Event<TCloseEvent>();
    } else if (r.Is("OnCloseQuery")) {
        OnCloseQuery = r.Event<TCloseQueryEvent>();
    } else if (r.Is("OnCloseRequest")) {
        OnCloseRequest = r.Event<TNotifyEvent>();
    } else if (r.Is("OnShortCut")) {
        OnShortCut = r.Event<TShortCutEvent>();
    } else {
        return TWinControl::ReadProperty(r);
    }
    return true;
}

// ---- what the widgets report ----

void TForm::FocusMovedTo(TWinControl* control) {
    // Focus arriving at the form itself or at a control outside it leaves ActiveControl as it is.
    if (control != this && ContainsControl(control)) activeControl_ = control;
}

namespace vcl_internal {

void MakeTransientForMainForm(QWidget* window) {
    TForm* main = MainFormOrNull();
    // Nothing is done without a main form, or for the main form's own window.
    if (main == nullptr || main->Peer()->widget == window) return;
    QWidget* mainWidget = main->Peer()->widget;
    // Both native windows exist from here on; the hint goes out when the window is mapped.
    mainWidget->winId();
    window->winId();
    // The transient parent is set only when both widgets have a QWindow.
    if (window->windowHandle() && mainWidget->windowHandle())
        window->windowHandle()->setTransientParent(mainWidget->windowHandle());
}

void FormCloseRequested(TControl* control) {
    // Controls that are not forms are ignored.
    if (auto* form = dynamic_cast<TForm*>(control)) form->CloseRequested();
}

void FormGeometryChanged(TControl* control) {
    // Controls that are not forms are ignored.
    if (auto* form = dynamic_cast<TForm*>(control)) form->WindowGeometryChanged();
}

// Only the activation of a shown form is passed on; deactivation reports are dropped.
void FormActivationChanged(TControl* control, bool active) {
    // Another program taking the activation changes nothing among the forms.
    if (auto* form = dynamic_cast<TForm*>(control); form && active && form->Visible()) form->Activated(true);
}

void FormWindowStateChanged(TControl* control) {
    // Controls that are not forms are ignored.
    if (auto* form = dynamic_cast<TForm*>(control)) form->WindowStateChanged();
}

void ControlFocusChanged(TWinControl* control, bool entering) {
    // Only focus arriving is passed on, to the control's parent form, which keeps it as its active
    // control.
    if (!entering) return;
    if (TForm* form = control->ParentForm()) form->FocusMovedTo(control);
}

} // namespace vcl_internal
