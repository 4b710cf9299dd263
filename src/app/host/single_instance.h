#pragma once
// One Taktra per user, so that two copies never overwrite each other's library. The first copy
// takes a lock file beside the store and listens on a local socket that only its user may
// reach; a later copy finds the lock, asks the first to bring its window to the front, and
// ends. Main thread only.

#include <QLocalServer>
#include <QLockFile>
#include <QObject>

#include <functional>

class SingleInstance final : public QObject {
public:
    // Takes the lock in `folder` (the per-user data folder) when no running copy holds it. A
    // folder where no lock can be made counts as holding none.
    explicit SingleInstance(const QString& folder, QObject* parent = nullptr);

    // True when this is the running copy: it holds the lock and listens.
    bool isFirst() const { return first_; }
    // A later copy: asks the running one to bring its window to the front. False when it
    // could not be reached.
    bool activateFirst();
    // The running copy: `activate` is called whenever a later copy asks.
    void onActivate(std::function<void()> activate) { activate_ = std::move(activate); }

private:
    void answer();

    QLockFile lock_;
    QString serverName_;
    QLocalServer server_;
    bool first_ = false;
    std::function<void()> activate_;
};
