#include "audio/engine/realtime_priority.h"

#include <QDBusConnection>
#include <QDBusMessage>

#include <sched.h>
#include <sys/resource.h>

namespace {

// Below RealtimeKit's usual ceiling of 20, above the sound server's own threads' 5.
constexpr quint32 priority = 10;
// RealtimeKit serves only processes that bound the CPU time a real-time thread may take
// without blocking, so that a runaway thread cannot lock up the machine.
constexpr rlim_t maxRealtimeMicroseconds = 200000;

bool boundRealtimeTime()
{
    rlimit limit{};
    if (getrlimit(RLIMIT_RTTIME, &limit) != 0)
        return false;
    if (limit.rlim_max != RLIM_INFINITY && limit.rlim_max <= maxRealtimeMicroseconds)
        return true;
    limit.rlim_cur = limit.rlim_max = maxRealtimeMicroseconds;
    return setrlimit(RLIMIT_RTTIME, &limit) == 0;
}

} // namespace

void realtimePriority::request(std::int64_t thread)
{
    if (thread <= 0)
        return;
    const int policy = sched_getscheduler(static_cast<pid_t>(thread));
    if (policy < 0 || policy == SCHED_FIFO || policy == SCHED_RR)
        return;
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected() || !boundRealtimeTime())
        return;
    const QString service = QStringLiteral("org.freedesktop.RealtimeKit1");
    QDBusMessage call = QDBusMessage::createMethodCall(service, QStringLiteral("/org/freedesktop/RealtimeKit1"),
                                                       service, QStringLiteral("MakeThreadRealtime"));
    call << static_cast<quint64>(thread) << priority;
    bus.call(call, QDBus::NoBlock); // refused or unanswered, the thread runs as before
}
