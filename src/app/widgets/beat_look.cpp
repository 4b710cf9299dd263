#include "app/widgets/beat_look.h"

#include "app/controls/cached_picture.h"
#include "rhythm/planner.h"

#include <QLabel>
#include <QPainter>
#include <QPixmapCache>

#include <algorithm>
#include <array>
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
// A playing grid asks for the same few glows at every stroke, so the last ones asked for are
// kept at hand by their shape, without forming the picture's key in the cache each time.
Glow glowAround(const QRectF& shape, qreal radius, qreal blur, qreal spread, const QColor& color, qreal ratio)
{
    const QPointF corner(std::floor(shape.x()), std::floor(shape.y()));
    const QRectF placed = shape.translated(-corner);
    const int margin = static_cast<int>(std::ceil(blur + spread)) + 1;
    // Sizes in 1/64 px, so that the shape is made of whole numbers.
    auto units = [](qreal value) { return qRound(value * 64); };
    using Shape = std::array<int, 9>;
    const Shape asked{units(placed.x()), units(placed.y()), units(placed.width()), units(placed.height()),
                      units(radius),     units(blur),       units(spread),         static_cast<int>(color.rgba()),
                      units(ratio)};
    static std::array<std::pair<Shape, QPixmapCache::Key>, 8> recent;
    static std::size_t nextPlace = 0;
    QPixmap picture;
    for (const auto& [kept, cacheKey] : recent)
        if (kept == asked && QPixmapCache::find(cacheKey, &picture))
            return {corner - QPointF(margin, margin), picture};

    QString key = QStringLiteral("glow");
    for (int value : asked)
        key += u' ' + QString::number(value);
    const QSize size(static_cast<int>(std::ceil(placed.right())) + 2 * margin,
                     static_cast<int>(std::ceil(placed.bottom())) + 2 * margin);
    picture = cachedPicture(key, size, ratio, [&](QPainter& layers) {
        layers.setRenderHint(QPainter::Antialiasing);
        drawGlowLayers(layers, placed.translated(margin, margin), radius, blur, spread, color);
    });
    recent[nextPlace] = {asked, QPixmapCache::insert(picture)};
    nextPlace = (nextPlace + 1) % recent.size();
    return {corner - QPointF(margin, margin), picture};
}

qreal barRadius(const QRectF& bar)
{
    return std::min<qreal>(kBarRadius, bar.height() / 2);
}

} // namespace beatLook
