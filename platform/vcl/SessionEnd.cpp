// The ways the desktop ends the program from outside: the end of the desktop session and the
// termination signals, both of which reach the main form as WM_ENDSESSION, posted, while the
// application runs; the loss of the display, which leaves no time for messages; and a signal that
// comes while an earlier one's end still runs, which is not waited on.
#include "platform/vcl/FormsInternal.h"

#include "platform/core/Debug.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/ProcessEnd.h"
#include "platform/win/Termination.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>

#include <xcb/xcb.h>

#include <exception>
#include <string>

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

bool DisplayBroken() {
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    auto* x11 = app != nullptr ? app->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 != nullptr && x11->connection() != nullptr && xcb_connection_has_error(x11->connection()) != 0;
}

// The toolkit ends the process with exit() when its X display goes away, from inside its event
// handling; a second signal ends it here. The program ends as far as it can without messages.
void EndWithoutMessages(int status) {
    DebugTrace("TApplication::Run", DisplayBroken()
                                        ? std::string("the display is gone")
                                        : "the program ends at once, status " + std::to_string(status));
    try {
        TApplication* application = Application.operator->();
        application->OnEndNow(application);
    } catch (const std::exception& e) {
        DebugTrace("TApplication::Run", std::string("the end without messages failed: ") + e.what());
    }
}

} // namespace

TEndOfSessionRoutes::TEndOfSessionRoutes(HWND target) {
    if (target == nullptr) return;
    filter_ = new TSessionQuitFilter(target);
    QCoreApplication::instance()->installEventFilter(filter_);
    // The first signal asks for the program's end; one that comes while that end waits (on the recorder,
    // for seconds) means now, as a second Ctrl-C does.
    signals_ = AllocateHWnd([this, target](TMessage& m) {
        if (m.Msg != WM_ENDSESSION) return;
        if (!signalled_) {
            signalled_ = true;
            PostMessage(target, WM_ENDSESSION, TRUE, m.LParam);
            return;
        }
        DebugTrace("TApplication::Run", "signal " + std::to_string(m.LParam) + " during the end: now");
        EndProcessNow(128 + static_cast<int>(m.LParam));
    });
    ForwardTerminationSignals(signals_, WM_ENDSESSION);
    SetEndStep(TEndStep::Program, EndWithoutMessages);
}

TEndOfSessionRoutes::~TEndOfSessionRoutes() {
    if (filter_ == nullptr) return;
    SetEndStep(TEndStep::Program, nullptr);
    StopTerminationSignals();
    DeallocateHWnd(signals_);
    delete filter_;
}

} // namespace vcl_internal
