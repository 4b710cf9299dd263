#pragma once
// One option of a one-of-several choice (a segment, a tab, a meter, a marking, a sound). It
// shows whether it is the selected option, drawn in the accent colour and reported to screen
// readers as a checked radio button, but never selects itself: a click, Return on it, or a
// screen reader's press or toggle all report the choice to the owner, who selects through
// setSelected. Interface thread only.

#include <QPushButton>

#include <functional>

class ChoiceButton : public QPushButton {
public:
    ChoiceButton(const QString& label, std::function<void()> onChoose, QWidget* parent = nullptr);

    // Shows the option as selected or not without reporting anything.
    void setSelected(bool selected);
    bool selected() const { return isChecked(); }

protected:
    // The owner decides what is selected, so a click leaves the state as it is.
    void nextCheckState() override { }

private:
    std::function<void()> onChoose_;
    bool showing_ = false;
};
