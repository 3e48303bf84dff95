// The ways the desktop ends the program from outside: the end of the desktop session and the
// termination signals, both of which reach the main form as WM_ENDSESSION, posted, while the
// application runs; and the loss of the display, which leaves no time for messages.
#include "platform/vcl/FormsInternal.h"

#include "platform/core/Debug.h"
#include "platform/vcl/Forms.h"
#include "platform/win/Termination.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QThread>

#include <xcb/xcb.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <stdlib.h>

namespace vcl_internal {

namespace {

// The session manager's last word reaches the application as a quit event, which would otherwise
// close every window at once.
class TSessionQuitFilter : public QObject {
public:
    explicit TSessionQuitFilter(HWND target) : target_(target) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != QCoreApplication::instance() || event->type() != QEvent::Quit) return false;
        DebugTrace("TApplication::Run", "the desktop session ends");
        PostMessage(target_, WM_ENDSESSION, TRUE, 0);
        return true;
    }

private:
    HWND target_;
};

// Set while the routes live: the display's loss is the program's end only while it runs. Read by
// whichever thread ends the process.
std::atomic<bool> gRunning{false};

bool DisplayBroken() {
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    auto* x11 = app != nullptr ? app->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 != nullptr && x11->connection() != nullptr && xcb_connection_has_error(x11->connection()) != 0;
}

// The toolkit ends the process with exit() when its X display goes away, from inside its event
// handling: the program ends here, as far as it can without a display, as from an ordinary end.
void AtProcessExit(int, void*) {
    if (!gRunning.exchange(false)) return;
    if (!DisplayBroken()) return;
    // Another thread's exit cannot run the program's end beside its own thread.
    if (QThread::currentThread() != QCoreApplication::instance()->thread()) return;
    DebugTrace("TApplication::Run", "the display is gone");
    try {
        TApplication* application = Application.operator->();
        application->OnDisplayLost(application);
    } catch (const std::exception& e) {
        DebugTrace("TApplication::Run", std::string("the end without a display failed: ") + e.what());
    }
    std::fflush(nullptr);
    std::_Exit(0);
}

} // namespace

TEndOfSessionRoutes::TEndOfSessionRoutes(HWND target) {
    if (target == nullptr) return;
    filter_ = new TSessionQuitFilter(target);
    QCoreApplication::instance()->installEventFilter(filter_);
    ForwardTerminationSignals(target, WM_ENDSESSION);
    static const bool registered = ::on_exit(AtProcessExit, nullptr) == 0;
    if (!registered) DebugTrace("TApplication::Run", "the display's loss cannot be watched");
    gRunning = true;
}

TEndOfSessionRoutes::~TEndOfSessionRoutes() {
    if (filter_ == nullptr) return;
    gRunning = false;
    StopTerminationSignals();
    delete filter_;
}

} // namespace vcl_internal
