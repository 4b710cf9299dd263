/*
 * Keeps the whole text aside and shows it cut to the label's current width, redone on every resize
 * and every new text.
 */
#include "app/controls/elided_label.h"

ElidedLabel::ElidedLabel(QWidget* parent) : QLabel(parent)
{
    // An ignored width lets layouts shrink the label below its text instead of widening the
    // column.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setTextFormat(Qt::PlainText);
}

void ElidedLabel::setFullText(const QString& text)
{
    if (text == full_)
        return;
    full_ = text;
    setAccessibleName(text);
    setToolTip(text);
    updateGeometry();
    elide();
}

QSize ElidedLabel::sizeHint() const
{
    return {fontMetrics().horizontalAdvance(full_), QLabel::sizeHint().height()};
}

QSize ElidedLabel::minimumSizeHint() const
{
    return {0, QLabel::minimumSizeHint().height()};
}

void ElidedLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    elide();
}

void ElidedLabel::elide()
{
    setText(fontMetrics().elidedText(full_, Qt::ElideRight, width()));
}
