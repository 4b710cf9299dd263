#pragma once
// Painting a region one rectangle at a time. Under a clip of several rectangles Qt copies and
// blends row by row and hands every tall area to its thread pool, waking threads for a few
// small rectangles on each beat; clipped to one rectangle it keeps to its plain copy.

#include <QPainter>
#include <QPixmap>
#include <QRegion>

// Copies the part of `picture` under `area`, the picture standing at `origin`: only that part is
// read, however large the picture.
inline void copyPart(QPainter& painter, const QRect& area, const QPixmap& picture, QPoint origin = {})
{
    const qreal ratio = picture.devicePixelRatio();
    const QRectF source(QPointF(area.topLeft() - origin) * ratio, QSizeF(area.size()) * ratio);
    painter.drawPixmap(QRectF(area), picture, source);
}

template <typename PaintArea>
void paintEachArea(QPainter& painter, const QRegion& region, PaintArea&& paintArea)
{
    for (const QRect& area : region) {
        painter.setClipRect(area);
        paintArea(area);
    }
}
