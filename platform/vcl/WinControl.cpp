/*
 * Gives windowed controls their children, tab order, handle and layout, and routes keys through
 * the form before the control's own handlers. Children sit in controls_ from back to front, and
 * their widgets are restacked to match, with graphic children kept below windowed ones. Windowed
 * children also sit in the parent's tabList_, which a child's destructor and SetTabOrder edit
 * directly and UpdateTabOrder hands on to the toolkit. A static map from handles back to controls
 * is filled when Handle() first allocates a handle and emptied by the destructor.
 */
#include "platform/core/StrUtils.h"
#include "platform/vcl/ControlPeer.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/FormReader.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/FormsInternal.h"
#include "platform/vcl/WinUser.h"

#include <QApplication>
#include <QWidget>

#include <algorithm>
#include <map>

namespace {

// A function-local static is built on first use, so FindControl works from any static initialiser;
// a handle whose control has been destroyed finds nullptr.
std::map<HWND, TWinControl*>& HandleMap() {
    static std::map<HWND, TWinControl*> map;
    return map;
}

bool IsWindowed(const TControl* c) {
    return dynamic_cast<const TWinControl*>(c) != nullptr;
}

} // namespace

TWinControl* FindControl(HWND handle) {
    auto it = HandleMap().find(handle);
    return it == HandleMap().end() ? nullptr : it->second;
}

TWinControl::TWinControl(TComponent* owner) : TControl(owner) {
    SetControlStyle(ControlStyle() + TControlStyle(csAcceptsControls));
}

TWinControl::~TWinControl() {
    SetDestroying();
    // Out of the parent's tab order now: once this is only a TControl the parent cannot tell.
    if (TWinControl* parent = Parent()) {
        auto& list = parent->tabList_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
    // Children go first, whoever owns them, as the class library does.
    while (!controls_.empty())
        delete controls_.back();
    // A handle exists only if Handle() was ever called; the map entry goes before the handle is
    // freed, so no lookup reaches a control that is being destroyed.
    if (handle_) {
        HandleMap().erase(handle_);
        DeallocateHWnd(handle_);
        handle_ = nullptr;
    }
}

TControl* TWinControl::Controls(int index) const {
    // The valid range is 0 to ControlCount() - 1: with three children, index 3 throws "List index
    // out of bounds (3)".
    if (index < 0 || index >= ControlCount())
        throw EListError(Format("List index out of bounds (%d)", index));
    return controls_[static_cast<std::size_t>(index)];
}

bool TWinControl::ContainsControl(const TControl* control) const {
    // The walk starts at the control itself, so a control contains itself; nullptr gives false.
    for (const TControl* c = control; c; c = c->Parent())
        if (c == this) return true;
    return false;
}

void TWinControl::InsertControl(TControl* control) {
    // Null, and a control already parented here, are ignored, so a child is never listed twice.
    if (!control || control->parent_ == this) return;
    // Appended last, which is the front; RestackChild then places its widget to match. A new
    // windowed child also comes last in tab order.
    controls_.push_back(control);
    control->parent_ = this;
    QWidget* w = control->Peer()->widget;
    w->setParent(Peer()->widget);
    RestackChild(control, true);
    if (auto* windowed = dynamic_cast<TWinControl*>(control)) {
        tabList_.push_back(windowed);
        UpdateTabOrder();
    }
    control->UpdateWidgetGeometry();
    control->UpdateWidgetVisibility();
    // Inherited font and colour are taken only once the child has its parent; aligned children
    // make the whole layout run again.
    if (control->ParentFont()) control->ParentFontChanged();
    if (!control->WidgetFontWaits()) control->ApplyWaitingFonts(); // moved onto a window already shown
    if (control->ParentColor()) control->ParentColorChanged();
    if (control->Align() != alNone) AlignControls();
}

void TWinControl::RemoveControl(TControl* control) {
    auto it = std::find(controls_.begin(), controls_.end(), control);
    if (it == controls_.end()) return;
    controls_.erase(it);
    if (auto* windowed = dynamic_cast<TWinControl*>(control))
        tabList_.erase(std::remove(tabList_.begin(), tabList_.end(), windowed), tabList_.end());
    control->parent_ = nullptr;
    // Hidden and unparented so the widget stops drawing inside this control.
    if (QWidget* w = control->Peer() ? control->Peer()->widget : nullptr) {
        w->hide();
        w->setParent(nullptr);
    }
    // While this control is being destroyed its children leave one by one, and laying them out
    // each time would only move doomed controls.
    if (control->Align() != alNone && !ComponentState().Contains(csDestroying)) AlignControls();
}

void TWinControl::RestackChild(TControl* control, bool toFront) {
    auto it = std::find(controls_.begin(), controls_.end(), control);
    if (it != controls_.end()) {
        controls_.erase(it);
        if (toFront)
            controls_.push_back(control);
        else
            controls_.insert(controls_.begin(), control);
    }
    // Graphic controls stay below every windowed sibling, as they paint on their parent.
    QWidget* w = control->Peer()->widget;
    const bool windowed = IsWindowed(control);
    // The easy cases need no search: a windowed child to the front, or a graphic one to the back.
    if (windowed == toFront) {
        if (windowed)
            w->raise();
        else
            w->lower();
        return;
    }
    // The windowed siblings sit on top, so the lowest of them is found walking down from the top until
    // the first graphic one.
    QWidget* lowestWindowed = nullptr;
    const QObjectList& children = Peer()->widget->children();
    // Example: with widgets from bottom to top label, edit, button, the walk passes button and
    // edit, stops at label and finds edit. A graphic child brought to front is stacked under edit;
    // a windowed child sent back is stacked there too, as the lowest windowed one.
    for (auto child = children.rbegin(); child != children.rend(); ++child) {
        auto* cw = qobject_cast<QWidget*>(*child);
        if (!cw || cw == w) continue;
        TControl* c = vcl_internal::ControlOfWidget(cw);
        if (!c || c->Parent() != this) continue;
        if (!IsWindowed(c)) break;
        lowestWindowed = cw;
    }
    if (lowestWindowed)
        w->stackUnder(lowestWindowed);
    else if (toFront)
        w->raise();
    else
        w->lower();
}

HWND TWinControl::Handle() {
    // The handle is made on first request, and its messages go to WndProc.
    if (!handle_) {
        handle_ = AllocateHWnd([this](TMessage& m) { WndProc(m); });
        HandleMap()[handle_] = this;
    }
    return handle_;
}

void TWinControl::WndProc(TMessage& message) {
    Dispatch(message);
}

bool TWinControl::CanFocus() const {
    if (ComponentState().Contains(csDestroying)) return false;
    // Every ancestor must be visible and enabled, and the top one must be a form, so a control on
    // no form cannot take focus.
    for (const TControl* c = this; c; c = c->Parent()) {
        if (!c->Visible() || !c->Enabled()) return false;
        if (!c->Parent() && !dynamic_cast<const TForm*>(c)) return false;
    }
    return true;
}

bool TWinControl::Focused() const {
    QWidget* focus = QApplication::focusWidget();
    QWidget* mine = Peer()->FocusWidget();
    // Focus on the focus widget or on any widget inside it counts, since a control may hold inner
    // widgets.
    return focus && (focus == mine || mine->isAncestorOf(focus));
}

void TWinControl::SetFocus() {
    if (!CanFocus()) throw EInvalidOperation("Cannot focus a disabled or invisible window");
    // The form's active control is set first, so the form knows its focus whatever the toolkit
    // reports.
    if (TForm* form = ParentForm()) {
        if (form != this) form->SetActiveControl(this);
    }
    Peer()->FocusWidget()->setFocus(Qt::OtherFocusReason);
}

int TWinControl::TabOrder() const {
    TWinControl* p = Parent();
    if (!p) return -1;
    auto it = std::find(p->tabList_.begin(), p->tabList_.end(), this);
    // -1 with no parent, or when this control is not in the parent's list.
    return it == p->tabList_.end() ? -1 : static_cast<int>(it - p->tabList_.begin());
}

void TWinControl::SetTabOrder(int value) {
    TWinControl* p = Parent();
    if (!p) return;
    auto& list = p->tabList_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    // The control is removed first and the value clamped to the shortened list: with three
    // entries, 10 becomes 2 (last) and -1 becomes 0.
    value = std::clamp(value, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + value, this);
    p->UpdateTabOrder();
}

void TWinControl::SetTabStop(bool value) {
    tabStop_ = value;
    QWidget* w = Peer()->FocusWidget();
    // A control with an inner widget can still be focused by a click without being a tab stop;
    // without one, it takes no focus at all.
    if (Peer()->inner)
        w->setFocusPolicy(value ? Qt::StrongFocus : Qt::ClickFocus);
    else
        w->setFocusPolicy(value ? Qt::StrongFocus : Qt::NoFocus);
}

void TWinControl::UpdateTabOrder() {
    // Neighbouring focus widgets are chained pairwise in list order; lists of fewer than two do
    // nothing.
    for (std::size_t i = 1; i < tabList_.size(); ++i)
        QWidget::setTabOrder(tabList_[i - 1]->Peer()->FocusWidget(), tabList_[i]->Peer()->FocusWidget());
}

void TWinControl::AlignControls() {
    // Re-entry while children are being placed is ignored; Done clears the flag even when
    // SetBounds throws.
    if (aligning_ || ComponentState().Contains(csDestroying)) return;
    aligning_ = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{aligning_};
    TRect r = ClientRect();
    auto take = [&](TAlign align) {
        std::vector<TControl*> list;
        for (TControl* c : controls_)
            if (c->Align() == align && c->Visible()) list.push_back(c);
        // Stable, so among equal edges the earlier child keeps its place. Bottom and right sort by
        // far edge, descending, so the outermost child goes first.
        std::stable_sort(list.begin(), list.end(), [align](TControl* a, TControl* b) {
            switch (align) {
            case alTop:
                return a->Top() < b->Top();
            case alBottom:
                return a->Top() + a->Height() > b->Top() + b->Height();
            case alLeft:
                return a->Left() < b->Left();
            case alRight:
                return a->Left() + a->Width() > b->Left() + b->Width();
            default:
                return false;
            }
        });
        return list;
    };
    // Each edge takes its children's sizes from what is left. Example: client 100x80, top height
    // 20, bottom 10, left width 30: top (0,0,100,20), bottom (0,70,100,10), left (0,20,30,50),
    // client (30,20,70,50).
    for (TControl* c : take(alTop)) {
        c->SetBounds(r.Left, r.Top, r.Width(), c->Height());
        r.Top += c->Height();
    }
    for (TControl* c : take(alBottom)) {
        c->SetBounds(r.Left, r.Bottom - c->Height(), r.Width(), c->Height());
        r.Bottom -= c->Height();
    }
    for (TControl* c : take(alLeft)) {
        // Left, right and client heights and widths are clamped at 0 once the space runs out; top
        // and bottom heights are not.
        c->SetBounds(r.Left, r.Top, c->Width(), std::max(r.Height(), 0));
        r.Left += c->Width();
    }
    for (TControl* c : take(alRight)) {
        c->SetBounds(r.Right - c->Width(), r.Top, c->Width(), std::max(r.Height(), 0));
        r.Right -= c->Width();
    }
    for (TControl* c : take(alClient))
        c->SetBounds(r.Left, r.Top, std::max(r.Width(), 0), std::max(r.Height(), 0));
}

void TWinControl::UpdateChildGeometry() {
    for (TControl* c : controls_)
        c->UpdateWidgetGeometry();
}

void TWinControl::BoundsChanged() {
    TControl::BoundsChanged();
    // A new size changes the space the aligned children share.
    AlignControls();
}

void TWinControl::FontChanged() {
    TControl::FontChanged();
    // Each child decides, through its ParentFont setting, whether to take the new font; colour
    // works the same way.
    for (TControl* c : controls_)
        c->ParentFontChanged();
}

void TWinControl::ColorChanged() {
    TControl::ColorChanged();
    for (TControl* c : controls_)
        c->ParentColorChanged();
}

bool TWinControl::HandleKeyDown(WORD& key, TShiftState shift) {
    TForm* form = ParentForm();
    TForm* main = Application->MainForm();
    const bool mainHeld = TForm::MainShortCutsHeld();
    // False means the key was handled and stops. The order is the form's short-cuts, the main
    // window's short-cuts, the form's KeyPreview, this control's KeyDown, then the form's dialog
    // keys. A handler stops the key by setting it to 0.
    if (form && !(mainHeld && form == main) && form->IsShortCut(key, shift)) return false;
    // A key pressed in any of the program's windows is the main window's short-cut too, while that
    // window takes input; a key it handles goes no further.
    if (main && main != form && !mainHeld && !main->InputBlocked() && main->IsShortCut(key, shift))
        return false;
    // The form previews only keys meant for another control, so a form never previews its own
    // keys.
    if (form && form != this && form->KeyPreview()) {
        form->KeyDown(key, shift);
        if (key == 0) return false;
    }
    KeyDown(key, shift);
    if (key == 0) return false;
    if (form && form->DialogKey(this, key)) return false;
    return true;
}

bool TWinControl::HandleKeyPress(char& key) {
    TForm* form = ParentForm();
    // As for key downs, without short-cuts: a previewing form that zeroes the key keeps it from
    // the control.
    if (form && form != this && form->KeyPreview()) {
        form->KeyPress(key);
        if (key == 0) return false;
    }
    KeyPress(key);
    return key != 0;
}

bool TWinControl::HandleKeyUp(WORD& key, TShiftState shift) {
    TForm* form = ParentForm();
    if (form && form != this && form->KeyPreview()) {
        form->KeyUp(key, shift);
        if (key == 0) return false;
    }
    KeyUp(key, shift);
    return key != 0;
}

void TWinControl::HandleFocus(bool entering) {
    // The focus change is recorded before OnEnter or OnExit runs.
    vcl_internal::ControlFocusChanged(this, entering);
    if (entering)
        DoEnter();
    else
        DoExit();
}

void TWinControl::KeyDown(WORD& key, TShiftState shift) {
    OnKeyDown(this, key, shift);
}
void TWinControl::KeyPress(char& key) {
    OnKeyPress(this, key);
}
void TWinControl::KeyUp(WORD& key, TShiftState shift) {
    OnKeyUp(this, key, shift);
}
void TWinControl::DoEnter() {
    OnEnter(this);
}
void TWinControl::DoExit() {
    OnExit(this);
}

bool TWinControl::ReadProperty(TPropertyReader& r) {
    if (r.Is("TabOrder")) {
        SetTabOrder(r.Integer());
    } else if (r.Is("TabStop")) {
        SetTabStop(r.Boolean());
    } else if (r.Is("OnKeyDown")) {
        OnKeyDown = r.Event<TKeyEvent>();
    } else if (r.Is("OnKeyPress")) {
        OnKeyPress = r.Event<TKeyPressEvent>();
    } else if (r.Is("OnKeyUp")) {
        OnKeyUp = r.Event<TKeyEvent>();
    } else if (r.Is("OnEnter")) {
        OnEnter = r.Event<TNotifyEvent>();
    } else if (r.Is("OnExit")) {
        OnExit = r.Event<TNotifyEvent>();
    } else {
        // Names this class does not know go to TControl; true means the property was taken.
        return TControl::ReadProperty(r);
    }
    return true;
}
