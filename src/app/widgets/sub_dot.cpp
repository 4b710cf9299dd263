#include "app/widgets/sub_dot.h"

#include "app/controls/theme.h"
#include "app/widgets/beat_look.h"

#include <QPainter>

#include <algorithm>

using namespace beatLook;

bool SubDot::showLevel(int beatNumber, int subNumber, int level, bool lit)
{
    // Screen readers hear of a change of name, so the name is set only when it changes.
    if (beatNumber != beatNumber_ || subNumber != subNumber_ || level != level_)
        setAccessibleName(
            QStringLiteral("subdivision %1 of beat %2, accent %3").arg(subNumber).arg(beatNumber).arg(level));
    beatNumber_ = beatNumber;
    subNumber_ = subNumber;
    if (level == level_ && lit == lit_)
        return false;
    level_ = level;
    lit_ = lit;
    return true;
}

QRectF SubDot::dot() const
{
    const qreal size = std::min<qreal>(kDotSize, std::min(width(), height()));
    return QRectF((width() - size) / 2, (height() - size) / 2, size, size);
}

bool SubDot::glows() const
{
    return lit_ && accentLevel(level_) != kSilent;
}

void SubDot::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (accentLevel(level_) == kSilent) {
        painter.setPen(QPen(theme::mutedText, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(dot().adjusted(0.5, 0.5, -0.5, -0.5));
    } else {
        painter.setPen(Qt::NoPen);
        painter.setBrush(lit_ ? theme::accent : level_ >= kNormal ? theme::strongBeat : theme::slate);
        painter.drawEllipse(dot());
    }
    if (hasFocus()) {
        painter.setPen(QPen(theme::secondaryText, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(dot().adjusted(-2, -2, 2, 2));
    }
}
