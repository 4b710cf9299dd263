/*
 * Runs an audio export from the interface. It checks there is something to play, takes choices
 * from ExportDialog and a path from a save dialog, then renders on a worker thread. Meanwhile a
 * modal progress dialog polls the shared ExportControl every 50 ms. The worker writes progress and
 * reads cancel, the interface thread does the reverse, and an atomic flag signals the end. The
 * interface waits in a local event loop and joins the worker before reading its result. A failure
 * comes back as one message that exportAudio shows in a warning box.
 */
#include "app/export/export_audio.h"

#include "app/context/app_context.h"
#include "app/export/export_dialog.h"

#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QProgressDialog>
#include <QStandardPaths>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <thread>

namespace {

// The progress fraction is scaled to 0–1000 and truncated: 0.4237 shows as 423.
constexpr int progressSteps = 1000;
constexpr int progressPollMs = 50;

QString fileFilter(AudioFileFormat format)
{
    return format == AudioFileFormat::flac ? QObject::tr("FLAC audio (*.flac)") : QObject::tr("WAV audio (*.wav)");
}

// The folder the save dialog opens in: the one last exported to, else the user's music.
QString& exportFolder()
{
    // Chosen once, on the first call: the Music folder if it exists, else the home folder. Each
    // export then replaces it at 776.
    static QString folder = [] {
        const QString music = QStandardPaths::writableLocation(QStandardPaths::MusicLocation);
        return QDir(music).exists() ? music : QDir::homePath();
    }();
    return folder;
}

} // namespace

void exportAudio(QWidget* parent, AppContext& context, const ExportSource& source)
{
    // all_of is true for an empty list too, so having no songs also shows this notice.
    if (std::ranges::all_of(source.songs, [](const Song& song) { return song.sections.empty(); })) {
        QMessageBox::information(parent, QObject::tr("Export audio"),
                                 QObject::tr("There is nothing to export: no song with a section to play."));
        return;
    }
    ExportDialog dialog(source, parent);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const ExportChoices choices = dialog.choices();
    const QString extension = QString::fromStdString(fileExtension(choices.format));
    QString path = QFileDialog::getSaveFileName(
        parent, QObject::tr("Export audio"),
        QDir(exportFolder()).filePath(QString::fromStdString(source.name) + extension), fileFilter(choices.format));
    if (path.isEmpty())
        return;
    // Names typed without the extension get it added. The case-insensitive test keeps a name like
    // "take.WAV" as typed.
    if (!path.endsWith(extension, Qt::CaseInsensitive))
        path += extension;
    exportFolder() = QFileInfo(path).absolutePath();
    const auto message =
        renderWithProgress(parent, exportRequest(source, choices, context.settings().mix, path.toStdString()));
    if (message)
        QMessageBox::warning(parent, QObject::tr("Export audio"), QString::fromStdString(*message));
}

std::optional<std::string> renderWithProgress(QWidget* parent, const ExportRequest& request)
{
    const QString name = QString::fromStdString(request.target.filename().string());
    ExportControl control;
    ExportResult result;
    std::atomic<bool> finished{false};
    // The worker captures these locals by reference, so the join at 822 must come before they
    // leave scope. The catch turns an exception into a failed result, because an exception
    // escaping a std::thread would terminate the program.
    std::thread worker([&] {
        try {
            result = exportAudio(request, control);
        } catch (const std::exception& error) {
            result = ExportResult{.status = ExportStatus::failed, .error = error.what(), .seconds = 0};
        }
        // The release store pairs with the acquire loads below, so result is fully visible once
        // finished reads true.
        finished.store(true, std::memory_order_release);
    });

    QProgressDialog progress(QObject::tr("Exporting %1…").arg(name), QObject::tr("Cancel"), 0, progressSteps, parent);
    progress.setWindowTitle(QObject::tr("Export audio"));
    progress.setAccessibleName(QObject::tr("Exporting %1").arg(name));
    progress.setWindowModality(Qt::WindowModal);
    // Reaching the maximum neither closes nor resets the dialog; only the worker's end quits the
    // loop.
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    progress.setMinimumDuration(0);
    // Cancel only raises the flag; the dialog stays until the worker returns.
    QObject::connect(&progress, &QProgressDialog::canceled, [&control] { control.cancel = true; });
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (finished.load(std::memory_order_acquire)) {
            loop.quit();
            return;
        }
        if (!progress.wasCanceled())
            progress.setValue(static_cast<int>(control.progress.load() * progressSteps));
    });
    poll.start(progressPollMs);
    progress.show();
    loop.exec();
    // The loop also ends when the application quits: the export is then abandoned.
    if (!finished.load(std::memory_order_acquire))
        control.cancel = true;
    worker.join();

    // A cancelled export also returns no message; only a failure is reported.
    if (result.status != ExportStatus::failed)
        return std::nullopt;
    return QObject::tr("Could not export %1: %2.").arg(name, QString::fromStdString(result.error)).toStdString();
}
