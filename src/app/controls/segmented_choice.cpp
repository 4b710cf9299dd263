#include "app/controls/segmented_choice.h"

#include "app/controls/flow_layout.h"
#include "app/shell/theme.h"

#include <QPushButton>

SegmentedChoice::SegmentedChoice(std::vector<ChoiceOption> options,
                                 std::function<void(const std::string&)> onChange, Size size, QWidget* parent)
    : QWidget(parent), onChange_(std::move(onChange)), size_(size)
{
    setObjectName("choiceTray");
    setAttribute(Qt::WA_StyledBackground);
    auto* layout = new FlowLayout(this, 2);
    layout->setContentsMargins(3, 3, 3, 3);
    setOptions(std::move(options));
}

void SegmentedChoice::setValue(const std::string& value)
{
    if (value == value_)
        return;
    value_ = value;
    for (size_t i = 0; i < buttons_.size(); ++i)
        theme::setSelected(buttons_[i], options_[i].value == value_);
}

void SegmentedChoice::setOptions(std::vector<ChoiceOption> options)
{
    if (options == options_ && !buttons_.empty())
        return;
    options_ = std::move(options);
    rebuild();
}

QAbstractButton* SegmentedChoice::button(const std::string& value) const
{
    for (size_t i = 0; i < options_.size(); ++i)
        if (options_[i].value == value)
            return buttons_[i];
    return nullptr;
}

void SegmentedChoice::rebuild()
{
    for (QAbstractButton* button : buttons_)
        delete button;
    buttons_.clear();
    for (const ChoiceOption& option : options_) {
        auto* button = new QPushButton(option.label, this);
        button->setObjectName(size_ == Size::Small ? "segmentSmall" : "segment");
        button->setProperty("selected", option.value == value_);
        button->setAccessibleName(option.label);
        if (!option.tooltip.isEmpty())
            button->setToolTip(option.tooltip);
        button->setCursor(Qt::PointingHandCursor);
        connect(button, &QPushButton::clicked, this, [this, value = option.value] {
            if (onChange_)
                onChange_(value);
        });
        layout()->addWidget(button);
        buttons_.push_back(button);
    }
}
