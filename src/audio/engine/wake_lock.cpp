/*
 * hold sends an asynchronous Inhibit call and keeps a shared Request. The answer's handler keeps
 * its own reference to that Request. If release came first, the handler lifts the inhibition with
 * the cookie at once. Otherwise it stores the cookie, and a later release lifts the inhibition
 * with it. The destructor releases, so the lock does not outlive its owner.
 */
#include "audio/engine/wake_lock.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

#include <optional>

namespace {

const QString service = QStringLiteral("org.freedesktop.ScreenSaver");
const QString path = QStringLiteral("/org/freedesktop/ScreenSaver");

QDBusMessage screenSaverCall(const QString& method)
{
    return QDBusMessage::createMethodCall(service, path, service, method);
}

void uninhibit(unsigned cookie)
{
    QDBusMessage call = screenSaverCall(QStringLiteral("UnInhibit"));
    call << cookie;
    // Nothing waits for the answer, and an error is ignored.
    QDBusConnection::sessionBus().call(call, QDBus::NoBlock);
}

} // namespace

// One request to the service: `wanted` goes false when the lock is released before the
// answer arrives; the answer then lifts the inhibition at once.
struct WakeLock::Request {
    bool wanted = true;
    std::optional<unsigned> cookie;
};

WakeLock::WakeLock() = default;

WakeLock::~WakeLock()
{
    release();
}

bool WakeLock::held() const
{
    return request_ != nullptr;
}

void WakeLock::hold()
{
    // Without an application there is no desktop session to keep awake (offline renders).
    if (request_ != nullptr || QCoreApplication::instance() == nullptr)
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    QDBusMessage call = screenSaverCall(QStringLiteral("Inhibit"));
    call << QCoreApplication::applicationName() << QStringLiteral("Playing");
    // The watcher belongs to the application, not to this lock, so the answer can still arrive
    // after the WakeLock is gone.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), QCoreApplication::instance());
    request_ = std::make_shared<Request>();
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished,
                     [watcher, request = request_](QDBusPendingCallWatcher*) {
                         watcher->deleteLater();
                         // After an error answer there is no cookie. held() stays true until
                         // release, which then has nothing to lift.
                         const QDBusPendingReply<unsigned> reply = *watcher;
                         if (reply.isError())
                             return;
                         // wanted is false only if release ran while the call was pending.
                         if (request->wanted)
                             request->cookie = reply.value();
                         else
                             uninhibit(reply.value());
                     });
}

void WakeLock::release()
{
    if (request_ == nullptr)
        return;
    // The handler still shares this Request, so clearing wanted tells it to lift the inhibition as
    // soon as the cookie arrives.
    request_->wanted = false;
    if (request_->cookie)
        uninhibit(*request_->cookie);
    // After the reset, hold may ask again. A reply to the older call is then handled through its
    // own Request.
    request_.reset();
}
