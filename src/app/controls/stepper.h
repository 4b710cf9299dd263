#pragma once
// A number with a "−" and a "+" button. Every change goes through the stepper rule, so values
// stay within min and max with at most two decimals. Typing reports at once on every change of
// the text; the typed text is left alone while the field has focus. The control keeps no value
// of its own: the owner sets it. Interface thread only.

#include <QWidget>

#include <functional>

class QLineEdit;
class QToolButton;

// max(min, min(max, round(x × 100) / 100)), halves rounded towards plus infinity.
double stepperValue(double x, double min, double max);

class Stepper : public QWidget {
public:
    struct Range {
        double min = 0;
        double max = 100;
        double step = 1;
    };

    // The buttons are named "decrease " and "increase " followed by the label; the field is
    // named by the label.
    Stepper(const QString& label, Range range, std::function<void(double)> onChange, int fieldWidth = 56,
            QWidget* parent = nullptr);

    void setValue(double value);
    double value() const { return value_; }

    QLineEdit* field() const { return field_; }
    QToolButton* decreaseButton() const { return decrease_; }
    QToolButton* increaseButton() const { return increase_; }

private:
    void showValue();
    void fieldEdited(const QString& text);

    Range range_;
    std::function<void(double)> onChange_;
    double value_ = 0;
    QToolButton* decrease_;
    QLineEdit* field_;
    QToolButton* increase_;
};

// The figures a stepper shows: at most two decimals, no trailing zeros.
QString stepperText(double value);
