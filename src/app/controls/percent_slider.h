#pragma once
// A label at the left and the value text at the right above a horizontal slider. The value text
// is the formatter's, or else the value as a rounded percentage ("60%"). Moving the slider
// reports the new number. The control keeps no value of its own: the owner sets it.
// Interface thread only.

#include <QWidget>

#include <functional>

class QLabel;
class QSlider;

class PercentSlider : public QWidget {
public:
    struct Range {
        double min = 0;
        double max = 1;
        double step = 0.01;
    };
    using Formatter = std::function<QString(double)>;

    // The slider is named by the label.
    PercentSlider(const QString& label, Range range, std::function<void(double)> onChange, Formatter formatter = {},
                  QWidget* parent = nullptr);

    void setValue(double value);
    double value() const { return value_; }

    QSlider* slider() const { return slider_; }
    QString valueText() const;

private:
    Range range_;
    std::function<void(double)> onChange_;
    Formatter formatter_;
    double value_ = 0;
    double scale_ = 1; // slider positions per unit of value
    QLabel* valueLabel_;
    QSlider* slider_;
};

// round(value × 100) followed by "%".
QString percentText(double value);
