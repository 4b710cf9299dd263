#include "app/widgets/sub_dot.h"

#include "app/controls/cached_picture.h"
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
    const bool silent = accentLevel(level_) == kSilent;
    const QColor colour = silent              ? theme::mutedText
                          : lit_              ? theme::accent
                          : level_ >= kNormal ? theme::strongBeat
                                              : theme::slate;
    // A playing grid lights a dot at every stroke: the antialiased circle is copied, not drawn.
    // The dots around a lit one are painted again under its glow with their look unchanged, so
    // each dot keeps the picture it last showed.
    const Look look{silent, colour.rgba(), size(), devicePixelRatioF()};
    if (look != look_) {
        const QString key = QStringLiteral("sub dot ") + (silent ? u'o' : u'*') + QString::number(colour.rgba());
        picture_ = cachedPicture(key, size(), look.ratio, [&](QPainter& circle) {
            circle.setRenderHint(QPainter::Antialiasing);
            if (silent) {
                circle.setPen(QPen(colour, 1));
                circle.setBrush(Qt::NoBrush);
                circle.drawEllipse(dot().adjusted(0.5, 0.5, -0.5, -0.5));
            } else {
                circle.setPen(Qt::NoPen);
                circle.setBrush(colour);
                circle.drawEllipse(dot());
            }
        });
        look_ = look;
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, picture_);
    if (hasFocus()) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(theme::secondaryText, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(dot().adjusted(-2, -2, 2, 2));
    }
}
