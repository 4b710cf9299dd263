#pragma once
// The five screens' icons, drawn as filled shapes on a 24 by 24 grid. Interface thread only.

#include <QColor>
#include <QIcon>

#include <string>

class QPainter;
class QRectF;

// Draws the icon of screen `id` into `box` in `colour`; nothing for an unknown id.
void paintScreenIcon(QPainter& painter, const std::string& id, const QRectF& box, const QColor& colour);

// The icon as an image of `size` logical pixels.
QIcon screenIcon(const std::string& id, const QColor& colour, int size = 18);
