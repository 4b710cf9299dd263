#pragma once
// The tuning needle: a half dial from −50 (flat) to +50 cents (sharp), drawn from its own
// 240 × 140 plan at any size, so that it stays sharp. The needle glides to a new reading over
// 90 ms; it turns green with its hub when the reading is in tune (within 5 cents), and fades
// to a quarter when the reading is not live. Interface thread only.

#include <QVariantAnimation>
#include <QWidget>

#include <optional>

class CentsGauge : public QWidget {
public:
    explicit CentsGauge(QWidget* parent = nullptr);

    // Cents from the target (none: no pitch); `spoken` names the reading for screen readers
    // ("A2, -3 cents"), "no pitch" without cents.
    void setReading(std::optional<double> cents, bool live, const QString& spoken = {});
    // 1 draws the plan at 240 × 140 px.
    void setScale(double scale);
    // The needle's angle in degrees the animation is heading for: −60 to +60, in quarter
    // degrees.
    double targetAngle() const { return target_; }
    bool inTune() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<double> cents_;
    bool live_ = false;
    double target_ = 0;
    double angle_ = 0;
    QVariantAnimation glide_;
};

// The needle's angle for a reading: the cents within ±50, as ±60 degrees; 0 without cents.
double needleAngle(std::optional<double> cents);
