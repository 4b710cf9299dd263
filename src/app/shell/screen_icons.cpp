/*
 * Draws each screen's icon as one filled path on a 24 by 24 grid, scaled into any box. iconPath
 * picks the shape by screen id; paintScreenIcon fills it with no outline, so a shape made of lines
 * is first turned into the area its strokes cover. screenIcon paints the same shape into a
 * transparent pixmap sized for the device's pixel ratio.
 */
#include "app/shell/screen_icons.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

QPainterPath metronomeBody()
{
    // A tall triangle with a smaller triangular window cut out of it.
    QPainterPath path;
    // With odd-even fill the inner triangle becomes a hole: its points lie inside both triangles,
    // so they are crossed twice.
    path.setFillRule(Qt::OddEvenFill);
    path.moveTo(10, 2);
    path.lineTo(14, 2);
    path.lineTo(20.5, 22);
    path.lineTo(3.5, 22);
    path.closeSubpath();
    path.moveTo(12, 8.5);
    path.lineTo(15.6, 19);
    path.lineTo(8.4, 19);
    path.closeSubpath();
    return path;
}

QPainterPath roundedBar(double x, double y, double width)
{
    QPainterPath path;
    path.addRoundedRect(QRectF(x, y, width, 2.6), 1.3, 1.3);
    return path;
}

QPainterPath songBars()
{
    // Three bars 2.6 high, 5.7 apart, the middle one shorter (12 against 18).
    return roundedBar(3, 5, 18) + roundedBar(3, 10.7, 12) + roundedBar(3, 16.4, 18);
}

QPainterPath bulletList()
{
    QPainterPath path;
    // Each row is a dot at x 4.8 and a bar from x 9 to 21, both centred on the same y.
    for (double y : {6.0, 12.0, 18.0}) {
        path.addEllipse(QPointF(4.8, y), 1.9, 1.9);
        path.addRoundedRect(QRectF(9, y - 1.3, 12, 2.6), 1.3, 1.3);
    }
    return path;
}

QPainterPath stroked(const QPainterPath& line, double width)
{
    // Turns a line into the area its stroke would cover, so it can be filled like the other icons.
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    return stroker.createStroke(line);
}

QPainterPath tuningFork()
{
    // An upright stem with two arms branching down to the sides.
    QPainterPath lines;
    lines.moveTo(12, 2.5);
    lines.lineTo(12, 21.5);
    lines.moveTo(12, 11);
    lines.lineTo(5, 21);
    lines.moveTo(12, 11);
    lines.lineTo(19, 21);
    // Merges the three overlapping stroke outlines into one outline.
    return stroked(lines, 2.4).simplified();
}

QPainterPath rings()
{
    QPainterPath path;
    // Odd-even fill over the five circles alternates filled and empty bands: filled from radius 10
    // to 8, empty to 6.2, filled to 4.2, empty to 2.4, filled inside.
    path.setFillRule(Qt::OddEvenFill);
    for (double r : {10.0, 8.0, 6.2, 4.2, 2.4})
        path.addEllipse(QPointF(12, 12), r, r);
    return path;
}

QPainterPath iconPath(ScreenId id)
{
    switch (id) {
    case ScreenId::Metronome:
        return metronomeBody();
    case ScreenId::Songs:
        return songBars();
    case ScreenId::Setlists:
        return bulletList();
    case ScreenId::Tuner:
        return tuningFork();
    case ScreenId::Tala:
        return rings();
    }
    // An id outside the cases gives an empty path, which paintScreenIcon draws as nothing.
    return {};
}

} // namespace

void paintScreenIcon(QPainter& painter, ScreenId id, const QRectF& box, const QColor& colour)
{
    const QPainterPath path = iconPath(id);
    if (path.isEmpty())
        return;
    // Saving and restoring keeps the caller's transform, pen and brush as they were.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(box.topLeft());
    // Maps the 24-unit grid onto the box: a 16-pixel box scales by 16/24, about 0.67.
    painter.scale(box.width() / 24.0, box.height() / 24.0);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawPath(path);
    painter.restore();
}

QIcon screenIcon(ScreenId id, const QColor& colour, int size)
{
    // Without an application object the ratio falls back to 1.
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    // The pixmap holds size times ratio device pixels: 16 logical pixels at ratio 2 make 32 by 32.
    QPixmap pixmap(QSize(size, size) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paintScreenIcon(painter, id, QRectF(0, 0, size, size), colour);
    painter.end();
    return QIcon(pixmap);
}
