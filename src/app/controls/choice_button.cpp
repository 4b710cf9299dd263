#include "app/controls/choice_button.h"

#include "app/controls/theme.h"

ChoiceButton::ChoiceButton(const QString& label, std::function<void()> onChoose, QWidget* parent)
    : QPushButton(label, parent), onChoose_(std::move(onChoose))
{
    setCheckable(true);
    // Checkable and exclusive among its siblings: screen readers see a radio button.
    setAutoExclusive(true);
    setCursor(Qt::PointingHandCursor);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (onChoose_)
            onChoose_();
    });
    // A screen reader's toggle action checks the button without a click.
    connect(this, &QAbstractButton::toggled, this, [this](bool on) {
        if (on && !showing_ && onChoose_)
            onChoose_();
    });
}

void ChoiceButton::setSelected(bool selected)
{
    theme::setSelected(this, selected);
    if (isChecked() == selected)
        return;
    showing_ = true;
    // An exclusive button refuses to be unchecked while it is the checked one of its group.
    setAutoExclusive(false);
    setChecked(selected);
    setAutoExclusive(true);
    showing_ = false;
}
