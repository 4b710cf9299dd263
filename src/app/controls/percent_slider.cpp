/*
 * Maps a fractional value onto an integer slider and back. A moved slider turns its position into
 * a whole number of steps and reports the value, while setValue, the owner's way to change what is
 * shown, moves the slider with its signals blocked and refreshes the text.
 */
#include "app/controls/percent_slider.h"

#include "rhythm/round.h"

#include <QGridLayout>
#include <QLabel>
#include <QSlider>

#include <algorithm>
#include <cmath>

QString percentText(double value)
{
    // Example: 0.6 gives 60 and so "60%".
    return QString::number(roundHalfUp(value * 100)) + "%";
}

PercentSlider::PercentSlider(const QString& label, Range range, std::function<void(double)> onChange,
                             Formatter formatter, QWidget* parent)
    : QWidget(parent), range_(range), onChange_(std::move(onChange)), formatter_(std::move(formatter))
{
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setHorizontalSpacing(8);
    layout->setVerticalSpacing(6);
    auto* name = new QLabel(label, this);
    name->setObjectName("sliderLabel");
    valueLabel_ = new QLabel(this);
    valueLabel_->setObjectName("sliderValue");
    valueLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    slider_ = new QSlider(Qt::Horizontal, this);
    slider_->setAccessibleName(label);
    // Screen readers read the slider's own position: it counts in the units shown, hundredths
    // for a fraction (60 for 60 %), the value itself otherwise (20 for a chance of 20 %).
    scale_ = range_.step < 1 ? 100 : 1;
    // Example: range 0 to 1 with step 0.01 gives positions 0 to 100, single step 1 and page step
    // 10; range 0 to 100 with step 1 keeps positions equal to values.
    slider_->setRange(static_cast<int>(std::lround(range_.min * scale_)),
                      static_cast<int>(std::lround(range_.max * scale_)));
    slider_->setSingleStep(std::max(1, static_cast<int>(std::lround(range_.step * scale_))));
    slider_->setPageStep(slider_->singleStep() * 10);
    slider_->setCursor(Qt::PointingHandCursor);
    layout->addWidget(name, 0, 0);
    layout->addWidget(valueLabel_, 0, 1);
    layout->addWidget(slider_, 1, 0, 1, 2);

    connect(slider_, &QSlider::valueChanged, this, [this](int position) {
        // Whole steps from the minimum, without the binary fraction's noise.
        const double steps = std::round((position / scale_ - range_.min) / range_.step);
        // Example: position 60 at scale 100 with step 0.01 gives 60 steps; 60 × 0.01 is not
        // exactly 0.6 in binary, and the roundHalfUp call with 6 removes that noise before
        // clamping.
        const double value = std::clamp(roundHalfUp(range_.min + steps * range_.step, 6), range_.min, range_.max);
        // Only a change from the value last set is reported; value_ itself changes only through
        // the owner's setValue.
        if (onChange_ && value != value_)
            onChange_(value);
    });
    setValue(range_.min);
}

void PercentSlider::setValue(double value)
{
    value_ = value;
    const int position = static_cast<int>(std::lround(value * scale_));
    // Blocked so that setting the position reports nothing back to the owner.
    const QSignalBlocker quiet(slider_);
    slider_->setValue(std::clamp(position, slider_->minimum(), slider_->maximum()));
    const QString text = valueText();
    if (valueLabel_->text() != text) {
        valueLabel_->setText(text);
        slider_->setAccessibleDescription(text);
    }
}

QString PercentSlider::valueText() const
{
    return formatter_ ? formatter_(value_) : percentText(value_);
}
