/*
 * Pictures forms, finds their controls by name, feeds them synthetic mouse and keyboard input,
 * pumps the message loop and answers modal forms and dialogs for tests. Pictures come from Render,
 * which paints a plain title bar and the form's widget tree into a QImage; ToSnapshot and the PNG
 * writer consume it, while TakeScreenPicture instead grabs what the screen holds. The mouse
 * helpers share three pieces of file-level state: the pressed widget, the hovered widget and the
 * held buttons. Through them a press, the moves after it and the release reach one widget, as an
 * implicit grab does, and ResetApplication clears them. Each mouse and key helper pumps events
 * before it returns, so handlers have run by then, and each Scoped answer class installs a hook
 * when built and puts the previous hook back when destroyed.
 */
#include "platform/vcl/FormTesting.h"

#include "platform/core/StrUtils.h"
#include "platform/vcl/ControlPeer.h"
#include "platform/vcl/EditWidget.h"
#include "platform/vcl/FormsInternal.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace vcl_internal {
// Defined elsewhere in vcl_internal; ResetApplication below calls it once the input state is
// cleared.
void ResetApplicationObjects();
}

namespace form_testing {

using vcl_internal::ToQString;

// ---- pictures ----

TColor TSnapshot::At(int x, int y) const {
    // Bounds are checked before indexing, so a negative or too-large coordinate raises ERangeError
    // instead of reading outside Pixels.
    if (x < 0 || y < 0 || x >= Width || y >= Height)
        throw ERangeError(Format("Pixel (%d, %d) outside the picture", x, y));
    // Pixels is row-major, so the pixel at (x, y) sits at y * Width + x; the size_t casts keep
    // that product from overflowing int on large pictures.
    const std::uint32_t p =
        Pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(Width) + static_cast<std::size_t>(x)];
    // Swaps the red and blue bytes and drops alpha, turning $AARRGGBB into $00BBGGRR: 0xFF112233
    // gives 0x11 from the shift down, keeps 0x2200 and moves 0x33 up to 0x330000, returning
    // 0x00332211.
    return static_cast<TColor>(((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16));
}

namespace {

// Paints a form, shown or hidden, into an image the size of its whole bounds: the clBtnShadow fill
// is what shows as the frame, bordered forms get a title bar, and the widget tree fills the client
// area.
QImage Render(TForm* form) {
    QWidget* w = form->Peer()->widget;
    form->ApplyWaitingFonts(); // a form drawn without ever being shown
    // Polishing applies the style before rendering, so a widget that was never shown does not
    // paint with unpolished metrics.
    w->ensurePolished();
    const TRect client = form->ClientRect();
    const TPoint origin = form->ClientOrigin();
    // Each side is at least 1 pixel, so a form of zero size still gives a valid image.
    QImage picture(std::max(form->Width(), 1), std::max(form->Height(), 1), QImage::Format_ARGB32);
    picture.fill(vcl_internal::ToQColor(clBtnShadow));
    QPainter painter(&picture);
    // dx is the border width and dy the border plus the caption height, both taken from
    // ClientOrigin less the form's position; for bsSingle they are 3 and 22.
    const int dx = origin.X - form->Left();
    const int dy = origin.Y - form->Top();
    if (form->BorderStyle() != bsNone) {
        // A plain title bar: the frame is the window manager's, not the form's.
        painter.fillRect(QRect(dx, dx, form->Width() - 2 * dx, dy - dx), QColor(0x0A, 0x24, 0x6A));
        painter.setPen(Qt::white);
        QFont font = painter.font();
        font.setBold(true);
        // The title font follows the caption height: a 19-pixel caption gives max(19 - 6, 8) = 13
        // pixels, and any caption under 14 pixels gets 8.
        font.setPixelSize(std::max(dy - dx - 6, 8));
        painter.setFont(font);
        painter.drawText(QRect(dx + 4, dx, form->Width() - 2 * dx - 8, dy - dx),
                         Qt::AlignVCenter | Qt::AlignLeft, ToQString(form->Caption()));
    }
    // The widget is drawn at the client origin inside the image, and only a region the size of the
    // client area is taken from it.
    w->render(&painter, QPoint(dx, dy), QRegion(0, 0, client.Width(), client.Height()),
              QWidget::DrawWindowBackground | QWidget::DrawChildren);
    // The painter is ended before the image is returned, so it no longer draws on it.
    painter.end();
    return picture;
}

// The conversion makes every scan line a run of 32-bit $AARRGGBB words; rows are copied one at a
// time from constScanLine, top row first, so the vector holds exactly Width * Height pixels.
TSnapshot ToSnapshot(const QImage& picture) {
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    TSnapshot s;
    s.Width = image.width();
    s.Height = image.height();
    s.Pixels.resize(static_cast<std::size_t>(s.Width) * static_cast<std::size_t>(s.Height));
    for (int y = 0; y < s.Height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
        std::copy(row, row + s.Width, s.Pixels.begin() + static_cast<std::ptrdiff_t>(y) * s.Width);
    }
    return s;
}

} // namespace

TSnapshot TakeSnapshot(TForm* form) {
    // Pending events are handled first, so queued layout and property changes show in the picture.
    ProcessEvents();
    return ToSnapshot(Render(form));
}

// Grabs the native window's pixels from its screen after pending paints; a hidden form, one
// without a screen, or a null grab raises EInvalidOperation.
TSnapshot TakeScreenPicture(TForm* form) {
    ProcessEvents();
    QWidget* w = form->Peer()->widget;
    QScreen* screen = w->screen();
    if (!w->isVisible() || !screen) throw EInvalidOperation("The form is not shown");
    const QImage image = screen->grabWindow(w->winId()).toImage();
    if (image.isNull()) throw EInvalidOperation("The form is not shown");
    return ToSnapshot(image);
}

int PaintEvents(TControl* control) {
    // Reads the counter kept on the control's peer; nothing in this file resets it.
    return control->Peer()->paintEvents;
}

int PaintEventsWithin(TControl* control) {
    int paints = PaintEvents(control);
    // Recurses only through windowed controls, adding each child's own count and its descendants'.
    if (auto* parent = dynamic_cast<TWinControl*>(control))
        for (int i = 0; i < parent->ControlCount(); ++i)
            paints += PaintEventsWithin(parent->Controls(i));
    return paints;
}

// Counts this process's threads whose name, read from /proc/self/task/<id>/comm, starts with
// "Thread (pooled"; it relies on the Linux /proc file system, and directory_iterator throws
// filesystem_error where that directory is missing.
int ToolkitPoolThreads() {
    int threads = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        std::getline(comm, name);
        if (name.starts_with("Thread (pooled")) ++threads;
    }
    return threads;
}

void SaveFormSnapshot(TForm* form, const std::string& pngFile) {
    ProcessEvents();
    // Renders afresh after pumping events rather than going through TakeSnapshot, and raises
    // EWriteError when QImage::save reports failure.
    if (!Render(form).save(ToQString(pngFile), "PNG"))
        throw EWriteError(Format("Cannot write the picture \"%s\"", pngFile.c_str()));
}

// ---- finding ----

namespace {

// Depth-first search by ownership: the owner's own components are checked by name first, then each
// owned component is searched in turn, so a shallower match wins over a deeper one and null comes
// back when nothing matches.
TComponent* FindDeep(TComponent* owner, const std::string& name) {
    if (TComponent* c = owner->FindComponent(name)) return c;
    for (int i = 0; i < owner->ComponentCount(); ++i)
        if (TComponent* c = FindDeep(owner->Components(i), name)) return c;
    return nullptr;
}

} // namespace

TControl* FindControlByName(TForm* form, const std::string& name) {
    // A component found under that name that is not a control also raises EComponentError, even
    // when a control of the same name lies deeper in the ownership tree.
    auto* control = dynamic_cast<TControl*>(FindDeep(form, name));
    if (!control)
        throw EComponentError(Format("%s has no control named %s", form->Name().c_str(), name.c_str()));
    return control;
}

// ---- input ----

namespace {

QPointer<QWidget> gPressed; // the widget that has the implicit grab while a button is down
// The widget the last enter event went to; UpdateHover compares against it. Both pointers are
// QPointer, so they become null when their widget is deleted.
QPointer<QWidget> gHovered;
// Buttons taken as held; every synthetic mouse event carries this value as its buttons() state, so
// callers set it before building an event.
Qt::MouseButtons gButtons;

QPoint GlobalOf(TControl* control, TPoint point) {
    // All targeting works in screen coordinates, taken here from the control's client point.
    const TPoint screen = control->ClientToScreen(point);
    return QPoint(screen.X, screen.Y);
}

// Hit-tests from the top widget of the control's form, or the control's own widget when it has no
// form, so the event goes to whichever child really lies under the point, possibly not the control
// itself; the top widget is the fallback.
QWidget* WidgetAt(TControl* control, QPoint global) {
    TForm* form = control->ParentForm();
    QWidget* top = form ? form->Peer()->widget : control->Peer()->widget;
    QWidget* w = top->childAt(top->mapFromGlobal(global));
    return w ? w : top;
}

Qt::MouseButton QtButton(TMouseButton button) {
    // Any button other than right and middle maps to the left button.
    switch (button) {
    case mbRight:
        return Qt::RightButton;
    case mbMiddle:
        return Qt::MiddleButton;
    default:
        return Qt::LeftButton;
    }
}

Qt::KeyboardModifiers QtModifiers(TShiftState shift) {
    // Only Shift, Ctrl and Alt carry over; button and double-click flags in the set are ignored.
    Qt::KeyboardModifiers m;
    if (shift.Contains(ssShift)) m |= Qt::ShiftModifier;
    if (shift.Contains(ssCtrl)) m |= Qt::ControlModifier;
    if (shift.Contains(ssAlt)) m |= Qt::AltModifier;
    return m;
}

std::vector<QWidget*> Chain(QWidget* w) {
    std::vector<QWidget*> chain;
    // The widget comes first, then each parent up to its top-level window.
    for (; w; w = w->parentWidget())
        chain.push_back(w);
    return chain;
}

// Sends Leave to widgets of the old chain missing from the new one, innermost first, then Enter to
// new ones, outermost first. Moving from button B in panel P on form F to edit E in P gives before
// [B, P, F] and after [E, P, F]: B gets Leave, E gets Enter, P and F get nothing.
void UpdateHover(QWidget* now, QPoint global) {
    if (now == gHovered.data()) return;
    const std::vector<QWidget*> before = Chain(gHovered.data());
    const std::vector<QWidget*> after = Chain(now);
    auto contains = [](const std::vector<QWidget*>& v, QWidget* w) {
        return std::find(v.begin(), v.end(), w) != v.end();
    };
    // gHovered changes before any event goes out, so a nested call from a handler compares against
    // the new widget.
    gHovered = now;
    for (QWidget* w : before)
        if (!contains(after, w)) {
            QEvent leave(QEvent::Leave);
            QApplication::sendEvent(w, &leave);
        }
    for (auto it = after.rbegin(); it != after.rend(); ++it)
        if (!contains(before, *it)) {
            // Each Enter event carries the point in the receiving widget's own coordinates.
            const QPointF local = (*it)->mapFromGlobal(QPointF(global));
            QEnterEvent enter(local, local, QPointF(global));
            QApplication::sendEvent(*it, &enter);
        }
}

// Queued: taken by whatever loop pumps next (a loop that a handler of the previous event runs, say).
void PostMouse(QEvent::Type type, QWidget* target, QPoint global, Qt::MouseButton button,
               Qt::KeyboardModifiers mods) {
    const QPointF local = target->mapFromGlobal(QPointF(global));
    // The event is allocated on the heap because postEvent takes ownership of it; gButtons is read
    // now, when it is queued, not when it is delivered.
    QCoreApplication::postEvent(target,
                                new QMouseEvent(type, local, local, QPointF(global), button, gButtons, mods));
}

// Delivered at once, as the window system delivers input: a handler that pumps messages sees what
// was queued before.
void SendMouse(QEvent::Type type, QWidget* target, QPoint global, Qt::MouseButton button,
               Qt::KeyboardModifiers mods) {
    const QPointF local = target->mapFromGlobal(QPointF(global));
    QMouseEvent event(type, local, local, QPointF(global), button, gButtons, mods);
    QApplication::sendEvent(target, &event);
}

} // namespace

TPoint Centre(TControl* control) {
    // Integer halves of the client size: a 75 by 40 control gives (37, 20).
    return Point(control->ClientWidth() / 2, control->ClientHeight() / 2);
}

void MouseMove(TControl* control, TPoint point, TShiftState buttons) {
    const QPoint global = GlobalOf(control, point);
    QWidget* under = WidgetAt(control, global);
    // While a grab is active, hover is frozen and the move goes to the pressed widget; otherwise
    // hover follows the pointer and the widget under it takes the move.
    if (!gPressed) UpdateHover(under, global);
    // Held buttons are rebuilt from the given state on every move, from ssLeft and ssRight only,
    // so a move without them clears any button state left by an earlier press.
    gButtons = Qt::NoButton;
    if (buttons.Contains(ssLeft)) gButtons |= Qt::LeftButton;
    if (buttons.Contains(ssRight)) gButtons |= Qt::RightButton;
    SendMouse(QEvent::MouseMove, gPressed ? gPressed.data() : under, global, Qt::NoButton,
              QtModifiers(buttons));
    ProcessEvents();
}

void MouseDown(TControl* control, TMouseButton button, TPoint point, TShiftState shift) {
    const QPoint global = GlobalOf(control, point);
    QWidget* under = WidgetAt(control, global);
    // Hover moves to the widget under the point even with a button already down, and that widget
    // then takes over the grab.
    UpdateHover(under, global);
    // The button is added before the event is built, so the press already carries it in buttons().
    gButtons |= QtButton(button);
    gPressed = under;
    // The guard shows whether the press handler deleted the widget; then no context-menu event is
    // sent.
    QPointer<QWidget> guard(under);
    // ssDouble in the shift state turns the press into a double-click event.
    SendMouse(shift.Contains(ssDouble) ? QEvent::MouseButtonDblClick : QEvent::MouseButtonPress, under,
              global, QtButton(button), QtModifiers(shift));
    // The desktop asks for a context menu when the right button goes down.
    if (button == mbRight && guard) {
        QContextMenuEvent menu(QContextMenuEvent::Mouse, guard->mapFromGlobal(global), global,
                               QtModifiers(shift));
        QApplication::sendEvent(guard.data(), &menu);
    }
    ProcessEvents();
}

void MouseUp(TControl* control, TMouseButton button, TPoint point, TShiftState shift) {
    const QPoint global = GlobalOf(control, point);
    // The grab holder gets the release; without one, the widget under the point does.
    QWidget* target = gPressed ? gPressed.data() : WidgetAt(control, global);
    gButtons &= ~QtButton(button);
    // The grab ends only when no button is left held, so releasing one of two held buttons keeps
    // it.
    if (gButtons == Qt::NoButton) gPressed = nullptr;
    SendMouse(QEvent::MouseButtonRelease, target, global, QtButton(button), QtModifiers(shift));
    ProcessEvents();
}

void MouseWheel(TControl* control, TPoint point, int delta, TShiftState shift) {
    const QPoint global = GlobalOf(control, point);
    QWidget* under = WidgetAt(control, global);
    // The wheel goes to the widget under the point whatever the grab, with delta as the vertical
    // angle delta and no pixel delta.
    const QPointF local = under->mapFromGlobal(QPointF(global));
    QWheelEvent event(local, QPointF(global), QPoint(), QPoint(0, delta), gButtons, QtModifiers(shift),
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(under, &event);
    ProcessEvents();
}

void Click(TControl* control, TPoint point, TMouseButton button) {
    // The move comes first so hover and enter events precede the press, as with a real pointer.
    MouseMove(control, point);
    MouseDown(control, button, point);
    MouseUp(control, button, point);
}

void Click(TControl* control) {
    Click(control, Centre(control));
}

void Click(TForm* form, const std::string& controlName) {
    Click(FindControlByName(form, controlName));
}

void DoubleClick(TControl* control) {
    const TPoint c = Centre(control);
    // This follows Qt's order for a double click: press and release, then a double-click event in
    // place of the second press, then a release.
    Click(control, c);
    MouseDown(control, mbLeft, c, TShiftState(ssDouble));
    MouseUp(control, mbLeft, c);
}

void Drag(TControl* control, TPoint from, TPoint to, int steps) {
    // Any steps value below 1 becomes 1.
    steps = std::max(steps, 1);
    MouseMove(control, from);
    // The moves and the release are queued first and the press delivered after them: a press handler
    // that runs a loop of its own (a window move) takes the rest of the drag from the queue. Points are
    // taken on the screen as they were at the press, as a hand holding the mouse would.
    const TPoint start = control->ClientToScreen(from);
    const TPoint end = control->ClientToScreen(to);
    const QPoint pressAt(start.X, start.Y);
    QWidget* pressed = WidgetAt(control, pressAt);
    UpdateHover(pressed, pressAt);
    // Each posted move carries the left button as held; the release is built with no buttons, the
    // state after it.
    gButtons = Qt::LeftButton;
    for (int i = 1; i <= steps; ++i) {
        // Integer interpolation ends exactly on `to`: from (0, 0) to (10, 5) in 4 steps gives (2,
        // 1), (5, 2), (7, 3) and (10, 5).
        const QPoint global(start.X + (end.X - start.X) * i / steps, start.Y + (end.Y - start.Y) * i / steps);
        PostMouse(QEvent::MouseMove, pressed, global, Qt::NoButton, Qt::NoModifier);
    }
    gButtons = Qt::NoButton;
    PostMouse(QEvent::MouseButtonRelease, pressed, QPoint(end.X, end.Y), Qt::LeftButton, Qt::NoModifier);
    // The press itself carries the left button; afterwards gButtons and gPressed are cleared,
    // because the queued release already ends the drag.
    gButtons = Qt::LeftButton;
    QPointer<QWidget> guard(pressed);
    SendMouse(QEvent::MouseButtonPress, pressed, pressAt, Qt::LeftButton, Qt::NoModifier);
    gButtons = Qt::NoButton;
    gPressed = nullptr;
    // Pumping delivers the queued moves and release if the press handler has not already taken
    // them in a loop of its own.
    ProcessEvents();
}

namespace {

int QtKeyOf(WORD vk) {
    // Digits and capital letters share their codes in both schemes and the F keys run
    // consecutively in both, so VK_F5 becomes Qt::Key_F1 + 4; any key missing from the table
    // becomes Qt::Key_unknown.
    if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z')) return vk;
    if (vk >= VK_F1 && vk <= VK_F24) return Qt::Key_F1 + (vk - VK_F1);
    switch (vk) {
    case VK_BACK:
        return Qt::Key_Backspace;
    case VK_TAB:
        return Qt::Key_Tab;
    case VK_RETURN:
        return Qt::Key_Return;
    case VK_SHIFT:
        return Qt::Key_Shift;
    case VK_CONTROL:
        return Qt::Key_Control;
    case VK_MENU:
        return Qt::Key_Alt;
    case VK_ESCAPE:
        return Qt::Key_Escape;
    case VK_SPACE:
        return Qt::Key_Space;
    case VK_PRIOR:
        return Qt::Key_PageUp;
    case VK_NEXT:
        return Qt::Key_PageDown;
    case VK_END:
        return Qt::Key_End;
    case VK_HOME:
        return Qt::Key_Home;
    case VK_LEFT:
        return Qt::Key_Left;
    case VK_UP:
        return Qt::Key_Up;
    case VK_RIGHT:
        return Qt::Key_Right;
    case VK_DOWN:
        return Qt::Key_Down;
    case VK_INSERT:
        return Qt::Key_Insert;
    case VK_DELETE:
        return Qt::Key_Delete;
    case VK_OEM_PERIOD:
        return Qt::Key_Period;
    case VK_OEM_COMMA:
        return Qt::Key_Comma;
    case VK_OEM_MINUS:
        return Qt::Key_Minus;
    default:
        return Qt::Key_unknown;
    }
}

QWidget* KeyTarget(TControl* control) {
    // For a form the target is the application's focus widget when it lies in that form's window,
    // else the form's active control, else the form's own widget; any other control gets its
    // peer's focus widget.
    if (auto* form = dynamic_cast<TForm*>(control)) {
        QWidget* focus = QApplication::focusWidget();
        if (focus && focus->window() == form->Peer()->widget) return focus;
        if (TWinControl* active = form->ActiveControl()) return active->Peer()->FocusWidget();
        return form->Peer()->widget;
    }
    return control->Peer()->FocusWidget();
}

} // namespace

void PressKey(TControl* control, WORD virtualKey, TShiftState shift, const std::string& text) {
    QWidget* target = KeyTarget(control);
    const int key = QtKeyOf(virtualKey);
    const QString qtext = ToQString(text);
    QPointer<QWidget> guard(target);
    QKeyEvent press(QEvent::KeyPress, key, QtModifiers(shift), qtext);
    QApplication::sendEvent(target, &press);
    ProcessEvents();
    // The release goes out only if the target survived the press and whatever it set off.
    if (!guard) return;
    QKeyEvent release(QEvent::KeyRelease, key, QtModifiers(shift), qtext);
    QApplication::sendEvent(guard.data(), &release);
    ProcessEvents();
}

void TypeText(TControl* control, const std::string& text) {
    // Windowed controls that can take focus are focused first.
    if (auto* windowed = dynamic_cast<TWinControl*>(control); windowed && windowed->CanFocus())
        windowed->SetFocus();
    for (const char c : text) {
        // Lower-case letters use their capital key code without Shift and capitals add Shift.
        // Digits, space, '.', '\r' and '\b' have codes of their own. Any other character goes as
        // key code 0, which QtKeyOf turns into Qt::Key_unknown, while the character still travels
        // as the key's text.
        WORD vk = 0;
        if (c >= 'a' && c <= 'z')
            vk = static_cast<WORD>(c - 'a' + 'A');
        else if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
            vk = static_cast<WORD>(c);
        else if (c == ' ')
            vk = VK_SPACE;
        else if (c == '.')
            vk = VK_OEM_PERIOD;
        else if (c == '\r')
            vk = VK_RETURN;
        else if (c == '\b')
            vk = VK_BACK;
        const TShiftState shift = (c >= 'A' && c <= 'Z') ? TShiftState(ssShift) : TShiftState();
        PressKey(control, vk, shift, std::string(1, c));
    }
}

namespace {

// The menu's Paste once the menu is up (looked for again while it is not); the menu goes in any case.
void TakePasteOfTheMenu(int tries) {
    // Each try runs on a later pass of whatever loop is pumping, which can be the menu's own loop
    // once the right click opens it; after the given number of empty tries the search stops. Every
    // action named kPasteActionName is triggered before the menu is closed.
    RunLater([tries] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) {
            if (tries > 0) TakePasteOfTheMenu(tries - 1);
            return;
        }
        for (QAction* action : menu->actions())
            if (action->objectName() == vcl_internal::TEditWidget::kPasteActionName) action->trigger();
        menu->close();
    });
}

} // namespace

void PasteText(TControl* edit, TPasteRoad road, const std::string& text) {
    // The text replaces the clipboard's contents before any key or click happens.
    QGuiApplication::clipboard()->setText(ToQString(text));
    if (auto* windowed = dynamic_cast<TWinControl*>(edit); windowed && windowed->CanFocus())
        windowed->SetFocus();
    switch (road) {
    case TPasteRoad::CtrlV:
        PressKey(edit, 'V', TShiftState{ssCtrl}, "\x16");
        return;
    case TPasteRoad::ShiftInsert:
        PressKey(edit, VK_INSERT, TShiftState{ssShift});
        return;
    case TPasteRoad::ContextMenu:
        // The menu is looked for before the click because the click's right press sends the
        // context-menu event, and the menu may run its own loop before Click returns; 200 tries
        // bound the search.
        TakePasteOfTheMenu(200);
        Click(edit, Centre(edit), mbRight);
        return;
    }
}

// ---- loop ----

void ProcessEvents() {
    // Three rounds, so events that handlers post during one round are handled in the next;
    // anything posted during the third stays queued.
    for (int i = 0; i < 3; ++i)
        Application->ProcessMessages();
}

void RunLater(std::function<void()> code) {
    // A zero-delay single shot with the application object as its context runs the code on a later
    // pass of whatever event loop is running, a modal one included, wrapped in
    // vcl_internal::Guarded.
    QTimer::singleShot(0, QCoreApplication::instance(),
                       [code = std::move(code)] { vcl_internal::Guarded(code); });
}

// A form whose native window was never created has no window handle, and then nothing happens.
void RequestWindowClose(TForm* form) {
    // The window system's close event, as the toolkit makes it of WM_DELETE_WINDOW.
    if (QWindow* window = form->Peer()->widget->windowHandle()) window->close();
}

void EndDesktopSession() {
    QEvent quit(QEvent::Quit);
    // The quit event is sent directly to the application object, so it is handled before this
    // returns.
    QCoreApplication::sendEvent(QCoreApplication::instance(), &quit);
}

bool WaitUntil(const std::function<bool()>& condition, int milliseconds) {
    // Messages are pumped before each check, so even a condition already true costs one pump, and
    // a time of zero or less still checks once; between rounds the thread sleeps 200 microseconds.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (true) {
        Application->ProcessMessages();
        if (condition()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

// ---- answers ----

ScopedModalAnswer::ScopedModalAnswer(TModalHook answer) {
    // The hook keeps this pointer, so the object must outlive every modal form shown while it is
    // installed. Each caption is recorded before the answer, and with no answer function every
    // form gets mrCancel.
    previous_ = SetModalHook([this, answer](TForm& form) {
        captions_.push_back(form.Caption());
        return answer ? answer(form) : int(mrCancel);
    });
}

ScopedModalAnswer::~ScopedModalAnswer() {
    // Puts back the hook that was in place at construction, so nested answers must end innermost
    // first.
    SetModalHook(std::move(previous_));
}

ScopedMessageAnswer::ScopedMessageAnswer(int result) : result_(result) {
    // Forms that are not message boxes get mrCancel and are not recorded; result_ is read on each
    // call, so SetResult changes the answer given to later boxes.
    previous_ = SetModalHook([this](TForm& form) -> int {
        auto* box = dynamic_cast<TMessageForm*>(&form);
        if (!box) return mrCancel;
        asked_.push_back(TAskedBox{form.Caption(), box->MessageText(), box->DialogType(), box->Buttons(),
                                   form.BoundsRect()});
        return result_;
    });
}

ScopedMessageAnswer::~ScopedMessageAnswer() {
    SetModalHook(std::move(previous_));
}

ScopedFileAnswer::ScopedFileAnswer(std::string fileName) : fileName_(std::move(fileName)) {
    // The chosen name is written even when empty, and an empty name makes the hook return false,
    // which the header describes as Cancel.
    previous_ = SetFileDialogHook([this](const TFileDialogRequest& request, std::string& chosen) {
        asked_.push_back(request);
        chosen = fileName_;
        return !fileName_.empty();
    });
}

ScopedFileAnswer::~ScopedFileAnswer() {
    SetFileDialogHook(std::move(previous_));
}

ScopedFolderAnswer::ScopedFolderAnswer(std::string folder) : folder_(std::move(folder)) {
    // An empty folder makes the hook return false, as an empty file name does.
    previous_ = SetFolderDialogHook([this](const TFolderDialogRequest& request, std::string& chosen) {
        asked_.push_back(request);
        chosen = folder_;
        return !folder_.empty();
    });
}

ScopedFolderAnswer::~ScopedFolderAnswer() {
    SetFolderDialogHook(std::move(previous_));
}

void ResetApplication() {
    // Input state is cleared first: both pointers would clear themselves when their widgets go,
    // but the held buttons would not.
    gPressed = nullptr;
    gHovered = nullptr;
    gButtons = Qt::NoButton;
    vcl_internal::ResetApplicationObjects();
}

} // namespace form_testing
