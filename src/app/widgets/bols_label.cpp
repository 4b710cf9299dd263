/*
 * Paints only the label's text, with a pen that setLit switches between the accent and muted
 * colours, and repaints only when the lit state really changes.
 */
#include "app/widgets/bols_label.h"

#include "app/controls/theme.h"

#include <QPainter>

void BolsLabel::setLit(bool lit)
{
    if (lit == lit_)
        return;
    lit_ = lit;
    update();
}

void BolsLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(lit_ ? theme::accent : theme::mutedText);
    painter.drawText(contentsRect(), static_cast<int>(alignment()), text());
}
