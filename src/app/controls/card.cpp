#include "app/controls/card.h"

#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QVBoxLayout>

Card::Card(const QString& title, QWidget* parent) : QWidget(parent)
{
    setObjectName("card");
    body_ = new QVBoxLayout(this);
    body_->setSpacing(16);
    if (!title.isEmpty()) {
        auto* heading = new QLabel(title, this);
        heading->setObjectName("cardTitle");
        body_->addWidget(heading);
    }
    setNarrow(false);
}

void Card::setNarrow(bool narrow)
{
    const int padding = narrow ? 16 : 24;
    body_->setContentsMargins(padding, padding, padding, padding);
}

// The fill and the rounded border come from the style sheet. They are drawn once for each size
// and then copied: whatever changes inside a card (a level, a needle, a lit beat) has the card
// drawn again under it many times a second.
void Card::paintEvent(QPaintEvent* event)
{
    const qreal ratio = devicePixelRatioF();
    if (background_.size() != size() * ratio || background_.devicePixelRatio() != ratio) {
        background_ = QPixmap(size() * ratio);
        background_.setDevicePixelRatio(ratio);
        background_.fill(Qt::transparent);
        QPainter painter(&background_);
        QStyleOption option;
        option.initFrom(this);
        style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    }
    QPainter painter(this);
    for (const QRect& area : event->region())
        painter.drawPixmap(area, background_, QRectF(area.topLeft() * ratio, area.size() * ratio));
}

void Card::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::PaletteChange)
        background_ = QPixmap();
    QWidget::changeEvent(event);
}
