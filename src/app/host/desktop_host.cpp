#include "app/host/desktop_host.h"

#include "app/host/main_window.h"
#include "app/host/single_instance.h"
#include "app/shell/identity.h"
#include "app/shell/shell.h"
#include "library/store/key_value_store.h"

#include <QApplication>
#include <QDir>
#include <QStandardPaths>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <unistd.h>

namespace {

[[noreturn]] void failStartUp(const QString& reason)
{
    const QByteArray text = "error while running Taktra: " + reason.trimmed().toLocal8Bit() + "\n";
    // Written straight to the descriptor: nothing else may be buffered after it, and no abort
    // (with its core dump and its own last word) follows.
    [[maybe_unused]] auto written = ::write(STDERR_FILENO, text.constData(), static_cast<size_t>(text.size()));
    std::_Exit(EXIT_FAILURE);
}

QtMessageHandler defaultHandler = nullptr;

// Qt ends a start that cannot go on (no display, a missing platform plugin) with a fatal
// message followed by abort(); this turns that into our failure message and status.
void handleMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtFatalMsg)
        failStartUp(message);
    if (defaultHandler)
        defaultHandler(type, context, message);
}

void setIdentity()
{
    // Screen readers and the system list the program by its name. No display name is set: the
    // system would append it to the window title.
    QCoreApplication::setOrganizationName(QString());
    QCoreApplication::setApplicationName(QString::fromUtf8(identity::productName));
    QCoreApplication::setApplicationVersion(QString::fromUtf8(identity::version));
    QGuiApplication::setDesktopFileName(QString::fromUtf8(identity::applicationId));
}

// The silent output paced by a clock, for machines without sound, only when asked for:
// "--audio=null" on the command line or TAKTRA_AUDIO=null in the environment.
AudioEngine::ContextFactory chosenOutput(const QStringList& arguments)
{
    if (!arguments.contains(QStringLiteral("--audio=null")) && qgetenv("TAKTRA_AUDIO") != "null")
        return {}; // the system's output
    return [] {
        AudioContextOptions options;
        options.useSystemOutput = false;
        return std::make_unique<AudioContext>(options);
    };
}

} // namespace

QString desktopHost::dataFolder()
{
    // Named by the identifier, never by the name, so that it stays the same across versions.
    const QString folder = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
                               .filePath(QString::fromUtf8(identity::applicationId));
    QDir().mkpath(folder);
    return folder;
}

int desktopHost::run(int argc, char** argv)
{
    defaultHandler = qInstallMessageHandler(handleMessage);
    try {
        setIdentity();
        QApplication app(argc, argv);

        // A second start brings the running window to the front instead.
        SingleInstance instance(dataFolder());
        if (!instance.isFirst()) {
            if (!instance.activateFirst())
                std::fputs("Taktra is already running.\n", stderr);
            return EXIT_SUCCESS;
        }

        KeyValueStore store(QDir(dataFolder()).filePath(QString::fromUtf8(identity::storeFileName)).toStdString());

        MainWindow window;
        instance.onActivate([&window] {
            window.setWindowState((window.windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
            window.show();
            window.raise();
            window.activateWindow();
        });
        window.setContent(new Shell(store, chosenOutput(QCoreApplication::arguments())));
        window.show();
        window.raise();
        window.activateWindow();
        return app.exec() == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
    } catch (const std::exception& error) {
        failStartUp(QString::fromLocal8Bit(error.what()));
    } catch (...) {
        failStartUp(QStringLiteral("an unknown error"));
    }
}
