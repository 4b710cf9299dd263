#include "app/widgets/beat_look.h"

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

// A blurred shadow around a rounded shape: rounded rects filled from the outside in, each
// layer's alpha chosen so that the layers add up to a Gaussian edge of the given blur.
void paintGlow(QPainter& painter, const QRectF& shape, qreal radius, qreal blur, qreal spread, const QColor& color)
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

qreal barRadius(const QRectF& bar)
{
    return std::min<qreal>(kBarRadius, bar.height() / 2);
}

} // namespace beatLook
