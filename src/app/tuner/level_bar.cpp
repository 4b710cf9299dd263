#include "app/tuner/level_bar.h"

#include "app/controls/reduced_motion.h"
#include "app/controls/theme.h"
#include "tuner/pitch.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

LevelBar::LevelBar(QWidget* parent) : QWidget(parent)
{
    setAccessibleName("Input level");
    setAccessibleDescription("0 %");
    setFixedHeight(6);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    glide_.setDuration(75);
    connect(&glide_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        // Repainted only when the fill grows or shrinks by a whole pixel.
        const bool moves = std::lround(width() * shown_ / 100) != std::lround(width() * value.toDouble() / 100);
        shown_ = value.toDouble();
        if (moves)
            update();
    });
}

void LevelBar::setLevel(double level)
{
    const int percent = std::clamp(roundedInt(level * 100), 0, 100);
    if (percent == percent_)
        return;
    percent_ = percent;
    setAccessibleDescription(QString::number(percent) + " %");
    glide_.stop();
    if (reducedMotion::asked()) {
        shown_ = percent;
        update();
        return;
    }
    glide_.setStartValue(shown_);
    glide_.setEndValue(static_cast<double>(percent));
    glide_.start();
}

void LevelBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 15));
    p.drawRoundedRect(rect(), 3, 3);
    if (shown_ <= 0)
        return;
    QColor fill = theme::accent;
    fill.setAlphaF(0.7f);
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(0, 0, width() * shown_ / 100, height()), 3, 3);
}
