#include "app/host/single_instance.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocalSocket>
#include <QThread>

namespace {

constexpr QByteArrayView kActivate = "activate\n";
// A copy that holds the lock may still be starting: how long a later copy tries to reach it.
constexpr int reachMs = 3000;

// The socket's name, the same for every copy that uses this folder.
QString serverNameFor(const QString& folder)
{
    const QByteArray hash = QCryptographicHash::hash(QDir(folder).absolutePath().toUtf8(), QCryptographicHash::Sha256);
    return "taktra-" + QString::fromLatin1(hash.toHex().left(16));
}

} // namespace

SingleInstance::SingleInstance(const QString& folder, QObject* parent)
    : QObject(parent), lock_(QDir(folder).filePath("taktra.lock")), serverName_(serverNameFor(folder))
{
    QDir().mkpath(folder);
    // A lock left by a copy that died is taken over: the lock file names its process.
    lock_.setStaleLockTime(0);
    // A folder where no lock can be made (read-only) must not keep Taktra from starting: the
    // library then opens for reading only.
    first_ = lock_.tryLock(0) || lock_.error() != QLockFile::LockFailedError;
    if (!first_)
        return;
    // A socket left by a copy that died would stop the listening.
    QLocalServer::removeServer(serverName_);
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    server_.listen(serverName_);
    connect(&server_, &QLocalServer::newConnection, this, &SingleInstance::answer);
}

bool SingleInstance::activateFirst()
{
    const QDeadlineTimer deadline(reachMs);
    while (!deadline.hasExpired()) {
        QLocalSocket socket;
        socket.connectToServer(serverName_);
        if (socket.waitForConnected(500)) {
            socket.write(kActivate.data(), kActivate.size());
            return socket.waitForBytesWritten(1000);
        }
        QThread::msleep(100);
    }
    return false;
}

void SingleInstance::answer()
{
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // Only the one request is understood; anything else is closed unanswered.
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (socket->bytesAvailable() < kActivate.size())
                return;
            if (socket->read(kActivate.size()) == kActivate && activate_)
                activate_();
            socket->disconnectFromServer();
        });
    }
}
