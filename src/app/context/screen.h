#pragma once
// What every screen is to the shell: a widget made afresh from the shared state each time its
// tab is chosen, which may take keys typed anywhere in the window while it is shown. The shell
// looks at each key once, and never at keys that a text field, number field, slider or
// drop-down list keeps for itself. Interface thread only.

#include <QWidget>

class QKeyEvent;

class Screen : public QWidget {
public:
    using QWidget::QWidget;

    // A key pressed while this screen is shown; true when the screen took it. Screens without
    // keyboard shortcuts take none.
    virtual bool takeKey(const QKeyEvent& key);
};
