/*
 * Draws a kriyā's mark in a 20 px square: either the glyph centred at 14 px, or the glyph in an 11
 * px fixed-width font inside a bordered 16 px tag when fingerTag is set. The constructor looks up
 * the mark once; paintEvent draws it through cachedPicture under a key made from the glyph, so
 * drawMark runs only when that picture has to be made.
 */
#include "app/widgets/kriya_mark.h"

#include "app/controls/cached_picture.h"
#include "app/controls/theme.h"

#include <QFontDatabase>
#include <QPainter>

namespace {

constexpr int kHeight = 20;
constexpr int kTagWidth = 16;
constexpr int kTagHeight = 16;

} // namespace

KriyaMark::KriyaMark(const std::string& kriya, QWidget* parent)
    : QWidget(parent), mark_(kriyaMarkText(kriya).value_or(KriyaMarkText{}))
{
    setToolTip(QString::fromStdString(mark_.tooltip));
    setAccessibleName(QString::fromStdString(mark_.accessibleName));
    // With a translucent background, whatever the parent paints shows around the mark.
    setAttribute(Qt::WA_TranslucentBackground);
}

QSize KriyaMark::sizeHint() const
{
    return {kHeight, kHeight};
}

// A mark is drawn again whenever its beat lights up. Drawing a colour emoji decodes and scales
// its bitmap each time, so every mark is drawn once into a picture kept in the pixmap cache.
void KriyaMark::paintEvent(QPaintEvent*)
{
    if (mark_.glyph.empty())
        return;
    const QString key = QStringLiteral("kriya %1").arg(QString::fromStdString(mark_.glyph));
    QPainter(this).drawPixmap(
        0, 0, cachedPicture(key, size(), devicePixelRatioF(), [&](QPainter& painter) { drawMark(painter); }));
}

void KriyaMark::drawMark(QPainter& painter) const
{
    painter.setRenderHint(QPainter::Antialiasing);
    const QString glyph = QString::fromStdString(mark_.glyph);
    if (!mark_.fingerTag) {
        QFont font = this->font();
        font.setPixelSize(14);
        painter.setFont(font);
        painter.drawText(rect(), Qt::AlignCenter, glyph);
        return;
    }
    // The tag is centred: in the 20 px square, (20 - 16) / 2 puts it 2 px in from each side.
    const QRectF tag(QPointF((width() - kTagWidth) / 2.0, (height() - kTagHeight) / 2.0),
                     QSizeF(kTagWidth, kTagHeight));
    painter.setPen(QPen(theme::controlBorder, 1));
    painter.setBrush(theme::controlFill);
    // Pulling the rectangle in by half a pixel puts the 1 px pen on pixel centres, which keeps the
    // border sharp and inside the tag.
    painter.drawRoundedRect(tag.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(11);
    painter.setFont(font);
    painter.setPen(theme::secondaryText);
    painter.drawText(tag, Qt::AlignCenter, glyph);
}
