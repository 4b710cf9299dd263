#include "app/tuner/level_bar.h"

#include "app/controls/paint_areas.h"
#include "app/controls/theme.h"
#include "tuner/pitch.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

LevelBar::LevelBar(QWidget* parent) : QWidget(parent), glide_(75, [this](double percent) { showPercent(percent); })
{
    setAccessibleName("Input level");
    setAccessibleDescription("0 %");
    setFixedHeight(6);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void LevelBar::showPercent(double percent)
{
    // Only the stretch between the old and the new end of the fill is drawn again, and only
    // when the end moves by a whole pixel; the ends are rounded over the bar's height.
    const long from = std::lround(width() * shown_ / 100);
    const long to = std::lround(width() * percent / 100);
    shown_ = percent;
    if (from == to)
        return;
    const int left = static_cast<int>(std::min(from, to)) - height();
    const int right = static_cast<int>(std::max(from, to)) + height();
    update(left, 0, right - left, height());
}

void LevelBar::setLevel(double level)
{
    const int percent = std::clamp(roundedInt(level * 100), 0, 100);
    if (percent != percent_) {
        percent_ = percent;
        setAccessibleDescription(QString::number(percent) + " %");
    }
    glide_.moveTo(percent);
}

void LevelBar::paintEvent(QPaintEvent* event)
{
    // The empty bar, with the card under it, is the bar's opaque ground; the fill goes over it.
    const QPixmap& ground = ground_.under(this, [this](QPainter& p) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 15));
        p.drawRoundedRect(rect(), 3, 3);
    });
    QPainter p(this);
    paintEachArea(p, event->region(), [&](const QRect& area) { copyPart(p, area, ground); });
    if (shown_ <= 0)
        return;
    // A new reading paints only a few pixels around the fill's end, and an antialiased rounded
    // fill costs its whole length to lay down: it starts just left of what is painted instead,
    // far enough that its own rounded start lies outside and its end keeps its full rounding.
    constexpr int radius = 3;
    const qreal end = width() * shown_ / 100;
    const int left = event->rect().left();
    const qreal start = left > 2 * radius + 1 ? left - 2 * radius - 1 : 0;
    if (end <= start)
        return;
    p.setClipping(false);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    QColor fill = theme::accent;
    fill.setAlphaF(0.7f);
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(start, 0, end - start, height()), radius, radius);
}
