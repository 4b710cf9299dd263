/*
 * Watches every key press and release in the application, but acts only on those for window_ and
 * only at the widget that receives them first. That widget is the focused one, or the window
 * itself when nothing has focus. A press goes first to the shown screen's takeKey. Failing that,
 * Return or Enter clicks a focused button. A key taken either way is remembered, so its release is
 * swallowed too.
 */
#include "app/shell/window_keys.h"

#include "app/context/screen.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

// Keys typed into these stay theirs: text and number fields, sliders, drop-down lists.
bool keepsItsKeys(const QWidget* widget)
{
    return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget) ||
           qobject_cast<const QAbstractSlider*>(widget) || qobject_cast<const QComboBox*>(widget) ||
           qobject_cast<const QAbstractItemView*>(widget) || qobject_cast<const QTextEdit*>(widget) ||
           qobject_cast<const QPlainTextEdit*>(widget);
}

bool isEnter(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

bool isArrow(int key)
{
    return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
}

// An option of a one-of-several choice: Tab reaches the choice once, the arrows move within it.
bool isOption(const QWidget* widget)
{
    const auto* button = qobject_cast<const QAbstractButton*>(widget);
    return button != nullptr && button->isCheckable() && button->autoExclusive();
}

} // namespace

WindowKeys::WindowKeys(QWidget* window, std::function<Screen*()> screen)
    : QObject(window), window_(window), screen_(std::move(screen))
{
    qApp->installEventFilter(this);
}

WindowKeys::~WindowKeys()
{
    qApp->removeEventFilter(this);
}

bool WindowKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr || widget->window() != window_->window())
        return false;
    QWidget* focus = QApplication::focusWidget();
    // The same key then reaches each parent that the focus passes it to, and comparing with the
    // focus drops those later arrivals.
    if (widget != (focus != nullptr ? focus : widget->window()) || keepsItsKeys(focus))
        return false;

    const auto* key = static_cast<QKeyEvent*>(event);
    // Arrows on a checkable, auto-exclusive button are left to move among the options of its
    // choice.
    if (isArrow(key->key()) && isOption(focus))
        return false;
    if (event->type() == QEvent::KeyRelease)
        return takenKey_ != 0 && key->key() == takenKey_;
    takenKey_ = 0;
    Screen* screen = screen_();
    if (screen != nullptr && screen->isVisible() && screen->takeKey(*key)) {
        takenKey_ = key->key();
        return true;
    }
    auto* button = qobject_cast<QAbstractButton*>(focus);
    if (button != nullptr && isEnter(key->key())) {
        // An auto-repeated Return is still taken but clicks nothing, so holding the key presses
        // the button once. A disabled button swallows the key without a click.
        if (!key->isAutoRepeat() && button->isEnabled())
            button->click();
        takenKey_ = key->key();
        return true;
    }
    return false;
}
