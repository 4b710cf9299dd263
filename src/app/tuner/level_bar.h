#pragma once
// A thin bar showing how loud the input is, filled in amber to the level in whole percent and
// gliding there over 75 ms. Interface thread only.

#include "app/controls/ground.h"
#include "app/tuner/reading_glide.h"

#include <QWidget>

class LevelBar : public QWidget {
public:
    explicit LevelBar(QWidget* parent = nullptr);

    // 0 to 1; given with every reading, which also steps the glide.
    void setLevel(double level);
    int percent() const { return percent_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void showPercent(double percent);

    int percent_ = 0;
    double shown_ = 0; // the percentage drawn while the bar glides
    ReadingGlide glide_;
    Ground ground_;
};
