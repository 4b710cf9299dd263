#include "app/controls/backdrop.h"

#include "app/controls/paint_areas.h"
#include "app/controls/theme.h"

#include <QLinearGradient>
#include <QList>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

namespace backdrop {

namespace {

// The windows that own a backdrop: seldom more than one, and asked about on every paint of a
// card, so a list of pointers rather than a property looked up by name.
QList<const QWidget*>& owners()
{
    static QList<const QWidget*> list;
    return list;
}

// One window owns a backdrop, so one picture is kept, drawn again when its size changes.
const QPixmap& picture(const QWidget* owner)
{
    static QPixmap drawn;
    const qreal ratio = owner->devicePixelRatioF();
    if (drawn.size() != owner->size() * ratio || drawn.devicePixelRatio() != ratio) {
        drawn = QPixmap(owner->size() * ratio);
        drawn.setDevicePixelRatio(ratio);
        QPainter painter(&drawn);
        QLinearGradient gradient(owner->rect().topLeft(), owner->rect().bottomRight());
        gradient.setColorAt(0, theme::gradientStart);
        gradient.setColorAt(0.5, theme::background);
        gradient.setColorAt(1, theme::gradientEnd);
        painter.fillRect(owner->rect(), gradient);
    }
    return drawn;
}

} // namespace

void own(QWidget* widget)
{
    owners().append(widget);
    QObject::connect(widget, &QObject::destroyed, [widget] { owners().removeOne(widget); });
}

const QWidget* ownerOf(const QWidget* widget)
{
    for (; widget; widget = widget->parentWidget())
        if (owners().contains(widget))
            return widget;
    return nullptr;
}

void paint(QPainter& painter, const QWidget* owner, const QWidget* widget, const QRect& area)
{
    copyPart(painter, area, picture(owner), -widget->mapTo(owner, QPoint(0, 0)));
}

} // namespace backdrop
