/*
 * Builds and caches the picture that a fast-repainting widget uses as its ground. It finds the
 * nearest card above the widget, paints the window backdrop and the card's look under the widget,
 * then the caller's own drawing. The picture is reused while the widget's place, the sizes and the
 * pixel ratio stay the same.
 */
#include "app/controls/ground.h"

#include "app/controls/backdrop.h"
#include "app/controls/card.h"

#include <QPainter>
#include <QWidget>

const QPixmap& Ground::under(QWidget* widget, const std::function<void(QPainter&)>& drawOver)
{
    const Card* card = nullptr;
    // The loop stops at the first Card ancestor.
    for (const QWidget* above = widget->parentWidget(); above && !card; above = above->parentWidget())
        card = dynamic_cast<const Card*>(above);
    const QWidget* owner = card ? backdrop::ownerOf(card) : nullptr;
    const QWidget* window = widget->window();
    const Place place{widget->mapTo(window, QPoint(0, 0)), widget->size(), window->size(),
                      card ? card->size() : QSize(), widget->devicePixelRatioF()};
    if (!picture_.isNull() && place == place_)
        return picture_;
    place_ = place;
    opaque_ = owner != nullptr;
    widget->setAttribute(Qt::WA_OpaquePaintEvent, opaque_);
    picture_ = QPixmap(place.size * place.ratio);
    picture_.setDevicePixelRatio(place.ratio);
    // Drawn over opaque pixels only, the picture keeps no alpha: it is copied, not blended.
    if (!opaque_)
        picture_.fill(Qt::transparent);
    QPainter painter(&picture_);
    if (opaque_) {
        backdrop::paint(painter, owner, widget, widget->rect());
        // The card's look is shifted back by the widget's offset inside the card, so the part
        // under the widget lines up.
        painter.drawPixmap(-widget->mapTo(card, QPoint(0, 0)), card->look());
    }
    drawOver(painter);
    return picture_;
}
