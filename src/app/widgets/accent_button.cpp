/*
 * Keeps a beat's number, accent and lit state and paints the box with its accent bar. showAccent
 * is the only way the state changes, and it tells the caller whether a repaint is needed. bar and
 * glows answer from the same state, so the grid can paint glows outside the button. Painting goes
 * through a picture cache keyed by accent, lit and focus, so each distinct look is drawn once.
 */
#include "app/widgets/accent_button.h"

#include "app/controls/cached_picture.h"
#include "app/controls/theme.h"
#include "app/widgets/beat_look.h"

#include <QPainter>

using namespace beatLook;

bool AccentButton::showAccent(int beatNumber, int accent, bool lit)
{
    // Screen readers hear of a change of name, so the name is set only when it changes.
    if (beatNumber != number_ || accent != accent_)
        setAccessibleName(QStringLiteral("beat %1, accent %2").arg(beatNumber).arg(accent));
    // The number is stored even when the look is unchanged, because it touches only the accessible
    // name, not the paint.
    number_ = beatNumber;
    if (accent == accent_ && lit == lit_)
        return false;
    accent_ = accent;
    lit_ = lit;
    return true;
}

QRectF AccentButton::bar() const
{
    // The bar's height comes from the accent's level. It stands kBarInset above the floor and is
    // inset by the same amount on both sides.
    const int height = kBarHeights[accentLevel(accent_)];
    return QRectF(kBarInset, this->height() - kBarInset - height, width() - 2 * kBarInset, height);
}

bool AccentButton::glows() const
{
    return lit_ && accentLevel(accent_) != kSilent;
}

// The box is drawn once for each look and copied: a lit beat repaints it several times a second.
void AccentButton::paintEvent(QPaintEvent*)
{
    // The key must name everything drawBox reads except size and pixel ratio, which are passed to
    // the cache separately.
    const QString look = QStringLiteral("accent %1 %2 %3").arg(accent_).arg(lit_).arg(hasFocus());
    QPainter(this).drawPixmap(
        0, 0, cachedPicture(look, size(), devicePixelRatioF(), [&](QPainter& painter) { drawBox(painter); }));
}

void AccentButton::drawBox(QPainter& painter) const
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(theme::controlBorder, 1));
    painter.setBrush(theme::controlFill);
    // The half-pixel inset centres the 1-pixel border on pixel rows, so it stays inside the
    // widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kBoxRadius, kBoxRadius);

    const QRectF bar = this->bar();
    if (accentLevel(accent_) == kSilent) {
        // Silent: an outline only, lit or not.
        QPen dashes(theme::mutedText, 1, Qt::DashLine);
        painter.setPen(dashes);
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(bar.adjusted(0.5, 0.5, -0.5, -0.5), barRadius(bar), barRadius(bar));
    } else if (lit_) {
        painter.setPen(QPen(withAlpha(theme::accent, kRingAlpha), 1));
        QLinearGradient fill(bar.topLeft(), bar.bottomLeft());
        fill.setColorAt(0, theme::accent.lighter(110));
        fill.setColorAt(1, theme::accent);
        painter.setBrush(fill);
        // The lit bar is grown by half a pixel so that its ring pen lines up around the fill.
        painter.drawRoundedRect(bar.adjusted(-0.5, -0.5, 0.5, 0.5), barRadius(bar), barRadius(bar));
    } else {
        painter.setPen(Qt::NoPen);
        painter.setBrush(accent_ == kStrong ? theme::strongBeat : theme::slate);
        painter.drawRoundedRect(bar, barRadius(bar), barRadius(bar));
    }
    if (hasFocus()) {
        painter.setPen(QPen(theme::secondaryText, 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), kBoxRadius, kBoxRadius);
    }
}
