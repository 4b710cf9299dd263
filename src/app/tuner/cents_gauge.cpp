/*
 * Draws the tuning gauge in a fixed 240 × 140 plan that planToWidget() maps onto the widget, so
 * every coordinate below is in plan units. The dial is painted once into a cached ground pixmap
 * and copied back over each repainted area; only the needle and its hub are drawn fresh.
 * setReading() rounds the target angle and gives it to the glide. Each step of the glide calls
 * moveNeedle(), which repaints the union of the needle's old and new areas. A change in the
 * in-tune state or in liveness also repaints the needle where it stands, because its colour or
 * opacity changes even when it does not move.
 */
#include "app/tuner/cents_gauge.h"

#include "app/controls/paint_areas.h"
#include "app/controls/theme.h"
#include "app/tuner/tuner_look.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double planWidth = 240;
constexpr double planHeight = 140;
// The pivot sits near the bottom centre of the plan. The dial's arc and ticks lie at radii of
// about 100 around it.
const QPointF pivot{120, 125};
const QColor tickGrey{0x4A, 0x51, 0x68};
const QColor labelGrey{0x71, 0x71, 0x7A};
constexpr double needleLength = 95; // from the pivot to (120, 30)
constexpr double needleWidth = 3;
constexpr double hubRadius = 6;

// The point at `radius` from the pivot, `degrees` from straight up (clockwise positive).
QPointF onDial(double degrees, double radius)
{
    // Example: at 0 degrees the point is (120, 125 − r), straight above the pivot. At +60 degrees
    // it is (120 + 0.866·r, 125 − 0.5·r), to the right.
    const double a = degrees * std::numbers::pi / 180;
    return pivot + QPointF(radius * std::sin(a), -radius * std::cos(a));
}

} // namespace

double needleAngle(std::optional<double> cents)
{
    // Example: +25 cents gives 25 / 50 × 60 = 30 degrees. +80 cents clamps to 50 and gives 60
    // degrees. No reading gives 0, which leaves the needle upright.
    return cents ? std::clamp(*cents, -50.0, 50.0) / 50 * 60 : 0;
}

namespace {

// The needle moves in steps of a quarter degree (a fifth of a cent, half a pixel at its tip),
// so that a steady note does not keep it trembling, and repainting, at every reading.
double drawnAngle(std::optional<double> cents)
{
    // Example: 12.3 degrees becomes 49.2, rounds to 49, and divides back to 12.25.
    return std::round(needleAngle(cents) * 4) / 4;
}

} // namespace

// The glide calls moveNeedle() with each intermediate angle as it heads for the target.
CentsGauge::CentsGauge(QWidget* parent) : QWidget(parent), glide_(90, [this](double angle) { moveNeedle(angle); })
{
    setAccessibleName("Tuning gauge");
    setAccessibleDescription("no pitch");
    setScale(1.5);
}

QSize CentsGauge::planSize(double scale) const
{
    return {static_cast<int>(std::lround(planWidth * scale)), static_cast<int>(std::lround(planHeight * scale))};
}

void CentsGauge::setScale(double scale)
{
    scale_ = scale;
    // The minimum width is the plan at scale 1, while the minimum height is the plan at the asked
    // scale. In a narrow column the gauge can therefore shrink to 240 px wide, and planToWidget()
    // scales it down to fit.
    setMinimumSize(planSize(1).width(), planSize(scale).height());
    setMaximumSize(planSize(scale));
    updateGeometry();
}

QSize CentsGauge::sizeHint() const
{
    return planSize(scale_);
}

bool CentsGauge::inTune() const
{
    return cents_ && std::abs(*cents_) <= tuner::inTuneCents;
}

void CentsGauge::setReading(std::optional<double> cents, bool live, const QString& spoken)
{
    const QString description = cents ? spoken : QString("no pitch");
    if (accessibleDescription() != description)
        setAccessibleDescription(description);
    // This is worked out before cents_ is overwritten, because inTune() reads the old reading. It
    // compares the old in-tune state with the new one, and the old liveness with the new.
    const bool looks = inTune() != (cents && std::abs(*cents) <= tuner::inTuneCents) || live != live_;
    cents_ = cents;
    live_ = live;
    target_ = drawnAngle(cents);
    glide_.moveTo(target_);
    if (looks)
        update(needleArea(angle_));
}

void CentsGauge::changeEvent(QEvent* event)
{
    // The cached dial uses the widget's font for its labels, so a font or style change drops the
    // cache and the next paint redraws it.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        ground_.clear();
    QWidget::changeEvent(event);
}

QTransform CentsGauge::planToWidget() const
{
    // Example: on a 480 × 200 widget the scale is min(2, 1.43) = 1.43. The plan becomes about 343
    // × 200, centred with about 69 px on each side.
    const double scale = std::min(width() / planWidth, height() / planHeight);
    QTransform transform;
    transform.translate((width() - planWidth * scale) / 2, (height() - planHeight * scale) / 2);
    transform.scale(scale, scale);
    return transform;
}

QRect CentsGauge::needleArea(double angle) const
{
    const QRectF hub(pivot - QPointF(hubRadius, hubRadius), pivot + QPointF(hubRadius, hubRadius));
    const QPointF tip = onDial(angle, needleLength);
    // normalized() keeps the rectangle valid when the tip lies left of the pivot. The rectangle is
    // then widened by the pen width on each side.
    const QRectF line = QRectF(pivot, tip).normalized().adjusted(-needleWidth, -needleWidth, needleWidth, needleWidth);
    // A pixel more on each side for the antialiased edge.
    return planToWidget().mapRect(hub | line).toAlignedRect().adjusted(-1, -1, 1, 1);
}

void CentsGauge::moveNeedle(double angle)
{
    if (angle == angle_)
        return;
    // Repainting the union lets the cached ground erase the old needle while the new one is drawn
    // in the same pass.
    update(needleArea(angle_) | needleArea(angle));
    angle_ = angle;
}

void CentsGauge::drawDial(QPainter& p) const
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setTransform(planToWidget());

    // The in-tune band, ±5 cents.
    QColor band = tuner::green;
    band.setAlphaF(0.35f);
    p.setPen(QPen(band, 8, Qt::SolidLine, Qt::FlatCap));
    const QRectF circle(pivot.x() - 100, pivot.y() - 100, 200, 200);
    // Example: with 5 in-tune cents the band spans 5 / 50 × 60 = 6 degrees on each side. drawArc
    // takes sixteenths of a degree, counted anticlockwise from three o'clock, so it starts at 90 −
    // 6 and spans 12 degrees.
    const double bandDegrees = tuner::inTuneCents / 50 * 60;
    p.drawArc(circle, static_cast<int>(std::lround((90 - bandDegrees) * 16)),
              static_cast<int>(std::lround(2 * bandDegrees * 16)));

    // A tick every 5 cents; the long ones at −50, −25, 0, +25 and +50.
    for (int i = -10; i <= 10; ++i) {
        const bool major = i % 5 == 0;
        p.setPen(QPen(i == 0 ? tuner::green : tickGrey, major ? 2.5 : 1.5, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(onDial(i * 6.0, major ? 92 : 98), onDial(i * 6.0, 106));
    }

    QFont labelFont = font();
    labelFont.setPixelSize(10);
    p.setFont(labelFont);
    p.setPen(labelGrey);
    const auto label = [&p](QPointF centre, const QString& text) {
        p.drawText(QRectF(centre.x() - 30, centre.y() - 8, 60, 16), Qt::AlignCenter, text);
    };
    label(onDial(-60, 106) + QPointF(0, 16), QString::fromUtf8("−50"));
    label(onDial(60, 106) + QPointF(0, 16), "+50");
    label(QPointF(onDial(-60, 106).x(), pivot.y()), "flat");
    label(QPointF(onDial(60, 106).x(), pivot.y()), "sharp");
}

void CentsGauge::paintEvent(QPaintEvent* event)
{
    // The ground is drawn only when the cache is empty or no longer fits the widget's size and
    // place.
    const QPixmap& ground = ground_.under(this, [this](QPainter& painter) { drawDial(painter); });
    QPainter p(this);
    paintEachArea(p, event->region(), [&](const QRect& area) { copyPart(p, area, ground); });
    p.setClipping(false);
    p.setRenderHint(QPainter::Antialiasing);
    p.setTransform(planToWidget());

    const QColor colour = inTune() ? tuner::green : theme::accent;
    p.save();
    // Only the needle line fades. The hub is drawn after restore(), at full opacity.
    if (!live_)
        p.setOpacity(0.25);
    p.setPen(QPen(colour, needleWidth, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(pivot, onDial(angle_, needleLength));
    p.restore();
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(pivot, hubRadius, hubRadius);
}
