/*
 * Implements the application object's pump on top of the calling thread's msgloop queue, together
 * with the terminate flag and the registration that lets the forms layer put its own application
 * in place of a default one. Each pump records which thread pumped, so a Terminate from another
 * thread can wake that thread's queue.
 */
#include "platform/win/Application.h"

#include "platform/win/MessageQueue.h"

#include "platform/core/Debug.h"
#include "platform/core/Threads.h"

#include <stdexcept>

namespace {

// The registered application. It is atomic, so it is read and written without a lock.
std::atomic<TCustomApplication*> gRegistered{nullptr};

TCustomApplication& DefaultApplication() {
    // Never destroyed: window procedures may still report exceptions while the program ends.
    static auto* app = new TCustomApplication();
    return *app;
}

} // namespace

TCustomApplication::TCustomApplication() = default;

TCustomApplication::~TCustomApplication() {
    TCustomApplication* self = this;
    // Clears the registration only if it still points at this object, so destroying an application
    // that is not registered leaves the current registration alone.
    gRegistered.compare_exchange_strong(self, nullptr);
}

void TCustomApplication::ProcessMessages() {
    auto queue = msgloop::CurrentQueue();
    loopThread_.store(queue->ThreadId());
    // Sockets and timers are evaluated first, then the sent calls and the posted messages present
    // now, then Qt events without waiting. A quit still pending at the end discards its code and
    // calls Terminate.
    queue->Evaluate();
    queue->DispatchPending();
    queue->ProcessQtEvents(false, false);
    if (queue->TakeQuit(nullptr)) Terminate();
}

void TCustomApplication::HandleMessage() {
    HandleMessage(INFINITE);
}

void TCustomApplication::HandleMessage(DWORD limitMs) {
    if (Terminated()) return;
    auto queue = msgloop::CurrentQueue();
    loopThread_.store(queue->ThreadId());
    queue->Evaluate();
    // Blocks in Qt only when nothing is queued, so an already posted message is handled without
    // waiting. The following ProcessMessages handles whatever the wait brought.
    if (!queue->HasPending()) queue->ProcessQtEvents(true, false, limitMs);
    ProcessMessages();
}

void TCustomApplication::Run() {
    while (!Terminated())
        HandleMessage();
}

bool TCustomApplication::Terminated() const {
    return terminated_.load();
}

void TCustomApplication::Terminate() {
    terminated_.store(true);
    // When no pump has run yet, or that thread's queue has ended, QueueOfThread gives nullptr and
    // only the flag is set.
    if (auto queue = msgloop::QueueOfThread(loopThread_.load())) queue->Wake();
}

void TCustomApplication::HandleException(const std::exception& e) {
    DebugTrace("TCustomApplication::HandleException", e.what());
}

void TCustomApplication::HandleUnknownException() {
    HandleException(std::runtime_error("Unknown exception"));
}

TCustomApplication& CurrentApplication() {
    TCustomApplication* app = gRegistered.load();
    return app != nullptr ? *app : DefaultApplication();
}

void SetCurrentApplication(TCustomApplication* app) {
    gRegistered.store(app);
}
