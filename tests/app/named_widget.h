#pragma once
// Finding a widget as a user of assistive technology would: by its accessible name.

#include <QWidget>

// The widget below `root` with this accessible name that `root` shows, or nullptr.
inline QWidget* namedWidget(QWidget* root, const QString& name)
{
    for (QWidget* widget : root->findChildren<QWidget*>())
        if (widget->accessibleName() == name && widget->isVisibleTo(root))
            return widget;
    return nullptr;
}
