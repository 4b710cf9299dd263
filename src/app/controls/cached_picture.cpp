/*
 * Draws a picture once through the caller's callback, then reuses it from Qt's pixmap cache, keyed
 * by name, size and ratio.
 */
#include "app/controls/cached_picture.h"

#include <QImage>
#include <QPainter>
#include <QPixmapCache>

QPixmap cachedPicture(const QString& key, QSize size, qreal ratio, const std::function<void(QPainter&)>& draw)
{
    // Asked for on every paint of a playing screen: joined, not formatted.
    const QString fullKey = key + u' ' + QString::number(size.width()) + u'x' + QString::number(size.height()) + u'@' +
                            QString::number(qRound(ratio * 100));
    QPixmap picture;
    // Looked up under the full key: "card x" at 100x40 and ratio 1.5 gives "card x 100x40@150".
    if (QPixmapCache::find(fullKey, &picture))
        return picture;
    QImage image(size * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    draw(painter);
    // Painting must finish before the image is turned into a pixmap.
    painter.end();
    picture = QPixmap::fromImage(std::move(image));
    QPixmapCache::insert(fullKey, picture);
    return picture;
}
