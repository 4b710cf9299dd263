#pragma once
// Sa picked as a note, an octave and a fine tuning, with a readout of the note, its kattai and
// its frequency. Each control keeps the other two values; an octave the list does not offer
// (the tuner can set one) is kept until the octave is chosen. The picker keeps no Sa of its
// own: it reports each change and the owner shows the new Sa through setSa.
// Interface thread only.

#include <QWidget>

#include <functional>

class PercentSlider;
class QComboBox;
class QLabel;

class SaPicker : public QWidget {
public:
    SaPicker(double saHz, std::function<void(double)> onChange, QWidget* parent = nullptr);

    void setSa(double saHz);
    double sa() const { return sa_; }

private:
    void report(int pitchClass, int octave, int cents);

    std::function<void(double)> onChange_;
    double sa_ = 0;
    QComboBox* note_;
    QComboBox* octave_;
    PercentSlider* fineTune_;
    QLabel* readout_;
};
