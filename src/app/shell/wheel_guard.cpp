#include "app/shell/wheel_guard.h"

#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QScrollBar>

namespace {

bool turnsWithTheWheel(const QObject* object)
{
    return qobject_cast<const QAbstractSlider*>(object) || qobject_cast<const QComboBox*>(object) ||
           qobject_cast<const QAbstractSpinBox*>(object);
}

// The scrolling page around a widget, if any; a scroll bar is a slider of its own area.
QAbstractScrollArea* pageAround(QWidget* widget)
{
    for (QWidget* up = widget->parentWidget(); up != nullptr; up = up->parentWidget())
        if (auto* area = qobject_cast<QAbstractScrollArea*>(up))
            return area;
    return nullptr;
}

} // namespace

WheelGuard::WheelGuard(QObject* parent) : QObject(parent)
{
    qApp->installEventFilter(this);
}

WheelGuard::~WheelGuard()
{
    qApp->removeEventFilter(this);
}

bool WheelGuard::eventFilter(QObject* watched, QEvent* event)
{
    // Every event of the program passes here: the type is the cheapest test, so it comes first.
    if (event->type() != QEvent::Polish && event->type() != QEvent::Wheel)
        return false;
    if (!turnsWithTheWheel(watched))
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    if (event->type() == QEvent::Polish && widget->focusPolicy() == Qt::WheelFocus) {
        // A wheel must not take the focus, or it would turn the control it passes over.
        widget->setFocusPolicy(Qt::StrongFocus);
        return false;
    }
    if (event->type() != QEvent::Wheel || widget->hasFocus())
        return false;
    QAbstractScrollArea* page = pageAround(widget);
    if (page == nullptr || page->verticalScrollBar() == watched || page->horizontalScrollBar() == watched)
        return false;
    QCoreApplication::sendEvent(page->viewport(), event);
    return true;
}
