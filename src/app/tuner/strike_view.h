#pragma once
// The drum-strike mode's view: the gauge and the svara of the latest stroke against Sa, its
// frequency and note, and the last strokes as chips, so that a drum head can be evened out
// all round. Interface thread only.

#include "tuner/tuner_settings.h"

#include <QWidget>

#include <vector>

class CentsGauge;
class QLabel;
class ReadingLines;

class StrikeView : public QWidget {
public:
    explicit StrikeView(QWidget* parent = nullptr);

    // `strikes` are the frequencies of the last strokes, newest first.
    void show(const TunerSettings& settings, double sa, const std::vector<double>& strikes, bool listening);
    void setNarrow(bool narrow);

private:
    CentsGauge* gauge_;
    ReadingLines* lines_;
    QLabel* svara_;
    QLabel* detail_;
    QLabel* heading_;
    QWidget* chipRow_;
    std::vector<QLabel*> chips_;
};
