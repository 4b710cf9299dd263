#include "app/shell/flash_overlay.h"

#include "app/controls/theme.h"

#include <QPainter>

FlashOverlay::FlashOverlay(QWidget* parent) : QWidget(parent)
{
    setObjectName("beatFlash");
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    fade_.setStartValue(0.55);
    fade_.setEndValue(0.0);
    fade_.setDuration(180);
    fade_.setEasingCurve(QEasingCurve::OutCubic);
    connect(&fade_, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { setOpacity(value.toDouble()); });
    hide();
}

void FlashOverlay::flash(double beatTime, bool reducedMotion)
{
    if (beatTime_ == beatTime)
        return;
    beatTime_ = beatTime;
    setGeometry(parentWidget()->rect());
    raise();
    show();
    fade_.stop();
    if (reducedMotion) {
        setOpacity(1);
    } else {
        setOpacity(0.55);
        fade_.start();
    }
}

void FlashOverlay::clear()
{
    if (!beatTime_)
        return;
    beatTime_.reset();
    fade_.stop();
    opacity_ = 0;
    hide();
}

void FlashOverlay::setOpacity(double opacity)
{
    opacity_ = opacity;
    update();
}

void FlashOverlay::paintEvent(QPaintEvent*)
{
    if (opacity_ <= 0)
        return;
    QPainter painter(this);
    QColor colour = theme::accent;
    colour.setAlphaF(0.4 * opacity_);
    painter.fillRect(rect(), colour);
}
