/*
 * Wraps the system file chooser and plain file reading and writing for UTF-8 text. The chooser's
 * filter is built from an accept list of extensions and media types. A chosen path then goes to
 * readTextFile or writeTextFile, which report failures as messages for the user rather than
 * throwing. Cancelling either chooser yields no value, which for saving is the same answer as
 * success.
 */
#include "app/controls/file_dialogs.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QSaveFile>
#include <QStringList>

namespace {

// No song file comes near this; it keeps a wrong choice (a video, a disk image) out of memory.
constexpr qint64 kMaxOpenBytes = 64 * 1024 * 1024;

// A file chooser filter such as "JSON document (*.json)" for extensions (".json") and media
// types ("application/json").
QString dialogFilter(const std::string& accept)
{
    const QMimeDatabase mimeTypes;
    QStringList patterns;
    QString description;
    // Example: ".json,application/json" gives "*.json" from the extension plus the media type's
    // own patterns; blanks around commas are trimmed and empty pieces dropped.
    for (const QString& piece : QString::fromStdString(accept).split(',', Qt::SkipEmptyParts)) {
        const QString item = piece.trimmed();
        if (item.startsWith('.')) {
            patterns << '*' + item;
        } else if (const QMimeType type = mimeTypes.mimeTypeForName(item); type.isValid()) {
            // Unknown media types add nothing; the first known one names the filter.
            patterns << type.globPatterns();
            if (description.isEmpty())
                description = type.comment();
        }
    }
    // An extension and a media type often yield the same pattern, which is then listed once.
    patterns.removeDuplicates();
    // With no usable pattern the filter is empty, so the chooser shows every file.
    if (patterns.isEmpty())
        return {};
    if (description.isEmpty())
        description = QObject::tr("Files");
    return description + " (" + patterns.join(' ') + ')';
}

} // namespace

OpenedFile readTextFile(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    const QString name = QFileInfo(file).fileName();
    if (!file.open(QIODevice::ReadOnly))
        return {{}, QObject::tr("Could not open %1: %2").arg(name, file.errorString()).toStdString()};
    // A file whose reported size is too large is refused before anything is read.
    if (file.size() > kMaxOpenBytes)
        return {{}, QObject::tr("%1 is too large to open.").arg(name).toStdString()};
    // Reading one byte past the limit catches a file holding more than its reported size; the
    // check below refuses it.
    const QByteArray bytes = file.read(kMaxOpenBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return {{}, QObject::tr("Could not read %1: %2").arg(name, file.errorString()).toStdString()};
    if (bytes.size() > kMaxOpenBytes)
        return {{}, QObject::tr("%1 is too large to open.").arg(name).toStdString()};
    std::string text = bytes.toStdString();
    // A leading UTF-8 byte-order mark would otherwise stay at the start of the text.
    if (text.starts_with("\xEF\xBB\xBF"))
        text.erase(0, 3);
    return {std::move(text), {}};
}

std::optional<std::string> writeTextFile(const std::string& path, const std::string& text)
{
    // Written beside the old file and moved over it, so a failed write leaves the old one whole.
    QSaveFile file(QString::fromStdString(path));
    const QString name = QFileInfo(file.fileName()).fileName();
    // Stops at the first failing step and reports that step's error string; without a successful
    // commit the old file is not replaced.
    if (!file.open(QIODevice::WriteOnly) || file.write(text.data(), static_cast<qint64>(text.size())) < 0 ||
        !file.commit())
        return QObject::tr("Could not save %1: %2").arg(name, file.errorString()).toStdString();
    return std::nullopt;
}

std::optional<std::string> saveFile(const std::string& suggestedName, const std::string& text,
                                    const std::string& mediaType, QWidget* parent)
{
    const QString path = QFileDialog::getSaveFileName(parent, QObject::tr("Save file"),
                                                      QString::fromStdString(suggestedName), dialogFilter(mediaType));
    // An empty path means the user cancelled.
    if (path.isEmpty())
        return std::nullopt;
    return writeTextFile(path.toStdString(), text);
}

std::optional<OpenedFile> openFile(const std::string& accept, QWidget* parent)
{
    const QString path = QFileDialog::getOpenFileName(parent, QObject::tr("Open file"), {}, dialogFilter(accept));
    if (path.isEmpty())
        return std::nullopt;
    return readTextFile(path.toStdString());
}
