/*
 * Draws the whole button itself: faint offset rings as a glow, the disc, a focus ring, and a
 * square or triangle mark, all scaled from one diameter. setPlaying switches the colours, the
 * mark, the accessible name and the tooltip, and repaints only on a real change.
 */
#include "app/controls/play_button.h"

#include "app/controls/theme.h"

#include <QPainter>
#include <QPainterPath>

PlayButton::PlayButton(std::function<void()> onClick, Size size, QWidget* parent)
    : QAbstractButton(parent), diameter_(size == Size::Big ? 80 : 48)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // Fixed at 96 or 64 pixels square.
    setFixedSize(sizeHint());
    connect(this, &QAbstractButton::clicked, this, [onClick = std::move(onClick)] {
        if (onClick)
            onClick();
    });
    playing_ = true; // so that the first call below sets the names
    setPlaying(false);
}

void PlayButton::setPlaying(bool playing)
{
    if (playing == playing_)
        return;
    playing_ = playing;
    setAccessibleName(playing ? "Stop" : "Start");
    setToolTip(playing ? "Stop (Space)" : "Start (Space)");
    update();
}

QSize PlayButton::sizeHint() const
{
    // Room around the disc for its glow.
    return {diameter_ + 16, diameter_ + 16};
}

void PlayButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = rect().center() + QPointF(0.5, 0.5);
    const double radius = diameter_ / 2.0;

    // A soft glow under the disc.
    const QColor glowColour = playing_ ? QColor(255, 255, 255) : theme::accent;
    // Four rings lie 7, 5, 3 and 1 pixels beyond the disc and 3 pixels lower; their faint fills
    // overlap, so the glow thickens towards the disc.
    for (int ring = 7; ring >= 1; ring -= 2) {
        QColor c = glowColour;
        c.setAlpha(playing_ ? 10 : 22);
        painter.setPen(Qt::NoPen);
        painter.setBrush(c);
        painter.drawEllipse(centre + QPointF(0, 3), radius + ring, radius + ring);
    }

    QColor disc = playing_ ? QColor(0xF4, 0xF6, 0xFA) : theme::accent;
    // Pressed takes precedence over hover.
    if (isDown())
        disc = disc.darker(112);
    else if (underMouse())
        disc = disc.lighter(106);
    painter.setBrush(disc);
    painter.drawEllipse(centre, radius, radius);
    if (hasFocus()) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(theme::text, 2));
        painter.drawEllipse(centre, radius + 3, radius + 3);
    }

    painter.setPen(Qt::NoPen);
    painter.setBrush(playing_ ? QColor(0x0B, 0x12, 0x20) : theme::onAccent);
    // The mark is 24 pixels across on the big button and 14.4 on the normal one.
    const double mark = diameter_ * 0.3;
    if (playing_) {
        painter.drawRoundedRect(QRectF(centre.x() - mark / 2, centre.y() - mark / 2, mark, mark), mark * 0.18,
                                mark * 0.18);
    } else {
        // The triangle sits a little right of centre so that it looks centred.
        QPainterPath triangle;
        // Example: on the big button h is 26.4, so the triangle runs from about 9.5 pixels left of
        // centre to 14.3 right of it.
        const double h = mark * 1.1;
        const double left = centre.x() - h * 0.36;
        triangle.moveTo(left, centre.y() - h / 2);
        triangle.lineTo(left + h * 0.9, centre.y());
        triangle.lineTo(left, centre.y() + h / 2);
        triangle.closeSubpath();
        painter.drawPath(triangle);
    }
}
