#include "app/controls/cached_picture.h"

#include <QImage>
#include <QPainter>
#include <QPixmapCache>

QPixmap cachedPicture(const QString& key, QSize size, qreal ratio, const std::function<void(QPainter&)>& draw)
{
    const QString fullKey =
        QStringLiteral("%1 %2x%3@%4").arg(key).arg(size.width()).arg(size.height()).arg(qRound(ratio * 100));
    QPixmap picture;
    if (QPixmapCache::find(fullKey, &picture))
        return picture;
    QImage image(size * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    draw(painter);
    painter.end();
    picture = QPixmap::fromImage(std::move(image));
    QPixmapCache::insert(fullKey, picture);
    return picture;
}
