#pragma once
// Painting a region one rectangle at a time. Under a clip of several rectangles Qt copies and
// blends row by row and hands every tall area to its thread pool, waking threads for a few
// small rectangles on each beat; clipped to one rectangle it keeps to its plain copy.

#include <QPainter>
#include <QRegion>

template <typename PaintArea>
void paintEachArea(QPainter& painter, const QRegion& region, PaintArea&& paintArea)
{
    for (const QRect& area : region) {
        painter.setClipRect(area);
        paintArea(area);
    }
}
