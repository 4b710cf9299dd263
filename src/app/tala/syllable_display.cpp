#include "app/tala/syllable_display.h"

#include "app/controls/cached_picture.h"
#include "app/controls/paint_areas.h"

#include <QPaintEvent>
#include <QPainter>

SyllableDisplay::SyllableDisplay(QWidget* parent) : QWidget(parent)
{
    setObjectName("syllable");
    setAccessibleName("Syllable");
}

void SyllableDisplay::setText(const QString& text)
{
    if (text == text_)
        return;
    const QRect dirty = textArea(text_) | textArea(text);
    text_ = text;
    setAccessibleDescription(text);
    update(dirty);
}

// Measuring shapes the letters again, so each syllable's place is kept until the box's size or
// font changes.
QRect SyllableDisplay::textArea(const QString& text) const
{
    if (text.isEmpty())
        return {};
    auto found = areas_.constFind(text);
    if (found == areas_.constEnd()) {
        // A little room around the letters for antialiasing and overhanging strokes.
        const QRect area = fontMetrics().boundingRect(rect(), Qt::AlignCenter, text).adjusted(-8, -8, 8, 8) & rect();
        found = areas_.insert(text, area);
    }
    return *found;
}

void SyllableDisplay::resizeEvent(QResizeEvent* event)
{
    areas_.clear();
    QWidget::resizeEvent(event);
}

void SyllableDisplay::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        areas_.clear();
        lettersKey_.clear();
        ground_.clear();
    }
    if (event->type() == QEvent::PaletteChange)
        lettersKey_.clear();
    QWidget::changeEvent(event);
}

void SyllableDisplay::paintEvent(QPaintEvent* event)
{
    // A box a shade darker than its card, drawn with the card under it as the display's ground.
    const QPixmap& ground = ground_.under(this, [this](QPainter& painter) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, 56));
        painter.drawRoundedRect(rect(), 12, 12);
    });
    const QPixmap letters = text_.isEmpty() ? QPixmap() : this->letters(text_);
    QPainter painter(this);
    paintEachArea(painter, event->region(), [&](const QRect& area) {
        copyPart(painter, area, ground);
        if (!letters.isNull())
            painter.drawPixmap(textArea(text_).topLeft(), letters);
    });
}

// Type this large is drawn from the letters' outlines every time, so each syllable is drawn
// once, in the display's font and colour, and kept in the pixmap cache.
QPixmap SyllableDisplay::letters(const QString& text) const
{
    const QRect area = textArea(text);
    const qreal ratio = devicePixelRatioF();
    const QColor colour = palette().color(foregroundRole());
    if (lettersKey_.isEmpty())
        lettersKey_ = QStringLiteral(" %1 %2").arg(font().key(), colour.name(QColor::HexArgb));
    return cachedPicture(QStringLiteral("syllable ") + text + lettersKey_, area.size(), ratio, [&](QPainter& painter) {
        painter.setFont(font());
        painter.setPen(colour);
        painter.drawText(QRect(QPoint(0, 0), area.size()), Qt::AlignCenter, text);
    });
}
