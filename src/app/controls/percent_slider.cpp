#include "app/controls/percent_slider.h"

#include "rhythm/round.h"

#include <QGridLayout>
#include <QLabel>
#include <QSlider>

#include <algorithm>
#include <cmath>

QString percentText(double value)
{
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
    slider_->setRange(0, static_cast<int>(std::lround((range_.max - range_.min) / range_.step)));
    slider_->setCursor(Qt::PointingHandCursor);
    layout->addWidget(name, 0, 0);
    layout->addWidget(valueLabel_, 0, 1);
    layout->addWidget(slider_, 1, 0, 1, 2);

    connect(slider_, &QSlider::valueChanged, this, [this](int position) {
        // Whole steps from the minimum, without the binary fraction's noise.
        const double value = roundHalfUp(range_.min + position * range_.step, 6);
        if (onChange_ && value != value_)
            onChange_(value);
    });
    setValue(range_.min);
}

void PercentSlider::setValue(double value)
{
    value_ = value;
    const int position = static_cast<int>(std::lround((value - range_.min) / range_.step));
    const QSignalBlocker quiet(slider_);
    slider_->setValue(std::clamp(position, slider_->minimum(), slider_->maximum()));
    valueLabel_->setText(valueText());
}

QString PercentSlider::valueText() const
{
    return formatter_ ? formatter_(value_) : percentText(value_);
}
