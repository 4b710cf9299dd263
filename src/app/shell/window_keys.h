#pragma once
// The window's keyboard: keys typed anywhere in the window go to the shown screen's shortcuts,
// and Return or Enter presses the focused button; the arrows stay with an option of a choice,
// to move within it. A key reaches the focused widget first and
// then, while ignored, its parents; it is looked at once, where it arrives first. Keys that a
// text field, number field, slider or drop-down list keeps for itself are left alone.
// Interface thread only.

#include <QObject>

#include <functional>

class QWidget;
class Screen;

class WindowKeys : public QObject {
public:
    // `window` is the window whose keys these are; `screen` gives the screen shown now.
    WindowKeys(QWidget* window, std::function<Screen*()> screen);
    ~WindowKeys() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* window_;
    std::function<Screen*()> screen_;
    int takenKey_ = 0; // the last key a screen took, whose release must press nothing
};
