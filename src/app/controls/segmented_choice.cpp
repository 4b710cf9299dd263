/*
 * Shows a list of options as a wrapping row of buttons, one per option, and highlights the button
 * whose option value equals value_. buttons_ is built in the same order as options_, so
 * buttons_[i] always shows options_[i]. setOptions rebuilds the buttons only when the options
 * change. setValue and every click end in showSelection. A click passes the option's value to
 * onChange_ and leaves value_ unchanged.
 */
#include "app/controls/segmented_choice.h"

#include "app/controls/choice_button.h"
#include "app/controls/flow_layout.h"

SegmentedChoice::SegmentedChoice(std::vector<ChoiceOption> options, std::function<void(const std::string&)> onChange,
                                 Size size, QWidget* parent)
    : QWidget(parent), onChange_(std::move(onChange)), size_(size)
{
    // The #choiceTray rule draws the tray; WA_StyledBackground lets this plain QWidget paint that
    // background.
    setObjectName("choiceTray");
    setAttribute(Qt::WA_StyledBackground);
    auto* layout = new FlowLayout(this, 2);
    layout->setContentsMargins(3, 3, 3, 3);
    setOptions(std::move(options));
}

void SegmentedChoice::setValue(const std::string& value)
{
    // Setting the same value again skips the restyle.
    if (value == value_)
        return;
    value_ = value;
    showSelection();
}

void SegmentedChoice::showSelection()
{
    // Indexing both vectors by i relies on rebuild pushing exactly one button per option, in
    // order.
    for (size_t i = 0; i < buttons_.size(); ++i)
        buttons_[i]->setSelected(options_[i].value == value_);
}

void SegmentedChoice::setOptions(std::vector<ChoiceOption> options)
{
    // Equal options keep the existing buttons, but with no buttons yet the list is built anyway.
    if (options == options_ && !buttons_.empty())
        return;
    options_ = std::move(options);
    rebuild();
}

ChoiceButton* SegmentedChoice::button(const std::string& value) const
{
    for (size_t i = 0; i < options_.size(); ++i)
        if (options_[i].value == value)
            return buttons_[i];
    return nullptr;
}

void SegmentedChoice::rebuild()
{
    // The old buttons may hold the click that brought the new options: they go later.
    for (ChoiceButton* button : buttons_) {
        button->hide();
        // Unparenting takes the button out of this widget and its layout at once. deleteLater
        // frees it only after the running event has returned.
        button->setParent(nullptr);
        button->deleteLater();
    }
    buttons_.clear();
    for (const ChoiceOption& option : options_) {
        auto* button = new ChoiceButton(
            option.label,
            [this, value = option.value] {
                if (onChange_)
                    onChange_(value);
                // The owner may keep the old value: the buttons show whatever it holds now.
                showSelection();
            },
            this);
        button->setObjectName(size_ == Size::Small ? "segmentSmall" : "segment");
        button->setAccessibleName(option.label);
        if (!option.tooltip.isEmpty())
            button->setToolTip(option.tooltip);
        layout()->addWidget(button);
        buttons_.push_back(button);
    }
    showSelection();
}
