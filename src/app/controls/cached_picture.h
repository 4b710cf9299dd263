#pragma once
// Pictures drawn once and kept in Qt's pixmap cache. Large type, colour emoji, antialiased shapes
// and glows cost far more to draw than to copy, and the parts of a playing screen draw them many
// times a second. Interface thread only.

#include <QPixmap>
#include <QString>

#include <functional>

class QPainter;

// The picture under `key` at this size and pixel ratio, drawn with `draw` on a clear picture the
// first time. The key must name everything else the picture shows.
QPixmap cachedPicture(const QString& key, QSize size, qreal ratio, const std::function<void(QPainter&)>& draw);
