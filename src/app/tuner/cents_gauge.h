#pragma once
// The tuning needle: a half dial from −50 (flat) to +50 cents (sharp), drawn from its own
// 240 × 140 plan at any size, so that it stays sharp. The needle glides to a new reading over
// 90 ms; it turns green with its hub when the reading is in tune (within 5 cents), and fades
// to a quarter when the reading is not live. Interface thread only.

#include "app/controls/ground.h"
#include "app/tuner/reading_glide.h"

#include <QWidget>

#include <optional>

class CentsGauge : public QWidget {
public:
    explicit CentsGauge(QWidget* parent = nullptr);

    // Cents from the target (none: no pitch); `spoken` names the reading for screen readers
    // ("A2, -3 cents"), "no pitch" without cents. Given with every reading, which also steps the
    // needle's glide.
    void setReading(std::optional<double> cents, bool live, const QString& spoken = {});
    // The size it asks for: 1 draws the plan at 240 × 140 px. Where the column is narrower it
    // shrinks to the column's width, down to the plan's own size.
    void setScale(double scale);
    QSize sizeHint() const override;
    // The needle's angle in degrees the glide is heading for: −60 to +60, in quarter degrees.
    double targetAngle() const { return target_; }
    bool inTune() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QSize planSize(double scale) const;
    // From the plan's units to the widget's pixels: the plan scaled to fit, centred.
    QTransform planToWidget() const;
    // The pixels the needle and its hub cover at that angle.
    QRect needleArea(double angle) const;
    void moveNeedle(double angle);
    // The dial without the needle. It is drawn once for each size and place, with the card under
    // it, as the gauge's opaque ground: a new reading only repaints the needle's path over it.
    void drawDial(QPainter& p) const;

    Ground ground_;
    double scale_ = 1;
    std::optional<double> cents_;
    bool live_ = false;
    double target_ = 0;
    double angle_ = 0;
    ReadingGlide glide_;
};

// The needle's angle for a reading: the cents within ±50, as ±60 degrees; 0 without cents.
double needleAngle(std::optional<double> cents);
