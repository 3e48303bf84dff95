#include "platform/vcl/SingleInstance.h"

#include "platform/core/Debug.h"
#include "platform/core/Threads.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/QtSupport.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>

#include <unistd.h>

namespace {

constexpr char kLockName[] = "harbek.lock";
constexpr QByteArrayView kRaise = "raise\n";
constexpr QByteArrayView kRaised = "raised\n";
constexpr QByteArrayView kEnding = "ending\n";
// The pace at which a later start looks again at a copy that is starting or ending.
constexpr int kLookAgainMs = 50;

// The socket's name follows the folder, so copies on other folders never meet; it lives in the
// temporary folder, where a path of any length fits.
QString ServerName(const std::string& folder) {
    const QByteArray hash =
        QCryptographicHash::hash(QByteArray::fromStdString(folder), QCryptographicHash::Sha256);
    return QStringLiteral("harbek-%1-%2").arg(::getuid()).arg(QString::fromLatin1(hash.toHex().left(24)));
}

void BringApplicationForward() {
    Application->Restore();
    Application->BringToFront();
}

enum class TAnswer {
    Raised,  // it brought its windows forward
    Ending,  // its end has begun
    Silent,  // no copy listens (not yet, or no more), or it went without a word
    TimedOut // it did not answer in time
};

// The running copy is asked to come forward. It may be this process's own loop (tests): the wait
// handles messages.
TAnswer AskRunningCopy(const QString& name, const QDeadlineTimer& deadline) {
    QLocalSocket socket;
    socket.connectToServer(name);
    bool asked = false;
    QByteArray answer;
    while (!deadline.hasExpired() && !answer.endsWith('\n') && answer.size() <= kRaised.size()) {
        if (!asked && socket.state() == QLocalSocket::ConnectedState) {
            socket.write(kRaise.data(), kRaise.size());
            asked = true;
        }
        if (socket.state() == QLocalSocket::UnconnectedState) break;
        Application->ProcessMessages();
        socket.waitForReadyRead(kLookAgainMs);
        answer += socket.readAll();
    }
    if (answer == kRaised.toByteArray()) return TAnswer::Raised;
    if (answer == kEnding.toByteArray()) return TAnswer::Ending;
    return deadline.hasExpired() ? TAnswer::TimedOut : TAnswer::Silent;
}

// Messages handled for a while, as the ask does, before the folder is looked at again.
void PauseBeforeLookingAgain() {
    Application->ProcessMessages();
    Sleep(kLookAgainMs);
}

} // namespace

struct TInstanceGuard::TState {
    std::unique_ptr<QLockFile> lock;
    std::unique_ptr<QLocalServer> server;
    std::function<bool()> ending;
};

TInstanceGuard::TInstanceGuard() : state_(std::make_unique<TState>()) {}

TInstanceGuard::~TInstanceGuard() {
    Release();
}

void TInstanceGuard::Release() {
    state_->server.reset();
    state_->lock.reset();
}

TInstanceClaim TInstanceGuard::Claim(const std::string& programFolder, std::function<bool()> ending) {
    vcl_internal::EnsureGuiApplication();
    auto lock = std::make_unique<QLockFile>(vcl_internal::ToQString(programFolder + kLockName));
    // Only a live process holds the folder; no age makes its lock stale.
    lock->setStaleLockTime(0);
    const QString name = ServerName(programFolder);
    QDeadlineTimer deadline(kAnswerMs);
    // A copy that is ending is only waited for: asked again, it would keep saying so.
    bool otherEnding = false;
    bool asked = false;
    while (!lock->tryLock(0)) {
        if (lock->error() != QLockFile::LockFailedError) {
            DebugTrace("TInstanceGuard::Claim", "no lock file in " + programFolder + "; going on without");
            return TInstanceClaim::Claimed;
        }
        if (!otherEnding) {
            if (!asked) DebugTrace("TInstanceGuard::Claim", "another copy has the folder; asking it");
            asked = true;
            switch (AskRunningCopy(name, deadline)) {
            case TAnswer::Raised:
                return TInstanceClaim::Raised;
            case TAnswer::Ending:
                DebugTrace("TInstanceGuard::Claim", "the running copy is ending; waiting for its end");
                otherEnding = true;
                deadline.setRemainingTime(kEndMs);
                break;
            case TAnswer::Silent:
                break;
            case TAnswer::TimedOut:
                return TInstanceClaim::Running;
            }
        }
        if (deadline.hasExpired()) return TInstanceClaim::Running;
        PauseBeforeLookingAgain();
    }

    state_->lock = std::move(lock);
    state_->ending = std::move(ending);
    // This process has the folder: a socket left by a copy that died is no one's.
    QLocalServer::removeServer(name);
    auto server = std::make_unique<QLocalServer>();
    server->setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer* raw = server.get();
    TState* state = state_.get();
    QObject::connect(raw, &QLocalServer::newConnection, raw, [raw, state] {
        while (QLocalSocket* peer = raw->nextPendingConnection()) {
            QObject::connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
            QObject::connect(peer, &QLocalSocket::readyRead, peer, [peer, state] {
                // The one request is short; anything longer is no copy of this program.
                if (!peer->canReadLine()) {
                    if (peer->bytesAvailable() > kRaise.size()) peer->disconnectFromServer();
                    return;
                }
                if (peer->readLine() != kRaise.toByteArray()) {
                    peer->disconnectFromServer();
                    return;
                }
                // Windows that are going away are not what the later start's user asked for.
                const bool ending = state->ending && state->ending();
                if (!ending) vcl_internal::Guarded(BringApplicationForward);
                const QByteArrayView answer = ending ? kEnding : kRaised;
                peer->write(answer.data(), answer.size());
                peer->flush();
            });
        }
    });
    if (!server->listen(name))
        DebugTrace("TInstanceGuard::Claim", "a later start cannot reach this one: " +
                                                vcl_internal::FromQString(server->errorString()));
    state_->server = std::move(server);
    return TInstanceClaim::Claimed;
}
