/*
 * Asks the desktop settings portal on the session bus, asynchronously, for two animation settings
 * and records whether either asks for less motion. asked() returns false until a reply says so,
 * and never turns back to false.
 */
#include "app/controls/reduced_motion.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

namespace {

// Set only from a reply's handler, once a reply asks for less motion.
bool reduced = false;

// The portal wraps the value in one or two variants, depending on its version.
QVariant unwrapped(QVariant value)
{
    // Peels nested variants until a plain value remains.
    while (value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    return value;
}

void readSetting(QObject* owner, const QString& group, const QString& key, bool (*meansReduced)(const QVariant&))
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(
        "org.freedesktop.portal.Desktop", "/org/freedesktop/portal/desktop", "org.freedesktop.portal.Settings", "Read");
    call << group << key;
    // Waits at most 2000 ms; the watcher belongs to the owner, so destroying the owner drops a
    // pending reply.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, 2000), owner);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, owner, [watcher, meansReduced] {
        const QDBusPendingReply<QDBusVariant> reply = *watcher;
        // An error, such as no portal or an unknown key, leaves the flag as it is.
        if (!reply.isError() && meansReduced(unwrapped(QVariant::fromValue(reply.value()))))
            reduced = true;
        watcher->deleteLater();
    });
}

} // namespace

void reducedMotion::watch(QObject* owner)
{
    readSetting(owner, "org.gnome.desktop.interface", "enable-animations",
                [](const QVariant& value) { return value.typeId() == QMetaType::Bool && !value.toBool(); });
    readSetting(owner, "org.kde.kdeglobals.KDE", "AnimationDurationFactor", [](const QVariant& value) {
        bool ok = false;
        const double factor = value.toDouble(&ok);
        // Only a factor of exactly zero counts.
        return ok && factor == 0;
    });
}

bool reducedMotion::asked()
{
    return reduced;
}
