#include "app/controls/card.h"

#include "app/controls/backdrop.h"
#include "app/controls/cached_picture.h"
#include "app/controls/paint_areas.h"

#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QStyleOption>
#include <QVBoxLayout>

Card::Card(const QString& title, QWidget* parent) : QWidget(parent)
{
    setObjectName("card");
    setAttribute(Qt::WA_StyledBackground);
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

QPixmap Card::look() const
{
    return cachedPicture(QStringLiteral("card ") + objectName(), size(), devicePixelRatioF(),
                         [this](QPainter& painter) {
                             QStyleOption option;
                             option.initFrom(this);
                             option.rect = QRect(QPoint(0, 0), size());
                             style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
                         });
}

// Over the window's backdrop a card paints that backdrop and its own look itself, copied from
// pictures, and is opaque: Qt then paints nothing under it when something inside it changes.
// Elsewhere (a test, a dialog) its style sheet paints it as usual.
void Card::paintEvent(QPaintEvent* event)
{
    const QWidget* owner = backdrop::ownerOf(this);
    setAttribute(Qt::WA_OpaquePaintEvent, owner != nullptr);
    if (owner == nullptr)
        return;
    const QPixmap look = this->look();
    QPainter painter(this);
    paintEachArea(painter, event->region(), [&](const QRect& area) {
        backdrop::paint(painter, owner, this, area);
        copyPart(painter, area, look);
    });
}
