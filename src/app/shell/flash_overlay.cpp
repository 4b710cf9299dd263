#include "app/shell/flash_overlay.h"

#include "app/controls/theme.h"

#include <QPainter>
#include <QTimer>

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
    connect(&fade_, &QVariantAnimation::finished, this, &FlashOverlay::finish);
    hide();
}

void FlashOverlay::flash(double beatTime, bool reducedMotion)
{
    if (beatTime_ == beatTime) {
        if (isVisible() && !under_.isNull())
            takePictureSoon();
        return;
    }
    beatTime_ = beatTime;
    // The screens take in the same moment after the shell has passed it on: the layer starts
    // once they have, so that its picture shows the beat that is flashing.
    QTimer::singleShot(0, this, [this, beatTime, reducedMotion] { start(beatTime, reducedMotion); });
}

void FlashOverlay::start(double beatTime, bool reducedMotion)
{
    if (beatTime_ != beatTime)
        return;
    fade_.stop();
    setGeometry(parentWidget()->rect());
    // Unfaded, the layer is drawn once and the window under it shows through as it changes.
    setAttribute(Qt::WA_OpaquePaintEvent, !reducedMotion);
    under_ = QPixmap();
    if (!reducedMotion)
        takePicture();
    raise();
    show();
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
    finish();
}

void FlashOverlay::finish()
{
    fade_.stop();
    opacity_ = 0;
    under_ = QPixmap();
    hide();
}

void FlashOverlay::takePicture()
{
    pictureDue_ = false;
    takingPicture_ = true;
    // An opaque layer hides what lies under it from the picture as well.
    const bool opaque = testAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    under_ = parentWidget()->grab(geometry());
    setAttribute(Qt::WA_OpaquePaintEvent, opaque);
    takingPicture_ = false;
    update();
}

void FlashOverlay::takePictureSoon()
{
    if (pictureDue_)
        return;
    pictureDue_ = true;
    QTimer::singleShot(0, this, [this] {
        if (pictureDue_ && isVisible() && !under_.isNull())
            takePicture();
    });
}

void FlashOverlay::setOpacity(double opacity)
{
    opacity_ = opacity;
    update();
}

void FlashOverlay::resizeEvent(QResizeEvent*)
{
    if (isVisible() && !under_.isNull())
        takePictureSoon();
}

void FlashOverlay::paintEvent(QPaintEvent*)
{
    if (takingPicture_)
        return; // the picture shows what lies under the layer
    QPainter painter(this);
    if (!under_.isNull())
        painter.drawPixmap(0, 0, under_);
    QColor colour = theme::accent;
    colour.setAlphaF(0.4 * opacity_);
    painter.fillRect(rect(), colour);
}
