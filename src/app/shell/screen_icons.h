#pragma once
// The five screens' icons, drawn as filled shapes on a 24 by 24 grid. Interface thread only.

#include <QColor>
#include <QIcon>

#include "app/context/screen_id.h"

class QPainter;
class QRectF;

// Draws the icon of screen `id` into `box` in `colour`.
void paintScreenIcon(QPainter& painter, ScreenId id, const QRectF& box, const QColor& colour);

// The icon as an image of `size` logical pixels.
QIcon screenIcon(ScreenId id, const QColor& colour, int size = 18);
