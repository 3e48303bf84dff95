// Platform-internal: what the forms layer shares about Qt. Never included outside platform/.
#pragma once

#include "platform/vcl/Events.h"
#include "platform/vcl/Graphics.h"

#include <QColor>
#include <QFont>
#include <QString>

#include <functional>
#include <string>

class QApplication;
class QWidget;
class TControl;
class TForm;

namespace vcl_internal {

// The one QApplication of the process, created on first use. Raises EInvalidOperation when a plain
// QCoreApplication already exists (something touched Qt before the forms layer).
void EnsureGuiApplication();
// The application object `make` makes, made once more at a lower scale when the main window
// (SetLargestMainWindow) would not fit the primary screen's work area at the desktop's (ScreenScale.cpp).
QApplication* MakeFittingApplication(const std::function<QApplication*()>& make);
// The program's icon on every window, once (ProgramIcon.cpp). Its sizes are decoded and sent to the
// display with each window that exists, about 3 ms before the main window's first paint: the start does
// it after that.
void ApplyProgramIcon();
// True under Qt's offscreen platform (tests): nothing may wait for a person there.
bool IsOffscreen();

// Runs code called from Qt; an exception goes to the application's handler instead of unwinding
// through Qt.
void Guarded(const std::function<void()>& code);

inline QString ToQString(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<int>(text.size()));
}
inline std::string FromQString(const QString& text) {
    return text.toUtf8().toStdString();
}

QColor ToQColor(TColor color);
QFont ToQFont(TFont& font);

// A cursor of the class library (crHandPoint, ...) as a Qt shape.
Qt::CursorShape QtCursorShape(int cursor);

// The keyboard modifiers of the input event handled last (real or made by a test).
Qt::KeyboardModifiers LastInputModifiers();

TShiftState ShiftFromQt(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons);
// The virtual-key code of a Qt key event's key; 0 for keys without one.
WORD VirtualKeyFromQt(int qtKey, Qt::KeyboardModifiers modifiers);

// The control a widget shows, or nullptr (walks up to the control's outer widget).
TControl* ControlOfWidget(const QWidget* widget);
TForm* FormOfWidget(const QWidget* widget);

} // namespace vcl_internal
