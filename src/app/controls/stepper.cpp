#include "app/controls/stepper.h"

#include "rhythm/round.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <optional>

double stepperValue(double x, double min, double max)
{
    return std::max(min, std::min(max, roundHalfUp(x, 2)));
}

QString stepperText(double value)
{
    return QString::number(roundHalfUp(value, 2), 'f', 2).remove(QRegularExpression("\\.?0+$"));
}

namespace {

std::optional<double> typedNumber(const QString& text)
{
    bool ok = false;
    const double number = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(number))
        return std::nullopt;
    return number;
}

} // namespace

Stepper::Stepper(const QString& label, Range range, std::function<void(double)> onChange, int fieldWidth,
                 QWidget* parent)
    : QWidget(parent), range_(range), onChange_(std::move(onChange))
{
    setObjectName("stepper");
    setAttribute(Qt::WA_StyledBackground);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    decrease_ = new QToolButton(this);
    decrease_->setObjectName("stepperButton");
    decrease_->setText(QStringLiteral("\u2212"));
    decrease_->setAccessibleName("decrease " + label);
    field_ = new QLineEdit(this);
    field_->setObjectName("stepperField");
    field_->setAccessibleName(label);
    field_->setAlignment(Qt::AlignCenter);
    field_->setFixedWidth(fieldWidth);
    increase_ = new QToolButton(this);
    increase_->setObjectName("stepperButton");
    increase_->setText(QStringLiteral("+"));
    increase_->setAccessibleName("increase " + label);
    for (QToolButton* button : {decrease_, increase_})
        button->setCursor(Qt::PointingHandCursor);

    layout->addWidget(decrease_);
    layout->addWidget(field_);
    layout->addWidget(increase_);

    auto report = [this](double x) {
        if (onChange_)
            onChange_(stepperValue(x, range_.min, range_.max));
    };
    connect(decrease_, &QToolButton::clicked, this, [this, report] { report(value_ - range_.step); });
    connect(increase_, &QToolButton::clicked, this, [this, report] { report(value_ + range_.step); });
    connect(field_, &QLineEdit::textEdited, this, &Stepper::fieldEdited);
    // Once the field is left it shows the value again, not what was typed.
    connect(field_, &QLineEdit::editingFinished, this, [this] { field_->setText(stepperText(value_)); });
    showValue();
}

void Stepper::setValue(double value)
{
    value_ = value;
    showValue();
}

void Stepper::showValue()
{
    // While typing, the text stays as typed when it is the value itself, or a start that more
    // digits can still make right (1 for a minimum of 20 stays 1, so that 150 can be typed). A
    // number past the maximum shows the value at once.
    if (field_->hasFocus()) {
        const auto typed = typedNumber(field_->text());
        const bool stillTyping = typed && stepperValue(*typed, range_.min, range_.max) == value_ &&
                                 (roundHalfUp(*typed, 2) == value_ || *typed < range_.min);
        if (field_->text().trimmed().isEmpty() || stillTyping)
            return;
    }
    // Screen readers hear of every new text, so the same text is not set again.
    const QString text = stepperText(value_);
    if (field_->text() != text)
        field_->setText(text);
}

void Stepper::fieldEdited(const QString& text)
{
    if (text.trimmed().isEmpty())
        return;
    const auto typed = typedNumber(text);
    if (typed && onChange_)
        onChange_(stepperValue(*typed, range_.min, range_.max));
}
