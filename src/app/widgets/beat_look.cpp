#include "app/widgets/beat_look.h"

#include "app/controls/cached_picture.h"
#include "rhythm/planner.h"

#include <QLabel>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace beatLook {

int unitWidth(bool dense, bool compact)
{
    return dense ? 30 : compact ? 34 : 44;
}

int accentLevel(int accent)
{
    return std::clamp(accent, static_cast<int>(kSilent), static_cast<int>(kStrong));
}

int nextAccent(int accent)
{
    return (accentLevel(accent) + 3) % 4;
}

int dotCount(const Beat& beat)
{
    return std::clamp(beat.subs, 1, Planner::kMaxSubs);
}

QColor withAlpha(QColor color, qreal alpha)
{
    color.setAlphaF(alpha);
    return color;
}

void styleText(QLabel* label, const QColor& color, int pixels, int weight)
{
    label->setStyleSheet(
        QStringLiteral("color: %1; font-size: %2px; font-weight: %3;").arg(color.name()).arg(pixels).arg(weight));
}

namespace {

// A blurred shadow around a rounded shape: rounded rects filled from the outside in, each
// layer's alpha chosen so that the layers add up to a Gaussian edge of the given blur.
void drawGlowLayers(QPainter& painter, const QRectF& shape, qreal radius, qreal blur, qreal spread, const QColor& color)
{
    const qreal sigma = blur / 2;
    auto coverage = [&](qreal d) { return color.alphaF() * 0.5 * std::erfc(d / (sigma * std::numbers::sqrt2)); };
    painter.setPen(Qt::NoPen);
    qreal outside = 0;
    for (int d = static_cast<int>(blur); d >= -static_cast<int>(spread); --d) {
        const qreal inside = coverage(d);
        const qreal grow = spread + d;
        painter.setBrush(withAlpha(color, 1 - (1 - inside) / (1 - outside)));
        painter.drawRoundedRect(shape.adjusted(-grow, -grow, grow, grow), std::max<qreal>(0, radius + grow),
                                std::max<qreal>(0, radius + grow));
        outside = inside;
    }
}

} // namespace

// The layers are drawn once per shape and kept as a picture: a lit beat and every lit dot repaint
// their glow many times a second, and some sixty antialiased layers cost far more than one copy.
Glow glowAround(const QRectF& shape, qreal radius, qreal blur, qreal spread, const QColor& color, qreal ratio)
{
    const QPointF corner(std::floor(shape.x()), std::floor(shape.y()));
    const QRectF placed = shape.translated(-corner);
    const int margin = static_cast<int>(std::ceil(blur + spread)) + 1;
    // Sizes in 1/64 px, so that the key is made of whole numbers.
    auto units = [](qreal value) { return qRound(value * 64); };
    const QString key = QStringLiteral("glow %1 %2 %3 %4 %5 %6 %7 %8")
                            .arg(units(placed.x()))
                            .arg(units(placed.y()))
                            .arg(units(placed.width()))
                            .arg(units(placed.height()))
                            .arg(units(radius))
                            .arg(units(blur))
                            .arg(units(spread))
                            .arg(color.rgba());
    const QSize size(static_cast<int>(std::ceil(placed.right())) + 2 * margin,
                     static_cast<int>(std::ceil(placed.bottom())) + 2 * margin);
    const QPixmap picture = cachedPicture(key, size, ratio, [&](QPainter& layers) {
        layers.setRenderHint(QPainter::Antialiasing);
        drawGlowLayers(layers, placed.translated(margin, margin), radius, blur, spread, color);
    });
    return {corner - QPointF(margin, margin), picture};
}

qreal barRadius(const QRectF& bar)
{
    return std::min<qreal>(kBarRadius, bar.height() / 2);
}

} // namespace beatLook
